// The SDL backend on SDL's X11 driver, on an X server of the test's own (Xvfb
// on a display number it picks itself); skipped where Xvfb is not installed.

#include "PrivateXServer.h"
#include "platform/display/DisplayDevice.h"
#include "platform/display/FrameExchange.h"
#include "platform/sdl/SdlDialogs.h"
#include "platform/sdl/SdlFrameUploader.h"
#include "platform/sdl/SdlNativeWindow.h"
#include "platform/sdl/SdlWindowSystem.h"
#include "platform/text/FreeTypeRasterizer.h"

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
// After the test framework: it brings in Xlib, whose macros (None) the framework's names would meet.
#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace
{

using platform::WindowHandle;

// What SDL's X11 driver and the X libraries allocate on this thread meanwhile
// is left out of the leak checker's report: they keep some of it in modules
// they load and unload again (the input method's), where it looks lost.
class [[maybe_unused]] X11AllocationsUnchecked
{
public:
#if defined(__SANITIZE_ADDRESS__)
    X11AllocationsUnchecked()
    {
        __lsan_disable();
    }
    ~X11AllocationsUnchecked()
    {
        __lsan_enable();
    }
#endif
};

constexpr uint32_t kWmServe = platform::kWmUser + 1;
constexpr uint32_t kWmBoxIsUp = platform::kWmUser + 2;

std::atomic<int> g_nServed{0};
std::atomic<bool> g_bBoxIsUp{false};
std::atomic<int> g_nKeyDowns{0};

intptr_t OwnerProcedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (message == kWmServe)
    {
        ++g_nServed;
        return 0;
    }
    if (message == kWmBoxIsUp)
    {
        g_bBoxIsUp = true;
        return 0;
    }
    if (message == platform::kWmKeyDown)
    {
        ++g_nKeyDowns;
    }
    return platform::DefWindowProc(window, message, wParam, lParam);
}

// The X messages with which SDL's own wait is woken (SDL sends one to its newest window).
struct WakeUpMessages
{
    Atom m_nType = None;
    std::atomic<int> m_nCount{0};
};

int CountWakeUpMessages(void* data, SDL_Event* event)
{
    auto* seen = static_cast<WakeUpMessages*>(data);
    if (event->type == SDL_SYSWMEVENT && event->syswm.msg->subsystem == SDL_SYSWM_X11)
    {
        const XEvent& x = event->syswm.msg->msg.x11.event;
        if (x.type == ClientMessage && x.xclient.message_type == seen->m_nType)
        {
            ++seen->m_nCount;
        }
    }
    return 1;
}

// An SDL window system, with the game's message boxes, on an X server of the test's own.
class SdlX11Test : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Fonts.Open()); // else a box of SDL's own would stand in, and wait for a person
        if (!m_Server.IsUp())
        {
            GTEST_SKIP() << "no Xvfb to run an X server of the test's own";
        }
        m_System.emplace();
        ASSERT_TRUE(m_System->IsReady()) << SDL_GetError();
        ASSERT_FALSE(m_System->IsHeadless());
        ASSERT_FALSE(m_System->LacksDisplay());
        m_Dialogs.emplace(*m_System);
    }

    // A top-level window with a caption, shown.
    WindowHandle ShowWindow(const char* title, platform::Rect rect)
    {
        platform::WindowCreateParams params;
        params.m_strTitle = title;
        params.m_nStyle = platform::kWsPopup | platform::kWsCaption;
        params.m_WindowRect = rect;
        params.m_pProcedure = &OwnerProcedure;
        const WindowHandle window = m_System->CreateWindow(params);
        if (window)
        {
            m_System->Resolve(window)->Show(true);
        }
        return window;
    }

    platform::FreeTypeRasterizer m_Fonts;
    PrivateXServer m_Server;
    X11AllocationsUnchecked m_Unchecked;
    std::optional<platform::SdlWindowSystem> m_System;
    std::optional<platform::SdlDialogs> m_Dialogs;
};

