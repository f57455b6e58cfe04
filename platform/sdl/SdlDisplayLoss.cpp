#include "platform/sdl/SdlDisplayLoss.h"

#include "platform/core/StreamsAtOnce.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

namespace platform
{

namespace
{

std::mutex g_HandlerMutex;
std::function<void()> g_Handler;

#if defined(SDL_VIDEO_DRIVER_X11)
// Xlib calls it on the thread whose call found the connection broken; Xlib
// would end the program with exit() once it returns, so it never does.
int OnConnectionLost(Display*)
{
    static std::atomic<bool> s_bLost{false};
    if (s_bLost.exchange(true))
    {
        // Another thread met the loss first and is ending the program.
        for (;;)
        {
            pause();
        }
    }
    std::function<void()> handler;
    {
        std::lock_guard lock(g_HandlerMutex);
        handler = g_Handler;
    }
    if (handler)
    {
        handler();
    }
    FlushOutputAtOnce();
    _exit(kDisplayLostStatus);
}
#endif

} // namespace

void SetDisplayLossHandler(std::function<void()> handler)
{
    std::lock_guard lock(g_HandlerMutex);
    g_Handler = std::move(handler);
}

void WatchDisplayLoss()
{
#if defined(SDL_VIDEO_DRIVER_X11)
    // SDL keeps no handler of its own for it (it leaves Xlib's in place), so nothing of SDL's is replaced.
    static std::once_flag s_Installed;
    std::call_once(s_Installed, [] { XSetIOErrorHandler(OnConnectionLost); });
#endif
}

} // namespace platform
