/*
 * Tests the world-map scene through the SceneTest fixture: each test builds a map in the globals
 * WorldMap, Progress and PartyUnits, places events with pages, enters the scene from the camp,
 * presses keys and runs frames, then checks the scene's state, the walker's cell and facing, the
 * sounds, the dialog boxes, the surfaces and the pixels of the frame presented last. SetUp writes
 * the sheets and one stage file and draws a plain 6×3 map, and tests that loop over cases call
 * m_Scenes.Reset() before they rebuild. Enter() must run before Walker() or World() is read,
 * because both dereference the live scene.
 */
#include "game/scenes/worldmap/WorldMapScene.h"

#include "../SceneTest.h"
#include "game/engine/ErrorLogAndClose.h"
#include "game/engine/GameMusic.h"
#include "game/engine/MenuCursor.h"
#include "game/engine/SoundEffects.h"
#include "game/scenes/MenuBox.h"
#include "game/scenes/stage/StageScene.h"
#include "game/scenes/worldmap/WorldMapDrawing.h"
#include "game/scenes/worldmap/WorldMapRules.h"

#include <algorithm>
#include <functional>

namespace
{

// World-map chips of the fixture: '.' grass (chip 5, passable), '#' rock (chip 0, blocked).
constexpr int32_t kGrass = 5;
constexpr int32_t kRock = 0;
// Two different palette indices: the map's background colour and the one colour every pixel of
// WorldBack.bmp has, so a sampled pixel tells which of the two was drawn.
constexpr int kBackColour = 113;
constexpr int kBackPictureColour = 77;

// The event sheet is drawn a little apart from the other sheets, so that an
// event never looks like the chip under it.
int EventSheetPixel(int x, int y)
{
    // Worked example: event pixel (5, 5) reads fixture pixel (5, 9), which keeps a drawn event
    // apart from the chip beneath it.
    return FixtureSheetPixel(x, y + 4);
}

// Only the kind, stage number and file are set; every other field keeps its default-constructed
// value, which the tests then change one at a time.
WorldMapEventPage Page(int32_t kind, int32_t stageNumber, const char* file = "")
{
    WorldMapEventPage page;
    page.m_nKind = kind;
    page.m_nStageNumber = stageNumber;
    page.m_strStageFile = file;
    return page;
}

// Holds the world-map helpers. Map, party and progress are globals, so each test rebuilds them
// instead of relying on an earlier test.
class WorldMapSceneTest : public SceneTest
{
protected:
    // SceneTest::SetUp must run first because it provides m_Folder and the globals that the lines
    // below fill in.
    void SetUp() override
    {
        SceneTest::SetUp();
        // Sheets as large as the world map reads them: the walker below the
        // accessories, ten chips, two event graphics, and a plain picture.
        m_Folder.WriteFile("bmp/Accessory.bmp", FixtureBitmap(128, 192, FixtureSheetPixel));
        // At 32 pixels a chip this sheet holds five columns by two rows, so chip 5 (kGrass) is the
        // tile at (0, 32), which the drawing test samples.
        m_Folder.WriteFile("bmp/WorldMapChip.bmp", FixtureBitmap(160, 64, FixtureSheetPixel));
        m_Folder.WriteFile("bmp/WorldEvent.bmp", FixtureBitmap(64, 64, EventSheetPixel));
        m_Folder.WriteFile("bmp/WorldBack.bmp", FixtureBitmap(64, 48, [](int, int) { return kBackPictureColour; }));
        // CurrentWorldPage is global and is filled in when a stage is entered, so it is reset to
        // keep one test's page out of the next.
        CurrentWorldPage = WorldMapEventPage();

        // Slot 0 with m_nPlayA set to 1 is the leader that stage entry requires; the no-leader
        // test clears it.
        PartyUnits.At(0) = Member(1);
        PartyUnits.At(0).m_nPlayA = 1;
        Progress.Validate();
        DrawWorld({"......", "......", "......"});
        // Suffix 276 is the copy that the dialog test expects to be read after it adds
        // Plain.stg_100 with another name.
        SaveStage("data/stg/Plain.stg_276", "へいげん");
    }
    // The world map of the rows, with no event, the walker's position at (1, 1).
    static void DrawWorld(const std::vector<std::string>& rows)
    {
        WorldMap.SetDefaults();
        WorldMap.m_nBackColor = kBackColour;
        WorldMap.m_strBackImage = "bmp\\WorldBack.bmp";
        // Width comes from the first row and height from the row count, so every row must be at
        // least as long as the first.
        WorldMap.Resize(static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size()));
        for (int32_t y = 0; y < WorldMap.m_nHeight; ++y)
        {
            for (int32_t x = 0; x < WorldMap.m_nWidth; ++x)
            {
                // Only '#' becomes rock; any other character becomes grass.
                WorldMap.CellAt(x, y) =
                    rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#' ? kRock : kGrass;
            }
        }
        // The map's start is (0, 0) while the saved position is (1, 1), so a test can tell which
        // of the two the scene used.
        WorldMap.m_nStartX = 0;
        WorldMap.m_nStartY = 0;
        Progress.m_nMapX = 1;
        Progress.m_nMapY = 1;
    }
    // The event is copied into WorldMap.m_Event, and the reference returned is to its last
    // element.
    static WorldMapEvent& PlaceEvent(int32_t x, int32_t y, std::vector<WorldMapEventPage> pages)
    {
        WorldMapEvent event;
        event.Init();
        event.m_strName = "ばしょ";
        event.m_nX = x;
        event.m_nY = y;
        event.m_Page.assign(pages.begin(), pages.end());
        WorldMap.m_Event.push_back(event);
        return WorldMap.m_Event.At(WorldMap.m_Event.Count() - 1);
    }
    static void SaveStage(const char* path, const char* name)
    {
        StageRecord stage;
        stage.m_strName = name;
        std::string stored = path;
        // Backslashes, as the stage paths in the tests are written, so the stored name matches the
        // file the scene asks for.
        std::replace(stored.begin(), stored.end(), '/', '\\');
        std::filesystem::create_directories("data/stg");
        // A failed ASSERT here returns only from this helper, so the calling test goes on.
        ASSERT_EQ(SaveRecordFile(stage, stored), 1);
    }

