#pragma once

// The report log and the error log of a program, and the system report.
//
// Both logs are plain text files in the current folder, CP932, with CR LF line
// ends. No file stays open: every call opens, writes and closes. The report log
// is truncated once per run by the copy of the program that runs
// (StartReportLog; AttachReportLog before that); the error log can be switched off
// and is truncated by its first write of the run, so that a run without
// failures leaves the previous run's error log as it was. Writes from several
// threads are serialised.

#include "platform/core/Format.h"
#include "platform/core/SystemInfo.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

// Creates or truncates the report log and remembers its name. 1, or 0 when it
// cannot be created. From then on, each message of a library the program uses
// that the standard error stream did not take is kept in it (KeepInReportLog).
int OpenReportLog(std::string_view path);
// Remembers the report log's name and creates the file where it is missing,
// leaving the bytes it holds: later lines go at its end. 1, or 0 (errno says
// why) when it can be neither opened for writing nor created. For a program
// before it knows that it is the copy that runs (before its single-instance
// lock): another copy may be writing that log, and the lines of one that ends
// there (refused, without a display) follow its lines. The copy that runs
// then starts the log anew with StartReportLog. Keeps no dropped message.
int AttachReportLog(std::string_view path);
// Starts the report log anew for the copy of a program that runs: gathers the
// system report (which takes a second), then creates or truncates the file
// with "App : ver <version>" and the report as its first bytes, in one write,
// so that no line another copy appends meanwhile (one refused as this one
// starts) comes between them; remembers its name. 1, or 0 (errno says why)
// when it cannot be created. Keeps the dropped messages as OpenReportLog does.
int StartReportLog(std::string_view path, std::string_view version);

// Appends a line the standard error stream did not take (UTF-8, as it was
// written there; its newline left out) to the report log, in CP932, from a
// thread of the log's own: the caller, which may hold locks of its own and be
// a thread that a bound waits for, waits neither for the logs' lock nor for
// the disk. A log that takes nothing for long keeps at most a few hundred
// such lines waiting; more are not kept.
void KeepInReportLog(std::string_view line);

// Appends one formatted line to the report log (which must exist). 1, or 0 when
// it cannot be opened.
int WriteReport(const char* format, ...) TK_PRINTF(1, 2);

// As WriteReport, for a program's end at once while its other threads may be
// held anywhere (one in a write to a log on a disk that does not answer):
// when another thread keeps the logs for longer than the bound, the line is
// not written and 0 is answered.
int WriteReportWithin(std::chrono::milliseconds bound, const char* format, ...) TK_PRINTF(2, 3);
// The bound both programs' end at once after a termination signal gives WriteReportWithin.
inline constexpr std::chrono::milliseconds kEndAtOnceLogWait{500};

// Formats one line, whole however long, appends it to the report log and
// passes it to WriteErrorLog. 0, writing to neither log, when the report log
// cannot be opened.
int WriteReportAndErrorLog(const char* format, ...) TK_PRINTF(1, 2);

// Sets whether the error log is written and its name. A new call starts a new
// run of the log: its next write truncates it again.
void InitErrorLog(int enabled, std::string_view path);
bool IsErrorLogEnabled();

// Appends the text as it stands (no format processing) and a line break to the
// error log, when it is enabled.
void WriteErrorLog(std::string_view text);
void WriteErrorLogF(const char* format, ...) TK_PRINTF(1, 2);

// Appends the eight lines of the system report to the report log. 1, or 0 when
// the report log cannot be opened.
int WriteSystemReport();

// Free physical memory in bytes (capped at 0xFFFFFFFF).
uint32_t GetFreePhysicalMemory();

// Pieces of the system report.
struct CpuInfo
{
    std::string m_Brand;
    std::string m_Vendor;
    double m_ClockHz = 0.0;
};

// "%s %s PID %d Build %d": system name, release, platform id, build number.
std::string GetOsName();
// There is no DirectX here; the report says 0.
int GetDirectXVersion();
void GetCpuInfo(CpuInfo& info);
double MeasureCpuClock();
// Free bytes for the caller on the disk of the folder (the current one when
// empty); 0 when unknown, 0x7FFFFFFF at 2 GiB and above.
int GetFreeDiskSpace(std::string_view root);
// That figure for a byte count of the disk (negative: unknown).
int FreeDiskSpaceFigure(int64_t bytes);

// What the system report says about the machine, as WriteSystemReport gathers it.
struct SystemFacts
{
    std::string m_strOs; // GetOsName
    int m_nDirectX = 0;
    CpuInfo m_Cpu;
    platform::MemoryStatus m_Memory;
    int64_t m_nFreeDiskBytes = -1; // of the current folder's disk; negative when unknown
};
// The eight lines of the report, each ended by "\n".
std::string FormatSystemReport(const SystemFacts& facts);
