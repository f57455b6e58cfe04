// The whole editor on real Qt widgets, offscreen, driven with the mouse and
// the keys as the author would: a stage opened through the open dialog, a
// block picked from the map with the right button, the fill tool chosen on
// the map chip palette's tool bar, a click, undo, redo and a save; an enemy
// inserted on the enemy palette through the placement and movement-AI
// dialogs, put on the map with the pen and taken off again by undo; Ctrl+O
// asking before it drops edits not saved; Ctrl+Z,
// typed where the toolkit sends keys, after start-up, after the windows
// the stage editor opened have closed and after a click on a palette, which
// stays in front for the list's keys typed next.
#include "RuntimeFolderScope.h"
#include "TempFolder.h"
#include "common/data/PaletteFiles.h"
#include "common/data/ProjectData.h"
#include "common/project/ProjectFiles.h"
#include "common/services/Log.h"
#include "common/window/MouseButtons.h"
#include "editor/framework/EditorMainWindow.h"
#include "editor/framework/EditorProgram.h"
#include "editor/framework/EditorStartup.h"
#include "editor/framework/InputDialogs.h"
#include "editor/framework/ModalRuns.h"
#include "editor/resources/StageEditorIds.h"
#include "editor/stage/EnemyPalette.h"
#include "editor/stage/EventPalette.h"
#include "editor/event/EventDialog.h"
#include "editor/stage/MapChipPalette.h"
#include "editor/stage/StageEditorWindow.h"
#include "platform/qt/QtButtons.h"
#include "platform/qt/QtText.h"
#include "tests/qt/editor/QtWholeEditorFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

#include <functional>

namespace
{

class QtStageEditorTest : public QtWholeEditorTest
{
protected:
    void SetUp() override
    {
        QtWholeEditorTest::SetUp();
        StageEdit.ClearHistory();
        StageEdit.m_strStageFile.clear();
    }
    void TearDown() override
    {
        QtWholeEditorTest::TearDown();
        StageEdit.ClearHistory();
        StageEdit.m_strStageFile.clear();
    }

    StageEditorWindow* Window() const { return CurrentStageEditor(); }

    // A mouse event on the stage editor's map at a cell, with the buttons held afterwards.
    void MapMouse(QEvent::Type type, int column, int row, Qt::MouseButton button, Qt::MouseButtons held)
    {
        StageEditorWindow* window = Window();
        MouseAt(*window, QPoint(column * kMapCellSize + 9 + window->OriginX(), row * kMapCellSize + 11 + window->OriginY()),
                type, button, held);
    }
    // Ctrl and the key, typed into the stage editor (the window in front).
    void Key(int key)
    {
        m_System.SetActiveWindow(Window()->Handle());
        QTest::keyClick(Client(*Window()), static_cast<Qt::Key>(key), Qt::ControlModifier);
        Pump();
    }

