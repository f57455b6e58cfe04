#pragma once

// The editor's QApplication, made so that a program started without a display
// it can open (DISPLAY and WAYLAND_DISPLAY unset, as over a remote shell, or
// naming a display without a server) ends in order: one line on the standard
// error stream that says so, and the status 1, instead of Qt's abort and its
// advice to reinstall. A display that Qt cannot start otherwise (a platform
// that fails, one not installed, one that starts without a screen) ends it in
// the same way, with a line that says the display could not be started and,
// after it, what Qt said. It ends before anything of its own was written. What
// Qt says while it starts is held back until it has started, and then written
// as Qt would have written it; a platform chosen in QT_QPA_PLATFORM (offscreen
// for the tests) is taken as Qt takes it. From then on each of Qt's messages
// (the one that says the display was lost among them) is written at once or,
// when the stream does not take it, kept in the report log
// (WriteMessageLineAtOnce in StreamsAtOnce.h); every line of the refusal is
// written at once or dropped.

#include <QApplication>
#include <memory>

namespace platform
{

// The application over the arguments (argc must outlive it); does not return
// when Qt cannot start.
std::unique_ptr<QApplication> StartQtApplication(int& argc, char** argv, const char* program);

// From now on each of Qt's messages is written as Qt's own handler would
// write it, at once or kept in the report log, as above; StartQtApplication
// does so once Qt has started.
void WriteQtMessagesAtOnce();

} // namespace platform
