#include "platform/core/StreamsAtOnce.h"

#include "platform/core/ThreadsOfTheirOwn.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <stdio_ext.h>
#endif

namespace platform
{

namespace
{

// While it lives, a write on this thread whose reader has gone fails with
// EPIPE and ends nothing: SIGPIPE is blocked, and the one such a write raised
// is taken back (one that was pending before stays).
class BrokenPipeShield
{
public:
    BrokenPipeShield()
    {
        sigemptyset(&m_BrokenPipe);
        sigaddset(&m_BrokenPipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &m_BrokenPipe, &m_Before);
        sigset_t pending;
        sigemptyset(&pending);
        sigpending(&pending);
        m_bPendingBefore = sigismember(&pending, SIGPIPE) == 1;
    }
    ~BrokenPipeShield()
    {
        if (m_bBroken && !m_bPendingBefore)
        {
            const timespec none{0, 0};
            while (::sigtimedwait(&m_BrokenPipe, nullptr, &none) < 0 && errno == EINTR)
            {
            }
        }
        pthread_sigmask(SIG_SETMASK, &m_Before, nullptr);
    }
    BrokenPipeShield(const BrokenPipeShield&) = delete;
    BrokenPipeShield& operator=(const BrokenPipeShield&) = delete;

    // Notes the error of a write that failed.
    void Failed(int error) { m_bBroken = m_bBroken || error == EPIPE; }

private:
    sigset_t m_BrokenPipe;
    sigset_t m_Before;
    bool m_bPendingBefore = false;
    bool m_bBroken = false;
};

// The length of the first piece: at most PIPE_BUF bytes, ended after a newline
// where one falls in them, and never inside a UTF-8 character.
size_t PieceLength(std::string_view bytes)
{
    if (bytes.size() <= PIPE_BUF)
    {
        return bytes.size();
    }
    const size_t newline = bytes.substr(0, PIPE_BUF).rfind('\n');
    if (newline != std::string_view::npos)
    {
        return newline + 1;
    }
    size_t length = PIPE_BUF;
    while (length > 1 && (static_cast<unsigned char>(bytes[length]) & 0xC0) == 0x80)
    {
        --length;
    }
    return length;
}

// Whether the pipe or terminal takes a write now without waiting.
bool HasRoom(int descriptor)
{
    pollfd poll{descriptor, POLLOUT, 0};
    int ready = 0;
    while ((ready = ::poll(&poll, 1, 0)) < 0 && errno == EINTR)
    {
    }
    return ready == 1 && (poll.revents & POLLOUT) != 0 && (poll.revents & (POLLERR | POLLNVAL)) == 0;
}

using Clock = std::chrono::steady_clock;

// The terminals' writer (one for the process, OfThisProcess): the one thread
// that writes to them, and the piece it has. Its lock is held across no write.
struct TerminalWriter
{
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_bThread = false; // the thread runs
    // A piece is with the terminals: its caller waits for it, or has left it
    // to the thread, which lets the terminals go once the piece is written.
    bool m_bHeld = false;
    bool m_bLeft = false;
    Clock::time_point m_HeldSince;
    bool m_bGiven = false; // the thread has a piece to write, or is writing it
    int m_nDescriptor = -1;
    std::string m_Piece;
    bool m_bTaken = false; // the piece written last went whole
};

// The bytes, however long the descriptor makes the write wait.
bool WriteWhole(int descriptor, std::string_view bytes)
{
    while (!bytes.empty())
    {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
        {
            continue;
        }
        if (written <= 0)
        {
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// The terminals' thread: each piece given to it, written whole however long
// the terminal takes; nobody waits for it longer than kTerminalWriteBound.
void WriteTerminalPieces(TerminalWriter* writer)
{
    std::unique_lock lock(writer->m_Mutex);
    for (;;)
    {
        writer->m_Changed.wait(lock, [writer] { return writer->m_bGiven; });
        const int descriptor = writer->m_nDescriptor;
        const std::string piece = writer->m_Piece;
        lock.unlock();
        const bool taken = WriteWhole(descriptor, piece);
        ::close(descriptor);
        lock.lock();
        writer->m_bGiven = false;
        writer->m_bTaken = taken;
        if (writer->m_bLeft)
        {
            writer->m_bLeft = false;
            writer->m_bHeld = false;
        }
        writer->m_Changed.notify_all();
    }
}

// Starts the terminals' thread, under the writer's lock, unless it runs.
bool StartTerminalThread(TerminalWriter& writer)
{
    writer.m_bThread =
        writer.m_bThread || StartThreadOfItsOwn("tk-terminal", [writer = &writer] { WriteTerminalPieces(writer); });
    return writer.m_bThread;
}

// A piece to a terminal, through the terminals' thread: true when it went
// whole within kTerminalWriteBound. One piece is with the terminals at a
// time; a caller waits for the one before its own while that one may still
// go within its bound, and then for its own within the bound. A terminal
// that holds a piece longer takes no other until it has taken that one.
bool WritePieceToTerminal(int descriptor, std::string_view piece)
{
    TerminalWriter& writer = OfThisProcess<TerminalWriter>();
    std::unique_lock lock(writer.m_Mutex);
    while (writer.m_bHeld)
    {
        const Clock::time_point due = writer.m_HeldSince + kTerminalWriteBound;
        if (Clock::now() >= due)
        {
            return false;
        }
        writer.m_Changed.wait_until(lock, due);
    }
    // The thread writes to a copy of its own, which stays what it is whatever the caller does with its own.
    const int copy = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
    {
        return false;
    }
    if (!StartTerminalThread(writer))
    {
        ::close(copy);
        return false;
    }
    writer.m_bHeld = true;
    writer.m_HeldSince = Clock::now();
    writer.m_nDescriptor = copy;
    writer.m_Piece.assign(piece);
    writer.m_bGiven = true;
    writer.m_Changed.notify_all();
    if (!writer.m_Changed.wait_until(lock, writer.m_HeldSince + kTerminalWriteBound,
                                     [&writer] { return !writer.m_bGiven; }))
    {
        writer.m_bLeft = true;
        return false;
    }
    writer.m_bHeld = false;
    writer.m_Changed.notify_all();
    return writer.m_bTaken;
}

// A piece to a pipe, a FIFO or a character device other than a terminal:
// whole or not at all, without waiting.
bool WritePieceToStream(int descriptor, std::string_view piece, BrokenPipeShield& shield)
{
    iovec bytes{const_cast<char*>(piece.data()), piece.size()};
    ssize_t written = -1;
    while ((written = ::pwritev2(descriptor, &bytes, 1, -1, RWF_NOWAIT)) < 0 && errno == EINTR)
    {
    }
    if (written < 0 && (errno == EOPNOTSUPP || errno == EINVAL || errno == ENOSYS))
    {
        // No such write for this kind of descriptor (a character device; a
        // pipe on an older kernel): one that poll says has room takes the piece.
        if (!HasRoom(descriptor))
        {
            return false;
        }
        while ((written = ::write(descriptor, piece.data(), piece.size())) < 0 && errno == EINTR)
        {
        }
    }
    if (written < 0)
    {
        shield.Failed(errno);
        return false;
    }
    return static_cast<size_t>(written) == piece.size();
}

// A piece to a socket, without waiting.
bool SendPiece(int descriptor, std::string_view piece)
{
    size_t done = 0;
    while (done < piece.size())
    {
        const ssize_t sent = ::send(descriptor, piece.data() + done, piece.size() - done, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
        {
            continue;
        }
        if (sent <= 0)
        {
            return false;
        }
        done += static_cast<size_t>(sent);
    }
    return true;
}

// A piece to a file: no reader can hold it.
bool WritePieceToFile(int descriptor, std::string_view piece, BrokenPipeShield& shield)
{
    size_t done = 0;
    while (done < piece.size())
    {
        const ssize_t written = ::write(descriptor, piece.data() + done, piece.size() - done);
        if (written < 0 && errno == EINTR)
        {
            continue;
        }
        if (written <= 0)
        {
            shield.Failed(errno);
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}

} // namespace

bool WriteAtOnce(int descriptor, std::string_view bytes)
{
    struct stat target = {};
    if (::fstat(descriptor, &target) != 0)
    {
        return false;
    }
    const bool socket = S_ISSOCK(target.st_mode);
    const bool terminal = S_ISCHR(target.st_mode) && ::isatty(descriptor) == 1;
    const bool stream = S_ISFIFO(target.st_mode) || S_ISCHR(target.st_mode);
    BrokenPipeShield shield;
    while (!bytes.empty())
    {
        const std::string_view piece = bytes.substr(0, PieceLength(bytes));
        const bool taken = socket     ? SendPiece(descriptor, piece)
                           : terminal ? WritePieceToTerminal(descriptor, piece)
                           : stream   ? WritePieceToStream(descriptor, piece, shield)
                                      : WritePieceToFile(descriptor, piece, shield);
        if (!taken)
        {
            return false;
        }
        bytes.remove_prefix(piece.size());
    }
    return true;
}

void WriteErrorLineAtOnce(std::string_view line)
{
    WriteAtOnce(STDERR_FILENO, line);
}

namespace
{

// The keeper of the messages the standard error stream did not take, and
// those it did not take before there was one (one for the process,
// OfThisProcess: a library's thread may say something while the process's end
// destroys the static objects). The lock is held across no call.
struct DroppedMessages
{
    std::mutex m_Mutex;
    void (*m_pKeeper)(std::string_view) = nullptr;
    std::vector<std::string> m_Held;
};
constexpr size_t kMessagesHeld = 64;

} // namespace

void WriteMessageLineAtOnce(std::string_view line)
{
    if (WriteAtOnce(STDERR_FILENO, line))
    {
        return;
    }
    DroppedMessages& dropped = OfThisProcess<DroppedMessages>();
    void (*keeper)(std::string_view) = nullptr;
    {
        std::lock_guard lock(dropped.m_Mutex);
        keeper = dropped.m_pKeeper;
        if (!keeper && dropped.m_Held.size() < kMessagesHeld)
        {
            dropped.m_Held.emplace_back(line);
        }
    }
    if (keeper)
    {
        keeper(line);
    }
}

void KeepDroppedMessagesWith(void (*keeper)(std::string_view line))
{
    DroppedMessages& dropped = OfThisProcess<DroppedMessages>();
    std::vector<std::string> held;
    {
        std::lock_guard lock(dropped.m_Mutex);
        dropped.m_pKeeper = keeper;
        if (keeper)
        {
            held.swap(dropped.m_Held);
        }
    }
    for (const std::string& line : held)
    {
        keeper(line);
    }
}

void FlushOutputAtOnce()
{
    if (ftrylockfile(stdout) != 0)
    {
        return;
    }
#if defined(__GLIBC__)
    // The bytes the stream holds lie just before its write position.
    const size_t pending = __fpending(stdout);
    if (pending > 0)
    {
        WriteAtOnce(STDOUT_FILENO, std::string_view(stdout->_IO_write_ptr - pending, pending));
        __fpurge(stdout);
    }
#endif
    funlockfile(stdout);
}

} // namespace platform
