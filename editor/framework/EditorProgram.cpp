#include "editor/framework/EditorProgram.h"

#include "common/data/DataFilePaths.h"
#include "common/data/EndWrites.h"
#include "common/data/StageRecord.h"
#include "common/services/LeftTemporaryFiles.h"
#include "common/services/Log.h"
#include "common/services/MessageBoxes.h"
#include "common/window/EditorApp.h"
#include "common/window/WindowBase.h"
#include "editor/framework/EditorMainWindow.h"
#include "platform/core/Cp932.h"
#include "platform/core/DescriptorWatch.h"
#include "platform/core/ExitDuringRun.h"
#include "platform/core/Files.h"
#include "platform/core/Format.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/TemporaryFiles.h"
#include "platform/core/TerminationDeadline.h"
#include "platform/core/TerminationSignals.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace
{

// Turns termination signals into a close of the main window without asking.
class TerminationWatch
{
public:
    explicit TerminationWatch(std::function<void()> endLoopsForGood)
    {
        if (!platform::CatchTerminationSignals())
        {
            return;
        }
        m_Watch.Add(platform::TerminationDescriptor(), [this, endLoops = std::move(endLoopsForGood)] {
            if (platform::TakeTerminationSignals())
            {
                // The editor ends in its own order if it can, at once if it has not in time.
                platform::StartTerminationDeadline();
                m_bRequested = true;
                platform::PostWindowMessage(MainWindow.Handle(), kWmTerminate, 0, 0);
                if (endLoops)
                {
                    endLoops();
                }
            }
        });
    }
    ~TerminationWatch()
    {
        m_Watch.Stop();
        platform::ReleaseTerminationSignalsUnlessTaken();
    }
    TerminationWatch(const TerminationWatch&) = delete;
    TerminationWatch& operator=(const TerminationWatch&) = delete;

    // Whether a signal came (one that came before the main window existed reached no window).
    bool Requested() const { return m_bRequested; }

private:
    std::atomic<bool> m_bRequested{false};
    platform::DescriptorWatch m_Watch;
};

// The system's text for an error number (CP932); empty for none.
std::string SystemErrorText(int error)
{
    return error == 0 ? std::string() : platform::FromUtf8(std::strerror(error));
}

} // namespace

void ChooseWorkingFolder(std::string_view developmentFolder)
{
    if (developmentFolder.empty() || platform::CurrentFolder() != developmentFolder)
    {
        return;
    }
    if (::chdir(platform::DiskPath("..\\Game").c_str()) != 0)
    {
        WriteErrorLog("SetCurrentDirectory失敗？");
    }
}

bool EditorIdle()
{
    if (TestPlayRunning != 0 || AppActive == 0)
    {
        return false;
    }
    App.OnIdle();
    // Nothing waits for the next step: the loop sleeps until a message comes,
    // after which the step runs again.
    return App.WantsIdle();
}

int RunEditorLoop(platform::WindowSystem& system)
{
    // What any input changed, in this loop or a modal one, is published for an end at once.
    system.SetAfterInput(PublishEditorFiles);
    const int code = system.RunMessageLoop(EditorIdle, [](const platform::WindowMessage& message)
                                           { return App.PreTranslateMessage(message) != 0; });
    system.SetAfterInput(nullptr);
    return code;
}

namespace
{

// Why the editor ends at once, for its lines.
std::string EndAtOnceReason()
{
    return "the editor " + platform::TerminationEndAtOnceWhy() + " and ended at once";
}

// The reason's line of the report log is written once, by the work or by its cut.
std::atomic<bool> g_bEndAtOnceReported{false};

void ReportEndAtOnce(const std::string& reason)
{
    if (!g_bEndAtOnceReported.exchange(true))
    {
        WriteReportWithin(kEndAtOnceLogWait, "Error : %s", reason.c_str());
    }
}

} // namespace

void EndEditorOnTerminationDeadline()
{
    const std::string reason = EndAtOnceReason();
    WriteEditorError(reason);
    // The files before the report log: a held thread may keep its lock.
    const std::vector<FileSaveError> failed = SaveEditorFilesAtOnce();
    // Every write of the end so far as the file layer knows it (a stage whose
    // save was given up among them), and each of the two files it never saw.
    const std::vector<EndWriteLine> lines = EndWriteLines();
    std::vector<FileSaveError> unsaved;
    for (const FileSaveError& file : failed)
    {
        if (!EndWritesName(lines, file.m_strPath))
        {
            unsaved.push_back(file);
        }
    }
    NameEndWritesOnErrorStream(kEditorProgramName, lines);
    for (const FileSaveError& file : unsaved)
    {
        WriteEditorError(UnsavedFileText(file, " "));
    }
    ReportEndAtOnce(reason);
    NameEndWritesInReportLog(lines);
    for (const FileSaveError& file : unsaved)
    {
        WriteReportWithin(kEndAtOnceLogWait, "Error : %s", UnsavedFileText(file, " ").c_str());
    }
}

