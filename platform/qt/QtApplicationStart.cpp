#include "platform/qt/QtApplicationStart.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace platform
{

namespace
{

// A message of Qt's start, kept until Qt has started.
struct HeldMessage
{
    QtMsgType m_Type;
    std::string m_strFile;
    int m_nLine;
    std::string m_strFunction;
    std::string m_strCategory;
    QString m_Text;
};

std::mutex g_HeldLock;
std::vector<HeldMessage> g_Held;
// Made before Qt starts: the handler of a failure allocates nothing.
std::string g_strNoDisplayLine;

std::string Text(const char* text)
{
    return text ? text : "";
}

void HoldWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg)
    {
        // Qt cannot start (no platform could open its display): it would abort
        // after this. Its lines go; the program's one line takes their place.
        std::fputs(g_strNoDisplayLine.c_str(), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    std::lock_guard lock(g_HeldLock);
    g_Held.push_back({type, Text(context.file), context.line, Text(context.function), Text(context.category), text});
}

// The line written when Qt cannot start: the program's name and the display
// variables of the environment.
std::string NoDisplayLine(const char* program)
{
    std::string line = std::string(program) + ": needs a display (DISPLAY or WAYLAND_DISPLAY) and could not open one";
    auto named = [](const char* variable) {
        const char* value = std::getenv(variable);
        return value && *value ? std::string(variable) + "=" + value : std::string();
    };
    const std::string x11 = named("DISPLAY");
    const std::string wayland = named("WAYLAND_DISPLAY");
    if (x11.empty() && wayland.empty())
    {
        line += ": neither is set";
    }
    else
    {
        line += " (" + x11 + (x11.empty() || wayland.empty() ? "" : ", ") + wayland + ")";
    }
    const std::string platform = named("QT_QPA_PLATFORM");
    return line + (platform.empty() ? "" : ", " + platform) + "\n";
}

} // namespace

std::unique_ptr<QApplication> StartQtApplication(int& argc, char** argv, const char* program)
{
    g_strNoDisplayLine = NoDisplayLine(program);
    const QtMessageHandler previous = qInstallMessageHandler(&HoldWhileStarting);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    std::vector<HeldMessage> held;
    {
        std::lock_guard lock(g_HeldLock);
        held.swap(g_Held);
    }
    // Written now, as Qt would have written them (its own handler, when none was installed before).
    for (const HeldMessage& message : held)
    {
        const QMessageLogContext context(message.m_strFile.empty() ? nullptr : message.m_strFile.c_str(),
                                         message.m_nLine,
                                         message.m_strFunction.empty() ? nullptr : message.m_strFunction.c_str(),
                                         message.m_strCategory.empty() ? nullptr : message.m_strCategory.c_str());
        if (previous)
        {
            previous(message.m_Type, context, message.m_Text);
        }
    }
    return application;
}

} // namespace platform
