// The windows below an open dialog, on the dummy backend: nested modal runs
// are reached as the author reaches them, from inside the editor's own loop,
// and the inner one ends (as its キャンセル or its OK) while the outer one
// stays. The author then clicks, types and presses the close box on every
// other visible top-level window (the stage editor's tool bar, menu, map and
// close box, each palette, the world-map editor, the dialogs around), each
// fed as the backend feeds the desktop's input while the outer dialog's loop
// runs. None of it may reach a window, and nothing may change: the outer
// dialog still up, the same windows, the stage and the project's files as
// they were. The end's message then ends every run in order and the editor
// writes both of its files. Under AddressSanitizer a run that goes on with
// an object freed beneath it fails the test.
#include "editor/database/BattleAiConditionDialog.h"
#include "editor/database/BattleAiDialog.h"
#include "editor/database/ClassPage.h"
#include "editor/database/LandPage.h"
#include "editor/event/MapActionDialogs.h"
#include "editor/event/SceneActionDialogs.h"
#include "editor/event/ShopActionDialog.h"
#include "editor/framework/InputDialogs.h"
#include "editor/stage/BitmapConvertDialog.h"
#include "editor/stage/EditOptionsDialog.h"
#include "editor/stage/EnemyPlacementDialog.h"
#include "editor/stage/MoveAiDialog.h"
#include "editor/stage/PositionGroupDialogs.h"
#include "editor/stage/SavedRecordBytes.h"
#include "editor/stage/StageSettingsDialog.h"
#include "platform/window/DialogNavigation.h"
#include "tests/editor/framework/EditorModalRunsFixture.h"

#include <map>

namespace
{

namespace fs = std::filesystem;

// Posted to the outer dialog after the author's input: once it has come back
// three times, everything the input posted has been handled.
constexpr uint32_t kSweepMarker = platform::kWmUser + 0x7A1;
constexpr int kSweepMarkerRounds = 3;

enum class InnerEnd
{
    Cancel, // closed as its キャンセル closes it; a box or file dialog answered as dismissed
    Ok,     // its OK (command 1), as Enter gives it
};

// Where the author gives the other windows their input.
enum class SweepIn
{
    Outer,  // the row's dialog ends as asked; then in the dialog that opened it, which stays
    Target, // in the row's dialog while it is up (a dialog straight above a palette or the stage editor)
};

struct SweepRow
{
    ModalWay m_Way;
    SweepIn m_Where = SweepIn::Outer;
};

// The author of a row: each dialog on the way takes its step; the row's
// dialog is ended as asked (or stays); in the dialog left up, the author's
// input to the other windows is fed and, once it is handled, checked; then
// the end's message comes. A dialog or box that opens while that input is
// handled is noted and cancelled at once.
class SweepAuthor : public InstalledAuthor
{
public:
    using Sweep = std::function<void(platform::WindowHandle outer)>;

    SweepAuthor(platform::DummyWindowSystem& system, const SweepRow& row, InnerEnd end, Sweep feed, Sweep check)
        : m_System(system), m_Steps(row.m_Way.m_Steps), m_Where(row.m_Where), m_End(end), m_Feed(std::move(feed)),
          m_Check(std::move(check))
    {
    }

    void Run(DialogBase& dialog) override
    {
        const std::string id = std::to_string(dialog.ResourceId());
        if (Unexpected(id))
        {
            dialog.Close(0);
            return;
        }
        if (m_nNext < m_Steps.size())
        {
            ModalStep step = m_Steps[m_nNext++];
            step(dialog);
        }
        else if (m_strReached.empty())
        {
            m_strReached = id;
            if (m_Where == SweepIn::Outer)
            {
                EndInner(dialog);
                return;
            }
        }
        const platform::WindowHandle window = dialog.Handle();
        bool sweepHere = !m_strReached.empty() && !m_bSwept && !dialog.HasEnded();
        if (sweepHere)
        {
            StartSweep(window);
        }
        if (!dialog.HasEnded())
        {
            // The object is not touched once its window went beneath the run.
            m_System.RunModalLoop([&] { return !m_System.IsWindow(window) || dialog.HasEnded(); },
                                  [&](const platform::WindowMessage& message)
                                  { return Marker(message) || platform::IsDialogMessage(window, message); });
        }
        if (sweepHere && !m_bChecked)
        {
            // Its window went before the input was handled.
            Check(window);
        }
    }