    // dynamic_cast yields nullptr once the scene is released, which the leaving tests check for.
    WorldMapScene* World() const { return dynamic_cast<WorldMapScene*>(m_Scenes.SceneOf(kSceneWorldMap)); }
    int WorldState() const { return StateOf(kSceneWorldMap); }
    // From the camp onto the world map, faded in and walking.
    void Enter()
    {
        m_Scenes.SetPreviousScene(kSceneCamp);
        m_Scenes.SetNextScene(kSceneWorldMap);
        m_Scenes.SetCurrentScene(kSceneWorldMap);
        Frames(12);
        ASSERT_EQ(WorldState(), WorldMapScene::kStateWalk);
        m_Sounds.clear();
    }
    // Out again by button 2, until the camp is the current scene and the world map is gone.
    void LeaveForTheCamp()
    {
        Press('X');
        Frames(12);
        ASSERT_EQ(m_Scenes.CurrentScene(), kSceneCamp);
        Frames(1);
        ASSERT_EQ(World(), nullptr);
    }
    std::pair<int32_t, int32_t> Walker() const { return {World()->WalkerX(), World()->WalkerY()}; }
    // The palette entry shown at a pixel of the frame presented last.
    uint32_t Shown(const platform::Frame& frame, int x, int y) const { return frame.Rgb(x, y); }
    // Only the low 24 bits of the fixture table entry are kept, so the value compares directly
    // with Frame::Rgb.
    static uint32_t Entry(int index) { return FixtureTable()[static_cast<std::size_t>(index)] & 0xFFFFFF; }
};

