/*
 * Tests the project loader. LoadProjectData fills the globals (GValInfo, the record tables, Stage,
 * EditConfig, System) from the data files and returns one ProjectFileStatus per file. Files that
 * are missing or damaged leave defaults in place. Each test starts from ResetProjectData inside
 * DataFileTest's folder and then drives loading, KeepDamagedFiles, SaveDatabase, SaveShutDownData
 * and the stage calls. It checks both the globals and the bytes left on disk. Statuses are matched
 * by the stored path from DataFilePaths, which may contain backslashes.
 */
#include "common/data/DataFilePaths.h"
#include "common/project/ProjectFiles.h"
#include "platform/core/FatalHooks.h"

#include "DataFileTest.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace
{

namespace fs = std::filesystem;

class ProjectFilesTest : public DataFileTest
{
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        // Resetting here and again in TearDown keeps one test's globals, such as a loaded stage or
        // a raised format version, from reaching the next test.
        ResetProjectData();
        // The save calls write into these subfolders; SaveStage, for example, writes into
        // data/stg.
        for (const char* folder : {"data/database", "data/stg", "data/plt", "data/wplt"})
        {
            fs::create_directories(folder);
        }
    }
    void TearDown() override
    {
        ResetProjectData();
        DataFileTest::TearDown();
    }

    // The match is exact, so the separators must be as stored. The pointer points into files and
    // is valid only while that vector lives unchanged. Returns nullptr when no status has the
    // path.
    static const ProjectFileStatus* Find(const std::vector<ProjectFileStatus>& files, const char* path)
    {
        for (const ProjectFileStatus& f : files)
        {
            if (f.m_strPath == path)
            {
                return &f;
            }
        }
        return nullptr;
    }
};

TEST_F(ProjectFilesTest, EmptyFolderGivesTheDefaultsOfANewProject)
{
    std::vector<ProjectFileStatus> files = LoadProjectData();
    for (const ProjectFileStatus& f : files)
    {
        // With no data files at all, every status is NotOpened rather than Corrupt.
        EXPECT_EQ(f.m_Result, LoadResult::NotOpened) << f.m_strPath;
    }
    EXPECT_EQ(GValInfo.Count(), 256);
    EXPECT_EQ(GValInfo[255].m_str, "");
    // Each table's default holds two records.
    for (int count : {LandTable.Count(), SkillTable.Count(), ItemTable.Count(), ClassTable.Count(),
                      FriendTable.Count(), EnemyTable.Count()})
    {
        EXPECT_EQ(count, 2);
    }
    EXPECT_EQ(ItemTable[1].m_nMaxCount, 99); // default records, not cleared ones
    EXPECT_EQ(Stage.m_nWidth, 20);
    EXPECT_EQ(EditConfig.m_nUndoDepth, 3);
}

// The start-up sets the current format: from then on the defaults reach the
// members that newer formats added (at 0 they would keep stale values).
TEST_F(ProjectFilesTest, StartUpBindsAtTheCurrentFormat)
{
    ASSERT_EQ(CurrentVersion, 0);
    LoadProjectData();
    EXPECT_EQ(CurrentVersion, kDataFormatVersion);

    System.m_strBgm[0] = "old.mid";
    System.m_nReleasePrice = 5;
    System.m_dStatRaise[0] = 2.0;
    System.SetDefaults();
    EXPECT_EQ(System.m_strBgm[0], "");
    EXPECT_EQ(System.m_nReleasePrice, 0);
    EXPECT_EQ(System.m_dStatRaise[0], 0.0);

    // Record 1 exists because a new project's default tables hold two records.
    EnemyRecord& enemy = EnemyTable.At(1);
    enemy.m_bRandomName = 1;
    enemy.SetDefaults();
    EXPECT_EQ(enemy.m_bRandomName, 0);
}

TEST_F(ProjectFilesTest, FilesThatOpenKeepTheirOwnCounts)
{
    // The file holds 300 names, more than the 256 defaults, so the count can only come from the
    // file.
    CheckedVector<StringRecord> names(300);
    names[299].m_str = "最後";
    ASSERT_EQ(SaveTableFile(names, DataFilePaths[kPathGValInfo]), 1);
    CheckedVector<LandRecord> lands(5);
    ASSERT_EQ(SaveTableFile(lands, DataFilePaths[kPathLand]), 1);

    std::vector<ProjectFileStatus> files = LoadProjectData();
    EXPECT_EQ(GValInfo.Count(), 300);
    EXPECT_EQ(GValInfo[299].m_str, "最後");
    EXPECT_EQ(LandTable.Count(), 5);
    const ProjectFileStatus* land = Find(files, DataFilePaths[kPathLand]);
    ASSERT_NE(land, nullptr);
    EXPECT_EQ(land->m_Result, LoadResult::Loaded);
    // The status carries the version and record count read from the file, not those of the
    // defaults.
    EXPECT_EQ(land->m_nVersion, 276);
    EXPECT_EQ(land->m_nRecords, 5);
}