    // The widget of a dialog's control.
    template <class Widget>
    Widget* ControlWidget(const DialogBase& dialog, int id) const
    {
        auto* child = dynamic_cast<platform::QtChildWindow*>(m_System.Resolve(m_System.GetDlgItem(dialog.Handle(), id)));
        return child ? qobject_cast<Widget*>(child->Widget()) : nullptr;
    }
    void ClickButton(const DialogBase& dialog, int id)
    {
        auto* button = ControlWidget<QPushButton>(dialog, id);
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The editor started with one event in the palette, the event palette
    // opened from the stage editor in front; false when it did not open.
    bool StartWithTheEventPalette()
    {
        if (!Start())
        {
            return false;
        }
        Stage.m_PaletteEvent.assign(1, Event());
        m_System.SetActiveWindow(Window()->Handle());
        platform::SendWindowMessage(Window()->Handle(), platform::kWmCommand, platform::MakeWParam(kCmdBarEvents, 0),
                                    0);
        Pump();
        return Window()->EventPalette() != nullptr;
    }
    // The toolkit's own events (the activations of the windows it showed), then the editor's messages.
    void Settle()
    {
        for (int i = 0; i < 5; ++i)
        {
            QCoreApplication::processEvents();
            Pump();
        }
    }
    // The stage editor is the active window with the focus on its map: Ctrl+Z,
    // typed where the toolkit sends keys (no window named by the test), takes
    // back the last edit.
    void ExpectTheMapTakesTheKeys(const char* when)
    {
        Settle();
        ASSERT_NE(Window(), nullptr) << when;
        EXPECT_EQ(m_System.ActiveWindow(), Window()->Handle()) << when;
        EXPECT_EQ(m_System.Focus(), Window()->Handle()) << when;
        EXPECT_EQ(QApplication::activeWindow(), static_cast<platform::QtWindow*>(Window()->Native())->TopLevel())
            << when;
        Window()->RecordUndo();
        int before = Stage.CellAt(2, 1);
        Stage.CellAt(2, 1) = before == 3 ? 4 : 3;
        QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        ASSERT_NE(keys, nullptr) << when;
        QTest::keyClick(keys, Qt::Key_Z, Qt::ControlModifier);
        Pump();
        EXPECT_EQ(Stage.CellAt(2, 1), before) << when;
    }
};

// After start-up, and after the database sheet or a dialog the stage editor
// opened has closed (whether it hid the other windows or disabled them), the
// palette shown again last does not keep the activation.
TEST_F(QtStageEditorTest, TheMapTakesTheKeysAfterStartUpAndAfterTheWindowsTheEditorOpenedClose)
{
    ASSERT_TRUE(Start());
    ExpectTheMapTakesTheKeys("after start-up");

    platform::SendWindowMessage(Window()->Handle(), platform::kWmCommand, platform::MakeWParam(kCmdDatabase, 0), 0);
    Settle();
    platform::WindowHandle sheet = m_System.ActiveWindow();
    ASSERT_NE(sheet, Window()->Handle());
    auto* cancel =
        dynamic_cast<platform::QtChildWindow*>(m_System.Resolve(m_System.GetDlgItem(sheet, platform::kIdCancel)));
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel->Widget(), Qt::LeftButton);
    Pump();
    ASSERT_FALSE(m_System.IsWindow(sheet));
    ExpectTheMapTakesTheKeys("after the database sheet");

