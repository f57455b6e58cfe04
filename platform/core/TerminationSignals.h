#pragma once

// SIGTERM, SIGINT and SIGHUP as a readable descriptor, so that a program ends
// in its own order (its shut-down saves included) instead of at once: a
// hang-up (the terminal it was started from closed, the desktop logged out)
// ends it as a termination does. Each of them that was ignored when the
// program started stays ignored and is not caught: the hang-up under nohup,
// the interrupt of a program that a script started in the background (a
// shell without job control starts it so). While caught, the signals are
// blocked in the thread that caught them and in every thread made after it:
// the system hands them to no thread, and they wait in the process until the
// descriptor is read. No handler runs for them, so none can be held up on the
// thread a signal lands on (under ThreadSanitizer a handler runs when its
// thread next calls into the C library, which a thread parked in a library's
// bare futex wait never does). The program's event loop watches the
// descriptor and closes down.

#include <csignal>

namespace platform
{

// Catches the signals; call it before any other thread is made (a thread
// that exists already keeps the default action). False when the descriptor
// cannot be made.
bool CatchTerminationSignals();
// The signals reach the thread that caught them again (call it there) and
// take their action. Those that came meanwhile are taken first.
void ReleaseTerminationSignals();
// As the program shuts down: the release, unless a signal was taken (now or
// before). Then the program is ending on it and later ones change nothing:
// they stay blocked, and the descriptor open, to the process's exit, so that a
// second signal (a double Ctrl+C, a logout's SIGHUP then SIGTERM) does not end
// it by its default action. True when released.
bool ReleaseTerminationSignalsUnlessTaken();
// Whether a signal was taken since the catch.
bool TerminationSignalTaken();
// Readable after a signal came; -1 while not caught.
int TerminationDescriptor();
// Takes the signals that came; true when there was at least one.
bool TakeTerminationSignals();
// The signals that end the program in its own order: those caught, or while
// none are, those a catch would take now (those not ignored).
sigset_t TerminationSignalSet();
// The signal mask a program started from this one begins with: the calling
// thread's own, without the block of the signals while they are caught.
sigset_t StartedProgramSignalMask();

} // namespace platform
