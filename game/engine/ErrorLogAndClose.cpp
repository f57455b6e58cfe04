/*
 * Marks a game failure, writes its formatted reason to the error log, reports it and posts a close
 * to the given window. Two atomic flags are shared: the failure flag, which GameFailureReported
 * reads, and a one-shot flag that NoteFailureShown sets; ClearGameFailure resets both.
 */
#include "game/engine/ErrorLogAndClose.h"

#include "common/services/MessageBoxes.h"
#include "platform/core/Format.h"
#include "platform/window/WindowSystem.h"

#include <atomic>
#include <cstdarg>

namespace
{
std::atomic<bool> g_bFailed{false};
std::atomic<bool> g_bShown{false};
} // namespace

void WriteErrorLogAndClose(platform::WindowHandle window, const char* format, ...)
{
    NoteGameFailure();
    va_list args;
    va_start(args, format);
    std::string line = platform::VFormat(format, args);
    va_end(args);
    WriteErrorLog(line);
    // Told before the close, while the main window still serves boxes.
    if (g_bShown.exchange(false))
    {
        // The box was already shown, so only the report line is written; the exchange also clears
        // the flag for the next failure.
        WriteReport("Error : %s", line.c_str());
    }
    else
    {
        ReportGameFailure(line);
    }
    platform::PostWindowMessage(window, platform::kWmClose, 0, 0);
}

void ReportGameFailure(std::string_view reason)
{
    // The error box writes its "Error : " line itself.
    ShowError(reason);
}

void NoteFailureShown()
{
    g_bShown.store(true);
}

bool GameFailureReported()
{
    return g_bFailed.load();
}

void NoteGameFailure()
{
    g_bFailed.store(true);
}

void ClearGameFailure()
{
    g_bFailed.store(false);
    g_bShown.store(false);
}