TEST_F(ProjectFilesTest, CorruptTableIsReportedAndReplacedByDefaults)
{
    // The file holds two 4-byte ints, a version and a record count far beyond the bytes that
    // follow, so loading fails on the count.
    m_Folder.WriteFile("data/database/Item.dat", ByteBuilder().Int(276).Int(0x7FFFFFFF));
    std::vector<ProjectFileStatus> files = LoadProjectData();
    const ProjectFileStatus* item = Find(files, DataFilePaths[kPathItem]);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->m_Result, LoadResult::Corrupt);
    EXPECT_NE(item->m_strError.find("count"), std::string::npos) << item->m_strError;
    // The item table falls back to the two default records.
    EXPECT_EQ(ItemTable.Count(), 2);
    // The corrupt file itself is left for the author to look at.
    EXPECT_EQ(m_Folder.ReadFile("data/database/Item.dat").size(), 8u);
}

TEST_F(ProjectFilesTest, DefaultPalettesOfMoreThanNinetyNineTemplatesAreRefused)
{
    // 99 templates is the last count accepted and 100 the first refused.
    for (int count : {99, 100})
    {
        SCOPED_TRACE(count);
        // Resetting on each pass keeps the palettes loaded at 99 from standing in for the refused
        // case.
        ResetProjectData();
        CheckedVector<Event> events(count);
        CheckedVector<WorldMapEvent> world(count);
        ASSERT_EQ(SaveTableFile(events, DataFilePaths[kPathDefaultPalette]), 1);
        ASSERT_EQ(SaveTableFile(world, DataFilePaths[kPathDefaultWorldPalette]), 1);
        // These are the counts before loading, so the refused case can check that the refused file
        // changed nothing. For example, at 100 both statuses are Corrupt and the counts stay the
        // same.
        const int stageTemplates = Stage.m_PaletteEvent.Count();
        const int worldTemplates = WorldMap.m_Palette.Count();
        std::vector<ProjectFileStatus> files = LoadProjectData();
        for (const char* path : {DataFilePaths[kPathDefaultPalette], DataFilePaths[kPathDefaultWorldPalette]})
        {
            const ProjectFileStatus* status = Find(files, path);
            ASSERT_NE(status, nullptr) << path;
            EXPECT_EQ(status->m_Result, count <= 99 ? LoadResult::Loaded : LoadResult::Corrupt) << path;
        }
        EXPECT_EQ(Stage.m_PaletteEvent.Count(), count <= 99 ? count : stageTemplates);
        EXPECT_EQ(WorldMap.m_Palette.Count(), count <= 99 ? count : worldTemplates);
    }
}

// A damaged table, EditConfig.dat or GValInfo.dat is replaced by defaults in
// memory, and loading changes no file. Kept at once (the editor's start-up),
// each is copied beside under a name claimed then, which the status and the
// log name, even when another program took the first name meanwhile; the
// save-all and the shut-down then write over them without copying again.
TEST_F(ProjectFilesTest, DamagedFilesAreKeptBeforeTheFirstSave)
{
    // The header promises one record but no record bytes follow, so each of the four files loads
    // as Corrupt.
    const std::vector<unsigned char> damaged = ByteBuilder().Int(276).Int(1);
    const char* const paths[] = {DataFilePaths[kPathItem], DataFilePaths[kPathEditConfig],
                                 DataFilePaths[kPathGValInfo], DataFilePaths[kPathSystem]};
    // Stored paths may use '\\'; the file system here needs '/'.
    auto onDisk = [](const std::string& stored) {
        std::string path = stored;
        std::replace(path.begin(), path.end(), '\\', '/');
        return path;
    };
    for (const char* path : paths)
    {
        m_Folder.WriteFile(onDisk(path), damaged);
    }
    std::vector<ProjectFileStatus> files = LoadProjectData();
    for (const char* path : paths)
    {
        const ProjectFileStatus* status = Find(files, path);
        ASSERT_NE(status, nullptr) << path;
        EXPECT_EQ(status->m_Result, LoadResult::Corrupt) << path;
        EXPECT_EQ(status->m_strDamagedCopy, "") << path;
        // Loading alone copies nothing.
        EXPECT_FALSE(fs::exists(onDisk(path) + ".damaged")) << path;
    }

    // Another program keeps its own copy of Item.dat before this one does.
    m_Folder.WriteFile("data/database/Item.dat.damaged", std::string("the game's copy"));
    // Each corrupt file is copied to its path plus ".damaged", or ".damaged.2" when that name is
    // taken. The copy's name goes into m_strDamagedCopy and into a "Keep" line in Report.txt.
    KeepDamagedFiles(files);
    for (const char* path : paths)
    {
        const ProjectFileStatus* status = Find(files, path);
        const std::string expected =
            std::string(path) + (std::string_view(path) == DataFilePaths[kPathItem] ? ".damaged.2" : ".damaged");
        EXPECT_EQ(status->m_strDamagedCopy, expected) << path;
        EXPECT_EQ(m_Folder.ReadFile(onDisk(expected)), damaged) << path;
        EXPECT_NE(m_Folder.ReadText("Report.txt")
                      .find("Keep " + std::string(path) + " : the damaged file is kept as " + expected + "\r\n"),
                  std::string::npos)
            << path;
    }
    // The other program's copy is left untouched.
    EXPECT_EQ(m_Folder.ReadText("data/database/Item.dat.damaged"), "the game's copy");

    ASSERT_TRUE(SaveDatabase());
    ASSERT_TRUE(SaveShutDownData());
    for (const char* path : paths)
    {
        // Both saves wrote fresh contents over the damaged originals.
        EXPECT_NE(m_Folder.ReadFile(onDisk(path)), damaged) << path;
    }
    // The later saves made no further copies, because the names were already claimed at
    // KeepDamagedFiles.
    EXPECT_FALSE(fs::exists("data/database/Item.dat.damaged.3"));
    EXPECT_FALSE(fs::exists("data/GValInfo.dat.damaged.2"));
}

