// The editor's loop on the dummy backend: when its idle step runs, that the
// clean-up of a closed sheet loses none of the main window's messages, and
// the two files at an end at once and in order under a termination's bounds.
#include "common/data/DataFilePaths.h"
#include "common/data/DatabaseTableFiles.h"
#include "common/data/PaletteFiles.h"
#include "common/data/ProjectData.h"
#include "editor/database/ClassPage.h"
#include "editor/database/DatabaseSheet.h"
#include "editor/database/EnemyPage.h"
#include "editor/framework/EditorProgram.h"
#include "editor/resources/StageEditorIds.h"
#include "editor/stage/StageEditState.h"
#include "editor/stage/StageEditorWindow.h"
#include "platform/core/Cp932.h"
#include "platform/core/Files.h"
#include "platform/core/TemporaryFiles.h"
#include "platform/core/TerminationDeadline.h"
#include "tests/editor/framework/EditorTestSupport.h"

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace
{

// A registered window that writes down, at each idle step, whether a test play ran.
class IdleProbe : public WindowBase
{
public:
    void OnIdle() override
    {
        m_Running.push_back(TestPlayRunning);
        if (m_bQuitAtIdle)
        {
            AppWindowSystem->PostQuit(0);
        }
    }
    bool WantsIdle() const override { return m_bWants; }
    std::vector<int> m_Running;
    bool m_bQuitAtIdle = false;
    bool m_bWants = false;
};

// A modeless sheet the author has just closed: the loop's next message cleans it up.
class ClosedSheet : public ModelessSheet
{
public:
    platform::WindowHandle SheetWindow() const override { return m_hWindow; }
    platform::WindowHandle CurrentPage() const override { return nullptr; }
    void Destroy() override { m_hWindow = nullptr; }
    bool IsSheetMessage(const platform::WindowMessage&) override { return false; }
    void RedrawPages() override {}

    platform::WindowHandle m_hWindow = nullptr;
};

class EditorLoopTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ASSERT_TRUE(Start());
        App.AddWindow(&m_Probe);
    }
    void TearDown() override
    {
        // The held game runs on until its file is gone.
        std::filesystem::remove(m_Folder.Path() / "hold");
        unsetenv("TK_FAKE_GAME_END");
        unsetenv("TK_FAKE_GAME_HOLD");
        std::erase_if(App.m_Sheets, [this](const SheetEntry& entry) { return entry.m_pSheet == &m_Sheet; });
        App.RemoveWindow(&m_Probe);
        TestPlayRunning = 0;
        AppActive = 0;
        EditorTest::TearDown();
    }

    // What start-up left in the queue is handled; then a sheet is closed,
    // so that the next message the loop takes meets its clean-up.
    void CloseASheet()
    {
        m_System.PumpMessages();
        m_Sheet.m_hWindow = MainWindow.Handle();
        App.m_Sheets.push_back({&m_Sheet, nullptr});
    }

    // A test play of a game the editor started, which sends its end report
    // once LetTheGameReportItsEnd is called and runs on after it.
    void StartTestPlay()
    {
        std::filesystem::copy_file(TK_FAKE_GAME, "game");
        setenv("TK_FAKE_GAME_END", "hold", 1);
        setenv("TK_FAKE_GAME_HOLD", (m_Folder.Path() / "hold").c_str(), 1);
        ASSERT_TRUE(MainWindow.StartGame("game"));
        TestPlayRunning = 1;
    }
    void LetTheGameReportItsEnd() const { m_Folder.WriteFile("hold", std::string()); }

    IdleProbe m_Probe;
    ClosedSheet m_Sheet;
};

TEST_F(EditorLoopTest, TheIdleStepRunsOnlyWhileActiveWithoutATestPlayAndPollsOnOnlyWhenAsked)
{
    struct Row
    {
        int m_nActive;
        int m_nRunning;
        bool m_bWants;
        bool m_bIdles;
        bool m_bPollsOn;
    };
    const Row rows[] = {{1, 0, false, true, false},
                        {1, 0, true, true, true},
                        {1, 1, true, false, false},
                        {0, 0, true, false, false},
                        {0, 1, false, false, false}};
    for (const Row& row : rows)
    {
        AppActive = row.m_nActive;
        TestPlayRunning = row.m_nRunning;
        m_Probe.m_bWants = row.m_bWants;
        m_Probe.m_Running.clear();
        EXPECT_EQ(EditorIdle(), row.m_bPollsOn) << row.m_nActive << row.m_nRunning << row.m_bWants;
        EXPECT_EQ(m_Probe.m_Running.size(), row.m_bIdles ? 1u : 0u) << row.m_nActive << row.m_nRunning;
    }
    // Without a view there is nothing to do.
    AppActive = 1;
    TestPlayRunning = 0;
    m_Probe.m_bWants = false;
    CurrentView = nullptr;
    m_Probe.m_Running.clear();
    EXPECT_FALSE(EditorIdle());
    EXPECT_TRUE(m_Probe.m_Running.empty());
}

// The active editor with nothing to do sleeps: the idle step runs once per
// message that arrives, not over and over.
TEST_F(EditorLoopTest, AnActiveIdleEditorWaitsForMessages)
{
    AppActive = 1;
    std::thread poster(
        [this]
        {
            for (int i = 0; i < 3; ++i)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                m_System.PostMessage(MainWindow.Handle(), platform::kWmNull, 0, 0);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            m_System.PostQuit(0);
        });
    RunEditorLoop(m_System);
    poster.join();
    EXPECT_GE(m_Probe.m_Running.size(), 1u);
    EXPECT_LE(m_Probe.m_Running.size(), 5u);
}

