#pragma once

// Behaviours of the window core that every backend must show alike. Each test
// program that has a backend includes this file once and instantiates the
// suite with a factory of its backend:
//   INSTANTIATE_TEST_SUITE_P(Dummy, CoreBehaviour, testing::Values(CoreBackend{"dummy", factory}),
//                            CoreBackendName);

#include "platform/window/WindowSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

struct CoreBackend
{
    std::string m_strName;
    std::function<std::unique_ptr<platform::WindowSystem>()> m_Make;
};

inline void PrintTo(const CoreBackend& backend, std::ostream* out)
{
    *out << backend.m_strName;
}

inline std::string CoreBackendName(const testing::TestParamInfo<CoreBackend>& info)
{
    return info.param.m_strName;
}

// What a window saw, kept in the window's user pointer by a shared procedure.
struct Probe
{
    struct Seen
    {
        platform::WindowHandle m_hWindow;
        uint32_t m_nMessage = 0;
        uintptr_t m_wParam = 0;
        bool operator==(const Seen&) const = default;
    };

    std::vector<Seen>* m_pLog = nullptr; // several windows may share one log
    std::function<void(platform::WindowHandle, uint32_t, uintptr_t)> m_Act;

    static intptr_t Procedure(platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
    {
        platform::NativeWindow* native = platform::ResolveWindow(window);
        if (auto* probe = native ? static_cast<Probe*>(native->UserData()) : nullptr)
        {
            if (probe->m_pLog)
            {
                probe->m_pLog->push_back({window, message, wParam});
            }
            if (probe->m_Act)
            {
                auto act = probe->m_Act;
                act(window, message, wParam);
            }
        }
        return platform::DefWindowProc(window, message, wParam, lParam);
    }
};

inline void PrintTo(const Probe::Seen& seen, std::ostream* out)
{
    *out << seen.m_hWindow << " message 0x" << std::hex << seen.m_nMessage << " wParam 0x" << seen.m_wParam;
}

class CoreBehaviour : public testing::TestWithParam<CoreBackend>
{
protected:
    void SetUp() override { m_pSystem = GetParam().m_Make(); }
    void TearDown() override
    {
        // The windows still open hear of their end: the probes must not act on a test that is over.
        for (Probe& probe : m_Probes)
        {
            probe.m_Act = nullptr;
            probe.m_pLog = nullptr;
        }
        m_pSystem.reset();
    }

    platform::WindowSystem& System() { return *m_pSystem; }
    // A probe that lives as long as the system.
    Probe& NewProbe() { return m_Probes.emplace_back(); }

    // A top-level window, or a child with the id, watched by the probe.
    platform::WindowHandle Make(Probe& probe, platform::WindowHandle parent = nullptr, int id = 0)
    {
        platform::WindowCreateParams params;
        params.m_nStyle = parent ? platform::kWsChild | platform::kWsVisible : platform::kWsOverlappedWindow;
        params.m_WindowRect = parent ? platform::Rect{10 * id, 10, 40, 20} : platform::Rect{20, 20, 300, 200};
        params.m_hParent = parent;
        params.m_nId = id;
        params.m_pProcedure = &Probe::Procedure;
        platform::WindowHandle window = System().CreateWindow(params);
        if (platform::NativeWindow* native = System().Resolve(window))
        {
            native->SetUserData(&probe);
        }
        return window;
    }

