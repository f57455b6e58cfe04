#include "platform/core/ExitDuringRun.h"

#include "platform/core/StreamsAtOnce.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace platform
{

namespace
{

// The object that takes an exit now.
std::atomic<ExitDuringRun*> g_pActive{nullptr};
// Set once the end work has begun: the exit ends the process at once from then on.
std::atomic<bool> g_bEnding{false};

// One of the exit's own handlers: ends the process with exit's status before
// it destroys any more static objects.
void EndAtOnce(int status, void*)
{
    if (g_bEnding.load() || g_pActive.load())
    {
        FlushOutputAtOnce();
        _exit(status);
    }
}

} // namespace

// The exit destroys the calling thread's objects first, those made last
// first, and its handlers after them. This thread object, made with the guard
// after the start-up, is so the first thing an exit on that thread takes
// down: the end work runs while the thread's other objects (its text
// converters, its record layouts) are still whole.
struct ExitDuringRunThreadEnd
{
    ~ExitDuringRunThreadEnd()
    {
        ExitDuringRun* run = g_pActive.load();
        if (!run || !pthread_equal(run->m_Owner, pthread_self()) || g_bEnding.exchange(true))
        {
            return;
        }
        // The exit's handlers come next; the one registered last runs first, with the status.
        on_exit(&EndAtOnce, nullptr);
        if (run->m_EndWork)
        {
            try
            {
                run->m_EndWork();
            }
            catch (...)
            {
                // The process ends all the same.
            }
        }
    }
};

ExitDuringRun::ExitDuringRun(std::function<void()> endWork) : m_EndWork(std::move(endWork)), m_Owner(pthread_self())
{
    // Made at the first object of a thread; a thread ends only once.
    thread_local ExitDuringRunThreadEnd t_End;
    (void)t_End;
    // An exit on another thread: registered after everything made before, so
    // it comes before their destruction.
    on_exit(&EndAtOnce, nullptr);
    g_pActive.store(this);
}

ExitDuringRun::~ExitDuringRun()
{
    ExitDuringRun* self = this;
    g_pActive.compare_exchange_strong(self, nullptr);
}

} // namespace platform
