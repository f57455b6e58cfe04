// The enemy palette of a started editor on the dummy backend, with the
// placement dialog (169) and the movement-AI dialog (142) it opens, answered
// through scripted modal runs: the row texts, the pen's placement, insert and
// edit, paste, the count, and the movement-AI lists and their enabling.
#include "common/data/DatabaseVocabulary.h"
#include "editor/framework/InputDialogs.h"
#include "editor/framework/ModalRuns.h"
#include "editor/stage/EnemyPalette.h"
#include "platform/window/Beep.h"
#include "tests/editor/framework/DialogAuthor.h"
#include "tests/editor/stage/StageWindowFixture.h"

namespace
{

using Rows = std::vector<std::string>;
// Drives the enemy palette end to end on a started stage editor. Each fixture test sets a
// placement list, picks rows and clicks the palette, and queues scripts on m_Runs that answer each
// modal dialog in the order the dialogs open. A script that opens a further dialog queues that
// dialog's answer first. The tests read back the shared globals Stage.m_Enemy and StageEdit (pen,
// block size, undo lists) and the list rows, with Describe turning placements into one comparable
// string. kTrailer is the 64-dash row every list shows after its entries, and picking it selects
// no placement.
const std::string kTrailer(64, '-');

// Skill and goal default to 0, which Describe prints as the trailing "/0/0".
MoveAiEntry Entry(int32_t range, int32_t target, int32_t mode, int32_t skill = 0, int32_t goal = 0)
{
    MoveAiEntry entry;
    entry.m_nRange = range;
    entry.m_nTarget = target;
    entry.m_nMode = mode;
    entry.m_nSkill = skill;
    entry.m_nGoalNum = goal;
    return entry;
}

// The group defaults to 0 and the movement-AI list to empty. The entries in ai are put into
// m_MoveAI with assign.
EnemyPlacement Placement(int32_t enemy, int32_t x, int32_t y, int32_t group = 0, std::vector<MoveAiEntry> ai = {})
{
    EnemyPlacement placement;
    placement.m_nEnemy = enemy;
    placement.m_nX = x;
    placement.m_nY = y;
    placement.m_nEnemyGroup = group;
    placement.m_MoveAI.assign(ai.begin(), ai.end());
    return placement;
}

// Every field of the placements, one line each.
std::string Describe(const CheckedVector<EnemyPlacement>& placements)
{
    // Each placement becomes one line, so an empty list gives an empty string and two placements
    // compare as two lines.
    std::string text;
    for (const EnemyPlacement& p : placements)
    {
        text += std::to_string(p.m_nEnemy) + " (" + std::to_string(p.m_nX) + "," + std::to_string(p.m_nY) + ") g" +
                std::to_string(p.m_nEnemyGroup) + " [";
        for (const MoveAiEntry& e : p.m_MoveAI)
        {
            // Range, target and mode are written with no separator. Entry(0, 5, 1) prints "051/0/0
            // ", so the expected strings read these three as one digit each.
            text += std::to_string(e.m_nRange) + std::to_string(e.m_nTarget) + std::to_string(e.m_nMode) + "/" +
                    std::to_string(e.m_nSkill) + "/" + std::to_string(e.m_nGoalNum) + " ";
        }
        text += "]\n";
    }
    return text;
}

// At(index) needs the table resized first. The level and the first two params appear in the rows
// as LV, HP and SP: SetEnemy(1, "Orc", 3, 40, 5) reads "LV3 HP40 SP5".
void SetEnemy(int index, const char* name, int32_t level, int32_t hp, int32_t sp)
{
    EnemyRecord& enemy = EnemyTable.At(index);
    enemy.m_strName = name;
    enemy.m_nLevel = level;
    enemy.m_Param[0].m_nValue = hp;
    enemy.m_Param[1].m_nValue = sp;
}

TEST(EnemyPaletteRowTextTest, RowsAsTheyReadWithTheNamePaddedToEightBytes)
{
    // Five records so that indices 1 to 4 exist. Index 0 is left alone: a placement of enemy 0
    // reads as unset, with no group and no values.
    EnemyTable.resize(5);
    SetEnemy(1, "Orc", 3, 40, 5);
    SetEnemy(2, "ゴブ", 1, 9, 0);           // 4 bytes, 2 characters
    SetEnemy(3, "ゴブリン", 2, 12, 3);      // exactly 8 bytes
    SetEnemy(4, "ドラゴンロード", 30, 999, 250); // 14 bytes
    struct Case
    {
        EnemyPlacement m_Placement;
        const char* m_pszRow;
    };
    // Either coordinate at -1 shows "(--,--)", as (-1, 5) does. Names are padded with spaces to 8
    // bytes and followed by one more space. "Orc" (3 bytes) gets 5 + 1 = 6 spaces, and the 4-byte
    // name gets 4 + 1 = 5. The 14-byte name is not cut. Every non-empty row ends with a space
    // after SP, and none carries a leading row number.
    const Case cases[] = {
        {Placement(0, -1, -1), "(--,--) 未設定"},
        {Placement(0, -1, 5), "(--,--) 未設定"},
        {Placement(0, 3, 4), "(3,4) 未設定"},
        {Placement(1, -1, 7, 2), "グ2 (--,--) 1-Orc      LV3 HP40 SP5 "},
        {Placement(2, 0, 7), "グ0 (0,7) 2-ゴブ     LV1 HP9 SP0 "},
        {Placement(3, 10, 11, 100), "グ100 (10,11) 3-ゴブリン LV2 HP12 SP3 "},
        {Placement(4, 1, 0), "グ0 (1,0) 4-ドラゴンロード LV30 HP999 SP250 "},
        // An enemy the table does not have: no name, no values, nothing read past the table.
        {Placement(9, 1, 2, 1), "グ1 (1,2) 9-         LV0 HP0 SP0 "},
    };
    for (const Case& c : cases)
    {
        std::string row;
        // The second argument is 0 in every case here.
        EnemyPaletteRowText(row, 0, c.m_Placement);
        EXPECT_EQ(row, c.m_pszRow);
    }
    // EnemyTable is shared global state, and resetting it keeps the next test from seeing these
    // records.
    ResetProjectData();
}

TEST(EnemyPaletteRowTextTest, MoveAiRowsNameOnlyWhatTheirTablesHold)
{
    // Index 2 exists and has a name. Skill 7, used below, lies past this three-entry table.
    SkillTable.resize(3);
    SkillTable.At(2).m_strName = "ヒール";
    struct Case
    {
        MoveAiEntry m_Entry;
        const char* m_pszRow;
    };
    // Ranges 0, 1 and 2 and the targets pick their texts. Modes 3 and -1 give an empty row. Only
    // mode 2 (heal) shows the skill, in parentheses, so Entry(0, 5, 1, 2) shows no skill name even
    // though its skill is 2. Out-of-range values give empty names but keep the separators.
    const Case cases[] = {
        {Entry(0, 5, 1, 2), "マップ全範囲内 で 最も近い敵 に 戦闘"},
        {Entry(1, 3, 2, 2), "行動範囲内 で 最もHPが低い味方 に 回復(ヒール)"},
        {Entry(2, 8, 0), "自分＋隣4マス内 で 最も近い目的地 に 待機"},
        {Entry(0, 0, 3), ""},
        {Entry(0, 0, -1), ""},
        // A damaged file, or a dialog confirmed with nothing chosen: the name is empty.
        {Entry(3, -1, 0), " で  に 待機"},
        {Entry(0, 9, 2, 7), "マップ全範囲内 で  に 回復()"},
    };
    for (const Case& c : cases)
    {
        std::string row;
        MoveAiListRowText(row, 0, c.m_Entry);
        EXPECT_EQ(row, c.m_pszRow);
    }
    // Clears the resized SkillTable for the tests that follow.
    ResetProjectData();
}

// Fixture that joins the started stage window with DialogAuthor, which drives controls through
// m_System. m_Runs and m_Beeps let a test count every modal run and beep.
class EnemyPaletteTest : public StageWindowTest, public DialogAuthor
{
protected:
    // StageWindowTest is the first base, so it is built before DialogAuthor receives its m_System.
    EnemyPaletteTest() : DialogAuthor(m_System) {}
    // The editor with three enemies and the placements, showing the enemy palette.
    void StartWithPlacements(std::vector<EnemyPlacement> placements)
    {
        StartWithLands(5);
        EnemyTable.resize(3);
        SetEnemy(1, "Orc", 3, 40, 5);
        SetEnemy(2, "ゴブリン", 2, 12, 3);
        // The placements go in before the palette opens, so its list is filled from them.
        Stage.m_Enemy.assign(placements.begin(), placements.end());
        // Opening the enemy palette. The ASSERT_NE below returns only from this helper, not from
        // the calling test.
        Command(kCmdBarEnemies);
        ASSERT_NE(Palette(), nullptr);
    }
    // Yields nullptr while another palette is showing, as the switching checks expect.
    EnemyPalette* Palette() const { return static_cast<EnemyPalette*>(Window()->EnemyPalette()); }

public:
    void PaletteClick(int id)
    {
        // Pumping after the click lets posted work the click caused run before the test checks
        // anything.
        Click(*Palette(), id);
        m_System.PumpMessages();
    }
    // A pick updates the pen fields of StageEdit (m_nPltNum, m_PickedEnemy, block size,
    // m_nPaletteRow).
    void PalettePick(int row) { Pick(*Palette(), kIdEnemyList, row); }

protected:
    // Holds each modal run with its dialog id and result, and hands each dialog to the script
    // queued with Answer.
    ScriptedModalRuns m_Runs;
    platform::BeepRecorder m_Beeps;
};

TEST_F(EnemyPaletteTest, TheSelectedRowIsThePensPlacementAndTheTrailingRowGivesNone)
{
    StartWithPlacements({Placement(1, 2, 3, 1), Placement(0, -1, -1)});
    EnemyPalette& palette = *Palette();
    // The palette's rows carry a 1-based number and a space in front of the row text, then end
    // with kTrailer.
    EXPECT_EQ(RowsOf(palette, kIdEnemyList),
              (Rows{"1 グ1 (2,3) 1-Orc      LV3 HP40 SP5 ", "2 (--,--) 未設定", kTrailer}));
    EXPECT_EQ(SelectionOf(palette, kIdEnemyList), -1) << "a new stage's palette has no row";
    EXPECT_EQ(StageEdit.m_nBlockWidth, 0);

    // Row 1 gives pen 1, enemy index 1 in the first picked cell, a 1x1 block, and remembers the
    // row for reopening.
    PalettePick(1);
    EXPECT_EQ(StageEdit.m_nPltNum, 1);
    EXPECT_EQ(StageEdit.m_PickedEnemy[0][0], 1);
    EXPECT_EQ(StageEdit.m_nBlockWidth, 1);
    EXPECT_EQ(StageEdit.m_nBlockHeight, 1);
    EXPECT_EQ(StageEdit.m_nPaletteRow, 1);

    // The trailing row: nothing to place, and edit, delete, cut and copy do nothing (copy beeps).
    PalettePick(2);
    EXPECT_EQ(StageEdit.m_nPltNum, -1);
    EXPECT_EQ(StageEdit.m_nBlockWidth, 0);
    EXPECT_EQ(StageEdit.m_nBlockHeight, 0);
    // Snapshot to show that the trailing-row commands below change nothing.
    const std::string before = Describe(Stage.m_Enemy);
    PaletteClick(kIdEnemyEdit);
    PaletteClick(kIdEnemyDelete);
    ListCommand(palette, kIdEnemyList, kIdEnemyCutKey);
    ListCommand(palette, kIdEnemyList, kIdEnemyCopyMenu);
    // None of the four commands opened a dialog.
    EXPECT_EQ(m_Runs.Runs().size(), 0u);
    EXPECT_EQ(Describe(Stage.m_Enemy), before);
    EXPECT_EQ(StageEdit.UndoLists().Count(), 0);
    EXPECT_EQ(m_Beeps.Count(), 1);

    // The palette cannot be closed by itself.
    m_System.SendMessage(palette.Handle(), platform::kWmClose, 0, 0);
    EXPECT_TRUE(m_System.Resolve(palette.Handle()) != nullptr);

    // Another palette and back: the palette opens on the row it showed.
    PalettePick(1);
    // Box count before switching, to show the switch asks no question.
    const size_t boxes = m_Boxes.Boxes().size();
    Command(kCmdBarMapChips);
    EXPECT_EQ(Window()->EnemyPalette(), nullptr);
    EXPECT_EQ(m_Boxes.Boxes().size(), boxes) << "the palette goes without a box";
    Command(kCmdBarEnemies);
    ASSERT_NE(Palette(), nullptr);
    EXPECT_EQ(SelectionOf(*Palette(), kIdEnemyList), 1);
    EXPECT_EQ(StageEdit.m_nPltNum, 1);

    // A row the list no longer has gives no selection.
    Command(kCmdBarMapChips);
    // The list is emptied while the palette is closed, so the remembered row 1 lies past its end
    // on reopening.
    Stage.m_Enemy.resize(0);
    Command(kCmdBarEnemies);
    EXPECT_EQ(SelectionOf(*Palette(), kIdEnemyList), -1);
    EXPECT_EQ(StageEdit.m_nPltNum, -1);
}

TEST_F(EnemyPaletteTest, ThePenMovesTheSelectedPlacementAndUndoPutsItBack)
{
    // Enemy 2 already stands on (1, 1).
    StartWithPlacements({Placement(1, -1, -1), Placement(2, 1, 1)});
    PalettePick(0);
    // The pen puts placement 0 on (1, 1). The displaced placement gets x = -1 but keeps y = 1,
    // reading "(-1,1)".
    ClickCell(1, 1);
    EXPECT_EQ(Describe(Stage.m_Enemy), "1 (1,1) g0 []\n2 (-1,1) g0 []\n") << "the one standing there leaves the map";
    EXPECT_EQ(RowsOf(*Palette(), kIdEnemyList).at(0), "1 グ0 (1,1) 1-Orc      LV3 HP40 SP5 ");
    // One undo restores both placements and the row text.
    Command(kCmdUndo);
    EXPECT_EQ(Describe(Stage.m_Enemy), "1 (-1,-1) g0 []\n2 (1,1) g0 []\n");
    EXPECT_EQ(RowsOf(*Palette(), kIdEnemyList).at(0), "1 グ0 (--,--) 1-Orc      LV3 HP40 SP5 ");
}

TEST_F(EnemyPaletteTest, InsertThenCancelLeavesThePlacementsAsTheyWereWithoutAnUndoPoint)
{
    StartWithPlacements({Placement(1, 2, 3, 1, {Entry(0, 5, 1)}), Placement(2, 4, 4)});
    PalettePick(1);
    const std::string before = Describe(Stage.m_Enemy);
    // While the dialog is up, a default placement (enemy 0, off the map) already sits before row
    // 1. The dialog edits that entry in place.
    m_Runs.Answer([&](DialogBase& dialog) {
        EXPECT_EQ(Describe(Stage.m_Enemy), "1 (2,3) g1 [051/0/0 ]\n0 (-1,-1) g0 []\n2 (4,4) g0 []\n");
        Choose(dialog, kIdPlacementEnemy, 2);
        Type(dialog, kIdPlacementGroup, "7");
        Click(dialog, kIdDialogCancel);
    });
    PaletteClick(kIdEnemyInsert);
    ASSERT_EQ(m_Runs.Runs().size(), 1u);
    EXPECT_EQ(m_Runs.Runs()[0].m_nDialogId, kIdEnemyPlacementDialog);
    // A cancelled run records result 0.
    EXPECT_EQ(m_Runs.Runs()[0].m_nResult, 0);
    EXPECT_EQ(Describe(Stage.m_Enemy), before);
    // Cancel removes the inserted placement and leaves no undo point.
    EXPECT_EQ(StageEdit.UndoLists().Count(), 0);
    EXPECT_EQ(RowsOf(*Palette(), kIdEnemyList).size(), 3u);
    // The edited-placement pointer is cleared once the dialog ends.
    EXPECT_EQ(StageEdit.m_pEditedPlacement, nullptr);
}

TEST_F(EnemyPaletteTest, InsertThenOkRecordsTheNewPlacementBeforeStoringTheDialog)
{
    StartWithPlacements({Placement(1, 2, 3)});
    PalettePick(1); // the trailing row: the new placement goes at the end
    m_Runs.Answer([&](DialogBase& dialog) {
        // The enemy choice starts with the unset entry and then lists the table from index 1. A
        // new placement starts on that unset entry.
        EXPECT_EQ(RowsOf(dialog, kIdPlacementEnemy), (Rows{"未設定", "Orc", "ゴブリン"}));
        EXPECT_EQ(SelectionOf(dialog, kIdPlacementEnemy), 0);
        Choose(dialog, kIdPlacementEnemy, 2);
        Type(dialog, kIdPlacementGroup, "150"); // brought back to 100
        Click(dialog, kIdDialogOk);
    });
    PaletteClick(kIdEnemyInsert);
    EXPECT_EQ(Describe(Stage.m_Enemy), "1 (2,3) g0 []\n2 (-1,-1) g100 []\n");
    ASSERT_EQ(StageEdit.UndoLists().Count(), 1);
    // The undo point holds the list with the default placement, so it was taken after the insert
    // and before the dialog's values were stored.
    EXPECT_EQ(Describe(StageEdit.UndoLists().m_Placements.back()), "1 (2,3) g0 []\n0 (-1,-1) g0 []\n");
    EXPECT_EQ(RowsOf(*Palette(), kIdEnemyList).at(1), "2 グ100 (--,--) 2-ゴブリン LV2 HP12 SP3 ");
    EXPECT_EQ(StageEdit.m_nPltNum, 1) << "the new placement is the pen's";

    // Undo takes the dialog's values off, then the insert is a step of its own no more: the default placement stays.
    Command(kCmdUndo);
    EXPECT_EQ(Describe(Stage.m_Enemy), "1 (2,3) g0 []\n0 (-1,-1) g0 []\n");
}

TEST_F(EnemyPaletteTest, AnInsertedEnemyWithItsMoveAiGoesOnTheMapByThePenAndUndoTakesItOff)
{
    StartWithPlacements({});
    // The palette stands beside the editor: its left edge plus its client width, 10 pixels below its top.
    platform::Rect editor = Window()->Native()->WindowRect();
    platform::Rect palette = Palette()->Native()->WindowRect();
    // The palette's x is the editor's left edge plus the editor's client width.
    EXPECT_EQ(palette.m_nLeft, editor.m_nLeft + Window()->Native()->ClientRect().m_nWidth);
    EXPECT_EQ(palette.m_nTop, editor.m_nTop + 10);

    // On an empty list, row 0 is the trailing row, so the insert goes at the end.
    PalettePick(0);
    m_Runs.Answer([&](DialogBase& placement) {
        Choose(placement, kIdPlacementEnemy, 1);
        Type(placement, kIdPlacementGroup, "2");
        // Row 0 of the empty movement-AI list is its trailing row.
        Pick(placement, kIdMoveAiList, 0);
        // Queued inside the placement script so that it answers the movement-AI dialog that the
        // insert click below opens.
        m_Runs.Answer([&](DialogBase& dialog) {
            Choose(dialog, kIdMoveAiRange, 1);
            Choose(dialog, kIdMoveAiTarget, 5);
            Choose(dialog, kIdMoveAiMode, 1);
            Click(dialog, kIdDialogOk);
        });
        Click(placement, kIdMoveAiInsert);
        Click(placement, kIdDialogOk);
    });
    PaletteClick(kIdEnemyInsert);
    // Two runs: the placement dialog and the movement-AI dialog inside it.
    ASSERT_EQ(m_Runs.Runs().size(), 2u);
    // "151/0/-1" is range 1, target 5, mode 1, skill 0, and goal -1, which is stored when no goal
    // is chosen.
    EXPECT_EQ(Describe(Stage.m_Enemy), "1 (-1,-1) g2 [151/0/-1 ]\n");
    EXPECT_EQ(StageEdit.m_nPltNum, 0);

    // The pen places the new enemy, since it is the pen's placement.
    ClickCell(3, 2);
    EXPECT_EQ(Describe(Stage.m_Enemy), "1 (3,2) g2 [151/0/-1 ]\n");
    EXPECT_EQ(RowsOf(*Palette(), kIdEnemyList).at(0), "1 グ2 (3,2) 1-Orc      LV3 HP40 SP5 ");
    // Undo takes it back off the map and keeps its group and movement AI.
    Command(kCmdUndo);
    EXPECT_EQ(Describe(Stage.m_Enemy), "1 (-1,-1) g2 [151/0/-1 ]\n");
}

TEST_F(EnemyPaletteTest, PastePutsACopyBeforeTheSelectedRowOffTheMapAfterOneUndoPoint)
{
    StartWithPlacements({Placement(1, 2, 3, 4, {Entry(1, 8, 0, 0, 2)}), Placement(2, 5, 5)});
    PalettePick(0);
    // Copy by key leaves the stage and the undo list alone.
    ListCommand(*Palette(), kIdEnemyList, kIdEnemyCopyKey);
    EXPECT_EQ(StageEdit.UndoLists().Count(), 0) << "copy changes nothing";
    PalettePick(1);
    // The pasted copy keeps the group and movement AI but is set off the map at (-1, -1), before
    // row 1.
    ListCommand(*Palette(), kIdEnemyList, kIdEnemyPasteKey);
    EXPECT_EQ(Describe(Stage.m_Enemy), "1 (2,3) g4 [180/0/2 ]\n1 (-1,-1) g4 [180/0/2 ]\n2 (5,5) g0 []\n");
    EXPECT_EQ(StageEdit.UndoLists().Count(), 1);

    // Cut is one undo step too, and its placement pastes onto the trailing row: the end.
    PalettePick(2);
    // Row 2 is enemy 2 at (5, 5).
    ListCommand(*Palette(), kIdEnemyList, kIdEnemyCutMenu);
    PalettePick(2);
    // After the cut the list has two placements, so row 2 is the trailing row and the paste goes
    // at the end, off the map.
    ListCommand(*Palette(), kIdEnemyList, kIdEnemyPasteMenu);
    EXPECT_EQ(Describe(Stage.m_Enemy), "1 (2,3) g4 [180/0/2 ]\n1 (-1,-1) g4 [180/0/2 ]\n2 (-1,-1) g0 []\n");
    // Three steps: paste, cut, paste.
    EXPECT_EQ(StageEdit.UndoLists().Count(), 3);
    Command(kCmdUndo);
    Command(kCmdUndo);
    Command(kCmdUndo);
    EXPECT_EQ(Describe(Stage.m_Enemy), "1 (2,3) g4 [180/0/2 ]\n2 (5,5) g0 []\n");

    // Delete (the key) takes the selected placement, after its undo point.
    PalettePick(0);
    ListCommand(*Palette(), kIdEnemyList, kIdEnemyDeleteKey);
    EXPECT_EQ(Describe(Stage.m_Enemy), "2 (5,5) g0 []\n");
    // The three undone steps are no longer counted, and the delete adds one.
    EXPECT_EQ(StageEdit.UndoLists().Count(), 1);
}

TEST_F(EnemyPaletteTest, TheCountIsOneUndoStepAndNeverEmptiesTheList)
{
    StartWithPlacements({Placement(1, 0, 0), Placement(2, 1, 0), Placement(1, 2, 0), Placement(2, 3, 0),
                         Placement(1, 4, 0)});
    const std::string five = Describe(Stage.m_Enemy);
    // typed and button are copied into the script, so it holds no references to answerCount's
    // parameters.
    auto answerCount = [&](const std::string& typed, int button) {
        m_Runs.Answer([&, typed, button](DialogBase& dialog) {
            EXPECT_EQ(dialog.ResourceId(), kIdValueInputDialog);
            Type(dialog, kIdInputEdit, typed);
            Click(dialog, button);
        });
        PaletteClick(kIdEnemyCount);
    };

    answerCount("1", kIdDialogCancel);
    EXPECT_EQ(Describe(Stage.m_Enemy), five);
    EXPECT_EQ(StageEdit.UndoLists().Count(), 0);

    answerCount("1", kIdDialogOk);
    // Count 1 keeps only the first placement.
    EXPECT_EQ(Describe(Stage.m_Enemy), "1 (0,0) g0 []\n");
    EXPECT_EQ(StageEdit.UndoLists().Count(), 1);
    Command(kCmdUndo);
    EXPECT_EQ(Describe(Stage.m_Enemy), five);

    // A lone minus sign commits the smallest count: the list keeps one placement.
    answerCount("-", kIdDialogOk);
    EXPECT_EQ(Stage.m_Enemy.Count(), 1);
    EXPECT_EQ(StageEdit.UndoLists().Count(), 1);

    // Growing to 99 adds unset placements.
    answerCount("99", kIdDialogOk);
    ASSERT_EQ(Stage.m_Enemy.Count(), 99);
    Rows rows = RowsOf(*Palette(), kIdEnemyList);
    // 99 placements plus the trailing row.
    ASSERT_EQ(rows.size(), 100u);
    EXPECT_EQ(rows[98], "99 (--,--) 未設定");
    // At 99 placements the row numbers take two digits, so the first reads "01".
    EXPECT_EQ(rows[0], "01 グ0 (0,0) 1-Orc      LV3 HP40 SP5 ");

    // A full list refuses the insert with a beep and opens no dialog.
    size_t runs = m_Runs.Runs().size();
    PalettePick(0);
    PaletteClick(kIdEnemyInsert);
    EXPECT_EQ(m_Runs.Runs().size(), runs);
    EXPECT_EQ(Stage.m_Enemy.Count(), 99);
    // One beep: the refused insert.
    EXPECT_EQ(m_Beeps.Count(), 1);
}

TEST_F(EnemyPaletteTest, TheRightClickTheKeysAndTheDoubleClickReachThePalettesCommands)
{
    StartWithPlacements({Placement(1, 2, 3), Placement(2, 4, 4)});
    EnemyPalette& palette = *Palette();
    // Handle of the list control, used for its screen rectangle and its model below.
    platform::WindowHandle list = Item(palette, kIdEnemyList);

    // The palette opened beside the stage editor without taking the activation
    // or the focus; activated later (by its caption, its frame or a click), it
    // focuses its first control, as it would have opened activated.
    EXPECT_FALSE(m_System.IsWithin(m_System.Focus(), palette.Handle()));
    m_System.SetActiveWindow(palette.Handle());
    EXPECT_EQ(m_System.Focus(), Item(palette, kIdEnemyInsert));

    // A right click on the second row selects it, for the pen too, and its
    // pop-up's "切り取り" cuts it.
    platform::Rect rows = m_System.Resolve(list)->ScreenRect();
    // Top + border + one row height + 5 lands inside the second row.
    m_System.SetCursorPos({rows.m_nLeft + 10, rows.m_nTop + platform::kListBorder + platform::kListRowHeight + 5});
    // The dummy pop-up returns this command as if it were chosen.
    m_System.SetPopupChoice(kIdEnemyCutMenu);
    // The button-up selects the row under the cursor before the pop-up, so the pen takes enemy
    // index 1 at once.
    m_System.SendMessage(palette.Handle(), platform::kWmRButtonUp, 0, 0);
    EXPECT_EQ(StageEdit.m_PickedEnemy[0][0], 1);
    // Pumping runs the cut the pop-up returned.
    m_System.PumpMessages();
    // Reset so later pop-ups choose nothing.
    m_System.SetPopupChoice(0);
    const platform::Menu* popup = static_cast<platform::DummyWindow*>(palette.Native())->LastPopupMenu();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->m_Items.size(), 7u);
    EXPECT_EQ(Describe(Stage.m_Enemy), "1 (2,3) g0 []\n");
    EXPECT_EQ(StageEdit.UndoLists().Count(), 1);
    EXPECT_EQ(StageEdit.m_nPltNum, 0) << "the selection moved up to the last placement";

