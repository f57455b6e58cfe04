#include "platform/sdl/SdlFrameUploader.h"

#include "platform/core/Cp932.h"
#include "platform/display/DisplayPalette.h"
#include "platform/sdl/SdlNativeWindow.h"

#include <SDL.h>

#include <cstring>

namespace platform
{

namespace
{

constexpr const char* kWindowDataName = "tk-frame-uploader";
// 0x00RRGGBB: the format of a window's surface on a desktop of 24 or 32 bits, into which the software
// renderer then copies the frame as it is (or scales it) without converting each pixel.
constexpr uint32_t kTextureFormat = SDL_PIXELFORMAT_RGB888;

} // namespace

SdlFrameUploader::SdlFrameUploader(SDL_Window* window, int logicalWidth, int logicalHeight) : m_pWindow(window)
{
    m_pRenderer = SdlWindowRenderer(window);
    if (m_pRenderer)
    {
        SDL_RenderSetLogicalSize(m_pRenderer, logicalWidth, logicalHeight);
        SDL_SetWindowData(window, kWindowDataName, this);
    }
}

SdlFrameUploader::~SdlFrameUploader()
{
    if (m_pTexture)
    {
        SDL_DestroyTexture(m_pTexture);
    }
    if (m_pRenderer)
    {
        SDL_RenderSetLogicalSize(m_pRenderer, 0, 0);
        SDL_SetWindowData(m_pWindow, kWindowDataName, nullptr);
    }
}

SdlFrameUploader* SdlFrameUploader::Of(SDL_Window* window)
{
    return window ? static_cast<SdlFrameUploader*>(SDL_GetWindowData(window, kWindowDataName)) : nullptr;
}

bool SdlFrameUploader::PresentLatest(FrameExchange& exchange)
{
    const Frame* frame = exchange.TakeLatest();
    // Comparing costs far less than converting, uploading and presenting: an
    // idle screen costs next to nothing.
    if (!frame || SamePicture(*frame, m_Shown) || !Upload(*frame))
    {
        return false;
    }
    Present();
    return true;
}

SDL_Texture* SdlFrameUploader::Texture(int width, int height)
{
    if (m_pTexture && m_nTextureWidth == width && m_nTextureHeight == height)
    {
        return m_pTexture;
    }
    if (m_pTexture)
    {
        SDL_DestroyTexture(m_pTexture);
    }
    m_pTexture = MakeSdlTexture(m_pRenderer, kTextureFormat, width, height);
    m_nTextureWidth = width;
    m_nTextureHeight = height;
    if (!m_pTexture)
    {
        m_bFailed = true; // reported
    }
    return m_pTexture;
}

bool SdlFrameUploader::Upload(const Frame& frame)
{
    if (!IsReady() || frame.IsEmpty())
    {
        return false;
    }
    m_Shown.m_nBitsPerPixel = 0;
    SDL_Texture* texture = Texture(frame.m_nWidth, frame.m_nHeight);
    void* pixels = nullptr;
    int pitch = 0;
    if (!texture)
    {
        return false;
    }
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0)
    {
        Fail("the frame cannot be written into the window's texture: ");
        return false;
    }
    for (int y = 0; y < frame.m_nHeight; ++y)
    {
        const uint8_t* in = frame.Row(y);
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * pitch);
        if (frame.m_nBitsPerPixel == 16)
        {
            for (int x = 0; x < frame.m_nWidth; ++x)
            {
                out[x] = Rgb565ToRgb(static_cast<uint32_t>(in[x * 2] | in[x * 2 + 1] << 8));
            }
        }
        else
        {
            for (int x = 0; x < frame.m_nWidth; ++x)
            {
                out[x] = frame.m_Palette[in[x]];
            }
        }
    }
    SDL_UnlockTexture(texture);
    m_bHasFrame = true;
    m_Shown = frame; // into the storage it has already
    return true;
}

void SdlFrameUploader::Fail(const char* what)
{
    m_bFailed = true;
    ReportSdlDrawingFailure(what + FromUtf8(SDL_GetError()));
}

bool SdlFrameUploader::Draw()
{
    SDL_SetRenderDrawColor(m_pRenderer, 0, 0, 0, 255);
    // The software renderer takes the window's surface anew after a change of the window's size (full screen
    // and back): where SDL cannot give one, nothing is drawn from then on.
    if (SDL_RenderClear(m_pRenderer) != 0 ||
        (m_bHasFrame && m_pTexture && SDL_RenderCopy(m_pRenderer, m_pTexture, nullptr, nullptr) != 0))
    {
        Fail("the frame cannot be drawn into the window: ");
        return false;
    }
    return true;
}

void SdlFrameUploader::Present()
{
    if (IsReady() && Draw())
    {
        SDL_RenderPresent(m_pRenderer);
    }
}

bool SdlFrameUploader::ReadShown(std::vector<uint32_t>& pixels, int& width, int& height)
{
    if (!IsReady() || SDL_GetRendererOutputSize(m_pRenderer, &width, &height) != 0 || !Draw())
    {
        return false;
    }
    pixels.assign(static_cast<size_t>(width) * height, 0);
    if (SDL_RenderReadPixels(m_pRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) != 0)
    {
        return false;
    }
    for (uint32_t& p : pixels)
    {
        p &= 0x00FFFFFFu;
    }
    return true;
}

} // namespace platform