TEST_F(WorldMapSceneTest, AStagePageLetsThePartyInAsItsClearedAndFlagsSay)
{
    struct Case
    {
        // m_bOpensByItself: stepping onto the stage opens the dialog; m_bOpensByButton: button 1
        // opens it while the walker stands there.
        const char* m_pName;
        int32_t m_nStage;
        bool m_bCleared;
        int32_t m_bNoAutomaticEntry;
        int32_t m_bReplay;
        bool m_bOpensByItself;
        bool m_bOpensByButton;
    };
    const Case cases[] = {
        {"an uncleared stage opens by itself", 4, false, 0, 0, true, true},
        {"without automatic entry it waits for button 1", 4, false, 1, 0, false, true},
        {"a cleared stage without replay stays shut", 4, true, 0, 0, false, false},
        {"a cleared stage with replay opens by button 1 only", 4, true, 0, 1, false, true},
        {"stage number 0 has a cleared flag of its own", 0, false, 0, 0, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_pName);
        // Each case starts from a reset scene and an empty event list, since DrawWorld is not
        // called again inside the loop.
        m_Scenes.Reset();
        WorldMap.m_Event.clear();
        WorldMapEventPage page = Page(kWorldPageStage, c.m_nStage, "Plain.stg");
        page.m_bPassWithoutClear = c.m_bNoAutomaticEntry;
        page.m_bReplayAfterClear = c.m_bReplay;
        PlaceEvent(2, 1, {page});
        Progress.m_ClearedFlags.clear();
        // Only stage 4's flag is written, so in the stage 0 case that flag is off and stage 0 is
        // read as uncleared through a flag of its own.
        Progress.SetClearedFlag(4, c.m_bCleared ? 1 : 0);
        // Reset to (1, 1) each time, because a case can leave the walker's saved cell elsewhere.
        Progress.m_nMapX = 1;
        Enter();

        Press(platform::kVkRight);
        EXPECT_EQ(Walker(), std::make_pair(2, 1)); // a stage is no wall, whatever its state
        if (c.m_bOpensByItself)
        {
            EXPECT_EQ(WorldState(), WorldMapScene::kStateStageDialog);
            EXPECT_TRUE(m_Sounds.empty());
            // Cancelling a dialog that opened by itself plays kSeCancel and moves the walker back
            // to (1, 1); a dialog opened by button leaves the walker on the stage at (2, 1).
            Press('X');
            EXPECT_EQ(m_Sounds, std::vector<int>{int{kSeCancel}});
            EXPECT_EQ(WorldState(), WorldMapScene::kStateWalk);
            EXPECT_EQ(Walker(), std::make_pair(1, 1)); // stepped back where it came from
            continue;
        }
        EXPECT_EQ(WorldState(), WorldMapScene::kStateWalk);
        Press('Z');
        if (!c.m_bOpensByButton)
        {
            EXPECT_EQ(WorldState(), WorldMapScene::kStateWalk);
            EXPECT_TRUE(m_Sounds.empty());
            continue;
        }
        EXPECT_EQ(WorldState(), WorldMapScene::kStateStageDialog);
        EXPECT_TRUE(m_Sounds.empty()); // the dialog's own choice sounds, opening it none
        Press('X');
        EXPECT_EQ(WorldState(), WorldMapScene::kStateWalk);
        EXPECT_EQ(Walker(), std::make_pair(2, 1)); // opened by the button: the walker stays
        EXPECT_EQ(m_Scenes.CurrentScene(), kSceneWorldMap);
    }
}

TEST_F(WorldMapSceneTest, AWalkerThatStartsOnAnUnclearedStageOpensItByButtonAndCanWalkOff)
{
    PlaceEvent(1, 1, {Page(kWorldPageStage, 4, "Plain.stg")});
    Enter();
    // Thirty frames standing on the uncleared stage must not open the dialog: automatic opening
    // follows only a step onto it.
    Frames(30);
    EXPECT_EQ(WorldState(), WorldMapScene::kStateWalk);
    Press('Z');
    ASSERT_EQ(WorldState(), WorldMapScene::kStateStageDialog);
    Press('X');
    EXPECT_EQ(Walker(), std::make_pair(1, 1));
    Press(platform::kVkDown);
    EXPECT_EQ(Walker(), std::make_pair(1, 2));
    EXPECT_EQ(WorldState(), WorldMapScene::kStateWalk);
}

TEST_F(WorldMapSceneTest, TheDialogReadsTheNewestStageFileAndEnteringHandsThePageToTheStageMap)
{
    // An older copy with another name; the dialog must still show へいげん, from suffix 276.
    SaveStage("data/stg/Plain.stg_100", "ふるいへいげん");
    WorldMapEventPage page = Page(kWorldPageStage, 7, "Plain.stg");
    // These two values must come out in CurrentWorldPage once the stage is entered.
    page.m_nAfterClear = 2;
    page.m_nGraphic = 1;
    PlaceEvent(2, 1, {page});
    Stage.m_strName = "まえ";
    Enter();

    Press(platform::kVkRight);
    ASSERT_EQ(WorldState(), WorldMapScene::kStateStageDialog);
    EXPECT_EQ(Stage.m_strName, "へいげん"); // read as the dialog opens, from the newest copy
    EXPECT_TRUE(m_Dialogs.Boxes().empty());
    // The dialog opens with the cursor on its enter row, so a single button 1 press enters the
    // stage.
    EXPECT_EQ(MenuCursor.Current().m_nRow, kStageDialogEnter);

    // Entering plays kSeChoice, starts the fade-out, stores the stage number, and saves the
    // stage's own cell as the walker's position.
    Press('Z');
    EXPECT_EQ(m_Sounds, std::vector<int>{int{kSeChoice}});
    EXPECT_EQ(WorldState(), WorldMapScene::kStateFadeOut);
    EXPECT_EQ(Progress.m_nCurrentStage, 7);
    EXPECT_EQ(CurrentWorldPage.m_nAfterClear, 2);
    EXPECT_EQ(CurrentWorldPage.m_nGraphic, 1);
    EXPECT_EQ(Progress.m_nMapX, 2); // the walker comes back onto the stage after it
    EXPECT_EQ(Progress.m_nMapY, 1);
    Frames(12);
    EXPECT_EQ(m_Scenes.CurrentScene(), kSceneStage);
    EXPECT_EQ(m_Scenes.PreviousScene(), kSceneWorldMap);
    EXPECT_EQ(MenuCursor.Count(), 1);
    Frames(1);
    EXPECT_EQ(World(), nullptr);
    // Every world-map surface must be released, except those also listed in kStageSurfaces, which
    // the stage scene has loaded again.
    for (int id : kWorldMapSurfaces)
    {
        // Released with the world map; the windows and the accessories the stage map has loaded again.
        const bool stages =
            std::find(std::begin(kStageSurfaces), std::end(kStageSurfaces), id) != std::end(kStageSurfaces);
        EXPECT_EQ(Surfaces[id].Get() != nullptr, stages) << id;
    }
}

