// The editor program itself, run headless (Qt offscreen, boxes on the
// standard error stream, or real boxes where a test says so) in a temporary
// project folder: what it leaves behind, its end on a termination signal or
// on the loss of its display, and the refusal of a second copy.
#include "PrivateXServer.h"
#include "platform/core/Cp932.h"
#include "tests/editor/framework/EditorTestSupport.h"

#include <sys/syscall.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>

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

// Whether the process's main thread waits in poll() now (/proc tells its system call).
bool MainThreadPolls(int pid)
{
    std::ifstream call("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    return (call >> number) && (number == SYS_poll || number == SYS_ppoll);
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
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatience);
    while (!ShowsAWindow(editor->Id()) && editor->IsRunning() && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(ShowsAWindow(editor->Id())) << "no window on " << display.Display();
    // The start-up is over once the main thread waits in its loop's poll (the
    // same twice over, a moment apart: the start-up's own waits for the X
    // server are short).
    for (int seen = 0; seen < 2 && editor->IsRunning() && std::chrono::steady_clock::now() < deadline;)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        seen = MainThreadPolls(editor->Id()) ? seen + 1 : 0;
    }

    display.Stop(SIGKILL);
    ASSERT_TRUE(editor->WaitFor(kPatience)) << "still running after its display went";
    const std::string output = editor->ReadAll();
    const int code = editor->Wait();
    EXPECT_NE(code, -1) << "ended by a signal\n" << output;
    EXPECT_NE(code, 0) << output;
    EXPECT_EQ(HexBytes(m_Folder.ReadFile("data/GValInfo.dat")), HexBytes(EmptyVariableNamesFile()));
    EXPECT_TRUE(fs::exists("data/EditConfig.dat"));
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

} // namespace
