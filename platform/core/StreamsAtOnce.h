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
// - a terminal: a piece of at most PIPE_BUF bytes, written by a thread of the
//   writer's own that may wait for the terminal while nobody waits for it:
//   the caller waits for its piece at most kTerminalWriteBound. A terminal
//   has no write that fails rather than waits, and poll tells only that it
//   has some room, not how much (TIOCOUTQ tells nothing of a pseudo-terminal),
//   so a piece may be longer than the room a terminal whose reader has
//   stalled has left. It is not cut when its caller stops waiting: it goes on
//   whole when the reader reads again, unless the program has ended by then,
//   which cuts it where the terminal had stopped taking it. Until the
//   terminal has taken it, no other piece is given to a terminal. A terminal
//   stopped by its user (Ctrl+S) takes nothing of it until it is started again.
// - a socket: a send that does not wait;
// - a file, or anything else: written as it is (no reader holds it).
// A reader that has gone ends nothing by SIGPIPE. Any thread.
//
// One piece goes to the terminals at a time: the lines of several threads
// wait for each other's pieces, never for a reader, and none finds the
// terminal taken by another's. The lock that keeps that order is held
// across no write, so that a thread that keeps a bound may write its line too.

#include <chrono>
#include <string_view>

namespace platform
{

// How long a caller waits for a terminal to take a piece, and for the piece before its own.
inline constexpr std::chrono::milliseconds kTerminalWriteBound{250};

// Writes the bytes to the descriptor without waiting for its reader (on a
// terminal, at most kTerminalWriteBound for a piece, as above), in pieces of
// at most PIPE_BUF bytes, each taken whole or not at all (the first piece not
// taken drops the rest). True when every byte was taken.
bool WriteAtOnce(int descriptor, std::string_view bytes);
// A line (its newline included) on the standard error stream, at once or not at all.
void WriteErrorLineAtOnce(std::string_view line);
// What the standard output's buffer holds goes to its descriptor at once or
// is dropped; in place of fflush(stdout) (or fflush(nullptr), whose other
// streams are files) on an end. A thread that is writing to the stream now
// (it may be held there) keeps it: nothing is taken from under it.
void FlushOutputAtOnce();

// A message of a library the program uses (Qt, ALSA, the synthesizer, GLib,
// the Wayland client), as a line (its newline included) on the standard error
// stream, at once or not at all; one that the stream did not take whole goes
// to the keeper of dropped messages. Until one is set (the report log is
// opened after the libraries have begun to speak), the first few dozen are
// held for it.
void WriteMessageLineAtOnce(std::string_view line);
// Sets the keeper of the messages the standard error stream did not take
// (nullptr: none), and gives it those held so far: the report log's
// (common/services/Log.h). It is called on the message's thread, which may
// hold locks of the library's and be one that a bound waits for, so it must
// not wait.
void KeepDroppedMessagesWith(void (*keeper)(std::string_view line));

} // namespace platform