TEST_F(WorldMapSceneTest, WithoutALeaderTheStageIsRefusedAndTheMessageStaysUntilButton1)
{
    // Without m_nPlayA on slot 0 the party has no leader, and entry is refused.
    PartyUnits.At(0).m_nPlayA = 0;
    PlaceEvent(2, 1, {Page(kWorldPageStage, 4, "Plain.stg")});
    Enter();
    Press(platform::kVkRight);
    ASSERT_EQ(WorldState(), WorldMapScene::kStateStageDialog);

    // The message's box, centred as the text output centres boxes.
    const char* message = "リーダーがいません！";
    // Four pixels inside the top-left corner of the centred message box, a point the message
    // covers and the map shows once it closes.
    const int x = CentredBoxX(TextBoxWidth(message, 0)) + 4;
    const int y = CentredBoxY(TextBoxHeight(message)) + 4;
    // Returns 0 when no new frame was presented.
    const auto middle = [&]
    {
        const platform::Frame* frame = DisplayFrames().TakeLatest();
        return frame ? Shown(*frame, x, y) : 0u;
    };
    const uint32_t map = middle();
    Press('Z');
    EXPECT_EQ(m_Sounds, std::vector<int>{int{kSeRefusal}}); // the refusal alone
    EXPECT_EQ(World()->SubState(), WorldMapScene::kDialogNoLeader);
    Frames(60);
    EXPECT_EQ(World()->SubState(), WorldMapScene::kDialogNoLeader);
    // After 60 frames the message is still drawn over the map.
    EXPECT_NE(middle(), map);
    Press('X');
    // Button 2 leaves the message open; only button 1 returns the dialog to choosing, with no
    // scene change and no stage number stored.
    EXPECT_EQ(World()->SubState(), WorldMapScene::kDialogNoLeader); // only button 1 closes it
    Press('Z');
    EXPECT_EQ(WorldState(), WorldMapScene::kStateStageDialog);
    EXPECT_EQ(World()->SubState(), WorldMapScene::kDialogChoosing);
    EXPECT_EQ(middle(), map);
    EXPECT_EQ(m_Scenes.CurrentScene(), kSceneWorldMap);
    EXPECT_EQ(m_Scenes.NextScene(), kSceneWorldMap);
    EXPECT_EQ(Progress.m_nCurrentStage, 0);
}

