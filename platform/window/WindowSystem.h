#pragma once

// The window core: one backend-neutral part under every window backend (Qt
// for the editor, SDL for the game, the dummy of the tests). A backend only
// makes native windows (NativeWindow.h) and turns native events into the
// core's calls; everything below is the core's and behaves the same on each.
//
// Registry. A window is registered under a WindowHandle (slot + generation,
// WindowHandle.h) when it is made and unregistered the moment it is destroyed,
// so a stale handle never reaches a later window in the same slot. The core
// owns the NativeWindow objects. Destruction sends kWmDestroy to the window,
// then to its children and the windows it owns (parent first), and
// unregisters them all at once; the
// objects are freed only when no dispatch is running (dispatch depth 0), at
// the next turn of a loop or pump, so a window that destroys itself inside
// its own handler is still there when the handler returns.
//
// Children. A window made with kWsChild is a child of m_hParent with the id
// m_nId: the controls of a dialog. GetDlgItem looks among the dialog's own
// children only, so the controls of a nested dialog (a page inside a sheet)
// never answer for the outer dialog's ids.
//
// Messages. SendMessage on the loop thread calls the procedure at once (a
// window without one gets DefaultProcedure). PostMessage from any thread
// queues; a send from another thread queues and waits for the answer, which
// is 0 at once when the window is gone, when a quit was posted, or when the
// outermost loop has ended (a waiting sender is answered 0 then too). Every
// kWmChar passes the window's character filter first, whoever sends it.
//
// Loops. RunMessageLoop(idle, preTranslate) is the program's loop and
// RunModalLoop(ended, preTranslate) the loop of a modal dialog; they nest.
// Each message a loop takes (posted messages, timers, input) goes through the
// innermost loop's pre-translate step (accelerators, dialog navigation) and,
// unless that consumes it, to the window. After whatever may have handled
// input (each native poll or wait of a loop, inside which the backend turns
// native events into calls and native controls act on a click, and each
// message handled from the queue) the after-input step runs, in every loop.
// PostQuit ends every loop: a modal
// loop returns and leaves the quit set, and only the outermost
// RunMessageLoop consumes it and returns its code. Wake-ups of a sleeping
// loop are coalesced: one is pending at most, however many posts arrive.
//
// The end of the modal runs. A modal run is a modal loop, or a run the core
// does not loop itself (ModalRun: a backend's native dialog in a loop of its
// own, a test's scripted answer); they nest inside the handlers that open
// them. EndModalRuns(then) is how the program ends while one may be up: every
// modal run under way ends as cancelled (a modal loop returns false, a
// ModalRun's end is called, innermost first), one started meanwhile ends at
// once, and `then` runs only once no modal run is left and no dispatch is
// under way: in a turn of the program's loop, or in PumpMessages called
// outside every handler. So the windows `then` destroys are never destroyed
// beneath a handler that waits for a modal run to return, and a handler that
// opens one may rely on its object living when the run returns. Before any
// run's end, the backend ends at once every loop its toolkit runs on the loop
// thread on its own, which no run stands for (EndNativeLoops: a pop-up's, a
// drag's, a box a native dialog opens inside itself): a loop inside a run
// would hold that run's return. EndModalRunsForGood is the same for a
// program that ends: no modal run starts again after it.
//
// Which windows take input. One rule, derived whenever it is asked, never
// toggled: a top-level window takes the author's input (a click, a key, the
// wheel, its close box) when the program has not disabled it itself and no
// input block made after it is up. An InputBlock is what a modal run holds
// (a dialog, a box, a file dialog, a mode that puts the other windows aside):
// while it lives, every top-level window made before it takes no input, and
// the windows made while it lives (the dialog itself, the dialogs and boxes
// it opens) do. Blocks end in any order, however deep they nest: what is left
// decides. Backends ask TakesInput before they hand over native input, and
// follow a change through InputBlocksChanged; DeliverInput, RouteKey and
// RequestClose refuse input to a window that takes none on every backend.
//
// Focus and activation. The core keeps the active top-level window and the
// focused window (a control, or a window itself). SetFocus sends kWmKillFocus
// to the old window, then kWmSetFocus to the new one, synchronously; each
// carries the other's handle in wParam. SetActiveWindow sends kWmActivate to
// the old and the new window and gives the new one back the control that had
// the focus in it; asked for the window that is active already, it has the
// backend follow again. Backends report native focus and activation changes
// through the same calls and follow the core's (FollowFocus, FollowActivation).
//
// Keys. A backend hands every key to RouteKey before any native widget sees
// it. The key-down (or key-up) is addressed to the focused window (the
// backend names the target it knows), the innermost loop's pre-translate step
// may consume it, the key observer (the keyboard hook) then sees it, and
// unless consumed it is dispatched to the target. A backend then types the
// key's character through RouteChar (kWmChar through the character filter);
// text committed by an input method goes through CommitText (the window's
// input-method hook, else each character as kWmChar). The core keeps which
// keys are down from the keys routed: a key is down from its key-down to its
// key-up, and every key is up once the program stops being the active one.
//
// A key belongs to the window that saw it go down: the top-level window its
// press reached (none when the press reached no window of the program: a
// window that took no input, a box of the toolkit's own, another program).
// Its auto-repeats (kKeyRepeat) and its key-up reach that window alone;
// anywhere else they go nowhere and type nothing, so a press a box took ends
// with the box and its held repeats never act in the window beneath. A key
// that was down already when a window of the program was activated
// (KeysDownAtActivation) is down from before any window had it: until its
// key-up every key-down of it goes nowhere, with or without the repeat flag.
// Any other key-down without the repeat flag is a press of its own. A window
// of the toolkit's own that no handle names (a box, a file dialog) has the
// keys that went down while it had the keyboard (KeyForToolkitWindow).