    // Ctrl+V in the list pastes it before the selected row, off the map (through the editor's loop step).
    m_System.SetMessageFilter([](platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
        return App.PreTranslateMessage({window, message, wParam, lParam}) != 0;
    });
    m_System.SetActiveWindow(palette.Handle());
    m_System.SetFocus(list);
    m_System.FeedKey('V', platform::kKeyControl);
    m_System.PumpMessages();
    m_System.SetMessageFilter(nullptr);
    // The cut enemy 2 is pasted before row 0, the selected row, off the map.
    EXPECT_EQ(Describe(Stage.m_Enemy), "2 (-1,-1) g0 []\n1 (2,3) g0 []\n");
    EXPECT_EQ(StageEdit.UndoLists().Count(), 2);

    // A double-click edits the row.
    m_Runs.Answer([&](DialogBase& dialog) {
        EXPECT_EQ(RowsOf(dialog, kIdPlacementEnemy).size(), 3u);
        Click(dialog, kIdDialogCancel);
    });
    // A double-click on row 1 opens the placement dialog, and cancelling it adds no undo step.
    platform::ModelOf<platform::ListBoxModel>(list)->UserDoubleClick(1);
    ASSERT_EQ(m_Runs.Runs().size(), 1u);
    EXPECT_EQ(m_Runs.Runs()[0].m_nDialogId, kIdEnemyPlacementDialog);
    EXPECT_EQ(StageEdit.UndoLists().Count(), 2);
}