TEST_F(EditorLoopTest, ALoopWaitingOutATestPlayIdlesAgainAfterTheEndReport)
{
    AppActive = 1;
    StartTestPlay();
    m_Probe.m_bQuitAtIdle = true;
    std::thread game([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        LetTheGameReportItsEnd();
    });
    int code = RunEditorLoop(m_System);
    game.join();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(TestPlayRunning, 0);
    EXPECT_EQ(m_Probe.m_Running, std::vector<int>{0});
}

TEST_F(EditorLoopTest, AGamesEndReportThatMeetsTheCleanUpOfAClosedSheetStillEndsTheTestPlay)
{
    AppActive = 1;
    StartTestPlay();
    m_Probe.m_bQuitAtIdle = true;
    CloseASheet();
    std::atomic<bool> ended = false;
    std::thread game(
        [&]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            LetTheGameReportItsEnd();
            // A lost report would leave the loop waiting for good.
            for (int i = 0; i < 500 && !ended; ++i)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (!ended)
            {
                m_System.PostQuit(1);
            }
        });
    int code = RunEditorLoop(m_System);
    ended = true;
    game.join();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(TestPlayRunning, 0);
    EXPECT_EQ(m_Probe.m_Running, std::vector<int>{0});
    EXPECT_EQ(m_Sheet.m_hWindow, nullptr) << "the sheet was cleaned up on the way";
}

TEST_F(EditorLoopTest, ANewViewAndATerminationAreNotLostToTheCleanUpOfAClosedSheet)
{
    AppActive = 1;
    m_Probe.m_bQuitAtIdle = true;

    StageEdit.m_nTool = kToolFill; // a new view resets the stage edit state
    CloseASheet();
    platform::PostWindowMessage(MainWindow.Handle(), kWmRecreateView, 0, 0);
    EXPECT_EQ(RunEditorLoop(m_System), 0);
    EXPECT_EQ(StageEdit.m_nTool, kToolPen);
    EXPECT_NE(CurrentView, nullptr);
    EXPECT_EQ(m_Sheet.m_hWindow, nullptr);

    platform::WindowHandle main = MainWindow.Handle();
    m_Probe.m_Running.clear();
    CloseASheet();
    platform::PostWindowMessage(main, kWmTerminate, 0, 0);
    EXPECT_EQ(RunEditorLoop(m_System), 0);
    EXPECT_FALSE(m_System.IsWindow(main)) << "the editor ended";
    EXPECT_TRUE(m_Probe.m_Running.empty());
}

// What the loop publishes for an end at once (a termination signal's end
// while the main thread is held): the two files as they stood after the input
// it last handled, not as the main thread changed them since; files the
// author's close dealt with are left to it.
TEST_F(EditorLoopTest, AnEndAtOnceWritesTheFilesAsTheLoopLastPublishedThem)
{
    AppActive = 1;
    m_Probe.m_bQuitAtIdle = true;
    GValInfo.At(1).m_str = "published";
    NoteVariableNamesChanged();
    m_System.PostMessage(MainWindow.Handle(), platform::kWmNull, 0, 0);
    ASSERT_EQ(RunEditorLoop(m_System), 0);
    // Changed inside a message the main thread is held in.
    GValInfo.At(1).m_str = "held";

    EXPECT_EQ(SaveEditorFilesAtOnce().size(), 0u);
    CheckedVector<StringRecord> written;
    ASSERT_EQ(LoadTableFile(written, "data\\GValInfo.dat", 0), 1);
    ASSERT_EQ(written.Count(), 256);
    EXPECT_EQ(written.At(1).m_str, "published");

    // Written once: a second end at once has nothing to write.
    std::filesystem::remove("data/GValInfo.dat");
    SaveEditorFilesAtOnce();
    EXPECT_FALSE(std::filesystem::exists("data/GValInfo.dat"));

    // In a new run, dealt with by the author's close, they are not published again.
    Stop();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(SaveEditorFilesOnClose(MainWindow.Handle()));
    std::filesystem::remove("data/GValInfo.dat");
    GValInfo.At(1).m_str = "after the close";
    NoteVariableNamesChanged();
    PublishEditorFiles();
    EXPECT_EQ(SaveEditorFilesAtOnce().size(), 0u);
    EXPECT_FALSE(std::filesystem::exists("data/GValInfo.dat"));
}

// The files' bytes in a folder; empty when missing.
std::string FileBytes(const std::filesystem::path& path)
{
    std::vector<unsigned char> bytes;
    return platform::ReadWholeFile(platform::FromUtf8(path.string()), bytes) ? std::string(bytes.begin(), bytes.end())
                                                                             : std::string();
}

// The entries of a data folder that are none of the editor's two files (temporary files left behind).
std::string OthersIn(const std::filesystem::path& data)
{
    std::string others;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(data))
    {
        const std::string name = entry.path().filename().string();
        if (name != "EditConfig.dat" && name != "GValInfo.dat" && name != "database")
        {
            others += name + " ";
        }
    }
    return others;
}

// A setting written at once leaves its copy as it wrote it: an end at once
// after it writes no older copy over the file, and the names published
// before it are written.
TEST_F(EditorLoopTest, ASettingWrittenAtOnceIsNeverOverwrittenByAnOlderCopy)
{
    GValInfo.At(1).m_str = "published";
    NoteVariableNamesChanged();
    EditConfig.m_strDefaultStage = "published";
    PublishEditorFiles();
    EditConfig.m_strDefaultStage = "Stage\\chosen.stg_1";
    ASSERT_TRUE(SaveEditConfigNow());
    EXPECT_EQ(SaveEditorFilesAtOnce().size(), 0u);
    EditConfigRecord config;
    ASSERT_EQ(LoadRecordFile(config, "data\\EditConfig.dat", 0), 1);
    EXPECT_EQ(config.m_strDefaultStage, "Stage\\chosen.stg_1");
    CheckedVector<StringRecord> written;
    ASSERT_EQ(LoadTableFile(written, "data\\GValInfo.dat", 0), 1);
    EXPECT_EQ(written.At(1).m_str, "published");
}

