/*
 * Runs editor dialogs made from templates in one of three ways. RunModal runs one modal: it hides
 * or blocks the other windows, and RunDialogBox makes the window, loops through a modal runner or
 * RunOwnLoop, then destroys it and reactivates the owner. RunModeless shows a modeless window, and
 * OnInitDialog registers it. CreateSheetPage makes a property-sheet page. Each run resets m_State,
 * which is passed to CreateDialogWindow and whose end flag stops the loop. Messages reach
 * OnMessage and OnCommand and go to the table of bound controls. Close empties that table, so
 * values must be read from the controls before Close.
 */
#include "editor/framework/DialogBase.h"

#include "common/services/MessageBoxes.h"
#include "editor/framework/ListBox.h"
#include "editor/framework/ModalRuns.h"
#include "editor/framework/PropSheet.h"
#include "platform/window/DialogNavigation.h"
#include "platform/window/ScrollBarModel.h"

#include <algorithm>
#include <optional>

DialogBase::DialogBase(WindowBase* centreOn, int centreOnClient) : WindowBase(centreOn, centreOnClient)
{
}

DialogBase::~DialogBase()
{
    // Messages of a window still open reach this object no more.
    m_State.m_bDetached = true;
    // This runs only while the window system still knows the handle. m_hWnd is cleared after
    // DestroyWindow, and the hidden or blocked windows are restored here because this object no
    // longer handles the window's kWmDestroy.
    if (platform::WindowSystem* system = platform::SystemOfWindow(Handle()))
    {
        system->DestroyWindow(Handle());
        m_hWnd = nullptr;
        RestoreOtherWindows();
    }
    if (m_bModeless && !OwnerApp().RemoveWindow(this))
    {
        ShowError("ウインドウの破棄に失敗！");
    }
    if (m_pLeaveClass)
    {
        // Runs last, so the class's static procedure stops forwarding messages to this object
        // before it is freed.
        m_pLeaveClass(this);
    }
}

void DialogBase::Init(int resourceId, platform::WindowHandle parent, int startMaximised, int kind, EditorApp* app)
{
    // The run state is cleared before WindowBase::Init, and the start-maximised flag is stored
    // after it.
    m_nKind = kind;
    m_bModeless = 0;
    m_nShowFlags = 0;
    m_nEndResult = 0;
    m_bInitialised = 0;
    WindowBase::Init(resourceId, parent, app);
    m_bStartMaximised = startMaximised;
}

const DialogTemplate* DialogBase::Template() const
{
    // A template given through SetTemplate wins over a lookup by resource id. A null result makes
    // the run functions report a creation failure.
    return m_pTemplate ? m_pTemplate : FindDialogTemplate(m_nResourceId);
}

EditorApp& DialogBase::OwnerApp() const
{
    // Falls back to the global App when Init was given no application.
    return m_pApp ? *m_pApp : ::App;
}

bool DialogBase::IsListed() const
{
    // Compares by pointer, so only this very object counts.
    for (const WindowBase* window : OwnerApp().m_Windows)
    {
        if (window == this)
        {
            return true;
        }
    }
    return false;
}

// ---- the slots ----

intptr_t DialogBase::WindowProc(platform::WindowHandle, uint32_t, uintptr_t, intptr_t)
{
    // The base procedure handles nothing; concrete classes override it.
    return 0;
}

