/*
 * Test window backend: windows keep only their model state, and input fed from any thread waits in
 * queues under one mutex until the loop thread polls. Each feed call queues its input and then
 * wakes the loop. A poll first drains author input, delivering it through the same core calls a
 * real backend makes and recording what reached a window, and then drains fed keys. Pop-up menus
 * record what was shown and answer with the scripted choice as a posted command.
 */
#include "platform/window/DummyWindowSystem.h"

#include "platform/window/ButtonModel.h"

#include <utility>

namespace platform
{

void DummyWindow::Present(const PixelView& image, int x, int y)
{
    StorePicture(image, x, y);
}

void DummyWindow::TrackPopupMenu(const Menu& menu, Point screen, WindowHandle target)
{
    m_LastPopup = menu;
    m_LastPopupAt = screen;
    // DummyWindowSystem::MakeWindow makes these windows with itself as their system.
    int choice = static_cast<DummyWindowSystem&>(System()).PopupChoice();
    // A choice of 0 means the menu was dismissed, so nothing is posted.
    if (choice != 0)
    {
        // The command is posted, so it arrives on a later dispatch, and with no target it goes to
        // this window.
        System().PostMessage(target ? target : Handle(), kWmCommand, MakeWParam(choice, 0), 0);
    }
}

DummyWindowSystem::DummyWindowSystem() = default;

DummyWindowSystem::~DummyWindowSystem()
{
    Shutdown();
}

std::unique_ptr<NativeWindow> DummyWindowSystem::MakeWindow(const WindowCreateParams& params)
{
    return std::make_unique<DummyWindow>(*this, params);
}

void DummyWindowSystem::FeedKey(uint32_t key, intptr_t modifiers, uint32_t character)
{
    {
        // The lock is released before WakeLoop, so the woken loop can take the queue at once.
        std::lock_guard lock(m_InputMutex);
        m_Input.push_back({key, modifiers, character});
    }
    WakeLoop();
}

void DummyWindowSystem::FeedAuthorInput(const AuthorInput& input)
{
    {
        std::lock_guard lock(m_InputMutex);
        m_AuthorInput.push_back(input);
    }
    WakeLoop();
}

std::vector<AuthorInput> DummyWindowSystem::TakeAuthorInputTaken()
{
    // Hands back what was gathered and leaves the list empty for the next round.
    return std::exchange(m_AuthorInputTaken, {});
}

std::vector<WindowHandle> DummyWindowSystem::TopLevelWindows() const
{
    std::vector<WindowHandle> tops;
    for (NativeWindow* window : Windows())
    {
        if (!window->IsChild())
        {
            tops.push_back(window->Handle());
        }
    }
    return tops;
}

bool DummyWindowSystem::Deliver(const AuthorInput& input)
{
    // As a backend's event filter: nothing reaches a window that takes no input, nor a disabled control.
    NativeWindow* window = Resolve(input.m_hWindow);
    // Input that reaches no window returns false, so the poll does not record it as taken.
    if (!window || !TakesInput(input.m_hWindow) || !window->IsEnabled())
    {
        return false;
    }
    WindowHandle handle = input.m_hWindow;
    switch (input.m_Action)
    {
    case AuthorAction::Click:
        if (auto* button = ModelOf<ButtonModel>(handle))
        {
            button->UserClick();
        }
        else
        {
            // The button-down and button-up both carry the same client point, with the left button
            // flagged only on the down.
            intptr_t at = MakeLParam(input.m_At.m_nX, input.m_At.m_nY);
            DeliverInput(handle, kWmLButtonDown, kMkLButton, at);
            DeliverInput(handle, kWmLButtonUp, 0, at);
        }
        return true;
    case AuthorAction::Key:
        // Addressed to this window rather than to the focus, and without modifiers.
        RouteKey(handle, kWmKeyDown, input.m_nValue, 0);
        RouteKey(handle, kWmKeyUp, input.m_nValue, 0);
        return true;
    case AuthorAction::Command:
        PostMessage(handle, kWmCommand, MakeWParam(static_cast<int>(input.m_nValue), 0), 0);
        return true;
    case AuthorAction::CloseBox:
        // Whether the close counts as taken is whatever RequestClose answers.
        return RequestClose(handle);
    }
    return false;
}

void DummyWindowSystem::PollNativeEvents()
{
    WakeConsumed();
    for (;;)
    {
        // One item is taken under the lock and delivered outside it. Input fed meanwhile, even by
        // a window procedure, is handled in the same poll without waiting on the mutex.
        AuthorInput input;
        {
            std::lock_guard lock(m_InputMutex);
            if (m_AuthorInput.empty())
            {
                break;
            }
            input = m_AuthorInput.front();
            m_AuthorInput.pop_front();
        }
        if (Deliver(input))
        {
            m_AuthorInputTaken.push_back(input);
        }
    }
    for (;;)
    {
        FedKey fed;
        {
            std::lock_guard lock(m_InputMutex);
            if (m_Input.empty())
            {
                return;
            }
            fed = m_Input.front();
            m_Input.pop_front();
        }
        // The character is typed only when the key-down was not consumed and the key has one, and
        // only if some window has the focus.
        if (!RouteKey(nullptr, kWmKeyDown, fed.m_nKey, fed.m_nModifiers) && fed.m_nCharacter != 0)
        {
            if (WindowHandle focus = Focus())
            {
                RouteChar(focus, fed.m_nCharacter);
            }
        }
        // The key-up is routed whether or not the down was consumed.
        RouteKey(nullptr, kWmKeyUp, fed.m_nKey, fed.m_nModifiers);
    }
}

bool DummyWindowSystem::GetCursorPos(Point& screen)
{
    if (m_bCursorFails)
    {
        return false;
    }
    screen = m_Cursor;
    return true;
}

// Fixed numbers, so frame and client sizes in tests do not depend on any desktop.
FrameMetrics DummyWindowSystem::NativeMetrics() const
{
    FrameMetrics m;
    m.m_nCaptionHeight = 19;
    m.m_nSizeFrameWidth = 4;
    m.m_nSizeFrameHeight = 4;
    m.m_nDialogFrameWidth = 3;
    m.m_nDialogFrameHeight = 3;
    m.m_nMenuBarHeight = 19;
    m.m_nHScrollHeight = 16;
    m.m_nVScrollWidth = 16;
    return m;
}

} // namespace platform