    int MessageBox(platform::WindowHandle, std::string_view, std::string_view caption, uint32_t type) override
    {
        Native(caption);
        return platform::DismissedAnswer(type);
    }
    platform::WindowHandle ActiveWindow() override { return nullptr; }
    bool OpenFile(const platform::FileDialogRequest& request, std::vector<std::string>&) override
    {
        Native(request.m_strTitle);
        return false;
    }
    bool SaveFile(const platform::FileDialogRequest& request, std::string&) override
    {
        Native(request.m_strTitle);
        return false;
    }
    bool BrowseFolder(platform::WindowHandle, std::string_view, std::string_view title, std::string&) override
    {
        Native(title);
        return false;
    }

    const std::string& Reached() const { return m_strReached; }
    bool Swept() const { return m_bChecked; }
    const std::vector<std::string>& OpenedBySweep() const { return m_OpenedBySweep; }
    const std::vector<std::string>& OpenedAfterEnd() const { return m_OpenedAfterEnd; }
    bool OkRefused() const { return m_bOkRefused; }

private:
    // A dialog or box opened by the author's input to the other windows, or after the end's message.
    bool Unexpected(const std::string& what)
    {
        if (EndSent())
        {
            m_OpenedAfterEnd.push_back(what);
            return true;
        }
        if (m_bSweeping)
        {
            m_OpenedBySweep.push_back(what);
            return true;
        }
        return false;
    }

    void EndInner(DialogBase& dialog)
    {
        if (m_End == InnerEnd::Ok)
        {
            platform::SendWindowMessage(dialog.Handle(), platform::kWmCommand,
                                        platform::MakeWParam(platform::kIdOk, platform::kBnClicked), 0);
            if (!dialog.HasEnded())
            {
                m_bOkRefused = true;
            }
        }
        if (!dialog.HasEnded())
        {
            dialog.Close(0);
        }
    }

    // A box or file dialog: the row's when every step was taken, answered as dismissed.
    void Native(std::string_view title)
    {
        if (!Unexpected(std::string(title)) && m_nNext == m_Steps.size() && m_strReached.empty())
        {
            m_strReached = title;
        }
    }

    void StartSweep(platform::WindowHandle outer)
    {
        m_bSwept = true;
        m_hOuter = outer;
        m_Feed(outer);
        m_bSweeping = true;
        m_nMarkers = 0;
        platform::PostWindowMessage(outer, kSweepMarker, 0, 0);
    }
    bool Marker(const platform::WindowMessage& message)
    {
        if (message.m_nMessage != kSweepMarker)
        {
            return false;
        }
        if (++m_nMarkers < kSweepMarkerRounds)
        {
            platform::PostWindowMessage(message.m_hWindow, kSweepMarker, 0, 0);
        }
        else
        {
            Check(m_hOuter);
        }
        return true;
    }
    void Check(platform::WindowHandle outer)
    {
        m_bChecked = true;
        m_bSweeping = false;
        m_Check(outer);
        SendEnd();
    }