void DialogBase::OnCommand(uintptr_t wParam, intptr_t)
{
    // The low word of wParam is the control id and the high word is the notification code. For
    // example, 1010 with kEnUpdate on a text edit calls that edit's OnChange.
    int id = platform::LowWord(wParam);
    int code = platform::HighWord(wParam);
    for (int i = 0; i < m_Controls.Count(); ++i)
    {
        Control* control = m_Controls.At(i);
        // Several bound controls may share an id. Only the first whose kind answers the code is
        // called; a match on id alone keeps searching.
        if (control->Id() != id)
        {
            continue;
        }
        int32_t kind = control->Kind();
        bool isEdit = kind == kControlNumberEdit || kind == kControlTextEdit;
        if ((isEdit && code == platform::kEnUpdate) || (kind == kControlComboBox && code == platform::kCbnSelChange) ||
            (kind == kControlListBox && code == platform::kLbnSelChange))
        {
            control->OnChange();
            break;
        }
        if ((isEdit && code == platform::kEnKillFocus) || (kind == kControlListBox && code == platform::kLbnKillFocus))
        {
            control->OnKillFocus();
            break;
        }
    }
    // The lists stop drawing until the command is done (their EndUpdate draws them again).
    for (int i = 0; i < m_Controls.Count(); ++i)
    {
        Control* control = m_Controls.At(i);
        if (control->Kind() == kControlListBox)
        {
            // Every bound list is muted, not only the addressed one. EndListUpdates (EndUpdate on
            // each list) must follow, or the lists stay undrawn.
            platform::SendWindowMessage(control->Handle(), platform::kWmSetRedraw, 0, 0);
            control->BeginUpdate();
        }
    }
}

int DialogBase::OnMessage(platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // The base result is returned whatever the switch below does with the message.
    int result = WindowBase::OnMessage(window, message, wParam, lParam);
    switch (message)
    {
    case platform::kWmInitDialog:
        OnInitDialog(wParam, lParam);
        break;
    case platform::kWmHScroll:
    case platform::kWmVScroll:
    {
        ScrollBar& bar = message == platform::kWmHScroll ? m_HScroll : m_VScroll;
        // lParam carries the sending bar's handle. Scroll messages from any other scroll bar, such
        // as one inside a control, are left alone.
        platform::WindowHandle from = platform::HandleFromParam(static_cast<uintptr_t>(lParam));
        if (from && from == bar.Handle())
        {
            Scroll(bar, wParam);
        }
        break;
    }
    case platform::kWmKeyDown:
        // The keyboard hook's copies of a modal dialog's keys.
        if (!m_bModeless && (lParam & platform::kKeyReposted))
        {
            for (int i = 0; i < m_Controls.Count(); ++i)
            {
                m_Controls.At(i)->OnKey(wParam, lParam, CtrlStateOf(message, wParam, lParam));
            }
        }
        break;
    case platform::kWmSize:
        // The low word of lParam is the new client width and the high word the height.
        PlaceLayoutBars(platform::LowWord(static_cast<uintptr_t>(lParam)),
                        platform::HighWord(static_cast<uintptr_t>(lParam)));
        break;
    case platform::kWmNotify:
    {
        auto* header = reinterpret_cast<const platform::NotifyHeader*>(lParam);
        for (int i = 0; i < m_Controls.Count(); ++i)
        {
            // Controls are asked in table order. The first nonzero answer becomes the dialog's
            // answer, and the remaining controls are not asked.
            if (int answer = m_Controls.At(i)->OnNotify(wParam, header))
            {
                SetDialogAnswer(window, answer);
                break;
            }
        }
        break;
    }
    case platform::kWmDestroy:
        RestoreOtherWindows();
        break;
    default:
        break;
    }
    return result;
}

int DialogBase::OnInitDialog(uintptr_t, intptr_t)
{
    // Listed once, however often it is run: the destructor takes out one entry.
    if (m_bModeless && !IsListed())
    {
        OwnerApp().AddWindow(this);
    }
    platform::NativeWindow* native = Native();
    // After the system maximise, the maximise style is removed from both the stored and the window
    // style. With status kind 2 the client is shortened by the status bar height.
    if (m_bStartMaximised && native)
    {
        native->System().SendMessage(Handle(), platform::kWmSysCommand, platform::kScMaximize, 0);
        UpdateLayout();
        m_nStyle &= ~platform::kWsMaximize;
        native->SetStyle(native->Style() & ~platform::kWsMaximize);
        SetClientSize(m_Client.m_nWidth, m_Client.m_nHeight - (m_nStatusKind == 2 ? kStatusBarHeight : 0));
    }
    else
    {
        UpdateLayout();
    }
    // Applied only when both sides are positive, and after the maximise, so it replaces the
    // maximised size.
    if (m_RequestedClient.m_nWidth > 0 && m_RequestedClient.m_nHeight > 0)
    {
        SetClientSize(m_RequestedClient.m_nWidth, m_RequestedClient.m_nHeight);
    }
    // Bit 1 of the scroll flags asks for the horizontal bar, bit 2 for the vertical.
    if (m_nScrollFlags & 1)
    {
        AttachLayoutBar(m_HScroll, kIdHorizontalBar, true);
    }
    if (m_nScrollFlags & 2)
    {
        AttachLayoutBar(m_VScroll, kIdVerticalBar, false);
    }
    PlaceWindow();
    // Only a modal dialog is hooked. A failed hook is reported, but initialisation goes on.
    if (!m_bModeless && !m_KeyboardHook.Install(Handle()))
    {
        ShowError("KeyboardHookに失敗!");
    }
    return 0;
}