TEST_F(SdlX11Test, PostsFromAnotherThreadWakeTheLoopUnderABoxWithoutAnyMessageToAWindow)
{
    // SDL's wait on X11 wakes by an X message to its newest window, which is
    // the box while one is up; an answered box is destroyed at once, and a
    // message still on its way to it then made the X server answer with an
    // error that ended the game. The loop must never sleep in that wait.
    const WindowHandle owner = ShowWindow("owner", {100, 60, 320, 240});
    ASSERT_TRUE(owner);

    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(platform::NativeSdlWindow(*m_System, owner), &info)) << SDL_GetError();
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    WakeUpMessages wakeUps;
    wakeUps.m_nType = XInternAtom(info.info.x11.display, "_SDL_WAKEUP", False);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_AddEventWatch(CountWakeUpMessages, &wakeUps);

    // Each post is served before the next is made, so the loop falls asleep in between.
    constexpr int kPosts = 40;
    g_nServed = 0;
    g_bBoxIsUp = false;
    std::atomic<bool> done{false};
    std::atomic<bool> boxGone{false};
    std::thread poster(
        [&]
        {
            while (!g_bBoxIsUp && !boxGone)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            for (int i = 0; i < kPosts && !boxGone; ++i)
            {
                const int before = g_nServed;
                EXPECT_TRUE(m_System->PostMessage(owner, kWmServe, 0, 0));
                while (g_nServed == before && !boxGone)
                {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            done = true;
        });
    m_Dialogs->SetCancelCheck([&] { return done.load(); });
    EXPECT_TRUE(m_System->PostMessage(owner, kWmBoxIsUp, 0, 0)); // served inside the box's loop
    EXPECT_EQ(m_Dialogs->MessageBox(owner, "x", "box", platform::kMbOk), platform::kIdOk);
    boxGone = true;
    poster.join();

    SDL_DelEventWatch(CountWakeUpMessages, &wakeUps);
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    EXPECT_EQ(g_nServed, kPosts);
    EXPECT_EQ(wakeUps.m_nCount, 0);
}

// SDL's events of one kind, counted as SDL takes them from the X server.
int CountEventsOfKind(void* data, SDL_Event* event)
{
    auto* seen = static_cast<std::pair<Uint32, std::atomic<int>>*>(data);
    if (event->type == seen->first || (event->type == SDL_WINDOWEVENT && event->window.event == seen->first))
    {
        ++seen->second;
    }
    return 1;
}

// A key held from before the window had the keyboard (its press went to a
// box of another program, as a second copy's refusal is): SDL takes such a
// key as up, gives its auto-repeats as key-downs without the repeat flag, and
// drops its release unless a repeat came first. None reaches the window until
// the key is let go; the next press does.
TEST_F(SdlX11Test, AKeyHeldFromBeforeTheWindowHadTheKeyboardReachesItOnlyWhenPressedAgain)
{
    using FakeKeyEvent = int (*)(Display*, unsigned int, Bool, unsigned long);
    void* xtest = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    const auto fakeKey = xtest ? reinterpret_cast<FakeKeyEvent>(dlsym(xtest, "XTestFakeKeyEvent")) : nullptr;
    if (!fakeKey)
    {
        GTEST_SKIP() << "no XTest library to press keys with";
    }
    const WindowHandle game = ShowWindow("game", {0, 0, 320, 240});
    ASSERT_TRUE(game);
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(platform::NativeSdlWindow(*m_System, game), &wm)) << SDL_GetError();
    ASSERT_EQ(wm.subsystem, SDL_SYSWM_X11);
    Display* x = wm.info.x11.display;
    const KeyCode escape = XKeysymToKeycode(x, XK_Escape);
    std::pair<Uint32, std::atomic<int>> focusGained{SDL_WINDOWEVENT_FOCUS_GAINED, 0};
    std::pair<Uint32, std::atomic<int>> keyDowns{SDL_KEYDOWN, 0};
    for (auto* seen : {&focusGained, &keyDowns})
    {
        SDL_AddEventWatch(CountEventsOfKind, seen);
    }
    // Served until the condition holds (five seconds at most), and once more so that what SDL took reaches the
    // windows.
    const auto serveUntil = [&](const std::function<bool()>& done)
    {
        XSync(x, False);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < until)
        {
            m_System->PumpMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        m_System->PumpMessages();
        return done();
    };
    const auto escapeUp = [&] { return !m_System->IsKeyDown(platform::kVkEscape); };
    // The window has the keyboard as it is shown.
    ASSERT_TRUE(serveUntil([&] { return focusGained.second == 1; }));

    for (const bool repeated : {true, false})
    {
        SCOPED_TRACE(repeated ? "an auto-repeat, then the release" : "released without an auto-repeat");
        // Esc goes down while no window of the game has the keyboard, and stays down as the game window gets it.
        XSetInputFocus(x, None, RevertToNone, CurrentTime);
        fakeKey(x, escape, True, CurrentTime);
        XSync(x, False);
        g_nKeyDowns = 0;
        const int gained = focusGained.second;
        XSetInputFocus(x, wm.info.x11.window, RevertToParent, CurrentTime);
        ASSERT_TRUE(serveUntil([&] { return focusGained.second > gained; }));
        EXPECT_TRUE(m_System->IsKeyDown(platform::kVkEscape));
        if (repeated)
        {
            const int downs = keyDowns.second;
            fakeKey(x, escape, True, CurrentTime);
            ASSERT_TRUE(serveUntil([&] { return keyDowns.second > downs; }));
        }
        fakeKey(x, escape, False, CurrentTime);
        EXPECT_TRUE(serveUntil(escapeUp));
        EXPECT_EQ(g_nKeyDowns, 0);
        // A press of its own.
        const int downs = keyDowns.second;
        fakeKey(x, escape, True, CurrentTime);
        ASSERT_TRUE(serveUntil([&] { return keyDowns.second > downs; }));
        fakeKey(x, escape, False, CurrentTime);
        serveUntil(escapeUp);
        EXPECT_EQ(g_nKeyDowns, 1);
    }

    for (auto* seen : {&focusGained, &keyDowns})
    {
        SDL_DelEventWatch(CountEventsOfKind, seen);
    }
    // The library stays: it left its hooks on SDL's connection to the server.
}

