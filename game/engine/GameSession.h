#pragma once

// The steps of the game's entry around its start-up that the platform gives:
// the test-play rule, the single instance, the main window, the reports to the
// editor, the main loop, and what is left to undo at the end. The entry runs,
// in order: Open, its own start-up (settings, display, sound, data), the game
// thread, RunLoop, its own release of display, sound and music, Close. A
// start-up that fails skips to its release and Close; the end report reaches
// the editor all the same.

#include "platform/core/SingleInstance.h"
#include "platform/window/WindowSystem.h"

#include <functional>
#include <string_view>

// A line on the standard error stream, at once or not at all (it waits for
// no reader): "tarnwick-game: " and the text (UTF-8, without its newline).
void WriteGameErrorLine(std::string_view text);

// The name of the game's single-instance lock.
inline constexpr std::string_view kGameInstanceName = "ゲーム";

// Ends the program at once, on any thread, where the game cannot go on to its
// close (its display is lost, a library calls exit()): the boxes of the game
// threads fail, both game threads are asked to end and waited for a while (a
// frame under way completes; a thread that waits on the calling one is left
// to the end), a save under way is waited for to its end however long it
// takes and tells the report log what became of it (SaveUnderWay.h; a
// termination signal's deadline still ends the game at once meanwhile, once
// the writes' own bound has passed: EndGameOnTerminationDeadline), the editor
// of a test play gets the end report, and the program ends with the status,
// its output flushed, without destroying the static objects under a thread
// that may still run. It touches no window.
[[noreturn]] void EndGameAtOnce(int status);

// The work of the end at once after a termination signal or a close that the
// game did not end on in its own order in time (platform/core/TerminationDeadline.h),
// on a thread of its own while the game's threads may be held anywhere (the
// main one in the window system's call to a display that no longer answers, a
// game thread in a save's write to a disk that has not answered for the
// writes' whole bound): first what nothing held can keep back, the reason on
// the standard error stream (straight to its descriptor) and in the report
// log (whose lock is waited for a while only) and the end report to the
// editor of a test play; then a save under way is given up
// (AbandonSaveUnderWay, SaveUnderWay.h), and each write of the end is named
// as the file layer knows it (common/data/EndWrites.h), the save's slot once.
// It waits for no thread and touches no window; the process then ends with
// status 1.
void EndGameOnTerminationDeadline();
// Its cut, on the deadline's thread: each write of the end not named yet
// (one still under way among them) is named as the file layer knows it.
void NameGameWritesCutAtOnce();

class GameSession
{
public:
    GameSession() = default;
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // In order: the test-play flag from the show state (5: test play) and the
    // reports armed; outside test play, when asked for, the single-instance
    // lock (a second copy says "既に起動しています" on the standard error
    // stream and in a box "二重起動", appends that line to the report log it
    // shares with the running copy, and fails; the game's scripted runs take
    // none, so that they may run side by side); `running`, once this copy is
    // the one that runs (it holds the lock, or takes none); the main
    // window, centred ("ウインドウが生成出来ません！" when it cannot be made);
    // in test play the start report; boxes of the game threads through the
    // main thread; the shared code's close requests posted to the main window.
    // False when the game cannot go on (everything is undone then).
    bool Open(platform::WindowSystem& system, int showState, bool takeInstanceLock = true,
              const std::function<void()>& running = {});
    // The main loop, until the quit posted when the window is destroyed; its code.
    int RunLoop();
    // The window goes when it is still there (which ends the game threads),
    // the end report goes when it has not, the lock is released and the hooks
    // are removed. The destructor does it too; a second call does nothing.
    void Close();
    // Whether this copy holds the single-instance lock: no other copy for a player runs.
    bool HoldsInstanceLock() const { return m_Instance.IsHeld(); }

private:
    platform::WindowSystem* m_pSystem = nullptr;
    platform::SingleInstanceLock m_Instance;
    bool m_bOpen = false;
    bool m_bMadeWindow = false; // what this session set up is what it undoes
    bool m_bInstalledBoxes = false;
};
