#include "common/services/MessageBoxes.h"

#include "common/services/Log.h"
#include "platform/core/FatalHooks.h"
#include "platform/core/Format.h"

#include <cstdarg>
#include <mutex>

namespace
{

std::mutex g_FullScreenMutex;
std::function<int(std::string_view, std::string_view, uint32_t)> g_FullScreenBox;

// The whole formatted text, however long: a box that cannot show it all
// shortens it itself, and marks where.
std::string FormatError(const char* format, va_list args)
{
    return platform::VFormat(format, args);
}

constexpr std::string_view kErrorCaption = "エラー";
constexpr std::string_view kErrorPrefix = "Error : ";

// The text of an error box as one entry of the report log: "Error : " before
// its first line and blanks as wide before each further one, so that a text of
// several lines reads as one entry. Line breaks at its end are left out, and
// so is a CR of its own, which would double the log's line end (neither byte
// is ever part of a double-byte character).
std::string ErrorReportEntry(std::string_view text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
    {
        text.remove_suffix(1);
    }
    std::string entry(kErrorPrefix);
    for (char c : text)
    {
        if (c == '\r')
        {
            continue;
        }
        entry += c;
        if (c == '\n')
        {
            entry.append(kErrorPrefix.size(), ' ');
        }
    }
    return entry;
}

} // namespace

void SetFullScreenMessageBox(std::function<int(std::string_view, std::string_view, uint32_t)> show)
{
    std::lock_guard lock(g_FullScreenMutex);
    g_FullScreenBox = std::move(show);
}

int ShowMessageBox(platform::WindowHandle owner, std::string_view text, std::string_view caption, uint32_t type)
{
    if (caption == kErrorCaption)
    {
        // Before the box, which a close of the program may end before it is shown.
        WriteReport("%s", ErrorReportEntry(text).c_str());
    }
    std::function<int(std::string_view, std::string_view, uint32_t)> fullScreen;
    {
        std::lock_guard lock(g_FullScreenMutex);
        fullScreen = g_FullScreenBox;
    }
    if (fullScreen)
    {
        return fullScreen(text, caption, type);
    }
    return platform::Dialogs().MessageBox(owner, text, caption, type);
}

int ShowMessageBoxActive(std::string_view text, std::string_view caption, uint32_t type)
{
    return ShowMessageBox(platform::Dialogs().ActiveWindow(), text, caption, type);
}

void ShowError(std::string_view text)
{
    ShowMessageBoxActive(text, kErrorCaption, platform::kMbOk);
}

void ShowErrorF(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatError(format, args);
    va_end(args);
    ShowError(text);
}

void ShowDebugErrorF(const char* format, ...)
{
    if (!IsErrorLogEnabled())
    {
        return;
    }
    va_list args;
    va_start(args, format);
    std::string text = FormatError(format, args);
    va_end(args);
    ShowError(text);
}

void ShowOutOfMemory()
{
    ShowError("メモリが不足しています！");
    platform::RequestClose();
}

bool ConfirmQuit(platform::WindowHandle owner)
{
    return platform::Dialogs().MessageBox(owner, "終了しますか？\n", "終了確認", platform::kMbYesNo) ==
           platform::kIdYes;
}
