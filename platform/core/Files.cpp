#include "Files.h"

#include "Cp932.h"
#include "TemporaryFiles.h"
#include "TerminationDeadline.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
namespace
{

bool AsciiCaseEqual(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

bool Exists(const std::string& diskPath)
{
    struct stat st;
    return ::lstat(diskPath.c_str(), &st) == 0;
}

// The entry of a folder whose name equals the component but for letter case;
// the smallest such name when several do, "" when none does.
std::string FindCaseInsensitive(const std::string& folder, std::string_view component)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
    {
        return {};
    }
    std::string best;
    while (dirent* entry = ::readdir(dir))
    {
        std::string_view name = entry->d_name;
        if (AsciiCaseEqual(name, component) && (best.empty() || name < best))
        {
            best = name;
        }
    }
    ::closedir(dir);
    return best;
}

// Stored CP932 path to UTF-8 with '/' separators. The conversion comes first so
// that a 0x5C trail byte of a double-byte character is never taken for '\\'.
std::string ToSlashedUtf8(std::string_view storedPath)
{
    std::string path = ToUtf8(storedPath);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string ParentFolder(const std::string& diskPath)
{
    auto slash = diskPath.find_last_of('/');
    if (slash == std::string::npos)
    {
        return ".";
    }
    return slash == 0 ? "/" : diskPath.substr(0, slash);
}

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0)
    {
        ssize_t n = ::write(fd, data, size);
        if (n < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

mode_t NewFileMode()
{
    // The process umask, read without changing it (umask() would race with other threads).
    static const mode_t mask = [] {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
        {
            if (line.rfind("Umask:", 0) == 0)
            {
                return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
            }
        }
        return static_cast<mode_t>(022);
    }();
    return 0666 & ~mask;
}

void SetError(std::string* error, const std::string& what, int err)
{
    if (error)
    {
        *error = what + ": " + std::strerror(err);
    }
}

// The current folder on disk (UTF-8); "" when it cannot be read.
std::string CurrentDiskFolder()
{
    std::vector<char> buffer(4096);
    while (!::getcwd(buffer.data(), buffer.size()))
    {
        if (errno != ERANGE)
        {
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

} // namespace

std::string DiskPath(std::string_view storedPath)
{
    std::string path = ToSlashedUtf8(storedPath);
    if (path.empty() || Exists(path))
    {
        return path;
    }

    std::string resolved;
    std::size_t pos = 0;
    if (path[0] == '/')
    {
        resolved = "/";
        pos = 1;
    }
    bool matching = true; // once a component is missing, the rest cannot exist either
    while (pos <= path.size())
    {
        std::size_t end = path.find('/', pos);
        if (end == std::string::npos)
        {
            end = path.size();
        }
        std::string component = path.substr(pos, end - pos);
        if (!component.empty() || end < path.size())
        {
            std::string candidate = resolved;
            if (!candidate.empty() && candidate.back() != '/')
            {
                candidate += '/';
            }
            if (matching && !component.empty() && component != "." && component != ".." &&
                !Exists(candidate + component))
            {
                std::string found = FindCaseInsensitive(resolved, component);
                if (found.empty())
                {
                    matching = false;
                }
                else
                {
                    component = found;
                }
            }
            resolved = candidate + component;
        }
        pos = end + 1;
    }
    return resolved;
}

std::string AbsoluteDiskPath(std::string_view storedPath)
{
    std::filesystem::path path(DiskPath(storedPath));
    if (path.is_relative())
    {
        path = std::filesystem::path(CurrentDiskFolder()) / path;
    }
    return path.lexically_normal().string();
}

bool PathExists(std::string_view storedPath)
{
    return !storedPath.empty() && Exists(DiskPath(storedPath));
}

bool IsFolder(std::string_view storedPath)
{
    struct stat st;
    return !storedPath.empty() && ::stat(DiskPath(storedPath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsExecutableFile(std::string_view storedPath)
{
    struct stat st;
    return !storedPath.empty() && ::stat(DiskPath(storedPath).c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}

bool IsAbsolutePath(std::string_view path)
{
    return !path.empty() && (path[0] == '/' || path[0] == '\\');
}

std::string CurrentFolder()
{
    return FromUtf8(CurrentDiskFolder());
}

bool ReadWholeFile(std::string_view storedPath, std::vector<unsigned char>& bytes, std::string* error)
{
    std::string disk = DiskPath(storedPath);
    int fd = ::open(disk.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        SetError(error, "cannot open " + disk, errno);
        return false;
    }
    std::vector<unsigned char> data;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
    {
        data.reserve(static_cast<std::size_t>(st.st_size));
    }
    unsigned char buffer[65536];
    for (;;)
    {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            SetError(error, "cannot read " + disk, errno);
            ::close(fd);
            return false;
        }
        if (n == 0)
        {
            break;
        }
        data.insert(data.end(), buffer, buffer + n);
    }
    ::close(fd);
    bytes.swap(data);
    return true;
}

namespace
{

// The batch that the atomic writes of this thread note their folders in.
thread_local FolderFlushBatch* t_pFlushBatch = nullptr;
thread_local ReplaceGate* t_pReplaceGate = nullptr;
thread_local PendingWrites* t_pPendingWrites = nullptr;

int RenameNoReplace(const char* from, const char* to)
{
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

constexpr NewFileCalls kSystemNewFileCalls{::fsync, ::link, RenameNoReplace, ::fsync, ::unlink};
NewFileCalls g_NewFileCalls = kSystemNewFileCalls;

class WriteUnderWay;

// A write in the record of the end, with what only this layer needs.
struct RecordedWrite
{
    EndWrite m_Write;
    bool m_bHandedOut = false; // handed out once ended: not again
    bool m_bLeftOut = false;   // nothing to name: a new file's name was taken already
};

// The atomic writes under way, for the end at once that gives them up, and
// the record of the end. The lock is never held across a system call.
struct WritesUnderWay
{
    std::mutex m_Mutex;
    std::vector<WriteUnderWay*> m_Writes; // with a temporary file, not renaming or renamed yet
    std::vector<WriteUnderWay*> m_Live;   // every write from its start to its end
    std::vector<FolderFlushBatch*> m_Batches;
    std::vector<PendingWrites*> m_Pending;
    bool m_bGivenUp = false; // the end at once has begun: only its own thread starts writes
    bool m_bRecording = false;
    std::vector<RecordedWrite> m_Record;
};

// Never destroyed: the end at once may run while the process's own end destroys the static objects.
WritesUnderWay& Writes()
{
    static WritesUnderWay& writes = *new WritesUnderWay;
    return writes;
}

// Under the lock of the writes: a new write in the record; its place.
long Record(WritesUnderWay& writes, std::string_view storedPath, bool newFile, EndWriteState state,
            const std::string& reason = {}, bool noOldFile = false)
{
    RecordedWrite recorded;
    recorded.m_Write.m_strPath = storedPath;
    recorded.m_Write.m_bNewFile = newFile;
    recorded.m_Write.m_bNoOldFile = noOldFile;
    recorded.m_Write.m_State = state;
    recorded.m_Write.m_strReason = reason;
    writes.m_Record.push_back(std::move(recorded));
    return static_cast<long>(writes.m_Record.size()) - 1;
}

// The file by its project path, for the record of the end (EndWrite): a
// stored path without its leading ".\\"; an absolute one inside the current
// folder relative to it. On the thread of the write, before it is recorded.
std::string ProjectPath(std::string_view storedPath)
{
    if (!IsAbsolutePath(storedPath))
    {
        while (storedPath.size() > 2 && storedPath[0] == '.' && (storedPath[1] == '\\' || storedPath[1] == '/'))
        {
            storedPath.remove_prefix(2);
        }
        return std::string(storedPath);
    }
    std::string folder = CurrentDiskFolder();
    const std::string path = std::filesystem::path(ToSlashedUtf8(storedPath)).lexically_normal().string();
    if (folder.empty())
    {
        return std::string(storedPath);
    }
    if (folder.back() != '/')
    {
        folder += '/';
    }
    if (path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0)
    {
        return std::string(storedPath);
    }
    std::string relative = path.substr(folder.size());
    std::replace(relative.begin(), relative.end(), '/', '\\');
    return FromUtf8(relative);
}

// Removes a temporary file of a write: on the thread of the write itself,
// never under the lock of the writes (on a disk that stops answering the
// call does not return).
void RemoveTemporary(const std::string& temp)
{
    g_NewFileCalls.m_pRemove(temp.c_str());
}

// One atomic write from before its temporary file to its folder's flush: a
// write the end waits for, which the end at once can give up. The lock of
// the writes is never held across a call to the system nor while another
// lock is taken: the end at once takes it on the deadline's thread, which
// waits on nothing, under the deadline's own lock. The temporary
// file is the write's own to remove, given up or not. What became of the
// write is kept for the record of the end.
class WriteUnderWay
{
public:
    // noOldFile: there is no file by its name yet.
    WriteUnderWay(std::string_view storedPath, bool newFile, bool noOldFile = false)
        : m_strPath(storedPath), m_strName(ProjectPath(storedPath)), m_bNewFile(newFile),
          m_bNoOldFile(newFile || noOldFile)
    {
        WritesUnderWay& writes = Writes();
        std::lock_guard lock(writes.m_Mutex);
        writes.m_Live.push_back(this);
        // A write that a save of several files had yet to make takes the place it holds in the record.
        if (!m_bNewFile && t_pPendingWrites && t_pPendingWrites->TakeUnderLock(m_strPath, m_nRecord) && m_nRecord >= 0)
        {
            writes.m_Record[m_nRecord].m_Write.m_bNoOldFile = m_bNoOldFile;
            SetUnderLock(m_State);
        }
        else if (writes.m_bRecording)
        {
            m_nRecord = Record(writes, m_strName, m_bNewFile, m_State, {}, m_bNoOldFile);
        }
    }
    ~WriteUnderWay()
    {
        Remove();
        WritesUnderWay& writes = Writes();
        std::lock_guard lock(writes.m_Mutex);
        if (m_State == EndWriteState::Writing || m_State == EndWriteState::Renaming)
        {
            // Ended before its new bytes were in place.
            SetUnderLock(m_bGivenUp ? EndWriteState::GivenUp : EndWriteState::Failed, m_strReason);
        }
        writes.m_Live.erase(std::find(writes.m_Live.begin(), writes.m_Live.end(), this));
    }
    WriteUnderWay(const WriteUnderWay&) = delete;
    WriteUnderWay& operator=(const WriteUnderWay&) = delete;

    // The temporary file (disk path) is made. False, with the file removed,
    // when the write may not go on: the end at once has begun.
    bool Made(const std::string& temp)
    {
        {
            WritesUnderWay& writes = Writes();
            std::lock_guard lock(writes.m_Mutex);
            if (!writes.m_bGivenUp || OnTerminationEndAtOnceThread())
            {
                m_strTemp = temp;
                m_bTempLeft = true;
                writes.m_Writes.push_back(this);
                m_bListed = true;
                return true;
            }
            m_bGivenUp = true;
        }
        RemoveTemporary(temp);
        return false;
    }
    // The write ends before its rename (given up or not): its temporary file is removed.
    void Remove()
    {
        {
            std::lock_guard lock(Writes().m_Mutex);
            Unlist();
        }
        if (m_bTempLeft)
        {
            m_bTempLeft = false;
            RemoveTemporary(m_strTemp);
        }
    }
    // Runs the rename (which deals with the temporary file itself) unless the
    // write was given up; false, the rename never run and the temporary file
    // still to remove (Remove), when it was.
    bool Rename(const std::function<void()>& rename)
    {
        {
            std::lock_guard lock(Writes().m_Mutex);
            if (m_bGivenUp)
            {
                Unlist();
                return false;
            }
            m_bRenaming = true;
            SetUnderLock(EndWriteState::Renaming);
        }
        m_bTempLeft = false;
        // Outside the lock: a rename held by the disk holds up no end at once.
        rename();
        std::lock_guard lock(Writes().m_Mutex);
        Unlist();
        return true;
    }
    // Under the lock of the writes: the end at once gives the write up unless
    // it renames now. Nothing is removed here: the write removes its
    // temporary file if it ever returns, the next start's sweep otherwise.
    void GiveUp()
    {
        if (!m_bRenaming)
        {
            m_bGivenUp = true;
            SetUnderLock(EndWriteState::GivenUp);
        }
    }
    // What became of the write so far (the reason for Failed, UTF-8).
    void Set(EndWriteState state, const std::string& reason = {})
    {
        std::lock_guard lock(Writes().m_Mutex);
        SetUnderLock(state, reason);
    }
    // Given up or refused as the program ends at once.
    bool Given()
    {
        std::lock_guard lock(Writes().m_Mutex);
        return m_bGivenUp || m_State == EndWriteState::GivenUp;
    }
    // A new file's name was taken already: nothing of it to name.
    void LeaveOut()
    {
        std::lock_guard lock(Writes().m_Mutex);
        m_State = EndWriteState::Failed;
        if (m_nRecord >= 0)
        {
            Writes().m_Record[m_nRecord].m_bLeftOut = true;
        }
    }
    // Under the lock of the writes: the write gets its place in the record, unless it has one.
    void RecordUnderLock()
    {
        if (m_nRecord < 0 && !m_bNoted)
        {
            m_nRecord = Record(Writes(), m_strName, m_bNewFile, m_State, m_strReason, m_bNoOldFile);
        }
    }
    // Under the lock of the writes: renamed, the write leaves its folder's
    // flush to the batch, which keeps its place in the record from now on.
    void NoteInBatch(FolderFlushBatch& batch, const std::string& folder)
    {
        batch.NoteUnderLock(folder, m_strName, m_nRecord);
        m_bNoted = true;
        m_nRecord = -1;
    }

private:
    // Under the lock of the writes.
    void Unlist()
    {
        if (m_bListed)
        {
            std::vector<WriteUnderWay*>& list = Writes().m_Writes;
            list.erase(std::find(list.begin(), list.end(), this));
            m_bListed = false;
        }
    }
    // Under the lock of the writes.
    void SetUnderLock(EndWriteState state, const std::string& reason = {})
    {
        m_State = state;
        if (!reason.empty())
        {
            m_strReason = reason;
        }
        if (m_nRecord >= 0)
        {
            EndWrite& write = Writes().m_Record[m_nRecord].m_Write;
            write.m_State = state;
            write.m_strReason = m_strReason;
        }
    }

    TerminationWrite m_Write;
    std::string m_strPath;
    std::string m_strName; // its project path, for the record
    bool m_bNewFile;
    bool m_bNoOldFile; // no file had its name as the write began
    std::string m_strTemp;
    bool m_bTempLeft = false; // the temporary file is there and the write's to remove (its own thread only)
    bool m_bListed = false;
    bool m_bRenaming = false;
    bool m_bGivenUp = false;
    bool m_bNoted = false; // its folder's flush is a batch's
    EndWriteState m_State = EndWriteState::Writing;
    std::string m_strReason;
    long m_nRecord = -1;
};

// Flushes a folder's entries (a rename in it) to the disk. False, with the reason, when it cannot.
bool FlushFolder(const std::string& folder, std::string* reason = nullptr)
{
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
    {
        if (reason)
        {
            *reason = "cannot open the folder " + folder;
        }
        return false;
    }
    bool flushed = g_NewFileCalls.m_pFlushFolder(dirFd) == 0;
    if (!flushed && reason)
    {
        *reason = "cannot flush the folder " + folder;
    }
    int err = errno;
    ::close(dirFd);
    errno = err;
    return flushed;
}

// Writes the bytes into a file of its own and flushes it; closes it. False, with errno set, on any failure.
bool WriteAndFlush(int fd, const void* data, std::size_t size, int (*flush)(int))
{
    bool ok = WriteAll(fd, static_cast<const char*>(data), size) && flush(fd) == 0;
    int err = errno;
    if (::close(fd) != 0 && ok)
    {
        return false;
    }
    errno = err;
    return ok;
}

// Writes the bytes into a new temporary file beside the target (a disk path)
// with the mode given, flushed to the disk and closed. Its disk path; empty,
// with nothing left behind and the reason when asked, on any failure.
std::string WriteFlushedTemporary(const std::string& target, mode_t mode, const void* data, std::size_t size,
                                  int (*flush)(int), std::string* error, WriteUnderWay& write,
                                  ReplaceGate* gate = nullptr)
{
    // The name that RemoveLeftTemporaryFiles knows a left file by.
    std::string temp = target + std::string(kTemporaryFileMark) + std::string(kTemporaryFileUniqueLength, 'X');
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
    {
        const int err = errno;
        write.Set(EndWriteState::Failed, "cannot create a file beside it: " + std::string(std::strerror(err)));
        SetError(error, "cannot create a file beside " + target, err);
        return {};
    }
    if (!write.Made(temp) || (gate && !gate->Made(temp)))
    {
        ::close(fd);
        write.Remove();
        write.Set(EndWriteState::GivenUp);
        SetError(error, "cannot write " + target + ": the program is ending", ECANCELED);
        return {};
    }
    if (::fchmod(fd, mode) != 0)
    {
        int err = errno;
        ::close(fd);
        errno = err;
        fd = -1;
    }
    if (fd < 0 || !WriteAndFlush(fd, data, size, flush))
    {
        int err = errno;
        write.Remove();
        if (gate)
        {
            gate->Dropped();
        }
        write.Set(EndWriteState::Failed, std::strerror(err));
        SetError(error, "cannot write " + target, err);
        return {};
    }
    return temp;
}

} // namespace

WriteResult WriteFileAtomicallyWithResult(std::string_view storedPath, const void* data, std::size_t size,
                                          std::string* error)
{
    std::string target = DiskPath(storedPath);
    if (target.empty())
    {
        SetError(error, "empty file name", EINVAL);
        return WriteResult::Failed;
    }
    struct stat st;
    const bool there = ::stat(target.c_str(), &st) == 0;
    const mode_t mode = there ? (st.st_mode & 07777) : NewFileMode();
    ReplaceGate* gate = t_pReplaceGate;
    WriteUnderWay write(storedPath, false, !there);
    const std::string temp =
        WriteFlushedTemporary(target, mode, data, size, g_NewFileCalls.m_pFlush, error, write, gate);
    if (temp.empty())
    {
        return write.Given() ? WriteResult::GivenUp : WriteResult::Failed;
    }
    int err = 0;
    auto rename = [&]
    {
        bool renamed = false;
        write.Rename(
            [&]
            {
                renamed = ::rename(temp.c_str(), target.c_str()) == 0;
                if (!renamed)
                {
                    err = errno;
                    RemoveTemporary(temp);
                }
            });
        return renamed;
    };
    if (!(gate ? gate->Replace(rename) : rename()))
    {
        if (err == 0)
        {
            // Refused by the gate or given up: the program ends at once.
            write.Remove();
            write.Set(EndWriteState::GivenUp);
            SetError(error, "cannot write " + target + ": the program is ending", ECANCELED);
            return WriteResult::GivenUp;
        }
        write.Set(EndWriteState::Failed, "cannot rename it into place: " + std::string(std::strerror(err)));
        SetError(error, "cannot write " + target, err);
        return WriteResult::Failed;
    }

    // The new bytes are in place: make the rename itself durable, now, or
    // once for the folder at the end of a batch.
    WriteResult result = WriteResult::Written;
    write.Set(EndWriteState::FolderFlush);
    if (t_pFlushBatch)
    {
        std::lock_guard lock(Writes().m_Mutex);
        write.NoteInBatch(*t_pFlushBatch, ParentFolder(target));
    }
    else if (std::string reason; !FlushFolder(ParentFolder(target), &reason))
    {
        const int err = errno;
        write.Set(EndWriteState::FolderUnflushed);
        SetError(error, reason, err);
        result = WriteResult::FolderUnflushed;
    }
    else
    {
        write.Set(EndWriteState::Written);
    }
    return result;
}

bool WriteFileAtomically(std::string_view storedPath, const void* data, std::size_t size, std::string* error)
{
    const WriteResult result = WriteFileAtomicallyWithResult(storedPath, data, size, error);
    return result == WriteResult::Written || result == WriteResult::FolderUnflushed;
}

namespace
{

// A write left out as the file holds its bytes already. For the record of the
// end, a file whose last write there did not put its bytes in place (given
// up, failed) holds them all the same: it is written. A file with no write
// there, or whose last write is in place, needs no word more.
void RecordInPlaceAlready(std::string_view storedPath)
{
    const std::string name = ProjectPath(storedPath);
    WritesUnderWay& writes = Writes();
    std::lock_guard lock(writes.m_Mutex);
    if (!writes.m_bRecording)
    {
        return;
    }
    for (auto recorded = writes.m_Record.rbegin(); recorded != writes.m_Record.rend(); ++recorded)
    {
        if (recorded->m_Write.m_strPath != name || recorded->m_bLeftOut)
        {
            continue;
        }
        const EndWriteState state = recorded->m_Write.m_State;
        if (state == EndWriteState::GivenUp || state == EndWriteState::Failed)
        {
            Record(writes, name, false, EndWriteState::Written);
        }
        return;
    }
}

} // namespace

WriteResult WriteFileAtomicallyUnlessSame(std::string_view storedPath, const void* data, std::size_t size, std::string* error)
{
    struct stat st;
    const std::string disk = DiskPath(storedPath);
    if (!disk.empty() && ::stat(disk.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<std::size_t>(st.st_size) == size)
    {
        std::vector<unsigned char> held;
        if (ReadWholeFile(storedPath, held) && held.size() == size &&
            (size == 0 || std::memcmp(held.data(), data, size) == 0))
        {
            RecordInPlaceAlready(storedPath);
            return WriteResult::Written;
        }
    }
    return WriteFileAtomicallyWithResult(storedPath, data, size, error);
}

namespace
{

// What link answers on a file system that cannot link.
bool LinkUnsupported(int err)
{
    return err == EPERM || err == ENOTSUP || err == EOPNOTSUPP || err == ENOSYS || err == EMLINK || err == EXDEV;
}

// What a rename that cannot replace answers where the file system does not
// offer it (EINVAL: network file systems among others) or the kernel lacks it.
bool RenameNoReplaceUnsupported(int err)
{
    return err == EINVAL || err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP;
}

// What a claim of a name ends in: Made, Taken, or an error number for Failed;
// and whether the temporary file was renamed to the name (else it is still there).
struct Claim
{
    NewFile result;
    int err;
    bool renamed;
};

// The last way to claim a name, where neither a link nor a rename that cannot
// replace can be made: the name is claimed by a file NAME.claim made with an
// exclusive create, and the whole file renamed to the name while no file is
// there. The name still only ever appears whole and flushed, and is never
// removed; and of the programs that claim names this way, none replaces
// another's file. What it cannot guard against is a program that writes the
// name some other way while the claim is held. A program that ends while it
// holds a claim leaves NAME.claim behind, and the name is then passed over
// (Taken) by the next ones.
Claim ClaimWithClaimFile(const std::string& temp, const std::string& target)
{
    const std::string claimName = target + ".claim";
    int fd = ::open(claimName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NewFileMode());
    if (fd < 0)
    {
        return errno == EEXIST ? Claim{NewFile::Taken, 0, false} : Claim{NewFile::Failed, errno, false};
    }
    ::close(fd);
    Claim claim{NewFile::Made, 0, true};
    if (Exists(target))
    {
        claim = {NewFile::Taken, 0, false};
    }
    else if (::rename(temp.c_str(), target.c_str()) != 0)
    {
        claim = {NewFile::Failed, errno, false};
    }
    ::unlink(claimName.c_str());
    return claim;
}

// Gives a whole, flushed temporary file the name, if no file has it: by a
// link, else by a rename that cannot replace, else under a claim file.
Claim ClaimName(const std::string& temp, const std::string& target)
{
    if (g_NewFileCalls.m_pLink(temp.c_str(), target.c_str()) == 0)
    {
        return {NewFile::Made, 0, false};
    }
    int err = errno;
    if (!LinkUnsupported(err))
    {
        return {err == EEXIST ? NewFile::Taken : NewFile::Failed, err, false};
    }
    if (g_NewFileCalls.m_pRenameNoReplace(temp.c_str(), target.c_str()) == 0)
    {
        return {NewFile::Made, 0, true};
    }
    err = errno;
    if (!RenameNoReplaceUnsupported(err))
    {
        return {err == EEXIST ? NewFile::Taken : NewFile::Failed, err, false};
    }
    return ClaimWithClaimFile(temp, target);
}

} // namespace

NewFileCalls SystemNewFileCalls()
{
    return kSystemNewFileCalls;
}

NewFileCalls SetNewFileCalls(const NewFileCalls& calls)
{
    NewFileCalls previous = g_NewFileCalls;
    g_NewFileCalls = calls;
    return previous;
}

NewFile WriteNewFile(std::string_view storedPath, const void* data, std::size_t size, std::string* error)
{
    std::string target = DiskPath(storedPath);
    if (target.empty())
    {
        SetError(error, "empty file name", EINVAL);
        return NewFile::Failed;
    }
    if (Exists(target))
    {
        return NewFile::Taken;
    }
    WriteUnderWay write(storedPath, true);
    const std::string temp =
        WriteFlushedTemporary(target, NewFileMode(), data, size, g_NewFileCalls.m_pFlush, error, write);
    if (temp.empty())
    {
        return NewFile::Failed;
    }
    Claim claim{NewFile::Failed, 0, false};
    auto claimName = [&]
    {
        claim = ClaimName(temp, target);
        if (!claim.renamed)
        {
            RemoveTemporary(temp);
        }
    };
    if (!write.Rename(claimName))
    {
        SetError(error, "cannot make " + target + ": the program is ending", ECANCELED);
        return NewFile::Failed;
    }
    switch (claim.result)
    {
    case NewFile::Made:
        // At once, in a batch too: the file is often the copy of one about to
        // be replaced, and must be on the disk before that replacement is.
        write.Set(EndWriteState::FolderFlush);
        write.Set(FlushFolder(ParentFolder(target)) ? EndWriteState::Written : EndWriteState::FolderUnflushed);
        break;
    case NewFile::Taken:
        write.LeaveOut();
        break;
    case NewFile::Failed:
        write.Set(EndWriteState::Failed, "cannot make it: " + std::string(std::strerror(claim.err)));
        SetError(error, "cannot make " + target, claim.err);
        break;
    }
    return claim.result;
}

namespace
{

// Under the lock of the writes: every write under way, and every one a batch
// has noted and not flushed, gets its place in the record.
void StartRecordUnderLock(WritesUnderWay& writes)
{
    if (writes.m_bRecording)
    {
        return;
    }
    writes.m_bRecording = true;
    for (WriteUnderWay* write : writes.m_Live)
    {
        write->RecordUnderLock();
    }
    for (FolderFlushBatch* batch : writes.m_Batches)
    {
        batch->RecordUnderLock();
    }
    for (PendingWrites* pending : writes.m_Pending)
    {
        pending->RecordUnderLock();
    }
}

} // namespace

void RecordWritesAtTheEnd()
{
    WritesUnderWay& writes = Writes();
    std::lock_guard lock(writes.m_Mutex);
    StartRecordUnderLock(writes);
}

std::vector<EndWrite> WritesAtTheEndToName()
{
    WritesUnderWay& writes = Writes();
    std::lock_guard lock(writes.m_Mutex);
    std::vector<EndWrite> named;
    for (RecordedWrite& recorded : writes.m_Record)
    {
        if (recorded.m_bHandedOut || recorded.m_bLeftOut)
        {
            continue;
        }
        // A write a save had yet to make is under way until the end at once has begun: none begins after.
        const EndWriteState state = recorded.m_Write.m_State;
        recorded.m_bHandedOut = state != EndWriteState::Writing && state != EndWriteState::Renaming &&
                                state != EndWriteState::FolderFlush &&
                                (state != EndWriteState::NotBegun || writes.m_bGivenUp);
        named.push_back(recorded.m_Write);
    }
    return named;
}

void GiveUpWritesUnderWay()
{
    WritesUnderWay& writes = Writes();
    std::lock_guard lock(writes.m_Mutex);
    StartRecordUnderLock(writes);
    writes.m_bGivenUp = true;
    for (WriteUnderWay* write : writes.m_Writes)
    {
        write->GiveUp();
    }
}

ReplaceGate::ReplaceGate() : m_pOuter(t_pReplaceGate)
{
    t_pReplaceGate = this;
}

ReplaceGate::~ReplaceGate()
{
    t_pReplaceGate = m_pOuter;
}

PendingWrites::PendingWrites(const std::vector<std::string>& storedPaths) : m_pOuter(t_pPendingWrites)
{
    std::vector<Pending> pending;
    for (const std::string& path : storedPaths)
    {
        pending.push_back({path, ProjectPath(path), -1});
    }
    t_pPendingWrites = this;
    WritesUnderWay& writes = Writes();
    std::lock_guard lock(writes.m_Mutex);
    m_Pending.swap(pending);
    writes.m_Pending.push_back(this);
    if (writes.m_bRecording)
    {
        RecordUnderLock();
    }
}

PendingWrites::~PendingWrites()
{
    t_pPendingWrites = m_pOuter;
    WritesUnderWay& writes = Writes();
    std::lock_guard lock(writes.m_Mutex);
    for (const Pending& pending : m_Pending)
    {
        if (pending.m_nRecord >= 0)
        {
            writes.m_Record[pending.m_nRecord].m_bLeftOut = true;
        }
    }
    writes.m_Pending.erase(std::find(writes.m_Pending.begin(), writes.m_Pending.end(), this));
}

void PendingWrites::Pass(std::string_view storedPath)
{
    WritesUnderWay& writes = Writes();
    std::lock_guard lock(writes.m_Mutex);
    long record = -1;
    if (TakeUnderLock(storedPath, record) && record >= 0)
    {
        writes.m_Record[record].m_bLeftOut = true;
    }
}

bool PendingWrites::TakeUnderLock(std::string_view storedPath, long& record)
{
    const auto pending = std::find_if(m_Pending.begin(), m_Pending.end(),
                                      [storedPath](const Pending& file) { return file.m_strPath == storedPath; });
    if (pending == m_Pending.end())
    {
        return false;
    }
    record = pending->m_nRecord;
    m_Pending.erase(pending);
    return true;
}

void PendingWrites::RecordUnderLock()
{
    for (Pending& pending : m_Pending)
    {
        if (pending.m_nRecord < 0)
        {
            pending.m_nRecord = Record(Writes(), pending.m_strName, false, EndWriteState::NotBegun);
        }
    }
}

FolderFlushBatch::FolderFlushBatch() : m_pOuter(t_pFlushBatch)
{
    t_pFlushBatch = this;
    WritesUnderWay& writes = Writes();
    std::lock_guard lock(writes.m_Mutex);
    writes.m_Batches.push_back(this);
}

FolderFlushBatch::~FolderFlushBatch()
{
    Flush();
    t_pFlushBatch = m_pOuter;
    WritesUnderWay& writes = Writes();
    std::lock_guard lock(writes.m_Mutex);
    writes.m_Batches.erase(std::find(writes.m_Batches.begin(), writes.m_Batches.end(), this));
}

void FolderFlushBatch::NoteUnderLock(const std::string& folder, const std::string& storedPath, long record)
{
    if (std::find(m_Folders.begin(), m_Folders.end(), folder) == m_Folders.end())
    {
        m_Folders.push_back(folder);
    }
    m_Noted.push_back({folder, storedPath, record});
}

void FolderFlushBatch::RecordUnderLock()
{
    WritesUnderWay& writes = Writes();
    for (Noted& noted : m_Noted)
    {
        if (noted.m_nRecord < 0)
        {
            noted.m_nRecord = Record(writes, noted.m_strPath, false, EndWriteState::FolderFlush);
        }
    }
}

bool FolderFlushBatch::Flush(std::string* error)
{
    if (m_Folders.empty())
    {
        return true;
    }
    // Part of the writes that noted the folders, which the end waits for.
    TerminationWrite write;
    bool flushed = true;
    for (const std::string& folder : m_Folders)
    {
        std::string reason;
        const bool done = FlushFolder(folder, &reason);
        if (!done && flushed)
        {
            flushed = false;
            SetError(error, reason, errno);
        }
        // What became of the writes noted in the folder.
        WritesUnderWay& writes = Writes();
        std::lock_guard lock(writes.m_Mutex);
        for (auto noted = m_Noted.begin(); noted != m_Noted.end();)
        {
            if (noted->m_strFolder != folder)
            {
                ++noted;
                continue;
            }
            if (noted->m_nRecord >= 0)
            {
                writes.m_Record[noted->m_nRecord].m_Write.m_State =
                    done ? EndWriteState::Written : EndWriteState::FolderUnflushed;
            }
            noted = m_Noted.erase(noted);
        }
    }
    m_Folders.clear();
    return flushed;
}

bool CreateFolders(std::string_view storedPath)
{
    std::string path = DiskPath(storedPath);
    for (std::size_t pos = 1; pos <= path.size(); ++pos)
    {
        if (pos == path.size() || path[pos] == '/')
        {
            std::string prefix = path.substr(0, pos);
            if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST)
            {
                return false;
            }
        }
    }
    return IsFolder(storedPath);
}

std::vector<std::string> ListFolder(std::string_view storedFolder)
{
    std::vector<std::string> names;
    std::string disk = storedFolder.empty() ? std::string(".") : DiskPath(storedFolder);
    DIR* dir = ::opendir(disk.c_str());
    if (!dir)
    {
        return names;
    }
    while (dirent* entry = ::readdir(dir))
    {
        std::string_view name = entry->d_name;
        if (name != "." && name != "..")
        {
            names.push_back(FromUtf8(name));
        }
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

bool RemoveFile(std::string_view storedPath)
{
    std::string disk = DiskPath(storedPath);
    return ::unlink(disk.c_str()) == 0 || errno == ENOENT;
}

bool WriteTextFile(std::string_view storedPath, TextOpen how, std::string_view text)
{
    std::string disk = DiskPath(storedPath);
    int flags = O_WRONLY | O_CLOEXEC;
    switch (how)
    {
    case TextOpen::CreateOrTruncate:
        flags |= O_CREAT | O_TRUNC;
        break;
    case TextOpen::AppendToExisting:
        flags |= O_APPEND;
        break;
    case TextOpen::AppendOrCreate:
        flags |= O_CREAT | O_APPEND;
        break;
    }
    int fd = ::open(disk.c_str(), flags, NewFileMode());
    if (fd < 0)
    {
        return false;
    }
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text)
    {
        if (c == '\n')
        {
            out += '\r';
        }
        out += c;
    }
    bool ok = WriteAll(fd, out.data(), out.size());
    return ::close(fd) == 0 && ok;
}

} // namespace platform
