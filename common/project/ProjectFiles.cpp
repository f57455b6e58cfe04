/*
 * Loads the editor's global data objects at start-up, keeping one ProjectFileStatus per file, and
 * writes them back at shut-down and on the database's save-all. Small templates turn each load
 * into a status: a single record counts as one record, a table as its element count, and a result
 * other than Loaded reports version and records as 0. Database tables and the variable names are
 * given default contents when their files cannot be read. The stage commands wrap their loads in a
 * PaletteKeeper so that, with the keep-palette option, Stage's palette events outlive the reload.
 */
#include "ProjectFiles.h"

#include "common/data/DataFilePaths.h"
#include "common/data/DatabaseTableFiles.h"
#include "common/data/PaletteFiles.h"
#include "common/project/GameProgram.h"

namespace
{

constexpr int kDefaultVariableCount = 256;
// Record 0 of the friend, enemy and skill tables is never shown (FitDatabaseToItsPages starts at
// 1), so a table brought to two records holds one record that those pages list.
constexpr int kDefaultTableRecords = 2;

// T must have SetDefaults; the record built here is the prototype that every added table slot
// copies.
template <class T>
T DefaultRecord()
{
    T record;
    record.SetDefaults();
    return record;
}

// Brings a table to count records, new ones at their defaults.
template <class T>
void FillTable(CheckedVector<T>& table, int count, const T& prototype)
{
    // resize keeps the elements below count as they are, copies prototype only into added slots,
    // and drops any beyond count.
    table.resize(static_cast<std::size_t>(count), prototype);
}

// Only a Loaded result reports FileVersion and the record count; any other result reports 0 for
// both, whatever records says. For example, a palette refused with 120 templates comes back as
// Corrupt with version 0 and 0 records.
ProjectFileStatus Status(std::string_view path, LoadResult result, int records, std::string error = {})
{
    ProjectFileStatus status;
    status.m_strError = std::move(error);
    status.m_strPath = path;
    status.m_Result = result;
    status.m_nVersion = result == LoadResult::Loaded ? FileVersion : 0;
    status.m_nRecords = result == LoadResult::Loaded ? records : 0;
    return status;
}

template <class T>
ProjectFileStatus LoadRecordStatus(T& record, std::string_view path)
{
    std::string error;
    // Strip-CR flag 0: the strings are read with their CR bytes.
    LoadResult result = TryLoadRecordFile(record, path, 0, &error);
    return Status(path, result, 1, error);
}

template <class T>
ProjectFileStatus LoadTableStatus(CheckedVector<T>& table, std::string_view path)
{
    std::string error;
    LoadResult result = TryLoadTableFile(table, path, 0, &error);
    // Count is taken after the load; for a failed load Status ignores it and reports 0.
    return Status(path, result, table.Count(), error);
}

// A default palette: its file, refused as damaged (the templates stay) when it
// holds more templates than a palette does, as the palettes' own loads refuse it.
template <class T> ProjectFileStatus LoadPaletteStatus(CheckedVector<T>& palette, std::string_view path)
{
    // The file goes into a separate vector, so the palette keeps its templates when the file is
    // missing, damaged or has too many templates; the palette changes only through the swap on
    // success.
    CheckedVector<T> loaded;
    ProjectFileStatus status = LoadTableStatus(loaded, path);
    if (status.m_Result != LoadResult::Loaded)
    {
        return status;
    }
    if (loaded.Count() > kMaxPaletteEvents)
    {
        std::string error = "テンプレートが多すぎます (" + std::to_string(loaded.Count()) + " 個、最大 " +
                            std::to_string(kMaxPaletteEvents) + " 個)";
        // A Corrupt status is what KeepDamagedFiles later acts on, so an oversized palette file is
        // kept as damaged like an unreadable one.
        return Status(path, LoadResult::Corrupt, 0, std::move(error));
    }
    // The palette takes the loaded templates; its old ones leave with the local vector at return.
    palette.swap(loaded);
    return status;
}

// A database table: its file, or two default records when it cannot be read.
template <class T>
ProjectFileStatus LoadDatabaseTable(CheckedVector<T>& table, std::string_view path)
{
    ProjectFileStatus status = LoadTableStatus(table, path);
    if (status.m_Result != LoadResult::Loaded)
    {
        // DefaultRecord runs once; every slot that FillTable adds is a copy of that one record.
        FillTable(table, kDefaultTableRecords, DefaultRecord<T>());
    }
    return status;
}

// A numbered copy of the default stage tried at start-up; a damaged one gets its status.
struct StageLoad
{
    StageRecord* m_pStage;
    std::vector<ProjectFileStatus>* m_pFiles;
    std::string m_strLoaded; // the copy that loaded

