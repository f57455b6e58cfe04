/*
 * Tests drive the SDL window system with real SDL events pushed onto SDL's queue and taken by
 * m_System, checking that they reach a RecordingWindow's handlers, a message filter or a loop
 * callback as window messages. For the fixture's tests, SetUp points the global AppWindowSystem at
 * the fixture's own system and TearDown clears it again. The shared CoreBehaviour suite is also
 * run for this backend. Further cases cover renderer creation without hint changes, black painting
 * of a window with no picture, timers firing on SDL's thread, message-box buttons, focus with no
 * display, and key order under a flood of posts.
 */
#include "platform/sdl/SdlDialogs.h"
#include "platform/sdl/SdlWindowSystem.h"
#include "tests/common/window/CoreBehaviours.h"
#include "tests/common/window/TestWindow.h"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace
{

// Each CoreBehaviour test gets a fresh SdlWindowSystem from the factory, and CoreBackendName, as
// gtest's name generator, names the instance from the "Sdl" label.
INSTANTIATE_TEST_SUITE_P(Sdl, CoreBehaviour,
                         testing::Values(CoreBackend{"Sdl", [] { return std::make_unique<platform::SdlWindowSystem>(); }}),
                         CoreBackendName);

class SdlWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // If SDL did not start, the test stops here with SDL's own reason instead of failing later
        // in calls on a dead system.
        ASSERT_TRUE(m_System.IsReady()) << SDL_GetError();
        // TearDown resets this global to null because m_System is destroyed with the fixture.
        AppWindowSystem = &m_System;
        ResetMouseLatches();
    }
    void TearDown() override { AppWindowSystem = nullptr; }

    SDL_Window* Native(WindowBase& window)
    {
        // The cast is unchecked: it holds only for windows made by an SdlWindowSystem.
        return static_cast<platform::SdlWindow*>(window.Native())->Native();
    }
    // SDL_PushEvent returns 1 only when the event was queued; 0 means an event filter dropped it
    // and a negative value is an error.
    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    platform::SdlWindowSystem m_System;
};

TEST_F(SdlWindowTest, AResizeAClickAndAPaintReachTheHandlers)
{
    RecordingWindow window;
    window.Init(0, nullptr, nullptr, &RecordingWindow::Procedure);
    window.SetLayout(640, 480, 100, 100, 640, 480, platform::kWsPopup | platform::kWsOverlappedWindow, 0, 0, 0, 0, 0);
    ASSERT_EQ(window.Create("ゲーム", 100, 100), 1);
    window.Show(1);
    EXPECT_EQ(window.m_nCreates, 1);
    EXPECT_EQ(window.UsableWidth(), 640);

    // The resize is done on the SDL window itself, so UsableWidth only changes once PumpMessages
    // has handled the resulting event.
    SDL_SetWindowSize(Native(window), 320, 200);
    m_System.PumpMessages();
    EXPECT_EQ(window.UsableWidth(), 320);
    EXPECT_EQ(window.UsableHeight(), 200);

    uint32_t id = SDL_GetWindowID(Native(window));
    // Value-initialising the union leaves every field that is not set below at zero.
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.windowID = id;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.state = SDL_PRESSED;
    down.button.x = 21;
    down.button.y = 13;
    Push(down);
    // The release copies the press, so it carries the same window, button and position (21, 13).
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    up.button.state = SDL_RELEASED;
    Push(up);
    SDL_Event expose{};
    expose.type = SDL_WINDOWEVENT;
    expose.window.windowID = id;
    expose.window.event = SDL_WINDOWEVENT_EXPOSED;
    Push(expose);
    // One pump takes all three queued events in the order they were pushed.
    m_System.PumpMessages();
    EXPECT_EQ(window.m_nLeftDowns, 1);
    EXPECT_EQ(window.m_nLeftUps, 1);
    EXPECT_EQ(window.m_LastClick.m_nX, 21);
    EXPECT_EQ(window.m_LastClick.m_nY, 13);
    // The recorded key state still holds kMkLButton although the release came last, while Mouse()
    // reports the button as no longer held.
    EXPECT_EQ(window.m_nLastKeys, static_cast<int>(platform::kMkLButton));
    EXPECT_EQ(window.Mouse().m_nX, 21);
    EXPECT_EQ(window.Mouse().m_bLeftHeld, 0);
    EXPECT_GE(window.m_nPaints, 1);

    // A presented bitmap reaches the window's surface.
    ASSERT_EQ(window.m_Front.Create(320, 200, 24, 0), 1);
    // A bitmap cleared to 0xFF0000 is expected to read back as 0x0000FF at (3, 3), so the
    // presented pixel value has its red and blue bytes swapped relative to the bitmap's colour.
    window.m_Front.Clear(0xFF0000);
    window.ShowFront();
    EXPECT_EQ(static_cast<platform::SdlWindow*>(window.Native())->PresentedPixel(3, 3), 0x0000FFu);
}

