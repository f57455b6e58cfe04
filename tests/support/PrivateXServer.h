#pragma once

// An X server of the test's own (Xvfb, on a display number it picks itself),
// up for the object's lifetime or until Stop; the environment names it (and
// SDL's X11 driver) meanwhile, and is put back after. Not up where Xvfb is not
// installed: the test then skips. Its screen has 24 bits per pixel unless
// another depth is asked for.

#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

class PrivateXServer
{
public:
    explicit PrivateXServer(int depth = 24);
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool IsUp() const { return !m_strDisplay.empty(); }
    // ":" and the number.
    const std::string& Display() const { return m_strDisplay; }
    // Ends the server with the signal (SIGKILL: as a crash would) and waits for its end;
    // its clients' connections break. The environment still names it.
    void Stop(int signal);
    // Stops the server without ending it (SIGSTOP), as a forwarded display
    // whose network drops silently: its clients' calls that wait for an answer
    // wait for good. Stop and the destruction still end it.
    void Freeze();
    // Sets a variable (unsets it: nullopt) until the object goes.
    void Keep(const std::string& name, const std::optional<std::string>& value);

private:
    pid_t m_nPid = -1;
    bool m_bFrozen = false;
    std::string m_strDisplay;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_Kept;
};

// A display number where no X server runs, held for the object's lifetime: its
// lock file, made by this process as an X server makes its own, keeps every
// server (those of tests running beside this one too) off it. A lock file
// whose process has ended (a test run that was killed) is taken over. Empty
// where no number could be taken.
class VacantXDisplay
{
public:
    VacantXDisplay();
    ~VacantXDisplay();
    VacantXDisplay(const VacantXDisplay&) = delete;
    VacantXDisplay& operator=(const VacantXDisplay&) = delete;

    // ":" and the number.
    const std::string& Display() const { return m_strDisplay; }

private:
    std::string m_strDisplay;
    std::string m_strLockFile;
};
