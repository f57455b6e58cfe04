#pragma once

// Standard streams as readers leave them, for the tests of the writes that
// never wait (platform/core/StreamsAtOnce.h): a pipe nobody reads, a child
// process run within a bound, and a process that cannot open its own streams
// anew by their path.

#include <chrono>
#include <functional>
#include <optional>
#include <string>

// A pipe whose writing end is full to the last byte: a reader that reads
// nothing (a pager waiting at a full page). Both ends stay as a program gets
// them, waiting.
class UnreadPipe
{
public:
    UnreadPipe();
    ~UnreadPipe();
    UnreadPipe(const UnreadPipe&) = delete;
    UnreadPipe& operator=(const UnreadPipe&) = delete;

    int ReadEnd() const { return m_nEnds[0]; }
    int WriteEnd() const { return m_nEnds[1]; }
    // The bytes it holds now, and those it held once full.
    int Unread() const;
    int Filled() const { return m_nFilled; }

private:
    int m_nEnds[2] = {-1, -1};
    int m_nFilled = 0;
};

// Runs the body in a process of its own: its status as waitpid gives it, or
// nullopt when it had not ended within the bound (it is killed then). A body
// that returns ends the process with 0.
std::optional<int> RunInChildWithin(const std::function<void()>& body, std::chrono::milliseconds bound);

// Why the calling process cannot open its standard streams anew by their path
// (/proc/self/fd/N) from now on.
enum class ReopenBar
{
    NoProc,      // /proc is not there (a mount namespace of its own, /proc hidden under an empty folder)
    AnotherUser, // the process runs as another user than the one whose pipe or terminal it writes to (as root only)
};
// Bars the reopening, in a child process of a test (it changes the process
// for good). False when it cannot be done here; true once a reopening of
// /proc/self/fd/2 fails.
bool BarReopening(ReopenBar bar);
const char* ReopenBarName(ReopenBar bar);

// What the descriptor holds now, read without waiting.
std::string ReadWhatIsThere(int descriptor);