// The flushes of the writes started afterwards: each one after the first `fast`
// waits `milliseconds` (-1: for good), up to `slow` of them (-1: all).
std::atomic<int> g_nFlushes{0};
int g_nFastFlushes = 0;
int g_nSlowFlushes = -1;
int g_nFlushMs = 0;
int SlowFlush(int fd)
{
    const int flush = g_nFlushes++;
    if (flush >= g_nFastFlushes && (g_nSlowFlushes < 0 || flush < g_nFastFlushes + g_nSlowFlushes))
    {
        if (g_nFlushMs < 0)
        {
            for (;;)
            {
                ::pause();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(g_nFlushMs));
    }
    return ::fsync(fd);
}

// The flushes of folders after the writes' renames: each one after the first
// `fast` never returns, up to `never` of them (-1: all).
std::atomic<int> g_nFolderFlushes{0};
int g_nFastFolderFlushes = 1000;
int g_nNeverFolderFlushes = -1;
int HeldFolderFlush(int fd)
{
    const int flush = g_nFolderFlushes++;
    if (flush >= g_nFastFolderFlushes &&
        (g_nNeverFolderFlushes < 0 || flush < g_nFastFolderFlushes + g_nNeverFolderFlushes))
    {
        for (;;)
        {
            ::pause();
        }
    }
    return ::fsync(fd);
}

// The ends of the editor's two files under a termination's bounds, each in a
// process of its own that the bounds end (death tests), with short bounds
// where the test wants them cut. The process leaves its files in this test's
// own folder, where they are read after its end.
class EditorEndFilesTest : public EditorLoopTest
{
protected:
    void SetUp() override
    {
        EditorLoopTest::SetUp();
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // The process of a death test runs this test again: it keeps the name
        // of the first one's folder, and moves there when its end begins.
        setenv("TK_END_FILES_FOLDER", m_Folder.Path().c_str(), 0);
        m_Shared = std::getenv("TK_END_FILES_FOLDER");
        // What the files held before.
        GValInfo.At(1).m_str = "before";
        EditConfig.m_strGameProgram = "before";
        platform::CreateFolders("data");
        ASSERT_TRUE(SaveShutDownData());
        m_strConfigBefore = FileBytes("data/EditConfig.dat");
        m_strVariablesBefore = FileBytes("data/GValInfo.dat");
    }
    void TearDown() override
    {
        platform::SetNewFileCalls(platform::SystemNewFileCalls());
        if (m_Shared == m_Folder.Path())
        {
            unsetenv("TK_END_FILES_FOLDER");
        }
        EditorLoopTest::TearDown();
    }

    // The copies are published as the loop would after input; then the main
    // thread changes the two again, as the writes in order then find them.
    void PublishAndChangeAgain()
    {
        GValInfo.At(1).m_str = "published";
        NoteVariableNamesChanged();
        EditConfig.m_strGameProgram = "published";
        PublishEditorFiles();
        GValInfo.At(1).m_str = "in order";
        EditConfig.m_strGameProgram = "in order";
    }
    // What a file holds in the shared folder: the test's own name for the variable or the game program.
    std::string Variable() const
    {
        CheckedVector<StringRecord> variables;
        return LoadTableFile(variables, platform::FromUtf8((m_Shared / "data/GValInfo.dat").string()), 0) == 1
                   ? variables.At(1).m_str
                   : "(none)";
    }
    std::string GameProgram() const
    {
        EditConfigRecord config;
        return LoadRecordFile(config, platform::FromUtf8((m_Shared / "data/EditConfig.dat").string()), 0) == 1
                   ? config.m_strGameProgram
                   : "(none)";
    }
    // The process of a death test moves to the shared folder, then the slow flushes are put in place.
    void EndInSharedFolder(int fastFlushes, int flushMs, int slowFlushes = -1)
    {
        if (::chdir(m_Shared.c_str()) != 0)
        {
            std::_Exit(90);
        }
        OpenReportLog("Report_Editor.txt");
        g_nFastFlushes = fastFlushes;
        g_nSlowFlushes = slowFlushes;
        g_nFlushMs = flushMs;
        platform::NewFileCalls calls = platform::SystemNewFileCalls();
        calls.m_pFlush = SlowFlush;
        calls.m_pFlushFolder = HeldFolderFlush;
        platform::SetNewFileCalls(calls);
    }
    // As EndInSharedFolder, and the flushes of folders after the first `fast` never return, up to `never` of them.
    void EndInSharedFolderWithHeldFolders(int fastFlushes, int flushMs, int slowFlushes, int fastFolderFlushes,
                                          int neverFolderFlushes)
    {
        g_nFastFolderFlushes = fastFolderFlushes;
        g_nNeverFolderFlushes = neverFolderFlushes;
        EndInSharedFolder(fastFlushes, flushMs, slowFlushes);
    }

    // The database opened from the stage editor and saved once (its tables
    // as the sheet writes them, in the shared folder), then a class and an
    // enemy renamed in it. Null when it does not open.
    DatabaseSheet* OpenTheDatabaseAndRenameAClassAndAnEnemy()
    {
        if (!CurrentStageEditor())
        {
            return nullptr;
        }
        platform::SendWindowMessage(CurrentStageEditor()->Handle(), platform::kWmCommand,
                                    platform::MakeWParam(kCmdDatabase, 0), 0);
        auto* sheet = dynamic_cast<DatabaseSheet*>(CurrentStageEditor()->OpenSheet());
        if (!sheet || !platform::CreateFolders("data\\database"))
        {
            return nullptr;
        }
        sheet->SaveAll();
        static_cast<ClassPage*>(sheet->Page(kPageClass))->Working().At(1).m_strName = "改名クラス";
        if (sheet->SelectPage(kPageEnemy) != 1)
        {
            return nullptr;
        }
        static_cast<EnemyPage*>(sheet->Page(kPageEnemy))->Working().At(1).m_strName = "改名した敵";
        return sheet;
    }

    std::filesystem::path m_Shared;
    std::string m_strConfigBefore;
    std::string m_strVariablesBefore;
};

// A disk whose flushes take a second each holds the writes in order past the
// bound of the end (0.3 s here): they are waited for, not cut, and the end at
// once never begins.
TEST_F(EditorEndFilesTest, TheWritesInOrderOnASlowDiskAreWaitedFor)
{
    PublishAndChangeAgain();
    EXPECT_EXIT(
        {
            EndInSharedFolder(0, 1000);
            platform::ArmTerminationDeadline(std::chrono::milliseconds(300), std::chrono::seconds(20),
                                             std::chrono::seconds(60));
            platform::TerminationEmergency endAtOnce(EndEditorOnTerminationDeadline, CutEditorEndAtOnce);
            platform::StartTerminationDeadline();
            const bool written = SaveEditorFilesAtEnd();
            std::_Exit(written ? 7 : 8);
        },
        testing::ExitedWithCode(7), testing::Not(testing::HasSubstr("at once")));
    EXPECT_EQ(GameProgram(), "in order");
    EXPECT_EQ(Variable(), "in order");
    EXPECT_EQ(OthersIn(m_Shared / "data"), "");
}

// The report log of the shared folder.
std::string ReportIn(const std::filesystem::path& folder)
{
    return FileBytes(folder / "Report_Editor.txt");
}

// A setting written at once, or a stage saved, on a disk whose flushes take a
// second each while a signal's bound is 0.3 s: the write is waited for, then
// the end writes both files in its order; no temporary file is left.
TEST_F(EditorEndFilesTest, ASignalDuringASettingsWriteOrAStagesSaveEndsInOrderWithEveryFileWritten)
{
    const struct
    {
        const char* m_pWhat;
        void (*m_pWrite)();
    } cases[] = {
        {"a setting written at once",
         []
         {
             EditConfig.m_strGameProgram = "setting";
             SaveEditConfigNow();
         }},
        {"a stage saved", [] { platform::WriteFileAtomically("Stage01.stg_1", "stage", 5); }},
    };
    PublishAndChangeAgain();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        m_Folder.WriteFile("data/EditConfig.dat", m_strConfigBefore);
        m_Folder.WriteFile("data/GValInfo.dat", m_strVariablesBefore);
        EXPECT_EXIT(
            {
                EndInSharedFolder(0, 1000);
                platform::ArmTerminationDeadline(std::chrono::milliseconds(300), std::chrono::seconds(20),
                                                 std::chrono::seconds(60));
                platform::TerminationEmergency endAtOnce(EndEditorOnTerminationDeadline, CutEditorEndAtOnce);
                platform::StartTerminationDeadline();
                c.m_pWrite();
                std::_Exit(SaveEditorFilesAtEnd() ? 7 : 8);
            },
            testing::ExitedWithCode(7), testing::Not(testing::HasSubstr("at once")));
        EXPECT_EQ(GameProgram(), c.m_pWrite == cases[0].m_pWrite ? "setting" : "in order");
        EXPECT_EQ(Variable(), "in order");
        EXPECT_EQ(OthersIn(m_Shared / "data"), "");
        std::filesystem::remove(m_Shared / "Stage01.stg_1");
    }
}

