#pragma once

// What a program does with the temporary files that an earlier copy of it
// left, killed while it wrote (platform/core/TemporaryFiles.h).

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

// The files a program writes into one folder of its project: those named,
// and those of the extensions (any name), with the copies of each kept as
// damaged (DamagedCopyOriginal). Names and extensions are CP932, the letter
// case aside, as the file layer finds a file under another case.
struct WrittenFiles
{
    std::string m_strFolder;               // a stored path
    std::vector<std::string> m_Names;      // no folder in them
    std::vector<std::string> m_Extensions; // what follows the last '.'

    // Whether a file of the folder (its name, no folder in it) is one of them.
    bool Holds(std::string_view name) const;
};

// Adds a file (a stored path) to its folder's entry, made when it is not there.
void AddWrittenFile(std::vector<WrittenFiles>& files, std::string_view storedPath);
// Adds the files of an extension in a folder (a stored path).
void AddWrittenExtension(std::vector<WrittenFiles>& files, std::string_view storedFolder, std::string_view extension);

// Removes the temporary files left in each folder (its subfolders not looked
// into) by writes of the folder's files, last changed before the program's
// start and open nowhere (platform::RemoveLeftTemporaryFiles), with a report
// line "Remove NAME : ..." for each; a temporary file of any other name stays.
// Called once the program holds its single-instance lock and has found its
// project in the current folder, before it writes. The count removed.
int SweepLeftTemporaryFiles(const std::vector<WrittenFiles>& files, const timespec& programStart);
