// The end's message while a modal dialog is up, on the dummy backend: every
// modal dialog, box and file dialog the editor opens is reached as the author
// reaches it, from inside the editor's own loop, and while it is up the end's
// message comes (kWmTerminate, posted to the main window as a termination
// signal posts it). The editor's dialogs run their real modal loops, the
// boxes and file dialogs a nested loop of their own as the window system's
// native ones do. Each time the editor must end in its order: every open run
// returns, the editor's loop ends, the shut-down writes both files, and they
// hold what the same dialogs cancelled (and the editor ended then) leave. Under AddressSanitizer a method that goes on
// with an object freed under its run fails the test.
#include "editor/database/BattleAiConditionDialog.h"
#include "editor/database/BattleAiDialog.h"
#include "editor/database/ClassPage.h"
#include "editor/database/EffectRecordPage.h"
#include "editor/database/FriendPage.h"
#include "editor/database/LandPage.h"
#include "editor/database/LearnSkillDialog.h"
#include "editor/database/SystemPage4.h"
#include "editor/event/MapActionDialogs.h"
#include "editor/event/SceneActionDialogs.h"
#include "editor/event/ShopActionDialog.h"
#include "editor/framework/InputDialogs.h"
#include "editor/stage/BitmapConvertDialog.h"
#include "editor/stage/EditOptionsDialog.h"
#include "editor/stage/EnemyPlacementDialog.h"
#include "editor/stage/MoveAiDialog.h"
#include "editor/stage/PositionGroupDialogs.h"
#include "editor/stage/StageSettingsDialog.h"
#include "platform/window/DialogNavigation.h"
#include "tests/editor/framework/EditorModalRunsFixture.h"

namespace
{

enum class Ending
{
    Message, // the end's message comes while the dialog is up
    Cancel,  // the dialog and those around it are cancelled (closed with 0, answered as dismissed), then the end comes
};

// The author of a row in the editor's modal runs and native dialogs: each
// dialog on the way takes its step; the last one, the row's dialog, gets the
// end's message (or is cancelled) while it is up. Every run then waits in its real loop.
class EndingAuthor : public InstalledAuthor
{
public:
    EndingAuthor(platform::DummyWindowSystem& system, Ending ending, std::vector<ModalStep> steps)
        : m_System(system), m_Ending(ending), m_Steps(std::move(steps))
    {
    }