TEST_F(ProjectFilesTest, ShutDownWritesTheSettingsAndTheVariableNames)
{
    // The shut-down save writes EditConfig and GValInfo, and a reset followed by a reload reads
    // them back.
    LoadProjectData();
    EditConfig.m_nUndoDepth = 9;
    GValInfo[3].m_str = "所持金";
    ASSERT_TRUE(SaveShutDownData());
    ResetProjectData();
    LoadProjectData();
    EXPECT_EQ(EditConfig.m_nUndoDepth, 9);
    EXPECT_EQ(GValInfo[3].m_str, "所持金");

    // After a fatal error the shut-down writes nothing.
    platform::FatalError();
    EditConfig.m_nUndoDepth = 1;
    EXPECT_FALSE(SaveShutDownData());
    ResetProjectData();
    LoadProjectData();
    EXPECT_EQ(EditConfig.m_nUndoDepth, 9);
}

TEST_F(ProjectFilesTest, SaveAllSetsEachRecordsOwnIndex)
{
    LoadProjectData();
    // All four records are copies of record 1 and so carry its index fields. After the save each
    // record's m_nItemB equals its position, so record 3 reads 3.
    ItemTable.resize(4, ItemTable[1]);
    ASSERT_TRUE(SaveDatabase());
    ResetProjectData();
    LoadProjectData();
    ASSERT_EQ(ItemTable.Count(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(ItemTable[i].m_nItemB, i);
    }
    EXPECT_EQ(ClassTable[1].m_nClassA, 1);
    EXPECT_EQ(LandTable[1].m_nLandA, 1);
    EXPECT_EQ(SkillTable[1].m_nSkillB, 1);
    // The characters' too, as their pages number them.
    EXPECT_EQ(FriendTable[1].m_nHead, 1);
    EXPECT_EQ(EnemyTable[1].m_nHead, 1);
}

// Saving a stage and finding the default stage name a path's copy by one rule,
// a path without a '.' included.
TEST_F(ProjectFilesTest, SavedStageIsFoundAsTheDefaultStage)
{
    LoadProjectData();
    struct Case
    {
        const char* path;
        const char* file;
    };
    // ".stg" gets "_276" appended. Another extension is replaced by ".stg" before "_276" is added.
    // A name without a '.' takes "_276" directly.
    const Case cases[] = {
        {"data\\stg\\Fort.stg", "data/stg/Fort.stg_276"},
        {"data\\stg\\Keep.old", "data/stg/Keep.stg_276"},
        {"data\\stg\\Tower", "data/stg/Tower_276"},
    };
    for (const Case& c : cases)
    {
        Stage = StageRecord();
        Stage.m_strName = c.path;
        ASSERT_EQ(SaveStage(c.path), 1);
        EXPECT_TRUE(fs::exists(c.file)) << c.path;

        Stage = StageRecord();
        EditConfig.m_strDefaultStage = c.path;
        // NewStage loads EditConfig.m_strDefaultStage through the same naming rule, so the saved
        // name comes back.
        NewStage();
        EXPECT_EQ(Stage.m_strName, c.path);
    }
}

TEST_F(ProjectFilesTest, KeepEventPaletteOptionGuardsThePaletteEvents)
{
    LoadProjectData();
    Stage.m_strName = "saved";
    ASSERT_EQ(SaveStage("data\\stg\\A"), 1); // saved with its own (default) palette

    Event mine;
    mine.m_strName = "手作り";
    // Option on first, then off, to show the palette is kept only when it is set.
    for (int keep : {1, 0})
    {
        EditConfig.m_bKeepEventPalette = keep;
        // The hand-made palette is put back before each call, so any replacement by NewStage or
        // OpenStage shows.
        Stage.m_PaletteEvent.assign(1, mine);
        NewStage();
        EXPECT_EQ(Stage.m_PaletteEvent.At(0).m_strName == "手作り", keep == 1) << keep;

        Stage.m_PaletteEvent.assign(1, mine);
        // This is the file SaveStage wrote for "data\\stg\\A", named by the rule above.
        ASSERT_EQ(OpenStage("data\\stg\\A_276"), 1);
        EXPECT_EQ(Stage.m_strName, "saved");
        EXPECT_EQ(Stage.m_PaletteEvent.At(0).m_strName == "手作り", keep == 1) << keep;
    }
}

} // namespace
