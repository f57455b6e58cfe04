// The editor program itself, run headless (Qt offscreen, boxes on the
// standard error stream, or real boxes where a test says so) in a temporary
// project folder: what it leaves behind, its end on a termination signal or
// on the loss of its display, and the refusal of a second copy.
#include "editor/framework/EditorProgram.h"

#include "PrivateXServer.h"
#include "platform/core/Cp932.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/TemporaryFiles.h"
#include "tests/editor/framework/EditorTestSupport.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

namespace
{

namespace fs = std::filesystem;

constexpr int kPatience = 60000; // milliseconds; a loaded machine starts Qt slowly

class EditorProgramTest : public testing::Test
{
protected:
    void SetUp() override
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("TARNWICK_BOXES", "stderr", 1);
    }
    void TearDown() override { unsetenv("TARNWICK_BOXES"); }

    // Starts an editor in the project folder and waits until it listens for test-play reports.
    std::unique_ptr<HelperProcess> StartEditor()
    {
        auto editor = std::make_unique<HelperProcess>(TK_EDITOR_PROGRAM, std::vector<std::string>{}, true);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatience);
        while (!fs::exists(platform::EditorEndpoint()) && editor->IsRunning() &&
               std::chrono::steady_clock::now() < deadline)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_TRUE(fs::exists(platform::EditorEndpoint()));
        return editor;
    }

    RuntimeFolderScope m_Runtime;
    TempFolder m_Folder;
};

// Whether the process takes SIGTERM for itself: blocked in its main thread
// (its mask in /proc), so that it waits to be read from the editor's descriptor.
bool CatchesTermination(int pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
    {
        if (line.rfind("SigBlk:", 0) == 0)
        {
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1) & 1) != 0;
        }
    }
    return false;
}

TEST_F(EditorProgramTest, AProjectWithoutDataIsStartedAndEndedByEachSignal)
{
    CopyEditorBitmaps(m_Folder.Path());
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
    {
        fs::remove_all("data");
        std::unique_ptr<HelperProcess> editor = StartEditor();
        editor->Signal(signal);
        ASSERT_TRUE(editor->WaitFor(kPatience)) << signal;
        EXPECT_EQ(editor->Wait(), 0) << signal;

        // The shut-down saves ran: 256 empty names and the settings.
        EXPECT_EQ(HexBytes(m_Folder.ReadFile("data/GValInfo.dat")), HexBytes(EmptyVariableNamesFile())) << signal;
        EXPECT_TRUE(fs::exists("data/EditConfig.dat")) << signal;
        EXPECT_FALSE(fs::exists("EC_Editor.txt")) << signal;
        std::string report = m_Folder.ReadText("Report_Editor.txt");
        EXPECT_EQ(report.rfind("App : ver 276\r\n", 0), 0u) << report;
        EXPECT_NE(report.find("\r\n", 15), std::string::npos) << "the system report follows";
        EXPECT_FALSE(fs::exists(platform::EditorEndpoint())) << signal;
    }
}

// From the moment the program catches it, a termination signal ends the
// editor as closing it would, its saves included, whenever it comes: while Qt
// starts, while the start-up waits on a real box (a damaged file is named in
// one before the main window exists), or later.
TEST_F(EditorProgramTest, ASignalAtAnyMomentOfTheStartUpEndsTheEditorWithItsSaves)
{
    unsetenv("TARNWICK_BOXES");
    CopyEditorBitmaps(m_Folder.Path());
    for (int delay : {0, 200, 400, 800, 1500, 3000})
    {
        fs::remove_all("data");
        m_Folder.WriteFile("data/database/Item.dat", ByteBuilder().Int(276).Int(1).Data());
        HelperProcess editor(TK_EDITOR_PROGRAM, {}, true);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatience);
        while (!CatchesTermination(editor.Id()) && editor.IsRunning() && std::chrono::steady_clock::now() < deadline)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        editor.Signal(SIGTERM);
        ASSERT_TRUE(editor.WaitFor(kPatience)) << "still running, signalled " << delay << " ms after it caught";
        EXPECT_EQ(editor.Wait(), 0) << delay;
        EXPECT_TRUE(fs::exists("data/EditConfig.dat")) << delay;
        EXPECT_TRUE(fs::exists("data/GValInfo.dat")) << delay;
        EXPECT_FALSE(fs::exists(platform::EditorEndpoint())) << delay;
    }
}