    // The stage settings disable the other windows, the bitmap tool hides
    // them; each is closed as it was opened.
    for (int command : {kCmdStageSettings, kCmdBitmapTool})
    {
        ScriptedModalRuns runs;
        runs.Answer([](DialogBase&) {});
        platform::SendWindowMessage(Window()->Handle(), platform::kWmCommand, platform::MakeWParam(command, 0), 0);
        Pump();
        ASSERT_EQ(runs.Runs().size(), 1u) << command;
        ExpectTheMapTakesTheKeys(command == kCmdStageSettings ? "after the stage settings" : "after the bitmap tool");
    }
}

// A chip picked on the map chip palette, or a row chosen in the enemy list,
// makes that palette the active window; Ctrl+Z and Ctrl+Y typed then, where
// the toolkit sends keys, take back and redo the stage's last edit and leave
// that palette active, so that the enemy list's Ctrl+C and Ctrl+V typed next
// copy its row. Typed in the stage editor beside the enemy palette, they leave
// the stage editor in front.
TEST_F(QtStageEditorTest, CtrlZTypedAfterAClickOnAPaletteUndoesOnTheStage)
{
    ASSERT_TRUE(Start());
    Settle();
    struct Row
    {
        const char* m_pszWhere;
        int m_nCommand;                        // the palette shown
        std::function<WindowBase*()> m_Window; // the window clicked, which keeps the keys
        std::function<void(WindowBase&)> m_Click;
        bool m_bEnemyList; // the enemy list has the focus: its Ctrl+C and Ctrl+V are tried
    };
    const Row rows[] = {
        {"map chips", kCmdBarMapChips, [this] { return Window()->ChipPalette(); },
         [this](WindowBase& palette) {
             QPoint chip(palette.OriginX() + kMapCellSize + 5, palette.OriginY() + 5);
             MouseAt(palette, chip, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
             MouseAt(palette, chip, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
         },
         false},
        {"enemies", kCmdBarEnemies, [this] { return Window()->EnemyPalette(); },
         [this](WindowBase& palette) {
             auto* list = ControlWidget<QListWidget>(static_cast<DialogBase&>(palette), kIdEnemyList);
             ASSERT_NE(list, nullptr);
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
         },
         true},
        {"the stage editor beside the enemy palette", kCmdBarEnemies, [this] { return Window(); },
         [this](WindowBase& window) { m_System.SetFocus(window.Handle()); }, false},
    };
    for (const Row& row : rows)
    {
        platform::SendWindowMessage(Window()->Handle(), platform::kWmCommand, platform::MakeWParam(row.m_nCommand, 0),
                                    0);
        Settle();
        WindowBase* clicked = row.m_Window();
        ASSERT_NE(clicked, nullptr) << row.m_pszWhere;
        // The enemy list has a row to copy once the undo below has refilled it.
        if (Stage.m_Enemy.Count() == 0)
        {
            Stage.m_Enemy.resize(1);
        }
        // Two steps to undo and one to redo, so that Ctrl+Z and Ctrl+Y below leave both the undo and the
        // redo item enabled: the offscreen toolkit activates a window whose menu bar is made anew, as the
        // stage editor's is when one of them changes, which a desktop does not.
        int before = Stage.CellAt(2, 1);
        int edited = before == 3 ? 4 : 3;
        Window()->RecordUndo();
        Window()->RecordUndo();
        Stage.CellAt(2, 1) = edited;
        Window()->RecordUndo();
        Stage.CellAt(2, 1) = 5;
        platform::SendWindowMessage(Window()->Handle(), platform::kWmCommand, platform::MakeWParam(kCmdUndo, 0), 0);
        ASSERT_EQ(Stage.CellAt(2, 1), edited) << row.m_pszWhere;
        Settle();

        // A click activates the window on a desktop; the offscreen toolkit activates no window by itself.
        m_System.SetActiveWindow(clicked->Handle());
        Settle();
        row.m_Click(*clicked);
        Settle();
        QWidget* front = static_cast<platform::QtWindow*>(clicked->Native())->TopLevel();
        ASSERT_EQ(QApplication::activeWindow(), front) << row.m_pszWhere;

        auto type = [&](Qt::Key key) {
            QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
            ASSERT_NE(keys, nullptr) << row.m_pszWhere;
            QTest::keyClick(keys, key, Qt::ControlModifier);
            Pump();
        };
        type(Qt::Key_Z);
        EXPECT_EQ(Stage.CellAt(2, 1), before) << row.m_pszWhere;
        EXPECT_EQ(QApplication::activeWindow(), front) << row.m_pszWhere;
        EXPECT_EQ(m_System.ActiveWindow(), clicked->Handle()) << row.m_pszWhere;
        type(Qt::Key_Y);
        EXPECT_EQ(Stage.CellAt(2, 1), edited) << row.m_pszWhere;
        EXPECT_EQ(QApplication::activeWindow(), front) << row.m_pszWhere;
        EXPECT_EQ(m_System.ActiveWindow(), clicked->Handle()) << row.m_pszWhere;
        if (row.m_bEnemyList)
        {
            int enemies = Stage.m_Enemy.Count();
            type(Qt::Key_C);
            type(Qt::Key_V);
            EXPECT_EQ(Stage.m_Enemy.Count(), enemies + 1) << row.m_pszWhere;
        }
    }
}

TEST_F(QtStageEditorTest, PickFillUndoRedoAndSaveWriteTheExpectedFile)
{
    ASSERT_TRUE(Start());

    // The fixture: a field of land 0 walled by land 1, and the two lands to paint with below.
    CurrentVersion = kDataFormatVersion;
    StageRecord fixture;
    fixture.SetDefaults();
    fixture.ResizeMap(6, 4);
    const char* rows[] = {"111111", "100001", "100001", "341111"};
    for (int y = 0; y < 4; ++y)
    {
        for (int x = 0; x < 6; ++x)
        {
            fixture.CellAt(x, y) = rows[y][x] - '0';
        }
    }
    std::filesystem::create_directories("data/stg");
    ASSERT_EQ(SaveRecordFile(fixture, "data\\stg\\Field.stg_276"), 1);

    // Ctrl+O and the open dialog.
    m_Boxes.AnswerFileDialog({"data\\stg\\Field.stg_276"});
    Key(Qt::Key_O);
    ASSERT_NE(Window(), nullptr);
    ASSERT_EQ(Stage.m_nWidth, 6);
    EXPECT_EQ(Window()->Native()->Text(), "Tarnwick data\\stg\\Field.stg_276");
    m_System.SetActiveWindow(Window()->Handle());

    // A right-button drag picks the block 3 4 off the bottom row.
    MapMouse(QEvent::MouseMove, 0, 3, Qt::NoButton, Qt::NoButton);
    MapMouse(QEvent::MouseButtonPress, 0, 3, Qt::RightButton, Qt::RightButton);
    MapMouse(QEvent::MouseMove, 1, 3, Qt::NoButton, Qt::RightButton);
    MapMouse(QEvent::MouseButtonRelease, 1, 3, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(StageEdit.m_nBlockWidth, 2);
    EXPECT_EQ(StageEdit.m_nBlockHeight, 1);

    // The fill tool on the palette's tool bar.
    MapChipPalette* palette = Window()->ChipPalette();
    ASSERT_NE(palette, nullptr);
    auto* bar = Client(*palette)->findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 4);
    QWidget* fill = bar->widgetForAction(bar->actions()[3]);
    ASSERT_NE(fill, nullptr);
    QTest::mouseClick(fill, Qt::LeftButton);
    Pump();
    ASSERT_EQ(StageEdit.m_nTool, kToolFill);
    EXPECT_TRUE(bar->actions()[3]->isChecked());
    EXPECT_FALSE(bar->actions()[0]->isChecked());

    // A click in the field fills it with the block, aligned to the clicked cell.
    m_System.SetActiveWindow(Window()->Handle());
    MapMouse(QEvent::MouseMove, 2, 1, Qt::NoButton, Qt::NoButton);
    MapMouse(QEvent::MouseButtonPress, 2, 1, Qt::LeftButton, Qt::LeftButton);
    MapMouse(QEvent::MouseButtonRelease, 2, 1, Qt::LeftButton, Qt::NoButton);
    auto cells = [] {
        std::string all;
        for (int y = 0; y < Stage.m_nHeight; ++y)
        {
            for (int x = 0; x < Stage.m_nWidth; ++x)
            {
                all += static_cast<char>('0' + Stage.CellAt(x, y));
            }
            all += '/';
        }
        return all;
    };
    const std::string filled = "111111/143431/143431/341111/";
    EXPECT_EQ(cells(), filled);

    Key(Qt::Key_Z);
    EXPECT_EQ(cells(), "111111/100001/100001/341111/");
    Key(Qt::Key_Y);
    EXPECT_EQ(cells(), filled);
    Key(Qt::Key_S);
    EXPECT_EQ(m_Boxes.FileRequests().size(), 1u) << "saved over its file without a dialog";

    // The file is the stage as the data model writes it.
    StageRecord expected;
    ASSERT_EQ(LoadRecordFile(expected, "data\\stg\\Field.stg_276", 0), 1);
    StageRecord built;
    ASSERT_EQ(LoadRecordFile(built, "data\\stg\\Field.stg_276", 0), 1);
    built = fixture;
    const char* after[] = {"111111", "143431", "143431", "341111"};
    for (int y = 0; y < 4; ++y)
    {
        for (int x = 0; x < 6; ++x)
        {
            built.CellAt(x, y) = after[y][x] - '0';
        }
    }
    ASSERT_EQ(SaveRecordFile(built, "expected.stg_276"), 1);
    EXPECT_EQ(HexBytes(m_Folder.ReadFile("data/stg/Field.stg_276")), HexBytes(m_Folder.ReadFile("expected.stg_276")));
}

// Ctrl+O on a stage with a drawn chip not saved asks first; No keeps the
// stage, the edit and its undo history, and shows no open dialog. A stage
// freshly opened or saved goes straight to the open dialog.
TEST_F(QtStageEditorTest, OpenAsksBeforeDroppingEditsNotSavedAndNoKeepsThem)
{
    ASSERT_TRUE(Start());
    CurrentVersion = kDataFormatVersion;
    StageRecord fixture;
    fixture.SetDefaults();
    fixture.ResizeMap(4, 2);
    fixture.CellAt(0, 1) = 3;
    std::filesystem::create_directories("data/stg");
    ASSERT_EQ(SaveRecordFile(fixture, "data\\stg\\Field.stg_276"), 1);
    const size_t boxes = m_Boxes.Boxes().size();

    // The stage of the start-up, then the stage just opened: no question.
    m_Boxes.AnswerFileDialog({"data\\stg\\Field.stg_276"});
    Key(Qt::Key_O);
    ASSERT_NE(Window(), nullptr);
    ASSERT_EQ(Stage.m_nWidth, 4);
    m_Boxes.AnswerFileDialog({});
    Key(Qt::Key_O);
    EXPECT_EQ(m_Boxes.Boxes().size(), boxes);
    ASSERT_EQ(m_Boxes.FileRequests().size(), 2u);

    // The chip 3 picked off the map with the right button and drawn with the pen.
    m_System.SetActiveWindow(Window()->Handle());
    MapMouse(QEvent::MouseMove, 0, 1, Qt::NoButton, Qt::NoButton);
    MapMouse(QEvent::MouseButtonPress, 0, 1, Qt::RightButton, Qt::RightButton);
    MapMouse(QEvent::MouseButtonRelease, 0, 1, Qt::RightButton, Qt::NoButton);
    MapMouse(QEvent::MouseMove, 2, 0, Qt::NoButton, Qt::NoButton);
    MapMouse(QEvent::MouseButtonPress, 2, 0, Qt::LeftButton, Qt::LeftButton);
    MapMouse(QEvent::MouseButtonRelease, 2, 0, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(Stage.CellAt(2, 0), 3);
    platform::WindowHandle window = Window()->Handle();
    const std::string title = Window()->Native()->Text();

    m_Boxes.AnswerBoxes({platform::kIdNo});
    Key(Qt::Key_O);
    ASSERT_EQ(m_Boxes.Boxes().size(), boxes + 1);
    const platform::ScriptedDialogs::Box& box = m_Boxes.Boxes().back();
    EXPECT_EQ(box.m_strText, "現在のステージは破棄されます。\n開きますか？");
    EXPECT_EQ(box.m_strCaption, "開くの確認");
    EXPECT_EQ(box.m_nType, platform::kMbYesNo);
    EXPECT_EQ(box.m_hOwner, window);
    EXPECT_EQ(m_Boxes.FileRequests().size(), 2u) << "no open dialog";
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->Handle(), window);
    EXPECT_EQ(Window()->Native()->Text(), title);
    EXPECT_EQ(StageEdit.m_strStageFile, "data\\stg\\Field.stg_276");
    EXPECT_EQ(Stage.CellAt(2, 0), 3);
    Key(Qt::Key_Z);
    EXPECT_EQ(Stage.CellAt(2, 0), 0) << "the history kept";
    Key(Qt::Key_Y);
    EXPECT_EQ(Stage.CellAt(2, 0), 3);

    // Saved (Ctrl+S over its file), it has nothing to lose.
    Key(Qt::Key_S);
    ASSERT_EQ(m_Boxes.FileRequests().size(), 2u);
    m_Boxes.AnswerFileDialog({});
    Key(Qt::Key_O);
    EXPECT_EQ(m_Boxes.Boxes().size(), boxes + 1);
    EXPECT_EQ(m_Boxes.FileRequests().size(), 3u);
    EXPECT_EQ(Stage.CellAt(2, 0), 3);
}

TEST_F(QtStageEditorTest, AnEnemyInsertedThroughItsDialogsIsPutOnTheMapByThePenAndUndoTakesItOff)
{
    ASSERT_TRUE(Start());
    EnemyTable.resize(3);
    EnemyTable.At(1).m_strName = "オーク";
    EnemyTable.At(1).m_nLevel = 4;
    EnemyTable.At(1).m_Param[0].m_nValue = 30;
    EnemyTable.At(1).m_Param[1].m_nValue = 6;
    EnemyTable.At(2).m_strName = "ゴブリン";
    ASSERT_GE(Stage.m_nWidth, 3);
    ASSERT_GE(Stage.m_nHeight, 2);

    // The enemies' button of the tool bar.
    m_System.SetActiveWindow(Window()->Handle());
    platform::SendWindowMessage(Window()->Handle(), platform::kWmCommand, platform::MakeWParam(kCmdBarEnemies, 0), 0);
    Pump();
    auto* palette = static_cast<EnemyPalette*>(Window()->EnemyPalette());
    ASSERT_NE(palette, nullptr);
    auto* list = ControlWidget<QListWidget>(*palette, kIdEnemyList);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 1) << "the trailing row alone";

    ScriptedModalRuns runs;
    QStringList moveAiRows;
    // The placement dialog: enemy 1, group 2, and one movement-AI entry through its own dialog.
    runs.Answer([&](DialogBase& dialog) {
        auto* enemy = ControlWidget<QComboBox>(dialog, kIdPlacementEnemy);
        auto* group = ControlWidget<QLineEdit>(dialog, kIdPlacementGroup);
        ASSERT_TRUE(enemy && group);
        EXPECT_EQ(enemy->count(), 3);
        EXPECT_EQ(enemy->currentText(), platform::FromCp932("未設定"));
        enemy->setCurrentIndex(1);
        group->setFocus();
        group->selectAll();
        QTest::keyClick(group, Qt::Key_2);
        ClickButton(dialog, kIdMoveAiInsert);
        auto* entries = ControlWidget<QListWidget>(dialog, kIdMoveAiList);
        for (int i = 0; entries && i < entries->count(); ++i)
        {
            moveAiRows << entries->item(i)->text();
        }
        ClickButton(dialog, kIdDialogOk);
    });
    // The movement-AI dialog: the nearest enemy, in battle.
    runs.Answer([&](DialogBase& dialog) {
        auto* target = ControlWidget<QComboBox>(dialog, kIdMoveAiTarget);
        auto* mode = ControlWidget<QComboBox>(dialog, kIdMoveAiMode);
        auto* goal = ControlWidget<QComboBox>(dialog, kIdMoveAiGoal);
        ASSERT_TRUE(target && mode && goal);
        target->setCurrentIndex(8);
        EXPECT_TRUE(goal->isEnabled());
        target->setCurrentIndex(5);
        EXPECT_FALSE(goal->isEnabled());
        mode->setCurrentIndex(1);
        ClickButton(dialog, kIdDialogOk);
    });
    ClickButton(*palette, kIdEnemyInsert);
    Pump();
    ASSERT_EQ(runs.Runs().size(), 2u);
    EXPECT_EQ(runs.Runs()[0].m_nDialogId, kIdEnemyPlacementDialog);
    EXPECT_EQ(runs.Runs()[1].m_nDialogId, kIdMoveAiDialog);
    EXPECT_EQ(moveAiRows, (QStringList{platform::FromCp932("マップ全範囲内 で 最も近い敵 に 戦闘"), QString(64, '-')}));

    ASSERT_EQ(Stage.m_Enemy.Count(), 1);
    const EnemyPlacement& placed = Stage.m_Enemy.At(0);
    EXPECT_EQ(placed.m_nEnemy, 1);
    EXPECT_EQ(placed.m_nEnemyGroup, 2);
    EXPECT_EQ(placed.m_nX, -1);
    ASSERT_EQ(placed.m_MoveAI.Count(), 1);
    EXPECT_EQ(placed.m_MoveAI.At(0).m_nTarget, 5);
    EXPECT_EQ(placed.m_MoveAI.At(0).m_nMode, 1);
    EXPECT_EQ(StageEdit.UndoLists().Count(), 1);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), platform::FromCp932("1 グ2 (--,--) 1-オーク   LV4 HP30 SP6 "));
    EXPECT_EQ(StageEdit.m_PickedEnemy[0][0], 0) << "the new placement is the pen's";