// SDL's own threads (the audio device's) read its hints without a lock, so a
// window that is made and shown, and with it its renderer (in software here),
// sets none: the software renderer would set the vertical sync hint and clear
// it again.
TEST_F(SdlWindowTest, ShowingAWindowMakesItsRendererWithoutSettingAHint)
{
    int changes = -1; // the watch is called once as it is added
    // A lambda without captures converts to SDL's plain function pointer type; the counter is
    // reached through the userdata pointer instead.
    const SDL_HintCallback count = [](void* changed, const char*, const char*, const char*)
    { ++*static_cast<int*>(changed); };
    SDL_AddHintCallback(SDL_HINT_RENDER_VSYNC, count, &changes);
    RecordingWindow window;
    window.Init(0, nullptr, nullptr, &RecordingWindow::Procedure);
    window.SetLayout(640, 480, 100, 100, 640, 480, platform::kWsPopup | platform::kWsOverlappedWindow, 0, 0, 0, 0, 0);
    ASSERT_EQ(window.Create("ゲーム", 100, 100), 1);
    window.Show(1);
    m_System.PumpMessages();
    EXPECT_NE(SDL_GetRenderer(Native(window)), nullptr) << SDL_GetError();
    // The watch is removed before the check, because &changes stops existing when the test ends.
    SDL_DelHintCallback(SDL_HINT_RENDER_VSYNC, count, &changes);
    // Zero means the only call was the one made on registration, offset by the start at -1.
    EXPECT_EQ(changes, 0);
}

TEST_F(SdlWindowTest, AWindowWithoutAPictureIsPaintedBlackWhenExposedOnTheDesktopAndOverTheWholeScreen)
{
    platform::WindowCreateParams params;
    params.m_nStyle = platform::kWsPopup | platform::kWsOverlappedWindow;
    params.m_WindowRect = {100, 100, 640, 480};
    // Made through the system with no procedure, so nothing draws a picture into this window.
    const platform::WindowHandle handle = m_System.CreateWindow(params);
    ASSERT_TRUE(handle);
    m_System.Resolve(handle)->Show(true);
    SDL_Window* window = static_cast<platform::SdlWindow*>(m_System.Resolve(handle))->Native();
    // Made before it was shown.
    SDL_Renderer* renderer = SDL_GetRenderer(window);
    ASSERT_NE(renderer, nullptr);
    // The same window is checked first on the desktop, then after switching it to desktop
    // fullscreen.
    for (bool wholeScreen : {false, true})
    {
        SCOPED_TRACE(wholeScreen ? "the whole screen" : "the desktop");
        if (wholeScreen)
        {
            ASSERT_EQ(SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP), 0);
            m_System.PumpMessages();
        }
        // What the screen held there: anything but black.
        SDL_SetRenderDrawColor(renderer, 255, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        SDL_Event expose{};
        expose.type = SDL_WINDOWEVENT;
        expose.window.windowID = SDL_GetWindowID(window);
        expose.window.event = SDL_WINDOWEVENT_EXPOSED;
        Push(expose);
        m_System.PumpMessages();
        int width = 0;
        int height = 0;
        ASSERT_EQ(SDL_GetRendererOutputSize(renderer, &width, &height), 0);
        // The output is expected to grow from the window's 640 to 1024 wide in the whole-screen
        // case.
        EXPECT_EQ(width, wholeScreen ? 1024 : 640);
        // Prefilled with 1, so any pixel that SDL_RenderReadPixels fails to write cannot pass as
        // black.
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 1);
        // The pitch is width * 4 because RGB888 keeps each pixel in 32 bits.
        ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), width * 4), 0);
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0u), static_cast<std::ptrdiff_t>(pixels.size()));
    }
    // Restores windowed mode so the window does not leave the display fullscreen.
    SDL_SetWindowFullscreen(window, 0);
}