    // Callback for LoadNumberedCopyInto. Returns 1 only for a copy that loaded, remembering its
    // name; a corrupt copy adds a Corrupt status to the list, while a copy that could not be
    // opened adds nothing.
    static int TryLoad(void* target, const std::string& name, int stripCr)
    {
        auto* load = static_cast<StageLoad*>(target);
        std::string error;
        LoadResult result = TryLoadRecordFile(*load->m_pStage, name, stripCr, &error);
        if (result == LoadResult::Corrupt)
        {
            load->m_pFiles->push_back(Status(name, result, 0, error));
        }
        if (result != LoadResult::Loaded)
        {
            return 0;
        }
        load->m_strLoaded = name;
        return 1;
    }
};

// Keeps the stage's palette events across a change of stage when EditConfig asks for it.
class PaletteKeeper
{
public:
    // Only the value 1 turns the option on. The events are copied at construction and moved back
    // in the destructor, so whatever a load in between wrote into Stage.m_PaletteEvent is replaced
    // by the copy.
    PaletteKeeper() : m_bKeep(EditConfig.m_bKeepEventPalette == 1)
    {
        if (m_bKeep)
        {
            m_Saved = Stage.m_PaletteEvent;
        }
    }
    ~PaletteKeeper()
    {
        if (m_bKeep)
        {
            Stage.m_PaletteEvent = std::move(m_Saved);
        }
    }
    PaletteKeeper(const PaletteKeeper&) = delete;
    PaletteKeeper& operator=(const PaletteKeeper&) = delete;

private:
    bool m_bKeep;
    CheckedVector<Event> m_Saved;
};

} // namespace

// Tables are cleared to no records here, not to the two defaults LoadProjectData gives them;
// CurrentVersion is left as it is.
void ResetProjectData()
{
    EditConfig = EditConfigRecord();
    GValInfo.clear();
    Stage = StageRecord();
    WorldMap = WorldMapRecord();
    StartEvent = Event();
    System = SystemRecord();
    ClassTable.clear();
    FriendTable.clear();
    EnemyTable.clear();
    SkillTable.clear();
    ItemTable.clear();
    LandTable.clear();
}

std::vector<ProjectFileStatus> LoadProjectData()
{
    // Records bind at the current format from here on: clearing and copying
    // reach every member.
    CurrentVersion = kDataFormatVersion;
    std::vector<ProjectFileStatus> files;

    // Loaded first: the default stage and both default palettes are found by the names it holds.
    files.push_back(LoadRecordStatus(EditConfig, DataFilePaths[kPathEditConfig]));

    files.push_back(LoadTableStatus(GValInfo, DataFilePaths[kPathGValInfo]));
    // files.back() is GValInfo's status, just pushed.
    if (files.back().m_Result != LoadResult::Loaded)
    {
        StringRecord empty;
        ClearRecord(empty);
        // 256 copies of one cleared StringRecord.
        FillTable(GValInfo, kDefaultVariableCount, empty);
    }

    files.push_back(LoadRecordStatus(System, DataFilePaths[kPathSystem]));
    files.push_back(LoadDatabaseTable(LandTable, DataFilePaths[kPathLand]));
    files.push_back(LoadDatabaseTable(SkillTable, DataFilePaths[kPathSkill]));
    files.push_back(LoadDatabaseTable(ItemTable, DataFilePaths[kPathItem]));
    files.push_back(LoadDatabaseTable(ClassTable, DataFilePaths[kPathClass]));
    files.push_back(LoadDatabaseTable(FriendTable, DataFilePaths[kPathFriend]));
    files.push_back(LoadDatabaseTable(EnemyTable, DataFilePaths[kPathEnemy]));

    // The default stage: a damaged copy above the one that loads is reported too.
    StageLoad stage{&Stage, &files, {}};
    // A Loaded status is added only when some copy loaded; when none does, the stage has no status
    // of its own, only those of its corrupt copies.
    if (LoadNumberedCopyInto(EditConfig.m_strDefaultStage, FileExtensions[kExtStage], &StageLoad::TryLoad, &stage, 0))
    {
        files.push_back(Status(stage.m_strLoaded, LoadResult::Loaded, 1));
    }
    // Loaded after the stage, so the default palette's templates replace whatever the stage load
    // put into Stage.m_PaletteEvent.
    files.push_back(LoadPaletteStatus(Stage.m_PaletteEvent, EditConfig.m_strDefaultPalette));
    files.push_back(LoadPaletteStatus(WorldMap.m_Palette, EditConfig.m_strDefaultWorldPalette));

    files.push_back(LoadRecordStatus(WorldMap, DataFilePaths[kPathWorldMap]));
    files.push_back(LoadRecordStatus(StartEvent, DataFilePaths[kPathStartEvent]));
    return files;
}

void KeepDamagedFiles(std::vector<ProjectFileStatus>& files)
{
    for (ProjectFileStatus& file : files)
    {
        // Only Corrupt statuses are acted on; files that were never opened have nothing to keep.
        if (file.m_Result == LoadResult::Corrupt)
        {
            KeepDamagedFile(file.m_strPath, file.m_strDamagedCopy, &file.m_strKeepError);
        }
    }
}

