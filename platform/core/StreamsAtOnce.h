#pragma once

// The one way either program writes to its standard error stream or its
// standard output on a path that ends it, fails its start, or runs with its
// display gone: a write that never waits. A reader that reads nothing (a pager
// left at a page, a terminal stopped by Ctrl+S, a logger that hangs) would
// otherwise hold the program in the write for as long as it reads nothing,
// with whatever locks the writing thread has; the report log keeps every such
// line, so one that cannot be taken at once is dropped instead.
//
// The write goes to the inherited descriptor itself: the program never opens
// the stream anew (another user's pipe or terminal, as under su or a service's
// logger, cannot be opened again, nor anything without /proc), and never
// changes the descriptor's file status flags, which it shares with whoever
// else writes to the same stream. By the kind of the stream:
// - a pipe or FIFO: a write that fails rather than waits (RWF_NOWAIT), or,
//   where the kernel has none for it, a write made only when poll says the
//   pipe has room, of at most PIPE_BUF bytes, which such a pipe takes whole;
// - a terminal: a write made only when poll says it has room (a terminal
//   stopped by its user has none), of at most PIPE_BUF bytes;
// - a socket: a send that does not wait;
// - a file, or anything else: written as it is (no reader holds it).
// A reader that has gone ends nothing by SIGPIPE. Any thread; takes no lock.

#include <string_view>

namespace platform
{

// Writes the bytes to the descriptor without waiting, in pieces of at most
// PIPE_BUF bytes, each taken whole or not at all (the first piece not taken
// drops the rest). True when every byte was taken.
bool WriteAtOnce(int descriptor, std::string_view bytes);
// A line (its newline included) on the standard error stream, at once or not at all.
void WriteErrorLineAtOnce(std::string_view line);
// What the standard output's buffer holds goes to its descriptor at once or
// is dropped; in place of fflush(stdout) (or fflush(nullptr), whose other
// streams are files) on an end. A thread that is writing to the stream now
// (it may be held there) keeps it: nothing is taken from under it.
void FlushOutputAtOnce();

} // namespace platform
