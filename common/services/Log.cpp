#include "Log.h"

#include "platform/core/Cp932.h"
#include "platform/core/Files.h"
#include "platform/core/Format.h"
#include "platform/core/StreamsAtOnce.h"
#include "platform/core/SystemInfo.h"
#include "platform/core/ThreadsOfTheirOwn.h"

#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace
{

struct LogState
{
    std::mutex lock;
    std::string reportPath;
    std::string errorPath;
    bool errorEnabled = false;
    bool errorFirstWriteDone = false;
};

// Never destroyed: the thread that writes the kept lines may be writing when
// the process's end destroys the static objects.
LogState& State()
{
    static LogState& state = *new LogState;
    return state;
}

// The lines kept for the report log, and the thread that writes them (one
// for the process, OfThisProcess). Its lock is held across no write.
struct KeptLines
{
    std::mutex m_Mutex;
    std::condition_variable m_Kept;
    std::deque<std::string> m_Lines;
    bool m_bThread = false;
};
constexpr size_t kKeptLinesWaiting = 256;

void WriteKeptLines(KeptLines* kept)
{
    std::unique_lock lock(kept->m_Mutex);
    for (;;)
    {
        kept->m_Kept.wait(lock, [kept] { return !kept->m_Lines.empty(); });
        const std::string line = std::move(kept->m_Lines.front());
        kept->m_Lines.pop_front();
        lock.unlock();
        WriteReport("%s", line.c_str());
        lock.lock();
    }
}

// Starts the thread of the kept lines, under their lock, unless it runs.
bool StartKeptLinesThread(KeptLines& kept)
{
    kept.m_bThread =
        kept.m_bThread || platform::StartThreadOfItsOwn("tk-report-log", [kept = &kept] { WriteKeptLines(kept); });
    return kept.m_bThread;
}

bool AppendReport(LogState& s, std::string_view text)
{
    return !s.reportPath.empty() && platform::WriteTextFile(s.reportPath, platform::TextOpen::AppendToExisting, text);
}

void WriteErrorLogLocked(LogState& s, std::string_view text)
{
    if (!s.errorEnabled || s.errorPath.empty())
    {
        return;
    }
    std::string line(text);
    line += '\n';
    auto how = s.errorFirstWriteDone ? platform::TextOpen::AppendToExisting : platform::TextOpen::CreateOrTruncate;
    s.errorFirstWriteDone = true;
    platform::WriteTextFile(s.errorPath, how, line);
}

std::string Format(const char* format, ...) TK_PRINTF(1, 2);
std::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = platform::VFormat(format, args);
    va_end(args);
    return text;
}

// Byte counts of the report in megabytes, as the 32-bit design scaled them.
double Megabytes(double bytes)
{
    return bytes * 9.5367431640625e-07;
}