// Where no display opens, SDL falls back to a driver that shows nothing: the
// display is lacking then, unless SDL_VIDEODRIVER named that driver.
TEST(SdlX11DriverTest, ADriverThatShowsNothingLacksTheDisplayUnlessItWasNamed)
{
    [[maybe_unused]] X11AllocationsUnchecked unchecked;
    // Only its way of keeping the environment: the server ends at once.
    PrivateXServer server;
    server.Stop(SIGKILL);
    // A display number where no server runs, held so that none starts there meanwhile.
    VacantXDisplay vacant;
    server.Keep("WAYLAND_DISPLAY", std::nullopt);
    const struct
    {
        const char* m_pWhat;
        bool m_bDeadServer;    // DISPLAY names a display where no server runs; else it is unset
        const char* m_pDriver; // SDL_VIDEODRIVER; null: unset
        bool m_bLacks;
    } cases[] = {
        {"DISPLAY unset", false, nullptr, true},
        {"no server at DISPLAY", true, nullptr, true},
        {"x11 named, no display", false, "x11", true},
        {"dummy named", false, "dummy", false},
        {"offscreen among the names", false, "x11,OffScreen", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        if (c.m_bDeadServer && vacant.Display().empty())
        {
            ADD_FAILURE() << "no display number from :700 to :799 could be held (/tmp/.X<N>-lock)";
            continue;
        }
        server.Keep("DISPLAY", c.m_bDeadServer ? std::optional<std::string>(vacant.Display()) : std::nullopt);
        server.Keep("SDL_VIDEODRIVER", c.m_pDriver ? std::optional<std::string>(c.m_pDriver) : std::nullopt);
        platform::SdlWindowSystem system;
        const char* driver = SDL_GetCurrentVideoDriver();
        EXPECT_EQ(system.LacksDisplay(), c.m_bLacks) << (driver ? driver : "no driver");
        EXPECT_TRUE(!system.IsReady() || system.IsHeadless());
    }
}

// The GL libraries mapped into this process (the GL dispatch, its GLX and EGL
// front ends and the drivers under them), by file name, one line each.
std::string GlLibrariesMapped()
{
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> found;
    for (std::string line; std::getline(maps, line);)
    {
        const size_t slash = line.rfind('/');
        if (slash == std::string::npos)
        {
            continue;
        }
        const std::string name = line.substr(slash + 1);
        if (name.starts_with("libGL") || name.starts_with("libEGL") || name.starts_with("libOpenGL") ||
            name.find("_dri") != std::string::npos)
        {
            found.insert(name);
        }
    }
    std::string text;
    for (const std::string& name : found)
    {
        text += name + "\n";
    }
    return text;
}

// A display lost while the system's GL library started up crashed the game
// inside that library, before its own handler of the loss could act. So a
// game's window, its frames and a box over it go through Xlib alone: the
// window's renderer is SDL's software one, what it draws reaches the X server,
// and no GL library is ever loaded (SDL would make one for a window's surface
// of its own accord, and for a renderer asked for without a driver).
TEST_F(SdlX11Test, AGameWindowItsFramesAndABoxOverItLoadNoGlLibrary)
{
    const WindowHandle game = ShowWindow("game", {0, 0, 640, 480});
    ASSERT_TRUE(game);
    SDL_Window* native = platform::NativeSdlWindow(*m_System, game);
    ASSERT_NE(native, nullptr);
    SDL_Renderer* renderer = platform::SdlWindowRenderer(native);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    SDL_RendererInfo info{};
    ASSERT_EQ(SDL_GetRendererInfo(renderer, &info), 0) << SDL_GetError();
    EXPECT_NE(info.flags & SDL_RENDERER_SOFTWARE, 0u) << info.name;

    // An 8-bit frame of two halves, red and blue, as the X server shows it.
    platform::SdlFrameUploader frames(native);
    ASSERT_TRUE(frames.IsReady());
    platform::Frame frame;
    frame.m_nWidth = 640;
    frame.m_nHeight = 480;
    frame.m_nBitsPerPixel = 8;
    frame.m_nPitch = 640;
    frame.m_Pixels.assign(640 * 480, 1);
    for (int y = 0; y < 480; ++y)
    {
        std::fill_n(frame.m_Pixels.begin() + y * 640 + 320, 320, uint8_t{2});
    }
    frame.m_Palette[1] = 0xFF0000;
    frame.m_Palette[2] = 0x0000FF;
    ASSERT_TRUE(frames.Upload(frame));
    frames.Present();
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(native, &wm)) << SDL_GetError();
    ASSERT_EQ(wm.subsystem, SDL_SYSWM_X11);
    XImage* shown = XGetImage(wm.info.x11.display, wm.info.x11.window, 0, 0, 640, 480, AllPlanes, ZPixmap);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(XGetPixel(shown, 10, 10) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(XGetPixel(shown, 630, 470) & 0xFFFFFF, 0x0000FFu);
    XDestroyImage(shown);

    // A box over it, looked at while it is up.
    int checks = 0;
    std::string glWhileBoxUp = "(the box was not put up)";
    m_Dialogs->SetCancelCheck(
        [&]
        {
            // The first check comes before the box is made.
            if (++checks < 2)
            {
                return false;
            }
            glWhileBoxUp = GlLibrariesMapped();
            return true;
        });
    m_Dialogs->MessageBox(game, "x", "box", platform::kMbOk);
    EXPECT_EQ(glWhileBoxUp, "");
    EXPECT_EQ(GlLibrariesMapped(), "");
}

// The game's window draws a frame only when its picture changes; what the X
// server lost meanwhile (another window was over it, its size changed) is drawn
// again from the picture it has.
TEST_F(SdlX11Test, AGameWindowDrawsItsPictureAgainWhenExposedOrResizedWithoutANewFrame)
{
    const WindowHandle game = ShowWindow("game", {0, 0, 640, 480});
    ASSERT_TRUE(game);
    SDL_Window* native = platform::NativeSdlWindow(*m_System, game);
    ASSERT_NE(native, nullptr);
    platform::SdlFrameUploader frames(native);
    ASSERT_TRUE(frames.IsReady());
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(native, &wm)) << SDL_GetError();
    ASSERT_EQ(wm.subsystem, SDL_SYSWM_X11);
    Display* x = wm.info.x11.display;
    const Window xWindow = wm.info.x11.window;
    const auto shown = [&](int px, int py)
    {
        XImage* image = XGetImage(x, xWindow, px, py, 1, 1, AllPlanes, ZPixmap);
        if (!image)
        {
            return 0xDEADBEEFul;
        }
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    };
    // The window's events served until the pixel shows the colour, or five seconds passed.
    const auto serveUntil = [&](int px, int py, unsigned long colour)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (shown(px, py) != colour && std::chrono::steady_clock::now() < until)
        {
            m_System->PumpMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return shown(px, py);
    };

    // An 8-bit frame of two halves, red and blue.
    platform::DisplayDevice device;
    ASSERT_TRUE(device.SetMode(640, 480, 8));
    std::unique_ptr<platform::PixelSurface> surface = device.CreateSurface(640, 480, platform::SurfaceMemory::System);
    surface->Fill({0, 0, 320, 480}, 1);
    surface->Fill({320, 0, 640, 480}, 2);
    platform::DisplayPaletteEntries palette{};
    palette[1] = {0xFF, 0, 0, 1};
    palette[2] = {0, 0, 0xFF, 1};
    platform::FrameExchange exchange;
    exchange.Submit(*surface, &palette);
    ASSERT_TRUE(frames.PresentLatest(exchange));
    ASSERT_EQ(serveUntil(10, 10, 0xFF0000), 0xFF0000u);
    exchange.Submit(*surface, &palette);
    EXPECT_FALSE(frames.PresentLatest(exchange));

    // Painted over black, and then exposed as a window that covered it had gone.
    GC gc = XCreateGC(x, xWindow, 0, nullptr);
    XSetForeground(x, gc, 0);
    XFillRectangle(x, xWindow, gc, 0, 0, 640, 480);
    XFreeGC(x, gc);
    XClearArea(x, xWindow, 0, 0, 0, 0, True);
    XSync(x, False);
    EXPECT_EQ(serveUntil(10, 10, 0xFF0000), 0xFF0000u);
    EXPECT_EQ(shown(630, 470), 0x0000FFu);

    // Half the size: the picture drawn again scaled, its blue half on the right of the smaller window.
    SDL_SetWindowSize(native, 320, 240);
    EXPECT_EQ(serveUntil(300, 200, 0x0000FF), 0x0000FFu);
    EXPECT_EQ(shown(10, 10), 0xFF0000u);
}