// Adds the tables that the movement-AI dialog's skill and goal lists draw on, and helpers that
// open the placement dialog and its movement-AI dialog with queued scripts.
class MoveAiDialogTest : public EnemyPaletteTest
{
protected:
    // Skills 1 and 3 heal; skill 3 keeps a stale own number. Groups 1 (4 points) and 3 (none) may be goals.
    void MakeSkillsAndGroups()
    {
        SkillTable.resize(4);
        const char* names[] = {"", "ヒール", "ファイア", "キュア"};
        // Index 0 also has kind 2, yet the skill list below does not offer it.
        const int32_t kinds[] = {2, 2, 1, 2};
        for (int i = 0; i < 4; ++i)
        {
            SkillTable.At(i).m_strName = names[i];
            SkillTable.At(i).m_nKind = kinds[i];
            // Each skill's own number is its index, except skill 3, which is overwritten with 9
            // next.
            SkillTable.At(i).m_nSkillB = i;
        }
        SkillTable.At(3).m_nSkillB = 9;
        Stage.m_GroupPos.resize(4);
        const char* groups[] = {"", "砦", "森", "橋"};
        // Group 0 has no points either, but the goal list does not offer it.
        const int points[] = {0, 4, 5, 0};
        for (int i = 0; i < 4; ++i)
        {
            Stage.m_GroupPos.At(i).m_strName = groups[i];
            Stage.m_GroupPos.At(i).m_Point.resize(static_cast<size_t>(points[i]));
        }
    }
    // Opens the placement dialog on the first placement with "編集"; the script is the author in it.
    void EditFirst(const std::function<void(DialogBase&)>& script)
    {
        // The script is queued before the click, so it answers the dialog that "編集" opens.
        PalettePick(0);
        m_Runs.Answer(script);
        PaletteClick(kIdEnemyEdit);
    }
    // In the placement dialog: the movement-AI dialog on the row, answered by the script.
    void EditEntry(DialogBase& placement, int row, const std::function<void(DialogBase&)>& script)
    {
        // Picks the entry row, then queues the script that answers the dialog the edit button
        // opens.
        Pick(placement, kIdMoveAiList, row);
        m_Runs.Answer(script);
        Click(placement, kIdMoveAiEdit);
    }
};

