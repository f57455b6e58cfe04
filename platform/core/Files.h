#pragma once

// The one place where stored project paths meet the disk.
//
// A stored path is CP932 text with '\\' separators, relative to the current
// folder (the project folder), as the data files and the code hold it. On disk
// it becomes UTF-8 with '/' separators; when a component does not exist with
// that exact spelling, the folder is searched for a name that differs only in
// letter case, since projects were authored on a case-insensitive file system.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{

// The UTF-8 path on disk for a stored path. Components that exist under another
// letter case take the name found on disk; the rest stay as given.
std::string DiskPath(std::string_view storedPath);

// The disk path made absolute (from the current folder) and plain: the stored
// paths that name one file by other spellings (a leading ".\\", '/' or '\\',
// doubled separators, "." and ".." steps, the letter case of what exists)
// give one text, so it serves to compare paths.
std::string AbsoluteDiskPath(std::string_view storedPath);

// True when a file or folder of that name exists.
bool PathExists(std::string_view storedPath);
bool IsFolder(std::string_view storedPath);
// True for a regular file (or a link to one) that its owner, group or others may execute.
bool IsExecutableFile(std::string_view storedPath);

// True for a path that starts at the root ('/' or '\\').
bool IsAbsolutePath(std::string_view path);

// The current folder as CP932 text ("" when it cannot be read).
std::string CurrentFolder();

// Reads a whole file. On failure returns false and, when asked, a reason.
bool ReadWholeFile(std::string_view storedPath, std::vector<unsigned char>& bytes, std::string* error = nullptr);

// Replaces a file without ever destroying the previous one: the bytes go to a
// temporary file in the same folder, every write is checked, the file is
// flushed to the disk and then renamed over the target. On any failure the
// temporary file is removed, the target is left as it was and false returned.
//
// Every atomic write (this one and WriteNewFile), from before its temporary
// file to the flush of its folder, is a write the end after a termination
// signal waits for (platform::TerminationWrite: the end at once's own writes
// too), and is known to this layer until it is over: once the end at once
// begins (GiveUpWritesUnderWay), a write under way renames nothing any more
// (it removes its temporary file if it ever returns; the next start's sweep
// removes it otherwise), and a write that starts on any thread but the end at
// once's is refused, the target left as it was.
bool WriteFileAtomically(std::string_view storedPath, const void* data, std::size_t size,
                         std::string* error = nullptr);

// What became of an atomic write, for a caller that tells a file whose new
// bytes are in place from one left with its old bytes, and one given up as
// the program ends (named by the end, platform::WritesAtTheEndToName) from
// one that failed.
enum class WriteResult
{
    Written,         // the new bytes are in place by the file's name and its folder flushed (or noted in a batch)
    FolderUnflushed, // the new bytes are in place by the file's name; the flush of its folder failed
    GivenUp,         // given up or refused as the program ends at once: the file keeps its old bytes
    Failed,          // not written (the reason in error): the file keeps its old bytes
};
// WriteFileAtomically, telling what became of the write (it answers true for Written and FolderUnflushed).
WriteResult WriteFileAtomicallyWithResult(std::string_view storedPath, const void* data, std::size_t size,
                                          std::string* error = nullptr);
// As WriteFileAtomicallyWithResult, but a file that holds these very bytes
// already is left as it is (Written): nothing is written, flushed or renamed,
// and no folder noted. A file that cannot be read, or holds other bytes, is
// written.
WriteResult WriteFileAtomicallyUnlessSame(std::string_view storedPath, const void* data, std::size_t size,
                                          std::string* error = nullptr);

// What became of a new file.
enum class NewFile
{
    Made,   // the file was made with all the bytes and flushed to the disk
    Taken,  // a file of that name was there already; it is untouched
    Failed, // nothing was made (the reason in error)
};

// Makes a file that must not be there yet, claiming its name atomically: of
// several programs that make one name at once, exactly one makes it and the
// others get Taken. The name only ever appears as a whole file flushed to the
// disk, and once made it is never removed here: the bytes are written and
// flushed under a temporary name, then linked to the name; where the file
// system cannot link, renamed to it with a rename that cannot replace; where
// that is refused too, renamed under a claim file made exclusively beside it
// (NAME.claim), which keeps programs that claim names this way from replacing
// each other's files. Nothing of its own is left behind on failure. The
// folder is flushed at once, within a FolderFlushBatch too: a copy kept of a
// file about to be replaced is on the disk before the replacement's rename
// can be.
NewFile WriteNewFile(std::string_view storedPath, const void* data, std::size_t size, std::string* error = nullptr);

