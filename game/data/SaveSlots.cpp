#include "SaveSlots.h"

#include "common/data/DataFile.h"
#include "common/data/DataFilePaths.h"
#include "common/data/FormatString.h"
#include "common/services/Log.h"
#include "game/data/GameData.h"
#include "game/data/RecordDrawing.h"
#include "game/data/SoundRequests.h"
#include "game/engine/SaveUnderWay.h"
#include "platform/core/Cp932.h"
#include "platform/core/Files.h"

#include <cstdlib>
#include <utility>

CheckedVector<SaveSlotInfo> SaveSlots;

namespace
{

constexpr int kSaveListWidth = 320;
constexpr int kSlotNumberX = 16;
constexpr int kSummaryX = 64;

bool IsSlot(int slot)
{
    return IsTableIndex(slot, kSaveSlotCount);
}

bool RefuseSave(const std::string& name, const std::string& reason, std::string* error)
{
    WriteReportAndErrorLog("Save %s : not saved: %s", name.c_str(), reason.c_str());
    RequestSound(kSoundRefusal);
    if (error)
    {
        *error = reason;
    }
    return false;
}

// Opens a slot file to read; null when there is none. A file that is there
// but cannot be read (no permission, a read error, a folder of that name) is
// null too, with its reason in unreadable: such a slot is listed as
// unreadable and never taken for an empty one.
std::unique_ptr<DataReader> OpenSlotFile(const std::string& name, std::string& unreadable)
{
    unreadable.clear();
    std::unique_ptr<DataReader> in = OpenDataFileForRead(name);
    if (in || !platform::PathExists(name))
    {
        return in;
    }
    std::vector<unsigned char> bytes;
    std::string reason;
    if (platform::ReadWholeFile(name, bytes, &reason))
    {
        return OpenDataFileForRead(name); // it became readable in between
    }
    unreadable = "the file cannot be read: " + platform::FromUtf8(reason);
    return nullptr;
}

// The log line of a slot whose file cannot be read. Unlike a damaged file,
// which is copied beside itself before a save over it, it cannot be copied:
// a save into the slot is refused while it cannot be read.
void LogUnreadableSlot(const std::string& name, const std::string& unreadable)
{
    WriteReportAndErrorLog("Load %s : %s; a save into the slot is refused: it is not copied and never saved over",
                           name.c_str(), unreadable.c_str());
}

// What a read of a slot file found.
enum class SlotRead
{
    Loaded,
    Missing,
    Unreadable, // there, but it cannot be read; its log line was written
    Damaged,    // read, but not cleanly to its end; its log line was written and it is noted as damaged
};

// Why the slot's file did not read, as the logs have it since the list read
// the slots; null when the list has no such slot.
std::string* LoggedReason(int slot)
{
    return IsTableIndex(slot, SaveSlots.Count()) ? &SaveSlots[static_cast<std::size_t>(slot)].m_strLogged : nullptr;
}

// Reads a slot file whole into the play-through and party given; the reason
// of an unreadable or damaged file when asked. A damaged file is noted as
// such (see CloseDataFile). FileVersion is that of the file after a load, and
// as it was otherwise. loggedBefore, when given, is why the file did not
// read as the logs have it: a read that finds that reason again does not log
// it, and the reason found is kept in it ("" when the file read, or is missing).
SlotRead ReadSlotFile(const std::string& name, ProgressRecord& progress, CheckedVector<UnitRecord>& party,
                      std::string* loggedBefore, std::string* error = nullptr)
{
    const int32_t previousVersion = FileVersion;
    std::string none;
    std::string& logged = loggedBefore ? *loggedBefore : none;
    const std::string before = std::exchange(logged, {});
    std::string unreadable;
    std::unique_ptr<DataReader> in = OpenSlotFile(name, unreadable);
    if (!in && !unreadable.empty())
    {
        if (unreadable != before)
        {
            LogUnreadableSlot(name, unreadable);
        }
        logged = unreadable;
        if (error)
        {
            *error = unreadable;
        }
        return SlotRead::Unreadable;
    }
    if (!in)
    {
        return SlotRead::Missing;
    }
    bool ok = progress.Load(*in) && LoadRecordVector(party, *in);
    if (ok && in->Remaining() != 0)
    {
        ok = in->Fail("bytes after the party");
    }
    if (!ok || in->Failed())
    {
        FailDamagedLoad(*in, previousVersion, &logged, before);
        if (error)
        {
            *error = logged;
        }
        return SlotRead::Damaged;
    }
    NoteFileLoaded(*in);
    return SlotRead::Loaded;
}

// Before a save replaces the slot's file: a file that does not read whole is
// noted as damaged, so that a copy is kept beside it before it is written
// over; the title's scan reads only the play-through and would not have found
// it out. False, with the reason in unreadable, when the file is there but
// cannot be read: it can be neither copied nor saved over.
bool CheckFileBeforeSave(int slot, const std::string& name, std::string& unreadable)
{
    const int32_t previousVersion = FileVersion;
    ProgressRecord progress(Progress);
    CheckedVector<UnitRecord> party;
    const bool readable =
        ReadSlotFile(name, progress, party, LoggedReason(slot), &unreadable) != SlotRead::Unreadable;
    FileVersion = previousVersion;
    return readable;
}

} // namespace

SaveSlotInfo::SaveSlotInfo()
{
    BindFields(kDataFormatVersion);
}

void SaveSlotInfo::BindFields(int32_t)
{
    ClearBindings();
    BindInt(m_bUsed, "m_bUsed");
    BindInt(m_nMoney, "m_nMoney");
    BindInt(m_nScoutPoints, "m_nScoutPoints");
}

