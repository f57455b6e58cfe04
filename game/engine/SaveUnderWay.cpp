#include "game/engine/SaveUnderWay.h"

#include "common/services/Log.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace
{

std::mutex g_Mutex;
std::condition_variable g_Ended;
std::string g_strFile; // the save under way, or the last one
bool g_bUnderWay = false;
std::thread::id g_Saver;
bool g_bReplaced = false;  // its new file has replaced the slot
bool g_bTold = false;      // what became of it is told (or being told) in the report log
bool g_bGameEnds = false;  // the game's end has begun: a save tells what became of it
bool g_bEnding = false;    // the game ends at once: no save starts any more
bool g_bAbandoned = false; // the save under way may no longer replace its slot
std::string g_strAbandoned; // the save given up, what became of it not told yet
bool g_bAbandonedReplaced = false;

// The save may no longer replace its slot. Under the lock.
bool ReplaceRefused()
{
    return g_bAbandoned || platform::TerminationEndAtOnceBegun();
}

// The report log's line of what became of a save.
std::string OutcomeLine(const std::string& file, bool replaced)
{
    return "Save " + file + (replaced ? " : saved before the game ended" : " : not saved before the game ended");
}

// Under the lock: what the report log is to say of the save under way or just
// ended, "" when it is not to say it (any more).
std::string Outcome()
{
    if (g_bTold || g_strFile.empty())
    {
        return {};
    }
    g_bTold = true;
    return OutcomeLine(g_strFile, g_bReplaced);
}

} // namespace

SaveUnderWay::SaveUnderWay(std::string file)
{
    std::unique_lock lock(g_Mutex);
    g_Ended.wait(lock, [] { return !g_bUnderWay && !g_bEnding; });
    g_strFile = std::move(file);
    g_bUnderWay = true;
    g_Saver = std::this_thread::get_id();
    g_bReplaced = false;
    g_bTold = false;
}

SaveUnderWay::~SaveUnderWay()
{
    std::string outcome;
    {
        std::lock_guard lock(g_Mutex);
        g_bUnderWay = false;
        g_Saver = {};
        if (g_bGameEnds || platform::TerminationEndAtOnceBegun())
        {
            outcome = Outcome();
        }
        g_Ended.notify_all();
    }
    if (!outcome.empty())
    {
        WriteReport("%s", outcome.c_str());
    }
}

bool SaveUnderWay::Made(const std::string&)
{
    std::lock_guard lock(g_Mutex);
    return !ReplaceRefused();
}

bool SaveUnderWay::Replace(const std::function<bool()>& rename)
{
    // Under the lock: the save is given up either before the rename or after it.
    std::lock_guard lock(g_Mutex);
    g_bReplaced = !ReplaceRefused() && rename();
    return g_bReplaced;
}

void SaveUnderWay::Dropped()
{
}

void BeginGameEnd(bool atOnce)
{
    std::lock_guard lock(g_Mutex);
    g_bGameEnds = true;
    g_bEnding = g_bEnding || atOnce;
}

bool EndSaveUnderWay()
{
    std::unique_lock lock(g_Mutex);
    g_bGameEnds = true;
    g_bEnding = true;
    if (!g_bUnderWay)
    {
        return false;
    }
    if (g_Saver == std::this_thread::get_id())
    {
        const std::string outcome = Outcome();
        lock.unlock();
        if (!outcome.empty())
        {
            WriteReport("%s", outcome.c_str());
        }
        return false;
    }
    // Under the lock: before the save's own line.
    WriteReport("Save %s : under way as the game ends, waited for", g_strFile.c_str());
    g_Ended.wait(lock, [] { return !g_bUnderWay; });
    return true;
}

void AbandonSaveUnderWay()
{
    std::lock_guard lock(g_Mutex);
    g_bGameEnds = true;
    g_bEnding = true;
    g_bAbandoned = true;
    if (!g_bUnderWay || g_bTold || g_strFile.empty())
    {
        return;
    }
    // Told here from now on, not by the save as it returns: it can no longer replace the slot.
    g_bTold = true;
    g_strAbandoned = g_strFile;
    g_bAbandonedReplaced = g_bReplaced;
}

void TellAbandonedSave(const std::vector<EndWriteLine>& lines)
{
    std::string file;
    bool replaced = false;
    {
        std::lock_guard lock(g_Mutex);
        file = std::exchange(g_strAbandoned, {});
        replaced = g_bAbandonedReplaced;
    }
    if (file.empty())
    {
        return;
    }
    // The end's line of a slot left with its old file gives the reason too: the slot gets that one alone.
    if (!replaced && std::any_of(lines.begin(), lines.end(), [&file](const EndWriteLine& line)
                                 { return line.m_bLeftOld && line.m_strPath == file; }))
    {
        return;
    }
    WriteReportWithin(kEndAtOnceLogWait, "%s", OutcomeLine(file, replaced).c_str());
}

void ResetGameEndForTest()
{
    std::lock_guard lock(g_Mutex);
    if (g_bUnderWay)
    {
        return;
    }
    g_strFile.clear();
    g_bReplaced = false;
    g_bTold = false;
    g_bGameEnds = false;
    g_bEnding = false;
    g_bAbandoned = false;
    g_strAbandoned.clear();
}