TEST_F(WorldMapSceneTest, AStageFileThatCannotBeReadIsNamedAndEnteringItStepsBack)
{
    // A name far longer than the box can show, with a double-byte character
    // across byte 1,023 of the text.
    const std::string file = "data\\stg\\" + std::string(996, 'a') + "あいう.stg";
    const std::string text = "ステージファイル " + file + " が読み込めません！";
    ASSERT_EQ(text.substr(1022, 2), "あ");
    ASSERT_EQ(OpenReportLog("Report_Game.txt"), 1);
    PlaceEvent(2, 1, {Page(kWorldPageStage, 4, file.c_str())});
    Stage.m_strName = "まえ";
    Enter();
    Press(platform::kVkRight);
    ASSERT_EQ(WorldState(), WorldMapScene::kStateStageDialog);
    ASSERT_EQ(m_Dialogs.Boxes().size(), 1u);
    EXPECT_EQ(m_Dialogs.Boxes()[0].m_strText, text);
    // Whole in the report, once.
    const std::string report = m_Folder.ReadText("Report_Game.txt");
    // The report writes each error as "Error : " plus the text and CRLF.
    const std::string entry = "Error : " + text + "\r\n";
    const size_t at = report.find(entry);
    ASSERT_NE(at, std::string::npos) << report;
    // No second copy of the text after the first entry: it is reported once.
    EXPECT_EQ(report.find(text, at + entry.size()), std::string::npos) << report;
    // The failed read leaves the previous stage's name in place.
    EXPECT_EQ(Stage.m_strName, "まえ");

    Press('Z'); // "このステージにいどむ" acts as "やっぱりやめる"
    EXPECT_EQ(m_Sounds, std::vector<int>{int{kSeChoice}});
    EXPECT_EQ(WorldState(), WorldMapScene::kStateWalk);
    EXPECT_EQ(Walker(), std::make_pair(1, 1));
    Frames(12);
    EXPECT_EQ(m_Scenes.CurrentScene(), kSceneWorldMap);
    EXPECT_EQ(Progress.m_nCurrentStage, 0);
}

TEST_F(WorldMapSceneTest, TheWalkerIsStoppedByWallPagesAndByTheChipsUnderAbsentEvents)
{
    struct Case
    {
        const char* m_pName;
        char m_cChip;
        std::vector<WorldMapEventPage> m_Pages; // none: no event
        bool m_bPasses;
    };
    // absent needs stage 9 cleared, which never happens here; unmet needs variable 3 >= 6 while it
    // holds 5 (set below); met needs >= 5, so it holds.
    WorldMapEventPage absent = Page(kWorldPageWall, 0);
    absent.m_nNeedStage = 9;
    WorldMapEventPage unmet = Page(kWorldPageWall, 0);
    unmet.m_nVariable = 3;
    unmet.m_nVariableValue = 6;
    unmet.m_nVariableCompare = 2; // >=
    WorldMapEventPage met = unmet;
    met.m_nVariableValue = 5;
    const Case cases[] = {
        {"grass", '.', {}, true},
        {"rock", '#', {}, false},
        {"an absent event on rock is rock", '#', {absent}, false},
        {"an absent event on grass is grass", '.', {absent}, true},
        {"a page whose variable condition fails is absent", '.', {unmet}, true},
        {"a wall page blocks grass", '.', {Page(kWorldPageWall, 0)}, false},
        {"a wall page whose variable condition holds", '.', {met}, false},
        {"a road page opens rock", '#', {Page(1, 0)}, true},
        {"the first page that is there decides", '#', {absent, Page(1, 0)}, true},
    };
    Progress.SetVariable(3, 5);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_pName);
        m_Scenes.Reset();
        // One row with the chip under test at (2, 0); the walker starts at (1, 0) and tries to
        // step onto it.
        DrawWorld({std::string("..") + c.m_cChip + "."});
        Progress.m_nMapY = 0;
        if (!c.m_Pages.empty())
        {
            PlaceEvent(2, 0, c.m_Pages);
        }
        Enter();
        Press(platform::kVkRight);
        EXPECT_EQ(Walker(), std::make_pair(c.m_bPasses ? 2 : 1, 0));
        // Facing turns right even when the step is blocked.
        EXPECT_EQ(World()->Facing(), kFacingRight);
        EXPECT_EQ(WorldState(), WorldMapScene::kStateWalk);
    }
}

TEST_F(WorldMapSceneTest, StepsStayOnTheMapAndTakeOneDirectionInOrder)
{
    DrawWorld({"..", ".."});
    Progress.m_nMapX = 0;
    Progress.m_nMapY = 0;
    Enter();
    // At (0, 0), left and up lead off the map: the walker stays but turns.
    Press(platform::kVkLeft);
    EXPECT_EQ(Walker(), std::make_pair(0, 0));
    EXPECT_EQ(World()->Facing(), kFacingLeft);
    Press(platform::kVkUp);
    EXPECT_EQ(World()->Facing(), kFacingUp);

    // Right and down together: right goes first and alone.
    m_Keys.Hold(platform::kVkRight);
    m_Keys.Hold(platform::kVkDown);
    Frames(1);
    m_Keys.Release(platform::kVkRight);
    m_Keys.Release(platform::kVkDown);
    Frames(1);
    EXPECT_EQ(Walker(), std::make_pair(1, 0));
    EXPECT_EQ(World()->Facing(), kFacingRight);
    Press(platform::kVkDown);
    // The second press down would leave the 2×2 map, so the walker stays at (1, 1).
    Press(platform::kVkDown);
    EXPECT_EQ(Walker(), std::make_pair(1, 1));
    EXPECT_EQ(World()->Facing(), kFacingDown);
}