// ---- the layout's scroll bars ----

void DialogBase::AttachLayoutBar(ScrollBar& bar, int id, bool horizontal)
{
    platform::WindowSystem* system = System();
    if (!system || !Handle())
    {
        return;
    }
    // The bar is created only when the template has no child with that id, so a bar from the
    // template is reused.
    if (!system->GetDlgItem(Handle(), id))
    {
        platform::WindowCreateParams params;
        params.m_strClass = platform::kClassScrollBar;
        params.m_nStyle = platform::kWsChild | platform::kWsVisible | (horizontal ? platform::kSbsHorz : platform::kSbsVert);
        params.m_hParent = Handle();
        params.m_nId = id;
        system->CreateWindow(params);
    }
    bar.Binding().m_nId = ControlIdBits(id);
    bar.Attach(this, bar.Binding());
    BindControl(&bar);
    platform::Rect client;
    GetClientRect(client);
    // The bars are placed with the current client size before the position is reset to 0 and
    // redrawn.
    PlaceLayoutBars(client.m_nWidth, client.m_nHeight);
    platform::ScrollInfo info;
    info.m_nMask = platform::kSifPos;
    info.m_nPos = 0;
    platform::SetScrollInfo(bar.Handle(), platform::kSbCtl, info, true);
}

void DialogBase::PlaceLayoutBars(int clientWidth, int clientHeight)
{
    platform::WindowSystem* system = System();
    if (!system)
    {
        return;
    }
    platform::FrameMetrics metrics = system->Metrics();
    // Between the tool bar's rows at the top and the status bar at the bottom.
    int top = m_nToolbarRows * kToolBarRowHeight;
    // Example: a client of 400×300 with two tool-bar rows and status kind 1 gives top =
    // 2×kToolBarRowHeight and bottom = 300 − kStatusBarHeight.
    int bottom = clientHeight - (m_nStatusKind == 1 || m_nStatusKind == 2 ? kStatusBarHeight : 0);
    // With both bars the horizontal one ends where the vertical one begins.
    int width = clientWidth - (m_VScroll.Native() ? metrics.m_nVScrollWidth : 0);
    if (platform::NativeWindow* bar = m_HScroll.Native())
    {
        // std::max keeps the width from going negative in a client narrower than the vertical bar.
        bar->SetWindowRect({0, bottom - metrics.m_nHScrollHeight, std::max(width, 0), metrics.m_nHScrollHeight});
    }
    if (platform::NativeWindow* bar = m_VScroll.Native())
    {
        bar->SetWindowRect({clientWidth - metrics.m_nVScrollWidth, top, metrics.m_nVScrollWidth, bottom - top});
    }
}

