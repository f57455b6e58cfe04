#pragma once

// A signal's action set for the life of the object and put back after: tests
// of the termination signals run the same whether the tests were started from
// a terminal, under nohup (which ignores SIGHUP) or in the background by a
// script (which ignores SIGINT).

#include <spawn.h>

#include <csignal>
#include <initializer_list>

class SignalDisposition
{
public:
    SignalDisposition(int signal, void (*action)(int)) : m_nSignal(signal)
    {
        struct sigaction wanted{};
        wanted.sa_handler = action;
        sigemptyset(&wanted.sa_mask);
        ::sigaction(signal, &wanted, &m_Previous);
    }
    ~SignalDisposition() { ::sigaction(m_nSignal, &m_Previous, nullptr); }
    SignalDisposition(const SignalDisposition&) = delete;
    SignalDisposition& operator=(const SignalDisposition&) = delete;

private:
    int m_nSignal;
    struct sigaction m_Previous{};
};

// SIGTERM, SIGINT and SIGHUP with their default action for the life of the object.
class DefaultTerminationSignals
{
public:
    DefaultTerminationSignals() = default;
    DefaultTerminationSignals(const DefaultTerminationSignals&) = delete;
    DefaultTerminationSignals& operator=(const DefaultTerminationSignals&) = delete;

private:
    SignalDisposition m_Terminate{SIGTERM, SIG_DFL};
    SignalDisposition m_Interrupt{SIGINT, SIG_DFL};
    SignalDisposition m_HangUp{SIGHUP, SIG_DFL};
};

// A program spawned with the attributes takes SIGTERM, SIGINT and SIGHUP's
// default action, as when it is started from a terminal, whatever this one
// ignores.
inline void SpawnWithDefaultTerminationSignals(posix_spawnattr_t& attributes)
{
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
    {
        sigaddset(&defaults, signal);
    }
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
}
