// The game's end when its display goes, with a save slot's file under way on
// the game thread: the save is not cut, whatever the disk takes, and the
// report says once what became of it, whether it ended within the time the
// game threads are given or after it.

#include "game/program/DisplayLossWatch.h"

#include "game/engine/Thread.h"
#include "platform/core/Files.h"
#include "tests/game/data/GameDataTest.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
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

} // namespace