bool SaveShutDownData(std::vector<FileSaveError>* errors)
{
    return SaveShutDownData(EditConfig, GValInfo, errors);
}

// Both files are written even when the first fails, and errors are added in the order EditConfig,
// then GValInfo.
bool SaveShutDownData(EditConfigRecord& configRecord, CheckedVector<StringRecord>& variableNames,
                      std::vector<FileSaveError>* errors)
{
    std::string configError;
    std::string variablesError;
    // Only a return of 1 counts as written.
    const bool config = SaveRecordFile(configRecord, DataFilePaths[kPathEditConfig], &configError) == 1;
    const bool variables = SaveTableFile(variableNames, DataFilePaths[kPathGValInfo], &variablesError) == 1;
    if (errors && !config)
    {
        errors->push_back({DataFilePaths[kPathEditConfig], configError});
    }
    if (errors && !variables)
    {
        errors->push_back({DataFilePaths[kPathGValInfo], variablesError});
    }
    return config && variables;
}

bool SaveDatabase()
{
    // Each later line calls its save before testing ok, so one failed file never stops the rest
    // from being written.
    bool ok = SaveRecordFile(System, DataFilePaths[kPathSystem]) == 1;
    ok = SaveDatabaseTable(LandTable, DataFilePaths[kPathLand]) == 1 && ok;
    ok = SaveDatabaseTable(SkillTable, DataFilePaths[kPathSkill]) == 1 && ok;
    ok = SaveDatabaseTable(ItemTable, DataFilePaths[kPathItem]) == 1 && ok;
    ok = SaveDatabaseTable(ClassTable, DataFilePaths[kPathClass]) == 1 && ok;
    // The character pages number their records too, though the records' own writer keeps the field.
    ok = SaveDatabaseTable<FriendRecord>(FriendTable, DataFilePaths[kPathFriend], &FriendRecord::m_nHead) == 1 && ok;
    ok = SaveDatabaseTable<EnemyRecord>(EnemyTable, DataFilePaths[kPathEnemy], &EnemyRecord::m_nHead) == 1 && ok;
    return ok;
}

void FitDatabaseToItsPages()
{
    // Record 0 of these tables is never shown.
    for (int i = 1; i < FriendTable.Count(); ++i)
    {
        FriendTable.At(i).ComputeShownValues();
    }
    for (int i = 1; i < EnemyTable.Count(); ++i)
    {
        EnemyTable.At(i).ComputeShownValues();
    }
    for (int i = 1; i < SkillTable.Count(); ++i)
    {
        SkillRecord& skill = SkillTable.At(i);
        // A kind with no rule gives target -1 and the quick flag on, so such a skill is left
        // unchanged. A rule with target 2 sets the skill's target to 2 whatever it held.
        const SkillKindRule rule = SkillKindRuleOf(skill.m_nKind);
        if (rule.m_nTarget >= 0)
        {
            skill.m_nTarget = rule.m_nTarget;
        }
        if (!rule.m_bQuick)
        {
            skill.m_bQuick = 0;
        }
    }
}

// Each wrapper forwards to LoadTableFile for one element type, so callers get a named,
// non-template function per table.
int LoadClassTable(CheckedVector<ClassRecord>& table, std::string_view name, int stripCr)
{
    return LoadTableFile(table, name, stripCr);
}

int LoadFriendTable(CheckedVector<FriendRecord>& table, std::string_view name, int stripCr)
{
    return LoadTableFile(table, name, stripCr);
}

int LoadEnemyTable(CheckedVector<EnemyRecord>& table, std::string_view name, int stripCr)
{
    return LoadTableFile(table, name, stripCr);
}

int LoadEventTable(CheckedVector<Event>& table, std::string_view name, int stripCr)
{
    return LoadTableFile(table, name, stripCr);
}

int LoadWorldEventTable(CheckedVector<WorldMapEvent>& table, std::string_view name, int stripCr)
{
    return LoadTableFile(table, name, stripCr);
}

void NewStage()
{
    {
        PaletteKeeper keeper;
        // The keeper's scope ends before Validate, so Validate sees the palette events already put
        // back; a stage that fails to load is replaced by one at its defaults.
        if (!LoadNumberedCopy(Stage, EditConfig.m_strDefaultStage, FileExtensions[kExtStage], 0))
        {
            Stage.SetDefaults();
        }
    }
    Stage.Validate();
}

int OpenStage(std::string_view name)
{
    int loaded;
    {
        PaletteKeeper keeper;
        // The keeper restores the palette events whether or not the load succeeds; Validate runs
        // only for a stage that was read.
        loaded = LoadRecordFile(Stage, name, 0);
    }
    if (loaded)
    {
        Stage.Validate();
    }
    return loaded;
}

int SaveStage(std::string_view path, std::string* error)
{
    return SaveStageFile(Stage, path, error);
}

int FindGameExecutable(std::string& path)
{
    // Passes the global EditConfig to the overload that takes the settings.
    return FindGameExecutable(EditConfig, path);
}