TEST_F(WorldMapSceneTest, Button2KeepsThePositionAndFadesOutToTheCamp)
{
    Enter();
    Press(platform::kVkRight);
    Press(platform::kVkDown);
    ASSERT_EQ(Walker(), std::make_pair(2, 2));
    // Progress still holds (1, 1) after two steps; the position is written only on leaving.
    EXPECT_EQ(Progress.m_nMapX, 1); // kept only as the walker leaves
    Press('X');
    EXPECT_EQ(m_Sounds, std::vector<int>{int{kSeCancel}});
    EXPECT_EQ(WorldState(), WorldMapScene::kStateFadeOut);
    EXPECT_EQ(Progress.m_nMapX, 2);
    EXPECT_EQ(Progress.m_nMapY, 2);
    Frames(12);
    EXPECT_EQ(m_Scenes.CurrentScene(), kSceneCamp);
    EXPECT_EQ(m_Scenes.PreviousScene(), kSceneWorldMap);

    // The next visit starts where this one ended.
    Frames(1);
    Enter();
    EXPECT_EQ(Walker(), std::make_pair(2, 2));
}

TEST_F(WorldMapSceneTest, APositionOffTheMapStartsAtTheMapsStart)
{
    // x = 40 lies off the 6-wide map, so the walker starts at the map's start, (3, 2).
    Progress.m_nMapX = 40;
    WorldMap.m_nStartX = 3;
    WorldMap.m_nStartY = 2;
    Enter();
    EXPECT_EQ(Walker(), std::make_pair(3, 2));
}

TEST_F(WorldMapSceneTest, AMissingSheetClosesTheGameButAMissingPictureIsNoError)
{
    struct Case
    {
        const char* m_pMissing;
        const char* m_pBox; // none: the world map goes on
    };
    const Case cases[] = {
        {"bmp/WorldMapChip.bmp", "bmp\\WorldMapChip.bmp 読み込み失敗！"},
        {"bmp/WorldBack.bmp", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_pMissing);
        m_Scenes.Reset();
        // The file's bytes are kept so that it can be written back after the case.
        const std::vector<unsigned char> sheet = m_Folder.ReadFile(c.m_pMissing);
        std::filesystem::remove(c.m_pMissing);
        const std::size_t boxes = m_Dialogs.Boxes().size();
        ClearGameFailure();
        // Set directly rather than through Enter(), which would assert the walking state that a
        // failed load never reaches.
        m_Scenes.SetCurrentScene(kSceneWorldMap);
        Frames(12);
        if (c.m_pBox)
        {
            ASSERT_EQ(m_Dialogs.Boxes().size(), boxes + 1);
            EXPECT_EQ(m_Dialogs.Boxes().back().m_strText, c.m_pBox);
            EXPECT_TRUE(GameFailureReported()); // the game closes
        }
        else
        {
            EXPECT_EQ(m_Dialogs.Boxes().size(), boxes);
            EXPECT_FALSE(GameFailureReported());
            EXPECT_EQ(WorldState(), WorldMapScene::kStateWalk);
        }
        m_Folder.WriteFile(c.m_pMissing, sheet);
    }
    // Cleared again so that the failure reported by the first case stays out of the later tests.
    ClearGameFailure();
}

