#include "common/services/LeftTemporaryFiles.h"

#include "common/services/Log.h"
#include "platform/core/TemporaryFiles.h"

int SweepLeftTemporaryFiles(const std::vector<std::string_view>& folders, const timespec& programStart)
{
    int count = 0;
    for (std::string_view folder : folders)
    {
        for (const std::string& file : platform::RemoveLeftTemporaryFiles(folder, programStart))
        {
            WriteReport("Remove %s : a temporary file left by a write that did not end", file.c_str());
            ++count;
        }
    }
    return count;
}
