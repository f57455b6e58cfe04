/*
 * Manages the windows and messages of one loop thread. CreateWindow takes the windows that
 * MakeWindow builds, registers their handles and drives them through Dispatch, which counts its
 * nesting in m_nDepth. Destroyed windows wait in m_Destroyed until no dispatch is running. Other
 * threads can post or send through a queue guarded by m_Mutex. Nested message, modal and pump
 * loops share RunTurns, and ModalRun, InputBlock and the end steps decide which windows take input
 * and when deferred work runs. Focus, activation and key ownership are tracked here, so the key
 * and input routing only delivers input that the tracked state allows.
 */
#include "platform/window/WindowSystem.h"

#include "platform/core/Cp932.h"

#include <algorithm>

namespace platform
{

// The thread that constructs the system is taken as its loop thread until an outermost
// RunMessageLoop records its own thread instead.
WindowSystem::WindowSystem() : m_LoopThread(std::this_thread::get_id())
{
}

WindowSystem::~WindowSystem()
{
    // A backend calls Shutdown in its own destructor, while its native side still works; this is the last resort.
    Shutdown();
    // Blocks that outlive the system are detached, and their destructors then leave it alone.
    for (InputBlock* block : m_Blocks)
    {
        block->m_pSystem = nullptr;
    }
}

// ---- windows ----

WindowHandle WindowSystem::CreateWindow(const WindowCreateParams& params)
{
    // A child needs a parent that resolves in this system.
    if ((params.m_nStyle & kWsChild) && !Resolve(params.m_hParent))
    {
        return nullptr;
    }
    std::unique_ptr<NativeWindow> window = MakeWindow(params);
    if (!window)
    {
        return nullptr;
    }
    NativeWindow* raw = window.get();
    // The creation counter is what InputBlock compares against. For a block made when m_nMade was
    // 5, windows 1 to 5 lie below it and window 6, such as the dialog itself, takes input.
    raw->m_nMadeAt = ++m_nMade;
    // Registered before kWmCreate is dispatched, so the create handler can already resolve and
    // message the window.
    raw->m_hHandle = handles::Register(raw, this);
    WindowHandle handle = raw->m_hHandle;
    m_Windows.push_back(std::move(window));
    // A create handler that returns -1 refuses the window: it is destroyed and creation fails.
    if (Dispatch(handle, kWmCreate, 0, params.m_nCreateParam) == -1)
    {
        DestroyWindow(handle);
        return nullptr;
    }
    // Every step from here on dispatches into handlers that may destroy the window, so it is
    // resolved again after each one.
    if (!Resolve(handle))
    {
        return nullptr; // destroyed by its own create handler
    }
    // The track sizes are applied before the first kWmSize, so the size reported below is already
    // the adjusted one.
    FollowTrackSizes(handle);
    if (!Resolve(handle))
    {
        return nullptr;
    }
    Rect client = raw->ClientRect();
    // Width goes in the low 16 bits of lParam and height in the high 16 bits.
    Dispatch(handle, kWmSize, 0, MakeLParam(client.m_nWidth, client.m_nHeight));
    if ((params.m_nStyle & kWsVisible) && Resolve(handle))
    {
        raw->Show(true);
    }
    return Resolve(handle) ? handle : nullptr;
}

// The handler fills a zeroed record; any field it leaves alone stays 0.
MinMaxInfo WindowSystem::TrackSizes(WindowHandle window)
{
    MinMaxInfo info;
    Dispatch(window, kWmGetMinMaxInfo, 0, reinterpret_cast<intptr_t>(&info));
    return info;
}

void WindowSystem::FollowTrackSizes(WindowHandle window)
{
    NativeWindow* native = Resolve(window);
    // Only top-level windows follow track sizes.
    if (!native || native->IsChild())
    {
        return;
    }
    MinMaxInfo info = TrackSizes(window);
    // The window's procedure may have destroyed it.
    if (Resolve(window) == native)
    {
        native->FollowTrackSizes(info);
    }
}

bool WindowSystem::IsWindow(WindowHandle window) const
{
    // A null handle, or a handle of another system, is not a window of this one.
    return window && SystemOfWindow(window) == this;
}

NativeWindow* WindowSystem::Resolve(WindowHandle window) const
{
    NativeWindow* native = ResolveWindow(window);
    // The shared registry also holds windows of other systems; only this system's windows resolve
    // here.
    return native && &native->System() == this ? native : nullptr;
}

// Returns a snapshot of raw pointers. Destroying a window only moves its owner into m_Destroyed,
// so the snapshot stays usable while handlers destroy or reorder windows, until FreeDestroyed
// runs.
std::vector<NativeWindow*> WindowSystem::Windows() const
{
    std::vector<NativeWindow*> windows;
    windows.reserve(m_Windows.size());
    for (const auto& window : m_Windows)
    {
        windows.push_back(window.get());
    }
    return windows;
}

WindowHandle WindowSystem::GetDlgItem(WindowHandle dialog, int id) const
{
    if (!dialog)
    {
        return nullptr;
    }
    for (const auto& window : m_Windows)
    {
        // The first match in m_Windows order wins; destroyed windows never match.
        if (window->m_bChild && window->m_hParent == dialog && window->m_nId == id && !window->m_bDestroyed)
        {
            return window->m_hHandle;
        }
    }
    return nullptr;
}

std::vector<WindowHandle> WindowSystem::Children(WindowHandle parent) const
{
    std::vector<WindowHandle> children;
    for (const auto& window : m_Windows)
    {
        // A null parent yields an empty list, because top-level windows are not children of
        // nothing.
        if (parent && window->m_bChild && window->m_hParent == parent && !window->m_bDestroyed)
        {
            children.push_back(window->m_hHandle);
        }
    }
    return children;
}

void WindowSystem::SetWindowOrder(WindowHandle window, WindowHandle after)
{
    NativeWindow* native = Resolve(window);
    // Ordering a window after itself does nothing.
    if (!native || window == after)
    {
        return;
    }
    // A window that resolves is still in m_Windows, so this search finds it.
    auto it = std::find_if(m_Windows.begin(), m_Windows.end(), [&](const auto& w) { return w.get() == native; });
    std::unique_ptr<NativeWindow> moving = std::move(*it);
    m_Windows.erase(it);
    auto at = m_Windows.end();
    // A live after window puts it just behind that one. Otherwise it goes in front of its first
    // sibling, meaning the same child flag and parent, or at the end when it has no sibling.
    if (NativeWindow* before = Resolve(after))
    {
        at = std::find_if(m_Windows.begin(), m_Windows.end(), [&](const auto& w) { return w.get() == before; }) + 1;
    }
    else
    {
        // First among its siblings.
        at = std::find_if(m_Windows.begin(), m_Windows.end(), [&](const auto& w) {
            return w->m_bChild == native->m_bChild && w->m_hParent == native->m_hParent;
        });
    }
    m_Windows.insert(at, std::move(moving));
}

bool WindowSystem::IsWithin(WindowHandle window, WindowHandle ancestor) const
{
    if (!ancestor)
    {
        return false;
    }
    // The walk follows parents only while the window is a child, so an owner of a top-level window
    // is not an ancestor. A window counts as within itself.
    for (NativeWindow* native = Resolve(window); native; native = native->m_bChild ? Resolve(native->m_hParent) : nullptr)
    {
        if (native->m_hHandle == ancestor)
        {
            return true;
        }
    }
    return false;
}

WindowHandle WindowSystem::TopLevelOf(WindowHandle window) const
{
    NativeWindow* native = Resolve(window);
    // Stops at a child whose parent no longer resolves, and returns that child.
    while (native && native->m_bChild)
    {
        NativeWindow* parent = Resolve(native->m_hParent);
        if (!parent)
        {
            break;
        }
        native = parent;
    }
    return native ? native->m_hHandle : nullptr;
}

bool WindowSystem::DestroyWindow(WindowHandle window)
{
    NativeWindow* native = Resolve(window);
    if (!native || native->m_bDestroyed)
    {
        return false;
    }
    // The focus leaves first, as it does when a window goes.
    if (m_hFocus && IsWithin(m_hFocus, window))
    {
        SendFocusChange(m_hFocus, nullptr);
    }
    if (m_hActive == window)
    {
        m_hActive = nullptr;
    }
    std::vector<NativeWindow*> gone;
    // Collects the whole tree, marking each window destroyed and sending it kWmDestroy.
    DestroyTree(native, gone);
    for (NativeWindow* each : gone)
    {
        // Unregistered first, so nothing can resolve the window from here on.
        handles::Unregister(each->m_hHandle);
        auto it = std::find_if(m_Windows.begin(), m_Windows.end(), [&](const auto& w) { return w.get() == each; });
        if (it != m_Windows.end())
        {
            // Kept alive in m_Destroyed rather than freed: a handler further up the stack may
            // still be running inside this window.
            m_Destroyed.push_back(std::move(*it));
            m_Windows.erase(it);
        }
        // Out of the registry before it is hidden: nothing the hiding sets off may reach it.
        each->Retire();
    }
    return true;
}

void WindowSystem::DestroyTree(NativeWindow* window, std::vector<NativeWindow*>& gone)
{
    // The flag is set before kWmDestroy, so a re-entrant DestroyWindow returns false and the loop
    // below does not come back to this window.
    window->m_bDestroyed = true;
    Dispatch(window->m_hHandle, kWmDestroy, 0, 0);
    // Its children, and the top-level windows it owns, go with it.
    for (NativeWindow* other : Windows())
    {
        // m_hParent holds both a child's parent and a top-level window's owner, so owned popups go
        // along too. The Resolve check skips windows already unregistered.
        if (other->m_hParent == window->m_hHandle && !other->m_bDestroyed && Resolve(other->m_hHandle))
        {
            DestroyTree(other, gone);
        }
    }
    // Children before their parents: they are freed in this order.
    gone.push_back(window);
}

void WindowSystem::FreeDestroyed()
{
    // Only outside every dispatch: a destroyed window may still be inside its own handlers.
    if (m_nDepth != 0)
    {
        return;
    }
    std::vector<std::unique_ptr<NativeWindow>> gone;
    // Swapped out first, so windows destroyed by these destructors land in a fresh list for the
    // next call.
    gone.swap(m_Destroyed);
    for (auto& window : gone)
    {
        // Freed in the order they were destroyed, children before their parents.
        window.reset();
    }
}

void WindowSystem::Shutdown()
{
    // Destroying a top-level window also takes its children and its owned windows.
    for (NativeWindow* window : Windows())
    {
        if (!window->m_bChild && !window->m_bDestroyed)
        {
            DestroyWindow(window->m_hHandle);
        }
    }
    // Children whose parent went some other way.
    while (!m_Windows.empty())
    {
        // Each call removes at least the front window, so the loop shrinks the list.
        DestroyWindow(m_Windows.front()->m_hHandle);
    }
    {
        std::lock_guard lock(m_Mutex);
        // From now on, SendMessage from other threads returns 0 at once instead of waiting.
        m_bLoopEnded = true;
    }
    // Releases threads already blocked in SendMessage.
    AnswerWaitingSenders();
    int depth = m_nDepth;
    // The depth is cleared for the moment so that FreeDestroyed frees even when Shutdown is called
    // from inside a dispatch; it is restored right after.
    m_nDepth = 0;
    FreeDestroyed();
    m_nDepth = depth;
}

// ---- messages ----

intptr_t WindowSystem::Dispatch(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    NativeWindow* native = Resolve(window);
    if (!native)
    {
        return 0;
    }
    // The character filter may veto a character. It may also destroy the window, so the window is
    // resolved again.
    if (message == kWmChar && native->m_CharFilter)
    {
        // A copy, so the filter may replace or clear m_CharFilter while it runs.
        CharFilter filter = native->m_CharFilter;
        if (!filter(window, static_cast<uint32_t>(wParam)) || !(native = Resolve(window)))
        {
            return 0;
        }
    }
    ++m_nDepth;
    // Copied for the same reason. A window without a procedure gets DefaultProcedure.
    WindowProcedure procedure = native->m_pProcedure;
    intptr_t result = procedure ? procedure(window, message, wParam, lParam)
                                : DefaultProcedure(window, message, wParam, lParam);
    --m_nDepth;
    return result;
}

intptr_t WindowSystem::DefaultProcedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    NativeWindow* native = Resolve(window);
    if (!native)
    {
        return 0;
    }
    if (message == kWmClose)
    {
        // By default a close destroys the window.
        DestroyWindow(window);
        return 0;
    }
    if (message == kWmSysCommand && !native->IsChild())
    {
        // The low four bits are masked off, so 0xF032, for example, still counts as kScMaximize.
        switch (wParam & 0xFFF0)
        {
        case kScMaximize:
            if (!(native->Style() & kWsMaximize))
            {
                // The restore rectangle is saved only when the window is not yet maximized, so a
                // repeated maximize keeps the original one.
                native->m_RestoreRect = native->WindowRect();
                native->SetStyle(native->Style() | kWsMaximize);
                native->SetWindowRect(DesktopRect());
            }
            return 0;
        case kScMinimize:
            native->SetMinimized(true);
            return 0;
        case kScRestore:
            if (native->IsMinimized())
            {
                native->SetMinimized(false);
            }
            else if (native->Style() & kWsMaximize)
            {
                native->SetStyle(native->Style() & ~kWsMaximize);
                native->SetWindowRect(native->m_RestoreRect);
            }
            return 0;
        case kScClose:
            // Goes through kWmClose, so a procedure can refuse the close.
            SendMessage(window, kWmClose, 0, 0);
            return 0;
        default:
            break;
        }
    }
    return native->ClassDefault(message, wParam, lParam);
}