TEST_F(MoveAiDialogTest, OffersHealingSkillsAndSmallGroupsAndEnablesThemByModeAndTarget)
{
    // First entry: range 0, target 8, mode 1, skill 3, goal 3. Second: range 1, target 0, mode 2,
    // skill 2, goal 2.
    StartWithPlacements({Placement(1, 0, 0, 0, {Entry(0, 8, 1, 3, 3), Entry(1, 0, 2, 2, 2)})});
    MakeSkillsAndGroups();
    EditFirst([&](DialogBase& placement) {
        // The row text names skill 2 by its place in the table even though it is not a healing
        // skill.
        EXPECT_EQ(RowsOf(placement, kIdMoveAiList),
                  (Rows{"マップ全範囲内 で 最も近い目的地 に 戦闘", "行動範囲内 で 最も近い味方 に 回復(ファイア)", kTrailer}));
        EditEntry(placement, 0, [&](DialogBase& dialog) {
            EXPECT_EQ(RowsOf(dialog, kIdMoveAiSkill), (Rows{"ヒール", "キュア"}));
            EXPECT_EQ(RowsOf(dialog, kIdMoveAiGoal), (Rows{"砦", "橋"}));
            EXPECT_EQ(RowsOf(dialog, kIdMoveAiTarget).size(), 9u);
            EXPECT_EQ(SelectionOf(dialog, kIdMoveAiSkill), 1) << "skill 3 by its place in the table";
            // Goal 3 is the second of the two offered groups, so row 1 is selected.
            EXPECT_EQ(SelectionOf(dialog, kIdMoveAiGoal), 1);
            // Target 8 enables the goal list, and mode 1 leaves the skill list disabled. Target 0
            // disables goals, and mode 2 enables skills.
            EXPECT_TRUE(IsEnabled(dialog, kIdMoveAiGoal));
            EXPECT_FALSE(IsEnabled(dialog, kIdMoveAiSkill));
            Choose(dialog, kIdMoveAiTarget, 0);
            EXPECT_FALSE(IsEnabled(dialog, kIdMoveAiGoal));
            Choose(dialog, kIdMoveAiTarget, 8);
            EXPECT_TRUE(IsEnabled(dialog, kIdMoveAiGoal));
            Choose(dialog, kIdMoveAiMode, 2);
            EXPECT_TRUE(IsEnabled(dialog, kIdMoveAiSkill));
            Choose(dialog, kIdMoveAiMode, 0);
            EXPECT_FALSE(IsEnabled(dialog, kIdMoveAiSkill));
            // Offered row 0 is table skill 1. It is chosen while the list is disabled, together
            // with range 2.
            Choose(dialog, kIdMoveAiSkill, 0);
            Choose(dialog, kIdMoveAiRange, 2);
            Click(dialog, kIdDialogOk);
        });
        // The second entry's skill 2 and group 2 are not offered: nothing selected stores skill 0 and goal -1.
        EditEntry(placement, 1, [&](DialogBase& dialog) {
            EXPECT_EQ(SelectionOf(dialog, kIdMoveAiSkill), -1);
            EXPECT_EQ(SelectionOf(dialog, kIdMoveAiGoal), -1);
            EXPECT_TRUE(IsEnabled(dialog, kIdMoveAiSkill));
            Click(dialog, kIdDialogOk);
        });
        EXPECT_EQ(RowsOf(placement, kIdMoveAiList),
                  (Rows{"自分＋隣4マス内 で 最も近い目的地 に 待機", "行動範囲内 で 最も近い味方 に 回復()", kTrailer}));
        Click(placement, kIdDialogOk);
    });
    // Every choice is stored, those of disabled lists too.
    EXPECT_EQ(Describe(Stage.m_Enemy), "1 (0,0) g0 [280/1/3 102/0/-1 ]\n");
    // The whole placement dialog is one undo step.
    EXPECT_EQ(StageEdit.UndoLists().Count(), 1);
}

