#include "platform/core/TerminationDeadline.h"

#include "platform/core/Files.h"
#include "platform/core/StreamsAtOnce.h"
#include "platform/core/TerminationSignals.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <thread>

namespace platform
{

namespace
{

using Clock = std::chrono::steady_clock;

struct Deadline
{
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_bArmed = false;
    bool m_bStarted = false;
    bool m_bEnding = false;       // the bound has passed: the end at once is under way
    bool m_bWorkEnded = false;    // the end at once has returned
    bool m_bCutEnded = false;     // what it says when cut is said
    bool m_bWriteGivenUp = false; // a write held it back to the write bound
    EndCause m_Cause = EndCause::Signal;
    std::chrono::milliseconds m_EndBound{0};
    std::chrono::milliseconds m_EmergencyBound{0};
    std::chrono::milliseconds m_WriteBound{0};
    Clock::time_point m_StartedAt;
    const std::function<void()>* m_pWork = nullptr; // the end at once of the emergency that lives now
    const std::function<void()>* m_pCut = nullptr;  // what it says when cut (may hold no function)
    int m_nWrites = 0;                              // writes of the ordered end under way
    int m_nEndAtOnceWrites = 0;                     // writes of the end at once under way
    Clock::time_point m_EndAtOnceWritesBegan;       // since when one is
    Clock::duration m_EndAtOnceWritten{0};          // time the end at once spent writing
    Clock::time_point m_WritesBegan;                // since when at least one is
    Clock::duration m_Written{0};                   // time spent writing since the signal
};

// Set on the thread that runs the end at once's work.
thread_local bool t_bEndAtOnceThread = false;

// Never destroyed: its threads may still wait when the process's own end
// destroys the static objects.
Deadline& State()
{
    static Deadline& state = *new Deadline;
    return state;
}

// A line of the deadline's own on the standard error stream, the program's
// name first. Written with the deadline's lock let go: the lock is taken
// again once the line is written or dropped.
template <typename... Args> void WriteLine(std::unique_lock<std::mutex>& lock, const char* format, Args... args)
{
    char line[256];
    const int length = std::snprintf(line, sizeof(line), format, program_invocation_short_name, args...);
    if (length > 0)
    {
        lock.unlock();
        WriteErrorLineAtOnce(std::string_view(line, std::min(static_cast<size_t>(length), sizeof(line) - 1)));
        lock.lock();
    }
}

double Seconds(std::chrono::milliseconds bound)
{
    return std::chrono::duration<double>(bound).count();
}

// What the bound runs from, for its lines. Under the lock.
const char* Since(const Deadline& deadline)
{
    return deadline.m_Cause == EndCause::Close ? "its close" : "the termination signal";
}

// Ends the process with the status at once. Straight to the system: a
// sanitizer's stand-in for _exit would first look for threads that ended and
// were never joined, and the held threads are those that would join them.
[[noreturn]] void EndProcess(int status)
{
    ::syscall(SYS_exit_group, status);
    _exit(status);
}

// Waits, under the lock, until the program is held: the bound has passed
// while nothing writes, or writes have held it back up to their own bound.
void WaitUntilHeld(Deadline& deadline, std::unique_lock<std::mutex>& lock)
{
    const Clock::time_point givenUp = deadline.m_StartedAt + deadline.m_WriteBound;
    for (;;)
    {
        const Clock::time_point now = Clock::now();
        if (now >= givenUp)
        {
            deadline.m_bWriteGivenUp = deadline.m_nWrites > 0;
            return;
        }
        if (deadline.m_nWrites > 0)
        {
            deadline.m_Changed.wait_until(lock, givenUp);
            continue;
        }
        const Clock::time_point due =
            std::min(givenUp, deadline.m_StartedAt + deadline.m_EndBound + deadline.m_Written);
        if (now >= due)
        {
            return;
        }
        deadline.m_Changed.wait_until(lock, due);
    }
}

// Waits, under the lock, for the end at once's work: up to its bound, the
// time it spends writing added, and while it writes, up to the write bound
// after the signal (or its own bound, when that is later). True when it ended.
bool WaitForEndAtOnce(Deadline& deadline, std::unique_lock<std::mutex>& lock)
{
    const Clock::time_point began = Clock::now();
    const Clock::time_point writeBound =
        std::max(deadline.m_StartedAt + deadline.m_WriteBound, began + deadline.m_EmergencyBound);
    for (;;)
    {
        if (deadline.m_bWorkEnded)
        {
            return true;
        }
        const Clock::time_point now = Clock::now();
        if (now >= writeBound)
        {
            return false;
        }
        if (deadline.m_nEndAtOnceWrites > 0)
        {
            deadline.m_Changed.wait_until(lock, writeBound);
            continue;
        }
        const Clock::time_point due =
            std::min(writeBound, began + deadline.m_EmergencyBound + deadline.m_EndAtOnceWritten);
        if (now >= due)
        {
            return false;
        }
        deadline.m_Changed.wait_until(lock, due);
    }
}

// The end at once's work has not ended in time: its writes given up, the
// line that says so, and what the work says it left undone, on a thread of
// its own (it may write where a held thread keeps a lock, or on a disk that
// does not answer), waited for up to kTerminationCutBound.
void CutEndAtOnce(Deadline& deadline, std::unique_lock<std::mutex>& lock)
{
    GiveUpWritesUnderWay();
    if (deadline.m_nEndAtOnceWrites > 0)
    {
        WriteLine(lock,
                  "%s: a write of its end at once did not finish within %g seconds of %s; ended\n",
                  Seconds(deadline.m_WriteBound), Since(deadline));
    }
    else
    {
        WriteLine(lock, "%s: its end at once did not finish within %g seconds; ended\n",
                  Seconds(deadline.m_EmergencyBound));
    }
    if (!deadline.m_pCut || !*deadline.m_pCut)
    {
        return;
    }
    try
    {
        std::thread(
            [&deadline, cut = *deadline.m_pCut]
            {
                try
                {
                    cut();
                }
                catch (...)
                {
                    // The process ends all the same.
                }
                std::lock_guard ended(deadline.m_Mutex);
                deadline.m_bCutEnded = true;
                deadline.m_Changed.notify_all();
            })
            .detach();
    }
    catch (...)
    {
        // No thread to be had: the process ends without it.
        return;
    }
    deadline.m_Changed.wait_for(lock, kTerminationCutBound, [&deadline] { return deadline.m_bCutEnded; });
}

void Watch()
{
    Deadline& deadline = State();
    std::unique_lock lock(deadline.m_Mutex);
    deadline.m_Changed.wait(lock, [&deadline] { return deadline.m_bStarted; });
    WaitUntilHeld(deadline, lock);
    // The end at once shows at the moment the file layer gives the writes up
    // (they rename nothing after), both under the deadline's lock: a write
    // refused or given up finds it begun, and one that starts once it shows
    // is refused. The file layer's lock, taken inside this one, is held
    // across no call to the system and no other lock.
    deadline.m_bEnding = true;
    GiveUpWritesUnderWay();
    if (deadline.m_bWriteGivenUp)
    {
        WriteLine(lock, "%s: a write of its end did not finish within %g seconds of %s; given up\n",
                  Seconds(deadline.m_WriteBound), Since(deadline));
    }
    if (!deadline.m_pWork)
    {
        WriteLine(lock, "%s: did not end within %g seconds of %s; ended at once\n", Seconds(deadline.m_EndBound),
                  Since(deadline));
        EndProcess(1);
    }
    // On a thread of its own, so that a work held up where the program is held still ends in time.
    try
    {
        std::thread(
            [&deadline, work = *deadline.m_pWork]
            {
                t_bEndAtOnceThread = true;
                try
                {
                    work();
                }
                catch (...)
                {
                    // The process ends all the same.
                }
                std::lock_guard ended(deadline.m_Mutex);
                deadline.m_bWorkEnded = true;
                deadline.m_Changed.notify_all();
            })
            .detach();
        if (!WaitForEndAtOnce(deadline, lock))
        {
            CutEndAtOnce(deadline, lock);
        }
    }
    catch (...)
    {
        WriteLine(lock, "%s: did not end within %g seconds of %s; ended at once\n", Seconds(deadline.m_EndBound),
                  Since(deadline));
    }
    EndProcess(1);
}

// Starts the deadline when a signal arrives on the descriptor (a copy of it,
// which stays open whatever the program does with its own), without taking
// it: the program's loop takes it when it can.
void WatchArrival(int descriptor)
{
    pollfd arrival{descriptor, POLLIN, 0};
    int ready = 0;
    while ((ready = ::poll(&arrival, 1, -1)) < 0 && errno == EINTR)
    {
    }
    if (ready > 0 && (arrival.revents & POLLIN))
    {
        StartTerminationDeadline();
    }
    ::close(descriptor);
}

} // namespace

void ArmTerminationDeadline(std::chrono::milliseconds endBound, std::chrono::milliseconds emergencyBound,
                            std::chrono::milliseconds writeBound)
{
    Deadline& deadline = State();
    std::lock_guard lock(deadline.m_Mutex);
    if (deadline.m_bArmed)
    {
        return;
    }
    deadline.m_EndBound = endBound;
    deadline.m_EmergencyBound = emergencyBound;
    deadline.m_WriteBound = std::max(writeBound, endBound);
    try
    {
        std::thread(Watch).detach();
        deadline.m_bArmed = true;
    }
    catch (...)
    {
        // No thread to be had: a signal ends the program in its own order only.
        return;
    }
    const int signals = TerminationDescriptor();
    const int copy = signals < 0 ? -1 : ::fcntl(signals, F_DUPFD_CLOEXEC, 0);
    if (copy >= 0)
    {
        try
        {
            std::thread(WatchArrival, copy).detach();
        }
        catch (...)
        {
            // The program's loop starts the deadline when it takes the signal.
            ::close(copy);
        }
    }
}

std::string TerminationEndAtOnceWhy()
{
    Deadline& deadline = State();
    std::lock_guard lock(deadline.m_Mutex);
    char why[128];
    if (deadline.m_bWriteGivenUp)
    {
        std::snprintf(why, sizeof(why), "did not finish a write of its end within %g seconds of %s",
                      Seconds(deadline.m_WriteBound), Since(deadline));
    }
    else
    {
        std::snprintf(why, sizeof(why), "did not end within %g seconds of %s",
                      Seconds(deadline.m_bArmed ? deadline.m_EndBound : kTerminationEndBound), Since(deadline));
    }
    return why;
}

bool OnTerminationEndAtOnceThread()
{
    return t_bEndAtOnceThread;
}

bool TerminationEndAtOnceBegun()
{
    Deadline& deadline = State();
    std::lock_guard lock(deadline.m_Mutex);
    return deadline.m_bEnding;
}

void StartTerminationDeadline(EndCause cause)
{
    {
        Deadline& deadline = State();
        std::lock_guard lock(deadline.m_Mutex);
        if (!deadline.m_bArmed || deadline.m_bStarted)
        {
            return;
        }
        deadline.m_bStarted = true;
        deadline.m_Cause = cause;
        deadline.m_StartedAt = Clock::now();
        deadline.m_Changed.notify_all();
    }
    // What becomes of each write from now on is kept for the end's lines.
    RecordWritesAtTheEnd();
}

TerminationEmergency::TerminationEmergency(std::function<void()> work, std::function<void()> cut)
    : m_Work(std::move(work)), m_Cut(std::move(cut))
{
    Deadline& deadline = State();
    std::lock_guard lock(deadline.m_Mutex);
    m_pOuterWork = deadline.m_pWork;
    m_pOuterCut = deadline.m_pCut;
    deadline.m_pWork = &m_Work;
    deadline.m_pCut = &m_Cut;
}

TerminationEmergency::~TerminationEmergency()
{
    Deadline& deadline = State();
    std::unique_lock lock(deadline.m_Mutex);
    if (deadline.m_bEnding)
    {
        // The deadline's thread ends the process.
        lock.unlock();
        for (;;)
        {
            std::this_thread::sleep_for(std::chrono::hours(1));
        }
    }
    deadline.m_pWork = m_pOuterWork;
    deadline.m_pCut = m_pOuterCut;
}

TerminationWrite::TerminationWrite() : m_bOfEndAtOnce(t_bEndAtOnceThread)
{
    Deadline& deadline = State();
    std::lock_guard lock(deadline.m_Mutex);
    if (m_bOfEndAtOnce)
    {
        if (deadline.m_nEndAtOnceWrites++ == 0)
        {
            deadline.m_EndAtOnceWritesBegan = Clock::now();
        }
        return;
    }
    if (deadline.m_nWrites++ == 0)
    {
        deadline.m_WritesBegan = Clock::now();
    }
}

TerminationWrite::~TerminationWrite()
{
    Deadline& deadline = State();
    std::lock_guard lock(deadline.m_Mutex);
    if (m_bOfEndAtOnce)
    {
        if (--deadline.m_nEndAtOnceWrites == 0)
        {
            deadline.m_EndAtOnceWritten += Clock::now() - deadline.m_EndAtOnceWritesBegan;
            deadline.m_Changed.notify_all();
        }
        return;
    }
    if (--deadline.m_nWrites == 0 && deadline.m_bStarted)
    {
        // Only what was written after the signal counts.
        const Clock::time_point now = Clock::now();
        deadline.m_Written += now - std::max(deadline.m_WritesBegan, deadline.m_StartedAt);
        deadline.m_Changed.notify_all();
    }
}

} // namespace platform