// The database's OK with a class and an enemy renamed, on a disk whose every
// flush (of a file or a folder) takes 0.25 s, while a signal's writes may hold
// its end back 4 s: the save writes the two tables and flushes their folder
// once, then the end writes both files in its order. Both passes of the save
// writing every table with its folder's flush would take 8 s and be cut.
TEST_F(EditorEndFilesTest, ADatabaseSaveUnderASignalOnASlowDiskEndsInOrderWithItsTablesAndBothFilesWritten)
{
    PublishAndChangeAgain();
    DatabaseSheet* sheet = OpenTheDatabaseAndRenameAClassAndAnEnemy();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EXIT(
        {
            EndInSharedFolder(0, 250);
            platform::NewFileCalls calls = platform::SystemNewFileCalls();
            calls.m_pFlush = SlowFlush;
            calls.m_pFlushFolder = SlowFlush;
            platform::SetNewFileCalls(calls);
            platform::ArmTerminationDeadline(std::chrono::milliseconds(1000), std::chrono::seconds(20),
                                             std::chrono::seconds(4));
            platform::TerminationEmergency endAtOnce(EndEditorOnTerminationDeadline, CutEditorEndAtOnce);
            platform::StartTerminationDeadline();
            sheet->SaveAll();
            std::_Exit(SaveEditorFilesAtEnd() ? 7 : 8);
        },
        testing::ExitedWithCode(7), testing::Not(testing::HasSubstr("at once")));
    CheckedVector<ClassRecord> classes;
    ASSERT_EQ(LoadTableFile(classes, platform::FromUtf8((m_Shared / "data/database/Class.dat").string()), 0), 1);
    EXPECT_EQ(classes.At(1).m_strName, "改名クラス");
    CheckedVector<EnemyRecord> enemies;
    ASSERT_EQ(LoadTableFile(enemies, platform::FromUtf8((m_Shared / "data/database/Enemy.dat").string()), 0), 1);
    EXPECT_EQ(enemies.At(1).m_strName, "改名した敵");
    EXPECT_EQ(GameProgram(), "in order");
    EXPECT_EQ(Variable(), "in order");
    EXPECT_EQ(OthersIn(m_Shared / "data"), "");
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::directory_iterator(m_Shared / "data" / "database"))
    {
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }
}

