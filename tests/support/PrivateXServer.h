#pragma once

// An X server of the test's own (Xvfb, on a display number it picks itself),
// up for the object's lifetime or until Stop; the environment names it (and
// SDL's X11 driver) meanwhile, and is put back after. Not up where Xvfb is not
// installed: the test then skips.

#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

class PrivateXServer
{
public:
    PrivateXServer();
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool IsUp() const { return !m_strDisplay.empty(); }
    // ":" and the number.
    const std::string& Display() const { return m_strDisplay; }
    // Ends the server with the signal (SIGKILL: as a crash would) and waits for its end;
    // its clients' connections break. The environment still names it.
    void Stop(int signal);
    // Stops the server with SIGKILL and keeps its number taken until the object goes: its lock file names this
    // process, so that no other X server (a test running beside this one) starts on it, and its socket is gone,
    // so that a client finds nobody there.
    void StopAndHoldItsNumber();
    // Sets a variable (unsets it: nullopt) until the object goes.
    void Keep(const std::string& name, const std::optional<std::string>& value);

private:
    std::string LockFile() const;

    pid_t m_nPid = -1;
    std::string m_strDisplay;
    bool m_bHoldsNumber = false;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_Kept;
};