TEST_F(MoveAiDialogTest, CancelKeepsTheEntryAndThePlacementKeepsItsListUntilOk)
{
    StartWithPlacements({Placement(1, 0, 0, 3, {Entry(0, 5, 1)})});
    MakeSkillsAndGroups();
    const std::string before = Describe(Stage.m_Enemy);
    EditFirst([&](DialogBase& placement) {
        // Choices made in a cancelled movement-AI dialog are dropped.
        EditEntry(placement, 0, [&](DialogBase& dialog) {
            Choose(dialog, kIdMoveAiMode, 2);
            Choose(dialog, kIdMoveAiSkill, 0);
            Click(dialog, kIdDialogCancel);
        });
        EXPECT_EQ(RowsOf(placement, kIdMoveAiList), (Rows{"マップ全範囲内 で 最も近い敵 に 戦闘", kTrailer}));
        // Insert before the first entry; a cancelled dialog takes the new entry out again.
        Pick(placement, kIdMoveAiList, 0);
        // The cancelled insert removes the new entry, leaving one entry plus the trailing row.
        m_Runs.Answer([&](DialogBase& dialog) { Click(dialog, kIdDialogCancel); });
        Click(placement, kIdMoveAiInsert);
        EXPECT_EQ(RowsOf(placement, kIdMoveAiList).size(), 2u);
        m_Runs.Answer([&](DialogBase& dialog) {
            // Only the target is chosen; the new entry takes range 0 and mode 0.
            Choose(dialog, kIdMoveAiTarget, 7);
            Click(dialog, kIdDialogOk);
        });
        Click(placement, kIdMoveAiInsert);
        EXPECT_EQ(RowsOf(placement, kIdMoveAiList),
                  (Rows{"マップ全範囲内 で 自分自身 に 待機", "マップ全範囲内 で 最も近い敵 に 戦闘", kTrailer}));
        Pick(placement, kIdMoveAiList, 1);
        // Deletes the original entry, now at row 1.
        Click(placement, kIdMoveAiDelete);
        EXPECT_EQ(RowsOf(placement, kIdMoveAiList), (Rows{"マップ全範囲内 で 自分自身 に 待機", kTrailer}));
        EXPECT_EQ(Describe(Stage.m_Enemy), before) << "the stage is the dialog's only on OK";
        Click(placement, kIdDialogCancel);
    });
    EXPECT_EQ(Describe(Stage.m_Enemy), before);
    EXPECT_EQ(StageEdit.UndoLists().Count(), 0);

    EditFirst([&](DialogBase& placement) {
        m_Runs.Answer([&](DialogBase& dialog) { Click(dialog, kIdDialogOk); });
        // Row 1 is the trailing row here, so the default entry confirmed with OK goes at the end
        // as "000/0/-1".
        Pick(placement, kIdMoveAiList, 1);
        Click(placement, kIdMoveAiInsert);
        Click(placement, kIdDialogOk);
    });
    // One undo step, since the first dialog was cancelled.
    EXPECT_EQ(Describe(Stage.m_Enemy), "1 (0,0) g3 [051/0/0 000/0/-1 ]\n");
    EXPECT_EQ(StageEdit.UndoLists().Count(), 1);
}

