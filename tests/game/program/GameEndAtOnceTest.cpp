// The game's end after a termination signal with a save slot's file under
// way on a slow disk: a save whose disk answers in seconds lands and the game
// ends in its order; one whose disk does not answer within the bound of the
// end's writes is given up: the game ends with 1, the slot keeps its old file
// with nothing beside it (or the new one, when its rename had landed), the
// report says once what became of the save and why the game ended, and the
// editor of a test play hears the end.

#include "RuntimeFolderScope.h"
#include "SignalDisposition.h"
#include "common/services/LeftTemporaryFiles.h"
#include "game/engine/GameSession.h"
#include "game/engine/GameWindow.h"
#include "game/engine/SaveUnderWay.h"
#include "game/engine/TestPlay.h"
#include "game/engine/Thread.h"
#include "game/program/CloseSignals.h"
#include "game/program/DisplayLossWatch.h"
#include "game/program/GameProgram.h"
#include "platform/core/Cp932.h"
#include "platform/core/Files.h"
#include "platform/core/TemporaryFiles.h"
#include "platform/core/TerminationDeadline.h"
#include "platform/core/TestPlayLink.h"
#include "platform/window/DummyWindowSystem.h"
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
#include <set>
#include <sstream>
#include <thread>

namespace
{

using namespace std::chrono_literals;

constexpr char kSaved[] = "Save user_data\\SaveData01.dat : saved before the game ended";
constexpr char kNotSaved[] = "Save user_data\\SaveData01.dat : not saved before the game ended";
// The end at once's line of a slot whose save it gave up: what became of the save, with its reason.
constexpr char kGivenUp[] = "Error : user_data\\SaveData01.dat を保存できませんでした！ its write was given up as the "
                            "program ended: the file keeps its old bytes";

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

// A disk that takes seconds for a flush: longer than the bound the tests give the game's own end.
int FlushInSeconds(int fd)
{
    g_bInFlush = true;
    std::this_thread::sleep_for(3s);
    return ::fsync(fd);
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

// Which flush of a save the disk plays with.
enum class Held
{
    File,   // the temporary file's, before the rename
    Folder, // the slot folder's, after the rename
};

// The system's calls, with the flush held as the case says.
platform::NewFileCalls CallsWith(Held held, int (*flush)(int))
{
    platform::NewFileCalls calls = platform::SystemNewFileCalls();
    (held == Held::File ? calls.m_pFlush : calls.m_pFlushFolder) = flush;
    return calls;
}

std::string ReportText()
{
    std::ifstream in("Report.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// How often the report tells what became of the save.
int Outcomes(const std::string& report)
{
    int count = 0;
    for (const char* outcome : {kSaved, kNotSaved, kGivenUp})
    {
        for (std::size_t at = report.find(outcome); at != std::string::npos; at = report.find(outcome, at + 1))
        {
            ++count;
        }
    }
    return count;
}

class GameEndAtOnceTest : public GameDataTest
{
protected:
    // The slot holds the money of a save made before; the session has other money to save.
    std::vector<unsigned char> SaveBefore()
    {
        Progress.m_nMoney = 100;
        EXPECT_TRUE(SaveToSlot(0));
        OpenReportLog("Report.txt");
        Progress.m_nMoney = 200;
        return m_Folder.ReadFile("user_data/SaveData01.dat");
    }
    // The slot's folder holds its file and nothing left beside it; the money that file holds.
    int SlotMoney()
    {
        for (const auto& entry : std::filesystem::directory_iterator("user_data"))
        {
            EXPECT_EQ(entry.path().filename().string(), "SaveData01.dat") << "left behind";
        }
        Progress.m_nMoney = 0;
        EXPECT_TRUE(LoadFromSlot(0));
        return Progress.m_nMoney;
    }

    RuntimeFolderScope m_Runtime;
};

// The game's close waits for the game thread, which is in the save; the
// signal's bound, shorter than the disk's flush, holds back for the write.
TEST_F(GameEndAtOnceTest, ASignalDuringASaveOnASlowDiskLetsItLandAndTheGameEndsInItsOrder)
{
    DefaultTerminationSignals defaults;
    GTEST_FLAG_SET(death_test_style, "fast"); // the child writes into this test's folder
    for (Held held : {Held::File, Held::Folder})
    {
        SCOPED_TRACE(held == Held::File ? "the signal in the file's flush" : "the signal in the folder's flush");
        SaveBefore();
        EXPECT_EXIT(
            {
                CloseSignals signals;
                platform::ArmTerminationDeadline(1s, platform::kTerminationEmergencyBound);
                platform::TerminationEmergency endAtOnce(EndGameOnTerminationDeadline);
                platform::SetNewFileCalls(CallsWith(held, FlushInSeconds));
                thGame.Reopen();
                thGame.Start([] { SaveToSlot(0); });
                while (!g_bInFlush)
                {
                    std::this_thread::sleep_for(1ms);
                }
                ::kill(::getpid(), SIGTERM);
                thGame.Exit();
                signals.Release();
                std::_Exit(0);
            },
            testing::ExitedWithCode(0), testing::Not(testing::HasSubstr("ended at once")));

        const std::string report = ReportText();
        EXPECT_NE(report.find(kSaved), std::string::npos) << report;
        EXPECT_EQ(Outcomes(report), 1) << report;
        EXPECT_EQ(report.find("Error : "), std::string::npos) << report;
        EXPECT_EQ(SlotMoney(), 200);
    }
}

TEST_F(GameEndAtOnceTest, ASignalEndsTheGameWhileASaveDoesNotLandWithinTheWritesBound)
{
    const struct
    {
        const char* m_pWhat;
        Held m_Held;
        std::function<void()> m_Wait; // what the main thread waits on meanwhile
        const char* m_pOutcome;
    } cases[] = {
        // The save waited for however long the disk takes.
        {"the file's flush, after a lost display", Held::File, [] { DisplayLossWatch(3).EndGame(); }, kGivenUp},
        // The window's close waits for the game thread, which is in the save.
        {"the file's flush, while the game closes", Held::File, [] { thGame.Exit(); }, kGivenUp},
        // The new file is in place: the slot continues with it.
        {"the folder's flush, while the game closes", Held::Folder, [] { thGame.Exit(); }, kSaved},
    };
    DefaultTerminationSignals defaults;
    platform::TestPlayListener editor;
    ASSERT_TRUE(editor.Open(platform::EditorEndpoint()));
    GTEST_FLAG_SET(death_test_style, "fast"); // the child writes into this test's folder
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        SaveBefore();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EXIT(
            {
                CloseSignals signals;
                platform::ArmTerminationDeadline(1s, platform::kTerminationEmergencyBound, 3s);
                platform::TerminationEmergency endAtOnce(EndGameOnTerminationDeadline);
                BeginTestPlayReports(true);
                platform::SetNewFileCalls(CallsWith(c.m_Held, FlushNever));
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
            testing::AllOf(
                testing::HasSubstr(
                    "a write of its end did not finish within 3 seconds of the termination signal; given up\n"),
                testing::HasSubstr("tarnwick-game: the game did not finish a write of its end within 3 seconds of the "
                                   "termination signal and ended at once\n")));
        // Held back by the write for its bound, then ended at once.
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_GE(took, 3s);
        EXPECT_LT(took, 20s);

        const std::string report = ReportText();
        EXPECT_NE(report.find(c.m_pOutcome), std::string::npos) << report;
        EXPECT_EQ(Outcomes(report), 1) << report;
        EXPECT_NE(report.find("Error : the game did not finish a write of its end within 3 seconds of the "
                              "termination signal"),
                  std::string::npos)
            << report;
        // A write held in its file's flush never came back to remove its
        // temporary file: the next start's sweep takes it.
        EXPECT_EQ(SweepLeftTemporaryFiles(GameWrittenFiles(), platform::FileClockNow()), c.m_Held == Held::File ? 1 : 0);
        EXPECT_EQ(SlotMoney(), c.m_pOutcome == kSaved ? 200 : 100);
        platform::TestPlayReport heard;
        ASSERT_TRUE(editor.WaitReceive(heard, 2000));
        EXPECT_EQ(heard.m_nKind, platform::kTestPlayEnd);
    }
}

// The game's own close (Esc, the window's close box) while a save is under
// way takes a signal's bounds: a save whose flush never returns is given up
// at the writes' bound and the game ends with 1, the slot keeping its old
// file, named once with its reason; the lines tell of the close, never of a
// signal. A save on a slow disk lands and the game ends in its order.
TEST_F(GameEndAtOnceTest, TheGamesCloseDuringASaveTakesTheBoundsOfASignalsEnd)
{
    const struct
    {
        const char* m_pWhat;
        uint32_t m_nMessage;
        uintptr_t m_nKey;
        int (*m_pFlush)(int);
        std::chrono::milliseconds m_WriteBound;
        int m_nCode;
    } cases[] = {
        {"the window's close, a slow disk", platform::kWmClose, 0, FlushInSeconds, 30s, 0},
        {"Esc, a disk that never answers", platform::kWmKeyDown, platform::kVkEscape, FlushNever, 3s, 1},
        {"the window's close, a disk that never answers", platform::kWmClose, 0, FlushNever, 3s, 1},
    };
    DefaultTerminationSignals defaults;
    GTEST_FLAG_SET(death_test_style, "fast"); // the child writes into this test's folder
    const std::string given = ": a write of its end did not finish within 3 seconds of its close; given up\n";
    const std::string ended = "the game did not finish a write of its end within 3 seconds of its close and ended at once";
    // The slot's line on the standard error stream, as in the report without its "Error : ".
    const std::string slot = platform::ToUtf8(std::string_view(kGivenUp).substr(std::string_view("Error : ").size()));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        const std::vector<unsigned char> before = SaveBefore();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EXIT(
            {
                platform::ArmTerminationDeadline(1s, platform::kTerminationEmergencyBound, c.m_WriteBound);
                platform::TerminationEmergency endAtOnce(EndGameOnTerminationDeadline, NameGameWritesCutAtOnce);
                platform::DummyWindowSystem system;
                GameSession session;
                if (!session.Open(system, platform::kShowStateNormal, false))
                {
                    std::_Exit(93);
                }
                platform::SetNewFileCalls(CallsWith(Held::File, c.m_pFlush));
                thGame.Start([] { SaveToSlot(0); });
                while (!g_bInFlush)
                {
                    std::this_thread::sleep_for(1ms);
                }
                platform::PostWindowMessage(MainWindowHandle(), c.m_nMessage, c.m_nKey, 0);
                const int code = session.RunLoop();
                session.Close();
                std::_Exit(code);
            },
            testing::ExitedWithCode(c.m_nCode),
            c.m_nCode == 0
                ? testing::Matcher<const std::string&>(testing::Not(testing::HasSubstr("ended at once")))
                : testing::Matcher<const std::string&>(testing::AllOf(
                      testing::HasSubstr(given), testing::HasSubstr("tarnwick-game: " + ended + "\n"),
                      testing::HasSubstr("tarnwick-game: " + slot),
                      testing::Not(testing::HasSubstr("termination signal")))));
        const std::string report = ReportText();
        EXPECT_EQ(Outcomes(report), 1) << report;
        if (c.m_nCode == 0)
        {
            EXPECT_NE(report.find(kSaved), std::string::npos) << report;
            EXPECT_EQ(SlotMoney(), 200);
            continue;
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
        EXPECT_NE(report.find(kGivenUp), std::string::npos) << report;
        EXPECT_NE(report.find("Error : " + ended), std::string::npos) << report;
        EXPECT_EQ(report.find("termination signal"), std::string::npos) << report;
        EXPECT_EQ(m_Folder.ReadFile("user_data/SaveData01.dat"), before);
        // The temporary file of the write held in its flush is the next start's to remove.
        EXPECT_EQ(SweepLeftTemporaryFiles(GameWrittenFiles(), platform::FileClockNow()), 1);
        EXPECT_EQ(SlotMoney(), 100);
    }
}

// A save over a damaged slot first keeps the damaged file beside it: that
// copy is a write the signal's end waits for too. On a slow disk the copy and
// the save land and the game ends in its order; on a disk that never answers
// the copy is given up at the writes' bound, the slot keeps its file and
// only the copy's temporary file is left beside it, for the next start's
// sweep.
TEST_F(GameEndAtOnceTest, ASignalDuringTheCopyOfADamagedSlotWaitsForItAndTheSave)
{
    const struct
    {
        const char* m_pWhat;
        int (*m_pFlush)(int);
        std::chrono::milliseconds m_WriteBound;
        int m_nCode;
    } cases[] = {
        {"a slow disk", FlushInSeconds, 30s, 0},
        {"a disk that never answers", FlushNever, 3s, 1},
    };
    DefaultTerminationSignals defaults;
    GTEST_FLAG_SET(death_test_style, "fast"); // the child writes into this test's folder
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        std::vector<unsigned char> damaged = SaveBefore();
        damaged.resize(damaged.size() - 3);
        m_Folder.WriteFile("user_data/SaveData01.dat", damaged);
        std::filesystem::remove("user_data/SaveData01.dat.damaged");
        EXPECT_EXIT(
            {
                CloseSignals signals;
                platform::ArmTerminationDeadline(1s, platform::kTerminationEmergencyBound, c.m_WriteBound);
                platform::TerminationEmergency endAtOnce(EndGameOnTerminationDeadline);
                platform::SetNewFileCalls(CallsWith(Held::File, c.m_pFlush));
                thGame.Reopen();
                thGame.Start([] { SaveToSlot(0); });
                while (!g_bInFlush)
                {
                    std::this_thread::sleep_for(1ms);
                }
                ::kill(::getpid(), SIGTERM);
                thGame.Exit();
                signals.Release();
                std::_Exit(0);
            },
            testing::ExitedWithCode(c.m_nCode),
            c.m_nCode == 0 ? testing::Matcher<const std::string&>(testing::Not(testing::HasSubstr("ended at once")))
                           : testing::Matcher<const std::string&>(testing::HasSubstr("given up")));
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator("user_data"))
        {
            names.insert(entry.path().filename().string());
        }
        const std::string report = ReportText();
        EXPECT_EQ(Outcomes(report), 1) << report;
        if (c.m_nCode == 0)
        {
            EXPECT_EQ(names, (std::set<std::string>{"SaveData01.dat", "SaveData01.dat.damaged"}));
            EXPECT_EQ(m_Folder.ReadFile("user_data/SaveData01.dat.damaged"), damaged);
            EXPECT_NE(report.find(kSaved), std::string::npos) << report;
            std::filesystem::remove("user_data/SaveData01.dat.damaged");
            EXPECT_EQ(SlotMoney(), 200);
        }
        else
        {
            EXPECT_EQ(names.size(), 2u);
            EXPECT_EQ(names.count("SaveData01.dat"), 1u);
            EXPECT_EQ(names.rbegin()->rfind("SaveData01.dat.damaged.tmp-", 0), 0u) << *names.rbegin();
            EXPECT_EQ(m_Folder.ReadFile("user_data/SaveData01.dat"), damaged);
            EXPECT_NE(report.find(kNotSaved), std::string::npos) << report;
            EXPECT_EQ(SweepLeftTemporaryFiles(GameWrittenFiles(), platform::FileClockNow()), 1);
        }
    }
}

// A save that an end leaves with its old slot file, one renamed into place
// whose folder's flush never returns, and the copy of a damaged slot made
// whole while its folder's flush never returns: each is named as what became
// of it, on the standard error stream and in the report log; a file in place
// never as not saved.
TEST_F(GameEndAtOnceTest, EachSlotFileTheEndLeftOrWroteAndEachCopyKeptIsNamedAsSuch)
{
    const std::string left = "user_data\\SaveData01.dat を保存できませんでした！ ";
    const std::string givenUp = left + "its write was given up as the program ended: the file keeps its old bytes";
    const std::string written = "user_data\\SaveData01.dat : written; the flush of its folder was not confirmed";
    const std::string kept = "user_data\\SaveData01.dat : the damaged file is kept as "
                             "user_data\\SaveData01.dat.damaged; the flush of its folder was not confirmed";
    const struct
    {
        const char* m_pWhat;
        Held m_Held;
        bool m_bDamaged;
        std::vector<std::string> m_Errors; // on the standard error stream and in the report log
        std::string m_strLogged;           // in the report log only
        bool m_bNew;                       // the slot holds the new save after
    } cases[] = {
        {"the save given up in its file's flush", Held::File, false, {givenUp}, "Error : " + givenUp, false},
        {"the save renamed, its folder's flush held", Held::Folder, false, {written}, "Save " + written, true},
        {"the copy of a damaged slot made, its folder's flush held",
         Held::Folder,
         true,
         {kept, left + "its save did not begin before the program ended"},
         "Keep " + kept,
         false},
    };
    DefaultTerminationSignals defaults;
    GTEST_FLAG_SET(death_test_style, "fast"); // the child writes into this test's folder
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        std::vector<unsigned char> before = SaveBefore();
        if (c.m_bDamaged)
        {
            before.resize(before.size() - 3);
            m_Folder.WriteFile("user_data/SaveData01.dat", before);
        }
        std::vector<testing::Matcher<const std::string&>> output;
        for (const std::string& error : c.m_Errors)
        {
            output.push_back(testing::HasSubstr("tarnwick-game: " + platform::ToUtf8(error)));
        }
        if (c.m_bNew)
        {
            output.push_back(testing::Not(testing::HasSubstr(platform::ToUtf8(left))));
        }
        EXPECT_EXIT(
            {
                CloseSignals signals;
                platform::ArmTerminationDeadline(1s, platform::kTerminationEmergencyBound, 2s);
                platform::TerminationEmergency endAtOnce(EndGameOnTerminationDeadline, NameGameWritesCutAtOnce);
                // Noted damaged as the game's load notes it.
                if (c.m_bDamaged && LoadFromSlot(0))
                {
                    std::_Exit(93);
                }
                platform::SetNewFileCalls(CallsWith(c.m_Held, FlushNever));
                Progress.m_nMoney = 200;
                thGame.Reopen();
                thGame.Start([] { SaveToSlot(0); });
                while (!g_bInFlush)
                {
                    std::this_thread::sleep_for(1ms);
                }
                ::kill(::getpid(), SIGTERM);
                thGame.Exit();
            },
            testing::ExitedWithCode(1), testing::AllOfArray(output));
        const std::string report = ReportText();
        for (const std::string& error : c.m_Errors)
        {
            EXPECT_NE(report.find(error), std::string::npos) << report;
        }
        EXPECT_NE(report.find(c.m_strLogged + "\r\n"), std::string::npos) << report;
        if (c.m_bNew)
        {
            EXPECT_EQ(report.find(left), std::string::npos) << report;
        }
        if (c.m_bDamaged)
        {
            EXPECT_EQ(m_Folder.ReadFile("user_data/SaveData01.dat.damaged"), before);
            std::filesystem::remove("user_data/SaveData01.dat.damaged");
        }
        EXPECT_EQ(m_Folder.ReadFile("user_data/SaveData01.dat") == before, !c.m_bNew);
    }
}

// A thread held inside a write to the standard error stream keeps the
// stream's lock: the end at once still says why, in both places, tells the
// editor, and ends within its own bound.
TEST_F(GameEndAtOnceTest, TheEndAtOnceSaysWhyAndTellsTheEditorWhileAHeldThreadKeepsTheErrorStream)
{
    DefaultTerminationSignals defaults;
    platform::TestPlayListener editor;
    ASSERT_TRUE(editor.Open(platform::EditorEndpoint()));
    OpenReportLog("Report.txt");
    GTEST_FLAG_SET(death_test_style, "fast"); // the child writes into this test's folder
    EXPECT_EXIT(
        {
            CloseSignals signals;
            platform::ArmTerminationDeadline(1s, 30s);
            platform::TerminationEmergency endAtOnce(EndGameOnTerminationDeadline);
            BeginTestPlayReports(true);
            std::atomic<bool> held{false};
            std::thread(
                [&held]
                {
                    flockfile(stderr);
                    held = true;
                    for (;;)
                    {
                        std::this_thread::sleep_for(1h);
                    }
                })
                .detach();
            while (!held)
            {
                std::this_thread::sleep_for(1ms);
            }
            ::kill(::getpid(), SIGTERM);
            // The main thread held as in a call to a display that no longer answers.
            for (;;)
            {
                std::this_thread::sleep_for(1h);
            }
        },
        testing::ExitedWithCode(1),
        testing::AllOf(testing::HasSubstr("tarnwick-game: the game did not end within 1 seconds of the termination "
                                          "signal and ended at once\n"),
                       testing::Not(testing::HasSubstr("did not finish"))));
    EXPECT_NE(ReportText().find("Error : the game did not end within 1 seconds of the termination signal"),
              std::string::npos)
        << ReportText();
    platform::TestPlayReport heard;
    ASSERT_TRUE(editor.WaitReceive(heard, 2000));
    EXPECT_EQ(heard.m_nKind, platform::kTestPlayEnd);
}

// The disk answers just after the end at once gave the save up: the report
// says what was on the disk when it was given up, and a save given up before
// its rename does not replace the slot the report says was not saved.
TEST_F(GameEndAtOnceTest, ASaveGivenUpIsToldByWhatIsOnTheDiskAndDoesNotLandAfter)
{
    const struct
    {
        const char* m_pWhat;
        Held m_Held;
        bool m_bLands;
    } cases[] = {
        {"given up in the file's flush", Held::File, false},
        {"given up in the folder's flush, its rename landed", Held::Folder, true},
    };
    GTEST_FLAG_SET(death_test_style, "fast"); // the child writes into this test's folder
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        SaveBefore();
        // The child ends with 0 once the save has ended as the case expects.
        EXPECT_EXIT(
            {
                platform::SetNewFileCalls(CallsWith(c.m_Held, FlushOnceGivenUp));
                std::atomic<bool> saved{!c.m_bLands};
                std::thread saver([&saved] { saved = SaveToSlot(0); });
                while (!g_bInFlush)
                {
                    std::this_thread::sleep_for(1ms);
                }
                AbandonSaveUnderWay();
                TellAbandonedSave({});
                g_bFlushGoesOn = true;
                saver.join();
                std::_Exit(saved == c.m_bLands ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
        const std::string report = ReportText();
        EXPECT_NE(report.find(c.m_bLands ? kSaved : kNotSaved), std::string::npos) << report;
        EXPECT_EQ(Outcomes(report), 1) << report;
        EXPECT_EQ(SlotMoney(), c.m_bLands ? 200 : 100);
    }
}

} // namespace