    platform::DummyWindowSystem& m_System;
    std::vector<ModalStep> m_Steps;
    SweepIn m_Where;
    InnerEnd m_End;
    Sweep m_Feed;
    Sweep m_Check;
    size_t m_nNext = 0;
    std::string m_strReached;
    bool m_bSwept = false;
    bool m_bSweeping = false;
    bool m_bChecked = false;
    bool m_bOkRefused = false;
    platform::WindowHandle m_hOuter;
    int m_nMarkers = 0;
    std::vector<std::string> m_OpenedBySweep;
    std::vector<std::string> m_OpenedAfterEnd;
};

// What the author's input could have changed.
struct Scene
{
    std::vector<platform::WindowHandle> m_Windows; // the live top-level windows
    std::vector<std::string> m_Shown;              // the captions of the visible ones
    std::vector<WindowBase*> m_Listed;             // the application's window list
    int32_t m_nPalette = 0;
    SavedRecordBytes<StageRecord> m_Stage;
    std::map<std::string, std::string> m_Files; // the project's data folder
};

struct RowOutcome : EditorRunEnd
{
    std::string m_strReached;
    bool m_bSwept = false;
    bool m_bOkRefused = false;
    std::vector<std::string> m_OpenedBySweep;
    std::vector<std::string> m_OpenedAfterEnd;
};

class InputBelowDialogTest : public EditorModalRunsTest
{
protected:
    Scene TakeScene()
    {
        Scene scene;
        for (platform::WindowHandle window : m_System.TopLevelWindows())
        {
            scene.m_Windows.push_back(window);
            if (platform::NativeWindow* native = m_System.Resolve(window); native->IsVisible())
            {
                scene.m_Shown.push_back(native->Text());
            }
        }
        scene.m_Listed = App.m_Windows;
        scene.m_nPalette = StageEdit.m_nPalette;
        scene.m_Stage.Note(Stage);
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_Folder.Path() / "data"))
        {
            if (entry.is_regular_file())
            {
                scene.m_Files[entry.path().string()] = FileText(entry.path()).value_or("");
            }
        }
        return scene;
    }

    void Feed(platform::WindowHandle window, platform::AuthorAction action, uintptr_t value, std::string what,
              platform::Point at = {})
    {
        m_System.FeedAuthorInput({window, action, value, at});
        m_Fed.push_back({{window, action, value, at}, std::move(what)});
    }

    // A click, a key and the close box at every other visible top-level
    // window: the stage editor's and the world-map editor's tool bar, menu
    // and map, the buttons of each palette and dialog.
    void FeedSweep(platform::WindowHandle outer)
    {
        using platform::AuthorAction;
        m_Before = TakeScene();
        m_Fed.clear();
        m_System.TakeAuthorInputTaken();
        const platform::WindowHandle stage = Window() ? Window()->Handle() : nullptr;
        const platform::WindowHandle world = World() ? World()->Handle() : nullptr;
        for (platform::WindowHandle window : m_System.TopLevelWindows())
        {
            platform::NativeWindow* native = m_System.Resolve(window);
            if (window == outer || !native->IsVisible())
            {
                continue;
            }
            const std::string name = native->Text();
            if (window == stage || window == world)
            {
                const WindowBase& editor = window == stage ? static_cast<const WindowBase&>(*Window()) : *World();
                for (int command : {kCmdBarMapChips, kCmdBarEnemies, kCmdBarEvents})
                {
                    Feed(window, AuthorAction::Command, command, name + ": tool bar " + std::to_string(command));
                }
                int menu = window == stage ? static_cast<int>(kCmdEditOptions) : static_cast<int>(kCmdWorldSettings);
                Feed(window, AuthorAction::Command, menu, name + ": menu " + std::to_string(menu));
                Feed(window, AuthorAction::Click, 0, name + ": the map",
                     {editor.OriginX() + kMapCellSize + 5, editor.OriginY() + kMapCellSize + 7});
            }
            else
            {
                for (platform::WindowHandle child : m_System.Children(window))
                {
                    auto* button = platform::ModelOf<platform::ButtonModel>(child);
                    if (button && button->IsPushButton() && m_System.Resolve(child)->IsVisible())
                    {
                        Feed(child, AuthorAction::Click, 0, name + ": button " + m_System.Resolve(child)->Text());
                    }
                }
            }
            Feed(window, AuthorAction::Key, platform::kVkDelete, name + ": Delete");
            Feed(window, AuthorAction::CloseBox, 0, name + ": close box");
        }
    }

    // Nothing of the input reached a window, and nothing changed.
    void CheckSweep(platform::WindowHandle outer)
    {
        std::string taken;
        for (const platform::AuthorInput& input : m_System.TakeAuthorInputTaken())
        {
            for (const auto& [fed, what] : m_Fed)
            {
                if (fed.m_hWindow == input.m_hWindow && fed.m_Action == input.m_Action &&
                    fed.m_nValue == input.m_nValue)
                {
                    taken += "\n  " + what;
                    break;
                }
            }
        }
        EXPECT_EQ(taken, "") << "windows below the dialog took the author's input";
        EXPECT_TRUE(m_System.IsWindow(outer)) << "the dialog left up went";
        Scene after = TakeScene();
        EXPECT_TRUE(after.m_Windows == m_Before.m_Windows) << "a top-level window was made or destroyed";
        EXPECT_EQ(after.m_Shown, m_Before.m_Shown);
        EXPECT_TRUE(after.m_Listed == m_Before.m_Listed) << "the application's window list changed";
        EXPECT_EQ(after.m_nPalette, m_Before.m_nPalette);
        EXPECT_FALSE(m_Before.m_Stage.Differs(Stage)) << "the stage changed";
        EXPECT_TRUE(after.m_Files == m_Before.m_Files) << "a file of the project changed";
    }

    RowOutcome RunRow(const SweepRow& row, InnerEnd end)
    {
        RowOutcome outcome;
        if (!StartForRun())
        {
            return outcome;
        }
        SweepAuthor author(
            m_System, row, end, [this](platform::WindowHandle outer) { FeedSweep(outer); },
            [this](platform::WindowHandle outer) { CheckSweep(outer); });
        auto open = [&]
        {
            row.m_Way.m_Open();
            // The row's runs have all returned (or it missed its dialog): the end comes now.
            author.SendEnd();
        };
        static_cast<EditorRunEnd&>(outcome) = RunAndShutDown({open});
        outcome.m_strReached = author.Reached();
        outcome.m_bSwept = author.Swept();
        outcome.m_bOkRefused = author.OkRefused();
        outcome.m_OpenedBySweep = author.OpenedBySweep();
        outcome.m_OpenedAfterEnd = author.OpenedAfterEnd();
        return outcome;
    }

    // Nested modal runs as the author reaches them, and runs straight above a
    // palette or the stage editor. A box or file dialog left up is not among
    // them: the toolkit runs it modal to the whole application itself.
    std::vector<SweepRow> Rows()
    {
        auto stage = [this](int id) { return [this, id] { StageCommand(id); }; };
        auto world = [this](int id) { return [this, id] { WorldCommand(id); }; };
        auto stageEvents = [this](int button, int menu = 0) { return [=, this] { StageEventPalette(button, menu); }; };
        auto worldEvents = [this](int button, int menu = 0) { return [=, this] { WorldEventPalette(button, menu); }; };
        auto database = [this](int page, std::vector<int> buttons = {})
        { return [=, this] { DatabasePage(page, buttons); }; };
        auto enemies = [this](int button) { return [this, button] { StageEnemyPalette(button); }; };
        const std::string value = std::to_string(kIdValueInputDialog);
        const std::string text = std::to_string(kIdTextInputDialog);
        const std::string eventDialog = std::to_string(kIdEventDialog);
        const std::string worldEventDialog = std::to_string(kDialogWorldMapEvent);
        const std::string placement = std::to_string(kIdEnemyPlacementDialog);

        std::vector<SweepRow> rows = {
            // The enemy palette: the placement dialog and the movement AI inside it, the count.
            {{"敵 → 移動AI", enemies(kIdEnemyInsert), {ClickOn(kIdMoveAiInsert)}, std::to_string(kIdMoveAiDialog)}},
            {{"敵", enemies(kIdEnemyInsert), {}, placement}, SweepIn::Target},
            {{"enemy palette, データ数", enemies(kIdEnemyCount), {}, value}, SweepIn::Target},
            // The event palette and its event dialog, the start event.
            {{"event palette 編集", stageEvents(kIdTemplateEdit), {}, eventDialog}, SweepIn::Target},
            {{"event palette 挿入", stageEvents(kIdTemplateInsert), {}, eventDialog}, SweepIn::Target},
            {{"event palette, データ数", stageEvents(kIdTemplateCount), {}, value}, SweepIn::Target},
            {{"event dialog → a variable's name",
              stageEvents(kIdTemplateEdit),
              {RenameVariable(kIdPageVariable, kIdPageRenameVariable)},
              text}},
            {{"event dialog → action kinds",
              stageEvents(kIdTemplateEdit),
              {ClickOn(kIdActionInsert)},
              std::to_string(kIdActionKindDialog)}},
            {{"start event", stage(kCmdStartEvent), {}, eventDialog}, SweepIn::Target},
            {{"start event → a variable's name",
              stage(kCmdStartEvent),
              {RenameVariable(kIdPageVariable, kIdPageRenameVariable)},
              text}},
            {{"start event → action kinds",
              stage(kCmdStartEvent),
              {ClickOn(kIdActionInsert)},
              std::to_string(kIdActionKindDialog)}},
            // The stage editor's dialogs and the dialogs inside them.
            {{"stage settings → a victory condition",
              stage(kCmdStageSettings),
              {ClickOn(kIdVictoryInsert)},
              std::to_string(kIdExplanationDialog)}},
            {{"stage settings → its music", stage(kCmdStageSettings), {ClickOn(kIdSettingsBgmBrowse)}, "BGMの選択"}},
            {{"position groups → a group",
              stage(kCmdPositionGroups),
              {ClickOn(kIdGroupEdit)},
              std::to_string(kIdGroupEditDialog)}},
            {{"position groups → their count", stage(kCmdPositionGroups), {ClickOn(kIdGroupCount)}, value}},
            {{"edit options → the game program",
              stage(kCmdEditOptions),
              {ClickOn(kIdOptionBrowseGame)},
              "ゲームプログラムの選択"}},
            {{"bitmap tool → its files", stage(kCmdBitmapTool), {ClickOn(kIdConvertChooseFiles)}, "bmpの選択"}},
            {{"bitmap tool → its folder",
              stage(kCmdBitmapTool),
              {ClickOn(kIdConvertBrowseFolder)},
              "出力先のパス指定"}},
            // The world-map editor.
            {{"world event palette 編集", worldEvents(kIdWorldTemplateEdit), {}, worldEventDialog}, SweepIn::Target},
            {{"world event palette, データ数", worldEvents(kIdWorldTemplateCount), {}, value}, SweepIn::Target},
            {{"world event dialog → a variable's name",
              worldEvents(kIdWorldTemplateEdit),
              {RenameVariable(kIdWorldPageVariable, kIdWorldPageRenameVariable)},
              text}},
            {{"world event dialog → a stage file",
              worldEvents(kIdWorldTemplateEdit),
              {ClickOn(kIdWorldPageStageFileBrowse)},
              "ステージファイルの選択"}},
            {{"world map settings → the back image",
              world(kCmdWorldSettings),
              {[this](DialogBase& dialog)
               {
                   Click(dialog, kIdWorldUseBackImage);
                   Click(dialog, kIdWorldBackImageBrowse);
               }},
              "背景画像の選択"}},
            // The database: its pages' dialogs, and those inside them.
            {{"database, a class's skill value", database(kPageClass, {kIdClassEditSkillValue}), {}, value},
             SweepIn::Target},
            {{"database, the lands' count", database(kPageLand, {kIdDatabaseCount}), {}, value}, SweepIn::Target},
            {{"database, an enemy's battle AI",
              database(kPageEnemy, {kBattleAiInsert}),
              {},
              std::to_string(kIdBattleAiDialog)},
             SweepIn::Target},
            {{"database, battle AI → its condition",
              database(kPageEnemy, {kBattleAiInsert}),
              {ClickOn(kIdConditionInsert)},
              std::to_string(kIdConditionDialog)}},
        };
        // Each action's own dialog from the action kinds of the stage's event
        // dialog, ended while the event dialog stays.
        for (int code = 0; code < kEventCommandCount; ++code)
        {
            if (ActionKindTable[code].m_nDialogId != 0)
            {
                rows.push_back({{std::string("event dialog → action ") + EventCommandTable[code].m_pName,
                                 stageEvents(kIdTemplateEdit), ToActionDialog(code),
                                 std::to_string(ActionKindTable[code].m_nDialogId)}});
            }
        }
        // The dialogs inside an action's dialog, ended while it stays.
        rows.push_back({{"shop action → its goods", stageEvents(kIdTemplateEdit),
                         ToActionDialog(kCommandShop, {ClickOn(kIdShopInsert)}), std::to_string(kIdShopGoodsDialog)}});
        rows.push_back({{"music action → its file", stageEvents(kIdTemplateEdit),
                         ToActionDialog(kCommandMusic, {ClickOn(kIdBgmBrowse)}), "BGMの選択"}});
        rows.push_back({{"variable action → a variable's name", stageEvents(kIdTemplateEdit),
                         ToActionDialog(kCommandVariable, {RenameVariable(kIdVariable, kIdRenameVariable)}), text}});
        return rows;
    }

    Scene m_Before;
    std::vector<std::pair<platform::AuthorInput, std::string>> m_Fed;
};

