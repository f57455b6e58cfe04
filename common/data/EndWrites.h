#pragma once

// The lines that name, at a program's end, what became of each file it wrote
// from the end's start on (the file layer's record of the end,
// platform::RecordWritesAtTheEnd): each file the end left with its old bytes,
// with its reason (each one a save of several files had yet to write
// among them), on the standard error stream and in the report log; each
// file it wrote, or whose damaged bytes it kept, in the report log (and on the
// standard error stream too when the flush of its folder was not confirmed).
// A file whose new bytes are in place by its name is never named as not
// saved. The lines are built from memory only, without a call that can wait
// on the disk, so that any thread can build them, whatever the writers wait on.

#include <string>
#include <string_view>
#include <vector>

struct EndWriteLine
{
    std::string m_strPath;  // the file by its project path (platform::EndWrite)
    bool m_bLeftOld;        // the file keeps its old bytes (a new file: it was not made)
    std::string m_strError; // the text for the standard error stream (CP932), "" when none
    std::string m_strLog;   // the report log's line (CP932)
};

// The lines of the writes of the record not named before (platform::WritesAtTheEndToName).
std::vector<EndWriteLine> EndWriteLines();

// Writes the lines of the standard error stream, each after the program's name,
// without waiting (platform::WriteErrorLineAtOnce).
void NameEndWritesOnErrorStream(std::string_view program, const std::vector<EndWriteLine>& lines);
// Writes the lines of the report log, its lock waited for a while only (kEndAtOnceLogWait).
void NameEndWritesInReportLog(const std::vector<EndWriteLine>& lines);

// For a program's end in its order: each file written (or kept) since its
// end began is logged as such in the report log (unless the end at once has
// begun: it names them). A file not written is named where its write failed.
void LogEndWritesInPlace();

// True when one of the lines names the file (its stored path).
bool EndWritesName(const std::vector<EndWriteLine>& lines, std::string_view path);