    std::list<Probe> m_Probes;
    std::unique_ptr<platform::WindowSystem> m_pSystem;
};

TEST_P(CoreBehaviour, AStaleHandleIsRefusedAfterItsSlotIsReused)
{
    Probe& first = NewProbe();
    Probe& second = NewProbe();
    std::vector<Probe::Seen> log;
    second.m_pLog = &log;
    platform::WindowHandle old = Make(first);
    ASSERT_TRUE(old);
    ASSERT_TRUE(System().DestroyWindow(old));
    System().PumpMessages(); // freed
    platform::WindowHandle reused = Make(second);
    ASSERT_TRUE(reused);
    ASSERT_EQ(reused.Slot(), old.Slot()) << "the slot was not reused; the case proves nothing";
    EXPECT_NE(reused, old);

    EXPECT_FALSE(System().IsWindow(old));
    EXPECT_EQ(platform::ResolveWindow(old), nullptr);
    EXPECT_FALSE(System().PostMessage(old, platform::kWmCommand, 1, 0));
    EXPECT_EQ(System().SendMessage(old, platform::kWmCommand, 2, 0), 0);
    EXPECT_FALSE(System().DestroyWindow(old));
    System().SetFocus(old);
    EXPECT_NE(System().Focus(), reused);
    System().PumpMessages();
    for (const Probe::Seen& seen : log)
    {
        EXPECT_NE(seen.m_nMessage, static_cast<uint32_t>(platform::kWmCommand));
    }
    EXPECT_TRUE(System().IsWindow(reused));
}

TEST_P(CoreBehaviour, AQuitPostedInANestedModalLoopEndsItThenTheOuterLoop)
{
    Probe& probe = NewProbe();
    platform::WindowHandle window = Make(probe);
    std::vector<std::string> order;
    probe.m_Act = [&](platform::WindowHandle, uint32_t message, uintptr_t wParam) {
        if (message != platform::kWmCommand)
        {
            return;
        }
        order.push_back("command " + std::to_string(wParam));
        if (wParam == 1)
        {
            System().PostMessage(window, platform::kWmCommand, 2, 0);
            bool ended = System().RunModalLoop([] { return false; });
            order.push_back(ended ? "modal ended" : "modal left for the quit");
            EXPECT_TRUE(System().QuitPending());
        }
        else if (wParam == 2)
        {
            System().PostQuit(7);
            // Posted after the quit: no loop takes it.
            System().PostMessage(window, platform::kWmCommand, 3, 0);
        }
    };
    System().PostMessage(window, platform::kWmCommand, 1, 0);
    EXPECT_EQ(System().RunMessageLoop(nullptr), 7);
    EXPECT_EQ(order, (std::vector<std::string>{"command 1", "command 2", "modal left for the quit"}));
    EXPECT_FALSE(System().QuitPending()); // the outermost loop took it

    // A modal loop whose dialog ends returns true and leaves no quit behind.
    bool end = false;
    probe.m_Act = [&](platform::WindowHandle, uint32_t message, uintptr_t) { end = end || message == platform::kWmCommand; };
    System().PostMessage(window, platform::kWmCommand, 4, 0);
    EXPECT_TRUE(System().RunModalLoop([&] { return end; }));
    EXPECT_FALSE(System().QuitPending());
}

// The end of the modal runs (the program's end while dialogs are up): each
// run nested in the handlers ends as cancelled, innermost first, none starts
// meanwhile, and the end's step (which destroys the windows) runs only after
// the outermost handler returned, with every window the handlers use alive.
TEST_P(CoreBehaviour, TheEndOfTheModalRunsEndsEachAndItsStepWaitsForTheHandlersThatOpenedThem)
{
    Probe& probe = NewProbe();
    platform::WindowHandle window = Make(probe);
    std::vector<std::string> order;
    probe.m_Act = [&](platform::WindowHandle, uint32_t message, uintptr_t wParam)
    {
        if (message != platform::kWmCommand)
        {
            return;
        }
        if (wParam == 1)
        {
            // A dialog's loop, inside which a native box runs its own loop.
            System().PostMessage(window, platform::kWmCommand, 2, 0);
            bool ended = System().RunModalLoop([] { return false; });
            order.push_back(ended ? "outer loop ended" : "outer loop cancelled");
            order.push_back(System().IsWindow(window) ? "window alive" : "window gone");
        }
        else if (wParam == 2)
        {
            platform::WindowSystem::ModalRun box(System(), [&] { order.push_back("box closed"); });
            System().PostMessage(window, platform::kWmCommand, 3, 0);
            bool ended = System().RunModalLoop([] { return false; });
            order.push_back(ended ? "inner loop ended" : "inner loop cancelled");
            order.push_back(box.Ended() ? "box ended" : "box runs on");
            // Nothing opens while the end waits: a loop and a box end at once.
            System().PostMessage(window, platform::kWmCommand, 4, 0);
            order.push_back(System().RunModalLoop([] { return false; }) ? "a loop ran" : "a loop refused");
            platform::WindowSystem::ModalRun late(System(), [&] { order.push_back("late box closed"); });
            order.push_back(late.Ended() ? "a box refused" : "a box opened");
        }
        else if (wParam == 3)
        {
            System().EndModalRuns(
                [&]
                {
                    order.push_back("step");
                    System().DestroyWindow(window);
                    System().PostQuit(0);
                });
            System().EndModalRuns([&] { order.push_back("second step"); });
            order.push_back("end asked");
        }
        else
        {
            order.push_back("command " + std::to_string(wParam));
        }
    };
    System().PostMessage(window, platform::kWmCommand, 1, 0);
    EXPECT_EQ(System().RunMessageLoop(nullptr), 0);
    EXPECT_EQ(order, (std::vector<std::string>{"box closed", "end asked", "inner loop cancelled", "box ended",
                                               "a loop refused", "a box refused", "outer loop cancelled",
                                               "window alive", "step", "second step"}));
    EXPECT_FALSE(System().IsWindow(window));
    EXPECT_FALSE(System().ModalRunsEnding());

    // Once the step ran, modal runs run again; the end asked outside every handler waits for no one.
    Probe& other = NewProbe();
    platform::WindowHandle next = Make(other);
    bool done = false;
    other.m_Act = [&](platform::WindowHandle, uint32_t message, uintptr_t)
    { done = done || message == platform::kWmCommand; };
    System().PostMessage(next, platform::kWmCommand, 5, 0);
    EXPECT_TRUE(System().RunModalLoop([&] { return done; }));
    bool ran = false;
    System().EndModalRuns([&] { ran = true; });
    System().PumpMessages();
    EXPECT_TRUE(ran);
}

TEST_P(CoreBehaviour, NestedInputBlocksEndingInAnyOrderLeaveEveryWindowAsTheBlocksLeftSay)
{
    std::vector<Probe::Seen> seen;
    Probe& probe = NewProbe();
    probe.m_pLog = &seen;
    auto takes = [&](std::initializer_list<platform::WindowHandle> windows)
    {
        std::string out;
        for (platform::WindowHandle window : windows)
        {
            out += System().TakesInput(window) ? '1' : '0';
        }
        return out;
    };
    // What the author's clicks, a native control's command, a key and the close
    // box bring the window: the messages its procedure saw of them. A timer is
    // no input: it always arrives.
    auto reach = [&](platform::WindowHandle window)
    {
        const std::vector<uint32_t> input{platform::kWmLButtonDown, platform::kWmRButtonDown, platform::kWmCommand,
                                          platform::kWmKeyDown,     platform::kWmClose,       platform::kWmTimer};
        seen.clear();
        System().DeliverInput(window, platform::kWmLButtonDown, platform::kMkLButton, 0);
        System().DeliverInput(window, platform::kWmRButtonDown, platform::kMkRButton, 0);
        System().DeliverInput(window, platform::kWmCommand, platform::MakeWParam(40044, 0), 0);
        System().RouteKey(window, platform::kWmKeyDown, platform::kVkEscape, 0);
        System().DeliverInput(window, platform::kWmTimer, 3, 0);
        System().RequestClose(window);
        std::vector<uint32_t> messages;
        for (const Probe::Seen& each : seen)
        {
            if (std::find(input.begin(), input.end(), each.m_nMessage) != input.end())
            {
                messages.push_back(each.m_nMessage);
            }
        }
        return messages;
    };
    const std::vector<uint32_t> refused{platform::kWmTimer};
    const std::vector<uint32_t> taken{platform::kWmLButtonDown, platform::kWmRButtonDown, platform::kWmCommand,
                                      platform::kWmKeyDown,     platform::kWmTimer,       platform::kWmClose};

    for (bool outerEndsFirst : {false, true})
    {
        SCOPED_TRACE(outerEndsFirst ? "the outer block ends first" : "the inner block ends first");
        // A main window, a palette with a button, a window the program
        // disabled itself; then a dialog over them all and a dialog opened from
        // that one, each block made before its window, as a modal run makes it.
        platform::WindowHandle main = Make(probe);
        platform::WindowHandle palette = Make(probe);
        platform::WindowHandle button = Make(probe, palette, 7);
        platform::WindowHandle disabled = Make(probe);
        System().Resolve(disabled)->Enable(false);
        ASSERT_EQ(takes({main, palette, button, disabled}), "1110");
        auto outer = std::make_unique<platform::WindowSystem::InputBlock>(System());
        platform::WindowHandle dialog = Make(probe);
        auto inner = std::make_unique<platform::WindowSystem::InputBlock>(System());
        platform::WindowHandle nested = Make(probe);
        EXPECT_EQ(takes({main, palette, button, disabled, dialog, nested}), "000001");
        EXPECT_EQ(reach(main), refused);
        EXPECT_EQ(reach(button), refused);
        EXPECT_EQ(reach(dialog), refused);
        EXPECT_EQ(reach(nested), taken);
        EXPECT_FALSE(System().IsWindow(nested)); // its close box closed it
        EXPECT_TRUE(System().IsWindow(main) && System().IsWindow(dialog));
        if (outerEndsFirst)
        {
            outer.reset();
            // The inner block still holds everything made before it.
            EXPECT_EQ(takes({main, palette, button, disabled, dialog}), "00000");
            EXPECT_EQ(reach(palette), refused);
            inner.reset();
        }
        else
        {
            inner.reset();
            EXPECT_EQ(takes({main, palette, button, disabled, dialog}), "00001");
            EXPECT_EQ(reach(palette), refused);
            outer.reset();
        }
        // Exactly the state from before: the window disabled by the program stays so.
        EXPECT_EQ(takes({main, palette, button, disabled, dialog}), "11101");
        EXPECT_EQ(reach(disabled), refused);
        EXPECT_EQ(reach(button), (std::vector<uint32_t>(taken.begin(), taken.end() - 1)));
        EXPECT_EQ(reach(main), taken);
        for (platform::WindowHandle window : {palette, disabled, dialog})
        {
            System().DestroyWindow(window);
        }
    }
    // A block may outlive its system.
    auto late = std::make_unique<platform::WindowSystem::InputBlock>(System());
    m_pSystem.reset();
    late.reset();
}

TEST_P(CoreBehaviour, AFocusChangeKillsTheOldFocusBeforeSettingTheNew)
{
    Probe& dialogProbe = NewProbe();
    Probe& firstProbe = NewProbe();
    Probe& secondProbe = NewProbe();
    std::vector<Probe::Seen> log;
    platform::WindowHandle dialog = Make(dialogProbe);
    platform::WindowHandle first = Make(firstProbe, dialog, 1);
    platform::WindowHandle second = Make(secondProbe, dialog, 2);
    System().Resolve(dialog)->Show(true);
    System().PumpMessages();
    System().SetFocus(first);
    System().PumpMessages();
    ASSERT_EQ(System().Focus(), first);
    EXPECT_EQ(System().ActiveWindow(), dialog);

    dialogProbe.m_pLog = firstProbe.m_pLog = secondProbe.m_pLog = &log;
    System().SetFocus(second);
    System().PumpMessages();
    using Seen = Probe::Seen;
    std::erase_if(log, [](const Seen& seen) {
        return seen.m_nMessage != platform::kWmKillFocus && seen.m_nMessage != platform::kWmSetFocus;
    });
    EXPECT_EQ(log, (std::vector<Seen>{{first, platform::kWmKillFocus, platform::HandleParam(second)},
                                      {second, platform::kWmSetFocus, platform::HandleParam(first)}}));
    EXPECT_EQ(System().Focus(), second);

    // Destroying the focused control takes the focus away first.
    log.clear();
    System().DestroyWindow(second);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], (Seen{second, platform::kWmKillFocus, 0}));
    EXPECT_EQ(log[1], (Seen{second, platform::kWmDestroy, 0}));
    EXPECT_NE(System().Focus(), second); // a toolkit may hand it on to another window at once
}

