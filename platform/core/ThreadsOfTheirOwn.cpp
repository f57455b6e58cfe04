/*
 * Makes detached, named threads with every signal blocked: the maker's mask is filled while the
 * thread is made and put back afterwards, so the new thread inherits the full block.
 */
#include "platform/core/ThreadsOfTheirOwn.h"

#include <system_error>
#include <thread>

namespace platform
{

NoSignalsForNewThreads::NoSignalsForNewThreads()
{
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &m_Before);
}

NoSignalsForNewThreads::~NoSignalsForNewThreads()
{
    pthread_sigmask(SIG_SETMASK, &m_Before, nullptr);
}

bool StartThreadOfItsOwn(const char* name, std::function<void()> body)
{
    // The guard must outlive the std::thread construction, which takes the mask; its destructor
    // restores the caller's mask on both the return and the catch path.
    NoSignalsForNewThreads noSignals;
    try
    {
        std::thread thread(std::move(body));
        pthread_setname_np(thread.native_handle(), name);
        thread.detach();
        return true;
    }
    catch (const std::system_error&)
    {
        // No thread to be had.
        return false;
    }
}

} // namespace platform
