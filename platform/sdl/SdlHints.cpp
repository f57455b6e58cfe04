#include "platform/sdl/SdlHints.h"

#include <SDL.h>

#include <mutex>

namespace platform
{

void SetSdlHints()
{
    static std::once_flag set;
    std::call_once(set,
                   []
                   {
                       // A click that activates a window is that window's too: one click on a box's button
                       // answers it.
                       SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
                       // No renderer waits for the vertical blank (none is made with SDL_RENDERER_PRESENTVSYNC).
                       // Said here, so that the software renderer finds it said and leaves the list alone.
                       SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
                       // Nothing is drawn through the system's GL library (a display lost while it starts up
                       // crashes it): renderers are made in software, and a window's surface, which the software
                       // renderer draws into, is SDL's own image shown through Xlib, not a texture of a GL
                       // renderer that SDL would otherwise make for it.
                       SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
                       SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
                   });
}

} // namespace platform