    void Run(DialogBase& dialog) override
    {
        if (EndSent())
        {
            m_OpenedAfterEnd.push_back(std::to_string(dialog.ResourceId()));
        }
        if (m_nNext < m_Steps.size())
        {
            ModalStep step = m_Steps[m_nNext++];
            step(dialog);
            if (m_Ending == Ending::Cancel && !dialog.HasEnded())
            {
                dialog.Close(0);
            }
        }
        else if (m_strReached.empty())
        {
            m_strReached = std::to_string(dialog.ResourceId());
            if (m_Ending == Ending::Cancel)
            {
                dialog.Close(0);
            }
            else
            {
                SendEnd();
            }
        }
        if (!dialog.HasEnded())
        {
            platform::WindowHandle window = dialog.Handle();
            m_System.RunModalLoop([&dialog] { return dialog.HasEnded(); },
                                  [window](const platform::WindowMessage& message)
                                  { return platform::IsDialogMessage(window, message); });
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

    // The resource id of the dialog, or the title of the box or file dialog, that got the end.
    const std::string& Reached() const { return m_strReached; }
    const std::vector<std::string>& OpenedAfterEnd() const { return m_OpenedAfterEnd; }
    const std::vector<std::string>& OtherNatives() const { return m_OtherNatives; }

private:
    // A box or file dialog: the row's dialog when every step was taken, and it
    // then runs a loop of its own until it is ended, as a native one does,
    // in which the end's message comes; any other is closed at once.
    void Native(std::string_view title)
    {
        if (m_nNext < m_Steps.size() || !m_strReached.empty())
        {
            m_OtherNatives.emplace_back(title);
            return;
        }
        m_strReached = title;
        if (m_Ending == Ending::Message)
        {
            SendEnd();
            m_System.RunModalLoop([] { return false; });
        }
    }

    platform::DummyWindowSystem& m_System;
    Ending m_Ending;
    std::vector<ModalStep> m_Steps;
    size_t m_nNext = 0;
    std::string m_strReached;
    std::vector<std::string> m_OpenedAfterEnd;
    std::vector<std::string> m_OtherNatives;
};

struct Outcome : EditorRunEnd
{
    std::string m_strReached;
    std::vector<std::string> m_OpenedAfterEnd;
    std::vector<std::string> m_OtherNatives;
};

class EndInModalDialogTest : public EditorModalRunsTest
{
protected:
    // Every modal dialog the editor opens, and how the author reaches it.
    std::vector<ModalWay> Rows()
    {
        auto stage = [this](int id) { return [this, id] { StageCommand(id); }; };
        auto world = [this](int id) { return [this, id] { WorldCommand(id); }; };
        auto stageEvents = [this](int button, int menu = 0) { return [=, this] { StageEventPalette(button, menu); }; };
        auto worldEvents = [this](int button, int menu = 0) { return [=, this] { WorldEventPalette(button, menu); }; };
        auto database = [this](int page, std::vector<int> buttons = {})
        { return [=, this] { DatabasePage(page, buttons); }; };
        const std::string value = std::to_string(kIdValueInputDialog);
        const std::string text = std::to_string(kIdTextInputDialog);
        const std::string eventDialog = std::to_string(kIdEventDialog);
        const std::string worldEventDialog = std::to_string(kDialogWorldMapEvent);

        std::vector<ModalWay> rows = {
            // The stage editor's menus.
            {"stage settings", stage(kCmdStageSettings), {}, std::to_string(kIdStageSettingsDialog)},
            {"stage settings, a victory condition",
             stage(kCmdStageSettings),
             {ClickOn(kIdVictoryInsert)},
             std::to_string(kIdExplanationDialog)},
            {"stage settings, its music", stage(kCmdStageSettings), {ClickOn(kIdSettingsBgmBrowse)}, "BGMの選択"},
            {"position groups", stage(kCmdPositionGroups), {}, std::to_string(kIdGroupListDialog)},
            {"position groups, a group",
             stage(kCmdPositionGroups),
             {ClickOn(kIdGroupEdit)},
             std::to_string(kIdGroupEditDialog)},
            {"position groups, their count", stage(kCmdPositionGroups), {ClickOn(kIdGroupCount)}, value},
            {"edit options", stage(kCmdEditOptions), {}, std::to_string(kIdEditOptionsDialog)},
            {"edit options, the game program",
             stage(kCmdEditOptions),
             {ClickOn(kIdOptionBrowseGame)},
             "ゲームプログラムの選択"},
            {"bitmap conversion", stage(kCmdBitmapTool), {}, std::to_string(kIdBitmapConvertDialog)},
            {"bitmap conversion, its files", stage(kCmdBitmapTool), {ClickOn(kIdConvertChooseFiles)}, "bmpの選択"},
            {"bitmap conversion, its folder",
             stage(kCmdBitmapTool),
             {ClickOn(kIdConvertBrowseFolder)},
             "出力先のパス指定"},
            {"new stage", stage(kCmdNewStage), {}, "新規作成の確認"},
            {"open stage", stage(kCmdOpenStage), {}, "読み込むファイルの選択"},
            {"open stage over edits not saved",
             [this]
             {
                 Stage.m_PaletteEvent.At(0).m_strName = "扉";
                 StageCommand(kCmdOpenStage);
             },
             {},
             "開くの確認"},
            {"save stage as", stage(kCmdSaveStageAs), {}, "保存先のファイルの選択"},
            {"default stage", stage(kCmdDefaultStage), {}, "デフォルトステージの選択"},
            {"clear the map chips", stage(kCmdClearChips), {}, "データクリアの確認"},
            {"start event", stage(kCmdStartEvent), {}, eventDialog},
            {"the editor's close",
             [] { platform::SendWindowMessage(MainWindow.Handle(), platform::kWmClose, 0, 0); },
             {},
             "終了確認"},
            // The stage's map pop-up and palettes.
            {"the map's pop-up, a new event", stage(kCmdEventNew), {}, eventDialog},
            {"stage event palette, 編集", stageEvents(kIdTemplateEdit), {}, eventDialog},
            {"stage event palette, 挿入", stageEvents(kIdTemplateInsert), {}, eventDialog},
            {"stage event dialog, a variable's name",
             stageEvents(kIdTemplateEdit),
             {RenameVariable(kIdPageVariable, kIdPageRenameVariable)},
             text},
            {"stage event palette, load", stageEvents(0, kCmdLoadPalette), {}, "読み込むファイルの選択"},
            {"stage event palette, save", stageEvents(0, kCmdSavePalette), {}, "保存先のファイルの選択"},
            {"stage event palette, default", stageEvents(0, kCmdDefaultPalette), {}, "デフォルトパレットの選択"},
            {"enemy palette, 挿入",
             [this] { StageEnemyPalette(kIdEnemyInsert); },
             {},
             std::to_string(kIdEnemyPlacementDialog)},
            {"enemy placement, its movement AI",
             [this] { StageEnemyPalette(kIdEnemyInsert); },
             {ClickOn(kIdMoveAiInsert)},
             std::to_string(kIdMoveAiDialog)},
            {"enemy palette, the count", [this] { StageEnemyPalette(kIdEnemyCount); }, {}, value},
            {"action kinds",
             stageEvents(kIdTemplateEdit),
             {ClickOn(kIdActionInsert)},
             std::to_string(kIdActionKindDialog)},
            // The world-map editor.
            {"world map settings", world(kCmdWorldSettings), {}, std::to_string(kDialogWorldMapSettings)},
            {"world map settings, the back image",
             world(kCmdWorldSettings),
             {[this](DialogBase& dialog)
              {
                  Click(dialog, kIdWorldUseBackImage);
                  Click(dialog, kIdWorldBackImageBrowse);
              }},
             "背景画像の選択"},
            {"world map close", [this] { WorldClose(); }, {}, "終了確認"},
            {"world map clear", world(kCmdClearChips), {}, "データクリアの確認"},
            {"the world map's pop-up, a new event", world(kCmdEventNew), {}, worldEventDialog},
            {"world event palette, 編集", worldEvents(kIdWorldTemplateEdit), {}, worldEventDialog},
            {"world event palette, 挿入", worldEvents(kIdWorldTemplateInsert), {}, worldEventDialog},
            {"world event dialog, a stage file",
             worldEvents(kIdWorldTemplateEdit),
             {ClickOn(kIdWorldPageStageFileBrowse)},
             "ステージファイルの選択"},
            {"world event dialog, a variable's name",
             worldEvents(kIdWorldTemplateEdit),
             {RenameVariable(kIdWorldPageVariable, kIdWorldPageRenameVariable)},
             text},
            {"world event palette, load", worldEvents(0, kCmdWorldPaletteLoad), {}, "読み込むファイルの選択"},
            {"world event palette, save", worldEvents(0, kCmdWorldPaletteSave), {}, "保存先のファイルの選択"},
            {"world event palette, default", worldEvents(0, kCmdWorldPaletteDefault), {}, "デフォルトパレットの選択"},
            // The database: the sheet on each page, and the dialogs of its pages.
            {"database, a class's skill value", database(kPageClass, {kIdClassEditSkillValue}), {}, value},
            {"database, a friend's skill to learn",
             database(kPageFriend, {kIdLearnSkillInsert}),
             {},
             std::to_string(kIdLearnSkillDialog)},
            {"database, an enemy's battle AI",
             database(kPageEnemy, {kBattleAiInsert}),
             {},
             std::to_string(kIdBattleAiDialog)},
            {"database, a battle AI's condition",
             database(kPageEnemy, {kBattleAiInsert}),
             {ClickOn(kIdConditionInsert)},
             std::to_string(kIdConditionDialog)},
            {"database, a skill's sound", database(kPageSkill, {kIdEffectBrowse}), {}, "効果音の選択"},
            {"database, an item's sound", database(kPageItem, {kIdEffectBrowse}), {}, "効果音の選択"},
            {"database, a land's back image", database(kPageLand, {kIdLandBrowse}), {}, "背景画像の選択"},
            {"database, the lands' count", database(kPageLand, {kIdDatabaseCount}), {}, value},
            {"database, an attribute",
             database(kPageSystem4, {kIdAttributeInsert, kIdAttributeEdit}),
             {},
             std::to_string(kIdAttributeTypeDialog)},
            {"database, a skill category",
             database(kPageSystem4, {kIdSkillCategoryInsert, kIdSkillCategoryEdit}),
             {},
             std::to_string(kIdCategoryTypeDialog)},
            {"database, a music file", database(kPageSystem4, {kMusicSlots[0].m_nBrowse}), {}, "BGMの選択"},
        };
        for (int page = 0; page < kDatabasePageCount; ++page)
        {
            rows.push_back({std::string("database, page ") + kDatabaseTabs[page].m_pszCaption, database(page), {}, ""});
        }
        // Each action's own dialog, from the action kinds of the stage's event dialog.
        for (int code = 0; code < kEventCommandCount; ++code)
        {
            if (ActionKindTable[code].m_nDialogId != 0)
            {
                rows.push_back({std::string("action ") + EventCommandTable[code].m_pName, stageEvents(kIdTemplateEdit),
                                ToActionDialog(code), std::to_string(ActionKindTable[code].m_nDialogId)});
            }
        }
        rows.push_back({"shop action, its goods", stageEvents(kIdTemplateEdit),
                        ToActionDialog(kCommandShop, {ClickOn(kIdShopInsert)}), std::to_string(kIdShopGoodsDialog)});
        rows.push_back({"music action, its file", stageEvents(kIdTemplateEdit),
                        ToActionDialog(kCommandMusic, {ClickOn(kIdBgmBrowse)}), "BGMの選択"});
        rows.push_back({"variable action, a variable's name", stageEvents(kIdTemplateEdit),
                        ToActionDialog(kCommandVariable, {RenameVariable(kIdVariable, kIdRenameVariable)}), text});
        return rows;
    }

    // The row's dialog reached from the editor's loop and ended as asked; the editor then shut down.
    Outcome RunOnce(const ModalWay& row, Ending ending)
    {
        Outcome outcome;
        if (!StartForRun())
        {
            return outcome;
        }
        EndingAuthor author(m_System, ending, row.m_Steps);
        auto open = [&]
        {
            row.m_Open();
            // Every dialog was cancelled, or the row has none (or missed its own): the end comes now.
            author.SendEnd();
        };
        static_cast<EditorRunEnd&>(outcome) = RunAndShutDown({open});
        outcome.m_strReached = author.Reached();
        outcome.m_OpenedAfterEnd = author.OpenedAfterEnd();
        outcome.m_OtherNatives = author.OtherNatives();
        return outcome;
    }
};

TEST_F(EndInModalDialogTest, TheEndWhileAnyModalDialogIsUpEndsTheEditorInOrderWithBothFilesAsCancelLeavesThem)
{
    for (const ModalWay& row : Rows())
    {
        SCOPED_TRACE(row.m_strDialog);
        // A loop that had to be ended from outside leaves the window system unfit for the rows after it.
        const Outcome cancelled = RunOnce(row, Ending::Cancel);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_FALSE(cancelled.m_bTimedOut);
        const Outcome end = RunOnce(row, Ending::Message);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_FALSE(end.m_bTimedOut) << "the editor did not end";

        // Both ways reached the row's dialog, and the end asked nothing the cancel did not.
        EXPECT_EQ(cancelled.m_strReached, row.m_strTarget);
        EXPECT_EQ(end.m_strReached, row.m_strTarget);
        EXPECT_EQ(end.m_OtherNatives, cancelled.m_OtherNatives);
        // No dialog of the editor opened once the end had come.
        EXPECT_EQ(end.m_OpenedAfterEnd, std::vector<std::string>{});
        // The editor's loop ended by itself with its main window gone, and the shut-down wrote both files.
        EXPECT_EQ(end.m_nCode, 0);
        EXPECT_TRUE(end.m_bMainGone);
        EXPECT_TRUE(end.m_bWritten);
        ASSERT_TRUE(end.m_EditConfig.has_value());
        ASSERT_TRUE(end.m_VariableNames.has_value());
        // As the same dialogs cancelled leave them.
        EXPECT_TRUE(cancelled.m_bWritten);
        EXPECT_EQ(end.m_EditConfig, cancelled.m_EditConfig);
        EXPECT_EQ(end.m_VariableNames, cancelled.m_VariableNames);
        EXPECT_FALSE(platform::IsFatalErrorRaised());
    }
}

} // namespace
