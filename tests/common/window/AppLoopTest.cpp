// The editor's application object on the dummy backend: what its
// pre-translation consumes (accelerators under their three rules, dialog and
// sheet navigation), the clean-up of closed sheets on the way, and its idle step.
#include "common/window/Accelerators.h"
#include "common/window/EditorApp.h"
#include "common/window/WindowBase.h"
#include "platform/window/DummyWindowSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

using platform::WindowHandle;

// SetUp registers this table with Ctrl+X mapped to kCutCommand. OnCommand writes the command's low
// word, so a translated Ctrl+X logs "500".
constexpr int kTableId = 9100;
constexpr int kCutCommand = 500;

// A registered window that writes down its commands and idle steps.
class AppWindow : public WindowBase
{
public:
    // Passes this object as the create parameter so that Procedure can store it as the window's
    // user data. With a parent, the window becomes a visible child with id 100.
    AppWindow(platform::WindowSystem& system, std::string name, WindowHandle parent = nullptr, int kind = kWindowPlain)
        : m_strName(std::move(name))
    {
        SetKind(kind);
        platform::WindowCreateParams params;
        params.m_WindowRect = {0, 0, 200, 100};
        params.m_pProcedure = &AppWindow::Procedure;
        params.m_nCreateParam = reinterpret_cast<intptr_t>(this);
        if (parent)
        {
            params.m_nStyle = platform::kWsChild | platform::kWsVisible;
            params.m_hParent = parent;
            params.m_nId = 100;
        }
        system.CreateWindow(params);
    }
    // The user data is cleared before the window is destroyed. The messages sent during
    // destruction then go to DefWindowProc instead of reaching an object whose destructor is
    // already running.
    ~AppWindow() override
    {
        if (platform::NativeWindow* native = Native())
        {
            native->SetUserData(nullptr);
            native->System().DestroyWindow(Handle());
        }
    }

    static intptr_t Procedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
    {
        platform::NativeWindow* native = platform::ResolveWindow(window);
        // On creation the window's lParam is stored as the object pointer, which is what
        // m_nCreateParam carried. Only after this do messages reach OnMessage.
        if (native && message == platform::kWmCreate)
        {
            native->SetUserData(reinterpret_cast<void*>(lParam));
        }
        auto* self = native ? static_cast<AppWindow*>(native->UserData()) : nullptr;
        // A message that OnMessage handles answers 0 and skips the default procedure.
        if (self && self->OnMessage(window, message, wParam, lParam))
        {
            return 0;
        }
        return platform::DefWindowProc(window, message, wParam, lParam);
    }

    // A command given by a key another window passed names that window.
    void OnCommand(uintptr_t wParam, intptr_t) override
    {
        std::string what = std::to_string(platform::LowWord(wParam));
        // While a passed key's command runs, KeyPassedFrom names the window the key was typed on.
        // The tests check that it is null again afterwards.
        platform::NativeWindow* from = platform::ResolveWindow(KeyPassedFrom());
        if (from && from->UserData())
        {
            what += " typed on " + static_cast<AppWindow*>(from->UserData())->m_strName;
        }
        Write(what);
    }
    void OnIdle() override { Write("idle"); }
    // Writes nothing until Add gives the window a log. That is why unregistered windows, such as
    // sheet windows and other pages, never appear in m_Log.
    void Write(const std::string& what)
    {
        if (m_pLog)
        {
            m_pLog->push_back(m_strName + " " + what);
        }
    }

    // Creates a plain control with the given id under this window. It has no procedure of its own
    // and is not registered with the app.
    WindowHandle AddChild(int id, uint32_t style = 0)
    {
        platform::WindowCreateParams params;
        params.m_nStyle = platform::kWsChild | platform::kWsVisible | style;
        params.m_WindowRect = {0, 0, 50, 20};
        params.m_hParent = Handle();
        params.m_nId = id;
        return System()->CreateWindow(params);
    }

    std::string m_strName;
    std::vector<std::string>* m_pLog = nullptr;
};

// A stand-in for the framework's property sheet.
class StandInSheet : public ModelessSheet
{
public:
    WindowHandle SheetWindow() const override { return m_hWindow; }
    WindowHandle CurrentPage() const override { return m_hPage; }
    // Clears the window, so a destroyed sheet then reports having none.
    void Destroy() override
    {
        ++m_nDestroyed;
        m_hWindow = nullptr;
    }
    bool IsSheetMessage(const platform::WindowMessage& message) override
    {
        // Only a Tab key-down counts as the sheet's navigation.
        return message.m_nMessage == platform::kWmKeyDown && message.m_wParam == platform::kVkTab;
    }
    void RedrawPages() override { ++m_nRedraws; }

    WindowHandle m_hWindow;
    WindowHandle m_hPage;
    int m_nDestroyed = 0;
    int m_nRedraws = 0;
};

