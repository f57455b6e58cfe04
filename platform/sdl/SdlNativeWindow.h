#pragma once

// What lies under a window of the SDL backend: its SDL window, and the one
// renderer SDL allows each window. The renderer belongs to the window: it is
// made on first use and destroyed with the window, so whatever draws with it
// (the window's own pictures, a frame uploader) must be gone by then.

#include "platform/window/WindowHandle.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform
{

class WindowSystem;

// The SDL window of a top-level window of an SDL window system; null for a
// child, a stale handle or a window of another backend.
SDL_Window* NativeSdlWindow(const WindowSystem& system, WindowHandle window);

// The window's renderer, made when it has none: always SDL's software renderer
// over the window's surface, so that nothing of the game loads a GL library
// (the hints of SetSdlHints keep SDL's own window surfaces off it too). Null
// when none can be made, which is reported (below).
SDL_Renderer* SdlWindowRenderer(SDL_Window* window);
// A streaming texture of the renderer; null when none can be made, which is reported (below).
SDL_Texture* MakeSdlTexture(SDL_Renderer* renderer, uint32_t format, int width, int height);

// Where SDL's answer is taken when a window's renderer or a texture on it is
// made: SDL itself unless a test puts a fault there (null: SDL again). It also
// forgets a failure reported before.
using SdlRendererMaker = SDL_Renderer* (*)(SDL_Window* window);
using SdlTextureMaker = SDL_Texture* (*)(SDL_Renderer* renderer, uint32_t format, int width, int height);
void SetSdlDrawingMakers(SdlRendererMaker renderer, SdlTextureMaker texture);

// A window that SDL cannot draw in: its renderer or a texture on it cannot be
// made, or a frame cannot be drawn through them (an X server whose screen has
// 8 bits per pixel gives SDL no pixel format to draw in, nor a window surface).
// The first such failure goes to the program's handler (null: none), on the
// thread that met it (the main one), with SDL's reason; the window then shows
// nothing more, and the program says why and ends. Later ones go nowhere.
void SetSdlDrawingFailureHandler(std::function<void(const std::string& reason)> handler);
void ReportSdlDrawingFailure(const std::string& reason);
// Whether SDL failed to draw a window (or CanDrawSdlWindows said no): boxes are then SDL's own message box,
// which draws through Xlib alone.
bool SdlDrawingFailed();
// Whether SDL can draw in a window on its display: a hidden window is made, its renderer made and both
// destroyed again. Without, the reason (SDL's, CP932), noted as SdlDrawingFailed, and not reported.
bool CanDrawSdlWindows(std::string& reason);
// Destroys the window's renderer, if it has one (and with it its textures).
void ReleaseSdlWindowRenderer(SDL_Window* window);

// The descriptor of the connection to the X server on which SDL reads the
// window's events; -1 when the window is not on X11.
int SdlX11Connection(SDL_Window* window);

// The keys down now on the keyboard of the X display the window is on, each
// as the X key symbol of its first level (the key unshifted); false, with
// none, when the window is not on X11.
bool SdlX11KeysDown(SDL_Window* window, std::vector<uint32_t>& keysyms);

} // namespace platform
