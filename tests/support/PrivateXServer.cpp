#include "PrivateXServer.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

extern char** environ;

PrivateXServer::PrivateXServer(int depth)
{
    const std::string screen = "1024x768x" + std::to_string(depth);
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
    {
        return;
    }
    // Xvfb writes the display number it took to descriptor 3.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten", "tcp", nullptr};
    if (posix_spawnp(&m_nPid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
    {
        m_nPid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(ready[1]);
    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    char c = 0;
    while (m_nPid > 0 && poll(&wait, 1, 10000) == 1 && read(ready[0], &c, 1) == 1 && c != '\n')
    {
        number += c;
    }
    close(ready[0]);
    if (number.empty())
    {
        return;
    }
    m_strDisplay = ":" + number;
    Keep("DISPLAY", m_strDisplay);
    Keep("SDL_VIDEODRIVER", "x11");
}

PrivateXServer::~PrivateXServer()
{
    // The last kept first, so that a variable kept twice gets its first value back.
    for (auto kept = m_Kept.rbegin(); kept != m_Kept.rend(); ++kept)
    {
        const auto& [name, value] = *kept;
        if (value)
        {
            setenv(name.c_str(), value->c_str(), 1);
        }
        else
        {
            unsetenv(name.c_str());
        }
    }
    Stop(SIGTERM);
}

void PrivateXServer::Stop(int signal)
{
    if (m_nPid > 0)
    {
        kill(m_nPid, signal);
        if (m_bFrozen)
        {
            // A stopped server takes no signal but SIGKILL until it goes on.
            kill(m_nPid, SIGCONT);
        }
        waitpid(m_nPid, nullptr, 0);
        m_nPid = -1;
        m_bFrozen = false;
    }
}

void PrivateXServer::Freeze()
{
    if (m_nPid > 0 && kill(m_nPid, SIGSTOP) == 0)
    {
        m_bFrozen = true;
    }
}

void PrivateXServer::Keep(const std::string& name, const std::optional<std::string>& value)
{
    const char* before = std::getenv(name.c_str());
    m_Kept.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
    if (value)
    {
        setenv(name.c_str(), value->c_str(), 1);
    }
    else
    {
        unsetenv(name.c_str());
    }
}

namespace
{

// Whether the lock file names a process that has ended: one killed before it
// could remove its lock. A file that names no process (one being written
// this instant) is not stale.
bool IsStaleLock(const std::string& lock)
{
    const int fd = open(lock.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        return false;
    }
    char text[32] = {};
    const ssize_t length = read(fd, text, sizeof(text) - 1);
    close(fd);
    char* end = nullptr;
    const long pid = length > 0 ? std::strtol(text, &end, 10) : 0;
    if (pid <= 0 || end == text)
    {
        return false;
    }
    return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Removes the lock file when it is stale. Every test process that takes one
// over does it under an exclusive flock of the folder, so that two of them
// never both take the same stale file, the one removing the other's new lock;
// the kernel drops the flock of a process that is killed.
void RemoveStaleLock(const std::string& lock)
{
    const int folder = open("/tmp", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
    {
        return;
    }
    if (flock(folder, LOCK_EX) == 0)
    {
        if (IsStaleLock(lock))
        {
            unlink(lock.c_str());
        }
        flock(folder, LOCK_UN);
    }
    close(folder);
}

} // namespace

VacantXDisplay::VacantXDisplay()
{
    // Far above the numbers servers pick for themselves (the lowest free one).
    for (int number = 700; number < 800 && m_strDisplay.empty(); ++number)
    {
        const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
        int fd = open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
        if (fd < 0 && errno == EEXIST)
        {
            // Left by a test run that was killed: taken over, as an X server takes over a stale lock of its own.
            RemoveStaleLock(lock);
            fd = open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
        }
        if (fd < 0)
        {
            continue;
        }
        // As a server writes it: the process id in ten columns and a new line.
        char pid[16];
        const int length = std::snprintf(pid, sizeof(pid), "%10d\n", static_cast<int>(getpid()));
        const bool written = write(fd, pid, length) == length;
        close(fd);
        if (!written)
        {
            unlink(lock.c_str());
            continue;
        }
        // A socket left by a server killed long ago answers nobody either, but it goes.
        unlink(("/tmp/.X11-unix/X" + std::to_string(number)).c_str());
        m_strLockFile = lock;
        m_strDisplay = ":" + std::to_string(number);
    }
}

VacantXDisplay::~VacantXDisplay()
{
    if (!m_strLockFile.empty())
    {
        unlink(m_strLockFile.c_str());
    }
}
