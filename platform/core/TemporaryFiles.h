#pragma once

// The temporary files of the atomic writes (Files.h): a write puts its bytes
// into "TARGET.tmp-XXXXXX" beside its target (the six X made unique) and
// renames that over the target, or removes it when it fails. A program killed
// while it writes leaves that file behind; the next copy of the same program
// removes what its writes left in the folders that it writes into.

#include <cstddef>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{

// What follows the target's name in a temporary file's name, and the count of
// letters and digits that make the name unique after it.
inline constexpr std::string_view kTemporaryFileMark = ".tmp-";
inline constexpr std::size_t kTemporaryFileUniqueLength = 6;

// Whether a name (of a folder's entry, no folder in it) is a temporary file's
// as the atomic writes make them: a target's name, the mark and exactly six
// ASCII letters or digits.
bool IsTemporaryFileName(std::string_view name);

// Now, on the clock the file system stamps a file's times with: a file
// changed after this moment is never stamped before it.
timespec FileClockNow();

// A folder whose left temporary files a program removes, and which of them
// are its own: those whose target's name (CP932, no folder in it) the test
// accepts.
struct TemporaryFileFolder
{
    std::string m_strFolder; // a stored path
    std::function<bool(std::string_view target)> m_IsOwnTarget;
};

// The target's name in a temporary file's name (IsTemporaryFileName): what
// comes before the mark and the six letters or digits.
std::string_view TemporaryFileTarget(std::string_view name);

// Removes the temporary files that writes of a program which ended before
// them left in the folders (their subfolders are not looked into): the
// entries with a temporary file's name whose target the folder's test takes
// for the program's own, that are regular files (not links), owned by this
// process's user, last changed before the moment given (FileClockNow's
// clock) and open in no process whose descriptors this one may read (a write
// still under way in a copy that holds no lock). Where it cannot tell which
// files are open (no /proc), it removes none. The descriptors of the
// processes are looked through once for all the files found. Their stored
// paths (the folder as given, '\\' and the name in CP932), sorted in each
// folder, the folders in the order given; nothing of a folder that is not
// there.
//
// Only for a program that knows no other copy of it writes into the folders
// now, and with the files that only it writes: it cannot tell whose write
// left a file, only that its target is one of those.
std::vector<std::string> RemoveLeftTemporaryFiles(const std::vector<TemporaryFileFolder>& folders,
                                                  const timespec& before);

// The folder in which RemoveLeftTemporaryFiles reads the processes'
// descriptors ("/proc"); gives the one before. A test puts another in place
// to play a system without /proc; every other caller leaves it.
std::string SetProcessesFolder(std::string folder);

} // namespace platform
