// The drop-down combo boxes of the editor's dialogs on real Qt widgets,
// offscreen, in a copy of the sample project. Every combo box of every dialog
// template shows each of its choices whole, as the dialog fills it: the
// closed box has room for its widest choice in its own font, and the open
// list is as wide as its widest row. The dialogs are opened as the author
// opens them, from the stage editor, the world-map editor and the database
// sheet, and driven on to the dialogs they open in turn; once with the
// sample's names, once with every name as long as its field takes. The
// choices of the move-AI dialog's lists are picked with the mouse, the list
// opened and the row clicked, and each pick takes at once.
#include "common/data/ProjectData.h"
#include "editor/database/BattleAiDialog.h"
#include "editor/database/DatabaseSheet.h"
#include "editor/database/EnemyPage.h"
#include "editor/database/FriendPage.h"
#include "editor/database/SystemPage4.h"
#include "editor/event/ActionKindDialog.h"
#include "editor/event/EventDialog.h"
#include "editor/event/ShopActionDialog.h"
#include "editor/framework/ModalRuns.h"
#include "editor/resources/StageEditorIds.h"
#include "editor/stage/EnemyPlacementDialog.h"
#include "editor/stage/EventPalette.h"
#include "editor/stage/MoveAiDialog.h"
#include "editor/stage/StageEditorDialogs.h"
#include "editor/stage/StageEditorWindow.h"
#include "editor/stage/StageSettingsDialog.h"
#include "editor/stage/WorldMapEditState.h"
#include "editor/stage/WorldMapEditorWindow.h"
#include "platform/qt/QtLists.h"
#include "platform/window/ListModels.h"
#include "tests/qt/editor/QtWholeEditorFixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

namespace
{

namespace fs = std::filesystem;

// The enemy palette's "挿入" and its list (its header's names clash with the enemy page's).
constexpr int kEnemyPaletteInsert = 1066;
constexpr int kEnemyPaletteList = 1201;

// Runs every modal dialog the editor opens: hands it to the check, then to the
// drive of its dialog id (which may open the next dialogs), and closes it with
// 0 when it is still open.
class CheckingModalRuns : public ModalRunner
{
public:
    using Step = std::function<void(DialogBase& dialog)>;

    explicit CheckingModalRuns(Step check) : m_Check(std::move(check)), m_pPrevious(SetModalRunner(this)) {}
    ~CheckingModalRuns() override { SetModalRunner(m_pPrevious); }
    CheckingModalRuns(const CheckingModalRuns&) = delete;
    CheckingModalRuns& operator=(const CheckingModalRuns&) = delete;

    void Drive(int dialogId, Step drive) { m_Drives[dialogId] = std::move(drive); }

    void Run(DialogBase& dialog) override
    {
        m_Check(dialog);
        if (auto drive = m_Drives.find(dialog.ResourceId()); drive != m_Drives.end())
        {
            drive->second(dialog);
        }
        if (!dialog.HasEnded())
        {
            dialog.Close(0);
        }
    }

private:
    Step m_Check;
    ModalRunner* m_pPrevious;
    std::map<int, Step> m_Drives;
};

// The closed box's text area, as the style lays it out; the label is drawn a
// pixel in from either side of it.
int ClosedTextRoom(const QComboBox& box)
{
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.editable = box.isEditable();
    option.frame = box.hasFrame();
    option.subControls = QStyle::SC_All;
    return box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box).width() - 2;
}

// The first column of a row of the picture that holds ink: a pixel that
// differs from the row's background at its left end; -1 when none.
int FirstInkColumn(const QImage& picture, const QRect& row)
{
    int first = -1;
    for (int y = std::max(0, row.top()); y <= std::min(row.bottom(), picture.height() - 1); ++y)
    {
        const int background = picture.pixelColor(0, y).lightness();
        for (int x = 0; x < picture.width() && (first < 0 || x < first); ++x)
        {
            if (std::abs(picture.pixelColor(x, y).lightness() - background) > 24)
            {
                first = x;
            }
        }
    }
    return first;
}

class QtDropDownTest : public QtWholeEditorTest
{
protected:
    void SetUp() override
    {
        QtWholeEditorTest::SetUp();
        std::error_code error;
        fs::copy(TK_SAMPLE_DIR, m_Folder.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing,
                 error);
        ASSERT_FALSE(error) << error.message();
    }