TEST_P(CoreBehaviour, AKeyIsDownFromItsKeyDownToItsKeyUpAndEveryKeyIsUpWhenTheProgramIsLeft)
{
    Probe& dialogProbe = NewProbe();
    Probe& editProbe = NewProbe();
    platform::WindowHandle dialog = Make(dialogProbe);
    platform::WindowHandle edit = Make(editProbe, dialog, 1);
    System().Resolve(dialog)->Show(true);
    System().SetFocus(edit);
    System().SetAppActive(true);
    bool downWhenDispatched = false;
    editProbe.m_Act = [&](platform::WindowHandle, uint32_t message, uintptr_t) {
        if (message == platform::kWmKeyDown)
        {
            downWhenDispatched = System().IsKeyDown(platform::kVkBack);
        }
    };
    EXPECT_FALSE(System().IsKeyDown(platform::kVkBack));
    System().RouteKey(edit, platform::kWmKeyDown, platform::kVkBack, 0);
    EXPECT_TRUE(downWhenDispatched);
    EXPECT_TRUE(System().IsKeyDown(platform::kVkBack));
    EXPECT_FALSE(System().IsKeyDown(platform::kVkDelete));
    // A key the pre-translate step consumes is down all the same.
    System().SetMessageFilter([](platform::WindowHandle, uint32_t, uintptr_t, intptr_t) { return true; });
    System().RouteKey(edit, platform::kWmKeyDown, platform::kVkShift, 0);
    System().SetMessageFilter(nullptr);
    EXPECT_TRUE(System().IsKeyDown(platform::kVkShift));
    System().RouteKey(edit, platform::kWmKeyUp, platform::kVkBack, 0);
    EXPECT_FALSE(System().IsKeyDown(platform::kVkBack));
    EXPECT_TRUE(System().IsKeyDown(platform::kVkShift));
    // Its key-up goes to another program.
    System().SetAppActive(false);
    EXPECT_FALSE(System().IsKeyDown(platform::kVkShift));
    EXPECT_FALSE(System().IsKeyDown(100000)); // no such key
    editProbe.m_Act = nullptr;
}