void DialogBase::Scroll(ScrollBar& bar, uintptr_t wParam)
{
    platform::ScrollInfo info;
    // The full info is read because paging needs m_nPage, thumb tracking m_nTrackPos, and the ends
    // m_nMin and m_nMax.
    info.m_nMask = platform::kSifAll;
    platform::GetScrollInfo(bar.Handle(), platform::kSbCtl, info);
    int old = info.m_nPos;
    switch (platform::LowWord(wParam))
    {
    case platform::kSbLineUp: info.m_nPos -= 1; break;
    case platform::kSbLineDown: info.m_nPos += 1; break;
    case platform::kSbPageUp: info.m_nPos -= static_cast<int>(info.m_nPage); break;
    case platform::kSbPageDown: info.m_nPos += static_cast<int>(info.m_nPage); break;
    case platform::kSbThumbTrack: info.m_nPos = info.m_nTrackPos; break;
    case platform::kSbTop: info.m_nPos = info.m_nMin; break;
    case platform::kSbBottom: info.m_nPos = info.m_nMax; break;
    default: break; // the thumb let go and the end of a scroll keep the position
    }
    // Only the position is written, so the range and page stay as they are.
    info.m_nMask = platform::kSifPos;
    platform::SetScrollInfo(bar.Handle(), platform::kSbCtl, info, true);
    info.m_nMask = platform::kSifPos;
    // The position is read back so the comparison uses what the bar holds, not the value asked
    // for. OnPaint runs only when the two differ.
    platform::GetScrollInfo(bar.Handle(), platform::kSbCtl, info);
    if (info.m_nPos != old)
    {
        OnPaint();
    }
}

// ---- runs ----

void DialogBase::HideOtherWindows()
{
    if (m_nShowFlags & kShowFlagHideOthers)
    {
        // Every window of the owning application is hidden; RestoreOtherWindows shows them with 1.
        OwnerApp().ShowAllWindows(0);
    }
    platform::WindowSystem* system = System();
    // At most one block is held. A second call keeps the first block, and RestoreOtherWindows
    // releases it by resetting the pointer.
    if ((m_nShowFlags & kShowFlagDisableOthers) && system && !m_pOthersBlock)
    {
        m_pOthersBlock = std::make_unique<platform::WindowSystem::InputBlock>(*system);
    }
}

void DialogBase::RestoreOtherWindows()
{
    if (m_nShowFlags & kShowFlagHideOthers)
    {
        OwnerApp().ShowAllWindows(1);
    }
    m_pOthersBlock.reset();
}

int DialogBase::RunModal(int showFlags)
{
    // An object whose window is still open, modal or modeless, is not run again.
    if (Handle())
    {
        return 0;
    }
    // Stores 0 as the end result and empties the table of bound controls before the new run.
    Close(0);
    m_bModeless = 0;
    m_nShowFlags = showFlags;
    HideOtherWindows();
    int result = RunDialogBox();
    // RunDialogBox has destroyed the window by now, so the handle is cleared.
    m_hWnd = nullptr;
    RestoreOtherWindows();
    // The owner became the active window while it was hidden: shown again, it
    // is asked for once more, ahead of the windows shown with it.
    if (platform::WindowSystem* system = System(); system && (m_nShowFlags & kShowFlagHideOthers))
    {
        if (platform::WindowHandle owner = system->TopLevelOf(m_hParent))
        {
            system->SetActiveWindow(owner);
        }
    }
    return result;
}

int DialogBase::RunDialogBox()
{
    platform::WindowSystem* system = System();
    const DialogTemplate* dialog = Template();
    // A missing window system or template is reported and answers 0, like a Cancel.
    if (!system || !dialog)
    {
        ShowError("ウインドウの生成に失敗！");
        return 0;
    }
    // The program is ending: no dialog opens before it has ended; it answers as cancelled.
    if (system->ModalRunsEnding())
    {
        m_nEndResult = 0;
        return 0;
    }
    // Each run starts from fresh state. Close during creation can set m_bEnded, and the window
    // then is never shown.
    m_State = DialogWindowState();
    m_State.m_pDialogProc = m_pProcedure;
    // No window made before the dialog takes input while it runs, whichever is
    // its owner; the dialog and the windows it opens do.
    platform::WindowHandle ownerHandle = system->TopLevelOf(m_hParent);
    std::optional<platform::WindowSystem::InputBlock> block(std::in_place, *system);
    platform::WindowHandle window = CreateDialogWindow(*system, *dialog, m_hParent, m_State);
    if (!window)
    {
        block.reset();
        ShowError("ウインドウの生成に失敗！");
        return 0;
    }
    if (!m_State.m_bEnded)
    {
        ShowDialogWindow(window);
        if (ModalRunner* runner = CurrentModalRunner())
        {
            // The core does not loop the runner's answer, but the end of the modal runs waits for it too.
            platform::WindowSystem::ModalRun run(*system);
            runner->Run(*this);
        }
        else
        {
            RunOwnLoop();
        }
        // The end of the program ends the dialog as its Cancel does: its edits are dropped.
        if (system->ModalRunsEnding() && !m_State.m_bEnded && system->Resolve(window))
        {
            // m_hWnd is set again only so that Close finds the window and calls EndDialog on it.
            m_hWnd = window;
            Close(0);
        }
    }
    // The block is released before the window is destroyed and the owner activated, so the owner
    // can take the activation.
    block.reset();
    system->DestroyWindow(window);
    if (system->Resolve(ownerHandle))
    {
        system->SetActiveWindow(ownerHandle);
    }
    return m_State.m_nResult;
}

