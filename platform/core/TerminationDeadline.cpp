#include "platform/core/TerminationDeadline.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <condition_variable>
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
    bool m_bEnding = false;   // the bound has passed: the end at once is under way
    bool m_bWorkEnded = false; // the end at once has returned
    std::chrono::milliseconds m_EndBound{0};
    std::chrono::milliseconds m_EmergencyBound{0};
    Clock::time_point m_StartedAt;
    const std::function<void()>* m_pWork = nullptr; // the end at once of the emergency that lives now
};

// Never destroyed: its thread may still wait when the process's own end
// destroys the static objects.
Deadline& State()
{
    static Deadline& state = *new Deadline;
    return state;
}

// The line of an end at once without work of the program's own.
void WriteEndLine(const Deadline& deadline)
{
    char line[256];
    const int length =
        std::snprintf(line, sizeof(line), "%s: did not end within %g seconds of the termination signal; ended at once\n",
                      program_invocation_short_name, std::chrono::duration<double>(deadline.m_EndBound).count());
    // Straight to the descriptor: the held thread may have the stream's lock.
    if (length > 0)
    {
        [[maybe_unused]] const ssize_t written =
            ::write(STDERR_FILENO, line, std::min(static_cast<size_t>(length), sizeof(line) - 1));
    }
}

// Ends the process with the status at once. Straight to the system: a
// sanitizer's stand-in for _exit would first look for threads that ended and
// were never joined, and the held threads are those that would join them.
[[noreturn]] void EndProcess(int status)
{
    ::syscall(SYS_exit_group, status);
    _exit(status);
}

void Watch()
{
    Deadline& deadline = State();
    std::unique_lock lock(deadline.m_Mutex);
    deadline.m_Changed.wait(lock, [&deadline] { return deadline.m_bStarted; });
    const Clock::time_point end = deadline.m_StartedAt + deadline.m_EndBound;
    while (Clock::now() < end)
    {
        deadline.m_Changed.wait_until(lock, end);
    }
    deadline.m_bEnding = true;
    if (!deadline.m_pWork)
    {
        WriteEndLine(deadline);
        EndProcess(1);
    }
    // On a thread of its own, so that a work held up where the program is held still ends in time.
    try
    {
        std::thread(
            [&deadline, work = *deadline.m_pWork]
            {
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
        deadline.m_Changed.wait_for(lock, deadline.m_EmergencyBound, [&deadline] { return deadline.m_bWorkEnded; });
    }
    catch (...)
    {
        WriteEndLine(deadline);
    }
    EndProcess(1);
}

} // namespace

void ArmTerminationDeadline(std::chrono::milliseconds endBound, std::chrono::milliseconds emergencyBound)
{
    Deadline& deadline = State();
    std::lock_guard lock(deadline.m_Mutex);
    if (deadline.m_bArmed)
    {
        return;
    }
    deadline.m_EndBound = endBound;
    deadline.m_EmergencyBound = emergencyBound;
    try
    {
        std::thread(Watch).detach();
        deadline.m_bArmed = true;
    }
    catch (...)
    {
        // No thread to be had: a signal ends the program in its own order only.
    }
}

double TerminationEndSeconds()
{
    Deadline& deadline = State();
    std::lock_guard lock(deadline.m_Mutex);
    return std::chrono::duration<double>(deadline.m_bArmed ? deadline.m_EndBound : kTerminationEndBound).count();
}

void StartTerminationDeadline()
{
    Deadline& deadline = State();
    std::lock_guard lock(deadline.m_Mutex);
    if (!deadline.m_bArmed || deadline.m_bStarted)
    {
        return;
    }
    deadline.m_bStarted = true;
    deadline.m_StartedAt = Clock::now();
    deadline.m_Changed.notify_all();
}

TerminationEmergency::TerminationEmergency(std::function<void()> work) : m_Work(std::move(work))
{
    Deadline& deadline = State();
    std::lock_guard lock(deadline.m_Mutex);
    m_pOuterWork = deadline.m_pWork;
    deadline.m_pWork = &m_Work;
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
}

} // namespace platform