// A key belongs to the window that saw it go down: its auto-repeats and its
// key-up reach that window alone, and a key down from before the active
// window had the keyboard reaches no window until it is pressed again.
TEST_P(CoreBehaviour, AKeyHeldReachesOnlyTheWindowThatSawItGoDownAndTheNextPressReachesAny)
{
    constexpr uint32_t kDown = platform::kWmKeyDown;
    constexpr uint32_t kUp = platform::kWmKeyUp;
    constexpr intptr_t kRepeat = platform::kKeyRepeat;
    std::vector<Probe::Seen> seen;
    Probe& probe = NewProbe();
    probe.m_pLog = &seen;
    platform::WindowHandle main = Make(probe);
    System().Resolve(main)->Show(true);
    System().SetActiveWindow(main);
    System().SetAppActive(true);
    // What reached the main window of the keys routed to it.
    const auto keys = [&](std::initializer_list<std::pair<uint32_t, intptr_t>> routed)
    {
        seen.clear();
        for (const auto& [message, flags] : routed)
        {
            System().RouteKey(main, message, platform::kVkEscape, flags);
        }
        std::vector<uint32_t> messages;
        for (const Probe::Seen& each : seen)
        {
            if (each.m_hWindow == main && (each.m_nMessage == kDown || each.m_nMessage == kUp))
            {
                messages.push_back(each.m_nMessage);
            }
        }
        return messages;
    };
    const std::vector<uint32_t> nothing;

    // A box took the press: the auto-repeats and the key-up that follow its end do nothing beneath.
    for (bool boxOfOurs : {true, false})
    {
        SCOPED_TRACE(boxOfOurs ? "a box of the system's own" : "a box of the toolkit's own");
        {
            platform::WindowSystem::InputBlock block(System());
            platform::WindowHandle box = Make(NewProbe());
            if (boxOfOurs)
            {
                System().RouteKey(box, kDown, platform::kVkEscape, 0);
            }
            else
            {
                EXPECT_TRUE(System().KeyForToolkitWindow(kDown, platform::kVkEscape, 0));
                EXPECT_TRUE(System().KeyForToolkitWindow(kDown, platform::kVkEscape, kRepeat));
            }
            System().DestroyWindow(box);
        }
        EXPECT_EQ(keys({{kDown, kRepeat}, {kDown, kRepeat}, {kUp, 0}}), nothing);
        EXPECT_EQ(keys({{kDown, 0}, {kDown, kRepeat}, {kUp, 0}}), (std::vector<uint32_t>{kDown, kDown, kUp}));
    }
    // The window's own press, held as a box comes and goes: the box and a
    // window of the toolkit's own get none of it, the window all of it.
    EXPECT_EQ(keys({{kDown, 0}}), std::vector<uint32_t>{kDown});
    {
        platform::WindowSystem::InputBlock block(System());
        std::vector<Probe::Seen> boxSeen;
        Probe& boxProbe = NewProbe();
        boxProbe.m_pLog = &boxSeen;
        platform::WindowHandle box = Make(boxProbe);
        System().RouteKey(box, kDown, platform::kVkEscape, kRepeat);
        EXPECT_EQ(std::count_if(boxSeen.begin(), boxSeen.end(),
                                [](const Probe::Seen& each) { return each.m_nMessage == kDown; }),
                  0);
        EXPECT_FALSE(System().KeyForToolkitWindow(kDown, platform::kVkEscape, kRepeat));
        boxProbe.m_pLog = nullptr;
        System().DestroyWindow(box);
    }
    EXPECT_EQ(keys({{kDown, kRepeat}, {kUp, 0}}), (std::vector<uint32_t>{kDown, kUp}));

    // Held from before the window had the keyboard (the desktop tells, as it
    // activates it): no key-down of it reaches the window, with the repeat
    // flag or without, until it was let go.
    System().KeysDownAtActivation(platform::WindowSystem::KeySet().set(platform::kVkEscape));
    EXPECT_TRUE(System().IsKeyDown(platform::kVkEscape));
    EXPECT_EQ(keys({{kDown, 0}, {kDown, kRepeat}, {kDown, 0}, {kUp, 0}}), nothing);
    EXPECT_FALSE(System().IsKeyDown(platform::kVkEscape));
    // Let go where its key-up never came (the toolkit dropped it): the keyboard says so.
    System().KeysDownAtActivation(platform::WindowSystem::KeySet().set(platform::kVkEscape));
    System().KeysDownNow(platform::WindowSystem::KeySet().set(platform::kVkEscape));
    EXPECT_EQ(keys({{kDown, 0}}), nothing);
    System().KeysDownNow({});
    EXPECT_EQ(keys({{kDown, 0}}), std::vector<uint32_t>{kDown});
    // A press of the window's own stays its own; a key let go elsewhere meanwhile is up.
    System().KeysDownAtActivation(platform::WindowSystem::KeySet().set(platform::kVkEscape));
    EXPECT_EQ(keys({{kDown, kRepeat}}), std::vector<uint32_t>{kDown});
    System().KeysDownAtActivation({});
    EXPECT_FALSE(System().IsKeyDown(platform::kVkEscape));
    EXPECT_EQ(keys({{kDown, 0}, {kUp, 0}}), (std::vector<uint32_t>{kDown, kUp}));
}