TEST_F(InputBelowDialogTest, NoOtherWindowTakesInputWhileADialogIsUpAndTheEndStillEndsAllInOrder)
{
    for (const SweepRow& row : Rows())
    {
        for (InnerEnd end : {InnerEnd::Cancel, InnerEnd::Ok})
        {
            if (end == InnerEnd::Ok && row.m_Where == SweepIn::Target)
            {
                continue;
            }
            SCOPED_TRACE(row.m_Way.m_strDialog + (end == InnerEnd::Ok ? ", OK" : ", キャンセル"));
            const RowOutcome outcome = RunRow(row, end);
            ASSERT_FALSE(HasFatalFailure());
            ASSERT_FALSE(outcome.m_bTimedOut) << "the editor did not end";
            EXPECT_EQ(outcome.m_strReached, row.m_Way.m_strTarget);
            EXPECT_TRUE(outcome.m_bSwept);
            EXPECT_EQ(outcome.m_OpenedBySweep, std::vector<std::string>{});
            EXPECT_EQ(outcome.m_OpenedAfterEnd, std::vector<std::string>{});
            // The end ended every run, the editor's loop by itself, and the shut-down wrote both files.
            EXPECT_EQ(outcome.m_nCode, 0);
            EXPECT_TRUE(outcome.m_bMainGone);
            EXPECT_TRUE(outcome.m_bWritten);
            EXPECT_TRUE(outcome.m_EditConfig.has_value());
            EXPECT_TRUE(outcome.m_VariableNames.has_value());
            EXPECT_FALSE(platform::IsFatalErrorRaised());
        }
    }
}