// SDL draws a window on a screen of 24 bits per pixel, and on one of 8 bits
// it has no pixel format to draw in (neither a renderer nor a window surface):
// the probe the game makes before it takes its display says so with SDL's
// reason.
TEST(SdlX11ScreenTest, TheProbeSaysWhetherSdlCanDrawAWindowOnTheScreensDepth)
{
    for (const auto& [depth, drawn] : {std::pair{24, true}, std::pair{8, false}})
    {
        SCOPED_TRACE(depth);
        PrivateXServer server(depth);
        if (!server.IsUp())
        {
            GTEST_SKIP() << "no Xvfb to run an X server of the test's own";
        }
        X11AllocationsUnchecked unchecked;
        platform::SdlWindowSystem system;
        ASSERT_TRUE(system.IsReady()) << SDL_GetError();
        ASSERT_FALSE(system.IsHeadless());
        std::string reason;
        EXPECT_EQ(platform::CanDrawSdlWindows(reason), drawn) << reason;
        EXPECT_EQ(platform::SdlDrawingFailed(), !drawn);
        if (!drawn)
        {
            EXPECT_EQ(reason, "the window's renderer cannot be made: Unknown window pixel format\n(SDL draws in no "
                              "pixel format of this display's screen: one of 8 bits per pixel, say)");
        }
        // The failure forgotten for the tests that follow.
        platform::SetSdlDrawingMakers(nullptr, nullptr);
    }
}

} // namespace