    StageEditorWindow* Window() const { return CurrentStageEditor(); }
    // The widget of the dialog's control of that id; null when it is not one of that class.
    template <class Widget> Widget* ControlWidget(const DialogBase& dialog, int id) const
    {
        auto* child =
            dynamic_cast<platform::QtChildWindow*>(m_System.Resolve(m_System.GetDlgItem(dialog.Handle(), id)));
        return child ? qobject_cast<Widget*>(child->Widget()) : nullptr;
    }
    QComboBox* Combo(const DialogBase& dialog, int id) const { return ControlWidget<QComboBox>(dialog, id); }
    void Click(const DialogBase& dialog, int id)
    {
        auto* button = ControlWidget<QPushButton>(dialog, id);
        ASSERT_NE(button, nullptr) << "dialog " << dialog.ResourceId() << " button " << id;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void Command(const WindowBase& window, int command)
    {
        platform::SendWindowMessage(window.Handle(), platform::kWmCommand, platform::MakeWParam(command, 0), 0);
        Pump();
    }

    // Checks every combo box of the dialog's template: each choice fits the
    // closed box in the box's font, and the open list's rows in theirs.
    void CheckCombos(const DialogBase& dialog)
    {
        const DialogTemplate* shape = FindDialogTemplate(dialog.ResourceId());
        ASSERT_NE(shape, nullptr) << dialog.ResourceId();
        for (const DialogItemTemplate& item : shape->m_Items)
        {
            if (item.m_nKind != kDlgComboBox)
            {
                continue;
            }
            QComboBox* box = Combo(dialog, item.m_nId);
            ASSERT_NE(box, nullptr) << "dialog " << dialog.ResourceId() << " combo " << item.m_nId;
            m_Checked.insert({dialog.ResourceId(), item.m_nId});
            CheckChoices(*box,
                         "dialog " + std::to_string(dialog.ResourceId()) + " combo " + std::to_string(item.m_nId));
        }
    }
    void CheckChoices(QComboBox& box, const std::string& where)
    {
        auto* combo = dynamic_cast<platform::QtComboBox*>(&box);
        ASSERT_NE(combo, nullptr) << where;
        // The closed box: each choice in the font it is drawn in, within the text area.
        const QFontMetrics closed(combo->LabelFont());
        const int room = ClosedTextRoom(box);
        int widestRow = -1;
        int widest = 0;
        for (int row = 0; row < box.count(); ++row)
        {
            const QString text = box.itemText(row);
            EXPECT_LE(closed.horizontalAdvance(text), room)
                << where << ": cut in the closed box: " << text.toStdString();
            if (int width = box.fontMetrics().horizontalAdvance(text); width > widest)
            {
                widest = width;
                widestRow = row;
            }
        }
        if (widestRow < 0)
        {
            m_Empty.insert(where);
            return;
        }
        // The open list: its widest row, from where its text begins, within the list.
        box.showPopup();
        QAbstractItemView* list = box.view();
        const QModelIndex index = box.model()->index(widestRow, box.modelColumn());
        list->scrollTo(index, QAbstractItemView::PositionAtCenter);
        Pump();
        const int start = FirstInkColumn(list->viewport()->grab().toImage(), list->visualRect(index));
        const QString text = box.itemText(widestRow);
        EXPECT_GE(start, 0) << where << ": the open list does not show " << text.toStdString();
        EXPECT_LE(start + widest, list->viewport()->width())
            << where << ": cut in the open list: " << text.toStdString();
        box.hidePopup();
        Pump();
    }

    // Opens every dialog that has a combo box, as the author opens it, each
    // checked as it shows; then every combo box of every template must have
    // been checked.
    void CheckEveryDropDown()
    {
        ASSERT_NE(Window(), nullptr);
        StageEditorWindow& stage = *Window();
        CheckingModalRuns runs([this](DialogBase& dialog) { CheckCombos(dialog); });

        // The stage's settings and one explanation page.
        runs.Drive(kIdStageSettingsDialog, [this](DialogBase& dialog) { Click(dialog, kIdVictoryInsert); });
        Command(stage, kCmdStageSettings);

        // A placement from the enemy palette, and one movement-AI entry of it.
        runs.Drive(kIdEnemyPlacementDialog, [this](DialogBase& dialog) { Click(dialog, kIdMoveAiInsert); });
        Command(stage, kCmdBarEnemies);
        ASSERT_NE(stage.EnemyPalette(), nullptr);
        Click(*stage.EnemyPalette(), kEnemyPaletteInsert);
        Pump();

        // An event template from the event palette, with an action of every kind
        // (the shop's goods too), each inserted through the chooser.
        int nextKind = 1;
        runs.Drive(kIdEventDialog,
                   [this](DialogBase& dialog)
                   {
                       for (int code = 1; code < kEventCommandCount; ++code)
                       {
                           Click(dialog, kIdActionInsert);
                       }
                   });
        runs.Drive(kIdActionKindDialog,
                   [this, &nextKind](DialogBase& chooser) { Click(chooser, kIdFirstKindButton + nextKind++ - 1); });
        runs.Drive(kIdShopDialog, [this](DialogBase& dialog) { Click(dialog, kIdShopInsert); });
        Command(stage, kCmdBarEvents);
        ASSERT_NE(stage.EventPalette(), nullptr);
        Click(*stage.EventPalette(), kIdTemplateInsert);
        Pump();
        EXPECT_EQ(nextKind, kEventCommandCount);

        // The database: every page shown, and the entry dialogs of the pages' lists.
        runs.Drive(kIdBattleAiDialog, [this](DialogBase& dialog) { Click(dialog, kIdConditionInsert); });
        Command(stage, kCmdDatabase);
        auto* sheet = dynamic_cast<DatabaseSheet*>(stage.OpenSheet());
        ASSERT_NE(sheet, nullptr);
        for (int page = 0; page < kDatabasePageCount; ++page)
        {
            ASSERT_EQ(sheet->SelectPage(page), 1);
            Pump();
            CheckCombos(*sheet->Page(page));
        }
        Click(*sheet->Page(kPageFriend), kIdLearnSkillInsert);
        Click(*sheet->Page(kPageEnemy), kIdBattleAiInsert);
        Click(*sheet->Page(kPageSystem4), kIdAttributeEdit);
        Click(*sheet->Page(kPageSystem4), kIdSkillCategoryEdit);
        Pump();

        // An event of the world map.
        Command(stage, kCmdWorldMap);
        auto* world = static_cast<WorldMapEditorWindow*>(stage.WorldMapWindow());
        ASSERT_NE(world, nullptr);
        WorldMapEvent event;
        event.Init();
        WorldMapEdit.m_pCurrentEvent = &event;
        world->RunEventDialog(kShowFlagDisableOthers);
        Pump();

        // Every combo box of every template was seen, filled as its dialog fills it.
        for (const DialogTemplate* dialog : AllDialogTemplates())
        {
            for (const DialogItemTemplate& item : dialog->m_Items)
            {
                if (item.m_nKind == kDlgComboBox)
                {
                    EXPECT_TRUE(m_Checked.count({dialog->m_nId, item.m_nId}))
                        << "dialog " << dialog->m_nId << " combo " << item.m_nId << " was not opened";
                }
            }
        }
        for (const std::string& where : m_Empty)
        {
            ADD_FAILURE() << where << ": no choices to look at";
        }
    }

    std::set<std::pair<int, int>> m_Checked; // dialog id, combo id
    std::set<std::string> m_Empty;           // combo boxes seen without choices
};

TEST_F(QtDropDownTest, EveryChoiceOfEveryDropDownShowsWhole)
{
    ASSERT_TRUE(Start());
    CheckEveryDropDown();
}

// The names the author gives, each as long as its field takes, of the widest
// characters: they show whole too.
TEST_F(QtDropDownTest, NamesOfTheLongestLengthShowWholeInEveryDropDown)
{
    ASSERT_TRUE(Start());
    auto wide = [](int characters)
    {
        std::string name;
        for (int i = 0; i < characters; ++i)
        {
            name += "鬱";
        }
        return name;
    };
    auto name = [](auto& table, const std::string& longest)
    {
        for (int i = 0; i < table.Count(); ++i)
        {
            table.At(i).m_strName = longest;
        }
    };
    name(ClassTable, wide(12));
    name(FriendTable, wide(12));
    name(EnemyTable, wide(12));
    name(SkillTable, wide(8));
    name(ItemTable, wide(8));
    name(LandTable, wide(8));
    name(Stage.m_GroupPos, wide(4));
    for (int i = 0; i < GValInfo.Count(); ++i)
    {
        GValInfo.At(i).m_str = wide(10);
    }
    CheckEveryDropDown();
}

// The author opens the list with a click on the box, moves the pointer to the
// row and clicks it: the choice takes, the list closes, the box shows it. A
// row laid over the box is clicked beside the point that opened the list
// (the toolkit takes a second click there at once for a double click).
void PickWithMouse(QComboBox& box, int row)
{
    const QPoint opening = box.rect().center();
    QTest::mouseMove(&box, opening);
    QTest::mouseClick(&box, Qt::LeftButton, {}, opening);
    QAbstractItemView* list = box.view();
    ASSERT_TRUE(list->isVisible()) << "the list opens";
    const QModelIndex index = box.model()->index(row, box.modelColumn());
    list->scrollTo(index);
    // The row's rectangle as the list shows it (a row may run on past the list's right edge).
    const QRect shown = list->visualRect(index).intersected(list->viewport()->rect());
    const QPoint from = list->viewport()->mapFromGlobal(box.mapToGlobal(opening));
    QPoint at = shown.center();
    if ((at - from).manhattanLength() < 16)
    {
        at.setX(from.x() < shown.center().x() ? shown.right() - 4 : shown.left() + 4);
    }
    for (int step = 1; step <= 4; ++step)
    {
        QTest::mouseMove(list->viewport(), from + (at - from) * step / 4);
    }
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(list->isVisible()) << "the list closes on the pick";
    EXPECT_EQ(box.currentIndex(), row);
}

TEST_F(QtDropDownTest, AMousePickInEveryListOfTheMoveAiDialogTakesAtOnce)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(Window(), nullptr);
    StageEditorWindow& stage = *Window();
    const int placements = Stage.m_Enemy.Count();
    int skills = 0;
    int goals = 0;
    ScriptedModalRuns runs;
    runs.Answer(
        [this](DialogBase& placement)
        {
            Click(placement, kIdMoveAiInsert);
            Click(placement, kIdDialogOk);
        });
    runs.Answer(
        [&](DialogBase& dialog)
        {
            auto shows = [&](int id, int row)
            {
                auto* model = platform::ModelOf<platform::ComboBoxModel>(m_System.GetDlgItem(dialog.Handle(), id));
                return model && model->Selection() == row;
            };
            QComboBox* range = Combo(dialog, kIdMoveAiRange);
            QComboBox* target = Combo(dialog, kIdMoveAiTarget);
            QComboBox* mode = Combo(dialog, kIdMoveAiMode);
            QComboBox* skill = Combo(dialog, kIdMoveAiSkill);
            QComboBox* goal = Combo(dialog, kIdMoveAiGoal);
            ASSERT_TRUE(range && target && mode && skill && goal);
            skills = skill->count();
            goals = goal->count();

            PickWithMouse(*range, 2);
            EXPECT_TRUE(shows(kIdMoveAiRange, 2));
            PickWithMouse(*target, 8); // "最も近い目的地": the goal is asked for
            EXPECT_TRUE(shows(kIdMoveAiTarget, 8));
            EXPECT_TRUE(goal->isEnabled());
            PickWithMouse(*mode, 1); // "戦闘"
            EXPECT_TRUE(shows(kIdMoveAiMode, 1));
            EXPECT_FALSE(skill->isEnabled());
            PickWithMouse(*mode, 2); // "回復": the skill is asked for
            EXPECT_TRUE(shows(kIdMoveAiMode, 2));
            EXPECT_TRUE(skill->isEnabled());
            if (skills > 0)
            {
                PickWithMouse(*skill, skills - 1);
                EXPECT_TRUE(shows(kIdMoveAiSkill, skills - 1));
            }
            if (goals > 0)
            {
                PickWithMouse(*goal, goals - 1);
                EXPECT_TRUE(shows(kIdMoveAiGoal, goals - 1));
            }
            PickWithMouse(*target, 5); // "最も近い敵"
            EXPECT_FALSE(goal->isEnabled());
            PickWithMouse(*target, 8);
            Click(dialog, kIdDialogOk);
        });
    Command(stage, kCmdBarEnemies);
    ASSERT_NE(stage.EnemyPalette(), nullptr);
    Click(*stage.EnemyPalette(), kEnemyPaletteInsert);
    Pump();
    ASSERT_EQ(runs.Runs().size(), 2u);
    EXPECT_GT(skills, 0) << "the sample has a healing skill";
    EXPECT_GT(goals, 0) << "the sample's stage has a position group of at most four points";

    // The new placement, the palette's selected row, holds the entry as picked.
    ASSERT_EQ(Stage.m_Enemy.Count(), placements + 1);
    auto* rows = ControlWidget<QListWidget>(*stage.EnemyPalette(), kEnemyPaletteList);
    ASSERT_NE(rows, nullptr);
    ASSERT_GE(rows->currentRow(), 0);
    const EnemyPlacement& placed = Stage.m_Enemy.At(rows->currentRow());
    ASSERT_EQ(placed.m_MoveAI.Count(), 1);
    const MoveAiEntry& entry = placed.m_MoveAI.At(0);
    EXPECT_EQ(entry.m_nRange, 2);
    EXPECT_EQ(entry.m_nTarget, 8);
    EXPECT_EQ(entry.m_nMode, 2);
    EXPECT_GT(entry.m_nSkill, 0);
    EXPECT_GT(entry.m_nGoalNum, 0);
}

} // namespace