// What takes a stage palette away while one of its dialogs is up.
enum class PaletteGoes
{
    Switch, // the tool bar's map chip button, its command posted as the tool bar posts it
    Close,  // the stage editor's close, its question answered はい
};

// The author of a palette's dialog: while it is up, what takes the palette
// away is posted; the dialog then waits in its loop. Notes whether the
// dialog's loop returned while the dialog and its palette were still there,
// and whether a box asked while the dialog was still up.
class PaletteGoesAuthor : public InstalledAuthor
{
public:
    PaletteGoesAuthor(platform::DummyWindowSystem& system, PaletteGoes goes,
                      std::function<platform::WindowHandle()> palette)
        : m_System(system), m_Goes(goes), m_Palette(std::move(palette))
    {
    }

    void Run(DialogBase& dialog) override
    {
        if (m_hDialog)
        {
            m_Opened.push_back(std::to_string(dialog.ResourceId()));
            dialog.Close(0);
            return;
        }
        const platform::WindowHandle window = m_hDialog = dialog.Handle();
        const platform::WindowHandle palette = m_Palette();
        StageEditorWindow* stage = CurrentStageEditor();
        if (!palette || !stage)
        {
            dialog.Close(0);
            return;
        }
        if (m_Goes == PaletteGoes::Switch)
        {
            platform::PostWindowMessage(stage->Handle(), platform::kWmCommand, platform::MakeWParam(kCmdBarMapChips, 0),
                                        0);
        }
        else
        {
            platform::PostWindowMessage(stage->Handle(), platform::kWmClose, 0, 0);
        }
        m_System.RunModalLoop([&] { return !m_System.IsWindow(window) || dialog.HasEnded(); },
                              [window](const platform::WindowMessage& message)
                              { return platform::IsDialogMessage(window, message); });
        m_bDialogLived = m_System.IsWindow(window);
        m_bPaletteLived = m_System.IsWindow(palette);
        if (m_bDialogLived && !dialog.HasEnded() && !m_System.ModalRunsEnding())
        {
            // Nothing ended it: the author does, and the test fails on what was left.
            m_bLeftUp = true;
            dialog.Close(0);
        }
    }