// The object that owns a sheet: deleting it takes the sheet's entry out of the list, as the sheet's end does.
class StandInOwner : public PropSheetOwner
{
public:
    StandInOwner(EditorApp& app, StandInSheet& sheet, int& deleted) : m_App(app), m_Sheet(sheet), m_nDeleted(deleted) {}
    ~StandInOwner() override
    {
        ++m_nDeleted;
        // Removes this sheet's entry from the app's list. The cleanup test relies on this: the
        // list shrinks to one entry only because both owners are deleted.
        std::erase_if(m_App.m_Sheets, [this](const SheetEntry& entry) { return entry.m_pSheet == &m_Sheet; });
    }

private:
    EditorApp& m_App;
    StandInSheet& m_Sheet;
    int& m_nDeleted;
};

class StandInView : public AppView
{
public:
    WindowHandle ViewWindow() const override { return nullptr; }
    // Returns whichever sheet the test sets, or none.
    ModelessSheet* OpenSheet() const override { return m_pSheet; }
    ModelessSheet* m_pSheet = nullptr;
};

class AppLoopTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterAcceleratorTable(kTableId, {{'X', platform::kKeyControl, kCutCommand}});
    }
    // CurrentView outlives the test, so it is reset to keep later tests from starting with a view
    // that no longer exists.
    void TearDown() override { CurrentView = nullptr; }

    // A Ctrl+X key-down addressed to the given window.
    platform::WindowMessage CtrlX(WindowHandle to) const
    {
        return {to, platform::kWmKeyDown, 'X', platform::kKeyControl};
    }
    void Add(AppWindow& window)
    {
        window.m_pLog = &m_Log;
        m_App.AddWindow(&window);
    }

    platform::DummyWindowSystem m_System;
    EditorApp m_App;
    std::vector<std::string> m_Log;
};

TEST_F(AppLoopTest, AcceleratorsApplyOnlyUnderTheirThreeRules)
{
    // A window with a table of its own, one whose table serves one of its
    // controls, and a sheet with two pages of which the first has a table.
    AppWindow own(m_System, "own");
    AppWindow bound(m_System, "bound");
    Add(own);
    Add(bound);
    WindowHandle boundControl = bound.AddChild(7);
    WindowHandle otherControl = bound.AddChild(8);
    AppWindow sheetWindow(m_System, "sheet");
    // A page of sheetWindow. Only this page is registered, and only it carries a table, so the
    // "another page current" row must translate nothing.
    AppWindow page(m_System, "page", sheetWindow.Handle(), kWindowSheetPage);
    Add(page);
    AppWindow otherPage(m_System, "other page", sheetWindow.Handle(), kWindowSheetPage);
    page.SetSheetWindow(sheetWindow.Handle());
    own.AddAccelerators(own.Handle(), kTableId);
    // This table belongs to bound but applies only while boundControl has the focus.
    bound.AddAccelerators(boundControl, kTableId);
    page.AddAccelerators(page.Handle(), kTableId);
    StandInSheet sheet;
    sheet.m_hWindow = sheetWindow.Handle();
    // The sheet has no owner. Its window is the one the sheet rows make active.
    m_App.m_Sheets.push_back({&sheet, nullptr});

    struct Row
    {
        const char* m_pszCase;
        WindowHandle m_hActive;
        WindowHandle m_hFocus;
        WindowHandle m_hCurrentPage;
        std::vector<std::string> m_Expected;
    };
    // The three rules: a window's own table applies while that window is active; a control's table
    // applies while that control has focus; a page's table applies while the page is the current
    // page of the active sheet. The last row shows own's rule still applies while the page is
    // current but its sheet is inactive.
    const Row rows[] = {
        {"active window", own.Handle(), nullptr, otherPage.Handle(), {"own 500"}},
        {"another window active", sheetWindow.Handle(), nullptr, otherPage.Handle(), {}},
        {"bound control focused", bound.Handle(), boundControl, otherPage.Handle(), {"bound 500"}},
        {"another control focused", bound.Handle(), otherControl, otherPage.Handle(), {}},
        {"current page of the active sheet", sheetWindow.Handle(), nullptr, page.Handle(), {"page 500"}},
        {"another page current", sheetWindow.Handle(), nullptr, otherPage.Handle(), {}},
        {"sheet inactive", own.Handle(), nullptr, page.Handle(), {"own 500"}},
    };
    for (const Row& row : rows)
    {
        m_Log.clear();
        m_System.SetActiveWindow(row.m_hActive);
        // Rows without a control fall back to focusing the active window, and the key is addressed
        // to whatever has the focus.
        m_System.SetFocus(row.m_hFocus ? row.m_hFocus : row.m_hActive);
        sheet.m_hPage = row.m_hCurrentPage;
        int consumed = m_App.PreTranslateMessage(CtrlX(m_System.Focus()));
        EXPECT_EQ(m_Log, row.m_Expected) << row.m_pszCase;
        // A key counts as consumed exactly when it produced a command.
        EXPECT_EQ(consumed, row.m_Expected.empty() ? 0 : 1) << row.m_pszCase;
    }
    // Key-ups and other keys never translate.
    m_System.SetActiveWindow(own.Handle());
    // Ctrl+X is held by own's table, so any refusal here comes from the message kind or the
    // missing modifier.
    EXPECT_EQ(m_App.PreTranslateMessage({own.Handle(), platform::kWmKeyUp, 'X', platform::kKeyControl}), 0);
    EXPECT_EQ(m_App.PreTranslateMessage({own.Handle(), platform::kWmKeyDown, 'X', 0}), 0);
}

