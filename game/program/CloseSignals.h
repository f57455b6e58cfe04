#pragma once

// SIGINT, SIGTERM and SIGHUP (each unless ignored from the start) close the game
// as the close of its window would, at any moment: the program's entry
// catches them first thing (platform/core/TerminationSignals.h), so that one
// that comes before this object is kept for it. While it lives, the signals
// are blocked in every thread made after it, its watcher thread's too, which
// takes them and asks the main window to close at once (kWmCloseAtOnce, as
// soon as there is a window): a box that is up then ends as if it were
// closed, SDL's own too (which may be up before any window). Make it before
// any other thread. The signals stay caught until Release, which the program
// calls as it shuts down. A signal taken starts the deadline of the game's
// end (platform/core/TerminationDeadline.h): a game not ended in order in time
// ends at once.

#include <atomic>
#include <csignal>
#include <thread>

class CloseSignals
{
public:
    CloseSignals();
    ~CloseSignals();
    CloseSignals(const CloseSignals&) = delete;
    CloseSignals& operator=(const CloseSignals&) = delete;

    bool Received() const { return m_bReceived.load(); }
    // Ends the watcher; call it before the window system goes, which the
    // watcher posts to. The signals stay blocked until the destruction.
    void Stop();
    // Ends the watcher and gives the signals their default action again
    // (on the thread that made this object, the one that caught them): once
    // the program shuts down, one that comes ends it at once instead of
    // waiting for a reader that is gone. Unless one came already: the game
    // is ending on it, and the signals stay blocked to its exit, so that a
    // second one (a double Ctrl+C, a logout's SIGHUP then SIGTERM) changes
    // nothing.
    void Release();

private:
    void Watch();
    // Whether one of the signals waits in the process or the thread.
    bool Pending() const;
    // Waits a little for a signal; true when one came.
    bool WaitForSignal();

    sigset_t m_Signals{};
    sigset_t m_Previous{};
    bool m_bCaught = false;
    bool m_bReleased = false;
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bReceived{false};
    std::thread m_Watcher;
};
