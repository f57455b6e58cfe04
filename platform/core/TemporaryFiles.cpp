#include "platform/core/TemporaryFiles.h"

#include "platform/core/Cp932.h"
#include "platform/core/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace platform
{
namespace
{

bool IsAsciiLetterOrDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsNumber(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool Before(const timespec& a, const timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// Whether a process has the file open: a descriptor of it in /proc that this
// process may read (its user's processes). Only asked for the few files left.
bool OpenInAProcess(dev_t device, ino_t inode)
{
    DIR* processes = ::opendir("/proc");
    if (!processes)
    {
        return false;
    }
    bool open = false;
    while (dirent* process = open ? nullptr : ::readdir(processes))
    {
        if (!IsNumber(process->d_name))
        {
            continue;
        }
        const std::string descriptors = std::string("/proc/") + process->d_name + "/fd";
        DIR* list = ::opendir(descriptors.c_str());
        if (!list)
        {
            continue; // another user's, or ended meanwhile
        }
        while (dirent* descriptor = ::readdir(list))
        {
            struct stat st;
            if (IsNumber(descriptor->d_name) && ::stat((descriptors + "/" + descriptor->d_name).c_str(), &st) == 0 &&
                st.st_dev == device && st.st_ino == inode)
            {
                open = true;
                break;
            }
        }
        ::closedir(list);
    }
    ::closedir(processes);
    return open;
}

// The names (UTF-8) of the folder's entries that have a temporary file's name, sorted.
std::vector<std::string> TemporaryNames(int folder)
{
    std::vector<std::string> names;
    const int listed = ::dup(folder);
    DIR* entries = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!entries)
    {
        if (listed >= 0)
        {
            ::close(listed);
        }
        return names;
    }
    while (dirent* entry = ::readdir(entries))
    {
        if (IsTemporaryFileName(entry->d_name))
        {
            names.emplace_back(entry->d_name);
        }
    }
    ::closedir(entries);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

bool IsTemporaryFileName(std::string_view name)
{
    if (name.size() <= kTemporaryFileMark.size() + kTemporaryFileUniqueLength)
    {
        return false; // no target's name before the mark
    }
    const std::size_t unique = name.size() - kTemporaryFileUniqueLength;
    return name.substr(unique - kTemporaryFileMark.size(), kTemporaryFileMark.size()) == kTemporaryFileMark &&
           std::all_of(name.begin() + unique, name.end(), IsAsciiLetterOrDigit);
}

timespec FileClockNow()
{
    // The coarse clock is the one the kernel stamps files with; the fine one
    // may run ahead of a stamp made after it.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return now;
}

std::vector<std::string> RemoveLeftTemporaryFiles(std::string_view storedFolder, const timespec& before)
{
    std::vector<std::string> removed;
    const int folder = ::open(DiskPath(storedFolder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
    {
        return removed;
    }
    for (const std::string& name : TemporaryNames(folder))
    {
        struct stat st;
        if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid() || !Before(st.st_mtim, before) || OpenInAProcess(st.st_dev, st.st_ino))
        {
            continue;
        }
        if (::unlinkat(folder, name.c_str(), 0) == 0)
        {
            removed.push_back(std::string(storedFolder) + "\\" + FromUtf8(name));
        }
    }
    ::close(folder);
    return removed;
}

} // namespace platform