TEST_P(CoreBehaviour, AWindowDestroyedInItsOwnHandlerIsFreedAfterTheDispatch)
{
    Probe& dialogProbe = NewProbe();
    Probe& childProbe = NewProbe();
    std::vector<Probe::Seen> log;
    platform::WindowHandle dialog = Make(dialogProbe);
    platform::WindowHandle child = Make(childProbe, dialog, 1);
    dialogProbe.m_pLog = childProbe.m_pLog = &log;
    platform::NativeWindow* native = System().Resolve(dialog);
    bool checked = false;
    dialogProbe.m_Act = [&](platform::WindowHandle window, uint32_t message, uintptr_t) {
        if (message != platform::kWmCommand)
        {
            return;
        }
        System().DestroyWindow(window);
        // Gone for everyone, but still there: the handler runs on in it.
        EXPECT_FALSE(System().IsWindow(window));
        EXPECT_FALSE(System().IsWindow(child));
        EXPECT_EQ(System().AwaitingFree(), 2u);
        // A loop run from inside the handler (a message box) frees nothing either.
        System().PumpMessages();
        EXPECT_EQ(System().AwaitingFree(), 2u);
        EXPECT_TRUE(native->IsDestroyed());
        EXPECT_EQ(native->UserData(), &dialogProbe);
        checked = true;
    };
    System().PostMessage(dialog, platform::kWmCommand, 1, 0);
    System().PumpMessages();
    EXPECT_TRUE(checked);
    EXPECT_EQ(System().AwaitingFree(), 0u);
    // The parent hears of its end before its children.
    std::vector<platform::WindowHandle> destroyed;
    for (const Probe::Seen& seen : log)
    {
        if (seen.m_nMessage == platform::kWmDestroy)
        {
            destroyed.push_back(seen.m_hWindow);
        }
    }
    EXPECT_EQ(destroyed, (std::vector<platform::WindowHandle>{dialog, child}));
}

