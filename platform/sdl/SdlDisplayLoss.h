#pragma once

// The loss of the display under SDL's X11 driver: the X server went away (the
// desktop was logged out, the server crashed, a forwarded display dropped).
// Xlib would end the program with exit(), from whatever thread's call met the
// broken connection, and so destroy the static objects under the threads that
// still run. In its place the program's own handler runs, once, on that
// thread; it must not return, and ends the program itself with a status of its
// choice. Without a handler, or when it returns, the program ends at once with
// kDisplayLostStatus, its output flushed and no destructor run. The display
// cannot be used any more meanwhile: the handler must not touch a window.

#include <functional>

namespace platform
{

// The status the program ends with when its display is lost and nothing else was chosen.
inline constexpr int kDisplayLostStatus = 1;

// The program's handler (null: none). Any thread.
void SetDisplayLossHandler(std::function<void()> handler);

// Takes Xlib's report of a lost display in place of its own. SdlWindowSystem
// does it before SDL first connects to a display; once is enough for the
// whole program, and it does nothing where no X display is used.
void WatchDisplayLoss();

} // namespace platform
