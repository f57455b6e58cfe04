#include "platform/core/StreamsAtOnce.h"

#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>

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

// A piece to a pipe, a FIFO or a terminal: whole or not at all, without waiting.
bool WritePieceToStream(int descriptor, std::string_view piece, BrokenPipeShield& shield)
{
    iovec bytes{const_cast<char*>(piece.data()), piece.size()};
    ssize_t written = -1;
    while ((written = ::pwritev2(descriptor, &bytes, 1, -1, RWF_NOWAIT)) < 0 && errno == EINTR)
    {
    }
    if (written < 0 && (errno == EOPNOTSUPP || errno == EINVAL || errno == ENOSYS))
    {
        // No such write for this kind of descriptor (a terminal; a pipe on an
        // older kernel): one that poll says has room takes the piece.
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
    const bool stream = S_ISFIFO(target.st_mode) || S_ISCHR(target.st_mode);
    BrokenPipeShield shield;
    while (!bytes.empty())
    {
        const std::string_view piece = bytes.substr(0, PieceLength(bytes));
        const bool taken = socket   ? SendPiece(descriptor, piece)
                           : stream ? WritePieceToStream(descriptor, piece, shield)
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