// A palette passes keys to the editor window it serves: while the palette is
// active, such a key goes first to that window's own tables (not its
// controls'), and only a key they do not hold goes on to the palette's. The
// command a passed key gives knows, while it runs, the window the key was typed on.
TEST_F(AppLoopTest, KeysPassedToAnotherWindowActThereFirstAndOnlyThroughItsOwnTables)
{
    constexpr int kEditorTable = 9101;
    constexpr int kEditorControlTable = 9102;
    constexpr int kListTable = 9103;
    const uint32_t ctrl = platform::kKeyControl;
    RegisterAcceleratorTable(kEditorTable, {{'S', ctrl, 600}, {'X', ctrl, 601}});
    RegisterAcceleratorTable(kEditorControlTable, {{'Q', ctrl, 700}});
    RegisterAcceleratorTable(kListTable, {{'S', ctrl, 800}, {'X', ctrl, 801}, {'Y', ctrl, 802}});
    AppWindow editor(m_System, "editor");
    AppWindow palette(m_System, "palette");
    AppWindow other(m_System, "other");
    Add(editor);
    Add(palette);
    Add(other);
    WindowHandle editorControl = editor.AddChild(7);
    WindowHandle list = palette.AddChild(8);
    editor.AddAccelerators(editor.Handle(), kEditorTable);
    editor.AddAccelerators(editorControl, kEditorControlTable);
    palette.AddAccelerators(list, kListTable);
    // Only these three key and modifier pairs are passed to the editor.
    palette.PassKeysTo(editor.Handle(), {{'S', ctrl}, {'Y', ctrl}, {'Q', ctrl}});

    struct Row
    {
        const char* m_pszCase;
        WindowHandle m_hActive;
        uint32_t m_nKey;
        std::vector<std::string> m_Expected;
    };
    // Tracing the rows: Ctrl+S is passed and the editor's own table holds it, giving 600. Ctrl+X
    // is not passed, so the list's table gives 801, logged by the palette. Ctrl+Y is passed but
    // the editor does not hold it, so the list gives 802. Ctrl+Q sits only in the editor control's
    // table, which passed keys skip, and the list does not hold it either.
    const Row rows[] = {
        {"passed, held by the editor", palette.Handle(), 'S', {"editor 600 typed on palette"}},
        {"not passed", palette.Handle(), 'X', {"palette 801"}},
        {"passed, not held by the editor", palette.Handle(), 'Y', {"palette 802"}},
        {"passed, held only by a control of the editor", palette.Handle(), 'Q', {}},
        {"the editor itself active", editor.Handle(), 'S', {"editor 600"}},
        {"another window active", other.Handle(), 'S', {}},
    };
    for (const Row& row : rows)
    {
        m_Log.clear();
        m_System.SetActiveWindow(row.m_hActive);
        // With the palette active, focus goes to its list so that the list's table can apply.
        m_System.SetFocus(row.m_hActive == palette.Handle() ? list : row.m_hActive);
        int consumed = m_App.PreTranslateMessage({m_System.Focus(), platform::kWmKeyDown, row.m_nKey, ctrl});
        EXPECT_EQ(m_Log, row.m_Expected) << row.m_pszCase;
        EXPECT_EQ(consumed, row.m_Expected.empty() ? 0 : 1) << row.m_pszCase;
        EXPECT_EQ(editor.KeyPassedFrom(), nullptr) << row.m_pszCase;
    }
    // Only with those modifiers: Ctrl+Shift+S is no passed key.
    m_Log.clear();
    m_System.SetActiveWindow(palette.Handle());
    m_System.SetFocus(list);
    // The list's table holds Ctrl+S without Shift, so the key is not consumed there either.
    EXPECT_EQ(m_App.PreTranslateMessage({list, platform::kWmKeyDown, 'S', ctrl | platform::kKeyShift}), 0);
    EXPECT_TRUE(m_Log.empty());
}

