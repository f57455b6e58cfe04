#pragma once

// The editor program from its entry to its end, on a window system and sound
// devices its caller makes (the Qt ones in the program, the dummy in tests):
//
// 1. The working folder: an editor started in the development folder (a
//    build setting; none by default) moves to "..\Game"; any other stays
//    where it was started, which is the project folder.
// 2. One editor per user: a second one says "既に起動しています" on the
//    standard error stream and in a box "二重起動" and ends with 0, the first
//    going on untouched, its report log too: the second has written nothing.
//    The one editor, once its start-up has found a project in the folder (the
//    stage editor window's bitmaps loaded), removes the temporary files that
//    writes of its files in the project's data folders (EditorWrittenFiles)
//    left when a killed editor made them (SweepLeftTemporaryFiles).
// 3. The logs: no error log ("EC_Editor.txt" is never written); the report
//    log "Report_Editor.txt" with "App : ver 276" and the system report. A
//    report log that cannot be made (a project folder that cannot be written)
//    ends the editor with 1, after "Report_Editor.txt を作成できません！" and
//    the system's reason in a box and on the standard error stream.
// 4. Start-up, the message loop, shut-down; the result is the loop's quit
//    code (0 once the main window is gone), or 1 when the editor's two files
//    were not written (the author ended without them, or a signal's end could
//    not write them: each named with its reason on the standard error stream
//    and in the report log). From the end of the start-up on, an exit() from
//    inside a library (Qt's when the display is lost) writes "Error : the
//    connection to the display was lost" to the report log and the two files
//    as a signal's end would, and ends the editor at once with exit's status
//    (platform/core/ExitDuringRun.h).
//
// The loop hands every message to EditorApp::PreTranslateMessage first, and
// runs the idle step whenever the queue is empty while the editor is the
// active application and no test play runs. It polls on at once only while a
// window asks for idle work (WindowBase::WantsIdle); otherwise, and while a
// test play runs or another application is active, it sleeps until a message
// comes, so an idle editor uses no processor time. After whatever may have
// handled input, in it and in every modal loop, the copies of the two files
// an end at once writes are refreshed (PublishEditorFiles). A termination signal
// (SIGTERM, SIGINT, or SIGHUP when the terminal or the session it was started
// from goes) ends the editor as closing it would, without asking: the
// shut-down saves run. It may come at any moment: one that comes before the
// main window exists is kept until the start-up has made it, and from the
// signal on every loop ends and none is shown again (m_EndLoopsForGood),
// so that a start-up waiting on one runs on to its end. A signal's arrival
// starts the deadline of the editor's end (platform/core/TerminationDeadline.h,
// armed by the program's entry), even while Qt still connects to a display
// that does not answer: an editor whose main thread is held past it (in the
// window system's call to such a display) ends at once with 1, with its end at
// once (EndEditorOnTerminationDeadline) once RunEditor has begun, else having
// written nothing. Every file write (a stage's save, a setting written at
// once, its two files) holds that back while it goes on, up to 60 seconds
// after the signal (platform/core/Files.h, EditorEndFiles.h). Once a signal was
// taken, the later ones change nothing: they stay blocked to the exit.

#include "common/services/LeftTemporaryFiles.h"
#include "editor/framework/EditorEndFiles.h"
#include "editor/framework/EditorStartup.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The version the editor writes into its report log.
inline constexpr const char* kEditorVersion = "276";
// The editor's report log, in the project folder.
inline constexpr const char* kEditorReportLog = "Report_Editor.txt";
// The name of the editor's single-instance lock.
inline constexpr std::string_view kEditorInstanceName = "エディター";

struct EditorProgramOptions
{
    // The development folder of step 1 (CP932); empty: none.
    std::string m_strDevelopmentFolder;
    // Run when a termination signal arrives (on another thread), after the
    // main window was told to go: has the window system end its modal runs
    // for good on its loop thread, a backend's native boxes and the loops its
    // toolkit runs on its own with them, so that none is shown any more.
    std::function<void()> m_EndLoopsForGood;
};

// The files the editor writes into the project's data folders: the data
// files (DataFilePaths), the stages in StageFolder, the event palettes in
// PaletteFolder and the world-map palettes in WorldPaletteFolder.
std::vector<WrittenFiles> EditorWrittenFiles();

// The whole program; its exit code.
int RunEditor(const EditorPlatform& platform, const EditorProgramOptions& options = {});

// Step 1: moves to "..\Game" when the current folder is the development folder.
void ChooseWorkingFolder(std::string_view developmentFolder);

// The loop until the quit; the quit's code.
int RunEditorLoop(platform::WindowSystem& system);
// What the loop does when its queue is empty: the idle step when the editor
// is active and no test play runs, else nothing. True: poll again at once (a
// window asks for idle work); false: wait for a message.
bool EditorIdle();
// The work of the end at once after a termination signal that the editor did
// not end on in its own order in time (platform/core/TerminationDeadline.h), on
// a thread of its own while the main thread may be held in the window
// system's call: first the reason on the standard error stream, straight to
// the descriptor; then the two files from their copies, those not on the disk
// yet (SaveEditorFilesAtOnce), and each not written named there too; last the
// same in the report log, whose lock is waited for a while only. The process
// then ends with status 1.
void EndEditorOnTerminationDeadline();
// What the editor says when that work was cut at its bound (in a write that
// does not end), on a thread of its own that the process's end does not wait
// for long: the reason in the report log, unless the work wrote it, and each
// file it had not finished (NameEditorFilesCutAtOnce).
void CutEditorEndAtOnce();