TEST_F(MoveAiDialogTest, AnEleventhEntryBeepsAndChangesNothing)
{
    // Ten entries, which fill the movement-AI list.
    std::vector<MoveAiEntry> ten(10, Entry(0, 0, 0));
    StartWithPlacements({Placement(1, 0, 0, 0, ten)});
    EditFirst([&](DialogBase& placement) {
        Pick(placement, kIdMoveAiList, 0);
        Click(placement, kIdMoveAiInsert);
        // Ten entries plus the trailing row.
        EXPECT_EQ(RowsOf(placement, kIdMoveAiList).size(), 11u);
        Click(placement, kIdDialogOk);
    });
    EXPECT_EQ(m_Beeps.Count(), 1);
    EXPECT_EQ(Stage.m_Enemy.At(0).m_MoveAI.Count(), 10);
    EXPECT_EQ(m_Runs.Runs().size(), 1u) << "no movement-AI dialog";
}

// ---- the other windows while the palette's dialogs are up ----

// The windows the author sees beside a dialog: the stage editor (with its tool
// bar), the hidden main window and the palette.
std::vector<platform::WindowHandle> WindowsBeside(const EnemyPalette& palette)
{
    return {CurrentStageEditor()->Handle(), MainWindow.Handle(), palette.Handle()};
}

