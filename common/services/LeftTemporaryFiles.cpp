/*
 * Keeps, per folder, the files the program writes, and uses that list to choose which left
 * temporary files platform::RemoveLeftTemporaryFiles may remove. AddWrittenFile and
 * AddWrittenExtension fill one WrittenFiles entry per folder, found by a comparison that folds
 * ASCII case only. SweepLeftTemporaryFiles hands each entry's Holds test to the platform layer as
 * that folder's filter and reports each file removed.
 */
#include "common/services/LeftTemporaryFiles.h"

#include "common/data/DataFile.h"
#include "common/services/Log.h"
#include "common/services/Paths.h"
#include "platform/core/Cp932.h"
#include "platform/core/TemporaryFiles.h"

#include <algorithm>

namespace
{

bool AsciiCaseEqual(std::string_view a, std::string_view b)
{
    // Only A to Z are folded; every other byte must match exactly.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// The returned reference points into the vector, so it stays good only until the next push_back
// into it.
WrittenFiles& FolderEntry(std::vector<WrittenFiles>& files, std::string_view storedFolder)
{
    auto found =
        std::find_if(files.begin(), files.end(),
                     [&](const WrittenFiles& entry) { return AsciiCaseEqual(entry.m_strFolder, storedFolder); });
    if (found != files.end())
    {
        return *found;
    }
    files.push_back(WrittenFiles{std::string(storedFolder), {}, {}});
    return files.back();
}

} // namespace

bool WrittenFiles::Holds(std::string_view name) const
{
    // A damaged copy's name is mapped back to its file's name, so the copy matches exactly where
    // its file does.
    const std::string_view original = DamagedCopyOriginal(name);
    auto same = [original](const std::string& own) { return AsciiCaseEqual(original, own); };
    if (std::any_of(m_Names.begin(), m_Names.end(), same))
    {
        return true;
    }
    std::string extension;
    // A name of nothing but its extension (".plt") is none that a save makes.
    if (!GetExtension(extension, original) || original.size() == extension.size() + 1)
    {
        return false;
    }
    return std::any_of(m_Extensions.begin(), m_Extensions.end(),
                       [&](const std::string& own) { return AsciiCaseEqual(extension, own); });
}

void AddWrittenFile(std::vector<WrittenFiles>& files, std::string_view storedPath)
{
    // The last separator that is no trail byte of a double-byte character.
    std::size_t separator = std::string_view::npos;
    // Stepping by whole CP932 characters keeps a trail byte equal to the backslash from being
    // taken as a separator.
    for (std::size_t i = 0; i < storedPath.size(); i += platform::Cp932CharLength(storedPath, i))
    {
        if (storedPath[i] == '\\')
        {
            separator = i;
        }
    }
    // With no separator the folder is "." and separator is npos, so separator + 1 wraps to 0 and
    // the whole path becomes the name.
    const std::string_view folder = separator == std::string_view::npos ? "." : storedPath.substr(0, separator);
    FolderEntry(files, folder).m_Names.emplace_back(storedPath.substr(separator + 1));
}

void AddWrittenExtension(std::vector<WrittenFiles>& files, std::string_view storedFolder, std::string_view extension)
{
    FolderEntry(files, storedFolder).m_Extensions.emplace_back(extension);
}

int SweepLeftTemporaryFiles(const std::vector<WrittenFiles>& files, const timespec& programStart)
{
    std::vector<platform::TemporaryFileFolder> folders;
    for (const WrittenFiles& folder : files)
    {
        // The filter refers to the entry in files, so files must outlive the
        // RemoveLeftTemporaryFiles call below.
        folders.push_back({folder.m_strFolder, [&folder](std::string_view target) { return folder.Holds(target); }});
    }
    int count = 0;
    for (const std::string& file : platform::RemoveLeftTemporaryFiles(folders, programStart))
    {
        WriteReport("Remove %s : a temporary file left by a write that did not end", file.c_str());
        ++count;
    }
    return count;
}
