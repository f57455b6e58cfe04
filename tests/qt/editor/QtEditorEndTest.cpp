// The whole editor program in-process on real Qt boxes (offscreen), ended by
// a termination signal while its start-up still waits on a box, before its
// main window exists.
#include "RuntimeFolderScope.h"
#include "TempFolder.h"
#include "common/data/ProjectData.h"
#include "common/project/ProjectFiles.h"
#include "editor/framework/EditorMainWindow.h"
#include "editor/framework/EditorProgram.h"
#include "platform/core/FatalHooks.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtWindowSystem.h"
#include "tests/editor/framework/EditorProject.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QThreadPool>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace
{

namespace fs = std::filesystem;

// Long enough for a loaded machine; the test fails, not hangs, when it passes.
constexpr int kPatience = 30000; // milliseconds

// The names of the process's other threads that would take SIGTERM with its
// default action: those that do not block it.
std::string ThreadsOpenToTermination()
{
    std::string open;
    const std::string self = std::to_string(::syscall(SYS_gettid));
    std::error_code error;
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/self/task", error))
    {
        if (task.path().filename() == self)
        {
            continue;
        }
        std::ifstream status(task.path() / "status");
        std::string line;
        std::string name;
        while (std::getline(status, line))
        {
            if (line.rfind("Name:", 0) == 0)
            {
                name = line.substr(line.find_first_not_of(" \t", 5));
            }
            else if (line.rfind("SigBlk:", 0) == 0 &&
                     !(std::stoull(line.substr(7), nullptr, 16) & (1ull << (SIGTERM - 1))))
            {
                open += name + " (" + task.path().filename().string() + ")\n";
            }
        }
    }
    return open;
}

TEST(QtEditorEndTest, ASignalWhileAStartUpBoxWaitsEndsTheEditorWithItsSaves)
{
    // The editor's main blocks the signals before any other thread is made, so
    // that all of them leave the signals to the editor's watch. Earlier tests
    // of this program leave idle threads in Qt's shared pool (its painter
    // spreads large drawings over them), made while the signals were open: one
    // of them would take the signal and end the whole test program at once.
    // Without them, the process is as the editor's main makes it. (A thread
    // the pool let go of may linger a moment as it ends.)
    QThreadPool::globalInstance()->waitForDone();
    std::string open = ThreadsOpenToTermination();
    for (int wait = 0; !open.empty() && wait < 500; ++wait)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        open = ThreadsOpenToTermination();
    }
    ASSERT_EQ(open, "") << "threads the signal would end the test program in";

    RuntimeFolderScope runtime;
    TempFolder folder;
    PrepareEditorProject(folder.Path());
    // A damaged file: the start-up names it in a box of its own before it makes the main window.
    folder.WriteFile("data/database/Item.dat", ByteBuilder().Int(276).Int(1).Data());

    platform::QtWindowSystem windows;
    platform::QtDialogs dialogs(windows);
    platform::DialogService* previous = platform::SetDialogService(&dialogs);
    EditorPlatform editor;
    editor.m_pWindows = &windows;
    EditorProgramOptions options;
    options.m_EndLoopsForGood = [&] { windows.CallOnMainThread([&] { windows.EndModalRunsForGood(); }); };

    // The first box of the start-up (without an Ogg library: "oggの初期化に失敗！")
    // waits on the author; the signal comes while it does.
    bool signalled = false;
    bool mainWindowThen = true;
    QString boxesAfter;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout,
                     [&]
                     {
                         auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                         if (!box || box->property("seen").toBool())
                         {
                             return;
                         }
                         box->setProperty("seen", true);
                         if (signalled)
                         {
                             boxesAfter += box->text() + "\n";
                             return;
                         }
                         signalled = true;
                         mainWindowThen = static_cast<bool>(MainWindow.Handle());
                         ::kill(::getpid(), SIGTERM);
                     });
    watch.start(10);
    // Should the signal not end it, the boxes go and the editor is told to end
    // all the same, so that the test fails instead of waiting for ever.
    bool rescued = false;
    QTimer rescue;
    QObject::connect(&rescue, &QTimer::timeout,
                     [&]
                     {
                         rescued = true;
                         windows.EndModalRunsForGood();
                         platform::PostWindowMessage(MainWindow.Handle(), kWmTerminate, 0, 0);
                     });
    rescue.start(kPatience);

    const int code = RunEditor(editor, options);
    watch.stop();
    rescue.stop();
    platform::SetDialogService(previous);
    AppWindowSystem = nullptr;

    EXPECT_TRUE(signalled);
    EXPECT_FALSE(mainWindowThen);
    EXPECT_FALSE(rescued);
    // The start-up ran on to its end, and the box of the damaged file after it never showed.
    EXPECT_EQ(boxesAfter.toStdString(), "");
    EXPECT_TRUE(fs::exists("data/database/Item.dat.damaged"));
    EXPECT_EQ(code, 0);
    // It got as far as its data: the shut-down wrote its two files.
    EXPECT_TRUE(fs::exists("data/EditConfig.dat"));
    EXPECT_TRUE(fs::exists("data/GValInfo.dat"));
    EXPECT_FALSE(MainWindow.Handle());
    ResetProjectData();
    platform::ClearFatalError();
}

} // namespace
