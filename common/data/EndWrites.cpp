/*
 * Turns the file layer's record of the writes made as the program ends into EndWriteLine entries,
 * then sends them to the error stream or the report log. EndWriteLines goes through the writes in
 * record order, keeps only the last one for each path and maps it through Line by its state. It
 * also adds a left-old line for a damaged file whose copy was kept but whose own save never
 * appears after it. The output functions only consume those lines: the error stream takes
 * non-empty m_strError, the report log takes every m_strLog, and LogEndWritesInPlace logs only
 * files not left old.
 */
#include "common/data/EndWrites.h"

#include "common/data/DataFile.h"
#include "common/services/Log.h"
#include "platform/core/Cp932.h"
#include "platform/core/Files.h"
#include "platform/core/TerminationDeadline.h"

#include <algorithm>

namespace
{

using platform::EndWriteState;

// The line of a file the end left with its old bytes.
EndWriteLine LeftOld(const std::string& path, const std::string& why)
{
    // A left-old line carries one text twice: as the error-stream text and, after "Error : ", as
    // the log line.
    const std::string text = path + " を保存できませんでした！ " + why;
    return {path, true, text, "Error : " + text};
}

EndWriteLine Line(const platform::EndWrite& write)
{
    const std::string& path = write.m_strPath;
    const std::string_view original = DamagedCopyOriginal(path);
    // A copy kept of a damaged file before it is saved over.
    const bool copy = write.m_bNewFile && original != path;
    // The platform reason is UTF-8, while the lines hold CP932 text, so it is converted once here.
    const std::string reason = platform::FromUtf8(write.m_strReason);
    // When a damaged file's copy did not get written, the line also names the original as
    // untouched, e.g. a failed "x.stg.damaged" adds "; x.stg was not saved over either: ...".
    const std::string notMade =
        copy ? "; " + std::string(original) + " was not saved over either: it keeps its old bytes" : std::string();
    // A file that was not there before its write is not there after it either.
    const std::string left = write.m_bNoOldFile ? ": the file was not made" : ": the file keeps its old bytes";
    switch (write.m_State)
    {
    case EndWriteState::Writing:
        return LeftOld(path, "its write was under way as the program ended" + left + notMade);
    case EndWriteState::GivenUp:
        return LeftOld(path, "its write was given up as the program ended" + left + notMade);
    case EndWriteState::Failed:
        // A failed write with no stored reason falls back to a generic phrase.
        return LeftOld(path, (reason.empty() ? std::string("its write failed") : reason) + left + notMade);
    case EndWriteState::NotBegun:
        // A write that never began does not append notMade, unlike the three cases above.
        return LeftOld(path, "its save was given up before its write began" + left);
    case EndWriteState::Renaming:
    {
        const std::string text =
            path + (write.m_bNoOldFile
                        ? " : its rename was under way as the program ended: it is there with its new bytes, whole, "
                          "or not at all"
                        : " : its rename was under way as the program ended: it holds its old bytes or its new ones, "
                          "whole");
        // A rename under way is not counted as left old: m_bLeftOld is false and the error text is
        // empty, so only the report log names it.
        return {path, false, text, "Save " + text};
    }
    // These three states fall through to the success line built below.
    case EndWriteState::Written:
    case EndWriteState::FolderFlush:
    case EndWriteState::FolderUnflushed:
        break;
    }
    // A kept copy is logged under the original's name, e.g. "x.stg : the damaged file is kept as
    // x.stg.damaged".
    std::string done = copy ? std::string(original) + " : the damaged file is kept as " + path : path + " : written";
    std::string error;
    // Only an unconfirmed or failed folder flush fills error, so a fully written file reaches the
    // log but never the error stream.
    if (write.m_State == EndWriteState::FolderFlush)
    {
        done += "; the flush of its folder was not confirmed";
        error = done;
    }
    else if (write.m_State == EndWriteState::FolderUnflushed)
    {
        done += "; the flush of its folder failed";
        error = done;
    }
    return {path, false, error, (copy ? "Keep " : "Save ") + done};
}

} // namespace

std::vector<EndWriteLine> EndWriteLines()
{
    const std::vector<platform::EndWrite> writes = platform::WritesAtTheEndToName();
    std::vector<EndWriteLine> lines;
    for (auto write = writes.begin(); write != writes.end(); ++write)
    {
        // A file is what its last write made of it.
        if (std::any_of(write + 1, writes.end(),
                        [write](const platform::EndWrite& later) { return later.m_strPath == write->m_strPath; }))
        {
            continue;
        }
        lines.push_back(Line(*write));
        // A damaged file's copy kept, and the save over the file not begun after it (unless named as one a save
        // had yet to write).
        const std::string_view original = DamagedCopyOriginal(write->m_strPath);
        // The extra line is added only when the copy itself was not left old, the original is not
        // written after it, and no earlier NotBegun entry for the original has already named it.
        if (write->m_bNewFile && original != write->m_strPath && !lines.back().m_bLeftOld &&
            std::none_of(write + 1, writes.end(),
                         [original](const platform::EndWrite& later) { return later.m_strPath == original; }) &&
            std::none_of(writes.begin(), write,
                         [original](const platform::EndWrite& pending)
                         { return pending.m_strPath == original && pending.m_State == EndWriteState::NotBegun; }))
        {
            lines.push_back(LeftOld(std::string(original),
                                    "its save did not begin before the program ended: the file keeps "
                                    "its old bytes"));
        }
    }
    return lines;
}

void NameEndWritesOnErrorStream(std::string_view program, const std::vector<EndWriteLine>& lines)
{
    for (const EndWriteLine& line : lines)
    {
        if (!line.m_strError.empty())
        {
            // Lines without error text are skipped; the CP932 text goes back to UTF-8 for the
            // stream.
            platform::WriteErrorLineAtOnce(std::string(program) + ": " + platform::ToUtf8(line.m_strError) + "\n");
        }
    }
}

void NameEndWritesInReportLog(const std::vector<EndWriteLine>& lines)
{
    for (const EndWriteLine& line : lines)
    {
        // Every line reaches the report log, each waiting at most kEndAtOnceLogWait for the log's
        // lock.
        WriteReportWithin(kEndAtOnceLogWait, "%s", line.m_strLog.c_str());
    }
}

void LogEndWritesInPlace()
{
    if (platform::TerminationEndAtOnceBegun())
    {
        // The end at once names them.
        return;
    }
    // Lines are rebuilt from the record on each call; left-old lines are skipped here because the
    // write that failed names them.
    for (const EndWriteLine& line : EndWriteLines())
    {
        if (!line.m_bLeftOld)
        {
            WriteReport("%s", line.m_strLog.c_str());
        }
    }
}

bool EndWritesName(const std::vector<EndWriteLine>& lines, std::string_view path)
{
    for (const EndWriteLine& line : lines)
    {
        // The match is on the exact stored path, with no normalisation.
        if (line.m_strPath == path)
        {
            return true;
        }
    }
    return false;
}