// The calls by which WriteNewFile flushes its file and claims the name (and
// WriteFileAtomically flushes its file), by which both flush the folder
// after the name is in place, and by which both remove a temporary file they
// do not rename, each answering as the system call does (-1 and errno on
// failure). A test puts others in place to play a file system that cannot
// link, a flush that fails, a slow disk or one that never answers; every
// other caller leaves the system's.
struct NewFileCalls
{
    int (*m_pFlush)(int fd);
    int (*m_pLink)(const char* from, const char* to);
    int (*m_pRenameNoReplace)(const char* from, const char* to);
    int (*m_pFlushFolder)(int fd);
    int (*m_pRemove)(const char* path);
};
NewFileCalls SystemNewFileCalls();
// Puts calls in place for the writes that start afterwards and gives those
// that were. Only while no file is being written.
NewFileCalls SetNewFileCalls(const NewFileCalls& calls);

// While an object of this class lives, the atomic writes of its thread leave
// out the flush of the file's folder after the rename and note the folder
// instead; Flush (or the end of the object) then flushes each noted folder
// once. A tool that writes many files into a few folders so pays one folder
// flush per folder instead of one per file; each file itself is still flushed
// before its rename. Batches nest: an inner one flushes its own folders.
class FolderFlushBatch
{
public:
    FolderFlushBatch();
    ~FolderFlushBatch();
    FolderFlushBatch(const FolderFlushBatch&) = delete;
    FolderFlushBatch& operator=(const FolderFlushBatch&) = delete;

    // Flushes every folder noted so far, each once, as a write the end after a
    // termination signal waits for (TerminationWrite). False, with the reason
    // when asked, when one could not be flushed (the others still are).
    bool Flush(std::string* error = nullptr);
    // The folders (on disk) noted and not flushed yet, each once, in the order first noted.
    const std::vector<std::string>& PendingFolders() const { return m_Folders; }

    // The file layer's own, under its lock: a write renamed in the folder (a
    // disk path) is noted, with its place in the record of the end (-1:
    // none); each noted write without a place gets one.
    void NoteUnderLock(const std::string& folder, const std::string& storedPath, long record);
    void RecordUnderLock();

private:
    FolderFlushBatch* m_pOuter;
    std::vector<std::string> m_Folders;
    // Each write noted and not flushed yet: its folder, its stored path, its place in the record (-1: none).
    struct Noted
    {
        std::string m_strFolder;
        std::string m_strPath;
        long m_nRecord;
    };
    std::vector<Noted> m_Noted; // under the lock of the writes
};

// While an object of a class derived from this lives, the atomic writes of
// the thread that made it (WriteFileAtomically) tell it of their temporary
// file, rename it over their target only with its leave, and tell it when
// they give up before the rename. A program that ends at once from another
// thread can so leave the target as it was, even while the write is held in
// its flush.
class ReplaceGate
{
public:
    ReplaceGate();
    virtual ~ReplaceGate();
    ReplaceGate(const ReplaceGate&) = delete;
    ReplaceGate& operator=(const ReplaceGate&) = delete;

    // The temporary file (its disk path) is made. False: the write gives up
    // (the file is removed).
    virtual bool Made(const std::string& temp) = 0;
    // Runs the rename (which removes the temporary file when it fails) and
    // answers as it does, or answers false without it where the write may no
    // longer replace its target (the file is then removed). Either way the
    // temporary file is not the gate's to know of any more.
    virtual bool Replace(const std::function<bool()>& rename) = 0;
    // The write gave up before its rename; the temporary file is removed.
    virtual void Dropped() = 0;

private:
    ReplaceGate* m_pOuter;
};

// The end at once after a termination signal begins, or is cut at its bound
// (the deadline's thread calls it, any thread may): each atomic write under
// way that is not renaming now is given up, no rename made after; from now on
// only the end at once's own thread (platform::OnTerminationEndAtOnceThread)
// starts writes. A write already in its rename lands or fails as the rename
// does. It calls nothing that can wait on a disk and takes no lock held
// across such a call: a given-up write removes its temporary file itself if
// its call returns, and the next start's sweep removes it otherwise. For the
// life of the process.
void GiveUpWritesUnderWay();

