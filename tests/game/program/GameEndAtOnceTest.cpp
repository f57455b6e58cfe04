// The game's end at once after a termination signal it could not end on in
// order in time, with a save slot's file under way on a disk that does not
// answer: the game ends with 1, the slot keeps its old file with nothing
// beside it, the report says the save was not saved and why the game ended,
// and the editor of a test play hears the end.

#include "RuntimeFolderScope.h"
#include "SignalDisposition.h"
#include "game/engine/GameSession.h"
#include "game/engine/SaveUnderWay.h"
#include "game/engine/TestPlay.h"
#include "game/engine/Thread.h"
#include "game/program/CloseSignals.h"
#include "game/program/DisplayLossWatch.h"
#include "platform/core/Files.h"
#include "platform/core/TerminationDeadline.h"
#include "platform/core/TestPlayLink.h"
#include "tests/game/data/GameDataTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

namespace
{

using namespace std::chrono_literals;

std::atomic<bool> g_bInFlush{false};

// A disk that never answers.
int FlushNever(int)
{
    g_bInFlush = true;
    for (;;)
    {
        std::this_thread::sleep_for(1h);
    }
}

std::string ReportText()
{
    std::ifstream in("Report.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class GameEndAtOnceTest : public GameDataTest
{
protected:
    RuntimeFolderScope m_Runtime;
};

TEST_F(GameEndAtOnceTest, ASignalEndsTheGameWhileASaveNeverLandsKeepingTheOldSlot)
{
    const struct
    {
        const char* m_pWhat;
        std::function<void()> m_Wait; // what the main thread waits on meanwhile
    } cases[] = {
        // The save waited for however long the disk takes.
        {"after a lost display", [] { DisplayLossWatch(3).EndGame(); }},
        // The window's close waits for the game thread, which is in the save.
        {"while the game closes", [] { thGame.Exit(); }},
    };
    DefaultTerminationSignals defaults;
    platform::TestPlayListener editor;
    ASSERT_TRUE(editor.Open(platform::EditorEndpoint()));
    GTEST_FLAG_SET(death_test_style, "fast"); // the child writes into this test's folder
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        Progress.m_nMoney = 100;
        ASSERT_TRUE(SaveToSlot(0));
        const std::vector<unsigned char> before = m_Folder.ReadFile("user_data/SaveData01.dat");
        OpenReportLog("Report.txt");
        Progress.m_nMoney = 200;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EXIT(
            {
                CloseSignals signals;
                platform::ArmTerminationDeadline();
                platform::TerminationEmergency endAtOnce(EndGameOnTerminationDeadline);
                BeginTestPlayReports(true);
                platform::NewFileCalls calls = platform::SystemNewFileCalls();
                calls.m_pFlush = FlushNever;
                platform::SetNewFileCalls(calls);
                thGame.Reopen();
                thGame.Start([] { SaveToSlot(0); });
                while (!g_bInFlush)
                {
                    std::this_thread::sleep_for(1ms);
                }
                ::kill(::getpid(), SIGTERM);
                c.m_Wait();
            },
            testing::ExitedWithCode(1),
            testing::HasSubstr(
                "tarnwick-game: the game did not end within 5 seconds of the termination signal and ended at once\n"));
        EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);

        const std::string report = ReportText();
        EXPECT_NE(report.find("Save user_data\\SaveData01.dat : not saved before the game ended"), std::string::npos)
            << report;
        EXPECT_NE(report.find("Error : the game did not end within 5 seconds of the termination signal"),
                  std::string::npos)
            << report;
        EXPECT_EQ(m_Folder.ReadFile("user_data/SaveData01.dat"), before);
        for (const auto& entry : std::filesystem::directory_iterator("user_data"))
        {
            EXPECT_EQ(entry.path().filename().string(), "SaveData01.dat") << "left behind";
        }
        platform::TestPlayReport heard;
        ASSERT_TRUE(editor.WaitReceive(heard, 2000));
        EXPECT_EQ(heard.m_nKind, platform::kTestPlayEnd);
    }
}

std::atomic<bool> g_bFlushGoesOn{false};

// A disk that answers once the game has given the save up.
int FlushOnceGivenUp(int fd)
{
    g_bInFlush = true;
    while (!g_bFlushGoesOn)
    {
        std::this_thread::sleep_for(1ms);
    }
    return ::fsync(fd);
}

// The disk answers just after the end at once gave the save up: the save,
// whole on the disk, must not replace the slot the report says was not saved.
TEST_F(GameEndAtOnceTest, ASaveGivenUpDoesNotReplaceTheSlotWhenItsDiskAnswersAfter)
{
    Progress.m_nMoney = 100;
    ASSERT_TRUE(SaveToSlot(0));
    const std::vector<unsigned char> before = m_Folder.ReadFile("user_data/SaveData01.dat");
    OpenReportLog("Report.txt");
    Progress.m_nMoney = 200;
    GTEST_FLAG_SET(death_test_style, "fast"); // the child writes into this test's folder
    // The child ends with 0 once the save has ended without landing.
    EXPECT_EXIT(
        {
            platform::NewFileCalls calls = platform::SystemNewFileCalls();
            calls.m_pFlush = FlushOnceGivenUp;
            platform::SetNewFileCalls(calls);
            std::atomic<bool> saved{true};
            std::thread saver([&saved] { saved = SaveToSlot(0); });
            while (!g_bInFlush)
            {
                std::this_thread::sleep_for(1ms);
            }
            AbandonSaveUnderWay();
            g_bFlushGoesOn = true;
            saver.join();
            std::_Exit(saved ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
    const std::string report = ReportText();
    EXPECT_NE(report.find("Save user_data\\SaveData01.dat : not saved before the game ended"), std::string::npos)
        << report;
    EXPECT_EQ(m_Folder.ReadFile("user_data/SaveData01.dat"), before);
    for (const auto& entry : std::filesystem::directory_iterator("user_data"))
    {
        EXPECT_EQ(entry.path().filename().string(), "SaveData01.dat") << "left behind";
    }
}

} // namespace
