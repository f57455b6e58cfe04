#include "platform/sdl/SdlFrameUploader.h"

#include "platform/display/DisplayDevice.h"
#include "platform/display/FrameExchange.h"
#include "platform/sdl/SdlDisplayHost.h"
#include "platform/sdl/SdlNativeWindow.h"
#include "platform/sdl/SdlWindowSystem.h"
#include "tests/common/window/TestWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace
{

using namespace platform;

constexpr uint32_t kFrameReady = kWmUser + 7;

// How many more times the faulty makers of a test fail.
int g_nFaults = 0;

class SdlFrameUploaderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_System.IsReady()) << SDL_GetError();
        AppWindowSystem = &m_System;
        m_Window.Init(0, nullptr, nullptr, &RecordingWindow::Procedure);
        m_Window.SetLayout(640, 480, 0, 0, 640, 480, kWsPopup | kWsOverlappedWindow, 0, 0, 0, 0, 0);
        ASSERT_EQ(m_Window.Create("ゲーム", 0, 0), 1);
        m_Window.Show(1);
        m_pNative = NativeSdlWindow(m_System, m_Window.Handle());
        ASSERT_NE(m_pNative, nullptr);
    }
    void TearDown() override
    {
        SetSdlDrawingMakers(nullptr, nullptr);
        SetSdlDrawingFailureHandler(nullptr);
        m_System.SetMessageFilter(nullptr);
        AppWindowSystem = nullptr;
    }

    // A frame of the depth: a quarter of each of four colours (palette entries 1-4 at 8 bits).
    void Draw(int bits)
    {
        ASSERT_TRUE(m_Device.SetMode(640, 480, bits));
        m_pSurface = m_Device.CreateSurface(640, 480, SurfaceMemory::System);
        const uint32_t colours[4] = {0xFF0000, 0x00FF00, 0x2040C0, 0xFFFFFF};
        for (int i = 0; i < 4; ++i)
        {
            const PaletteColour c{uint8_t(colours[i] >> 16), uint8_t(colours[i] >> 8), uint8_t(colours[i]), 1};
            m_Palette[1 + i] = c;
            const uint32_t value = bits == 8 ? 1u + i : RgbToRgb565(colours[i]);
            m_pSurface->Fill({(i % 2) * 320, (i / 2) * 240, (i % 2) * 320 + 320, (i / 2) * 240 + 240}, value);
        }
        m_pSurface->Fill({100, 100, 101, 101}, bits == 8 ? 4 : RgbToRgb565(0xFFFFFF));
    }

    // What the window shows, compared with the frame's own colours (an RGB565
    // frame widened as a capture of it is).
    void ExpectShown(const Frame& frame, int scale = 1)
    {
        std::vector<uint32_t> shown;
        int width = 0;
        int height = 0;
        ASSERT_TRUE(m_pUploader->ReadShown(shown, width, height)) << SDL_GetError();
        ASSERT_EQ(width * scale, 640);
        ASSERT_EQ(height * scale, 480);
        const RgbImage expected = FrameToImage(frame);
        for (int y = 0; y < height; y += 7)
        {
            for (int x = 0; x < width; x += 7)
            {
                const uint32_t seen = shown[static_cast<size_t>(y) * width + x];
                const uint32_t want = expected.Rgb(x * scale, y * scale);
                ASSERT_EQ(seen, want) << std::hex << seen << " for " << want << " at " << std::dec << x << ", " << y;
            }
        }
    }

    // The window's own pixel, as SDL holds it to show (not drawn anew to be read).
    uint32_t WindowPixel(int x, int y)
    {
        SDL_Surface* surface = SDL_GetWindowSurface(m_pNative);
        if (!surface || x >= surface->w || y >= surface->h)
        {
            ADD_FAILURE() << "no pixel " << x << ", " << y << " in the window: " << SDL_GetError();
            return 0xDEADBEEF;
        }
        uint32_t value = 0;
        std::memcpy(&value,
                    static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch +
                        static_cast<size_t>(x) * surface->format->BytesPerPixel,
                    surface->format->BytesPerPixel);
        uint8_t r = 0, g = 0, b = 0;
        SDL_GetRGB(value, surface->format, &r, &g, &b);
        return static_cast<uint32_t>(r) << 16 | g << 8 | b;
    }
    // Paints the window's pixels over, as something laid over it would, without any event.
    void Spoil()
    {
        SDL_Surface* surface = SDL_GetWindowSurface(m_pNative);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x12, 0x34, 0x56));
    }
    void SendWindowEvent(uint8_t what)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        event.window.windowID = SDL_GetWindowID(m_pNative);
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        m_System.PumpMessages();
    }

    SdlWindowSystem m_System;
    RecordingWindow m_Window;
    SDL_Window* m_pNative = nullptr;
    DisplayDevice m_Device;
    std::unique_ptr<PixelSurface> m_pSurface;
    DisplayPaletteEntries m_Palette{};
    FrameExchange m_Exchange;
    std::unique_ptr<SdlFrameUploader> m_pUploader;
};