void SaveSlotInfo::CopySummary(const ProgressRecord& progress)
{
    m_bUsed = 1;
    m_bUnreadable = false;
    m_strLogged.clear();
    m_nMoney = progress.m_nMoney;
    m_nScoutPoints = progress.m_nScoutPoints;
}

void SaveSlotInfo::MarkUnreadable()
{
    m_bUsed = 1;
    m_bUnreadable = true;
    m_nMoney = 0;
    m_nScoutPoints = 0;
}

std::string SaveSlotInfo::SummaryText() const
{
    std::string text;
    if (m_bUsed && m_bUnreadable)
    {
        text = "よみこめません";
    }
    else if (m_bUsed)
    {
        FormatString(text, "%dS %dP", m_nMoney, m_nScoutPoints);
    }
    return text;
}

void SaveSlotInfo::Draw(DrawTarget& target, int x, int y) const
{
    if (m_bUsed)
    {
        target.DrawText(kFontStandard, x, y, SummaryText());
    }
}

void DrawSaveList(DrawTarget& target, int x, int y, const CheckedVector<SaveSlotInfo>& slots, int first, int rows)
{
    target.DrawBox(kFontStandard, x, y, kSaveListWidth, (rows + 1) * kListRowHeight);
    target.FillRect(x, y + kListRowHeight - 1, kSaveListWidth, 1, kListLineColour);
    target.DrawText(kFontStandard, x, y, "    セーブデータ");
    for (int i = 0; i < rows; ++i)
    {
        const int64_t slot = static_cast<int64_t>(first) + i;
        if (slot < 0 || slot >= slots.Count())
        {
            continue;
        }
        const int rowY = y + kListRowHeight * (i + 1);
        DrawTextF(target, kFontStandard, x + kSlotNumberX, rowY, "%d", static_cast<int>(slot + 1));
        slots[static_cast<std::size_t>(slot)].Draw(target, x + kSummaryX, rowY);
        if (i < rows - 1)
        {
            target.FillRect(x, rowY + kListRowHeight - 1, kSaveListWidth, 1, kListLineColour);
        }
    }
}

void ResizeSaveSlots(CheckedVector<SaveSlotInfo>& slots)
{
    slots.resize(kSaveSlotCount);
}

std::string SaveSlotFileName(int slot)
{
    const int64_t number = std::llabs(static_cast<int64_t>(slot) + 1);
    std::string name;
    FormatString(name, "%s%d%d.dat", SaveDataBaseName, static_cast<int>(number / 10 % 10),
                 static_cast<int>(number % 10));
    return name;
}

void ScanSaveSlots(CheckedVector<SaveSlotInfo>& slots)
{
    for (int i = 0; i < slots.Count(); ++i)
    {
        SaveSlotInfo& info = slots[static_cast<std::size_t>(i)];
        info = SaveSlotInfo();
        const int32_t previousVersion = FileVersion;
        const std::string name = SaveSlotFileName(i);
        std::string unreadable;
        std::unique_ptr<DataReader> in = OpenSlotFile(name, unreadable);
        if (!in && !unreadable.empty())
        {
            LogUnreadableSlot(name, unreadable);
            info.MarkUnreadable();
            info.m_strLogged = unreadable;
            continue;
        }
        if (!in)
        {
            continue;
        }
        ProgressRecord progress;
        ClearRecord(progress);
        if (progress.Load(*in) && !in->Failed())
        {
            info.CopySummary(progress);
        }
        else
        {
            FailDamagedLoad(*in, previousVersion, &info.m_strLogged);
            info.MarkUnreadable();
        }
    }
}

bool SaveToSlot(int slot, std::string* error)
{
    const std::string name = SaveSlotFileName(slot);
    if (!IsSlot(slot))
    {
        return RefuseSave(name, "no such slot", error);
    }
    // The game's ends wait for it, instead of leaving it cut under way.
    SaveUnderWay underWay(name);
    if (!platform::CreateFolders(kSaveFolder))
    {
        std::string reason;
        FormatString(reason, "the folder %s cannot be made", kSaveFolder);
        return RefuseSave(name, reason, error);
    }
    std::string unreadable;
    if (!CheckFileBeforeSave(slot, name, unreadable))
    {
        return RefuseSave(name, unreadable + "; it is not copied and never saved over", error);
    }
    std::string reason;
    std::unique_ptr<DataFileWriter> out = OpenDataFileForWrite(name, &reason);
    if (!out)
    {
        return RefuseSave(name, reason, error);
    }
    Progress.Save(*out);
    SaveRecordVector(PartyUnits, *out);
    if (!CloseDataFile(std::move(out), &reason))
    {
        return RefuseSave(name, reason, error);
    }
    SaveSlots.At(slot).CopySummary(Progress);
    return true;
}

bool LoadFromSlot(int slot, std::string* error)
{
    if (!IsSlot(slot))
    {
        if (error)
        {
            *error = "no such slot";
        }
        return false;
    }
    // Members that an older file lacks keep the session's values, as a load
    // in place would leave them.
    ProgressRecord progress(Progress);
    CheckedVector<UnitRecord> party;
    const std::string name = SaveSlotFileName(slot);
    switch (ReadSlotFile(name, progress, party, LoggedReason(slot), error))
    {
    case SlotRead::Loaded:
        break;
    case SlotRead::Missing:
        WriteReportAndErrorLog("Load %s : the file cannot be opened", name.c_str());
        if (error)
        {
            *error = "the file cannot be opened";
        }
        return false;
    case SlotRead::Unreadable:
    case SlotRead::Damaged:
        return false; // its reason is in the logs
    }
    Progress = std::move(progress);
    PartyUnits = std::move(party);
    ResizeUnitVector(PartyUnits, kPartySlotCount);
    return true;
}
