#pragma once

// What a program does with the temporary files that an earlier copy of it
// left, killed while it wrote (platform/core/TemporaryFiles.h).

#include <ctime>
#include <string_view>
#include <vector>

// Removes the temporary files left in each folder (stored paths, their
// subfolders not looked into) that were last changed before the program's
// start and are open nowhere (platform::RemoveLeftTemporaryFiles), with a
// report line "Remove NAME : ..." for each. Called once the program holds its
// single-instance lock, with the folders that only this program writes into.
// The count removed.
int SweepLeftTemporaryFiles(const std::vector<std::string_view>& folders, const timespec& programStart);