TEST_F(WorldMapSceneTest, EnteringReadiesThePartyWithoutDrawingItAgain)
{
    // Random names and random growth are switched on, so any re-rolling of the party on entry
    // would change PartyImage and fail the check after ten visits.
    FriendTable[1].m_bRandomName = 1;
    FriendTable[1].m_bRandomGrowth = 1;
    m_Folder.WriteFile("data/RandomName.txt", std::string("アルト\nベルン\nカイ\nダリア\nエルマ\nフィン\nガロ\n"));
    ItemTable[1].m_nValue[2] = 7;
    for (int slot = 0; slot < 3; ++slot)
    {
        PartyUnits.At(slot) = Member(1);
    }
    PartyUnits.At(0).m_nPlayA = 1;
    ASSERT_EQ(Progress.AddItem(1, 1), 1);
    // Unit 1 wears item 1, whose value 2 is 7: the bonus expected in m_Param[2] below.
    ASSERT_EQ(PartyUnits.At(1).Equip(0, ItemStack(1, 1), Progress.m_Items), 1);
    const std::vector<unsigned char> before = PartyImage();

    for (int visit = 0; visit < 10; ++visit)
    {
        SCOPED_TRACE(visit);
        Enter();
        LeaveForTheCamp();
    }
    EXPECT_EQ(PartyImage(), before); // names, growth, skills, experience and values as they were

    struct Case
    {
        const char* m_pName;
        int32_t m_bRevive;
    };
    for (const Case& c : {Case{"the System leaves the fallen down", 0}, Case{"the System revives them", 1}})
    {
        SCOPED_TRACE(c.m_pName);
        System.m_bReviveAfterClear = c.m_bRevive;
        UnitRecord& unit = PartyUnits.At(1);
        unit.m_nPlayB = 1;
        unit.m_nPlayC = 1;
        unit.m_nPlayD = 1;
        unit.m_Param[0].m_nValue = 1;
        // Param 0 lowered to 1 and param 2 set to 0, so entry must restore both: param 0 to its
        // base, param 2 to base plus 7.
        unit.m_Param[2].m_nValue = 0;
        Enter();
        EXPECT_EQ(unit.m_nPlayB, 0);
        EXPECT_EQ(unit.m_nPlayC, 0);
        // m_nPlayD is cleared only when System.m_bReviveAfterClear is set.
        EXPECT_EQ(unit.m_nPlayD, c.m_bRevive ? 0 : 1);
        EXPECT_EQ(unit.m_Param[0].m_nValue, unit.m_Param[0].m_nBase);
        EXPECT_EQ(unit.m_Param[2].m_nValue, unit.m_Param[2].m_nBase + 7); // the weapon's bonus
        LeaveForTheCamp();
    }
}

// With cells of 32 pixels and the top-left cell at (256, 192), cell (x, y) starts at (256 + 32x,
// 192 + 32y), so the samples below are chip or sheet pixels offset by 5 (or by 1 for the clear
// stripe).
TEST_F(WorldMapSceneTest, TheMapDrawsColourPictureChipsPresentEventsAndTheWalker)
{
    DrawWorld({"....", "....", "...."});
    WorldMapEventPage stage = Page(kWorldPageStage, 5, "Plain.stg");
    stage.m_nGraphic = 1;
    PlaceEvent(2, 1, {stage});
    WorldMapEventPage absent = Page(1, 0);
    absent.m_nNeedStage = 9;
    // An event whose page needs stage 9 cleared, so it is absent and not drawn.
    PlaceEvent(0, 1, {absent});
    PlaceEvent(3, 1, {Page(1, 0)}); // a road: stage number 0, never cleared

    // Walker at (1, 1): the map's top-left cell is on the screen at (256, 192).
    struct Case
    {
        const char* m_pName;
        int32_t m_bPicture;
        bool m_bCleared;
    };
    for (const Case& c : {Case{"colour only", 0, false}, Case{"with its picture, the stage cleared", 1, true}})
    {
        SCOPED_TRACE(c.m_pName);
        m_Scenes.Reset();
        WorldMap.m_bUseBackImage = c.m_bPicture;
        Progress.SetClearedFlag(5, c.m_bCleared ? 1 : 0);
        Enter();
        Frames(1);
        const platform::Frame* frame = DisplayFrames().TakeLatest();
        ASSERT_NE(frame, nullptr);
        const int picture = c.m_bPicture ? kBackPictureColour : kBackColour;
        // (10, 10) lies outside the map, where the background colour is shown even when the
        // picture is on.
        EXPECT_EQ(Shown(*frame, 10, 10), Entry(kBackColour));                // off the map
        EXPECT_EQ(Shown(*frame, 261, 197), Entry(FixtureSheetPixel(5, 37))); // chip 5: tile (0, 32)
        EXPECT_EQ(Shown(*frame, 257, 193), Entry(picture));                  // through the chip's clear stripe
        // Cell (2, 0) starts at x = 320, where the 64-wide picture drawn from 256 ends, so the
        // colour shows through the stripe.
        EXPECT_EQ(Shown(*frame, 321, 193), Entry(kBackColour));              // past the picture's edge
        // The stage's graphic 1, in the cleared column once cleared.
        EXPECT_EQ(Shown(*frame, 325, 229), Entry(EventSheetPixel(5 + (c.m_bCleared ? 32 : 0), 37)));
        // The road at (3, 1) draws graphic 0, the sheet's top-left tile.
        EXPECT_EQ(Shown(*frame, 357, 229), Entry(EventSheetPixel(5, 5)));
        // The absent event leaves its cell to its chip.
        EXPECT_EQ(Shown(*frame, 261, 229), Entry(FixtureSheetPixel(5, 37)));
        // The walker facing down, first step.
        EXPECT_EQ(Shown(*frame, 293, 229), Entry(FixtureSheetPixel(5, 133)));
    }

    // A step down scrolls the map and its picture up by a cell.
    Press(platform::kVkDown);
    Frames(1);
    const platform::Frame* frame = DisplayFrames().TakeLatest();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Shown(*frame, 257, 161), Entry(kBackPictureColour));
    EXPECT_EQ(Shown(*frame, 261, 165), Entry(FixtureSheetPixel(5, 37)));
    // The text file EC.txt must contain no "Blit".
    EXPECT_EQ(m_Folder.ReadText("EC.txt").find("Blit"), std::string::npos);
}