bool DialogBase::RunOwnLoop()
{
    platform::WindowSystem* system = System();
    platform::WindowHandle window = Handle();
    // Only a modal dialog whose window is open runs the loop.
    if (!system || !window || m_bModeless)
    {
        return false;
    }
    // The loop stops once m_State.m_bEnded is set. Each message is offered to IsDialogMessage,
    // which gives the dialog its keyboard handling.
    system->RunModalLoop([this] { return m_State.m_bEnded; }, [window](const platform::WindowMessage& message)
                         { return platform::IsDialogMessage(window, message); });
    return m_State.m_bEnded && !system->ModalRunsEnding();
}

void DialogBase::RunModeless(int showFlags)
{
    // Close(0) destroys an old modeless window. For a modal one it only ends the run, and the
    // handle check below then stops this call.
    Close(0);
    platform::WindowSystem* system = System();
    if (Handle() || !system)
    {
        return;
    }
    // Set before the window is made, because OnInitDialog reads it to register the dialog and to
    // skip the keyboard hook.
    m_bModeless = 1;
    m_nShowFlags = showFlags;
    HideOtherWindows();
    const DialogTemplate* dialog = Template();
    m_State = DialogWindowState();
    m_State.m_pDialogProc = m_pProcedure;
    platform::WindowHandle window = dialog ? CreateDialogWindow(*system, *dialog, m_hParent, m_State) : nullptr;
    if (!window)
    {
        // No window will be destroyed to bring the others back.
        RestoreOtherWindows();
        ShowError("ウインドウの生成に失敗！");
        return;
    }
    m_hWnd = window;
    ShowDialogWindow(window, !(showFlags & kShowFlagNoActivate));
}

void DialogBase::Close(int result)
{
    // The table is emptied first, so no bound control hears of anything during the destroy or end.
    // OnOkCancel therefore calls ControlsToData before Close.
    m_nEndResult = result;
    m_Controls.clear();
    platform::WindowHandle window = Handle();
    if (m_bModeless)
    {
        if (platform::WindowSystem* system = platform::SystemOfWindow(window))
        {
            system->DestroyWindow(window);
        }
        m_hWnd = nullptr;
    }
    else if (window)
    {
        // A modal window is only ended here; RunDialogBox destroys it after its loop returns.
        EndDialog(window, result);
    }
}

// ---- data transfer ----

void DialogBase::DataToControls()
{
    for (int i = 0; i < m_Controls.Count(); ++i)
    {
        m_Controls.At(i)->DataToControl();
    }
}

void DialogBase::DataToControlsExcept(const Control* control)
{
    // A null control passes -1, and every control whose id is not -1 is refreshed.
    DataToControlsExcept(control ? static_cast<int>(control->Id()) : -1);
}

void DialogBase::DataToControlsExcept(int id)
{
    for (int i = 0; i < m_Controls.Count(); ++i)
    {
        if (m_Controls.At(i)->Id() != id)
        {
            m_Controls.At(i)->DataToControl();
        }
    }
}

void DialogBase::DataToControlsFrom(int id)
{
    // BeginUpdate and EndUpdate bracket the refresh, so notifications the refresh causes in other
    // controls are ignored.
    BeginUpdate(id);
    DataToControls();
    EndUpdate();
}