// The database's OK with a class and an enemy renamed, on a disk where the
// flush of the first table it writes (Class.dat) never returns: the save is
// given up at the write bound (1 s here). Class.dat, given up, and Enemy.dat,
// queued behind it, keep their old bytes, and each is named with its reason
// on the standard error stream and in the report log; no table the save had
// no need to write is named.
TEST_F(EditorEndFilesTest, TheDatabasesSaveCutAtItsFirstChangedTableNamesEveryTableItHadYetToWrite)
{
    PublishAndChangeAgain();
    DatabaseSheet* sheet = OpenTheDatabaseAndRenameAClassAndAnEnemy();
    ASSERT_NE(sheet, nullptr);
    const std::string classes = FileBytes(m_Folder.Path() / "data/database/Class.dat");
    const std::string enemies = FileBytes(m_Folder.Path() / "data/database/Enemy.dat");
    const std::string givenUp = "data\\database\\Class.dat を保存できませんでした！ its write was given up as the "
                                "program ended: the file keeps its old bytes";
    const std::string notBegun = "data\\database\\Enemy.dat を保存できませんでした！ its save was given up before "
                                 "its write began: the file keeps its old bytes";
    const char* const unchanged[] = {"System", "Land", "Skill", "Item", "Friend"};
    std::vector<testing::Matcher<const std::string&>> named = {
        testing::HasSubstr("tarnwick-editor: " + platform::ToUtf8(givenUp) + "\n"),
        testing::HasSubstr("tarnwick-editor: " + platform::ToUtf8(notBegun) + "\n")};
    for (const char* table : unchanged)
    {
        named.push_back(testing::Not(testing::HasSubstr(table + platform::ToUtf8(".dat を保存"))));
    }
    EXPECT_EXIT(
        {
            // Class.dat's flush never returns; every later one is fast.
            EndInSharedFolder(0, -1, 1);
            platform::ArmTerminationDeadline(std::chrono::milliseconds(300), std::chrono::seconds(1),
                                             std::chrono::seconds(1));
            platform::TerminationEmergency endAtOnce(EndEditorOnTerminationDeadline, CutEditorEndAtOnce);
            platform::StartTerminationDeadline();
            sheet->SaveAll();
            std::_Exit(7);
        },
        testing::ExitedWithCode(1), testing::AllOfArray(named));
    EXPECT_EQ(FileBytes(m_Shared / "data/database/Class.dat"), classes);
    EXPECT_EQ(FileBytes(m_Shared / "data/database/Enemy.dat"), enemies);
    const std::string report = ReportIn(m_Shared);
    EXPECT_NE(report.find("Error : " + givenUp + "\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Error : " + notBegun + "\r\n"), std::string::npos) << report;
    for (const char* table : unchanged)
    {
        EXPECT_EQ(report.find(table + std::string(".dat を保存")), std::string::npos) << report;
    }
}

// An end whose two files hold their bytes already (nothing changed since
// they were written) writes neither and so waits on no flush, the author's
// close and a signal's end alike; one with a setting changed writes that file
// alone.
TEST_F(EditorEndFilesTest, AnEndWritesOnlyTheFilesWhoseBytesDifferFromTheDisk)
{
    const struct
    {
        const char* m_pWhat;
        bool m_bChanged; // the game program's setting changed
        bool (*m_pEnd)();
    } cases[] = {
        {"idle, a signal's end", false, SaveEditorFilesAtEnd},
        {"idle, the close answered yes", false, [] { return SaveEditorFilesOnClose(MainWindow.Handle()); }},
        {"a setting changed, a signal's end", true, SaveEditorFilesAtEnd},
    };
    // Counted at the file layer's seam, each flush at once.
    g_nFlushMs = 0;
    platform::NewFileCalls calls = platform::SystemNewFileCalls();
    calls.m_pFlush = SlowFlush;
    calls.m_pFlushFolder = HeldFolderFlush;
    platform::SetNewFileCalls(calls);
    const std::size_t boxes = m_Boxes.Boxes().size();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        StartEditorFiles();
        PublishEditorFiles();
        EditConfig.m_strGameProgram = c.m_bChanged ? "changed" : "before";
        g_nFlushes = 0;
        g_nFolderFlushes = 0;
        EXPECT_TRUE(c.m_pEnd());
        EXPECT_EQ(g_nFlushes.load(), c.m_bChanged ? 1 : 0);
        EXPECT_EQ(g_nFolderFlushes.load(), c.m_bChanged ? 1 : 0);
        EXPECT_EQ(GameProgram(), c.m_bChanged ? "changed" : "before");
        EXPECT_EQ(Variable(), "before");
        m_Folder.WriteFile("data/EditConfig.dat", m_strConfigBefore);
    }
    EXPECT_EQ(m_Boxes.Boxes().size(), boxes);
}