TEST_P(CoreBehaviour, TheIdsOfANestedDialogAreFoundInThatDialogOnly)
{
    Probe& probe = NewProbe();
    platform::WindowHandle outer = Make(probe);
    platform::WindowHandle outerFirst = Make(probe, outer, 1);
    platform::WindowHandle inner = Make(probe, outer, 100);
    platform::WindowHandle innerFirst = Make(probe, inner, 1);
    platform::WindowHandle innerSecond = Make(probe, inner, 2);
    ASSERT_TRUE(innerSecond);

    EXPECT_EQ(System().GetDlgItem(outer, 1), outerFirst);
    EXPECT_EQ(System().GetDlgItem(outer, 2), nullptr);
    EXPECT_EQ(System().GetDlgItem(outer, 100), inner);
    EXPECT_EQ(System().GetDlgItem(inner, 1), innerFirst);
    EXPECT_EQ(System().GetDlgItem(inner, 2), innerSecond);
    EXPECT_EQ(System().Children(outer), (std::vector<platform::WindowHandle>{outerFirst, inner}));
    EXPECT_EQ(System().TopLevelOf(innerSecond), outer);
    EXPECT_TRUE(System().IsWithin(innerSecond, outer));
    EXPECT_FALSE(System().IsWithin(outerFirst, inner));

    System().Resolve(inner)->SetItemText(2, "内側");
    EXPECT_EQ(System().Resolve(innerSecond)->Text(), "内側");
    EXPECT_EQ(System().Resolve(outer)->ItemText(2), ""); // not the nested dialog's control
}