// A signal ignored when the editor started stays ignored: under nohup it goes
// on through a hang-up, started in the background by a script (which ignores
// SIGINT) through an interrupt. Another signal still ends it with its saves.
TEST_F(EditorProgramTest, ASignalIgnoredFromTheStartLeavesTheEditorRunning)
{
    CopyEditorBitmaps(m_Folder.Path());
    struct Case
    {
        const char* m_pWhat;
        std::vector<std::string> m_Start; // the program and its arguments
        int m_nIgnored;
        int m_nEnding;
    };
    const Case cases[] = {
        {"under nohup", {"/usr/bin/env", "nohup", TK_EDITOR_PROGRAM}, SIGHUP, SIGTERM},
        {"with SIGINT ignored", {"/bin/sh", "-c", "trap '' INT; exec \"$0\"", TK_EDITOR_PROGRAM}, SIGINT, SIGTERM},
        {"with SIGTERM ignored", {"/bin/sh", "-c", "trap '' TERM; exec \"$0\"", TK_EDITOR_PROGRAM}, SIGTERM, SIGINT},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        fs::remove_all("data");
        HelperProcess editor(c.m_Start[0], {c.m_Start.begin() + 1, c.m_Start.end()}, true);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatience);
        while (!fs::exists(platform::EditorEndpoint()) && editor.IsRunning() &&
               std::chrono::steady_clock::now() < deadline)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_TRUE(fs::exists(platform::EditorEndpoint()));
        editor.Signal(c.m_nIgnored);
        EXPECT_FALSE(editor.WaitFor(1000)) << "ended by the ignored signal";
        editor.Signal(c.m_nEnding);
        ASSERT_TRUE(editor.WaitFor(kPatience));
        EXPECT_EQ(editor.Wait(), 0);
        EXPECT_TRUE(fs::exists("data/GValInfo.dat"));
        EXPECT_TRUE(fs::exists("data/EditConfig.dat"));
        EXPECT_FALSE(fs::exists(platform::EditorEndpoint()));
    }
}

// Whether the process shows a window on the X server of DISPLAY (xdotool finds it by its process id).
bool ShowsAWindow(int pid)
{
    const std::string command = "xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null";
    FILE* found = ::popen(command.c_str(), "r");
    if (!found)
    {
        return false;
    }
    char line[64];
    const bool any = std::fgets(line, sizeof(line), found) != nullptr;
    ::pclose(found);
    return any;
}

// Waits until the editor shows its window on the X server of DISPLAY and its
// start-up is over; false when no window came.
bool WaitUntilShownAndIdle(HelperProcess& editor)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatience);
    while (!ShowsAWindow(editor.Id()) && editor.IsRunning() && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!ShowsAWindow(editor.Id()))
    {
        return false;
    }
    // The start-up is over once the main thread waits in its loop's poll (the
    // same twice over, a moment apart: the start-up's own waits for the X
    // server are short).
    for (int seen = 0; seen < 2 && editor.IsRunning() && std::chrono::steady_clock::now() < deadline;)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        seen = editor.MainThreadPolls() ? seen + 1 : 0;
    }
    return true;
}

// The X server goes away under the running editor (a crash of it, the end of
// the session, a forwarded display that drops): the window system gives up
// with an exit, and the editor still writes its two files, ends with a
// status that tells of the failure, and does not crash on the way.
TEST_F(EditorProgramTest, ALostDisplayEndsTheEditorWithItsSavesAndWithoutACrash)
{
    PrivateXServer display;
    if (!display.IsUp() || std::system("command -v xdotool >/dev/null 2>&1") != 0)
    {
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    }
    display.Keep("QT_QPA_PLATFORM", "xcb");
    CopyEditorBitmaps(m_Folder.Path());
    std::unique_ptr<HelperProcess> editor = StartEditor();
    ASSERT_TRUE(WaitUntilShownAndIdle(*editor)) << "no window on " << display.Display();

    display.Stop(SIGKILL);
    ASSERT_TRUE(editor->WaitFor(kPatience)) << "still running after its display went";
    const std::string output = editor->ReadAll();
    const int code = editor->Wait();
    EXPECT_NE(code, -1) << "ended by a signal\n" << output;
    EXPECT_NE(code, 0) << output;
    EXPECT_EQ(HexBytes(m_Folder.ReadFile("data/GValInfo.dat")), HexBytes(EmptyVariableNamesFile()));
    EXPECT_TRUE(fs::exists("data/EditConfig.dat"));
    const std::string report = m_Folder.ReadText("Report_Editor.txt");
    EXPECT_NE(report.find("Error : the connection to the display was lost\r\n"), std::string::npos) << report;
}

