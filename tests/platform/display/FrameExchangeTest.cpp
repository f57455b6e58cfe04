/*
 * Tests for the hand-over of frames from a drawing thread to a showing thread, and for the helpers
 * around a frame. Submit copies a surface into a new frame with the next serial and calls the wake
 * callback; TakeLatest hands out the newest frame not yet taken, or null; Current keeps the last
 * frame taken. Further tests cover copying a surface to a frame, writing and reading PNG captures,
 * and the exact comparison SamePicture makes.
 */
#include "platform/display/FrameExchange.h"

#include "TempFolder.h"
#include "platform/display/DisplayDevice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace
{

using namespace platform;

// Each test gets its own device and exchange, so serials and wake counts start afresh.
class FrameExchangeTest : public testing::Test
{
protected:
    std::unique_ptr<PixelSurface> Surface(int bits, int width, int height)
    {
        // The mode's depth is the depth of the surface: 8 bits gives palette indices, 16 bits
        // gives RGB 565 values.
        EXPECT_TRUE(m_Device.SetMode(640, 480, bits));
        return m_Device.CreateSurface(width, height, SurfaceMemory::System);
    }

    DisplayDevice m_Device;
    FrameExchange m_Exchange;
};

TEST_F(FrameExchangeTest, TheNewestFrameWinsAndWakesOnceUntilTaken)
{
    int wakes = 0;
    m_Exchange.SetWakeCallback([&] { ++wakes; });
    std::unique_ptr<PixelSurface> surface = Surface(8, 4, 2);
    EXPECT_EQ(m_Exchange.TakeLatest(), nullptr);
    EXPECT_EQ(m_Exchange.Current(), nullptr);

    // Three submits before any take: each replaces the one before, so only serial 3 is there to
    // take, and only the first submit wakes.
    for (uint32_t value : {1u, 2u, 3u})
    {
        surface->Fill({0, 0, 4, 2}, value);
        m_Exchange.Submit(*surface, nullptr);
    }
    EXPECT_EQ(wakes, 1) << "the frames replaced one another before the first take";
    const Frame* frame = m_Exchange.TakeLatest();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->m_nSerial, 3u);
    EXPECT_EQ(frame->Row(1)[3], 3);
    EXPECT_EQ(m_Exchange.TakeLatest(), nullptr) << "nothing new";
    EXPECT_EQ(m_Exchange.Current(), frame);

    // Drawing goes on while the taken frame is being shown: it stays as it was.
    surface->Fill({0, 0, 4, 2}, 4);
    m_Exchange.Submit(*surface, nullptr);
    surface->Fill({0, 0, 4, 2}, 5);
    m_Exchange.Submit(*surface, nullptr);
    // The frame taken before still reads 3 after two more submits, so a submit never writes into a
    // frame already handed out.
    EXPECT_EQ(frame->Row(0)[0], 3);
    // One more wake: the take re-armed it, and the next submit fired it.
    EXPECT_EQ(wakes, 2);
    frame = m_Exchange.TakeLatest();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->m_nSerial, 5u);
    EXPECT_EQ(frame->Row(0)[0], 5);
    EXPECT_EQ(m_Exchange.Submitted(), 5u);
}

// The drawing thread never waits for the showing thread: each frame it
// submits holds one value in every pixel, and the showing thread must never
// see a frame mixed from two, nor an older frame after a newer one.
TEST_F(FrameExchangeTest, FramesCrossThreadsWhole)
{
    std::unique_ptr<PixelSurface> surface = Surface(16, 64, 48);
    std::atomic<int> wakes{0};
    m_Exchange.SetWakeCallback([&] { wakes.fetch_add(1); });
    std::atomic<bool> done{false};
    std::thread drawing(
        [&]
        {
            for (uint32_t n = 1; n <= 2000; ++n)
            {
                // Frame n holds colour n & 0xFFFF in every pixel, so the check below can derive
                // the expected colour from the serial alone.
                surface->Fill({0, 0, 64, 48}, n & 0xFFFF);
                m_Exchange.Submit(*surface, nullptr);
            }
            done = true;
        });
    uint64_t last = 0;
    int taken = 0;
    while (true)
    {
        // Done is read before the take: if it was true and the take still finds nothing, the last
        // submit is already taken. Reading it after the take could end the loop with frame 2000
        // still waiting.
        const bool finished = done;
        const Frame* frame = m_Exchange.TakeLatest();
        if (frame)
        {
            ++taken;
            // Serials must rise strictly, so an older frame never comes after a newer one.
            ASSERT_GT(frame->m_nSerial, last);
            last = frame->m_nSerial;
            for (int y = 0; y < 48; ++y)
            {
                for (int x = 0; x < 64; ++x)
                {
                    ASSERT_EQ(frame->Rgb(x, y), Rgb565ToRgb(static_cast<uint32_t>(frame->m_nSerial & 0xFFFF)));
                }
            }
        }
        else if (finished)
        {
            break;
        }
    }
    drawing.join();
    EXPECT_EQ(last, 2000u) << "the last frame is always shown";
    // At most one wake per submit, and at least one per frame taken.
    EXPECT_LE(wakes.load(), 2000);
    EXPECT_GE(wakes.load(), taken);
}