TEST_F(SdlWindowTest, KeysTimersAndClosingGoThroughTheLoop)
{
    RecordingWindow window;
    window.Init(0, nullptr, nullptr, &RecordingWindow::Procedure);
    window.SetLayout(64, 48, 0, 0, 0, 0, platform::kWsOverlappedWindow, 0, 0, 0, 0, 0);
    ASSERT_EQ(window.Create("", 0, 0), 1);
    std::vector<uint32_t> keys;
    int timers = 0;
    // The filter returns false for every message, and the final check relies on kWmClose still
    // reaching the window's default procedure.
    m_System.SetMessageFilter([&](platform::WindowHandle target, uint32_t message, uintptr_t wParam, intptr_t) {
        if (message == platform::kWmKeyDown)
        {
            keys.push_back(static_cast<uint32_t>(wParam));
        }
        // On the second tick the filter kills the timer, sends a close and posts a quit;
        // RunMessageLoop then returns PostQuit's argument, 0.
        if (message == platform::kWmTimer && ++timers == 2)
        {
            m_System.Resolve(target)->KillTimer(9);
            m_System.SendMessage(target, platform::kWmClose, 0, 0);
            m_System.PostQuit(0);
        }
        return false;
    });
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = SDL_GetWindowID(Native(window));
    key.key.keysym.sym = SDLK_ESCAPE;
    Push(key);
    // The same event is pushed again with only the key changed; F3 is expected to arrive as kVkF1
    // + 2, after Escape.
    key.key.keysym.sym = SDLK_F3;
    Push(key);
    window.Native()->SetTimer(9, 2);
    EXPECT_EQ(m_System.RunMessageLoop(nullptr), 0);
    // Cleared because the filter captures keys and timers, which go out of scope when the test
    // ends.
    m_System.SetMessageFilter(nullptr);
    EXPECT_EQ(keys, (std::vector<uint32_t>{platform::kVkEscape, platform::kVkF1 + 2}));
    EXPECT_EQ(timers, 2);
    EXPECT_EQ(window.Handle(), nullptr); // closed by the default procedure
}

} // namespace

namespace
{

// Over 300 rounds the delays vary (round % 3 gives 0, 1 or 2 ms, plus 1 ms on odd rounds; round 5
// waits 3 ms), so timer callbacks land before, during and after KillTimer and Destroy.
TEST_F(SdlWindowTest, TimersThatAreKilledOrWhoseWindowIsGoneStopSafely)
{
    // Timers fire on SDL's own thread while the loop's thread kills them and destroys their windows.
    platform::WindowCreateParams params;
    params.m_WindowRect = {0, 0, 32, 32};
    for (int round = 0; round < 300; ++round)
    {
        platform::WindowHandle handle = m_System.CreateWindow(params);
        platform::NativeWindow* window = m_System.Resolve(handle);
        ASSERT_NE(window, nullptr);
        window->SetTimer(1, 1);
        window->SetTimer(2, 1);
        SDL_Delay(round % 3);
        window->KillTimer(1);
        // Timer 2 is set again while its first callback may already be running.
        window->SetTimer(2, 1);
        if (round % 2)
        {
            SDL_Delay(1);
        }
        window->Destroy();
        // Timer messages already queued for the destroyed window are taken while its handle is
        // gone.
        m_System.PumpMessages();
    }
}

} // namespace

namespace
{

TEST(SdlDialogsTest, BoxesHaveTheButtonsOfTheirType)
{
    // Keeps only the answer ids of the buttons for a box type, in button order.
    auto answers = [](uint32_t type) {
        std::vector<int> ids;
        for (const platform::MessageBoxButton& button : platform::MessageBoxButtons(type))
        {
            ids.push_back(button.m_nAnswer);
        }
        return ids;
    };
    // The icon flag adds no buttons: the box still has only OK.
    EXPECT_EQ(answers(platform::kMbOk | platform::kMbIconError), std::vector<int>{platform::kIdOk});
    EXPECT_EQ(answers(platform::kMbYesNo), (std::vector<int>{platform::kIdYes, platform::kIdNo}));
    EXPECT_EQ(answers(platform::kMbOkCancel), (std::vector<int>{platform::kIdOk, platform::kIdCancel}));
    EXPECT_EQ(answers(platform::kMbYesNoCancel),
              (std::vector<int>{platform::kIdYes, platform::kIdNo, platform::kIdCancel}));
    // Escape is No in a yes/no box, as closing it is.
    EXPECT_TRUE(platform::MessageBoxButtons(platform::kMbYesNo)[1].m_bEscapeKey);
    // The No button has the Japanese label.
    EXPECT_EQ(platform::MessageBoxButtons(platform::kMbYesNo)[1].m_strLabel, "いいえ");
}

} // namespace