TEST_F(AppLoopTest, SheetsTheAuthorClosedAreCleanedUpAtTheNextMessageWhichGoesOn)
{
    AppWindow first(m_System, "first");
    AppWindow second(m_System, "second");
    StandInSheet open;
    open.m_hWindow = first.Handle();
    open.m_hPage = first.AddChild(1);
    StandInSheet closedA;
    closedA.m_hWindow = first.Handle();
    StandInSheet closedB;
    closedB.m_hWindow = second.Handle();
    int deleted = 0;
    // Each entry holds a pointer to its holder, and the cleanup resets that holder, which deletes
    // the owner.
    std::unique_ptr<PropSheetOwner> holderA = std::make_unique<StandInOwner>(m_App, closedA, deleted);
    std::unique_ptr<PropSheetOwner> holderB = std::make_unique<StandInOwner>(m_App, closedB, deleted);
    // The closed sheets differ from the open one only in having no current page.
    m_App.m_Sheets = {{&open, nullptr}, {&closedA, &holderA}, {&closedB, &holderB}};

    // Any message cleans up every closed sheet, and is still the loop's to dispatch.
    platform::WindowMessage move{first.Handle(), platform::kWmMouseMove, 0, 0};
    // Not consumed even though the cleanup ran, so the loop still dispatches the message.
    EXPECT_EQ(m_App.PreTranslateMessage(move), 0);
    EXPECT_EQ(closedA.m_nDestroyed, 1);
    EXPECT_EQ(closedB.m_nDestroyed, 1);
    EXPECT_EQ(holderA, nullptr);
    EXPECT_EQ(holderB, nullptr);
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(open.m_nDestroyed, 0);
    EXPECT_EQ(m_App.m_Sheets.size(), 1u);
    // A second pass finds nothing left to clean up and leaves the open sheet alone.
    EXPECT_EQ(m_App.PreTranslateMessage(move), 0);
    EXPECT_EQ(open.m_nDestroyed, 0);
}

TEST_F(AppLoopTest, DialogAndSheetNavigationAreConsumed)
{
    AppWindow dialog(m_System, "dialog");
    Add(dialog);
    WindowHandle a = dialog.AddChild(1, platform::kWsTabStop);
    WindowHandle b = dialog.AddChild(2, platform::kWsTabStop);
    m_System.SetFocus(a);
    // Tab moves the focus to the next tab-stop control of the registered dialog and is consumed. A
    // plain letter key is not.
    EXPECT_EQ(m_App.PreTranslateMessage({a, platform::kWmKeyDown, platform::kVkTab, 0}), 1);
    EXPECT_EQ(m_System.Focus(), b);
    EXPECT_EQ(m_App.PreTranslateMessage({b, platform::kWmKeyDown, 'A', 0}), 0);

    // A key for the sheet's own window: its navigation.
    AppWindow sheetWindow(m_System, "sheet");
    StandInSheet sheet;
    sheet.m_hWindow = sheetWindow.Handle();
    sheet.m_hPage = sheetWindow.AddChild(5);
    m_App.m_Sheets.push_back({&sheet, nullptr});
    // The sheet's IsSheetMessage accepts Tab for its own window.
    EXPECT_EQ(m_App.PreTranslateMessage({sheetWindow.Handle(), platform::kWmKeyDown, platform::kVkTab, 0}), 1);
    // A sheet without a window is left alone.
    sheet.m_hWindow = nullptr;
    EXPECT_EQ(m_App.PreTranslateMessage({sheetWindow.Handle(), platform::kWmKeyDown, platform::kVkTab, 0}), 0);
}

TEST_F(AppLoopTest, IdleStepServesTheWindowsAndTheViewsSheetOnlyWithAView)
{
    AppWindow first(m_System, "first");
    AppWindow second(m_System, "second");
    Add(first);
    Add(second);
    // Without a current view, idle returns 1 but calls no window's OnIdle.
    EXPECT_EQ(m_App.OnIdle(), 1);
    EXPECT_TRUE(m_Log.empty());

    StandInView view;
    StandInSheet sheet;
    CurrentView = &view;
    EXPECT_EQ(m_App.OnIdle(), 1);
    // Each registered window gets its idle step, in the order it was added.
    EXPECT_EQ(m_Log, (std::vector<std::string>{"first idle", "second idle"}));
    EXPECT_EQ(sheet.m_nRedraws, 0);

    view.m_pSheet = &sheet;
    m_App.OnIdle();
    // The view's sheet is redrawn only once it has a window.
    EXPECT_EQ(sheet.m_nRedraws, 0); // a sheet without a window draws nothing
    sheet.m_hWindow = first.Handle();
    m_App.OnIdle();
    EXPECT_EQ(sheet.m_nRedraws, 1);
}

} // namespace