TEST_P(CoreBehaviour, ASendWhoseLoopHasEndedAnswersZero)
{
    Probe& probe = NewProbe();
    std::vector<Probe::Seen> log;
    probe.m_pLog = &log;
    platform::WindowHandle window = Make(probe);
    std::atomic<bool> sending{false};
    std::future<intptr_t> waiting;
    probe.m_Act = [&](platform::WindowHandle, uint32_t message, uintptr_t wParam) {
        if (message == platform::kWmCommand && wParam == 1)
        {
            // A sender on another thread; the loop quits before it answers.
            waiting = std::async(std::launch::async, [&] {
                sending = true;
                return System().SendMessage(window, platform::kWmCommand, 2, 0);
            });
            while (!sending)
            {
                std::this_thread::yield();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            System().PostQuit(0);
        }
    };
    System().PostMessage(window, platform::kWmCommand, 1, 0);
    EXPECT_EQ(System().RunMessageLoop(nullptr), 0);
    ASSERT_EQ(waiting.wait_for(std::chrono::seconds(1)), std::future_status::ready);
    EXPECT_EQ(waiting.get(), 0);

    // After the loop: answered at once, never dispatched.
    auto late = std::async(std::launch::async, [&] { return System().SendMessage(window, platform::kWmCommand, 3, 0); });
    ASSERT_EQ(late.wait_for(std::chrono::seconds(1)), std::future_status::ready);
    EXPECT_EQ(late.get(), 0);
    System().PumpMessages();
    for (const Probe::Seen& seen : log)
    {
        EXPECT_FALSE(seen.m_nMessage == platform::kWmCommand && seen.m_wParam != 1);
    }
}

TEST_P(CoreBehaviour, ToolButtonsKeepTheirStateAndAMinimisedWindowStaysShown)
{
    Probe& probe = NewProbe();
    platform::WindowHandle window = Make(probe);
    platform::NativeWindow* native = System().Resolve(window);
    ASSERT_NE(native, nullptr);
    native->Show(true);
    platform::ToolBar* bar = native->Frame()->CreateToolBar();
    ASSERT_NE(bar, nullptr);
    using platform::ToolButton;
    bar->AddStandardImages();
    bar->AddButton({platform::kStdImageNew, 500, ToolButton::kStateEnabled, ToolButton::kStyleCheck});
    bar->AddButton({0, 0, ToolButton::kStateEnabled, ToolButton::kStyleSeparator});
    bar->AddButton({platform::kStdImageOpen, 501, ToolButton::kStateEnabled, ToolButton::kStyleCheck});
    bar->SetButtonState(501, ToolButton::kStateChecked | ToolButton::kStateEnabled);
    bar->SetButtonState(500, 0);
    EXPECT_EQ(bar->ButtonState(501), ToolButton::kStateChecked | ToolButton::kStateEnabled);
    EXPECT_EQ(bar->ButtonState(500), 0);
    EXPECT_EQ(bar->ButtonState(999), 0) << "no such button";

    // Minimised into the task bar, restored from there; shown all along.
    System().SendMessage(window, platform::kWmSysCommand, platform::kScMinimize, 0);
    EXPECT_TRUE(native->IsMinimized());
    EXPECT_TRUE(native->IsVisible());
    System().SendMessage(window, platform::kWmSysCommand, platform::kScRestore, 0);
    EXPECT_FALSE(native->IsMinimized());
    EXPECT_TRUE(native->IsVisible());
}
