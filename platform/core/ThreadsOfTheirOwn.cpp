#include "platform/core/ThreadsOfTheirOwn.h"

#include <csignal>
#include <system_error>
#include <thread>

namespace platform
{

bool StartThreadOfItsOwn(const char* name, std::function<void()> body)
{
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    bool started = false;
    try
    {
        std::thread thread(std::move(body));
        pthread_setname_np(thread.native_handle(), name);
        thread.detach();
        started = true;
    }
    catch (const std::system_error&)
    {
        // No thread to be had.
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return started;
}

} // namespace platform