#include "platform/window/NativeWindow.h"

#include <array>
#include <atomic>
#include <bitset>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

namespace platform
{

// One message as a loop takes it.
struct WindowMessage
{
    WindowHandle m_hWindow;
    uint32_t m_nMessage = 0;
    uintptr_t m_wParam = 0;
    intptr_t m_lParam = 0;
};

class WindowSystem
{
public:
    WindowSystem();
    virtual ~WindowSystem();
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    // ---- windows ----
    // Makes a hidden window (shown by kWsVisible or Show), sends it kWmCreate,
    // asks a top-level window for its size limits, then sends kWmSize. Null when the window cannot be made or kWmCreate answers -1.
    WindowHandle CreateWindow(const WindowCreateParams& params);
    // Whether the handle names a live window of this system.
    bool IsWindow(WindowHandle window) const;
    NativeWindow* Resolve(WindowHandle window) const;
    // Sends kWmDestroy to the window, then to its children, and removes them;
    // false when the handle is stale or the window is already going.
    bool DestroyWindow(WindowHandle window);
    // The child of the dialog with the id (direct children only); null when none.
    WindowHandle GetDlgItem(WindowHandle dialog, int id) const;
    // The window's direct children in the order they were made.
    std::vector<WindowHandle> Children(WindowHandle window) const;
    // Puts the window right after another one among its siblings (null: first),
    // which is the order Children lists them in: the tab order of a dialog.
    void SetWindowOrder(WindowHandle window, WindowHandle after);
    // Whether the window is the ancestor or the same window.
    bool IsWithin(WindowHandle window, WindowHandle ancestor) const;
    // The top-level window that holds the window (itself for a top-level one).
    WindowHandle TopLevelOf(WindowHandle window) const;
    // The window's size limits as its procedure gives them (kWmGetMinMaxInfo);
    // zeros where it gives none. The loop thread.
    MinMaxInfo TrackSizes(WindowHandle window);
    // Has a top-level window's native window keep to the limits TrackSizes
    // gives now: run when they are made and whenever they change, since a
    // window manager holds them before the author drags the sizing frame.
    void FollowTrackSizes(WindowHandle window);
    // Windows destroyed and not yet freed.
    size_t AwaitingFree() const { return m_Destroyed.size(); }

    // ---- messages ----
    // Queues a message for the window; false when the window is gone. Any thread.
    bool PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    // Runs the window's procedure and returns its result; see the note above for other threads.
    intptr_t SendMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    // What the procedure leaves alone: kWmClose destroys the window; kWmSysCommand
    // minimises a top-level window, maximises it to the desktop, restores it
    // (from minimised first) or asks it to close; the class default for the rest.
    virtual intptr_t DefaultProcedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

