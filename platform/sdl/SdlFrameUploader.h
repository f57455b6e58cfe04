#pragma once

// Shows the game's frames in an SDL window: the main thread takes the newest
// frame from the frame exchange, uploads it into a streaming texture of 32-bit
// colours (8-bit frames through their palette, RGB565 frames widened as the
// frame's own colours are) and presents it scaled from a logical size of
// 640 x 480 to whatever size the window has. The window's renderer draws in
// software: a texture in the window surface's own format is copied and scaled
// without a conversion of each pixel.
// A frame that shows the picture on screen already is neither converted nor
// uploaded again: the window keeps its picture, and an expose or a change of
// the window's size draws it again from the texture (SdlWindowSystem does so).
// While an uploader lives, the window shows nothing else. It must be
// destroyed before its window. Where the window's renderer or its texture
// cannot be made, or a frame cannot be drawn through them, the failure is
// reported (SdlNativeWindow.h) and the uploader draws nothing from then on.

#include "platform/display/FrameExchange.h"

#include <cstdint>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform
{

class SdlFrameUploader
{
public:
    explicit SdlFrameUploader(SDL_Window* window, int logicalWidth = 640, int logicalHeight = 480);
    ~SdlFrameUploader();
    SdlFrameUploader(const SdlFrameUploader&) = delete;
    SdlFrameUploader& operator=(const SdlFrameUploader&) = delete;

    // The uploader of a window, or null.
    static SdlFrameUploader* Of(SDL_Window* window);

    // False when the window has no renderer, or drawing through it failed.
    bool IsReady() const { return m_pRenderer != nullptr && !m_bFailed; }

    // The newest frame not taken yet, uploaded and presented; false when there
    // was none, or when it shows the same picture as the window (which is then
    // left as it is).
    bool PresentLatest(FrameExchange& exchange);
    // Puts a frame into the texture and keeps a copy of it, to know the picture
    // on screen; false when it cannot.
    bool Upload(const Frame& frame);
    // Draws the texture into the window and shows it.
    void Present();
    // Shows the last frame again.
    void Redraw() { Present(); }

    // What the window shows, 0x00RRGGBB per pixel of its output, rows top-down
    // (its width and height are set); false when it cannot be read.
    bool ReadShown(std::vector<uint32_t>& pixels, int& width, int& height);

private:
    // Draws the picture through the renderer; false when SDL cannot (reported).
    bool Draw();
    // Reports the failure met, with SDL's reason after `what`; nothing is drawn after it.
    void Fail(const char* what);
    SDL_Texture* Texture(int width, int height);

    SDL_Window* m_pWindow;
    SDL_Renderer* m_pRenderer = nullptr;
    SDL_Texture* m_pTexture = nullptr;
    int m_nTextureWidth = 0;
    int m_nTextureHeight = 0;
    bool m_bHasFrame = false;
    bool m_bFailed = false;
    Frame m_Shown; // what the texture holds; empty when it holds nothing whole
};

} // namespace platform