    int MessageBox(platform::WindowHandle, std::string_view, std::string_view caption, uint32_t type) override
    {
        m_Boxes.emplace_back(caption);
        m_bDialogUpAtBox = m_bDialogUpAtBox || (m_hDialog && m_System.IsWindow(m_hDialog));
        return m_Goes == PaletteGoes::Close ? platform::kIdYes : platform::DismissedAnswer(type);
    }
    platform::WindowHandle ActiveWindow() override { return nullptr; }
    bool OpenFile(const platform::FileDialogRequest& request, std::vector<std::string>&) override
    {
        m_Opened.push_back(request.m_strTitle);
        return false;
    }
    bool SaveFile(const platform::FileDialogRequest& request, std::string&) override
    {
        m_Opened.push_back(request.m_strTitle);
        return false;
    }
    bool BrowseFolder(platform::WindowHandle, std::string_view, std::string_view title, std::string&) override
    {
        m_Opened.emplace_back(title);
        return false;
    }

    platform::DummyWindowSystem& m_System;
    PaletteGoes m_Goes;
    std::function<platform::WindowHandle()> m_Palette;
    platform::WindowHandle m_hDialog;
    bool m_bDialogLived = false;
    bool m_bPaletteLived = false;
    bool m_bLeftUp = false;
    bool m_bDialogUpAtBox = false;
    std::vector<std::string> m_Boxes;
    std::vector<std::string> m_Opened;
};