void DialogBase::DataToOtherControls(int id, const Control* control)
{
    BeginUpdate(id);
    DataToControlsExcept(control);
    EndUpdate();
}

void DialogBase::ControlsToData()
{
    for (int i = 0; i < m_Controls.Count(); ++i)
    {
        m_Controls.At(i)->ControlToData();
    }
}

void DialogBase::ControlsToDataExceptLists()
{
    for (int i = 0; i < m_Controls.Count(); ++i)
    {
        if (m_Controls.At(i)->Kind() != kControlListBox)
        {
            m_Controls.At(i)->ControlToData();
        }
    }
}

// ---- the bound lists ----

namespace
{
ListBoxBase* AsList(Control* control)
{
    // The kind is checked first. A list-box kind that does not derive from ListBoxBase also yields
    // null.
    return control->Kind() == kControlListBox ? dynamic_cast<ListBoxBase*>(control) : nullptr;
}
} // namespace

int DialogBase::OfferListCommand(int id)
{
    for (int i = 0; i < m_Controls.Count(); ++i)
    {
        ListBoxBase* list = AsList(m_Controls.At(i));
        // For each list, its shortcut handler is tried before its pop-up handler. The first list
        // that takes the id ends the search.
        if (list && (list->OnAccelCommand(id) || list->OnMenuCommand(id)))
        {
            return 1;
        }
    }
    return 0;
}

void DialogBase::EndListUpdates()
{
    for (int i = 0; i < m_Controls.Count(); ++i)
    {
        if (ListBoxBase* list = AsList(m_Controls.At(i)))
        {
            list->EndUpdate();
        }
    }
}

int DialogBase::OpenListPopup(const std::function<void(ListBoxBase& list)>& hit)
{
    platform::WindowSystem* system = System();
    platform::Point cursor;
    // Needs the window system, an active dialog and the cursor position; otherwise 0.
    if (!system || !IsActive() || !system->GetCursorPos(cursor))
    {
        return 0;
    }
    for (int i = 0; i < m_Controls.Count(); ++i)
    {
        ListBoxBase* list = AsList(m_Controls.At(i));
        if (list && list->SelectAtPoint(cursor))
        {
            if (hit)
            {
                hit(*list);
            }
            if (const platform::Menu* menu = list->PopupMenu())
            {
                TrackPopup(*menu);
            }
            // A hit answers 1 even when the list has no pop-up menu.
            return 1;
        }
    }
    return 0;
}

// ---- a page of a property sheet ----

platform::WindowHandle DialogBase::CreateSheetPage(platform::WindowHandle sheet)
{
    platform::WindowSystem* system = platform::SystemOfWindow(sheet);
    const DialogTemplate* dialog = Template();
    if (!system || !dialog || Handle())
    {
        return nullptr;
    }
    // A page has no frame of its own: whatever its template says, it is a child of the sheet.
    DialogTemplate page = *dialog;
    // A copy is changed, so the shared template keeps its own style.
    page.m_nStyle = kChildDialog;
    // Set before creation so that OnInitDialog registers the page as a modeless window.
    m_bModeless = 1;
    m_nShowFlags = 0;
    m_hSheet = sheet;
    m_Controls.clear();
    m_State = DialogWindowState();
    m_State.m_pDialogProc = m_pProcedure;
    platform::WindowHandle window = CreateDialogWindow(*system, page, sheet, m_State);
    m_hWnd = window;
    if (!window)
    {
        // A page whose window went already is no longer one of the application's windows.
        OwnerApp().RemoveWindow(this);
        m_bModeless = 0;
    }
    return window;
}

bool DialogBase::IsCurrentSheetPage() const
{
    // The sheet is asked for its current page's handle. A sheet with no current page gives null,
    // which never matches.
    platform::WindowHandle current = platform::HandleFromParam(
        static_cast<uintptr_t>(platform::SendWindowMessage(m_hSheet, platform::kPsmGetCurrentPageHwnd, 0, 0)));
    return current && current == Handle();
}

// ---- the bound controls ----