// A write in order that never ends (a disk that no longer answers) is given
// up at the write bound (1 s here in place of 60): it renames nothing, and its
// temporary file, which its write never comes back to remove, is left for the
// next start's sweep; the end at once writes the file from its copy, the bytes
// that write was writing, and not the one the writes in order have written.
// Where the end at once's own write never ends either, it is cut at its bound,
// the file keeps its old bytes, and it is named on the standard error stream
// and in the report log.
TEST_F(EditorEndFilesTest, AWriteThatNeverEndsIsGivenUpAndEachFileNotWrittenIsNamed)
{
    const struct
    {
        const char* m_pWhat;
        int m_nNeverFlushes; // after the first (EditConfig.dat's); -1: all
        bool m_bVariablesWritten;
        int m_nTemporaryFilesLeft; // of GValInfo.dat: one for each write held
    } cases[] = {
        {"the end at once writes it", 1, true, 1},
        {"the end at once's write never ends either", -1, false, 2},
    };
    const std::string unsaved = "data\\GValInfo.dat を保存できませんでした！";
    PublishAndChangeAgain();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        m_Folder.WriteFile("data/EditConfig.dat", m_strConfigBefore);
        m_Folder.WriteFile("data/GValInfo.dat", m_strVariablesBefore);
        EXPECT_EXIT(
            {
                EndInSharedFolder(1, -1, c.m_nNeverFlushes);
                platform::ArmTerminationDeadline(std::chrono::milliseconds(300), std::chrono::seconds(1),
                                                 std::chrono::seconds(1));
                platform::TerminationEmergency endAtOnce(EndEditorOnTerminationDeadline, CutEditorEndAtOnce);
                platform::StartTerminationDeadline();
                SaveEditorFilesAtEnd();
                std::_Exit(7);
            },
            testing::ExitedWithCode(1),
            testing::AllOf(
                testing::HasSubstr(
                    ": a write of its end did not finish within 1 seconds of the termination signal; given up\n"),
                testing::HasSubstr("tarnwick-editor: the editor did not finish a write of its end within 1 seconds of "
                                   "the termination signal and ended at once\n"),
                c.m_bVariablesWritten
                    ? testing::Matcher<const std::string&>(testing::Not(testing::HasSubstr(platform::ToUtf8(unsaved))))
                    : testing::Matcher<const std::string&>(testing::HasSubstr(platform::ToUtf8(unsaved)))));
        EXPECT_EQ(GameProgram(), "in order");
        if (c.m_bVariablesWritten)
        {
            EXPECT_EQ(Variable(), "in order");
        }
        else
        {
            EXPECT_EQ(FileBytes(m_Shared / "data/GValInfo.dat"), m_strVariablesBefore);
            EXPECT_NE(ReportIn(m_Shared).find(unsaved), std::string::npos) << ReportIn(m_Shared);
        }
        EXPECT_EQ(ReportIn(m_Shared).find("EditConfig.dat を保存できませんでした"), std::string::npos)
            << ReportIn(m_Shared);
        EXPECT_NE(ReportIn(m_Shared).find("Save data\\EditConfig.dat : written\r\n"), std::string::npos)
            << ReportIn(m_Shared);
        std::string left;
        for (int i = 0; i < c.m_nTemporaryFilesLeft; ++i)
        {
            left += "GValInfo\\.dat\\.tmp-[A-Za-z0-9]{6} ";
        }
        const std::string others = OthersIn(m_Shared / "data");
        EXPECT_THAT(others, testing::MatchesRegex(left)) << others;
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(m_Shared / "data"))
        {
            if (platform::IsTemporaryFileName(entry.path().filename().string()))
            {
                std::filesystem::remove(entry.path());
            }
        }
    }
}

// A file whose new bytes are renamed into place is written, though the flush
// of its folder after the rename never returns and the end's bound cuts it:
// a write of the ordered end (given up at the write bound of 1 s; the end at
// once finds the file in place and does not write it again), or the end at
// once's own write (cut at its bound). Its line says so and that the flush of
// its folder was not confirmed, never that it was not saved.
TEST_F(EditorEndFilesTest, AFileRenamedIntoPlaceBeforeACutIsNamedWrittenNeverUnsaved)
{
    const struct
    {
        const char* m_pWhat;
        int m_nSlowFlushes; // after the first file flush (EditConfig.dat's), those that never return
    } cases[] = {
        {"the ordered end's write, its folder's flush held", 0},
        {"the end at once's write, its folder's flush held", 1},
    };
    const std::string unsaved = "GValInfo.dat を保存できませんでした";
    const std::string written = "data\\GValInfo.dat : written; the flush of its folder was not confirmed";
    PublishAndChangeAgain();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        m_Folder.WriteFile("data/EditConfig.dat", m_strConfigBefore);
        m_Folder.WriteFile("data/GValInfo.dat", m_strVariablesBefore);
        EXPECT_EXIT(
            {
                // EditConfig.dat's folder is flushed, GValInfo.dat's never.
                EndInSharedFolderWithHeldFolders(1, -1, c.m_nSlowFlushes, 1, -1);
                platform::ArmTerminationDeadline(std::chrono::milliseconds(300), std::chrono::seconds(1),
                                                 std::chrono::seconds(1));
                platform::TerminationEmergency endAtOnce(EndEditorOnTerminationDeadline, CutEditorEndAtOnce);
                platform::StartTerminationDeadline();
                SaveEditorFilesAtEnd();
                std::_Exit(7);
            },
            testing::ExitedWithCode(1),
            testing::AllOf(testing::HasSubstr("tarnwick-editor: " + platform::ToUtf8(written) + "\n"),
                           testing::Not(testing::HasSubstr(platform::ToUtf8(unsaved))),
                           testing::Not(testing::HasSubstr("the program is ending"))));
        EXPECT_EQ(Variable(), "in order");
        EXPECT_EQ(GameProgram(), "in order");
        const std::string report = ReportIn(m_Shared);
        EXPECT_NE(report.find("Save " + written + "\r\n"), std::string::npos) << report;
        EXPECT_EQ(report.find(unsaved), std::string::npos) << report;
        EXPECT_EQ(report.find("the program is ending"), std::string::npos) << report;
    }
}

