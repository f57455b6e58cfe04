#pragma once

// The temporary files of the atomic writes (Files.h): a write puts its bytes
// into "TARGET.tmp-XXXXXX" beside its target (the six X made unique) and
// renames that over the target, or removes it when it fails. A program killed
// while it writes leaves that file behind; the next copy of the same program
// removes what is left in the folders that it writes into.

#include <cstddef>
#include <ctime>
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

// Removes the temporary files that writes of a program which ended before
// them left in a folder (a stored path; its subfolders are not looked into):
// the entries with a temporary file's name that are regular files (not
// links), owned by this process's user, last changed before the moment given
// (FileClockNow's clock) and open in no process whose descriptors this one
// may read (a write still under way in a copy that holds no lock). Their
// stored paths (the folder as given, '\\' and the name in CP932), sorted;
// nothing when the folder is not there.
//
// Only for a program that knows no other copy of it writes into the folder
// now, and with the folders that only it writes into: it cannot tell whose
// write left a file.
std::vector<std::string> RemoveLeftTemporaryFiles(std::string_view storedFolder, const timespec& before);

} // namespace platform