// Appends one formatted line to the report log; without a bound, the logs'
// lock is waited for however long it is kept.
int AppendReportLine(std::optional<std::chrono::milliseconds> bound, const char* format, va_list args)
{
    std::string line = platform::VFormat(format, args);
    line += '\n';

    LogState& s = State();
    std::unique_lock lock(s.lock, std::defer_lock);
    if (!bound)
    {
        lock.lock();
    }
    else
    {
        // Tried again and again rather than waited for with a bound: the C
        // library's timed lock is one that ThreadSanitizer does not see taken.
        const auto until = std::chrono::steady_clock::now() + *bound;
        while (!lock.try_lock())
        {
            if (std::chrono::steady_clock::now() >= until)
            {
                return 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return AppendReport(s, line) ? 1 : 0;
}

// Opens the report log as asked, writes the text into it, and remembers its
// name. A log started anew, the running copy's, keeps from then on the
// messages the error stream did not take; one only attached to keeps none: a
// copy that ends before it runs adds nothing to another's log but its one line.
int SetReportLog(std::string_view path, platform::TextOpen how, std::string_view text = {})
{
    LogState& s = State();
    std::lock_guard lock(s.lock);
    if (!platform::WriteTextFile(path, how, text))
    {
        return 0;
    }
    s.reportPath = path;
    if (how == platform::TextOpen::CreateOrTruncate)
    {
        platform::KeepDroppedMessagesWith(&KeepInReportLog);
    }
    return 1;
}

// The eight lines of the system report, gathered now.
std::string GatherSystemReport()
{
    SystemFacts facts;
    facts.m_strOs = GetOsName();
    facts.m_nDirectX = GetDirectXVersion();
    GetCpuInfo(facts.m_Cpu);
    facts.m_Memory = platform::GetMemoryStatus();
    facts.m_nFreeDiskBytes = platform::FreeDiskBytes(".");
    return FormatSystemReport(facts);
}

} // namespace

int OpenReportLog(std::string_view path)
{
    return SetReportLog(path, platform::TextOpen::CreateOrTruncate);
}

int AttachReportLog(std::string_view path)
{
    return SetReportLog(path, platform::TextOpen::AppendOrCreate);
}

int StartReportLog(std::string_view path, std::string_view version)
{
    const std::string first = "App : ver " + std::string(version) + "\n" + GatherSystemReport();
    return SetReportLog(path, platform::TextOpen::CreateOrTruncate, first);
}

void KeepInReportLog(std::string_view line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
    {
        line.remove_suffix(1);
    }
    std::string text = platform::FromUtf8(line);
    KeptLines& kept = platform::OfThisProcess<KeptLines>();
    std::lock_guard lock(kept.m_Mutex);
    if (kept.m_Lines.size() >= kKeptLinesWaiting || !StartKeptLinesThread(kept))
    {
        return;
    }
    kept.m_Lines.push_back(std::move(text));
    kept.m_Kept.notify_one();
}

int WriteReport(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int written = AppendReportLine(std::nullopt, format, args);
    va_end(args);
    return written;
}

int WriteReportWithin(std::chrono::milliseconds bound, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int written = AppendReportLine(bound, format, args);
    va_end(args);
    return written;
}

int WriteReportAndErrorLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = platform::VFormat(format, args);
    va_end(args);

    LogState& s = State();
    std::lock_guard lock(s.lock);
    if (!AppendReport(s, text + '\n'))
    {
        return 0;
    }
    WriteErrorLogLocked(s, text);
    return 1;
}

void InitErrorLog(int enabled, std::string_view path)
{
    LogState& s = State();
    std::lock_guard lock(s.lock);
    s.errorEnabled = enabled != 0;
    s.errorPath = path;
    s.errorFirstWriteDone = false;
}

bool IsErrorLogEnabled()
{
    LogState& s = State();
    std::lock_guard lock(s.lock);
    return s.errorEnabled;
}

void WriteErrorLog(std::string_view text)
{
    LogState& s = State();
    std::lock_guard lock(s.lock);
    WriteErrorLogLocked(s, text);
}

void WriteErrorLogF(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = platform::VFormat(format, args);
    va_end(args);
    WriteErrorLog(text);
}

std::string FormatSystemReport(const SystemFacts& facts)
{
    const CpuInfo& cpu = facts.m_Cpu;
    const platform::MemoryStatus& mem = facts.m_Memory;
    std::string report;
    report += Format("OS : %s\n", facts.m_strOs.c_str());
    report += Format("DirectX : %x\n", facts.m_nDirectX & 0xFFFF);
    report += Format("CPU : %s %s %d\n", cpu.m_Vendor.c_str(), cpu.m_Brand.c_str(),
                     static_cast<int>(cpu.m_ClockHz * 0.000001));
    report += Format("Mem Total : %.3fMB\n", Megabytes(mem.totalPhysical));
    report += Format("Mem Free : %3.fMB\n", Megabytes(mem.availablePhysical));
    report += Format("Vir Total : %.3fMB\n", Megabytes(mem.totalVirtual));
    report += Format("Vir Free : %3.fMB\n", Megabytes(mem.availableVirtual));
    report += Format("HD Free : %3.fMB\n", Megabytes(FreeDiskSpaceFigure(facts.m_nFreeDiskBytes)));
    return report;
}

int WriteSystemReport()
{
    const std::string report = GatherSystemReport();

    LogState& s = State();
    std::lock_guard lock(s.lock);
    return AppendReport(s, report) ? 1 : 0;
}

uint32_t GetFreePhysicalMemory()
{
    return platform::GetMemoryStatus().availablePhysical;
}

std::string GetOsName()
{
    platform::OsVersion v = platform::GetOsVersion();
    return Format("%s %s PID %d Build %d", v.name.c_str(), v.release.c_str(), v.platformId, v.build);
}

int GetDirectXVersion()
{
    return 0;
}

void GetCpuInfo(CpuInfo& info)
{
    platform::CpuIdentity id = platform::GetCpuIdentity();
    info.m_Vendor = id.vendor;
    info.m_Brand = id.brand;
    info.m_ClockHz = MeasureCpuClock();
}

double MeasureCpuClock()
{
    return platform::MeasureCpuClockHz();
}

int GetFreeDiskSpace(std::string_view root)
{
    return FreeDiskSpaceFigure(platform::FreeDiskBytes(root.empty() ? std::string(".") : platform::DiskPath(root)));
}

int FreeDiskSpaceFigure(int64_t bytes)
{
    if (bytes < 0)
    {
        return 0;
    }
    return bytes >= 0x80000000LL ? 0x7FFFFFFF : static_cast<int>(bytes);
}
