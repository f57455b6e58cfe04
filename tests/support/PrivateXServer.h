#pragma once

// An Xvfb of the test's own on a display number it picks itself, up for the
// object's lifetime or until killed; DISPLAY names it meanwhile. Not up where
// Xvfb is not installed (tests skip then).

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

class PrivateXServer
{
public:
    PrivateXServer()
    {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0)
        {
            return;
        }
        // Xvfb writes the display number it took to descriptor 3.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const char* argv[] = {"Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp", nullptr};
        if (posix_spawnp(&m_nPid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
        {
            m_nPid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(ready[1]);
        pollfd wait{ready[0], POLLIN, 0};
        char c = 0;
        while (m_nPid > 0 && ::poll(&wait, 1, 10000) == 1 && ::read(ready[0], &c, 1) == 1 && c != '\n')
        {
            m_strNumber += c;
        }
        ::close(ready[0]);
        if (!m_strNumber.empty())
        {
            Keep("DISPLAY", ":" + m_strNumber);
        }
    }
    ~PrivateXServer()
    {
        for (auto kept = m_Kept.rbegin(); kept != m_Kept.rend(); ++kept)
        {
            const auto& [name, value] = *kept;
            if (value)
            {
                ::setenv(name.c_str(), value->c_str(), 1);
            }
            else
            {
                ::unsetenv(name.c_str());
            }
        }
        if (m_nPid > 0)
        {
            ::kill(m_nPid, SIGTERM);
            ::waitpid(m_nPid, nullptr, 0);
        }
    }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool IsUp() const { return !m_strNumber.empty(); }
    // ":" and the number.
    std::string Display() const { return ":" + m_strNumber; }
    // Ends the server at once, as a crash of it would, and waits for its end.
    void Kill()
    {
        if (m_nPid > 0)
        {
            ::kill(m_nPid, SIGKILL);
            ::waitpid(m_nPid, nullptr, 0);
            m_nPid = -1;
        }
    }
    // Sets a variable until the object goes.
    void Keep(const std::string& name, const std::string& value)
    {
        const char* before = std::getenv(name.c_str());
        m_Kept.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
        ::setenv(name.c_str(), value.c_str(), 1);
    }

private:
    pid_t m_nPid = -1;
    std::string m_strNumber;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_Kept;
};
