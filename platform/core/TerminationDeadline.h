#pragma once

// A bound on a program's end once it has taken a termination signal
// (TerminationSignals.h), or once its own close has begun where the program
// bounds that too (the game's). The program closes in its own order; when it has not
// ended once the bound has passed, because its main thread is held in a call
// that does not return (the window system's, when the display stops
// answering), a thread of the deadline's own runs the program's end at once,
// the work of the TerminationEmergency that lives then, and ends the process
// with status 1 (as _exit ends it: not by a signal, and without destroying
// the objects the held thread still uses; the single-instance lock goes with
// the process).
//
// The bound cuts a program that is held, never one that is writing: while a
// write of its ordered end is under way (TerminationWrite: a file it saves as
// it ends, a save the player asked for) the end at once does not start, and
// the time spent writing after the signal is added to the bound. A write that
// has not ended kTerminationWriteBound after the signal (a disk that never
// answers) is given up: the end at once starts then.
//
// The bound runs from the signal's arrival: a thread of the deadline's own
// watches the signals' descriptor, so that a program held before its loop
// ever reads it (in the window system's connection to a display that does
// not answer) ends all the same. The program's loop starts it too when it
// takes a signal.
//
// The end at once is given a bound of its own: when it does not return in time
// (it waits for something the held thread has), the process ends all the same,
// after a line on the standard error stream that says so. Without such an
// object (the program's end has passed it: what is left is the release of its
// window system and the process's end) the thread names the program on the
// standard error stream and ends it with 1. Every line is written at once
// (StreamsAtOnce.h), straight to the descriptor (a held thread may have the
// stream's lock), without waiting for a reader that may never read (a
// terminal's line for twice kTerminalWriteBound at most), and never under the
// deadline's own lock.
//
// The end at once's own writes (platform/core/Files.h: every atomic write
// counts as one) hold its bound back the same way, up to kTerminationWriteBound
// after the signal: a program held on its display whose disk is also slow is
// not cut in the middle of a flush. As the end at once begins (at the moment
// TerminationEndAtOnceBegun says so), and again when it is cut, the file layer
// gives up each write under way (GiveUpWritesUnderWay): it renames nothing
// after.
//
// The deadline's thread waits on nothing but its clock: it makes no call that
// can wait on a disk, a pipe or a peer, and takes no lock that a thread making
// such a call holds. It leaves the temporary files of the writes it gave up to
// the writes themselves, if their calls ever return, and to the next start's
// sweep; it runs the end at once and what the end at once says when cut on
// threads of their own and waits for them only up to their bounds.
//
// Without writes the bounds together stay well under ten seconds; with them,
// the process ends within kTerminationWriteBound plus the end at once's bound
// plus kTerminationCutBound.

#include "platform/core/StreamsAtOnce.h"

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace platform
{

// How long the program's own end may take from the signal on, not counting its writes.
inline constexpr std::chrono::milliseconds kTerminationEndBound{5000};
// How long its end at once may take after that.
inline constexpr std::chrono::milliseconds kTerminationEmergencyBound{3000};
// How long, from the signal on, writes of the ordered end may hold the end at once back.
inline constexpr std::chrono::milliseconds kTerminationWriteBound{60000};
// How long what the end at once says when cut may take.
inline constexpr std::chrono::milliseconds kTerminationCutBound{2000};

// Arms the deadline for the process: from now on the first signal that
// arrives on the descriptor of TerminationSignals.h, or the first
// StartTerminationDeadline, sets it running. Call it once, in the program's
// entry, once the signals are caught, so that its threads take none. Tests
// that run a program's parts in their own process leave it unarmed; those of
// the deadline itself give shorter bounds.
void ArmTerminationDeadline(std::chrono::milliseconds endBound = kTerminationEndBound,
                            std::chrono::milliseconds emergencyBound = kTerminationEmergencyBound,
                            std::chrono::milliseconds writeBound = kTerminationWriteBound);
// What set the bound running, as its lines tell it.
enum class EndCause
{
    Signal, // a termination signal: "... of the termination signal"
    Close,  // the program's own close (its user's, or its own): "... of its close"
};
// A termination signal was taken, or the program's close has begun: the bound
// runs from the first call on, and its lines tell of what that call gave. Any
// thread; nothing while the deadline is not armed.
void StartTerminationDeadline(EndCause cause = EndCause::Signal);
// Why the end at once runs, for the program's line ("the editor " and this):
// "did not end within 5 seconds of the termination signal", or, when a write
// of its end held it back to the write bound, "did not finish a write of its
// end within 60 seconds of the termination signal" ("of its close" after a close).
std::string TerminationEndAtOnceWhy();
// The end at once has begun (the work of the emergency runs or is about to):
// a write that starts now can no longer count on its end.
bool TerminationEndAtOnceBegun();
// The calling thread is the one that runs the end at once's work.
bool OnTerminationEndAtOnceThread();

// While an object of this class lives, its work is the program's end at once.
// The work runs on a thread of its own while the program's threads may be held
// anywhere: it reads what they share only under the locks that keep it.
class TerminationEmergency
{
public:
    // cut, when given, runs on a thread of its own when the work has not
    // ended within its bound, before the process ends: it says what the work
    // left undone. The process ends kTerminationCutBound later whether it has
    // returned or not.
    explicit TerminationEmergency(std::function<void()> work, std::function<void()> cut = {});
    // Once the work has begun, it waits for the process's end.
    ~TerminationEmergency();
    TerminationEmergency(const TerminationEmergency&) = delete;
    TerminationEmergency& operator=(const TerminationEmergency&) = delete;

private:
    std::function<void()> m_Work;
    std::function<void()> m_Cut;
    // The work and cut of the one that lived before this one, which are the end at once again after it.
    const std::function<void()>* m_pOuterWork;
    const std::function<void()>* m_pOuterCut;
};

// While an object of this class lives, a write of the program's ordered end
// is under way (any thread; several may live at once): the end at once waits
// for it, up to kTerminationWriteBound after the signal. Made on the end at
// once's own thread, it is a write of the end at once, whose bound waits for
// it up to that same time.
class TerminationWrite
{
public:
    TerminationWrite();
    ~TerminationWrite();
    TerminationWrite(const TerminationWrite&) = delete;
    TerminationWrite& operator=(const TerminationWrite&) = delete;

private:
    bool m_bOfEndAtOnce;
};

} // namespace platform
