/*
 * Helpers for tests of standard streams that must never block. UnreadPipe fills a pipe without
 * blocking, then sets the write end back to blocking. RunInChildWithin forks, then polls the child
 * until it ends or the bound passes. BarReopening changes the calling process so it can no longer
 * open /proc/self/fd/2. ReadWhatIsThere drains a descriptor without blocking and then restores its
 * flags.
 */
#include "StreamsForTests.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <thread>

UnreadPipe::UnreadPipe()
{
    if (::pipe(m_nEnds) != 0)
    {
        // With no pipe, both ends stay -1, Unread reports 0 and the destructor closes nothing.
        return;
    }
    // Non-blocking only while filling, so a full pipe makes write fail with EAGAIN instead of
    // hanging the constructor.
    const int flags = ::fcntl(m_nEnds[1], F_GETFL);
    ::fcntl(m_nEnds[1], F_SETFL, flags | O_NONBLOCK);
    const std::string block(4096, 'x');
    // Whole blocks first, until one no longer fits; the pipe may still have less than a block
    // free.
    while (::write(m_nEnds[1], block.data(), block.size()) > 0 || errno == EINTR)
    {
    }
    // Then single bytes, until not one more fits: this is what makes it full to the last byte.
    while (::write(m_nEnds[1], block.data(), 1) > 0 || errno == EINTR)
    {
    }
    // FIONREAD on the read end gives the bytes held, kept as Filled for comparing with Unread
    // later.
    m_nFilled = Unread();
    ::fcntl(m_nEnds[1], F_SETFL, flags);
}

UnreadPipe::~UnreadPipe()
{
    for (int end : m_nEnds)
    {
        if (end >= 0)
        {
            ::close(end);
        }
    }
}

int UnreadPipe::Unread() const
{
    int unread = 0;
    ::ioctl(m_nEnds[0], FIONREAD, &unread);
    return unread;
}

std::optional<int> RunInChildWithin(const std::function<void()>& body, std::chrono::milliseconds bound)
{
    const pid_t child = ::fork();
    if (child < 0)
    {
        return std::nullopt;
    }
    if (child == 0)
    {
        body();
        // _Exit skips atexit handlers and static destructors, so the child does not run the
        // parent's copied teardown.
        std::_Exit(0);
    }
    const auto end = std::chrono::steady_clock::now() + bound;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() >= end)
        {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status;
}

bool BarReopening(ReopenBar bar)
{
    if (bar == ReopenBar::NoProc)
    {
        // Root has a mount namespace of its own at once; anyone else through a user namespace, where one is allowed.
        if (::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        {
            return false;
        }
        // Making every mount private first keeps the empty tmpfs over /proc from reaching the
        // parent's namespace.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("none", "/proc", "tmpfs", 0, nullptr) != 0)
        {
            return false;
        }
    }
    else
    {
        constexpr uid_t kNobody = 65534;
        // The group is set before the user, since after setresuid to an unprivileged user a group
        // change would be refused.
        if (::geteuid() != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
            ::setresuid(kNobody, kNobody, kNobody) != 0)
        {
            return false;
        }
    }
    // The check is that an actual reopening fails. O_NONBLOCK keeps a pipe with no reader from
    // hanging the open, and O_NOCTTY keeps a terminal from becoming the controlling one.
    const int again = ::open("/proc/self/fd/2", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (again >= 0)
    {
        ::close(again);
        return false;
    }
    return true;
}

const char* ReopenBarName(ReopenBar bar)
{
    return bar == ReopenBar::NoProc ? "without /proc" : "as another user";
}

std::string ReadWhatIsThere(int descriptor)
{
    const int flags = ::fcntl(descriptor, F_GETFL);
    ::fcntl(descriptor, F_SETFL, flags | O_NONBLOCK);
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    // Ends at the end of input or at EAGAIN once nothing more is there. An EINTR is retried,
    // appending nothing.
    while ((got = ::read(descriptor, buffer, sizeof(buffer))) > 0 || (got < 0 && errno == EINTR))
    {
        text.append(buffer, static_cast<size_t>(std::max<ssize_t>(got, 0)));
    }
    ::fcntl(descriptor, F_SETFL, flags);
    return text;
}