// Each file whose write an end gave up, and so left with its old bytes, is
// named with its reason on the standard error stream and in the report log: a
// stage, the world map, a palette, a table of the database (each one's flush
// never returns: given up at the write bound of 1 s), by its project path, a
// stage or a palette saved by the absolute path a file dialog gives too. A damaged file's copy
// made whole while its folder's flush never returns is named as kept, and the
// file it was kept for, not saved over, as left with its old bytes. A file
// that was not there before (a stage saved under a new name) is named as not
// made, and is not there after.
TEST_F(EditorEndFilesTest, EachFileAnEndLeavesOldIsNamedWithItsReasonAndEachCopyKeptAsKept)
{
    const struct
    {
        const char* m_pWhat;
        const char* m_pPath;
        bool (*m_pSave)();
        bool m_bDamaged;  // the file is noted damaged first: its copy is kept before it is saved over
        bool m_bNew = false; // no file has its name before the save
    } cases[] = {
        {"a stage", "Stage01.stg_276", [] { return SaveStage("Stage01.stg_276") == 1; }, false},
        {"the world map", "data\\database\\WorldMap.dat",
         [] { return SaveRecordFile(WorldMap, DataFilePaths[kPathWorldMap]) == 1; }, false},
        {"a palette", "pal.plt",
         []
         {
             CheckedVector<Event> palette;
             return SaveEventPalette(palette, "pal.plt") == 1;
         },
         false},
        {"a stage saved by its absolute path", "data\\stg\\Stage01.stg_276",
         [] { return SaveStage(platform::CurrentFolder() + "/data/stg/Stage01.stg_276") == 1; }, false},
        {"a palette saved by its absolute path", "data\\plt\\pal.plt",
         []
         {
             CheckedVector<Event> palette;
             return SaveEventPalette(palette, platform::CurrentFolder() + "/data/plt/pal.plt") == 1;
         },
         false},
        {"a table", "data\\database\\Enemy.dat",
         [] { return SaveDatabaseTable(EnemyTable, DataFilePaths[kPathEnemy]) == 1; }, false},
        {"a damaged file's copy", "data\\database\\WorldMap.dat",
         [] { return SaveRecordFile(WorldMap, DataFilePaths[kPathWorldMap]) == 1; }, true},
        {"a stage saved under a new name", "data\\stg\\New.stg_276",
         [] { return SaveStage(platform::CurrentFolder() + "/data/stg/New.stg_276") == 1; }, false, true},
    };
    const std::string old = "old bytes";
    PublishAndChangeAgain();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        m_Folder.WriteFile("data/EditConfig.dat", m_strConfigBefore);
        m_Folder.WriteFile("data/GValInfo.dat", m_strVariablesBefore);
        std::string disk = c.m_pPath;
        std::replace(disk.begin(), disk.end(), '\\', '/');
        std::filesystem::create_directories((m_Folder.Path() / disk).parent_path());
        std::string oldBytes = old;
        if (c.m_bDamaged)
        {
            // A file of its kind cut short after its version word.
            ASSERT_TRUE(c.m_pSave());
            oldBytes = FileBytes(m_Folder.Path() / disk).substr(0, 6);
        }
        if (!c.m_bNew)
        {
            m_Folder.WriteFile(disk, oldBytes);
        }
        const std::string left = std::string(c.m_pPath) + " を保存できませんでした！ ";
        const std::string givenUp = left + "its write was given up as the program ended: the file " +
                                    (c.m_bNew ? "was not made" : "keeps its old bytes");
        const std::string kept = std::string(c.m_pPath) + " : the damaged file is kept as " + c.m_pPath +
                                 ".damaged; the flush of its folder was not confirmed";
        EXPECT_EXIT(
            {
                if (c.m_bDamaged)
                {
                    // Its copy's folder flush never returns; every file flush is fast.
                    EndInSharedFolderWithHeldFolders(1000, 0, 0, 0, 1);
                    WorldMapRecord map;
                    if (LoadRecordFile(map, c.m_pPath, 0) != 0)
                    {
                        std::_Exit(92);
                    }
                }
                else
                {
                    // Its file's flush never returns.
                    EndInSharedFolderWithHeldFolders(0, -1, 1, 1000, 0);
                }
                platform::ArmTerminationDeadline(std::chrono::milliseconds(300), std::chrono::seconds(1),
                                                 std::chrono::seconds(1));
                platform::TerminationEmergency endAtOnce(EndEditorOnTerminationDeadline, CutEditorEndAtOnce);
                platform::StartTerminationDeadline();
                c.m_pSave();
                std::_Exit(7);
            },
            testing::ExitedWithCode(1),
            c.m_bDamaged ? testing::Matcher<const std::string&>(
                               testing::AllOf(testing::HasSubstr("tarnwick-editor: " + platform::ToUtf8(kept) + "\n"),
                                              testing::HasSubstr("tarnwick-editor: " + platform::ToUtf8(left))))
                         : testing::Matcher<const std::string&>(
                               testing::HasSubstr("tarnwick-editor: " + platform::ToUtf8(givenUp) + "\n")));
        EXPECT_EQ(std::filesystem::exists(m_Folder.Path() / disk), !c.m_bNew);
        if (!c.m_bNew)
        {
            EXPECT_EQ(FileBytes(m_Folder.Path() / disk), oldBytes);
        }
        const std::string report = ReportIn(m_Folder.Path());
        if (c.m_bDamaged)
        {
            EXPECT_EQ(FileBytes(m_Folder.Path() / (disk + ".damaged")), oldBytes);
            EXPECT_NE(report.find("Keep " + kept + "\r\n"), std::string::npos) << report;
            EXPECT_NE(report.find("Error : " + left), std::string::npos) << report;
            std::filesystem::remove(m_Folder.Path() / (disk + ".damaged"));
        }
        else
        {
            EXPECT_NE(report.find("Error : " + givenUp + "\r\n"), std::string::npos) << report;
        }
        std::filesystem::remove(m_Folder.Path() / disk);
    }
}