// What became of an atomic write (WriteFileAtomically, WriteNewFile) that the
// record of the end holds (RecordWritesAtTheEnd).
enum class EndWriteState
{
    Writing,         // its new bytes are not in place: the file keeps its old bytes (a new file: none)
    Renaming,        // its rename (a new file: the claim of its name) is under way: old bytes or new, whole
    FolderFlush,     // its new bytes are in place by its name; the flush of its folder has not returned
    Written,         // its new bytes are in place by its name and its folder flushed
    FolderUnflushed, // its new bytes are in place by its name; the flush of its folder failed
    GivenUp,         // given up or refused as the program ended at once: the file keeps its old bytes
    Failed,          // not written (the reason with it): the file keeps its old bytes
    NotBegun,        // a save of several files had yet to write it (PendingWrites): the file keeps its old bytes
};

// One write of the record.
struct EndWrite
{
    // The file by its project path: the stored path it was given, without a
    // leading ".\\"; one inside the project folder (the current folder) given
    // absolute, as a file dialog gives it, relative to that folder.
    std::string m_strPath;
    bool m_bNewFile = false; // made by WriteNewFile (a copy of a damaged file kept, a name claimed)
    bool m_bNoOldFile = false; // no file had its name as its write began (a new file, one made by WriteNewFile)
    EndWriteState m_State = EndWriteState::Writing;
    std::string m_strReason; // why it failed (UTF-8)
};

// While an object of this class lives, the files it was given are the writes
// that a save of several files on its thread has yet to make (a table of the
// database queued behind another). The record of the end holds each one
// (NotBegun) until the first atomic write of it on the thread takes its
// place there, or the save passes it without a write (Pass, or the end of
// the object): an end that gives the save up names each file it had yet to
// write as left with its old bytes, as it names the one it gave up.
class PendingWrites
{
public:
    explicit PendingWrites(const std::vector<std::string>& storedPaths);
    ~PendingWrites();
    PendingWrites(const PendingWrites&) = delete;
    PendingWrites& operator=(const PendingWrites&) = delete;

    // The save is past the file: a write of it has begun (nothing changes), or none will (it is named no more).
    void Pass(std::string_view storedPath);

    // The file layer's own, under its lock: a write of the file (the stored
    // path) begins and takes its place in the record (-1: none) when the save
    // had yet to make it; each file without a place gets one.
    bool TakeUnderLock(std::string_view storedPath, long& record);
    void RecordUnderLock();

private:
    PendingWrites* m_pOuter;
    struct Pending
    {
        std::string m_strPath; // as the save gives it to the write
        std::string m_strName; // the project path (EndWrite)
        long m_nRecord;        // its place in the record (-1: none)
    };
    std::vector<Pending> m_Pending; // under the lock of the writes
};

// From now on (for the life of the process) the file layer keeps in memory
// the record of the end: each atomic write under way now, and each one that
// starts after, with what became of it (a write of a FolderFlushBatch noted
// and not flushed yet counts as under way, and so does one a save has yet to
// make until the end at once has begun). A program calls it as its end
// begins (the termination deadline starts it, and so does the end at once).
// Any thread; it makes no system call.
void RecordWritesAtTheEnd();
// The writes of the record that were not handed out before: each one under
// way, in the state it is in now (it is handed out again later), and each one
// that has ended, once. In the order they began. Any thread, whatever the
// writes' own threads wait on: it reads memory only, under a lock that no
// thread holds across a system call.
std::vector<EndWrite> WritesAtTheEndToName();

// Creates a folder and its missing parents. True when the folder exists afterwards.
bool CreateFolders(std::string_view storedPath);

// The names (CP932) of the entries of a folder, sorted; empty when it cannot be read.
std::vector<std::string> ListFolder(std::string_view storedFolder);

// Removes a file; true when it is gone afterwards.
bool RemoveFile(std::string_view storedPath);

// Text-mode output for the logs: every "\n" is written as CR LF.
enum class TextOpen
{
    CreateOrTruncate, // like fopen "wt"
    AppendToExisting, // like fopen "rt+" and a seek to the end: the file must exist
    AppendOrCreate,   // like fopen "at": made where it is missing, else written at its end
};
bool WriteTextFile(std::string_view storedPath, TextOpen how, std::string_view text);

} // namespace platform