TEST_F(SdlFrameUploaderTest, FramesOfBothDepthsShowAsTheirColours)
{
    m_pUploader = std::make_unique<SdlFrameUploader>(m_pNative);
    ASSERT_TRUE(m_pUploader->IsReady()) << SDL_GetError();
    EXPECT_EQ(SdlFrameUploader::Of(m_pNative), m_pUploader.get());
    EXPECT_FALSE(m_pUploader->PresentLatest(m_Exchange)) << "nothing submitted yet";
    for (int bits : {8, 16})
    {
        SCOPED_TRACE(bits);
        Draw(bits);
        m_Exchange.Submit(*m_pSurface, &m_Palette);
        ASSERT_TRUE(m_pUploader->PresentLatest(m_Exchange));
        ExpectShown(*m_Exchange.Current());
    }
    // The window's own pictures no longer reach the screen, and an expose shows the frame again.
    ASSERT_EQ(m_Window.m_Front.Create(640, 480, 24, 0), 1);
    m_Window.m_Front.Clear(0x0000FF);
    m_Window.ShowFront();
    ExpectShown(*m_Exchange.Current());
    m_pUploader.reset();
    EXPECT_EQ(SdlFrameUploader::Of(m_pNative), nullptr);
}

// An idle screen sends the same picture frame after frame: the window keeps
// what it shows, and draws it again when it is exposed or changes its size.
TEST_F(SdlFrameUploaderTest, AFrameLikeTheOneShownLeavesTheWindowAndAnExposeOrResizeDrawsItAgain)
{
    m_pUploader = std::make_unique<SdlFrameUploader>(m_pNative);
    Draw(8);
    m_Exchange.Submit(*m_pSurface, &m_Palette);
    ASSERT_TRUE(m_pUploader->PresentLatest(m_Exchange));
    EXPECT_EQ(WindowPixel(10, 10), 0xFF0000u);
    Spoil();

    m_Exchange.Submit(*m_pSurface, &m_Palette);
    EXPECT_FALSE(m_pUploader->PresentLatest(m_Exchange)) << "the same picture again";
    EXPECT_EQ(WindowPixel(10, 10), 0x123456u) << "the window was drawn for nothing";

    // Any change shows: a pixel, or a colour of the palette alone.
    m_pSurface->Fill({10, 10, 11, 11}, 4);
    m_Exchange.Submit(*m_pSurface, &m_Palette);
    ASSERT_TRUE(m_pUploader->PresentLatest(m_Exchange));
    EXPECT_EQ(WindowPixel(10, 10), 0xFFFFFFu);
    m_Palette[4] = {0x80, 0x80, 0x80, 1};
    m_Exchange.Submit(*m_pSurface, &m_Palette);
    ASSERT_TRUE(m_pUploader->PresentLatest(m_Exchange));
    EXPECT_EQ(WindowPixel(10, 10), 0x808080u);

    Spoil();
    SendWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    EXPECT_EQ(WindowPixel(10, 10), 0x808080u);
    EXPECT_EQ(WindowPixel(630, 470), 0x808080u);
    EXPECT_EQ(WindowPixel(630, 10), 0x00FF00u);

    // Smaller: the picture is drawn again, scaled to the new size.
    SDL_SetWindowSize(m_pNative, 320, 240);
    m_System.PumpMessages();
    EXPECT_EQ(WindowPixel(5, 20), 0xFF0000u);
    EXPECT_EQ(WindowPixel(315, 235), 0x808080u);
    EXPECT_EQ(WindowPixel(315, 5), 0x00FF00u);
}

