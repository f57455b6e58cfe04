#include "platform/sdl/SdlNativeWindow.h"

#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "platform/sdl/SdlWindowSystem.h"

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/XKBlib.h>
#endif

#include <atomic>
#include <cstring>
#include <mutex>

namespace platform
{

namespace
{

// In software, into the window's surface, which SDL's X11 driver shows through Xlib (shared memory or a
// plain image): a display lost at any moment is met by Xlib, which hands it to the game's handler of that
// loss. An accelerated renderer would load the system's GL library and make the window anew for it, and a
// display lost while it does so crashed the game inside that library before the game could act. A frame of
// 640 x 480 costs the software renderer no time that shows. The software driver is named by its index: so
// SDL's reason for a failure is its own (a window surface of no pixel format it knows), not that no driver
// of any kind matched.
SDL_Renderer* MakeSoftwareRenderer(SDL_Window* window)
{
    int index = -1;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i)
    {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0)
        {
            index = i;
            break;
        }
    }
    return SDL_CreateRenderer(window, index, SDL_RENDERER_SOFTWARE);
}

SDL_Texture* MakeStreamingTexture(SDL_Renderer* renderer, uint32_t format, int width, int height)
{
    return SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, width, height);
}

std::mutex g_DrawingMutex;
SdlRendererMaker g_pMakeRenderer = MakeSoftwareRenderer;
SdlTextureMaker g_pMakeTexture = MakeStreamingTexture;
std::function<void(const std::string&)> g_DrawingFailureHandler;
std::atomic<bool> g_bDrawingFailed{false};

SdlRendererMaker RendererMaker()
{
    std::lock_guard lock(g_DrawingMutex);
    return g_pMakeRenderer;
}

// SDL's reason for the failure just met, CP932, and on a line of its own what it means where SDL knows no
// pixel format of the window.
std::string SdlReason(SDL_Window* window)
{
    const char* error = SDL_GetError();
    std::string reason = FromUtf8(error && *error ? error : "SDL gives no reason");
    if (window && SDL_GetWindowPixelFormat(window) == SDL_PIXELFORMAT_UNKNOWN)
    {
        reason += "\n(SDL draws in no pixel format of this display's screen: one of 8 bits per pixel, say)";
    }
    return reason;
}

} // namespace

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
    SDL_Renderer* renderer = RendererMaker()(window);
    if (!renderer)
    {
        ReportSdlDrawingFailure("the window's renderer cannot be made: " + SdlReason(window));
    }
    return renderer;
}

SDL_Texture* MakeSdlTexture(SDL_Renderer* renderer, uint32_t format, int width, int height)
{
    SdlTextureMaker make = nullptr;
    {
        std::lock_guard lock(g_DrawingMutex);
        make = g_pMakeTexture;
    }
    SDL_Texture* texture = make(renderer, format, width, height);
    if (!texture)
    {
        ReportSdlDrawingFailure(
            Format("a texture of %d x %d cannot be made on the window's renderer: ", width, height) +
            SdlReason(nullptr));
    }
    return texture;
}

void SetSdlDrawingMakers(SdlRendererMaker renderer, SdlTextureMaker texture)
{
    std::lock_guard lock(g_DrawingMutex);
    g_pMakeRenderer = renderer ? renderer : MakeSoftwareRenderer;
    g_pMakeTexture = texture ? texture : MakeStreamingTexture;
    g_bDrawingFailed = false;
}

void SetSdlDrawingFailureHandler(std::function<void(const std::string& reason)> handler)
{
    std::lock_guard lock(g_DrawingMutex);
    g_DrawingFailureHandler = std::move(handler);
}

void ReportSdlDrawingFailure(const std::string& reason)
{
    if (g_bDrawingFailed.exchange(true))
    {
        return;
    }
    std::function<void(const std::string&)> handler;
    {
        std::lock_guard lock(g_DrawingMutex);
        handler = g_DrawingFailureHandler;
    }
    if (handler)
    {
        handler(reason);
    }
}

bool SdlDrawingFailed()
{
    return g_bDrawingFailed.load();
}

bool CanDrawSdlWindows(std::string& reason)
{
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 640, 480, SDL_WINDOW_HIDDEN);
    if (!window)
    {
        reason = "no window can be made: " + SdlReason(nullptr);
        g_bDrawingFailed = true;
        return false;
    }
    SDL_Renderer* renderer = RendererMaker()(window);
    if (!renderer)
    {
        reason = "the window's renderer cannot be made: " + SdlReason(window);
        g_bDrawingFailed = true;
    }
    else
    {
        SDL_DestroyRenderer(renderer);
    }
    SDL_DestroyWindow(window);
    return renderer != nullptr;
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

bool SdlX11KeysDown(SDL_Window* window, std::vector<uint32_t>& keysyms)
{
    keysyms.clear();
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
    {
        return false;
    }
    char keys[32] = {};
    XQueryKeymap(info.info.x11.display, keys);
    for (int code = 8; code < 256; ++code)
    {
        if (keys[code / 8] & (1 << (code % 8)))
        {
            const KeySym symbol = XkbKeycodeToKeysym(info.info.x11.display, static_cast<KeyCode>(code), 0, 0);
            if (symbol != NoSymbol)
            {
                keysyms.push_back(static_cast<uint32_t>(symbol));
            }
        }
    }
    return true;
#else
    (void)window;
    return false;
#endif
}

} // namespace platform