    // ---- loops ----
    // Ends the loops (any thread); see the note above.
    void PostQuit(int code);
    bool QuitPending() const;
    using PreTranslate = std::function<bool(const WindowMessage&)>;
    // Dispatches messages until the quit; whenever the queue is empty it runs
    // the idle step and polls again when that returns true, otherwise waits.
    // preTranslate null: the message filter below.
    int RunMessageLoop(const std::function<bool()>& idle, PreTranslate preTranslate = nullptr);
    // Dispatches messages until ended() is true (true returned), a quit is
    // pending (false; the quit stays) or the modal runs end (false; at once
    // while they are ending).
    bool RunModalLoop(const std::function<bool()>& ended, PreTranslate preTranslate = nullptr);
    // Dispatches every message waiting, without blocking, with the message filter; none while modal runs end.
    void PumpMessages();
    // The pre-translate step of PumpMessages and of loops given none.
    using MessageFilter = std::function<bool(WindowHandle, uint32_t, uintptr_t, intptr_t)>;
    void SetMessageFilter(MessageFilter filter) { m_Filter = std::move(filter); }
    // Runs on the loop thread after whatever may have handled input, in every
    // loop and in PumpMessages (see the note above); null: nothing.
    void SetAfterInput(std::function<void()> step) { m_AfterInput = std::move(step); }

    // ---- the end of the modal runs (see the note above) ----
    // A modal run the core does not loop itself, registered for its
    // lifetime. `end` closes it as cancelled; it is called at most once, on
    // the loop thread, while the run is the innermost or inside it. A run
    // made while the modal runs end is ended already (its end not called):
    // it must not show anything.
    class ModalRun
    {
    public:
        explicit ModalRun(WindowSystem& system, std::function<void()> end = nullptr);
        ~ModalRun();
        ModalRun(const ModalRun&) = delete;
        ModalRun& operator=(const ModalRun&) = delete;
        // Whether the end of the modal runs came while it ran (or before it started).
        bool Ended() const { return m_bEnded; }

    private:
        friend class WindowSystem;
        WindowSystem& m_System;
        std::function<void()> m_End;
        bool m_bEnded = false;
    };
    // Ends every modal run under way and runs `then` once none is left and no
    // dispatch is under way (the loop thread). Steps asked for before that
    // run in order, then modal runs may start again.
    void EndModalRuns(std::function<void()> then);
    // The program ends: every modal run under way ends as at EndModalRuns,
    // and from now on every one ends at once, before it shows anything (a
    // box of the start-up or of the shut-down).
    void EndModalRunsForGood();
    // Whether the modal runs are ending: an end was asked for and its step
    // has not run yet, or they ended for good.
    bool ModalRunsEnding() const { return m_bModalRunsEndedForGood || !m_EndSteps.empty(); }
    // Whether a modal run is under way (a handler waits for one to return).
    bool ModalRunsUp() const { return !m_ModalRuns.empty(); }

    // ---- which windows take input (see the note above) ----
    // While it lives, no top-level window made before it takes input. Made
    // before the window of its run, destroyed after it; it may outlive the
    // window system (it then does nothing).
    class InputBlock
    {
    public:
        explicit InputBlock(WindowSystem& system);
        ~InputBlock();
        InputBlock(const InputBlock&) = delete;
        InputBlock& operator=(const InputBlock&) = delete;

    private:
        friend class WindowSystem;
        WindowSystem* m_pSystem;
        uint64_t m_nMadeBefore; // windows made up to this count are below it
    };
    // Whether the author's input reaches the window now: its top-level window
    // is enabled by the program and made after every input block up.
    bool TakesInput(WindowHandle window) const;
    // Whether an input block keeps the top-level window from input.
    bool IsBlocked(WindowHandle window) const;
    // The author asks a top-level window to close (its close box, the
    // desktop's close): kWmClose, unless it takes no input. True when sent.
    bool RequestClose(WindowHandle window);

    // ---- focus and activation ----
    WindowHandle Focus() const { return m_hFocus; }
    // Moves the focus (null: no window has it); activates the window's top level first.
    void SetFocus(WindowHandle window);
    WindowHandle ActiveWindow() const { return m_hActive; }
    void SetActiveWindow(WindowHandle window);
    // The window a top-level window gives the focus back to when it is next
    // activated: the control focused in it when it was last active, or the one
    // remembered for it; null when there is none.
    WindowHandle RememberedFocus(WindowHandle top) const;
    // Makes the control the one its top-level window gives the focus back to,
    // without moving the focus or activating anything.
    void RememberFocus(WindowHandle control);
    // The window that takes the activation in place of a disabled window (a
    // modal dialog or box that keeps it disabled): the last made visible,
    // enabled top-level window owned by the window, or else by its owners in
    // turn, leaving out those `passOver` names; null when there is none.
    WindowHandle EnabledPopupOf(WindowHandle window,
                                const std::function<bool(const NativeWindow&)>& passOver = nullptr) const;
    // Whether the program is the active application; a change sends kWmActivateApp to every top-level window.
    bool IsAppActive() const { return m_bAppActive; }
    void SetAppActive(bool active);