TEST_F(InputBelowDialogTest, APaletteThatGoesWhileOneOfItsDialogsIsUpEndsTheDialogAsCancelledFirst)
{
    struct Case
    {
        std::string m_strDialog;
        int m_nPaletteCommand;
        int m_nButton;
    };
    const Case cases[] = {
        {"敵", kCmdBarEnemies, kIdEnemyInsert},
        {"enemy palette, データ数", kCmdBarEnemies, kIdEnemyCount},
        {"event palette, データ数", kCmdBarEvents, kIdTemplateCount},
        {"event palette 編集", kCmdBarEvents, kIdTemplateEdit},
    };
    for (const Case& each : cases)
    {
        for (PaletteGoes goes : {PaletteGoes::Switch, PaletteGoes::Close})
        {
            SCOPED_TRACE(each.m_strDialog + (goes == PaletteGoes::Switch ? ", switched" : ", closed"));
            ASSERT_TRUE(StartForRun());
            const auto placements = Stage.m_Enemy.Count();
            const auto templates = Stage.m_PaletteEvent.Count();
            // The palette open when the dialog comes up: the one whose dialog it is.
            auto palette = [this]() -> platform::WindowHandle
            {
                std::vector<DialogBase*> open = Window() ? Window()->Palettes() : std::vector<DialogBase*>{};
                return open.empty() ? nullptr : open.front()->Handle();
            };
            PaletteGoesAuthor author(m_System, goes, palette);
            auto open = [&]
            {
                StageCommand(each.m_nPaletteCommand);
                ASSERT_FALSE(Window()->Palettes().empty());
                Click(*Window()->Palettes().front(), each.m_nButton);
            };
            // In the turn after: the switch went ahead once the dialog had ended as cancelled.
            auto switched = [&]
            {
                EXPECT_EQ(StageEdit.m_nPalette, kPaletteMapChip);
                ASSERT_NE(Window(), nullptr);
                EXPECT_NE(Window()->ChipPalette(), nullptr);
                EXPECT_EQ(Window()->Palettes().size(), 1u);
                EXPECT_EQ(Stage.m_Enemy.Count(), placements);
                EXPECT_EQ(Stage.m_PaletteEvent.Count(), templates);
                platform::PostWindowMessage(MainWindow.Handle(), kWmTerminate, 0, 0);
            };
            const EditorRunEnd end =
                RunAndShutDown(goes == PaletteGoes::Switch ? std::vector<std::function<void()>>{open, switched}
                                                           : std::vector<std::function<void()>>{open});
            ASSERT_FALSE(end.m_bTimedOut) << "the editor did not end";
            EXPECT_NE(author.m_hDialog, platform::WindowHandle{}) << "the dialog did not open";
            // The dialog's loop returned while the dialog and its palette were there.
            EXPECT_TRUE(author.m_bDialogLived);
            EXPECT_TRUE(author.m_bPaletteLived);
            EXPECT_FALSE(author.m_bLeftUp) << "the dialog was left up";
            EXPECT_FALSE(author.m_bDialogUpAtBox) << "a box asked over the dialog";
            EXPECT_EQ(author.m_Opened, std::vector<std::string>{});
            if (goes == PaletteGoes::Close)
            {
                EXPECT_EQ(author.m_Boxes.size(), 1u) << "the close asks once";
            }
            EXPECT_EQ(end.m_nCode, 0);
            EXPECT_TRUE(end.m_bMainGone);
            EXPECT_TRUE(end.m_bWritten);
            EXPECT_TRUE(end.m_EditConfig.has_value());
            EXPECT_TRUE(end.m_VariableNames.has_value());
            EXPECT_FALSE(platform::IsFatalErrorRaised());
        }
    }
}

} // namespace
