/*
 * Tests for the save slots: how slot numbers map to file names, writing a slot, scanning the list,
 * loading, keeping a damaged file before a save over it, refusing unreadable slots, logging,
 * bringing loaded values into range, and drawing the list. Every test works on shared game state:
 * Progress, PartyUnits, SaveSlots, the files under user_data and the report logs. SaveToSlot
 * writes the session and refreshes that slot's summary in SaveSlots. ScanSaveSlots rebuilds the
 * summaries from the files alone. LoadFromSlot replaces the session only when the whole file
 * reads, so a failed load is checked by comparing Session() before and after.
 */
#include "GameDataTest.h"
#include "RecordingDrawTarget.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace
{

// Fixture with a known session: money 4321 and scout points 9, which a slot summary shows as
// "4321S 9P", one item, one variable, and party members in slots 0 and 7.
class SaveSlotsTest : public GameDataTest
{
protected:
    void SetUp() override
    {
        GameDataTest::SetUp();
        // Reset first so that every field not set below starts from the new-game state, whatever
        // the previous test left.
        Progress.ResetForNewGame();
        Progress.m_nMoney = 4321;
        Progress.m_nScoutPoints = 9;
        Progress.AddItem(2, 3);
        Progress.SetVariable(4, 12);
        PartyUnits.At(0) = Member(1);
        // Unit 0 gets the leader flag, the field the range test below calls kLeader.
        PartyUnits.At(0).m_nPlayA = 1;
        PartyUnits.At(7) = Member(2);
    }

    // A slot file with this play-through and these units.
    static void WriteSlot(int slot, ProgressRecord& progress, CheckedVector<UnitRecord>& units)
    {
        // The folder may not exist yet, and the first load-and-save test asserts that it does not.
        // The units are written as given, with none of the checks SaveToSlot runs.
        std::filesystem::create_directories("user_data");
        std::unique_ptr<DataFileWriter> out = OpenDataFileForWrite(SaveSlotFileName(slot));
        progress.Save(*out);
        SaveRecordVector(units, *out);
        ASSERT_TRUE(CloseDataFile(std::move(out)));
    }

    // The session as its images, to see that nothing changed.
    static std::vector<unsigned char> Session()
    {
        // The play-through image followed by the party image: exactly what a slot file holds after
        // its four-byte version word.
        std::vector<unsigned char> bytes = Image(Progress);
        std::vector<unsigned char> party = PartyImage();
        bytes.insert(bytes.end(), party.begin(), party.end());
        return bytes;
    }
};

TEST_F(SaveSlotsTest, SlotFileNames)
{
    // Files are numbered slot + 1 in two digits, so slot 99 wraps to "00". Names use a backslash.
    const std::pair<int, const char*> cases[] = {{0, "user_data\\SaveData01.dat"},
                                                 {8, "user_data\\SaveData09.dat"},
                                                 {9, "user_data\\SaveData10.dat"},
                                                 {98, "user_data\\SaveData99.dat"},
                                                 {99, "user_data\\SaveData00.dat"}};
    for (auto [slot, name] : cases)
    {
        EXPECT_EQ(SaveSlotFileName(slot), name);
    }
}

TEST_F(SaveSlotsTest, SaveScanAndLoadGiveBackTheSameGame)
{
    ASSERT_FALSE(std::filesystem::exists("user_data"));
    const std::vector<unsigned char> saved = Session();
    ASSERT_TRUE(SaveToSlot(9));
    // A successful save plays no sound. A refused one plays kSoundRefusal, as the failed-save test
    // shows.
    EXPECT_TRUE(m_Sounds.empty());
    EXPECT_EQ(SaveSlots.At(9).SummaryText(), "4321S 9P");

    // Version word, play-through, 64 units.
    const std::vector<unsigned char> file = m_Folder.ReadFile("user_data/SaveData10.dat");
    const std::vector<unsigned char> progress = Image(Progress);
    // 4 bytes of version word plus the session image, with nothing else in the file.
    ASSERT_EQ(file.size(), 4 + saved.size());
    EXPECT_EQ(std::memcmp(file.data(), "\x14\x01\x00\x00", 4), 0);
    EXPECT_EQ(std::vector<unsigned char>(file.begin() + 4, file.end()), saved);
    // The four bytes right after the play-through hold the unit count, 64, in little-endian order.
    EXPECT_EQ(std::memcmp(file.data() + 4 + progress.size(), "\x40\x00\x00\x00", 4), 0);

    // The session and the list are rebuilt from scratch, so slot 9's summary can come only from
    // reading the file.
    StartNewGame();
    ResizeSaveSlots(SaveSlots);
    ScanSaveSlots(SaveSlots);
    for (int i = 0; i < kSaveSlotCount; ++i)
    {
        EXPECT_EQ(SaveSlots.At(i).m_bUsed, i == 9 ? 1 : 0) << i;
    }
    EXPECT_EQ(SaveSlots.At(9).m_nMoney, 4321);
    EXPECT_EQ(SaveSlots.At(9).m_nScoutPoints, 9);
    EXPECT_EQ(SaveSlots.At(3).SummaryText(), "");

    ASSERT_TRUE(LoadFromSlot(9));
    EXPECT_EQ(Session(), saved);
    EXPECT_EQ(Progress.m_nMoney, 4321);
    EXPECT_EQ(Progress.GetItemCount(2), 3);
    EXPECT_EQ(PartyUnits.At(7).m_strName, "friend2");
    // Two members: the units set in slots 0 and 7 by SetUp.
    EXPECT_EQ(CountPartyMembers(PartyUnits), 2);
}

TEST_F(SaveSlotsTest, AFileThatOpensIsListedAndADamagedOneIsKeptBeforeASaveOverIt)
{
    ASSERT_TRUE(SaveToSlot(0));
    const std::vector<unsigned char> good = m_Folder.ReadFile("user_data/SaveData01.dat");
    for (const DamagedSlotFile& damaged : DamagedSlotFiles(good))
    {
        SCOPED_TRACE(damaged.m_pWhat);
        // A copy left by the previous case is removed, so the check below sees only this case's
        // bytes.
        std::filesystem::remove("user_data/SaveData01.dat.damaged");
        m_Folder.WriteFile("user_data/SaveData01.dat", damaged.m_Bytes);
        // The previous case saved money 55. Setting 4321 again makes a damaged file's failed load
        // visibly leave the session alone.
        Progress.m_nMoney = 4321;

        // As in a new run: the file is only scanned, which reads the play-through alone.
        SaveSlots.At(0) = SaveSlotInfo();
        ScanSaveSlots(SaveSlots);
        EXPECT_EQ(SaveSlots.At(0).m_bUsed, 1);
        EXPECT_EQ(SaveSlots.At(0).SummaryText(), damaged.m_bPlayThroughReads ? "4321S 9P" : "よみこめません");

        StartNewGame();
        const std::vector<unsigned char> session = Session();
        // The failed load must change neither the session nor the file on disk.
        EXPECT_FALSE(LoadFromSlot(0));
        EXPECT_EQ(Session(), session);
        EXPECT_EQ(m_Folder.ReadFile("user_data/SaveData01.dat"), damaged.m_Bytes);

        Progress.m_nMoney = 55;
        ASSERT_TRUE(SaveToSlot(0));
        // The save moves the damaged bytes aside into ".damaged" before writing the new file.
        EXPECT_EQ(m_Folder.ReadFile("user_data/SaveData01.dat.damaged"), damaged.m_Bytes);
        // 55 is the money set above. 1P is the scout points as StartNewGame left them.
        EXPECT_EQ(SaveSlots.At(0).SummaryText(), "55S 1P");
        ASSERT_TRUE(LoadFromSlot(0));
        EXPECT_EQ(Progress.m_nMoney, 55);
    }

    // A file that reads whole is simply replaced.
    ASSERT_TRUE(SaveToSlot(1));
    // The second save writes over a file that reads whole, so no ".damaged" copy appears.
    ASSERT_TRUE(SaveToSlot(1));
    EXPECT_FALSE(std::filesystem::exists("user_data/SaveData02.dat.damaged"));
}

// A damaged slot is named once each time the list reads the slots: neither
// the scan and the load after it nor a load again and the save over it log
// the same line twice; a list read anew names it again.
TEST_F(SaveSlotsTest, EachReadOfTheListNamesADamagedSlotOnce)
{
    ASSERT_TRUE(SaveToSlot(0));
    const std::vector<unsigned char> good = m_Folder.ReadFile("user_data/SaveData01.dat");
    for (const DamagedSlotFile& damaged : DamagedSlotFiles(good))
    {
        SCOPED_TRACE(damaged.m_pWhat);
        OpenReportLog("Report.txt");
        const auto loadLines = [this]
        {
            const std::string report = m_Folder.ReadText("Report.txt");
            int count = 0;
            // Counts every occurrence of the line's prefix. Moving past each match by one byte
            // keeps the same match from being found again.
            for (std::size_t at = 0; (at = report.find("Load user_data\\SaveData01.dat : ", at)) != std::string::npos;
                 ++at)
            {
                ++count;
            }
            return count;
        };
        std::filesystem::remove("user_data/SaveData01.dat.damaged");
        m_Folder.WriteFile("user_data/SaveData01.dat", damaged.m_Bytes);
        ScanSaveSlots(SaveSlots);
        EXPECT_FALSE(LoadFromSlot(0));
        EXPECT_FALSE(LoadFromSlot(0));
        // The scan, two loads and the save over the slot together should log the load line once.
        ASSERT_TRUE(SaveToSlot(0));
        EXPECT_EQ(m_Folder.ReadFile("user_data/SaveData01.dat.damaged"), damaged.m_Bytes);
        EXPECT_EQ(loadLines(), 1);

        // The save replaced the file, so the damaged bytes are written again before the list is
        // read anew.
        m_Folder.WriteFile("user_data/SaveData01.dat", damaged.m_Bytes);
        ScanSaveSlots(SaveSlots);
        EXPECT_FALSE(LoadFromSlot(0));
        EXPECT_EQ(loadLines(), 2);
    }
}

// Takes from this thread, for its life, the superuser's right to read any
// file, so that a file without permissions cannot be read by it either.
class NoReadOverride
{
public:
    NoReadOverride()
    {
        // With version 3 the kernel fills two data structs, the low and high 32 capability bits.
        // If the read fails, nothing is lowered and the destructor does nothing.
        if (::syscall(SYS_capget, &m_Header, m_Saved) != 0)
        {
            return;
        }
        __user_cap_data_struct lowered[2] = {m_Saved[0], m_Saved[1]};
        // Both capabilities are below 32, so only the low word's effective set changes. The
        // permitted set is kept, which lets the destructor raise them again.
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        // pid 0 in the header makes capget and capset act on the calling thread.
        m_bLowered = ::syscall(SYS_capset, &m_Header, lowered) == 0;
    }
    ~NoReadOverride()
    {
        if (m_bLowered)
        {
            ::syscall(SYS_capset, &m_Header, m_Saved);
        }
    }
    // Not copyable, so the saved set is restored once, by one object.
    NoReadOverride(const NoReadOverride&) = delete;
    NoReadOverride& operator=(const NoReadOverride&) = delete;

private:
    __user_cap_header_struct m_Header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_Saved[2] = {};
    bool m_bLowered = false;
};

// One unreadable kind per slot: slot 1's file name is made a folder, and slot 0's file loses all
// its permission bits.
TEST_F(SaveSlotsTest, AFileThatIsThereButCannotBeReadIsListedAndNeverSavedOver)
{
    ASSERT_TRUE(SaveToSlot(0));
    const std::vector<unsigned char> good = m_Folder.ReadFile("user_data/SaveData01.dat");
    struct Case
    {
        const char* what;
        int slot;
    };
    const Case cases[] = {{"a folder", 1}, {"no permission", 0}};
    for (const Case& unreadable : cases)
    {
        SCOPED_TRACE(unreadable.what);
        const int slot = unreadable.slot;
        const std::string name = SaveSlotFileName(slot);
        // Declared inside the loop, so the capabilities come back at the end of each case,
        // including the skipped one.
        NoReadOverride asAnyUser;
        if (slot == 1)
        {
            std::filesystem::create_directory("user_data/SaveData02.dat");
        }
        else
        {
            std::filesystem::permissions("user_data/SaveData01.dat", std::filesystem::perms::none);
            // If the file still opens, the permission case cannot be tested here and is skipped
            // rather than failed.
            if (std::ifstream("user_data/SaveData01.dat").is_open())
            {
                std::cout << "no permission: not tried, this thread may read any file\n";
                continue;
            }
        }
        OpenReportLog("Report.txt");

        // The slot's entry is cleared, so the scan alone must mark it unreadable.
        SaveSlots.At(slot) = SaveSlotInfo();
        ScanSaveSlots(SaveSlots);
        EXPECT_EQ(SaveSlots.At(slot).SummaryText(), "よみこめません");

        std::string reason;
        EXPECT_FALSE(LoadFromSlot(slot, &reason));
        // rfind at position 0 returns 0 only when the reason starts with this prefix.
        EXPECT_EQ(reason.rfind("the file cannot be read: ", 0), 0u) << reason;

        std::string refused;
        EXPECT_FALSE(SaveToSlot(slot, &refused));
        // The save refuses with the load's reason plus a fixed suffix, and writes no ".damaged"
        // copy.
        EXPECT_EQ(refused, reason + "; it is not copied and never saved over");
        EXPECT_EQ(SaveSlots.At(slot).SummaryText(), "よみこめません");
        EXPECT_FALSE(std::filesystem::exists(name + ".damaged"));

        // The logs say that the slot is refused and not copied, and nothing of a copy kept.
        const std::string load = "Load " + name + " : " + reason +
                                 "; a save into the slot is refused: it is not copied and never saved over";
        const std::string save = "Save " + name + " : not saved: " + refused;
        std::vector<std::string> lines; // of this slot
        const std::string report = m_Folder.ReadText("Report.txt");
        // Splits the report at each CRLF. Text after the last CRLF is not a whole line and is
        // ignored.
        for (std::size_t at = 0, end; (end = report.find("\r\n", at)) != std::string::npos; at = end + 2)
        {
            if (report.substr(at, end - at).find(name) != std::string::npos)
            {
                lines.push_back(report.substr(at, end - at));
            }
        }
        // The scan names it; the load and the save that find the same reason add no line of their own.
        EXPECT_EQ(lines, (std::vector<std::string>{load, save}));
        // The error log must hold the same two lines and nothing about a kept copy.
        const std::string errors = m_Folder.ReadText("EC.txt");
        EXPECT_NE(errors.find(load + "\r\n"), std::string::npos) << errors;
        EXPECT_NE(errors.find(save + "\r\n"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("kept"), std::string::npos) << errors;
    }
    // Both files survive the cases: the folder is still a folder, and once read permission is
    // restored the slot 0 file holds exactly the bytes saved at the start.
    EXPECT_TRUE(std::filesystem::is_directory("user_data/SaveData02.dat"));
    std::filesystem::permissions("user_data/SaveData01.dat", std::filesystem::perms::owner_read);
    EXPECT_EQ(m_Folder.ReadFile("user_data/SaveData01.dat"), good);
}

TEST_F(SaveSlotsTest, AFailedSaveIsNotReportedAsSavedAndKeepsTheOldSlot)
{
    // The folder cannot be made: a file stands in its place.
    m_Folder.WriteFile("user_data", std::string("not a folder"));
    // A default play-through gives the summary "0S 0P", which a failed save must leave in place.
    SaveSlots.At(0).CopySummary(ProgressRecord());
    std::string error;
    EXPECT_FALSE(SaveToSlot(0, &error));
    EXPECT_EQ(error, "the folder user_data cannot be made");
    EXPECT_EQ(m_Sounds, std::vector<int>{kSoundRefusal});
    EXPECT_EQ(SaveSlots.At(0).SummaryText(), "0S 0P");
    EXPECT_NE(m_Folder.ReadText("Report.txt").find("user_data\\SaveData01.dat : not saved"), std::string::npos);
    // The file in the folder's place is removed, so the next save can make the folder.
    std::filesystem::remove("user_data");

    // A slot that exists is left byte for byte when no file may be written.
    ASSERT_TRUE(SaveToSlot(4));
    const std::vector<unsigned char> old = m_Folder.ReadFile("user_data/SaveData05.dat");
    Progress.m_nMoney = 1;
    // After the fatal error every save is refused before any file is touched, so the file keeps
    // its bytes and the summary keeps money 4321, not 1.
    platform::FatalError();
    EXPECT_FALSE(SaveToSlot(4, &error));
    EXPECT_EQ(error, "saving stopped after a fatal error");
    EXPECT_EQ(m_Folder.ReadFile("user_data/SaveData05.dat"), old);
    EXPECT_EQ(SaveSlots.At(4).m_nMoney, 4321);
    EXPECT_EQ(m_Sounds, (std::vector<int>{kSoundRefusal, kSoundRefusal}));
    // kSaveSlotCount is one past the last slot and is refused.
    EXPECT_FALSE(SaveToSlot(kSaveSlotCount));
}

TEST_F(SaveSlotsTest, ATruncatedOrGarbledSlotNeverChangesTheSession)
{
    ASSERT_TRUE(SaveToSlot(1));
    const std::vector<unsigned char> good = m_Folder.ReadFile("user_data/SaveData02.dat");
    // Offset of the unit count: the 4-byte version word plus the play-through image.
    const std::size_t partyCount = 4 + Image(Progress).size();

    auto truncated = [&good](std::size_t size)
    { return std::vector<unsigned char>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size)); };
    // Overwrites four bytes in host byte order. Offset 4 is the first word after the version,
    // partyCount is the unit count, and partyCount + 4 is the first word of the first unit.
    auto patched = [&good](std::size_t offset, int32_t value)
    {
        std::vector<unsigned char> bytes = good;
        std::memcpy(bytes.data() + offset, &value, 4);
        return bytes;
    };
    std::vector<unsigned char> longer = good;
    longer.push_back(0);

    const std::pair<const char*, std::vector<unsigned char>> damaged[] = {
        {"empty", {}},
        {"version word only", truncated(4)},
        {"cut in the play-through", truncated(40)},
        {"cut before the units", truncated(partyCount)},
        {"cut in the middle", truncated(good.size() / 2)},
        {"last byte missing", truncated(good.size() - 1)},
        {"a byte too many", longer},
        {"too many fields", patched(4, 1000)},
        {"a huge unit count", patched(partyCount, 0x7FFFFFFF)},
        {"a negative unit count", patched(partyCount, -1)},
        {"a unit with too many fields", patched(partyCount + 4, 5000)},
    };

    StartNewGame();
    Progress.m_nMoney = 77;
    const std::vector<unsigned char> session = Session();
    for (const auto& [what, bytes] : damaged)
    {
        m_Folder.WriteFile("user_data/SaveData02.dat", bytes);
        EXPECT_FALSE(LoadFromSlot(1)) << what;
        EXPECT_EQ(Session(), session) << what;
    }
    // Slot 50 has no file, and -1 is not a slot.
    EXPECT_FALSE(LoadFromSlot(50)); // no such file
    EXPECT_FALSE(LoadFromSlot(-1));
    EXPECT_EQ(Session(), session);
    // No failed load counts a close.
    EXPECT_EQ(m_nCloses, 0);
}