bool WindowSystem::PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // Unknown handles fail; a window of another system is posted to that system.
    WindowSystem* owner = SystemOfWindow(window);
    if (!owner)
    {
        return false;
    }
    if (owner != this)
    {
        return owner->PostMessage(window, message, wParam, lParam);
    }
    {
        std::lock_guard lock(m_Mutex);
        // A null reply marks a post: Handle gives it pretranslation and sends no answer.
        m_Queue.push_back({{window, message, wParam, lParam}, nullptr});
    }
    WakeLoop();
    return true;
}

intptr_t WindowSystem::SendMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    WindowSystem* owner = SystemOfWindow(window);
    if (!owner)
    {
        return 0;
    }
    if (owner != this)
    {
        return owner->SendMessage(window, message, wParam, lParam);
    }
    // On the loop thread the message is dispatched directly; queueing it would wait on the thread
    // that is waiting.
    if (OnLoopThread())
    {
        return Dispatch(window, message, wParam, lParam);
    }
    // Shared, because both Handle and AnswerWaitingSenders may be the one that sets the value.
    auto reply = std::make_shared<std::promise<intptr_t>>();
    std::future<intptr_t> result = reply->get_future();
    {
        std::lock_guard lock(m_Mutex);
        // Nobody would answer: after a quit, or once the loop is over.
        if (m_bQuit || m_bLoopEnded)
        {
            return 0;
        }
        m_Queue.push_back({{window, message, wParam, lParam}, reply});
    }
    WakeLoop();
    // Blocks until the loop handles the message, or until AnswerWaitingSenders answers 0.
    return result.get();
}

