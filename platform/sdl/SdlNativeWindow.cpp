#include "platform/sdl/SdlNativeWindow.h"

#include "platform/sdl/SdlWindowSystem.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace platform
{

SDL_Window* NativeSdlWindow(const WindowSystem& system, WindowHandle window)
{
    auto* native = dynamic_cast<SdlWindow*>(system.Resolve(window));
    return native ? native->Native() : nullptr;
}

SDL_Renderer* SdlWindowRenderer(SDL_Window* window)
{
    if (!window)
    {
        return nullptr;
    }
    if (SDL_Renderer* renderer = SDL_GetRenderer(window))
    {
        return renderer;
    }
    // In software, into the window's surface, which SDL's X11 driver shows through Xlib (shared memory or a
    // plain image): a display lost at any moment is met by Xlib, which hands it to the game's handler of that
    // loss. An accelerated renderer would load the system's GL library and make the window anew for it, and a
    // display lost while it does so crashed the game inside that library before the game could act. A frame of
    // 640 x 480 costs the software renderer no time that shows.
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

void ReleaseSdlWindowRenderer(SDL_Window* window)
{
    if (SDL_Renderer* renderer = window ? SDL_GetRenderer(window) : nullptr)
    {
        SDL_DestroyRenderer(renderer);
    }
}

int SdlX11Connection(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display)
    {
        return ConnectionNumber(info.info.x11.display);
    }
#else
    (void)window;
#endif
    return -1;
}

} // namespace platform