TEST_F(SdlFrameUploaderTest, TheLogicalSizeScalesFramesToTheWindow)
{
    m_pUploader = std::make_unique<SdlFrameUploader>(m_pNative);
    SDL_SetWindowSize(m_pNative, 320, 240);
    m_System.PumpMessages();
    Draw(16);
    m_Exchange.Submit(*m_pSurface, nullptr);
    ASSERT_TRUE(m_pUploader->PresentLatest(m_Exchange));
    std::vector<uint32_t> shown;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(m_pUploader->ReadShown(shown, width, height));
    ASSERT_EQ(width, 320);
    ASSERT_EQ(height, 240);
    EXPECT_EQ(shown[10] & 0xF0F0F0, 0xF00000u);
    EXPECT_EQ(shown[static_cast<size_t>(200) * width + 300] & 0xF0F0F0, 0xF0F0F0u);
}

// The drawing thread submits and never waits; the wake posts one message to
// the window, and the main thread's loop shows the frame it finds.
TEST_F(SdlFrameUploaderTest, AWakeFromTheDrawingThreadLetsTheMainThreadShowTheFrame)
{
    m_pUploader = std::make_unique<SdlFrameUploader>(m_pNative);
    const WindowHandle window = m_Window.Handle();
    m_Exchange.SetWakeCallback([&] { m_System.PostMessage(window, kFrameReady, 0, 0); });
    int shown = 0;
    m_System.SetMessageFilter(
        [&](WindowHandle, uint32_t message, uintptr_t, intptr_t)
        {
            if (message != kFrameReady)
            {
                return false;
            }
            shown += m_pUploader->PresentLatest(m_Exchange) ? 1 : 0;
            return true;
        });
    Draw(8);
    std::thread drawing([&] { m_Exchange.Submit(*m_pSurface, &m_Palette); });
    drawing.join();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (shown == 0 && std::chrono::steady_clock::now() < until)
    {
        m_System.PumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(shown, 1);
    ExpectShown(*m_Exchange.Current());
}

TEST_F(SdlFrameUploaderTest, TheHostTakesTheDesktopInFullScreen)
{
    SdlDisplayHost host(m_pNative);
    EXPECT_EQ(host.DesktopDepth(), 16);
    int width = 0;
    int height = 0;
    host.ClientSize(width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    ASSERT_TRUE(host.SetDisplayMode(640, 480, 8, 0)) << SDL_GetError();
    EXPECT_TRUE(SDL_GetWindowFlags(m_pNative) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (host.MonitorFrequency() > 0)
    {
        EXPECT_FALSE(host.SetDisplayMode(640, 480, 8, host.MonitorFrequency() + 1));
        EXPECT_TRUE(host.SetDisplayMode(640, 480, 8, host.MonitorFrequency()));
    }
    host.RestoreDisplayMode();
    EXPECT_FALSE(SDL_GetWindowFlags(m_pNative) & SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// SDL answers that it cannot make a window's renderer (as on an X server whose
// screen has 8 bits per pixel) or a texture on it (after a change of the
// window's size, say): the program hears it once, with SDL's reason, and the
// window is never drawn past it, frames that follow included.
TEST_F(SdlFrameUploaderTest, ARendererOrTextureThatCannotBeMadeIsReportedOnceAndNothingIsDrawnAfter)
{
    struct Case
    {
        const char* m_pWhat;
        SdlRendererMaker m_pRenderer;
        SdlTextureMaker m_pTexture;
        const char* m_pReason;
    };
    const Case cases[] = {
        {"no renderer",
         [](SDL_Window* window) -> SDL_Renderer*
         {
             if (g_nFaults-- > 0)
             {
                 SDL_SetError("Couldn't find matching render driver");
                 return nullptr;
             }
             return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
         },
         nullptr, "the window's renderer cannot be made: Couldn't find matching render driver"},
        {"no texture", nullptr,
         [](SDL_Renderer* renderer, uint32_t format, int width, int height) -> SDL_Texture*
         {
             if (g_nFaults-- > 0)
             {
                 SDL_SetError("Out of memory");
                 return nullptr;
             }
             return SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, width, height);
         },
         "a texture of 640 x 480 cannot be made on the window's renderer: Out of memory"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        // SDL fails once: what it would give after is not taken.
        g_nFaults = 1;
        std::vector<std::string> reports;
        SetSdlDrawingFailureHandler([&](const std::string& reason) { reports.push_back(reason); });
        SetSdlDrawingMakers(c.m_pRenderer, c.m_pTexture);
        ASSERT_FALSE(SdlDrawingFailed());
        // The window shown has its renderer already: it is made anew, as a window's first showing makes it.
        ReleaseSdlWindowRenderer(m_pNative);
        Spoil();
        m_pUploader = std::make_unique<SdlFrameUploader>(m_pNative);
        for (int frame = 0; frame < 3; ++frame)
        {
            Draw(8);
            m_pSurface->Fill({0, 0, 20, 20}, 1 + frame);
            m_Exchange.Submit(*m_pSurface, &m_Palette);
            EXPECT_FALSE(m_pUploader->PresentLatest(m_Exchange)) << frame;
            m_pUploader->Redraw();
            EXPECT_FALSE(m_pUploader->IsReady());
        }
        EXPECT_EQ(WindowPixel(10, 10), 0x123456u) << "drawn past the failure";
        EXPECT_EQ(reports, std::vector<std::string>{c.m_pReason});
        EXPECT_TRUE(SdlDrawingFailed());
        m_pUploader.reset();

        // SDL's own answers again: the window is drawn.
        SetSdlDrawingMakers(nullptr, nullptr);
        m_pUploader = std::make_unique<SdlFrameUploader>(m_pNative);
        m_Exchange.Submit(*m_pSurface, &m_Palette);
        ASSERT_TRUE(m_pUploader->PresentLatest(m_Exchange));
        EXPECT_EQ(WindowPixel(10, 10), 0x2040C0u);
        EXPECT_EQ(reports.size(), 1u);
        m_pUploader.reset();
    }
}

// Before the program takes its display, it asks whether SDL can draw a window
// there at all: SDL's reason when not, said to the caller alone (the program's
// start-up then fails), and boxes are SDL's own from then on.
TEST_F(SdlFrameUploaderTest, TheDisplaysProbeGivesSdlsReasonWhenNoWindowCanBeDrawn)
{
    std::vector<std::string> reports;
    SetSdlDrawingFailureHandler([&](const std::string& reason) { reports.push_back(reason); });
    std::string reason;
    EXPECT_TRUE(CanDrawSdlWindows(reason)) << reason;
    EXPECT_FALSE(SdlDrawingFailed());

    SetSdlDrawingMakers(
        [](SDL_Window*) -> SDL_Renderer*
        {
            SDL_SetError("Unknown window pixel format");
            return nullptr;
        },
        nullptr);
    EXPECT_FALSE(CanDrawSdlWindows(reason));
    EXPECT_EQ(reason, "the window's renderer cannot be made: Unknown window pixel format");
    EXPECT_TRUE(SdlDrawingFailed());
    EXPECT_TRUE(reports.empty());
    // The program's own window is still there, its renderer too.
    EXPECT_NE(SDL_GetRenderer(m_pNative), nullptr);
}

} // namespace
