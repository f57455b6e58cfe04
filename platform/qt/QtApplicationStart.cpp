#include "platform/qt/QtApplicationStart.h"

#include "platform/core/StreamsAtOnce.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#if defined(TK_HAVE_XCB)
#include <xcb/xcb.h>
#endif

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
// The program's name, for its lines.
std::string g_strProgram;

std::string Text(const char* text)
{
    return text ? text : "";
}

// "NAME=value" of a variable set in the environment; empty when it is not.
std::string Named(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value ? std::string(variable) + "=" + value : std::string();
}

// The names of QT_QPA_PLATFORM, each without its options; none when it is not set.
std::vector<std::string> ChosenPlatforms()
{
    std::vector<std::string> names;
    const char* value = std::getenv("QT_QPA_PLATFORM");
    std::string_view list = value ? value : "";
    while (!list.empty())
    {
        const std::string_view one = list.substr(0, list.find(';'));
        list.remove_prefix(std::min(list.size(), one.size() + 1));
        const std::string_view name = one.substr(0, one.find(':'));
        if (!name.empty())
        {
            names.emplace_back(name);
        }
    }
    return names;
}

// Whether every platform Qt tries is one that connects to a display server
// (X11's or Wayland's): Qt's own choice, when none is named, is.
bool NeedsADisplayServer()
{
    for (const std::string& name : ChosenPlatforms())
    {
        if (name != "xcb" && name.rfind("wayland", 0) != 0)
        {
            return false;
        }
    }
    return true;
}

// Whether the Wayland compositor that WAYLAND_DISPLAY names takes a connection.
bool WaylandAnswers()
{
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (!display || !*display)
    {
        return false;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string path = display[0] == '/' ? display : std::string(runtime ? runtime : "") + "/" + display;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path))
    {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool answers = fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    if (fd >= 0)
    {
        close(fd);
    }
    return answers;
}

// Whether the X server that DISPLAY names takes a connection (where the X
// connection library is not built in: whether DISPLAY names one at all).
bool X11Answers()
{
    if (Named("DISPLAY").empty())
    {
        return false;
    }
#if defined(TK_HAVE_XCB)
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
#else
    return true;
#endif
}

// The line written when Qt cannot start for want of a display: the program's
// name and the display variables of the environment.
std::string NoDisplayLine()
{
    std::string line = g_strProgram + ": needs a display (DISPLAY or WAYLAND_DISPLAY) and could not open one";
    const std::string x11 = Named("DISPLAY");
    const std::string wayland = Named("WAYLAND_DISPLAY");
    if (x11.empty() && wayland.empty())
    {
        line += ": neither is set";
    }
    else
    {
        line += " (" + x11 + (x11.empty() || wayland.empty() ? "" : ", ") + wayland + ")";
    }
    const std::string platform = Named("QT_QPA_PLATFORM");
    return line + (platform.empty() ? "" : ", " + platform) + "\n";
}

// The lines written when Qt could not start the display for another reason
// than a display server that is not there (a platform that fails, one without
// a screen): the program's line, with the variables that choose the display,
// then what Qt said meanwhile, as Qt writes it.
std::string DisplayNotStartedLines(const char* what, const std::vector<HeldMessage>& held)
{
    std::string variables;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    {
        const std::string named = Named(variable);
        variables += named.empty() ? "" : (variables.empty() ? "" : ", ") + named;
    }
    std::string lines = g_strProgram + ": could not start the display" +
                        (variables.empty() ? "" : " (" + variables + ")") + ": " + what +
                        (held.empty() ? "" : "; Qt said:") + "\n";
    for (const HeldMessage& message : held)
    {
        const QMessageLogContext context(message.m_strFile.empty() ? nullptr : message.m_strFile.c_str(),
                                         message.m_nLine,
                                         message.m_strFunction.empty() ? nullptr : message.m_strFunction.c_str(),
                                         message.m_strCategory.empty() ? nullptr : message.m_strCategory.c_str());
        std::string text = qFormatLogMessage(message.m_Type, context, message.m_Text).toLocal8Bit().toStdString();
        while (!text.empty() && text.back() == '\n')
        {
            text.pop_back();
        }
        lines += text + "\n";
    }
    return lines;
}

// Ends the program with the lines and the status 1, before anything of its own was written.
[[noreturn]] void Refuse(const std::string& lines)
{
    WriteAtOnce(STDERR_FILENO, lines);
    std::_Exit(1);
}

void HoldWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    HeldMessage message{type, Text(context.file), context.line, Text(context.function), Text(context.category), text};
    if (type == QtFatalMsg)
    {
        // Qt cannot start: it would abort after this, with its advice to
        // reinstall. Without a display to open, the program's one line says so;
        // with one, the line says that it could not be started, and what Qt said
        // follows it.
        if (NeedsADisplayServer() && !X11Answers() && !WaylandAnswers())
        {
            Refuse(NoDisplayLine());
        }
        std::vector<HeldMessage> held;
        {
            std::lock_guard lock(g_HeldLock);
            held = g_Held;
        }
        held.push_back(std::move(message));
        Refuse(DisplayNotStartedLines("Qt could not start", held));
    }
    std::lock_guard lock(g_HeldLock);
    g_Held.push_back(std::move(message));
}

// Qt's message as its own handler formats it, written at once or, when the
// stream does not take it, kept in the report log.
void WriteAtOnceAsQtWould(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    std::string line = qFormatLogMessage(type, context, text).toLocal8Bit().toStdString();
    while (!line.empty() && line.back() == '\n')
    {
        line.pop_back();
    }
    if (!line.empty())
    {
        WriteMessageLineAtOnce(line + "\n");
    }
}

} // namespace

void WriteQtMessagesAtOnce()
{
    qInstallMessageHandler(&WriteAtOnceAsQtWould);
}

std::unique_ptr<QApplication> StartQtApplication(int& argc, char** argv, const char* program)
{
    g_strProgram = program;
    qInstallMessageHandler(&HoldWhileStarting);
    auto application = std::make_unique<QApplication>(argc, argv);
    WriteQtMessagesAtOnce();
    std::vector<HeldMessage> held;
    {
        std::lock_guard lock(g_HeldLock);
        held.swap(g_Held);
    }
    // A platform that starts without a screen (a frame buffer device that is
    // not there) would crash the first window: refused as Qt's failure is.
    if (QGuiApplication::screens().isEmpty())
    {
        Refuse(DisplayNotStartedLines("Qt found no screen", held));
    }
    // Written now, as Qt would have written them.
    for (const HeldMessage& message : held)
    {
        const QMessageLogContext context(message.m_strFile.empty() ? nullptr : message.m_strFile.c_str(),
                                         message.m_nLine,
                                         message.m_strFunction.empty() ? nullptr : message.m_strFunction.c_str(),
                                         message.m_strCategory.empty() ? nullptr : message.m_strCategory.c_str());
        WriteAtOnceAsQtWould(message.m_Type, context, message.m_Text);
    }
    return application;
}

} // namespace platform