    // ---- keys and characters ----
    // Sees every key after the pre-translate step, consumed or not (the keyboard hook).
    using KeyObserver = std::function<void(const WindowMessage&)>;
    void SetKeyObserver(KeyObserver observer) { m_KeyObserver = std::move(observer); }
    // A native key (kWmKeyDown or kWmKeyUp) for the target (null: the focused
    // window, else the active one). True when the pre-translate step consumed
    // it, so the backend must not type its character.
    bool RouteKey(WindowHandle target, uint32_t message, uintptr_t key, intptr_t lParam);
    // A typed character for the window: kWmChar, through its character filter.
    void RouteChar(WindowHandle window, uint32_t code);
    // Text the input method committed to the window (CP932).
    void CommitText(WindowHandle window, std::string_view text);
    // Whether the key (a virtual key) is down now, as the routed keys tell.
    bool IsKeyDown(uint32_t key) const { return key < m_HeldKeys.size() && m_HeldKeys.test(key); }
    // The keys (virtual keys) down on the keyboard as the desktop activated a
    // window of the program, once the active window follows it: each one down
    // that the active window did not see go down is down from before (see the
    // note above), and each one up is up, its key-up having gone elsewhere.
    using KeySet = std::bitset<256>;
    void KeysDownAtActivation(const KeySet& down);
    // The keys down from before, and the keys down on the keyboard now, for a
    // backend whose toolkit may drop the key-up of such a key: each key down
    // from before that is up now is up.
    const KeySet& KeysHeldFromBefore() const { return m_HeldFromBefore; }
    void KeysDownNow(const KeySet& down);
    // A key (kWmKeyDown or kWmKeyUp) for a window of the toolkit's own that no
    // handle names (a box or a file dialog the backend shows as the toolkit
    // makes it), which has the keyboard: whether that window may take it.
    bool KeyForToolkitWindow(uint32_t message, uintptr_t key, intptr_t lParam);

