#include "platform/core/TerminationSignals.h"

#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <atomic>

namespace platform
{

namespace
{

std::atomic<int> g_nDescriptor{-1};
// A signal was taken: the program ends on it, whatever comes later.
std::atomic<bool> g_bTaken{false};
// The catching thread's mask before the catch, and the signals caught.
sigset_t g_Previous;
sigset_t g_Caught;

// The signals a catch takes now: each of the three unless it is ignored. One
// ignored when the program started (a hang-up under nohup, an interrupt in a
// program that a script started in the background) was meant to be ignored,
// by this program and by those it starts. It is left out: a blocked signal
// waits in the process even while ignored, and the descriptor would hand it
// over all the same.
sigset_t CurrentTerminationSet()
{
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
    {
        struct sigaction action
        {
        };
        if (::sigaction(signal, nullptr, &action) != 0 || action.sa_handler != SIG_IGN)
        {
            sigaddset(&signals, signal);
        }
    }
    return signals;
}

} // namespace

bool CatchTerminationSignals()
{
    if (g_nDescriptor >= 0)
    {
        return true;
    }
    const sigset_t signals = CurrentTerminationSet();
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &signals, &previous);
    const int fd = ::signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fd < 0)
    {
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        return false;
    }
    g_Previous = previous;
    g_Caught = signals;
    g_nDescriptor = fd;
    return true;
}

void ReleaseTerminationSignals()
{
    if (g_nDescriptor < 0)
    {
        return;
    }
    TakeTerminationSignals();
    ::close(g_nDescriptor.exchange(-1));
    g_bTaken = false;
    pthread_sigmask(SIG_SETMASK, &g_Previous, nullptr);
}

bool ReleaseTerminationSignalsUnlessTaken()
{
    if (g_nDescriptor < 0)
    {
        return true;
    }
    if (TakeTerminationSignals() || g_bTaken)
    {
        // A signal that comes while the end goes on waits in the process and ends nothing.
        return false;
    }
    ReleaseTerminationSignals();
    return true;
}

int TerminationDescriptor()
{
    return g_nDescriptor;
}

bool TakeTerminationSignals()
{
    const int fd = g_nDescriptor;
    if (fd < 0)
    {
        return false;
    }
    bool any = false;
    signalfd_siginfo taken[4];
    while (::read(fd, taken, sizeof(taken)) > 0)
    {
        any = true;
    }
    if (any)
    {
        g_bTaken = true;
    }
    return any;
}

bool TerminationSignalTaken()
{
    return g_bTaken;
}

sigset_t TerminationSignalSet()
{
    return g_nDescriptor >= 0 ? g_Caught : CurrentTerminationSet();
}

sigset_t StartedProgramSignalMask()
{
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    if (g_nDescriptor >= 0)
    {
        for (int signal : {SIGTERM, SIGINT, SIGHUP})
        {
            if (sigismember(&g_Caught, signal) && !sigismember(&g_Previous, signal))
            {
                sigdelset(&mask, signal);
            }
        }
    }
    return mask;
}

} // namespace platform