namespace
{

TEST_F(SdlWindowTest, AShownWindowIsActiveWithoutADisplay)
{
    // The fixture is expected to run without a display, on SDL's dummy driver.
    ASSERT_TRUE(m_System.IsHeadless());
    RecordingWindow window;
    window.Init(0, nullptr, nullptr, &RecordingWindow::Procedure);
    window.SetLayout(64, 48, 0, 0, 0, 0, platform::kWsOverlappedWindow, 0, 0, 0, 0, 0);
    ASSERT_EQ(window.Create("", 0, 0), 1);
    // Reset to 0 so that reading 1 afterwards shows that Show set it.
    AppActive = 0;
    EXPECT_EQ(m_System.ActiveWindow(), nullptr);
    window.Show(1);
    // The dummy driver sends no focus events: showing is enough.
    EXPECT_EQ(m_System.ActiveWindow(), window.Handle());
    EXPECT_TRUE(m_System.IsAppActive());
    EXPECT_EQ(AppActive, 1);
}

TEST_F(SdlWindowTest, KeysFedDuringAFloodOfPostsAllArriveInOrder)
{
    // Another thread posts 100,000 messages while the keyboard types, before the
    // loop gets to run: one wake event at a time keeps SDL's queue free for the keys.
    platform::WindowCreateParams params;
    params.m_WindowRect = {0, 0, 64, 48};
    platform::WindowHandle window = m_System.CreateWindow(params);
    ASSERT_TRUE(window);
    uint32_t nativeId = SDL_GetWindowID(static_cast<platform::SdlWindow*>(m_System.Resolve(window))->Native());
    constexpr int kPosts = 100000;
    constexpr int kKeys = 2000;
    // kCycle and kExpected pair index by index: SDLK_a gives 'A', SDLK_F2 gives kVkF1 + 1, and
    // SDLK_KP_7 gives kVkNumpad0 + 7.
    static const SDL_Keycode kCycle[] = {SDLK_a, SDLK_MINUS, SDLK_PERIOD, SDLK_5, SDLK_F2, SDLK_KP_7};
    static const uint32_t kExpected[] = {'A', platform::kVkOemMinus, platform::kVkOemPeriod, '5', platform::kVkF1 + 1,
                                         platform::kVkNumpad0 + 7};
    // Refused pushes are counted so the loop's stop condition does not wait for keys SDL never
    // queued.
    std::atomic<int> refusedPushes{0};
    std::atomic<int> posted{0};
    std::atomic<bool> postsDone{false}, keysDone{false};
    std::vector<uint32_t> keys;
    int posts = 0;
    std::thread poster([&] {
        for (int i = 0; i < kPosts; ++i)
        {
            m_System.PostMessage(window, platform::kWmUser, static_cast<uintptr_t>(i), 0);
            posted.store(i + 1, std::memory_order_relaxed);
        }
        postsDone = true;
    });
    std::thread keyboard([&] {
        for (int i = 0; i < kKeys; ++i)
        {
            // Spread over the whole flood: the last keys come when a wake event per post would have filled SDL's queue.
            while (posted.load(std::memory_order_relaxed) < i * (kPosts / kKeys))
            {
                // kPosts / kKeys is 50, so key i waits for i * 50 posts; the last key, i = 1999,
                // waits for 99,950 of them.
                std::this_thread::yield();
            }
            SDL_Event key{};
            key.type = SDL_KEYDOWN;
            key.key.windowID = nativeId;
            key.key.keysym.sym = kCycle[i % std::size(kCycle)];
            if (SDL_PushEvent(&key) != 1)
            {
                ++refusedPushes;
            }
        }
        keysDone = true;
    });
    // Both threads have finished before the loop starts, so every post and key is already queued
    // when handling begins.
    poster.join();
    keyboard.join();
    m_System.RunMessageLoop(
        [&] {
            // The quit is posted only after every post has been handled and every key SDL accepted
            // has arrived.
            if (postsDone && keysDone && posts == kPosts && static_cast<int>(keys.size()) + refusedPushes >= kKeys)
            {
                m_System.PostQuit(0);
            }
            std::this_thread::yield();
            return true;
        },
        [&](const platform::WindowMessage& message) {
            if (message.m_nMessage == platform::kWmKeyDown)
            {
                keys.push_back(static_cast<uint32_t>(message.m_wParam));
            }
            else if (message.m_nMessage == platform::kWmUser)
            {
                EXPECT_EQ(message.m_wParam, static_cast<uintptr_t>(posts)); // posts keep their order too
                ++posts;
            }
            return true;
        });
    EXPECT_EQ(refusedPushes, 0);
    // ASSERT rather than EXPECT, so the indexing below never runs past the end of keys.
    ASSERT_EQ(keys.size(), static_cast<size_t>(kKeys));
    for (int i = 0; i < kKeys; ++i)
    {
        ASSERT_EQ(keys[i], kExpected[i % std::size(kExpected)]) << "key " << i;
    }
    EXPECT_EQ(posts, kPosts);
}

} // namespace
