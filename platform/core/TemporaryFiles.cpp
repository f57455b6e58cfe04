#include "platform/core/TemporaryFiles.h"

#include "platform/core/Cp932.h"
#include "platform/core/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <unordered_set>

namespace platform
{
namespace
{

// Where the descriptors of the processes are read (SetProcessesFolder).
std::string g_strProcesses = "/proc";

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

// A file left in a folder: where it is and what it is.
struct LeftFile
{
    std::size_t m_nFolder; // its folder's index
    std::string m_strName; // UTF-8
    dev_t m_Device;
    ino_t m_Inode;
};

struct FileKey
{
    dev_t m_Device;
    ino_t m_Inode;
    bool operator==(const FileKey& other) const { return m_Device == other.m_Device && m_Inode == other.m_Inode; }
};

struct FileKeyHash
{
    std::size_t operator()(const FileKey& key) const
    {
        return std::hash<unsigned long long>()(static_cast<unsigned long long>(key.m_Inode) * 1000003u ^
                                               static_cast<unsigned long long>(key.m_Device));
    }
};

// Of the files given, those that a process has open: one walk through the
// descriptors in /proc that this process may read (its user's processes),
// however many files are asked for; it stops once all of them were seen.
// Nothing when it cannot tell: where this process cannot read even its own
// descriptors there (no /proc), any file may be open.
std::optional<std::unordered_set<FileKey, FileKeyHash>> OpenInAProcess(std::unordered_set<FileKey, FileKeyHash> files)
{
    std::unordered_set<FileKey, FileKeyHash> open;
    if (files.empty())
    {
        return open;
    }
    DIR* own = ::opendir((g_strProcesses + "/self/fd").c_str());
    if (!own)
    {
        return std::nullopt;
    }
    ::closedir(own);
    DIR* processes = ::opendir(g_strProcesses.c_str());
    if (!processes)
    {
        return std::nullopt;
    }
    while (dirent* process = files.empty() ? nullptr : ::readdir(processes))
    {
        if (!IsNumber(process->d_name))
        {
            continue;
        }
        const std::string descriptors = g_strProcesses + "/" + process->d_name + "/fd";
        DIR* list = ::opendir(descriptors.c_str());
        if (!list)
        {
            continue; // another user's, or ended meanwhile
        }
        while (dirent* descriptor = files.empty() ? nullptr : ::readdir(list))
        {
            struct stat st;
            if (!IsNumber(descriptor->d_name) || ::fstatat(::dirfd(list), descriptor->d_name, &st, 0) != 0)
            {
                continue;
            }
            const auto found = files.find(FileKey{st.st_dev, st.st_ino});
            if (found != files.end())
            {
                open.insert(*found);
                files.erase(found);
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

std::string_view TemporaryFileTarget(std::string_view name)
{
    return name.substr(0, name.size() - std::min(name.size(), kTemporaryFileMark.size() + kTemporaryFileUniqueLength));
}

std::vector<std::string> RemoveLeftTemporaryFiles(const std::vector<TemporaryFileFolder>& folders,
                                                  const timespec& before)
{
    // The folders stay open until the end, so that each file is removed from
    // the folder it was found in.
    std::vector<int> opened;
    std::vector<LeftFile> left;
    std::unordered_set<FileKey, FileKeyHash> keys;
    for (const TemporaryFileFolder& folder : folders)
    {
        const int fd = ::open(DiskPath(folder.m_strFolder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        opened.push_back(fd);
        if (fd < 0)
        {
            continue;
        }
        for (const std::string& name : TemporaryNames(fd))
        {
            struct stat st;
            if (!folder.m_IsOwnTarget || !folder.m_IsOwnTarget(TemporaryFileTarget(FromUtf8(name))) ||
                ::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
                st.st_uid != ::geteuid() || !Before(st.st_mtim, before))
            {
                continue;
            }
            left.push_back(LeftFile{opened.size() - 1, name, st.st_dev, st.st_ino});
            keys.insert(FileKey{st.st_dev, st.st_ino});
        }
    }
    const std::optional<std::unordered_set<FileKey, FileKeyHash>> open = OpenInAProcess(std::move(keys));
    if (!open)
    {
        left.clear(); // any of them may be a write under way
    }
    std::vector<std::string> removed;
    for (const LeftFile& file : left)
    {
        const int fd = opened[file.m_nFolder];
        struct stat st;
        // Still the file that was found (nothing took its name meanwhile), and open nowhere.
        if (open->count(FileKey{file.m_Device, file.m_Inode}) != 0 ||
            ::fstatat(fd, file.m_strName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_dev != file.m_Device ||
            st.st_ino != file.m_Inode)
        {
            continue;
        }
        if (::unlinkat(fd, file.m_strName.c_str(), 0) == 0)
        {
            removed.push_back(folders[file.m_nFolder].m_strFolder + "\\" + FromUtf8(file.m_strName));
        }
    }
    for (int fd : opened)
    {
        if (fd >= 0)
        {
            ::close(fd);
        }
    }
    return removed;
}

std::string SetProcessesFolder(std::string folder)
{
    std::swap(g_strProcesses, folder);
    return folder;
}

} // namespace platform