    // The pen puts it on the clicked cell; undo takes it off again.
    m_System.SetActiveWindow(Window()->Handle());
    MapMouse(QEvent::MouseMove, 2, 1, Qt::NoButton, Qt::NoButton);
    MapMouse(QEvent::MouseButtonPress, 2, 1, Qt::LeftButton, Qt::LeftButton);
    MapMouse(QEvent::MouseButtonRelease, 2, 1, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Stage.m_Enemy.At(0).m_nX, 2);
    EXPECT_EQ(Stage.m_Enemy.At(0).m_nY, 1);
    EXPECT_EQ(list->item(0)->text(), platform::FromCp932("1 グ2 (2,1) 1-オーク   LV4 HP30 SP6 "));
    Key(Qt::Key_Z);
    EXPECT_EQ(Stage.m_Enemy.At(0).m_nX, -1);
    EXPECT_EQ(list->item(0)->text(), platform::FromCp932("1 グ2 (--,--) 1-オーク   LV4 HP30 SP6 "));
}

TEST_F(QtStageEditorTest, AnEventTemplateMadeInThePaletteIsPlacedByThePenAndItsMenuSavesThePalette)
{
    EditorPlatform platform;
    platform.m_pWindows = &m_System;
    ASSERT_TRUE(EditorStartup(platform));
    Pump();
    Stage.m_PaletteEvent.assign(1, Event());
    m_System.SetActiveWindow(Window()->Handle());
    platform::SendWindowMessage(Window()->Handle(), platform::kWmCommand, platform::MakeWParam(kCmdBarEvents, 0), 0);
    Pump();
    auto* palette = static_cast<EventPalette*>(Window()->EventPalette());
    ASSERT_NE(palette, nullptr);
    auto* list = ControlWidget<QListWidget>(*palette, kIdTemplateList);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);

    // The new template, named in the event dialog, goes before the selected one.
    ScriptedModalRuns runs;
    runs.Answer([&](DialogBase& dialog) {
        auto* name = ControlWidget<QLineEdit>(dialog, kIdEventName);
        ASSERT_NE(name, nullptr);
        name->setFocus();
        QTest::keyClicks(name, "Box");
        ClickButton(dialog, kIdDialogOk);
    });
    list->setCurrentRow(0);
    ClickButton(*palette, kIdTemplateInsert);
    Pump();
    ASSERT_EQ(runs.Runs().size(), 1u);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), "1 Box");
    EXPECT_EQ(StageEdit.m_nPltNum, 0);

    // Placed at once (no dialog before placing), on the clicked cell.
    EditConfig.m_bEditBeforePlacing = 0;
    EditConfig.m_bEditPlacedEvent = 0;
    MapMouse(QEvent::MouseMove, 2, 1, Qt::NoButton, Qt::NoButton);
    MapMouse(QEvent::MouseButtonPress, 2, 1, Qt::LeftButton, Qt::LeftButton);
    MapMouse(QEvent::MouseButtonRelease, 2, 1, Qt::LeftButton, Qt::NoButton);
    const Event* placed = Stage.GetEventAt(2, 1);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->m_strName, "Box");
    EXPECT_EQ(runs.Runs().size(), 1u);

    // The palette's menu bar: its save command writes the templates.
    QMenuBar* bar = Client(*palette)->window()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 1);
    QMenu* file = bar->actions().at(0)->menu();
    ASSERT_NE(file, nullptr);
    QStringList texts;
    QAction* save = nullptr;
    for (QAction* action : file->actions())
    {
        texts << action->text();
        save = action->text().startsWith(platform::FromCp932("パレットの保存")) ? action : save;
    }
    EXPECT_EQ(texts.size(), 4) << texts.join("|").toStdString();
    ASSERT_NE(save, nullptr);
    std::filesystem::create_directories(m_Folder.Path() / "data/plt");
    m_Boxes.AnswerFileDialog({"data\\plt\\Saved.plt"});
    save->trigger();
    Pump();
    CheckedVector<Event> saved;
    ASSERT_EQ(LoadEventPalette(saved, "data\\plt\\Saved.plt"), 1);
    ASSERT_EQ(saved.Count(), 2);
    EXPECT_EQ(saved.At(0).m_strName, "Box");
}