    // ---- native input ----
    // A native event turned into a message (mouse, wheel, a native control's
    // command, timer): pre-translate step, then the window. Anything but a
    // timer is dropped for a window that takes no input.
    void DeliverInput(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    // Where the pointer is (screen coordinates); false when it cannot be read.
    virtual bool GetCursorPos(Point& screen) = 0;
    // Whether the left (0) or right (1) mouse button is down now.
    virtual bool IsMouseButtonDown(int button) = 0;

    // The frame sizes: the backend's own unless a test fixed them.
    FrameMetrics Metrics() const { return m_FixedMetrics ? *m_FixedMetrics : NativeMetrics(); }
    void FixMetrics(const FrameMetrics& metrics) { m_FixedMetrics = metrics; }
    // The desktop's work area in screen coordinates, likewise.
    Rect DesktopRect() const { return m_FixedDesktop ? *m_FixedDesktop : NativeDesktopRect(); }
    void FixDesktopRect(const Rect& rect) { m_FixedDesktop = rect; }
    // The desktop's bits per pixel as the programs see it: 16 unless set
    // otherwise. Every picture is converted when it is shown, so the desktop
    // offers the depth the game's windowed mode was made for; tests set
    // others.
    int DesktopDepth() const { return m_nDesktopDepth.load(); }
    void SetDesktopDepth(int bits) { m_nDesktopDepth.store(bits); }

protected:
    // ---- what a backend supplies ----
    virtual std::unique_ptr<NativeWindow> MakeWindow(const WindowCreateParams& params) = 0;
    virtual FrameMetrics NativeMetrics() const = 0;
    virtual Rect NativeDesktopRect() const = 0;
    // Turns waiting native events into the core's calls, without blocking.
    virtual void PollNativeEvents() {}
    // Blocks until a native event may be there or WakeNative was called.
    virtual void WaitForNativeEvents();
    // Wakes a thread blocked in WaitForNativeEvents; called at most once until WakeConsumed.
    virtual void WakeNative();
    // Ends at once the loops the toolkit runs on the loop thread on its own,
    // which no modal run stands for, innermost first (see the note above);
    // each returns as the stack unwinds. Called first by the end of the modal runs.
    virtual void EndNativeLoops() {}
    // The backend took its pending wake-up: the next post wakes again.
    void WakeConsumed() { m_bWakePending.store(false); }
    // Wakes the loop (any thread): native input arrived, a message was posted.
    void WakeLoop();

    // Runs the procedure of a live window of this system (the loop thread).
    intptr_t Dispatch(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    // Dispatches the posted messages waiting now with the innermost loop's pre-translate step.
    void DrainPosted();
    // Frees the destroyed windows when no dispatch is running.
    void FreeDestroyed();
    // Destroys every window left and answers every waiting sender (backend destructors call it first).
    void Shutdown();
    // The live windows of this system in the order they were made.
    std::vector<NativeWindow*> Windows() const;
    // An input block began or ended: the native windows follow TakesInput
    // (which refuse the desktop's focus, say). Nothing by default.
    virtual void InputBlocksChanged() {}
    int DispatchDepth() const { return m_nDepth; }

private:
    struct Queued
    {
        WindowMessage m_Message;
        std::shared_ptr<std::promise<intptr_t>> m_Reply; // set for a send from another thread
    };
    struct LoopFrame
    {
        PreTranslate m_PreTranslate;
    };

    bool OnLoopThread() const { return std::this_thread::get_id() == m_LoopThread.load(); }
    bool PreTranslated(const WindowMessage& message);
    void AfterInput();
    // Polls, dispatches one message, idles or waits, until stop() is true.
    void RunTurns(const std::function<bool()>& stop, const std::function<bool()>& idle);
    bool TakeOne(Queued& out);
    void Handle(Queued& queued);
    void WaitForWork();
    void AnswerWaitingSenders();
    void DestroyTree(NativeWindow* window, std::vector<NativeWindow*>& gone);
    // Runs the steps of EndModalRuns when no modal run is left and no dispatch is under way.
    void RunEndSteps();
    void SendFocusChange(WindowHandle from, WindowHandle to);
    void ChangeActive(WindowHandle top);
    // Keeps which window the key belongs to (see the note above); whether it reaches the top-level window
    // (null: none that takes input), or a window of the toolkit's own.
    bool KeyReaches(WindowHandle top, bool toolkitWindow, uint32_t message, uintptr_t key, intptr_t lParam);

    std::vector<std::unique_ptr<NativeWindow>> m_Windows;   // loop thread only
    std::vector<std::unique_ptr<NativeWindow>> m_Destroyed; // children before their parents
    int m_nDepth = 0;
    std::vector<LoopFrame> m_Loops;
    std::vector<ModalRun*> m_ModalRuns;            // innermost last
    std::vector<std::function<void()>> m_EndSteps; // of EndModalRuns, in order
    bool m_bModalRunsEndedForGood = false;
    std::vector<InputBlock*> m_Blocks;             // in the order they were made
    uint64_t m_nMade = 0;                          // windows made so far

    mutable std::mutex m_Mutex; // guards the queue, the quit and the loop state
    std::condition_variable m_Posted;
    std::deque<Queued> m_Queue;
    bool m_bQuit = false;
    int m_nQuitCode = 0;
    bool m_bLoopEnded = false;
    std::atomic<bool> m_bWakePending{false};
    std::atomic<std::thread::id> m_LoopThread;

    WindowHandle m_hFocus;
    WindowHandle m_hActive;
    bool m_bAppActive = false;
    MessageFilter m_Filter;
    std::function<void()> m_AfterInput;
    KeyObserver m_KeyObserver;
    // Keys, by virtual key; the loop thread only.
    KeySet m_HeldKeys;
    KeySet m_HeldFromBefore;                 // down since before the active window had them
    std::array<WindowHandle, 256> m_KeyOwners; // the top-level window that saw each key go down
    std::optional<FrameMetrics> m_FixedMetrics;
    std::optional<Rect> m_FixedDesktop;
    std::atomic<int> m_nDesktopDepth{16};
};

// The button-state bits (kMkLButton, kMkRButton) of the mouse messages' wParam.
uintptr_t MouseKeyState(WindowSystem& system);

// The same through the window's own system, for code that holds only a handle;
// a stale handle posts nothing and answers 0.
bool PostWindowMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t SendWindowMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t DefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

} // namespace platform