TEST_F(SaveSlotsTest, TheDifficultyChosenInTheCampSurvivesASaveAndALoad)
{
    // The maximum is raised so that difficulty 5 lies within range and loads back unchanged.
    System.m_nDifficultyMax = 10;
    Progress.m_nDifficulty = 5;
    ASSERT_TRUE(SaveToSlot(0));
    Progress.m_nDifficulty = 0;
    ASSERT_TRUE(LoadFromSlot(0));
    EXPECT_EQ(Progress.m_nDifficulty, 5);
    ASSERT_TRUE(SaveToSlot(1));
    // Save, load and save again give byte-identical files.
    EXPECT_EQ(m_Folder.ReadFile("user_data/SaveData02.dat"), m_Folder.ReadFile("user_data/SaveData01.dat"));
}

TEST_F(SaveSlotsTest, ALoadBringsUnitValuesOutOfRangeIntoTheGamesRanges)
{
    using Field = int32_t& (*)(UnitRecord&);
    struct Case
    {
        const char* m_pWhat;
        Field m_Field;
        int32_t m_nWritten;
        int32_t m_nLoaded;
        // Cases at the level limit override this, such as experience written with level 30.
        int32_t m_nLevel = 3; // written with the value
    };
    constexpr Field kMaxHp = [](UnitRecord& u) -> int32_t& { return u.m_Param[0].m_nBase; };
    constexpr Field kMaxSp = [](UnitRecord& u) -> int32_t& { return u.m_Param[1].m_nBase; };
    constexpr Field kAttack = [](UnitRecord& u) -> int32_t& { return u.m_Param[2].m_nBase; };
    constexpr Field kSpeed = [](UnitRecord& u) -> int32_t& { return u.m_Param[8].m_nBase; };
    constexpr Field kLevel = [](UnitRecord& u) -> int32_t& { return u.m_nLevel; };
    constexpr Field kExp = [](UnitRecord& u) -> int32_t& { return u.m_nExp; };
    constexpr Field kRest = [](UnitRecord& u) -> int32_t& { return u.m_nGrowthRest[4]; };
    constexpr Field kSide = [](UnitRecord& u) -> int32_t& { return u.m_bEnemy; };
    constexpr Field kLeader = [](UnitRecord& u) -> int32_t& { return u.m_nPlayA; };
    constexpr Field kDown = [](UnitRecord& u) -> int32_t& { return u.m_nPlayD; };
    const Case cases[] = {
        {"a negative maximum HP", kMaxHp, -5, 1},
        {"no HP", kMaxHp, 0, 1},
        {"maximum HP past 999", kMaxHp, 5000, 999},
        {"a negative SP", kMaxSp, -3, 0},
        {"attack past 999", kAttack, 4000, 999},
        {"the lowest speed", kSpeed, INT32_MIN, 0},
        {"level 0", kLevel, 0, 1},
        {"a negative level", kLevel, -7, 1},
        {"a level past the class's limit", kLevel, 500, 30},
        {"negative experience", kExp, -50, 0},
        {"experience of two levels", kExp, 250, 99},
        {"experience at the level limit", kExp, 40, 0, 30},
        {"a negative growth remainder", kRest, -20, 0},
        {"a growth remainder of ten points", kRest, 1000, 100},
        {"a friend on the enemies' side", kSide, 1, 0},
        {"a leader flag of -1", kLeader, -1, 1},
        {"a down flag of 7", kDown, 7, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        // Written past the check that a save runs, as another program or a damaged disk could.
        UnitRecord unit = Member(2);
        unit.m_nLevel = c.m_nLevel;
        c.m_Field(unit) = c.m_nWritten;
        CheckedVector<UnitRecord> units(1, unit);
        ProgressRecord progress = Progress;
        progress.m_FallenList.assign(1, unit);
        CheckedVector<ClassRecord> classes;
        // The class table is empty while the slot and the unit's image are written, and is put
        // back before the load, which then ranges the values against the real classes.
        std::swap(classes, ClassTable);
        WriteSlot(2, progress, units);
        const std::vector<unsigned char> image = Image(unit);
        std::swap(classes, ClassTable);

        // Read to be kept as stored, the unit keeps what was written.
        UnitRecord stored;
        DataReader storedIn(image, kDataFormatVersion, "memory");
        // With value checks off the image reads back as written, which shows the bad value really
        // was stored.
        storedIn.SetChecksValues(false);
        ASSERT_TRUE(stored.Load(storedIn));
        EXPECT_EQ(c.m_Field(stored), c.m_nWritten);

        ASSERT_TRUE(LoadFromSlot(2));
        // Worked example: HP written as -5 loads as 1, level 500 loads as 30, and experience 250
        // at level 3 loads as 99.
        for (UnitRecord* loaded : {&PartyUnits.At(0), &Progress.m_FallenList.At(0)})
        {
            EXPECT_EQ(c.m_Field(*loaded), c.m_nLoaded);
            EXPECT_EQ(loaded->m_Param[0].m_nValue, loaded->m_Param[0].m_nBase); // HP full, never above
            for (const ParameterValue& param : loaded->m_Param)
            {
                EXPECT_GE(param.m_nValue, 0);
                EXPECT_LE(param.m_nValue, kMaxParameterValue);
            }
        }
        // What a load brought into range saves, loads back and saves again to the same bytes.
        ASSERT_TRUE(SaveToSlot(3));
        ASSERT_TRUE(LoadFromSlot(3));
        ASSERT_TRUE(SaveToSlot(4));
        EXPECT_EQ(m_Folder.ReadFile("user_data/SaveData05.dat"), m_Folder.ReadFile("user_data/SaveData04.dat"));
    }
}

TEST_F(SaveSlotsTest, ALoadThatFailsGivesItsReasonAndLogsIt)
{
    ASSERT_TRUE(SaveToSlot(0));
    std::vector<unsigned char> file = m_Folder.ReadFile("user_data/SaveData01.dat");
    // Cutting 100 bytes makes the load fail partway. Its reason names the byte where reading
    // stopped.
    file.resize(file.size() - 100);
    m_Folder.WriteFile("user_data/SaveData01.dat", file);

    std::string damaged;
    EXPECT_FALSE(LoadFromSlot(0, &damaged));
    EXPECT_NE(damaged.find(" at byte "), std::string::npos) << damaged;
    std::string missing;
    EXPECT_FALSE(LoadFromSlot(5, &missing));
    // Slot 5 (SaveData06) has no file, which gives a different reason from a damaged one.
    EXPECT_EQ(missing, "the file cannot be opened");
    const std::string report = m_Folder.ReadText("Report.txt");
    EXPECT_NE(report.find("Load user_data\\SaveData01.dat : " + damaged), std::string::npos) << report;
    EXPECT_NE(report.find("Load user_data\\SaveData06.dat : " + missing), std::string::npos) << report;
}

TEST_F(SaveSlotsTest, ALoadedPartyAlwaysHas64Slots)
{
    // 3 units are padded out to the party's 64 slots, and 70 are cut to 64, so the member count is
    // min(count, 64).
    for (int count : {3, 70})
    {
        CheckedVector<UnitRecord> units(static_cast<std::size_t>(count), Member(2));
        units.At(1) = Member(1);
        ProgressRecord progress = Progress;
        WriteSlot(2, progress, units);
        ASSERT_TRUE(LoadFromSlot(2)) << count;
        ASSERT_EQ(PartyUnits.Count(), kPartySlotCount);
        EXPECT_EQ(PartyUnits.At(1).m_strName, "friend1");
        EXPECT_EQ(CountPartyMembers(PartyUnits), std::min(count, kPartySlotCount));
    }
}

TEST_F(SaveSlotsTest, TheSaveListShowsSlotNumbersAndSummaries)
{
    using Calls = std::vector<std::string>;
    RecordingDrawTarget target;
    SaveSlots.At(96).CopySummary(Progress);
    SaveSlots.At(97).MarkUnreadable();
    // Drawn at (152, 32) from slot 95, five rows. Each row is 16 pixels high under a title row, so
    // the box is 16 × 6 = 96 high. Numbers go at x + 16, summaries at x + 64, and row labels show
    // slot + 1. A line is drawn under the title and under every row but the last.
    DrawSaveList(target, 152, 32, SaveSlots, 95, 5);
    const Calls expected = {
        "box 0 (152,32) 320x96",
        "fill (152,47) 320x1 colour 189",
        "text 0 (152,32)     セーブデータ",
        "text 0 (168,48) 96", // an unused slot has no summary
        "fill (152,63) 320x1 colour 189",
        "text 0 (168,64) 97",
        "text 0 (216,64) 4321S 9P",
        "fill (152,79) 320x1 colour 189",
        "text 0 (168,80) 98",
        "text 0 (216,80) よみこめません", // there, but its play-through does not read
        "fill (152,95) 320x1 colour 189",
        "text 0 (168,96) 99",
        "fill (152,111) 320x1 colour 189",
        // the fifth row lies past the last slot: blank
    };
    EXPECT_EQ(target.Calls(), expected);

    // No line under the last row.
    target.Clear();
    // Two rows give a box 16 × 3 = 48 high, with lines only under the title and the first row.
    DrawSaveList(target, 0, 0, SaveSlots, 0, 2);
    const Calls two = {
        "box 0 (0,0) 320x48", "fill (0,15) 320x1 colour 189", "text 0 (0,0)     セーブデータ",
        "text 0 (16,16) 1",   "fill (0,31) 320x1 colour 189", "text 0 (16,32) 2",
    };
    EXPECT_EQ(target.Calls(), two);
}

} // namespace