TEST_F(EnemyPaletteTest, NoWindowBelowThePlacementDialogTakesInputOnceItsMoveAiDialogHasEnded)
{
    StartWithPlacements({Placement(1, 0, 0)});
    const std::string before = Describe(Stage.m_Enemy);
    EnemyPalette* palette = Palette();
    // Box count before the dialog, to show that nothing below it asks to close.
    size_t boxes = m_Boxes.Boxes().size();
    PalettePick(0);
    m_Runs.Answer(
        [&](DialogBase& placement)
        {
            // A change that must be dropped when the dialog is cancelled.
            Type(placement, kIdPlacementGroup, "7");
            m_Runs.Answer([&](DialogBase& moveAi) { Click(moveAi, kIdDialogCancel); });
            Pick(placement, kIdMoveAiList, 0);
            Click(placement, kIdMoveAiInsert);
            // The movement-AI dialog has ended; the placement dialog is still up.
            for (platform::WindowHandle window : WindowsBeside(*palette))
            {
                // Windows below the open placement dialog take no input and refuse a close
                // request.
                EXPECT_FALSE(m_System.TakesInput(window)) << window;
                EXPECT_FALSE(m_System.RequestClose(window)) << window;
            }
            EXPECT_TRUE(m_System.TakesInput(placement.Handle()));
            // The tool bar's palette buttons, as their clicks reach the window, and a key.
            for (int command : {kCmdBarMapChips, kCmdBarEvents})
            {
                // Delivered as input, so a window that takes no input drops the command.
                m_System.DeliverInput(Window()->Handle(), platform::kWmCommand, platform::MakeWParam(command, 0), 0);
            }
            m_System.SetFocus(Window()->Handle());
            // Escape routed to the stage window while the dialog is up.
            m_System.RouteKey(Window()->Handle(), platform::kWmKeyDown, platform::kVkEscape, 0);
            EXPECT_EQ(Window()->EnemyPalette(), palette);
            EXPECT_EQ(Window()->ChipPalette(), nullptr);
            EXPECT_EQ(Window()->EventPalette(), nullptr);
            // The stage editor still shows the enemy palette.
            EXPECT_EQ(StageEdit.m_nPalette, kPaletteEnemy);
            EXPECT_TRUE(m_System.IsWindow(placement.Handle()));
            EXPECT_EQ(m_Boxes.Boxes().size(), boxes) << "nothing asked to close";
            Click(placement, kIdDialogCancel);
        });
    PaletteClick(kIdEnemyEdit);
    ASSERT_EQ(m_Runs.Runs().size(), 2u);
    // The placement dialog ended with result 0.
    EXPECT_EQ(m_Runs.Runs()[0].m_nResult, 0);
    EXPECT_EQ(Describe(Stage.m_Enemy), before);
    EXPECT_EQ(Window()->EnemyPalette(), palette);
    // Every window takes input again once the last dialog has ended.
    for (platform::WindowHandle window : WindowsBeside(*palette))
    {
        EXPECT_TRUE(m_System.TakesInput(window)) << window;
    }
}