// In the event mode a click on the stage editor's status bar or on its tool
// bar beside the buttons is theirs: no event is placed on the cell the
// pointer crossed last.
TEST_F(QtStageEditorTest, AClickOnTheBarsOfTheStageEditorPlacesNoEvent)
{
    ASSERT_TRUE(StartWithTheEventPalette());
    ASSERT_EQ(StageEdit.m_nPltNum, 0);
    EditConfig.m_bEditBeforePlacing = 0;
    EditConfig.m_bEditPlacedEvent = 0;
    QWidget* client = Client(*Window());
    QWidget* statusBar = client->findChild<QStatusBar*>();
    QWidget* toolBar = client->findChild<QToolBar*>();
    ASSERT_TRUE(statusBar && toolBar);
    ScriptedModalRuns runs;
    for (QPoint at : {statusBar->geometry().center(), QPoint(toolBar->width() - 20, toolBar->height() / 2)})
    {
        MapMouse(QEvent::MouseMove, 2, 1, Qt::NoButton, Qt::NoButton);
        MouseAt(*Window(), at, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        MouseAt(*Window(), at, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(Stage.GetEventAt(2, 1), nullptr) << at.y();
    }
    EXPECT_EQ(runs.Runs().size(), 0u);

    // The map itself still takes the click.
    MapMouse(QEvent::MouseButtonPress, 2, 1, Qt::LeftButton, Qt::LeftButton);
    MapMouse(QEvent::MouseButtonRelease, 2, 1, Qt::LeftButton, Qt::NoButton);
    EXPECT_NE(Stage.GetEventAt(2, 1), nullptr);
}

// The map chip palette is never taller than its rows of chips, however its
// sizing frame is dragged, also once the project has more lands.
TEST_F(QtStageEditorTest, TheChipPaletteCannotBeSizedTallerThanItsRowsOfChips)
{
    ASSERT_TRUE(Start());
    MapChipPalette* palette = Window()->ChipPalette();
    ASSERT_NE(palette, nullptr);
    QWidget* top = static_cast<platform::QtWindow*>(palette->Native())->TopLevel();
    // The chips are shown over the whole view, with the status bar below them.
    QWidget* view = ControlWidget<QWidget>(*palette, kIdMapView);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->height(), palette->UsableHeight());
    auto tallest = [&]
    {
        top->resize(top->width(), 2000);
        Pump();
        return palette->UsableHeight();
    };
    EXPECT_EQ(tallest(), kMapCellSize) << "five lands: one row";
    LandTable.resize(20);
    palette->UpdateScrollRange();
    EXPECT_EQ(tallest(), 3 * kMapCellSize);
}

// What the author changes with the mouse on a control of a palette, and what
// is changed inside modal dialogs (a variable named from the event dialog, in
// its input dialog), is in the copies an end at once writes as soon as it is
// handled: here the end at once comes while the event dialog is still open,
// as when the display stops answering then.
TEST_F(QtStageEditorTest, ATickOnAPaletteAndAVariableNamedInsideTheEventDialogAreInTheFilesOfAnEndAtOnce)
{
    ASSERT_TRUE(StartWithTheEventPalette());
    auto* palette = static_cast<EventPalette*>(Window()->EventPalette());
    auto* tick = dynamic_cast<platform::QtCheckButton*>(ControlWidget<QWidget>(*palette, kIdEditPlacedEvent));
    ASSERT_NE(tick, nullptr);
    const int32_t ticked = EditConfig.m_bEditPlacedEvent ? 0 : 1;
    ControlWidget<QListWidget>(*palette, kIdTemplateList)->setCurrentRow(0);

    // The author's steps, each once the loop (or the dialog's own) runs; a
    // step that opens a dialog has the next one come inside that dialog's loop.
    std::string failure;
    std::vector<FileSaveError> unsaved = {{"(no end at once)", ""}};
    bool inDialog = false;
    std::function<void()> nameAVariable;
    std::function<void()> endAtOnce;
    auto openTheEventDialog = [&]
    {
        QTimer::singleShot(100, nameAVariable);
        QTest::mouseClick(ControlWidget<QPushButton>(*palette, kIdTemplateInsert), Qt::LeftButton);
        // The event dialog has ended.
        m_System.PostQuit(0);
    };
    nameAVariable = [&]
    {
        EventDialog* dialog = EventDialog::Running();
        if (!dialog)
        {
            failure = "no event dialog";
            m_System.PostQuit(1);
            return;
        }
        inDialog = true;
        auto* variables = ControlWidget<QComboBox>(*dialog, kIdPageVariable);
        QTest::keyClick(variables, Qt::Key_Down); // variable 1
        QTimer::singleShot(100,
                           [&]
                           {
                               TextInputDialog* input = TextInputDialog::Running();
                               if (!input)
                               {
                                   failure = "no input dialog";
                                   m_System.PostQuit(1);
                                   return;
                               }
                               auto* name = ControlWidget<QLineEdit>(*input, kIdInputEdit);
                               name->selectAll();
                               QTest::keyClicks(name, "Gold");
                               QTimer::singleShot(100, endAtOnce);
                               QTest::mouseClick(ControlWidget<QPushButton>(*input, kIdDialogOk), Qt::LeftButton);
                           });
        QTest::mouseClick(ControlWidget<QPushButton>(*dialog, kIdPageRenameVariable), Qt::LeftButton);
    };
    endAtOnce = [&]
    {
        // The main thread is in the event dialog's loop from here on.
        EventDialog* dialog = EventDialog::Running();
        if (!dialog || TextInputDialog::Running())
        {
            failure = "not back in the event dialog alone";
            m_System.PostQuit(1);
            return;
        }
        unsaved = SaveEditorFilesAtOnce();
        QTest::mouseClick(ControlWidget<QPushButton>(*dialog, kIdDialogCancel), Qt::LeftButton);
    };
    QTimer::singleShot(0,
                       [&]
                       {
                           QTest::mouseClick(tick->Button(), Qt::LeftButton);
                           QTimer::singleShot(100, openTheEventDialog);
                       });
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout,
                     [&]
                     {
                         failure = "did not come to its end";
                         m_System.PostQuit(1);
                     });
    rescue.start(30000);
    RunEditorLoop(m_System);
    rescue.stop();
    ASSERT_EQ(failure, "");
    EXPECT_TRUE(inDialog);
    EXPECT_EQ(EditConfig.m_bEditPlacedEvent, ticked);
    EXPECT_EQ(GValInfo.At(1).m_str, "Gold");
    EXPECT_EQ(unsaved.size(), 0u) << unsaved[0].m_strPath;

    EditConfigRecord config;
    ASSERT_EQ(LoadRecordFile(config, "data\\EditConfig.dat", 0), 1);
    EXPECT_EQ(config.m_bEditPlacedEvent, ticked);
    CheckedVector<StringRecord> variables;
    ASSERT_EQ(LoadTableFile(variables, "data\\GValInfo.dat", 0), 1);
    ASSERT_GT(variables.Count(), 1);
    EXPECT_EQ(variables.At(1).m_str, "Gold");
}

} // namespace
