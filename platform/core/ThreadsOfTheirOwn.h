#pragma once

// Threads that may wait on a terminal, a disk or a peer without holding
// anyone, and the state their callers hand them their work through.

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <functional>

namespace platform
{

// While it lives, a thread made on the calling thread takes no signal (a new
// thread has the mask of the thread that makes it): signals are the
// program's other threads' to take.
class NoSignalsForNewThreads
{
public:
    NoSignalsForNewThreads();
    ~NoSignalsForNewThreads();
    NoSignalsForNewThreads(const NoSignalsForNewThreads&) = delete;
    NoSignalsForNewThreads& operator=(const NoSignalsForNewThreads&) = delete;

private:
    sigset_t m_Before;
};

// Starts a detached thread of the name that runs the body. It takes no
// signal: they are the program's other threads' to take. False when no thread
// is to be had.
bool StartThreadOfItsOwn(const char* name, std::function<void()> body);

// The object of type T of the calling process: made on its first use and
// never destroyed, as a thread of its own may still use it while the
// process's end destroys the static objects. A child process made by fork,
// which has none of its parent's threads, makes one of its own.
template <typename T> T& OfThisProcess()
{
    static std::atomic<T*> s_pMade{nullptr};
    static const int s_nForgottenInChildren = pthread_atfork(nullptr, nullptr, [] { s_pMade.store(nullptr); });
    static_cast<void>(s_nForgottenInChildren);
    T* made = s_pMade.load();
    if (!made)
    {
        auto* mine = new T;
        if (s_pMade.compare_exchange_strong(made, mine))
        {
            made = mine;
        }
        else
        {
            delete mine;
        }
    }
    return *made;
}

} // namespace platform