TEST_F(EditorProgramTest, ASecondCopyShowsItsBoxAndEndsWhileTheFirstGoesOn)
{
    CopyEditorBitmaps(m_Folder.Path());
    std::unique_ptr<HelperProcess> first = StartEditor();
    HelperProcess second(TK_EDITOR_PROGRAM, {}, true);
    ASSERT_TRUE(second.WaitFor(kPatience));
    EXPECT_EQ(second.Wait(), 0);
    std::string output;
    for (std::string line = second.ReadLine(); !line.empty(); line = second.ReadLine())
    {
        output += line + "\n";
    }
    EXPECT_NE(output.find(platform::ToUtf8("[二重起動] 既に起動しています")), std::string::npos) << output;

    EXPECT_TRUE(first->IsRunning());
    EXPECT_TRUE(fs::exists(platform::EditorEndpoint()));
    first->Signal(SIGTERM);
    ASSERT_TRUE(first->WaitFor(kPatience));
    EXPECT_EQ(first->Wait(), 0);
}

// An editor killed while it wrote left temporary files beside its data files:
// the next editor removes them as it starts and names each in its report; the
// game's beside the save slots stay.
TEST_F(EditorProgramTest, TheTemporaryFilesOfWritesKilledUnderWayGoAtTheNextStart)
{
    CopyEditorBitmaps(m_Folder.Path());
    const char* editors[] = {"data/EditConfig.dat.tmp-Ab12Z9", "data/database/Item.dat.tmp-000000",
                             "data/stg/Stage1.stg_276.tmp-xYz123", "data/plt/Default.plt.tmp-QQQQQQ",
                             "data/wplt/Default.wplt.tmp-a1b2c3"};
    const char* others[] = {"user_data/SaveData01.dat.tmp-Ab12Z9", "data/thesis.odt.tmp-a1B2c3"};
    for (const char* name : editors)
    {
        m_Folder.WriteFile(name, std::string(4096, 'e'));
        fs::last_write_time(name, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    for (const char* name : others)
    {
        m_Folder.WriteFile(name, std::string(4096, 'o'));
        fs::last_write_time(name, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }

    std::unique_ptr<HelperProcess> editor = StartEditor();
    editor->Signal(SIGTERM);
    ASSERT_TRUE(editor->WaitFor(kPatience));
    EXPECT_EQ(editor->Wait(), 0);
    const std::string report = m_Folder.ReadText("Report_Editor.txt");
    for (const char* name : editors)
    {
        EXPECT_FALSE(fs::exists(name)) << name;
        std::string stored = name;
        std::replace(stored.begin(), stored.end(), '/', '\\');
        EXPECT_NE(report.find("Remove " + stored + " : "), std::string::npos) << stored << " in\n" << report;
    }
    for (const char* name : others)
    {
        EXPECT_TRUE(fs::exists(name)) << name;
    }
    EXPECT_EQ(report.find("user_data"), std::string::npos) << report;
    EXPECT_EQ(report.find("thesis"), std::string::npos) << report;
}

// A folder that is no project (a home folder with a "data" folder, no
// bitmaps): the editor takes its lock there, cannot make its stage editor
// window and ends, and removes nothing, not even a file with one of its own
// files' names.
TEST_F(EditorProgramTest, AFolderThatIsNoProjectKeepsEveryTemporaryFile)
{
    const char* left[] = {"data/thesis.odt.tmp-a1B2c3", "data/EditConfig.dat.tmp-Ab12Z9",
                          "data/stg/Stage1.stg_276.tmp-xYz123", "user_data/notes.txt.tmp-Zz9Yy8"};
    for (const char* name : left)
    {
        m_Folder.WriteFile(name, std::string(4096, 'h'));
        fs::last_write_time(name, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    HelperProcess editor(TK_EDITOR_PROGRAM, {}, true);
    ASSERT_TRUE(editor.WaitFor(kPatience));
    editor.Wait();
    for (const char* name : left)
    {
        EXPECT_TRUE(fs::exists(name)) << name;
    }
    const std::string report = m_Folder.ReadText("Report_Editor.txt");
    EXPECT_NE(report.find(".bmp"), std::string::npos) << "the bitmaps it lacks are named\n" << report;
    EXPECT_EQ(report.find("Remove"), std::string::npos) << report;
}

// Of the temporary files in a project's folders, the sweep takes those of the
// files the editor writes there (the data files in their folders, the stages,
// the two kinds of palettes, and the copies of damaged ones), whatever the
// letter case, and keeps any other name, and the editor's names in another
// of its folders.
TEST(EditorWrittenFilesTest, OnlyTheTemporaryFilesOfTheEditorsFilesGoEachInItsFolder)
{
    TempFolder project;
    const struct
    {
        const char* m_pName;
        bool m_bRemoved;
    } cases[] = {
        {"data/EditConfig.dat.tmp-Ab12Z9", true},
        {"data/GValInfo.dat.tmp-000000", true},
        {"data/editconfig.DAT.tmp-zzzzzz", true},
        {"data/GValInfo.dat.damaged.tmp-qWeRtY", true},
        {"data/GValInfo.dat.damaged.3.tmp-qWeRtY", true},
        {"data/thesis.odt.tmp-a1B2c3", false},
        {"data/System.dat.tmp-Ab12Z9", false},
        {"data/Stage1.stg_276.tmp-Ab12Z9", false},
        {"data/Mine.plt.tmp-Ab12Z9", false},
        {"data/RandomName.txt.tmp-Ab12Z9", false},
        {"data/EditConfig.dat.old.tmp-Ab12Z9", false},
        {"data/database/Item.dat.tmp-Ab12Z9", true},
        {"data/database/System.dat.tmp-Ab12Z9", true},
        {"data/database/WorldMap.dat.tmp-Ab12Z9", true},
        {"data/database/StartEvent.dat.tmp-Ab12Z9", true},
        {"data/database/Class.dat.damaged.tmp-Ab12Z9", true},
        {"data/database/EditConfig.dat.tmp-Ab12Z9", false},
        {"data/database/Items.dat.tmp-Ab12Z9", false},
        {"data/database/notes.txt.tmp-Zz9Yy8", false},
        {"data/stg/Stage1.stg_276.tmp-xYz123", true},
        {"data/stg/STAGE2.STG_276.tmp-xYz123", true},
        {reinterpret_cast<const char*>(u8"data/stg/最初の村.stg_276.tmp-xYz123"), true},
        {"data/stg/Stage1.stg_276.damaged.tmp-xYz123", true},
        {"data/stg/Stage1.stg_275.tmp-xYz123", false},
        {"data/stg/Stage1.stg.tmp-xYz123", false},
        {"data/stg/.stg_276.tmp-xYz123", false},
        {"data/stg/Stage1.stg_276.bak.tmp-xYz123", false},
        {"data/stg/thesis.odt.tmp-a1B2c3", false},
        {"data/plt/Default.plt.tmp-QQQQQQ", true},
        {"data/plt/Mine.plt.tmp-QQQQQQ", true},
        {"data/plt/Mine.wplt.tmp-QQQQQQ", false},
        {"data/plt/Mine.plt.bak.tmp-QQQQQQ", false},
        {"data/wplt/Default.wplt.tmp-a1b2c3", true},
        {"data/wplt/World.wplt.tmp-a1b2c3", true},
        {"data/wplt/World.plt.tmp-a1b2c3", false},
        {"data/bmp/convert/MapChip.bmp.tmp-a1b2c3", false},
        {"user_data/SaveData01.dat.tmp-Ab12Z9", false},
        {"EditConfig.dat.tmp-Ab12Z9", false},
    };
    const timespec start = platform::FileClockNow();
    int removed = 0;
    for (const auto& c : cases)
    {
        const fs::path path = reinterpret_cast<const char8_t*>(c.m_pName);
        project.WriteFile(path, std::string("left"));
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
        removed += c.m_bRemoved ? 1 : 0;
    }
    EXPECT_EQ(SweepLeftTemporaryFiles(EditorWrittenFiles(), start), removed);
    for (const auto& c : cases)
    {
        EXPECT_EQ(fs::exists(reinterpret_cast<const char8_t*>(c.m_pName)), !c.m_bRemoved) << c.m_pName;
    }
}

// Sets a variable of the environment (null: removes it) until the object goes.
class EnvironmentScope
{
public:
    EnvironmentScope(const char* name, const char* value) : m_strName(name)
    {
        if (const char* before = std::getenv(name))
        {
            m_Before = before;
        }
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~EnvironmentScope() { m_Before ? setenv(m_strName.c_str(), m_Before->c_str(), 1) : unsetenv(m_strName.c_str()); }
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

private:
    std::string m_strName;
    std::optional<std::string> m_Before;
};

// A project folder the editor cannot write its report log into: it names the
// log and the system's reason in a box (here on the standard error stream) and
// on the standard error stream, writes nothing, and ends with 1.
TEST_F(EditorProgramTest, AReportLogThatCannotBeMadeIsNamedWithTheReasonAndEndsTheEditorWithOne)
{
    // The reasons in the system's own words, as the test reads them.
    EnvironmentScope language("LC_ALL", "C");
    CopyEditorBitmaps(m_Folder.Path());
    struct Row
    {
        const char* m_pszCase;
        bool m_bReadOnlyFolder; // else a folder named Report_Editor.txt is in the way
        int m_nError;
    };
    const Row rows[] = {
        {"a folder in the log's place", false, EISDIR},
        {"a project folder without write permission", true, EACCES},
    };
    for (const Row& row : rows)
    {
        std::vector<std::string> command = {TK_EDITOR_PROGRAM};
        if (row.m_bReadOnlyFolder)
        {
            command = WithoutRootsWrites(TK_EDITOR_PROGRAM);
            if (command.empty())
            {
                std::printf("[ SKIPPED  ] %s: setpriv cannot take the superuser's right to write anywhere\n",
                            row.m_pszCase);
                continue;
            }
            fs::remove_all("Report_Editor.txt");
            fs::permissions(m_Folder.Path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
        }
        else
        {
            fs::create_directories("Report_Editor.txt");
        }
        HelperProcess editor(command.front(), std::vector<std::string>(command.begin() + 1, command.end()), true);
        const std::string output = editor.ReadAll();
        const int code = editor.Wait();
        fs::permissions(m_Folder.Path(), fs::perms::owner_write, fs::perm_options::add);

        EXPECT_EQ(code, 1) << row.m_pszCase << "\n" << output;
        const std::string reason = std::strerror(row.m_nError);
        EXPECT_NE(output.find(platform::ToUtf8("[エラー] Report_Editor.txt を作成できません！\n") + reason + "\n"),
                  std::string::npos)
            << row.m_pszCase << "\n"
            << output;
        EXPECT_NE(
            output.find(platform::ToUtf8("tarnwick-editor: Report_Editor.txt を作成できません！ ") + reason + "\n"),
            std::string::npos)
            << row.m_pszCase << "\n"
            << output;
        EXPECT_FALSE(fs::exists("data")) << row.m_pszCase;
        EXPECT_FALSE(fs::exists(platform::EditorEndpoint())) << row.m_pszCase;
    }
}

// A copy started beside the running editor (whose lock the test holds), in
// its folder, that does not get to run (refused by the lock, or without a
// display) says why on the standard error stream and leaves the running
// editor's report log as it was.
TEST_F(EditorProgramTest, ACopyThatDoesNotGetToRunLeavesTheRunningEditorsReportLog)
{
    platform::SingleInstanceLock running;
    ASSERT_EQ(running.Acquire(kEditorInstanceName), platform::SingleInstanceLock::Result::Acquired);
    const std::string log = "App : ver 276\r\nOS : the running editor's\r\nフォント a line of its own\r\n";
    EnvironmentScope wayland("WAYLAND_DISPLAY", nullptr);
    struct Row
    {
        const char* m_pszCase;
        const char* m_pszPlatform; // QT_QPA_PLATFORM; null: unset, and DISPLAY too
        int m_nCode;
        std::string m_strSaid; // on the error stream, UTF-8
    };
    const Row rows[] = {
        {"refused by the lock", "offscreen", 0, "tarnwick-editor: " + platform::ToUtf8("既に起動しています")},
        {"without a display", nullptr, 1, "tarnwick-editor: needs a display (DISPLAY or WAYLAND_DISPLAY)"},
    };
    for (const Row& row : rows)
    {
        m_Folder.WriteFile("Report_Editor.txt", log);
        EnvironmentScope platform("QT_QPA_PLATFORM", row.m_pszPlatform);
        std::optional<EnvironmentScope> display;
        if (!row.m_pszPlatform)
        {
            display.emplace("DISPLAY", nullptr);
        }
        HelperProcess editor(TK_EDITOR_PROGRAM, {}, true);
        const std::string output = editor.ReadAll();
        EXPECT_EQ(editor.Wait(), row.m_nCode) << row.m_pszCase << "\n" << output;
        EXPECT_NE(output.find(row.m_strSaid), std::string::npos) << row.m_pszCase << "\n" << output;
        EXPECT_EQ(m_Folder.ReadText("Report_Editor.txt"), log) << row.m_pszCase;
    }
}

// Ended by a signal while its two files cannot be written (a folder in the
// place of each, made once it runs), the editor names each with the reason
// on the standard error stream and in its log, and ends with 1.
TEST_F(EditorProgramTest, ASignalsEndThatCannotWriteTheFilesNamesThemAndEndsWithOne)
{
    EnvironmentScope language("LC_ALL", "C");
    CopyEditorBitmaps(m_Folder.Path());
    std::unique_ptr<HelperProcess> editor = StartEditor();
    for (const char* name : {"data/EditConfig.dat", "data/GValInfo.dat"})
    {
        fs::create_directories(fs::path(name) / "in the way");
    }
    editor->Signal(SIGTERM);
    const std::string output = editor->ReadAll();
    EXPECT_EQ(editor->Wait(), 1) << output;
    const std::string report = m_Folder.ReadText("Report_Editor.txt");
    for (const char* name : {"data\\EditConfig.dat", "data\\GValInfo.dat"})
    {
        const std::string line = std::string(name) + " を保存できませんでした！ ";
        const std::size_t at = output.find(platform::ToUtf8("tarnwick-editor: " + line));
        ASSERT_NE(at, std::string::npos) << output;
        EXPECT_NE(output.find(std::strerror(EISDIR), at), std::string::npos) << output;
        EXPECT_NE(report.find("Error : " + line), std::string::npos) << report;
    }
}

// The X server stops answering under the running editor (stopped, as a
// forwarded display whose network drops silently): the main thread is held in
// the window system's call, and a signal still ends the editor within ten
// seconds, not by the signal but with 1, its two files written, or each one
// that cannot be named with its reason on the standard error stream and in
// the log.
TEST_F(EditorProgramTest, ASignalEndsAnEditorWhoseDisplayNoLongerAnswersWithItsFilesWithinTenSeconds)
{
    EnvironmentScope language("LC_ALL", "C");
    const std::string atOnce = "the editor did not end within 5 seconds of the termination signal and ended at once";
    for (bool filesInTheWay : {false, true})
    {
        SCOPED_TRACE(filesInTheWay ? "the files cannot be written" : "the files written");
        PrivateXServer display;
        if (!display.IsUp() || std::system("command -v xdotool >/dev/null 2>&1") != 0)
        {
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        }
        display.Keep("QT_QPA_PLATFORM", "xcb");
        fs::remove_all("data");
        fs::remove("Report_Editor.txt");
        CopyEditorBitmaps(m_Folder.Path());
        std::unique_ptr<HelperProcess> editor = StartEditor();
        ASSERT_TRUE(WaitUntilShownAndIdle(*editor)) << "no window on " << display.Display();
        if (filesInTheWay)
        {
            for (const char* name : {"data/EditConfig.dat", "data/GValInfo.dat"})
            {
                fs::create_directories(fs::path(name) / "in the way");
            }
        }

        display.Freeze();
        editor->Signal(SIGTERM);
        ASSERT_TRUE(editor->WaitFor(10000)) << "still running 10 s after the signal";
        const std::string output = editor->ReadAll();
        EXPECT_EQ(editor->Wait(), 1) << "-1: ended by a signal\n" << output;
        const std::string report = m_Folder.ReadText("Report_Editor.txt");
        EXPECT_NE(output.find("tarnwick-editor: " + atOnce + "\n"), std::string::npos) << output;
        EXPECT_NE(report.find("Error : " + atOnce + "\r\n"), std::string::npos) << report;
        if (!filesInTheWay)
        {
            EXPECT_EQ(HexBytes(m_Folder.ReadFile("data/GValInfo.dat")), HexBytes(EmptyVariableNamesFile()));
            EXPECT_TRUE(fs::is_regular_file("data/EditConfig.dat"));
            continue;
        }
        for (const char* name : {"data\\EditConfig.dat", "data\\GValInfo.dat"})
        {
            const std::string line = std::string(name) + " を保存できませんでした！ ";
            const std::size_t at = output.find(platform::ToUtf8("tarnwick-editor: " + line));
            ASSERT_NE(at, std::string::npos) << output;
            EXPECT_NE(output.find(std::strerror(EISDIR), at), std::string::npos) << output;
            EXPECT_NE(report.find("Error : " + line), std::string::npos) << report;
        }
    }
}

// Started without a display it can open, the editor says so in one line and
// ends with 1 (not by a signal), having written nothing. A platform chosen
// explicitly is no different when it cannot open one either.
TEST_F(EditorProgramTest, WithoutADisplayTheEditorSaysSoInOneLineAndEndsWithOne)
{
    CopyEditorBitmaps(m_Folder.Path());
    EnvironmentScope wayland("WAYLAND_DISPLAY", nullptr);
    // A display number where no server runs, held so that none starts there meanwhile.
    VacantXDisplay vacant;
    const std::string goneDisplay = vacant.Display();
    EXPECT_FALSE(goneDisplay.empty()) << "no display number from :700 to :799 could be held (/tmp/.X<N>-lock)";
    struct Row
    {
        const char* m_pszCase;
        std::string m_strDisplay; // empty: unset
        const char* m_pszPlatform;
        std::string m_strSaid; // after "could not open one"
    };
    const Row rows[] = {
        {"no DISPLAY", "", nullptr, ": neither is set"},
        {"a DISPLAY without a server", goneDisplay, nullptr, " (DISPLAY=" + goneDisplay + ")"},
        {"xcb chosen, no DISPLAY", "", "xcb", ": neither is set, QT_QPA_PLATFORM=xcb"},
    };
    for (const Row& row : rows)
    {
        if (row.m_strDisplay.empty() && row.m_strSaid[0] == ' ')
        {
            continue; // no display number to name
        }
        EnvironmentScope display("DISPLAY", row.m_strDisplay.empty() ? nullptr : row.m_strDisplay.c_str());
        EnvironmentScope platform("QT_QPA_PLATFORM", row.m_pszPlatform);
        HelperProcess editor(TK_EDITOR_PROGRAM, {}, true);
        const std::string output = editor.ReadAll();
        EXPECT_EQ(editor.Wait(), 1) << row.m_pszCase << "\n" << output;
        EXPECT_EQ(output, "tarnwick-editor: needs a display (DISPLAY or WAYLAND_DISPLAY) and could not open one" +
                              row.m_strSaid + "\n")
            << row.m_pszCase;
        std::string written;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_Folder.Path()))
        {
            written += entry.path().filename() == "bmp" ? "" : entry.path().filename().string() + " ";
        }
        EXPECT_EQ(written, "") << row.m_pszCase;
    }
}

// A display that Qt cannot start while there is one to use, or that it starts
// without a screen: the editor is refused as without a display, with the
// status 1 and before it has written anything, on a line that says the
// display could not be started, and what Qt said follows that line.
TEST_F(EditorProgramTest, ADisplayQtCannotStartIsRefusedWithQtsReasonBeforeAnythingIsWritten)
{
    CopyEditorBitmaps(m_Folder.Path());
    EnvironmentScope wayland("WAYLAND_DISPLAY", nullptr);
    // A display that answers, for a platform library that does not load: Qt's
    // own library of its X11 platform, an empty file in its place.
    PrivateXServer server;
    const fs::path brokenLibrary = m_Runtime.Path() / "broken";
    fs::create_directories(brokenLibrary);
    std::ofstream(brokenLibrary / "libQt6XcbQpa.so.6").close();
    struct Row
    {
        const char* m_pszCase;
        bool m_bDisplay; // DISPLAY names the test's own X server; else it is unset
        const char* m_pszPlatform;
        const char* m_pszLibraries; // LD_LIBRARY_PATH; null: unset
        const char* m_pszWhat;      // after the variables
        const char* m_pszQtSaid;    // in what Qt said
    };
    const std::string broken = brokenLibrary.string();
    const Row rows[] = {
        {"linuxfb without its frame buffer", false, "linuxfb:fb=/nonexistent/fb0", nullptr, "Qt found no screen",
         "/nonexistent/fb0"},
        {"a platform Qt does not know", false, "nosuch", nullptr, "Qt could not start", "\"nosuch\""},
        {"xcb whose library does not load", true, "xcb", broken.c_str(), "Qt could not start", "\"xcb\""},
    };
    for (const Row& row : rows)
    {
        if (row.m_bDisplay && !server.IsUp())
        {
            std::printf("[ SKIPPED  ] %s: Xvfb is not installed\n", row.m_pszCase);
            continue;
        }
        EnvironmentScope display("DISPLAY", row.m_bDisplay ? server.Display().c_str() : nullptr);
        EnvironmentScope platform("QT_QPA_PLATFORM", row.m_pszPlatform);
        EnvironmentScope libraries("LD_LIBRARY_PATH", row.m_pszLibraries);
        HelperProcess editor(TK_EDITOR_PROGRAM, {}, true);
        const std::string output = editor.ReadAll();
        EXPECT_EQ(editor.Wait(), 1) << row.m_pszCase << "\n" << output;
        const std::string line = std::string("tarnwick-editor: could not start the display (") +
                                 (row.m_bDisplay ? "DISPLAY=" + server.Display() + ", " : "") +
                                 "QT_QPA_PLATFORM=" + row.m_pszPlatform + "): " + row.m_pszWhat + "; Qt said:\n";
        EXPECT_EQ(output.substr(0, line.size()), line) << row.m_pszCase << "\n" << output;
        EXPECT_NE(output.find(row.m_pszQtSaid, line.size()), std::string::npos) << row.m_pszCase << "\n" << output;
        std::string written;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_Folder.Path()))
        {
            written += entry.path().filename() == "bmp" ? "" : entry.path().filename().string() + " ";
        }
        EXPECT_EQ(written, "") << row.m_pszCase;
    }
}

// Whether the sanitizers' runtime is in this build: it would have to come
// first in a program's preloads, so a slow disk cannot be preloaded beside it.
constexpr bool kSanitized =
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

// The entries of the data folder that are none of the editor's two files (temporary files left behind).
std::string OthersInData()
{
    std::string others;
    for (const fs::directory_entry& entry : fs::directory_iterator("data"))
    {
        const std::string name = entry.path().filename().string();
        if (name != "EditConfig.dat" && name != "GValInfo.dat" && name != "database")
        {
            others += name + " ";
        }
    }
    return others;
}

// A disk whose every flush in the data folder takes 1.5 s (a slow stick, a
// network folder): a signal's end writes both files in its own order, however
// far past the bound of its end that takes it, and ends with 0, no temporary
// file left beside them.
TEST_F(EditorProgramTest, ASignalsEndOnASlowDiskWritesBothFilesWithoutBeingCut)
{
    if (kSanitized)
    {
        GTEST_SKIP() << "a slow disk cannot be preloaded beside the sanitizers";
    }
    CopyEditorBitmaps(m_Folder.Path());
    for (int signal : {SIGTERM, SIGHUP})
    {
        SCOPED_TRACE(signal);
        fs::remove_all("data");
        EnvironmentScope preload("LD_PRELOAD", TK_SLOW_FSYNC);
        EnvironmentScope slow("TARNWICK_SLOW_FSYNC_MS", "1500");
        EnvironmentScope where("TARNWICK_SLOW_FSYNC_PATH", "/data");
        std::unique_ptr<HelperProcess> editor = StartEditor();
        editor->Signal(signal);
        const std::string output = editor->ReadAll();
        EXPECT_EQ(editor->Wait(), 0) << output;
        // Each file's flush and its folder's: 6 s of writing.
        size_t flushes = 0;
        for (size_t at = output.find("slow_fsync: flush"); at != std::string::npos;
             at = output.find("slow_fsync: flush", at + 1))
        {
            ++flushes;
        }
        EXPECT_EQ(flushes, 4u) << output;
        EXPECT_EQ(output.find("at once"), std::string::npos) << output;
        EXPECT_EQ(HexBytes(m_Folder.ReadFile("data/GValInfo.dat")), HexBytes(EmptyVariableNamesFile()));
        EXPECT_TRUE(fs::is_regular_file("data/EditConfig.dat"));
        EXPECT_EQ(OthersInData(), "");
    }
}

// Started on an X server that does not answer (stopped), the editor is held
// in Qt's connection to it: a signal still ends it within the bound, with 1,
// having written nothing, and leaves the single-instance lock free.
TEST_F(EditorProgramTest, ASignalWhileQtConnectsToADisplayThatDoesNotAnswerEndsTheEditorWithOne)
{
    PrivateXServer display;
    if (!display.IsUp())
    {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    CopyEditorBitmaps(m_Folder.Path());
    {
        EnvironmentScope platform("QT_QPA_PLATFORM", "xcb");
        display.Freeze();
        HelperProcess editor(TK_EDITOR_PROGRAM, {}, true);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatience);
        while (!CatchesTermination(editor.Id()) && editor.IsRunning() && std::chrono::steady_clock::now() < deadline)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Well into the connection.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ASSERT_TRUE(editor.IsRunning());
        editor.Signal(SIGTERM);
        ASSERT_TRUE(editor.WaitFor(kPatience)) << "still held";
        const std::string output = editor.ReadAll();
        EXPECT_EQ(editor.Wait(), 1) << "-1: ended by a signal\n" << output;
        EXPECT_NE(
            output.find("tarnwick-editor: did not end within 5 seconds of the termination signal; ended at once\n"),
            std::string::npos)
            << output;
        std::string written;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_Folder.Path()))
        {
            written += entry.path().filename() == "bmp" ? "" : entry.path().filename().string() + " ";
        }
        EXPECT_EQ(written, "");
    }
    // The lock is free: the next editor (on a display that answers) runs and ends as ever.
    std::unique_ptr<HelperProcess> next = StartEditor();
    next->Signal(SIGTERM);
    ASSERT_TRUE(next->WaitFor(kPatience));
    EXPECT_EQ(next->Wait(), 0);
}

// A second signal shortly after the first (a double Ctrl+C, a logout's SIGHUP
// after its SIGINT) changes nothing: the editor ends in its own order with its
// status, not by the second signal.
TEST_F(EditorProgramTest, ASecondSignalWhileTheEditorEndsChangesNothing)
{
    CopyEditorBitmaps(m_Folder.Path());
    for (int round = 0; round < 5; ++round)
    {
        SCOPED_TRACE(round);
        fs::remove_all("data");
        std::unique_ptr<HelperProcess> editor = StartEditor();
        editor->Signal(SIGINT);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        editor->Signal(SIGHUP);
        ASSERT_TRUE(editor->WaitFor(kPatience));
        const std::string output = editor->ReadAll();
        EXPECT_EQ(editor->Wait(), 0) << "-1: ended by the second signal\n" << output;
        EXPECT_EQ(HexBytes(m_Folder.ReadFile("data/GValInfo.dat")), HexBytes(EmptyVariableNamesFile()));
        EXPECT_TRUE(fs::is_regular_file("data/EditConfig.dat"));
    }
}

} // namespace