TEST_F(FrameExchangeTest, ACaptureIsTheSameOnEveryRun)
{
    TempFolder folder;
    std::unique_ptr<PixelSurface> surface = Surface(8, 3, 2);
    // Entries left out stay zero, so index 0 shows black.
    DisplayPaletteEntries palette{};
    palette[1] = {255, 0, 0, 1};
    palette[2] = {0, 128, 255, 1};
    surface->SetPixel(0, 0, 1);
    surface->SetPixel(2, 1, 2);
    Frame frame;
    CopySurfaceToFrame(*surface, &palette, frame);
    // At 8 bits a pixel takes one byte, so a 3-pixel row takes exactly 3 bytes.
    EXPECT_EQ(frame.m_nPitch, 3) << "a frame keeps no padding";
    ASSERT_TRUE(WriteFramePng("a.png", frame));
    ASSERT_TRUE(WriteFramePng("b.png", frame));
    // Two writes of the same frame must give byte-identical files.
    EXPECT_EQ(folder.ReadFile("a.png"), folder.ReadFile("b.png"));
    RgbImage image;
    ASSERT_TRUE(ReadPngFile("a.png", image));
    EXPECT_EQ(image.m_nWidth, 3);
    EXPECT_EQ(image.Rgb(0, 0), 0xFF0000u);
    EXPECT_EQ(image.Rgb(2, 1), 0x0080FFu);
    EXPECT_EQ(image.Rgb(1, 0), 0u);

    // 16 bits: each component widened by repeating its top bits, so white stays white.
    std::unique_ptr<PixelSurface> rgb = Surface(16, 2, 1);
    rgb->SetPixel(0, 0, 0xFFFF);
    rgb->SetPixel(1, 0, RgbToRgb565(0x8040C0));
    CopySurfaceToFrame(*rgb, nullptr, frame);
    EXPECT_EQ(FrameToImage(frame).Rgb(0, 0), 0xFFFFFFu);
    // 0x8040C0 packs to 5/6/5 values 16, 16 and 24. Widening by repeating the top bits gives
    // (16<<3)|(16>>2) = 0x84, (16<<2)|(16>>4) = 0x41 and (24<<3)|(24>>2) = 0xC6.
    EXPECT_EQ(FrameToImage(frame).Rgb(1, 0), 0x8441C6u);
    // A frame with no pixels writes no file.
    EXPECT_FALSE(WriteFramePng("empty.png", Frame{}));
}

// The window leaves a frame that shows its picture already as it is: the test
// must be exact, for a frame that differs in any way it shows must be drawn.
TEST(FramePictureTest, SamePictureComparesSizeDepthPixelsAndAnIndexedFramesPalette)
{
    // Base frame: 4 x 2 pixels at 8 bits, one byte per pixel, with a 4-byte pitch.
    Frame base;
    base.m_nWidth = 4;
    base.m_nHeight = 2;
    base.m_nBitsPerPixel = 8;
    base.m_nPitch = 4;
    base.m_Pixels = {1, 2, 3, 4, 5, 6, 7, 8};
    base.m_Palette[1] = 0xFF0000;
    base.m_nSerial = 1;

    const struct
    {
        const char* m_pWhat;
        std::function<void(Frame&)> m_Change;
        bool m_bSame;
    } cases[] = {
        {"the same picture submitted again", [](Frame& f) { f.m_nSerial = 2; }, true},
        {"the last pixel", [](Frame& f) { f.m_Pixels[7] = 9; }, false},
        {"a palette entry no pixel uses", [](Frame& f) { f.m_Palette[255] = 1; }, false},
        {"the same bytes as 2 x 4 pixels",
         [](Frame& f)
         {
             f.m_nWidth = 2;
             f.m_nHeight = 4;
             f.m_nPitch = 2;
         },
         false},
        {"the same bytes as 16-bit pixels",
         [](Frame& f)
         {
             // Two 16-bit pixels still fill the 4-byte pitch, so only the depth tells the two
             // frames apart.
             f.m_nWidth = 2;
             f.m_nBitsPerPixel = 16;
         },
         false},
        {"an empty frame", [](Frame& f) { f = Frame{}; }, false},
    };
    for (const auto& c : cases)
    {
        Frame other = base;
        // Each change is checked in both argument orders, since the comparison must give the same
        // answer either way.
        c.m_Change(other);
        EXPECT_EQ(SamePicture(base, other), c.m_bSame) << c.m_pWhat;
        EXPECT_EQ(SamePicture(other, base), c.m_bSame) << c.m_pWhat;
    }
    // Two empty frames never count as the same picture, so the first frame is always drawn.
    EXPECT_FALSE(SamePicture(Frame{}, Frame{})) << "no picture is shown before the first";

    // 16 bits: the palette shows nothing, so it does not count.
    Frame rgb = base;
    rgb.m_nWidth = 2;
    rgb.m_nBitsPerPixel = 16;
    Frame repainted = rgb;
    repainted.m_Palette[1] = 0x00FF00;
    // At 16 bits the palette is ignored: a changed entry is still the same picture.
    EXPECT_TRUE(SamePicture(rgb, repainted));
}

} // namespace