// The main thread is released just as the end at once has begun (a display
// that answers again): its end in order claims nothing, writes nothing beside
// the end at once and names no file as unsaved; the end at once writes both.
TEST_F(EditorEndFilesTest, AnOrderedEndReachingItsClaimsJustAfterTheEndAtOnceBeganLosesNoFileAndReportsNone)
{
    PublishAndChangeAgain();
    EXPECT_EXIT(
        {
            EndInSharedFolder(0, 500);
            platform::ArmTerminationDeadline(std::chrono::milliseconds(300), std::chrono::seconds(20),
                                             std::chrono::seconds(60));
            platform::TerminationEmergency endAtOnce(EndEditorOnTerminationDeadline, CutEditorEndAtOnce);
            platform::StartTerminationDeadline();
            // Held until the end at once is in its first write.
            for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
                 g_nFlushes == 0 && std::chrono::steady_clock::now() < until;)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            const bool written = SaveEditorFilesAtEnd();
            std::fprintf(stderr, "ordered end: %d\n", written);
            for (;;)
            {
                ::pause();
            }
        },
        testing::ExitedWithCode(1),
        testing::AllOf(testing::HasSubstr("ordered end: 1\n"),
                       testing::Not(testing::HasSubstr(platform::ToUtf8("を保存できませんでした")))));
    EXPECT_EQ(GameProgram(), "published");
    EXPECT_EQ(Variable(), "published");
    EXPECT_EQ(OthersIn(m_Shared / "data"), "");
    EXPECT_EQ(ReportIn(m_Shared).find("保存できませんでした"), std::string::npos) << ReportIn(m_Shared);
}

// The ordered end comes back before the end at once, just begun, has taken
// its copies: released at that moment (nothing claimed), or its write given
// up at the write bound (1 s here) after its claim. Each file it left to the
// end at once stays that one's to write, and neither end names one unsaved.
TEST_F(EditorEndFilesTest, AnOrderedEndThatComesBackBeforeTheEndAtOnceTookItsCopiesLeavesItBothFiles)
{
    const struct
    {
        const char* m_pWhat;
        int m_nFlushMs;
        std::chrono::seconds m_WriteBound;
        bool m_bWaitForTheBegin; // the main thread is held until the end at once has begun
    } cases[] = {
        {"released as it began", 0, std::chrono::seconds(60), true},
        {"its first write given up", 1500, std::chrono::seconds(1), false},
    };
    PublishAndChangeAgain();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        m_Folder.WriteFile("data/EditConfig.dat", m_strConfigBefore);
        m_Folder.WriteFile("data/GValInfo.dat", m_strVariablesBefore);
        EXPECT_EXIT(
            {
                EndInSharedFolder(0, c.m_nFlushMs);
                platform::ArmTerminationDeadline(std::chrono::milliseconds(300), std::chrono::seconds(20),
                                                 c.m_WriteBound);
                // The end at once reaches its copies only once the ordered end is back.
                static std::atomic<bool> s_bOrderedEnded{false};
                platform::TerminationEmergency endAtOnce(
                    []
                    {
                        for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
                             !s_bOrderedEnded && std::chrono::steady_clock::now() < until;)
                        {
                            std::this_thread::sleep_for(std::chrono::milliseconds(1));
                        }
                        EndEditorOnTerminationDeadline();
                    },
                    CutEditorEndAtOnce);
                platform::StartTerminationDeadline();
                for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
                     c.m_bWaitForTheBegin && !platform::TerminationEndAtOnceBegun() &&
                     std::chrono::steady_clock::now() < until;)
                {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                const bool written = SaveEditorFilesAtEnd();
                std::fprintf(stderr, "ordered end: %d\n", written);
                s_bOrderedEnded = true;
                for (;;)
                {
                    ::pause();
                }
            },
            testing::ExitedWithCode(1),
            testing::AllOf(testing::HasSubstr("ordered end: 1\n"),
                           testing::Not(testing::HasSubstr(platform::ToUtf8("を保存できませんでした")))));
        EXPECT_EQ(GameProgram(), "in order");
        EXPECT_EQ(Variable(), "in order");
        EXPECT_EQ(OthersIn(m_Shared / "data"), "");
        EXPECT_EQ(ReportIn(m_Shared).find("保存できませんでした"), std::string::npos) << ReportIn(m_Shared);
    }
}

// The end at once writes the files before anything that may wait (the report
// log, held here: a pipe nobody reads in its place), and its own line before
// that; held in the log, it is ended at its bound with a line that says so.
TEST_F(EditorEndFilesTest, AnEndAtOnceHeldInTheLogHasWrittenTheFilesAndIsEndedWithALine)
{
    PublishAndChangeAgain();
    EXPECT_EXIT(
        {
            EndInSharedFolder(0, 0);
            OpenReportLog("Report_Editor.txt");
            std::filesystem::remove("Report_Editor.txt");
            if (::mkfifo("Report_Editor.txt", 0600) != 0)
            {
                std::_Exit(91);
            }
            platform::ArmTerminationDeadline(std::chrono::milliseconds(300), std::chrono::seconds(3));
            platform::TerminationEmergency endAtOnce(EndEditorOnTerminationDeadline, CutEditorEndAtOnce);
            platform::StartTerminationDeadline();
            for (;;)
            {
                ::pause();
            }
        },
        testing::ExitedWithCode(1),
        testing::AllOf(testing::HasSubstr("tarnwick-editor: the editor did not end within 0.3 seconds of the "
                                          "termination signal and ended at once\n"),
                       testing::HasSubstr(": its end at once did not finish within 3 seconds; ended\n")));
    EXPECT_EQ(GameProgram(), "published");
    EXPECT_EQ(Variable(), "published");
    EXPECT_EQ(OthersIn(m_Shared / "data"), "");
}

} // namespace