TEST_F(WorldMapSceneTest, TheWalkerFacesItsWayAndStepsInPlaceEvery40Frames)
{
    DrawWorld({"."});
    Progress.m_nMapX = 0;
    Progress.m_nMapY = 0;
    Enter();
    struct Case
    {
        int m_nKey;
        int m_nSheetX; // the facing's first step on the accessory sheet
        int m_nSheetY;
    };
    // Sheet origins of each facing's first step; the second step lies 32 pixels to the right.
    const Case cases[] = {{platform::kVkUp, 64, 128},
                          {platform::kVkLeft, 64, 160},
                          {platform::kVkRight, 0, 160},
                          {platform::kVkDown, 0, 128}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_nKey);
        Press(c.m_nKey);
        const platform::Frame* frame = DisplayFrames().TakeLatest();
        ASSERT_NE(frame, nullptr);
        const uint32_t shown = Shown(*frame, 293, 229);
        // The step cycle is not reset by a key, so either step may be showing.
        const bool first = shown == Entry(FixtureSheetPixel(c.m_nSheetX + 5, c.m_nSheetY + 5));
        const bool second = shown == Entry(FixtureSheetPixel(c.m_nSheetX + 37, c.m_nSheetY + 5));
        EXPECT_TRUE(first || second);
    }

    // Facing down: the steps alternate in runs of 40 frames.
    std::vector<int> steps;
    for (int i = 0; i < 200; ++i)
    {
        Frames(1);
        const platform::Frame* frame = DisplayFrames().TakeLatest();
        ASSERT_NE(frame, nullptr);
        const uint32_t shown = Shown(*frame, 293, 229);
        ASSERT_TRUE(shown == Entry(FixtureSheetPixel(5, 133)) || shown == Entry(FixtureSheetPixel(37, 133)));
        steps.push_back(shown == Entry(FixtureSheetPixel(37, 133)) ? 1 : 0);
    }
    std::vector<int> runs;
    // Reaching i == steps.size() closes the last run without reading past the end.
    for (std::size_t i = 0, start = 0; i <= steps.size(); ++i)
    {
        if (i == steps.size() || steps[i] != steps[start])
        {
            runs.push_back(static_cast<int>(i - start));
            start = i;
        }
    }
    // The first and last runs can be cut short by the window, so only the inner ones must be 40
    // frames; at least four runs are expected in 200 frames.
    ASSERT_GE(runs.size(), 4u);
    for (std::size_t i = 1; i + 1 < runs.size(); ++i)
    {
        EXPECT_EQ(runs[i], 40) << i;
    }
}

TEST_F(WorldMapSceneTest, TheWorldMapPlaysThePlayThroughsThirdTuneOrElseThePresetFile)
{
    // Two entries: the empty third tune and a preset file, each set through
    // Progress.m_strMusic[2].
    const std::vector<MusicRequest> served = MusicOfEntries(kSceneWorldMap, {"", "bgm\\Journey.ogg"},
                                                            [](const char* name) { Progress.m_strMusic[2] = name; });

    ASSERT_EQ(served.size(), 2u);
    for (const MusicRequest& request : served)
    {
        EXPECT_EQ(request.m_nTrack, kMusicWorldMap);
        EXPECT_EQ(request.m_nChannel, kWorldMapMusicChannel);
        EXPECT_EQ(request.m_Action, MusicAction::Play);
        EXPECT_EQ(request.m_nRestart, 0); // a tune the camp plays already runs on
    }
    // With the empty tune no file is set, so the track keeps the file it already has; with the
    // preset name that file is set.
    EXPECT_FALSE(served[0].m_bSetFile);
    EXPECT_TRUE(served[1].m_bSetFile);
    EXPECT_EQ(served[1].m_strFile, "bgm\\Journey.ogg");
}

} // namespace