void DialogBase::AttachPlainControls(CheckedVector<PlainControl>& controls)
{
    for (int i = 0; i < controls.Count(); ++i)
    {
        PlainControl& control = controls.At(i);
        // The Control version of Attach is called explicitly with the plain control's bound id.
        control.Control::Attach(this, control.BoundId());
        BindControl(&control);
    }
}

uint16_t DialogBase::FindCommandControl(uintptr_t wParam) const
{
    int id = platform::LowWord(wParam);
    int code = platform::HighWord(wParam);
    for (int i = 0; i < m_Controls.Count(); ++i)
    {
        const Control* control = m_Controls.At(i);
        if (control->Id() != id)
        {
            continue;
        }
        switch (control->Kind())
        {
        case kControlPlain:
            if (code == platform::kBnClicked)
            {
                return control->Id();
            }
            break;
        case kControlNumberEdit:
        case kControlTextEdit:
            if (code == platform::kEnUpdate)
            {
                return control->Id();
            }
            break;
        case kControlCheckBox:
            // A check box matches on any code. List boxes and other kinds never match.
            return control->Id();
        case kControlComboBox:
            if (code == platform::kCbnSelChange)
            {
                return control->Id();
            }
            break;
        default:
            break;
        }
    }
    return 0;
}

void DialogBase::SetTabOrder(const int* ids)
{
    platform::WindowSystem* system = System();
    if (!system || !ids || ids[0] == 0)
    {
        return;
    }
    // Each pair puts the second id's control right after the first in the window order. For
    // example, {1001, 1002, 1003, 0} puts 1002 after 1001 and 1003 after 1002; a single id changes
    // nothing.
    for (const int* id = ids; id[1] != 0; ++id)
    {
        system->SetWindowOrder(system->GetDlgItem(Handle(), id[1]), system->GetDlgItem(Handle(), id[0]));
    }
}

// ---- the standard handlers ----

void DialogBase::OnOkCancel(uintptr_t wParam, intptr_t lParam)
{
    if (CanHandleNotify(wParam))
    {
        // Called non-virtually, so a subclass's OnCommand override is not run again here.
        DialogBase::OnCommand(wParam, lParam);
    }
    switch (platform::LowWord(wParam))
    {
    case kIdDialogOk:
        // The controls are stored first because Close empties the table of bound controls.
        ControlsToData();
        Close(1);
        break;
    case kIdDialogCancel:
        Close(0);
        break;
    default:
        break;
    }
}

intptr_t DialogBase::CloseOnWmClose(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                                    intptr_t lParam)
{
    // OnMessage always runs first. kWmClose then counts as handled whatever OnMessage answered.
    int handled = OnMessage(window, message, wParam, lParam);
    if (message == platform::kWmClose)
    {
        Close(0);
        return 1;
    }
    return handled ? 1 : 0;
}

intptr_t DialogBase::CloseOnWmCloseWithListPopup(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                                                 intptr_t lParam)
{
    if (message == platform::kWmRButtonUp)
    {
        OnMessage(window, message, wParam, lParam);
        if (IsInitialised())
        {
            OpenListPopup();
        }
        // A right-button release always counts as handled and never reaches CloseOnWmClose.
        return 1;
    }
    return CloseOnWmClose(window, message, wParam, lParam);
}

intptr_t DialogBase::CloseAndRedraw(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                                    intptr_t lParam)
{
    int handled = OnMessage(window, message, wParam, lParam);
    if (message == platform::kWmClose)
    {
        Close(0);
    }
    if (message == platform::kWmClose || message == platform::kWmDestroy || handled)
    {
        // A close, a destroy or any message OnMessage handled ends with a redraw.
        OnPaint();
        return 1;
    }
    return 0;
}

int ScaleByOneAndThreeQuarters(int value)
{
    // For example, 10 gives 17 (from 17.5) and 3 gives 5 (from 5.25).
    return static_cast<int>(value * 1.75);
}

void DialogBase::HideItem(int id)
{
    platform::WindowSystem* system = System();
    // Does nothing when there is no window system or no control with that id.
    if (platform::NativeWindow* control = system ? system->Resolve(system->GetDlgItem(Handle(), id)) : nullptr)
    {
        control->Show(false);
    }
}
