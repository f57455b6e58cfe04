#include "game/engine/SaveUnderWay.h"

#include "common/services/Log.h"

#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{

std::mutex g_Mutex;
std::condition_variable g_Ended;
std::string g_strFile; // the save under way; "" while none is
std::thread::id g_Saver;
bool g_bLanded = false;
bool g_bEnding = false; // the game ends at once: no save starts any more
bool g_bAbandoned = false; // the save under way may no longer replace its slot
std::string g_strTemp;     // the temporary file (disk path) of the save under way; "" while it has none

} // namespace

SaveUnderWay::SaveUnderWay(std::string file)
{
    std::unique_lock lock(g_Mutex);
    g_Ended.wait(lock, [] { return g_strFile.empty() && !g_bEnding; });
    g_strFile = std::move(file);
    g_Saver = std::this_thread::get_id();
    g_bLanded = false;
}

SaveUnderWay::~SaveUnderWay()
{
    std::lock_guard lock(g_Mutex);
    g_strFile.clear();
    g_Saver = {};
    g_Ended.notify_all();
}

void SaveUnderWay::Landed()
{
    std::lock_guard lock(g_Mutex);
    g_bLanded = true;
}

bool SaveUnderWay::Made(const std::string& temp)
{
    std::lock_guard lock(g_Mutex);
    if (g_bAbandoned)
    {
        return false;
    }
    g_strTemp = temp;
    return true;
}

bool SaveUnderWay::Replace(const std::function<bool()>& rename)
{
    // Under the lock: the save is given up either before the rename or after it.
    std::lock_guard lock(g_Mutex);
    g_strTemp.clear();
    return !g_bAbandoned && rename();
}

void SaveUnderWay::Dropped()
{
    std::lock_guard lock(g_Mutex);
    g_strTemp.clear();
}

bool EndSaveUnderWay()
{
    std::unique_lock lock(g_Mutex);
    g_bEnding = true;
    if (g_strFile.empty())
    {
        return false;
    }
    const std::string file = g_strFile;
    if (g_Saver == std::this_thread::get_id())
    {
        WriteReport("Save %s : not saved: the game ended during the save", file.c_str());
        return false;
    }
    WriteReport("Save %s : under way as the game ends, waited for", file.c_str());
    g_Ended.wait(lock, [] { return g_strFile.empty(); });
    WriteReport(g_bLanded ? "Save %s : saved before the game ended" : "Save %s : not saved before the game ended",
                file.c_str());
    return true;
}

void AbandonSaveUnderWay()
{
    std::lock_guard lock(g_Mutex);
    g_bEnding = true;
    g_bAbandoned = true;
    if (g_strFile.empty())
    {
        return;
    }
    if (!g_strTemp.empty())
    {
        ::unlink(g_strTemp.c_str());
        g_strTemp.clear();
    }
    WriteReport(g_bLanded ? "Save %s : saved before the game ended" : "Save %s : not saved before the game ended",
                g_strFile.c_str());
}