void CutEditorEndAtOnce()
{
    ReportEndAtOnce(EndAtOnceReason());
    NameEditorFilesCutAtOnce();
}

std::vector<WrittenFiles> EditorWrittenFiles()
{
    std::vector<WrittenFiles> files;
    for (const char* path : DataFilePaths)
    {
        AddWrittenFile(files, path);
    }
    AddWrittenExtension(files, StageFolder, StageFileExtension());
    AddWrittenExtension(files, PaletteFolder, FileExtensions[kExtPalette]);
    AddWrittenExtension(files, WorldPaletteFolder, FileExtensions[kExtWorldPalette]);
    return files;
}

int RunEditor(const EditorPlatform& platform, const EditorProgramOptions& options)
{
    // A temporary file older than this was left by an earlier copy.
    const timespec programStart = platform::FileClockNow();
    // From here to the end a signal ends the editor in its own order, the
    // boxes of the start-up and the shut-down's saves included.
    TerminationWatch termination(options.m_EndLoopsForGood);
    // A signal's end that cannot end in order in time (a display that no longer answers).
    platform::TerminationEmergency endAtOnce(EndEditorOnTerminationDeadline, CutEditorEndAtOnce);
    ChooseWorkingFolder(options.m_strDevelopmentFolder);
    InitErrorLog(0, "EC_Editor.txt");

    // The lock before the report log: a second copy leaves the running one's log as it is.
    platform::SingleInstanceLock instance;
    bool onlyEditor = false;
    switch (instance.Acquire(kEditorInstanceName))
    {
    case platform::SingleInstanceLock::Result::Acquired:
        onlyEditor = true;
        break;
    case platform::SingleInstanceLock::Result::HeldElsewhere:
        // On the error stream whatever the box is.
        WriteEditorError("既に起動しています");
        ShowMessageBox(nullptr, "既に起動しています", "二重起動", platform::kMbOk);
        return 0;
    case platform::SingleInstanceLock::Result::Unavailable:
        // Nothing is known of other copies: this one runs.
        break;
    }
    if (!StartReportLog(kEditorReportLog, kEditorVersion))
    {
        // Nowhere to write it down (a project folder that cannot be written):
        // the author is told why, in a box and on the standard error stream;
        // the failed creation left its reason in errno.
        const std::string reason = SystemErrorText(errno);
        const std::string text = platform::Format("%s を作成できません！", kEditorReportLog);
        WriteEditorError(reason.empty() ? text : text + " " + reason);
        ShowError(reason.empty() ? text : text + "\n" + reason);
        return 1;
    }
    if (!platform.m_pWindows)
    {
        return 0;
    }
    AppWindowSystem = platform.m_pWindows;
    // No other editor writes now: once the folder shows itself to be a project, what a killed one left of its
    // saves goes. The editor's saves write into the project's data folders ("data", "data\\database", the stages',
    // the event and the world-map palettes' folders), where the game never writes; the game writes only into
    // "user_data", where the editor never does. So neither program ever takes a file of the other's write under
    // way, though a test play's game runs beside the editor. Only the temporary files of the files the editor
    // writes there go; any other stays, as does all of a folder that is no project. (A stage or palette saved
    // elsewhere, or a bitmap conversion's output folder, which the author chooses, is not looked into.)
    const auto sweep = [programStart] { SweepLeftTemporaryFiles(EditorWrittenFiles(), programStart); };
    if (!EditorStartup(platform, onlyEditor ? std::function<void()>(sweep) : nullptr))
    {
        return 0;
    }
    // Until the end, an exit() from inside a library (the window system's
    // when its display goes away) still writes the two files and ends the
    // editor at once with its status, instead of destroying the static
    // objects under the threads still running.
    platform::ExitDuringRun exitDuringRun([] {
        WriteReport("Error : the connection to the display was lost");
        SaveEditorFilesAtEnd();
    });
    if (termination.Requested())
    {
        platform::PostWindowMessage(MainWindow.Handle(), kWmTerminate, 0, 0);
    }
    const int code = RunEditorLoop(*platform.m_pWindows);
    // Files that were not written end it with a failure, however it was ended.
    const bool written = EditorShutdown();
    // After a termination signal: each file written since.
    LogEndWritesInPlace();
    instance.Release();
    return code == 0 && !written ? 1 : code;
}
