// The game's end when its display goes, with a save slot's file under way on
// the game thread: the save is not cut, whatever the disk takes, and the
// report says once what became of it, whether it ended within the time the
// game threads are given or after it. And its end the same way when SDL can
// no longer draw its window.

#include "game/program/DisplayLossWatch.h"

#include "game/engine/Thread.h"
#include "platform/core/Files.h"
#include "platform/sdl/SdlFrameUploader.h"
#include "platform/sdl/SdlNativeWindow.h"
#include "platform/sdl/SdlWindowSystem.h"
#include "tests/game/data/GameDataTest.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace
{

constexpr char kWaitedFor[] = "Save user_data\\SaveData01.dat : under way as the game ends, waited for";

std::atomic<bool> g_bInFlush{false};
bool g_bFlushFails = false;

std::string ReportText()
{
    std::ifstream in("Report.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A disk as slow as it takes: the save's flush ends only once the game's end
// has given up on the game threads and waits for the save (30 s at most).
int FlushOnceTheEndWaits(int fd)
{
    g_bInFlush = true;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (ReportText().find(kWaitedFor) == std::string::npos && std::chrono::steady_clock::now() < end)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (g_bFlushFails)
    {
        errno = EIO;
        return -1;
    }
    return ::fsync(fd);
}

// A disk that answers once the game's end has asked the game threads to end.
int FlushOnceTheThreadsAreAskedToEnd(int fd)
{
    g_bInFlush = true;
    while (!thGame.QuitRequested())
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return ::fsync(fd);
}

int Count(const std::string& text, const std::string& what)
{
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    {
        ++count;
    }
    return count;
}

class DisplayLossWatchTest : public GameDataTest
{
};

TEST_F(DisplayLossWatchTest, ASaveUnderWayWhenTheDisplayGoesEndsWholeAndTheReportSaysOnceWhetherItLanded)
{
    const struct
    {
        const char* m_pWhat;
        int (*m_pFlush)(int);
        bool m_bFlushFails;
        bool m_bWaitedFor; // still under way once the game threads had their time
        const char* m_pOutcome;
    } cases[] = {
        {"the file is written after the threads' time", FlushOnceTheEndWaits, false, true,
         "Save user_data\\SaveData01.dat : saved before the game ended"},
        {"the disk fails", FlushOnceTheEndWaits, true, true,
         "Save user_data\\SaveData01.dat : not saved before the game ended"},
        {"the file is written within the threads' time", FlushOnceTheThreadsAreAskedToEnd, false, false,
         "Save user_data\\SaveData01.dat : saved before the game ended"},
    };
    GTEST_FLAG_SET(death_test_style, "fast"); // the child writes into this test's folder
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        Progress.m_nMoney = 100;
        ASSERT_TRUE(SaveToSlot(0));
        const std::vector<unsigned char> before = m_Folder.ReadFile("user_data/SaveData01.dat");
        OpenReportLog("Report.txt");
        Progress.m_nMoney = 200;
        g_bFlushFails = c.m_bFlushFails;
        EXPECT_EXIT(
            {
                platform::NewFileCalls calls = platform::SystemNewFileCalls();
                calls.m_pFlush = c.m_pFlush;
                platform::SetNewFileCalls(calls);
                thGame.Reopen();
                thGame.Start([] { SaveToSlot(0); });
                while (!g_bInFlush)
                {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                DisplayLossWatch(3).EndGame();
            },
            testing::ExitedWithCode(3), "");

        const std::string report = ReportText();
        EXPECT_NE(report.find("Error : the connection to the display was lost"), std::string::npos) << report;
        EXPECT_EQ(Count(report, kWaitedFor), c.m_bWaitedFor ? 1 : 0) << report;
        EXPECT_EQ(Count(report, c.m_pOutcome), 1) << report;
        EXPECT_EQ(Count(report, " before the game ended"), 1) << report;
        for (const auto& entry : std::filesystem::directory_iterator("user_data"))
        {
            EXPECT_EQ(entry.path().filename().string(), "SaveData01.dat") << "left behind";
        }
        const std::vector<unsigned char> after = m_Folder.ReadFile("user_data/SaveData01.dat");
        if (c.m_bFlushFails)
        {
            EXPECT_EQ(after, before);
        }
        else
        {
            ASSERT_TRUE(LoadFromSlot(0));
            EXPECT_EQ(Progress.m_nMoney, 200);
        }
    }
}

// SDL cannot make the window's texture anew while the game runs (its size
// changed, say, and memory ran out): the frame is not drawn past it, and the
// game says why (on the standard error stream, in a box, which is the error
// stream here, and as an "Error :" line in its report) and ends at once with
// the status of a lost display.
TEST_F(DisplayLossWatchTest, AFrameSdlCannotDrawEndsTheGameSayingWhy)
{
    GTEST_FLAG_SET(death_test_style, "fast"); // the child writes into this test's folder
    OpenReportLog("Report.txt");
    const std::string why = "the game cannot draw in its window on this display: a texture of 4 x 2 cannot be made on "
                            "the window's renderer: Out of memory";
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            DisplayLossWatch watch(3);
            platform::SdlWindowSystem system;
            SDL_Window* window = SDL_CreateWindow("", 0, 0, 640, 480, SDL_WINDOW_HIDDEN);
            platform::SetSdlDrawingMakers(nullptr,
                                          [](SDL_Renderer*, uint32_t, int, int) -> SDL_Texture*
                                          {
                                              SDL_SetError("Out of memory");
                                              return nullptr;
                                          });
            platform::SdlFrameUploader uploader(window);
            // A frame of a few pixels: its size is the texture's.
            platform::Frame frame;
            frame.m_nWidth = frame.m_nPitch = 4;
            frame.m_nHeight = 2;
            frame.m_nBitsPerPixel = 8;
            frame.m_Pixels.assign(8, 1);
            uploader.Upload(frame);
            std::fprintf(stderr, "drawn past\n");
            std::exit(0);
        },
        testing::ExitedWithCode(3), testing::HasSubstr("tarnwick-game: " + why + "\n"));
    const std::string report = ReportText();
    EXPECT_NE(report.find("Error : the game cannot draw in its window on this display:\r\n        a texture of 4 x "
                          "2 cannot be made on the window's renderer: Out of memory\r\n"),
              std::string::npos)
        << report;
}

} // namespace