TEST_F(EnemyPaletteTest, WhileTheCountIsAskedTheStageWindowsCloseBoxClosesNothing)
{
    StartWithPlacements({Placement(1, 0, 0), Placement(2, 1, 0)});
    const std::string before = Describe(Stage.m_Enemy);
    EnemyPalette* palette = Palette();
    size_t boxes = m_Boxes.Boxes().size();
    m_Runs.Answer(
        [&](DialogBase& dialog)
        {
            EXPECT_EQ(dialog.ResourceId(), kIdValueInputDialog);
            // Count 1 would cut the list. The dialog is cancelled below, so both placements stay.
            Type(dialog, kIdInputEdit, "1");
            for (platform::WindowHandle window : WindowsBeside(*palette))
            {
                // While the count is being asked, each window refuses its close request.
                EXPECT_FALSE(m_System.RequestClose(window)) << window;
            }
            EXPECT_EQ(m_Boxes.Boxes().size(), boxes) << "no close question";
            EXPECT_TRUE(m_System.IsWindow(dialog.Handle()));
            Click(dialog, kIdDialogCancel);
        });
    PaletteClick(kIdEnemyCount);
    ASSERT_EQ(m_Runs.Runs().size(), 1u);
    EXPECT_EQ(Describe(Stage.m_Enemy), before);
    EXPECT_TRUE(m_System.IsWindow(MainWindow.Handle()));
    EXPECT_EQ(Window()->EnemyPalette(), palette);
}

TEST_F(EnemyPaletteTest, APaletteSwitchedOrClosedWhileItsDialogIsUpEndsTheDialogAsCancelledFirst)
{
    struct Way
    {
        const char* m_pName;
        uint32_t m_nMessage;
        int m_nCommand;
    };
    // What a handler sends the stage window while the placement dialog is up
    // (these do not come from the author: the windows below take no input).
    StartWithPlacements({Placement(1, 0, 0)});
    const std::string before = Describe(Stage.m_Enemy);
    for (Way way : {Way{"the map-chip palette", platform::kWmCommand, kCmdBarMapChips},
                    Way{"the event palette", platform::kWmCommand, kCmdBarEvents},
                    Way{"the window's close, then No", platform::kWmClose, 0}})
    {
        SCOPED_TRACE(way.m_pName);
        // Each pass reopens the enemy palette, since the pass before may have switched it away.
        Command(kCmdBarEnemies);
        EnemyPalette* palette = Palette();
        ASSERT_NE(palette, nullptr);
        size_t boxes = m_Boxes.Boxes().size();
        // The close pass asks a question, and No keeps the window open.
        m_Boxes.AnswerBoxes({platform::kIdNo});
        PalettePick(0);
        size_t runs = m_Runs.Runs().size();
        // The script stores what it saw, and the test checks it after the run.
        bool paletteDuring = false;
        m_Runs.Answer(
            [&](DialogBase& placement)
            {
                Type(placement, kIdPlacementGroup, "7");
                // SendMessage reaches the stage window's handler directly, unlike input delivery,
                // which a window that takes no input drops.
                m_System.SendMessage(Window()->Handle(), way.m_nMessage, platform::MakeWParam(way.m_nCommand, 0), 0);
                // Nothing went yet, nothing was asked: the dialog ends first.
                paletteDuring = Window()->EnemyPalette() == palette && m_System.IsWindow(placement.Handle()) &&
                                m_Boxes.Boxes().size() == boxes;
            });
        PaletteClick(kIdEnemyEdit);
        EXPECT_TRUE(paletteDuring);
        ASSERT_EQ(m_Runs.Runs().size(), runs + 1);
        // The handler ended the placement dialog as cancelled before acting.
        EXPECT_EQ(m_Runs.Runs()[runs].m_nResult, 0) << "ended as cancelled";
        EXPECT_EQ(Describe(Stage.m_Enemy), before);
        // The close asked one question, and No kept the palette and the main window.
        if (way.m_nMessage == platform::kWmClose)
        {
            ASSERT_EQ(m_Boxes.Boxes().size(), boxes + 1);
            EXPECT_EQ(m_Boxes.Boxes().back().m_strCaption, "終了確認");
            EXPECT_EQ(Window()->EnemyPalette(), palette);
            EXPECT_TRUE(m_System.IsWindow(MainWindow.Handle()));
        }
        else
        {
            // The switch closed the enemy palette and opened the requested one.
            EXPECT_EQ(Window()->EnemyPalette(), nullptr);
            EXPECT_NE(way.m_nCommand == kCmdBarMapChips ? static_cast<void*>(Window()->ChipPalette())
                                                        : static_cast<void*>(Window()->EventPalette()),
                      nullptr);
        }
        // The dialogs open again.
        m_Runs.Answer([&](DialogBase& dialog) { Click(dialog, kIdDialogCancel); });
        Command(kCmdBarEnemies);
        ASSERT_NE(Palette(), nullptr);
        PalettePick(0);
        PaletteClick(kIdEnemyEdit);
        // A new dialog ran, so nothing from the ended one blocks it.
        EXPECT_EQ(m_Runs.Runs().size(), runs + 2);
    }
}

} // namespace
