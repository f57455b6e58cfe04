// The SDL backend on SDL's X11 driver, on an X server of the test's own (Xvfb
// on a display number it picks itself); skipped where Xvfb is not installed.

#include "PrivateXServer.h"
#include "platform/sdl/SdlDialogs.h"
#include "platform/sdl/SdlNativeWindow.h"
#include "platform/sdl/SdlWindowSystem.h"
#include "platform/text/FreeTypeRasterizer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <optional>
#include <thread>
// After the test framework: it brings in Xlib, whose macros (None) the framework's names would meet.
#include <SDL_syswm.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace
{

using platform::WindowHandle;

// What SDL's X11 driver and the X libraries allocate on this thread meanwhile
// is left out of the leak checker's report: they keep some of it in modules
// they load and unload again (the input method's), where it looks lost.
class X11AllocationsUnchecked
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

TEST(SdlX11Test, PostsFromAnotherThreadWakeTheLoopUnderABoxWithoutAnyMessageToAWindow)
{
    // SDL's wait on X11 wakes by an X message to its newest window, which is
    // the box while one is up; an answered box is destroyed at once, and a
    // message still on its way to it then made the X server answer with an
    // error that ended the game. The loop must never sleep in that wait.
    platform::FreeTypeRasterizer fonts;
    ASSERT_TRUE(fonts.Open()); // else a box of SDL's own would stand in, and wait for a person
    PrivateXServer server;
    if (!server.IsUp())
    {
        GTEST_SKIP() << "no Xvfb to run an X server of the test's own";
    }
    [[maybe_unused]] X11AllocationsUnchecked unchecked;
    platform::SdlWindowSystem system;
    ASSERT_TRUE(system.IsReady()) << SDL_GetError();
    ASSERT_FALSE(system.IsHeadless());
    ASSERT_FALSE(system.LacksDisplay());
    platform::SdlDialogs dialogs(system);

    platform::WindowCreateParams params;
    params.m_strTitle = "owner";
    params.m_nStyle = platform::kWsPopup | platform::kWsCaption;
    params.m_WindowRect = {100, 60, 320, 240};
    params.m_pProcedure = &OwnerProcedure;
    const WindowHandle owner = system.CreateWindow(params);
    ASSERT_TRUE(owner);
    system.Resolve(owner)->Show(true);

    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(platform::NativeSdlWindow(system, owner), &info)) << SDL_GetError();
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
                EXPECT_TRUE(system.PostMessage(owner, kWmServe, 0, 0));
                while (g_nServed == before && !boxGone)
                {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            done = true;
        });
    dialogs.SetCancelCheck([&] { return done.load(); });
    EXPECT_TRUE(system.PostMessage(owner, kWmBoxIsUp, 0, 0)); // served inside the box's loop
    EXPECT_EQ(dialogs.MessageBox(owner, "x", "box", platform::kMbOk), platform::kIdOk);
    boxGone = true;
    poster.join();

    SDL_DelEventWatch(CountWakeUpMessages, &wakeUps);
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    EXPECT_EQ(g_nServed, kPosts);
    EXPECT_EQ(wakeUps.m_nCount, 0);
}

// Where no display opens, SDL falls back to a driver that shows nothing: the
// display is lacking then, unless SDL_VIDEODRIVER named that driver.
TEST(SdlX11Test, ADriverThatShowsNothingLacksTheDisplayUnlessItWasNamed)
{
    [[maybe_unused]] X11AllocationsUnchecked unchecked;
    // It keeps the environment; once it has ended, its display number is one where nobody answers.
    PrivateXServer server;
    server.Stop(SIGKILL);
    server.Keep("WAYLAND_DISPLAY", std::nullopt);
    const struct
    {
        const char* m_pWhat;
        bool m_bDeadServer;    // DISPLAY names the ended server's display; else it is unset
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
        if (c.m_bDeadServer && !server.IsUp())
        {
            continue; // no Xvfb to take a display number from
        }
        server.Keep("DISPLAY", c.m_bDeadServer ? std::optional<std::string>(server.Display()) : std::nullopt);
        server.Keep("SDL_VIDEODRIVER", c.m_pDriver ? std::optional<std::string>(c.m_pDriver) : std::nullopt);
        platform::SdlWindowSystem system;
        const char* driver = SDL_GetCurrentVideoDriver();
        EXPECT_EQ(system.LacksDisplay(), c.m_bLacks) << (driver ? driver : "no driver");
        EXPECT_TRUE(!system.IsReady() || system.IsHeadless());
    }
}

} // namespace
