// The database's save-all on the sample project, counted at the file layer's
// flushes: a table is written only when its bytes change, and the tables'
// folder is flushed once for all of them.
#include "common/data/DataFile.h"
#include "editor/database/EnemyPage.h"
#include "platform/core/Cp932.h"
#include "platform/core/Files.h"
#include "platform/window/DummyWindowSystem.h"
#include "platform/window/ScriptedDialogs.h"
#include "tests/editor/database/DatabaseTestSupport.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <cerrno>
#include <set>

namespace
{

// The names of the files flushed (their temporary files' names cut at ".tmp"), and the folder flushes.
std::multiset<std::string> g_Flushed;
int g_nFolderFlushes = 0;
bool g_bFolderFlushFails = false;

int CountedFlush(int fd)
{
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    std::string name = n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string("?");
    name = name.substr(name.rfind('/') + 1);
    g_Flushed.insert(name.substr(0, name.find(".tmp")));
    return ::fsync(fd);
}

int CountedFolderFlush(int fd)
{
    ++g_nFolderFlushes;
    if (g_bFolderFlushFails)
    {
        errno = EIO;
        return -1;
    }
    return ::fsync(fd);
}

class DatabaseSaveTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_System.FixDesktopRect({0, 0, 1280, 1024});
        AppWindowSystem = &m_System;
        m_Project.Start();
        std::filesystem::copy(std::filesystem::path(TK_SAMPLE_DIR) / "data" / "database", "data/database",
                              std::filesystem::copy_options::overwrite_existing |
                                  std::filesystem::copy_options::recursive);
        LoadProjectData();
        m_pView = std::make_unique<StandInView>(&m_App);
        ASSERT_EQ(m_pView->OpenDatabase(), 1);
        m_pSheet = HeldDatabaseSheet(*m_pView);
        platform::NewFileCalls calls = platform::SystemNewFileCalls();
        calls.m_pFlush = CountedFlush;
        calls.m_pFlushFolder = CountedFolderFlush;
        platform::SetNewFileCalls(calls);
        Count();
    }
    void TearDown() override
    {
        platform::SetNewFileCalls(platform::SystemNewFileCalls());
        g_bFolderFlushFails = false;
        m_pView.reset();
        m_Project.End();
        KeyboardHook::UninstallAll();
        AppWindowSystem = nullptr;
    }

public:
    // Counting starts again.
    static void Count()
    {
        g_Flushed.clear();
        g_nFolderFlushes = 0;
    }
    ClassPage& Classes() { return *static_cast<ClassPage*>(m_pSheet->Page(kPageClass)); }
    EnemyPage& Enemies()
    {
        EXPECT_EQ(m_pSheet->SelectPage(kPageEnemy), 1);
        return *static_cast<EnemyPage*>(m_pSheet->Page(kPageEnemy));
    }

protected:
    platform::DummyWindowSystem m_System;
    platform::ScriptedDialogs m_Boxes;
    EditorApp m_App;
    DatabaseProject m_Project;
    std::unique_ptr<StandInView> m_pView;
    DatabaseSheet* m_pSheet = nullptr;
};

// Each OK writes each table whose bytes changed once, though both passes save
// it, and none that is unchanged; the folder of the tables is flushed once.
// An OK again without a change writes nothing.
TEST_F(DatabaseSaveTest, EachChangedTableIsWrittenOnceAndTheTablesFolderFlushedOnce)
{
    const struct
    {
        const char* m_pWhat;
        void (*m_pChange)(DatabaseSaveTest& test);
        std::multiset<std::string> m_Written;
    } cases[] = {
        {"nothing changed", [](DatabaseSaveTest&) {}, {}},
        {"a class renamed",
         [](DatabaseSaveTest& t) { t.Classes().Working().At(1).m_strName = "改名クラス"; },
         {"Class.dat"}},
        {"an enemy renamed",
         [](DatabaseSaveTest& t) { t.Enemies().Working().At(1).m_strName = "改名した敵"; },
         {"Enemy.dat"}},
        {"a class and an enemy renamed",
         [](DatabaseSaveTest& t)
         {
             t.Classes().Working().At(1).m_strName = "二度目";
             t.Enemies().Working().At(1).m_strName = "二度目の敵";
         },
         {"Class.dat", "Enemy.dat"}},
        {"a system setting", [](DatabaseSaveTest&) { ++::System.m_nGrowthMin; }, {"System.dat"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        c.m_pChange(*this);
        Count();
        m_pSheet->SaveAll();
        EXPECT_EQ(g_Flushed, c.m_Written);
        EXPECT_EQ(g_nFolderFlushes, c.m_Written.empty() ? 0 : 1);

        Count();
        m_pSheet->SaveAll();
        EXPECT_THAT(g_Flushed, testing::IsEmpty());
        EXPECT_EQ(g_nFolderFlushes, 0);
    }
    EXPECT_EQ(DatabaseProject::LoadTable<ClassRecord>("data\\database\\Class.dat").At(1).m_strName, "二度目");
    EXPECT_EQ(DatabaseProject::LoadTable<EnemyRecord>("data\\database\\Enemy.dat").At(1).m_strName, "二度目の敵");
    SystemRecord system;
    ASSERT_EQ(LoadRecordFile(system, "data\\database\\System.dat", 0), 1);
    EXPECT_EQ(system.m_nGrowthMin, ::System.m_nGrowthMin);
    EXPECT_TRUE(m_Boxes.Boxes().empty());
}

// A table file that cannot be read, or holds other bytes of the same length,
// is written as any other that changed.
TEST_F(DatabaseSaveTest, ATableFileThatCannotBeReadOrDiffersIsWritten)
{
    std::filesystem::remove("data/database/Item.dat");
    std::vector<unsigned char> land = m_Project.m_Folder.ReadFile("data/database/Land.dat");
    land.back() ^= 1;
    m_Project.m_Folder.WriteFile("data/database/Land.dat", land);
    Count();
    m_pSheet->SaveAll();
    EXPECT_EQ(g_Flushed, (std::multiset<std::string>{"Item.dat", "Land.dat"}));
    EXPECT_EQ(g_nFolderFlushes, 1);
    EXPECT_EQ(DatabaseProject::LoadTable<ItemRecord>("data\\database\\Item.dat").Count(), ItemTable.Count());
}

// A folder flush that fails after the tables were renamed into place leaves
// them written: no box names them as not written; the log says that the
// flush was not confirmed.
TEST_F(DatabaseSaveTest, AFailedFolderFlushLeavesTheTablesWrittenAndIsOnlyLogged)
{
    g_bFolderFlushFails = true;
    Classes().Working().At(1).m_strName = "flush";
    m_pSheet->SaveAll();
    EXPECT_EQ(g_Flushed, (std::multiset<std::string>{"Class.dat"}));
    EXPECT_EQ(g_nFolderFlushes, 1);
    EXPECT_EQ(DatabaseProject::LoadTable<ClassRecord>("data\\database\\Class.dat").At(1).m_strName, "flush");
    EXPECT_TRUE(m_Boxes.Boxes().empty());
    EXPECT_THAT(m_Project.m_Folder.ReadText("Report.txt"), testing::HasSubstr("not confirmed"));
}

} // namespace