void WindowSystem::AnswerWaitingSenders()
{
    std::lock_guard lock(m_Mutex);
    for (auto it = m_Queue.begin(); it != m_Queue.end();)
    {
        if (it->m_Reply)
        {
            // Each waiting sender gets 0; posted messages stay queued.
            it->m_Reply->set_value(0);
            it = m_Queue.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

// ---- loops ----

void WindowSystem::PostQuit(int code)
{
    {
        std::lock_guard lock(m_Mutex);
        // A quit does not empty the queue; the loops only stop taking from it.
        m_bQuit = true;
        m_nQuitCode = code;
    }
    WakeLoop();
}

bool WindowSystem::QuitPending() const
{
    std::lock_guard lock(m_Mutex);
    return m_bQuit;
}

void WindowSystem::WakeLoop()
{
    // Only the first wake since the flag was last cleared calls WakeNative. Every wake notifies
    // m_Posted.
    const bool first = !m_bWakePending.exchange(true);
    // A waiter tests the pending flag under the lock: taking the lock once
    // after setting it means the waiter either saw the flag or is already
    // waiting when the notification comes, so no wake-up is lost.
    {
        std::lock_guard lock(m_Mutex);
    }
    m_Posted.notify_all();
    if (first)
    {
        WakeNative();
    }
}

// Nothing to do here: the base wait below is woken through m_Posted.
void WindowSystem::WakeNative()
{
}

void WindowSystem::WaitForNativeEvents()
{
    std::unique_lock lock(m_Mutex);
    // Wakes on a quit, on queued work or on a pending wake.
    m_Posted.wait(lock, [&] { return m_bQuit || !m_Queue.empty() || m_bWakePending.load(); });
}

void WindowSystem::WaitForWork()
{
    {
        std::lock_guard lock(m_Mutex);
        // Checked under the lock, so the loop never goes to sleep with work already queued.
        if (m_bQuit || !m_Queue.empty())
        {
            return;
        }
    }
    WaitForNativeEvents();
}

bool WindowSystem::TakeOne(Queued& out)
{
    std::lock_guard lock(m_Mutex);
    if (m_Queue.empty())
    {
        return false;
    }
    out = std::move(m_Queue.front());
    m_Queue.pop_front();
    return true;
}

bool WindowSystem::PreTranslated(const WindowMessage& message)
{
    // The innermost loop's own pretranslation takes precedence. The global filter applies only
    // when that loop has none.
    if (!m_Loops.empty() && m_Loops.back().m_PreTranslate)
    {
        PreTranslate step = m_Loops.back().m_PreTranslate;
        return step(message);
    }
    if (m_Filter)
    {
        MessageFilter filter = m_Filter;
        return filter(message.m_hWindow, message.m_nMessage, message.m_wParam, message.m_lParam);
    }
    return false;
}

void WindowSystem::AfterInput()
{
    if (m_AfterInput)
    {
        std::function<void()> step = m_AfterInput;
        step();
    }
}

void WindowSystem::Handle(Queued& queued)
{
    const WindowMessage& message = queued.m_Message;
    // Sent messages skip pretranslation and always get their result back.
    if (queued.m_Reply)
    {
        queued.m_Reply->set_value(Dispatch(message.m_hWindow, message.m_nMessage, message.m_wParam, message.m_lParam));
    }
    else if (!PreTranslated(message))
    {
        Dispatch(message.m_hWindow, message.m_nMessage, message.m_wParam, message.m_lParam);
    }
    AfterInput();
}

void WindowSystem::DrainPosted()
{
    Queued queued;
    // Nothing more for a modal run that is ending: what waits is for the loop around it.
    while (!QuitPending() && !(ModalRunsEnding() && !m_ModalRuns.empty()) && TakeOne(queued))
    {
        Handle(queued);
        RunEndSteps();
    }
}

void WindowSystem::RunTurns(const std::function<bool()>& stop, const std::function<bool()>& idle)
{
    // End steps that could not run before get a chance before the first turn.
    RunEndSteps();
    while (!stop())
    {
        PollNativeEvents();
        AfterInput();
        RunEndSteps();
        if (stop())
        {
            break;
        }
        Queued queued;
        bool took = TakeOne(queued);
        if (took)
        {
            Handle(queued);
        }
        FreeDestroyed();
        RunEndSteps();
        // Keeps turning without sleeping while messages arrive or idle asks for more.
        if (took || (idle && idle()))
        {
            continue;
        }
        // Sleeps only when there is no message and no idle work.
        WaitForWork();
        AfterInput();
    }
}

int WindowSystem::RunMessageLoop(const std::function<bool()>& idle, PreTranslate preTranslate)
{
    // Only the outermost loop records the loop thread and reopens the system to senders.
    bool outermost = m_Loops.empty();
    if (outermost)
    {
        m_LoopThread = std::this_thread::get_id();
        std::lock_guard lock(m_Mutex);
        m_bLoopEnded = false;
    }
    m_Loops.push_back({std::move(preTranslate)});
    // Nested loops also stop at a quit, because only the outermost clears it.
    RunTurns([&] { return QuitPending(); }, idle);
    m_Loops.pop_back();
    int code = 0;
    {
        std::lock_guard lock(m_Mutex);
        // Every loop returns the quit code; inner loops leave the quit set, so the loops around
        // them unwind as well.
        code = m_nQuitCode;
        // Only the outermost loop takes the quit; an inner one leaves it for the loops around it.
        if (outermost)
        {
            m_bQuit = false;
            m_bLoopEnded = true;
        }
    }
    if (outermost)
    {
        AnswerWaitingSenders();
    }
    return code;
}

bool WindowSystem::RunModalLoop(const std::function<bool()>& ended, PreTranslate preTranslate)
{
    ModalRun run(*this);
    m_Loops.push_back({std::move(preTranslate)});
    bool done = false;
    // Short-circuit order: ended() is not asked once the run has ended, and done records only
    // ended()'s own answer.
    RunTurns([&] { return run.Ended() || (done = ended()) || QuitPending(); }, nullptr);
    m_Loops.pop_back();
    // True only when ended() finished the loop and the run was not ended from outside.
    return done && !run.Ended();
}

void WindowSystem::PumpMessages()
{
    // An empty entry hides the outer loop's pretranslation, so PreTranslated falls back to the
    // global filter.
    m_Loops.push_back({});
    PollNativeEvents();
    AfterInput();
    RunEndSteps();
    Queued queued;
    // Stops early while open runs are ending, leaving the rest of the queue to the loop around
    // them.
    while (!(ModalRunsEnding() && !m_ModalRuns.empty()) && TakeOne(queued))
    {
        Handle(queued);
        PollNativeEvents();
        AfterInput();
        RunEndSteps();
    }
    m_Loops.pop_back();
    FreeDestroyed();
}

// ---- the end of the modal runs ----

WindowSystem::ModalRun::ModalRun(WindowSystem& system, std::function<void()> end)
    : m_System(system), m_End(std::move(end)), m_bEnded(system.ModalRunsEnding())
{
    // A run begun while the runs are ending starts out ended.
    m_System.m_ModalRuns.push_back(this);
}

WindowSystem::ModalRun::~ModalRun()
{
    auto& runs = m_System.m_ModalRuns;
    // Runs may end in any order; each removes only itself.
    runs.erase(std::remove(runs.begin(), runs.end(), this), runs.end());
}

void WindowSystem::EndModalRuns(std::function<void()> then)
{
    // With no step given and none queued, an empty step is queued, so the list is never empty
    // after this call.
    if (then)
    {
        m_EndSteps.push_back(std::move(then));
    }
    else if (m_EndSteps.empty())
    {
        m_EndSteps.push_back([] {});
    }
    EndNativeLoops();
    // The innermost first; an end may close runs inside it, which leave the list as they go.
    for (size_t i = m_ModalRuns.size(); i-- > 0;)
    {
        // An end callback may close runs inside it, shrinking the list, so the index is checked
        // again each time.
        if (i >= m_ModalRuns.size())
        {
            continue;
        }
        ModalRun* run = m_ModalRuns[i];
        if (run->m_bEnded)
        {
            continue;
        }
        // Set before the callback, so a re-entrant EndModalRuns skips this run.
        run->m_bEnded = true;
        if (run->m_End)
        {
            // Moved out, so the callback runs once.
            std::function<void()> end = std::move(run->m_End);
            end();
        }
    }
    // A loop asleep in a native wait looks at its runs again.
    WakeLoop();
}

void WindowSystem::EndModalRunsForGood()
{
    m_bModalRunsEndedForGood = true;
    EndModalRuns(nullptr);
}

void WindowSystem::RunEndSteps()
{
    // Steps wait until no run is open and no dispatch is running.
    if (m_EndSteps.empty() || !m_ModalRuns.empty() || m_nDepth != 0)
    {
        return;
    }
    std::vector<std::function<void()>> steps;
    // Swapped out, so steps queued by these steps wait for the next call.
    steps.swap(m_EndSteps);
    for (std::function<void()>& step : steps)
    {
        step();
    }
}

// ---- which windows take input ----

WindowSystem::InputBlock::InputBlock(WindowSystem& system) : m_pSystem(&system), m_nMadeBefore(system.m_nMade)
{
    // m_nMadeBefore holds the creation count at this moment, so every window made so far lies
    // below the block.
    system.m_Blocks.push_back(this);
    system.InputBlocksChanged();
}

WindowSystem::InputBlock::~InputBlock()
{
    // Skips the cleanup when the system is already gone.
    if (!m_pSystem)
    {
        return;
    }
    auto& blocks = m_pSystem->m_Blocks;
    blocks.erase(std::remove(blocks.begin(), blocks.end(), this), blocks.end());
    m_pSystem->InputBlocksChanged();
}

bool WindowSystem::IsBlocked(WindowHandle window) const
{
    const NativeWindow* top = Resolve(TopLevelOf(window));
    if (!top)
    {
        return false;
    }
    // The blocks may end in any order: the one made last among those left decides.
    uint64_t below = 0;
    for (const InputBlock* block : m_Blocks)
    {
        below = std::max(below, block->m_nMadeBefore);
    }
    return top->m_nMadeAt <= below;
}

bool WindowSystem::TakesInput(WindowHandle window) const
{
    const NativeWindow* top = Resolve(TopLevelOf(window));
    return top && !top->m_bDestroyed && top->IsEnabled() && !IsBlocked(top->m_hHandle);
}

bool WindowSystem::RequestClose(WindowHandle window)
{
    NativeWindow* native = Resolve(window);
    // Only live top-level windows that take input can be asked to close.
    if (!native || native->m_bChild || native->m_bDestroyed || !TakesInput(window))
    {
        return false;
    }
    SendMessage(window, kWmClose, 0, 0);
    return true;
}

// ---- focus and activation ----

void WindowSystem::SendFocusChange(WindowHandle from, WindowHandle to)
{
    // The new focus is stored before any message is sent, so handlers already see it.
    m_hFocus = to;
    if (NativeWindow* top = Resolve(TopLevelOf(to)))
    {
        top->m_hLastFocus = to;
    }
    if (from && Resolve(from))
    {
        Dispatch(from, kWmKillFocus, HandleParam(to), 0);
    }
    // The kill-focus handler may have moved the focus elsewhere; then no set-focus is sent.
    if (m_hFocus == to)
    {
        if (NativeWindow* native = Resolve(to))
        {
            native->FollowFocus();
            Dispatch(to, kWmSetFocus, HandleParam(from), 0);
        }
    }
}

void WindowSystem::ChangeActive(WindowHandle top)
{
    if (top == m_hActive)
    {
        return;
    }
    WindowHandle old = m_hActive;
    // Stored first, so the deactivation handler sees the new active window.
    m_hActive = top;
    if (Resolve(old))
    {
        Dispatch(old, kWmActivate, kWaInactive, static_cast<intptr_t>(HandleParam(top)));
    }
    // Activation is sent only if no handler changed the active window meanwhile.
    if (NativeWindow* native = Resolve(top); native && m_hActive == top)
    {
        native->FollowActivation();
        Dispatch(top, kWmActivate, kWaActive, static_cast<intptr_t>(HandleParam(old)));
    }
}

void WindowSystem::SetFocus(WindowHandle window)
{
    // A null window is allowed and clears the focus; a window that does not resolve is ignored.
    if ((window && !Resolve(window)) || window == m_hFocus)
    {
        return;
    }
    if (window)
    {
        // Activating the top-level window runs handlers that may already set the focus or destroy
        // the window.
        ChangeActive(TopLevelOf(window));
        if (!Resolve(window) || m_hFocus == window)
        {
            return;
        }
    }
    SendFocusChange(m_hFocus, window);
}

void WindowSystem::SetActiveWindow(WindowHandle window)
{
    WindowHandle top = TopLevelOf(window);
    // A non-null window without a live top-level window is ignored.
    if (window && !top)
    {
        return;
    }
    if (top && top == m_hActive)
    {
        // The native side is asked again: it may have activated a window it
        // showed meanwhile, and not yet said so.
        if (NativeWindow* native = Resolve(top))
        {
            native->FollowActivation();
        }
    }
    ChangeActive(top);
    // With no active window, the focus goes too.
    if (!top)
    {
        if (m_hFocus)
        {
            SendFocusChange(m_hFocus, nullptr);
        }
        return;
    }
    // The newly active window gets back the control it had the focus in.
    if (m_hActive == top && !(m_hFocus && IsWithin(m_hFocus, top)))
    {
        NativeWindow* native = Resolve(top);
        // The control focused last in this window, or the window itself when that control is gone
        // or has moved out of it.
        WindowHandle want = native ? native->m_hLastFocus : nullptr;
        if (!want || !IsWithin(want, top))
        {
            want = top;
        }
        SendFocusChange(m_hFocus, want);
    }
}

WindowHandle WindowSystem::RememberedFocus(WindowHandle top) const
{
    const NativeWindow* native = Resolve(top);
    // Answers only for a top-level window, and only while the remembered control still resolves.
    return native && !native->m_bChild && Resolve(native->m_hLastFocus) ? native->m_hLastFocus : WindowHandle{};
}

void WindowSystem::RememberFocus(WindowHandle control)
{
    // Both the control and its top-level window must resolve.
    if (NativeWindow* top = Resolve(TopLevelOf(control)); top && Resolve(control))
    {
        top->m_hLastFocus = control;
    }
}

WindowHandle WindowSystem::EnabledPopupOf(WindowHandle window,
                                          const std::function<bool(const NativeWindow&)>& passOver) const
{
    // A snapshot, because TakesInput and passOver may run code that changes the windows.
    std::vector<NativeWindow*> windows = Windows();
    // The window's own popups first, then those of its owner, and so on up.
    for (NativeWindow* owner = Resolve(window); owner; owner = Resolve(owner->Parent()))
    {
        // The last one made is the innermost.
        for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        {
            NativeWindow* candidate = *it;
            // Skips children, destroyed, blocked, disabled and hidden windows, and any the caller
            // chooses to pass over.
            if (candidate == owner || candidate->IsChild() || candidate->IsDestroyed() ||
                !TakesInput(candidate->Handle()) || !candidate->IsVisible() || (passOver && passOver(*candidate)))
            {
                continue;
            }
            // The candidate counts when the owner appears anywhere up its owner chain. The reverse
            // walk returns the match latest in m_Windows order.
            for (NativeWindow* up = Resolve(candidate->Parent()); up; up = Resolve(up->Parent()))
            {
                if (up == owner)
                {
                    return candidate->Handle();
                }
            }
        }
    }
    // No popup anywhere up the owner chain.
    return nullptr;
}

void WindowSystem::SetAppActive(bool active)
{
    // Repeating the same state does nothing.
    if (m_bAppActive == active)
    {
        return;
    }
    m_bAppActive = active;
    if (!active)
    {
        // Keys let go while another program is active never come back as key-ups.
        m_HeldKeys.reset();
        m_HeldFromBefore.reset();
        // Key ownership is cleared along with the held keys.
        m_KeyOwners.fill({});
    }
    // Only top-level windows get kWmActivateApp.
    for (NativeWindow* window : Windows())
    {
        if (!window->m_bChild)
        {
            Dispatch(window->m_hHandle, kWmActivateApp, active ? 1 : 0, 0);
        }
    }
}

// ---- keys and characters ----

void WindowSystem::KeysDownAtActivation(const KeySet& down)
{
    for (size_t key = 0; key < down.size(); ++key)
    {
        // A key whose press the now-active window saw keeps its state and owner.
        const bool seenByActive = m_HeldKeys.test(key) && m_KeyOwners[key] && m_KeyOwners[key] == m_hActive;
        if (down.test(key) && seenByActive)
        {
            continue;
        }
        // Every other key takes the reported state and is marked held from before. Such a key has
        // no owner, so its messages reach no window until it is released.
        m_HeldKeys.set(key, down.test(key));
        m_HeldFromBefore.set(key, down.test(key));
        m_KeyOwners[key] = {};
    }
}

void WindowSystem::KeysDownNow(const KeySet& down)
{
    // Keys held from before that are now up count as released.
    const KeySet released = m_HeldFromBefore & ~down;
    m_HeldKeys &= ~released;
    m_HeldFromBefore &= ~released;
}

bool WindowSystem::KeyReaches(WindowHandle top, bool toolkitWindow, uint32_t message, uintptr_t key, intptr_t lParam)
{
    // Keys beyond the set, and messages other than key-down and key-up, always pass.
    if (key >= m_HeldKeys.size() || (message != kWmKeyDown && message != kWmKeyUp))
    {
        return true;
    }
    const bool repeat = (lParam & kKeyRepeat) != 0;
    // A fresh press makes the key belong to the window it reaches.
    if (message == kWmKeyDown && !repeat && !m_HeldFromBefore.test(key))
    {
        // A press: the key is the window's that it reaches (none for a window of the toolkit's own).
        m_HeldKeys.set(key);
        m_KeyOwners[key] = top;
        return true;
    }
    // A window of the toolkit's own has no handle: it has the keys that no window of the system saw go down.
    const bool owned = !m_HeldFromBefore.test(key) &&
                       (toolkitWindow ? !m_KeyOwners[key] : m_KeyOwners[key] && m_KeyOwners[key] == top);
    // For example: a key pressed while A was active is owned by A. A later key-up routed to B
    // returns false and still releases the key.
    if (message == kWmKeyDown)
    {
        m_HeldKeys.set(key);
    }
    else if (!repeat)
    {
        // Released (an auto-repeat's key-up, as some toolkits send one, releases nothing).
        m_HeldKeys.reset(key);
        m_HeldFromBefore.reset(key);
        m_KeyOwners[key] = {};
    }
    return owned;
}

bool WindowSystem::KeyForToolkitWindow(uint32_t message, uintptr_t key, intptr_t lParam)
{
    // An empty handle stands for the toolkit's own windows.
    return KeyReaches({}, true, message, key, lParam);
}

bool WindowSystem::RouteKey(WindowHandle target, uint32_t message, uintptr_t key, intptr_t lParam)
{
    // A key that arrived at a top-level window goes to the control focused in it.
    NativeWindow* native = Resolve(target);
    // A top-level target, or one that does not resolve, is redirected to the focused control
    // inside it. For an unknown target, the active window is used instead.
    if (!native || !native->m_bChild)
    {
        WindowHandle top = native ? target : m_hActive;
        if (m_hFocus && (!top || IsWithin(m_hFocus, top)))
        {
            target = m_hFocus;
        }
        else
        {
            target = top;
        }
    }
    // A key that belongs to another window, or to none, goes nowhere, and types nothing.
    const WindowHandle top = Resolve(target) && TakesInput(target) ? TopLevelOf(target) : WindowHandle{};
    // A key owned elsewhere is swallowed; true reports it as consumed.
    if (!KeyReaches(top, false, message, key, lParam))
    {
        return true;
    }
    // Nothing to deliver to: the key is reported as not consumed.
    if (!Resolve(target))
    {
        return false;
    }
    // A key for a window below a modal run goes nowhere, and types nothing.
    if (!TakesInput(target))
    {
        return true;
    }
    WindowMessage routed{target, message, key, lParam};
    // The observer sees every routed key, whether it was consumed or not.
    bool consumed = PreTranslated(routed);
    if (m_KeyObserver)
    {
        KeyObserver observer = m_KeyObserver;
        observer(routed);
    }
    if (!consumed)
    {
        Dispatch(target, message, key, lParam);
    }
    return consumed;
}

void WindowSystem::RouteChar(WindowHandle window, uint32_t code)
{
    // Goes through Dispatch, so the window's character filter applies.
    Dispatch(window, kWmChar, code, 0);
}

void WindowSystem::CommitText(WindowHandle window, std::string_view text)
{
    NativeWindow* native = Resolve(window);
    if (!native)
    {
        return;
    }
    // The commit hook may take the whole text, so no characters are routed.
    if (native->m_ImeCommit)
    {
        ImeCommitHook hook = native->m_ImeCommit;
        if (hook(window, text))
        {
            return;
        }
    }
    for (size_t pos = 0; pos < text.size();)
    {
        size_t length = Cp932CharLength(text, pos);
        uint32_t code = static_cast<unsigned char>(text[pos]);
        if (length == 2)
        {
            // A two-byte character travels as one code, lead byte high: bytes 0x82 and 0xA0 give
            // 0x82A0.
            code = code << 8 | static_cast<unsigned char>(text[pos + 1]);
        }
        RouteChar(window, code);
        // Advances at least one byte, so a length of 0 cannot stall the loop.
        pos += std::max<size_t>(length, 1);
    }
}

void WindowSystem::DeliverInput(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // Timer messages reach even blocked windows; other input reaches only windows that take input.
    if (message != kWmTimer && !TakesInput(window))
    {
        return;
    }
    if (!PreTranslated({window, message, wParam, lParam}))
    {
        Dispatch(window, message, wParam, lParam);
    }
}

bool PostWindowMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    WindowSystem* system = SystemOfWindow(window);
    // The free functions go through the window's own system. An unknown handle gives false or 0.
    return system && system->PostMessage(window, message, wParam, lParam);
}

intptr_t SendWindowMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    WindowSystem* system = SystemOfWindow(window);
    return system ? system->SendMessage(window, message, wParam, lParam) : 0;
}

intptr_t DefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    WindowSystem* system = SystemOfWindow(window);
    // Unknown windows get 0 without any default handling.
    return system ? system->DefaultProcedure(window, message, wParam, lParam) : 0;
}

} // namespace platform
