/*
 * Sets up a test's own runtime and temporary folders, runs helper programs whose output is read
 * through a pipe, and builds a command that takes root's write rights away. RuntimeFolderScope
 * saves XDG_RUNTIME_DIR and TMPDIR before its constructor body makes the folder and points both at
 * it; the destructor puts them back and removes the folder. HelperProcess spawns the program with
 * its standard output (and, if asked, standard error) on a pipe and keeps the read end. m_bReaped
 * makes sure the process is reaped once and never signalled after. WithoutRootsWrites runs a
 * HelperProcess probe to test whether setpriv really takes the rights away.
 */
#include "RuntimeFolderScope.h"

#include "SignalDisposition.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

// Handed to posix_spawn, so the helper gets the environment as it is now, including variables a
// RuntimeFolderScope or PrivateXServer has set.
extern char** environ;

namespace
{

// An unset variable gives nullopt and a set but empty one gives "", so PutBack can tell whether to
// unset or to set.
std::optional<std::string> GetVariable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void PutBack(const char* name, const std::optional<std::string>& value)
{
    if (value)
    {
        setenv(name, value->c_str(), 1);
    }
    else
    {
        unsetenv(name);
    }
}

} // namespace

RuntimeFolderScope::RuntimeFolderScope()
    : m_PreviousRuntime(GetVariable("XDG_RUNTIME_DIR")), m_PreviousTemp(GetVariable("TMPDIR"))
{
    // temp_directory_path reads TMPDIR as it is now, so a scope made while another is alive gets
    // its folder inside the outer one's.
    std::string pattern = (std::filesystem::temp_directory_path() / "tk-run-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place, which is why the pattern is a writable std::string and
    // not a literal.
    if (!::mkdtemp(pattern.data())) // made 0700: nobody else may enter
    {
        // The variables are set only after the folder exists, so a throw here leaves the
        // environment untouched.
        throw std::runtime_error("cannot create a runtime folder");
    }
    m_Path = pattern;
    setenv("XDG_RUNTIME_DIR", m_Path.c_str(), 1);
    setenv("TMPDIR", m_Path.c_str(), 1);
}

RuntimeFolderScope::~RuntimeFolderScope()
{
    PutBack("XDG_RUNTIME_DIR", m_PreviousRuntime);
    PutBack("TMPDIR", m_PreviousTemp);
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing; if removal fails, the folder
    // stays behind.
    std::filesystem::remove_all(m_Path, ec);
}

HelperProcess::HelperProcess(const std::string& program, const std::vector<std::string>& arguments, bool withErrors)
{
    int pipeEnds[2];
    // O_CLOEXEC keeps both ends out of every spawned program. The dup2 copies onto 1 and 2 do not
    // carry the flag, so the helper holds only its standard streams. Other helpers spawned
    // meanwhile do not inherit this write end, so the end of the output comes when this helper
    // ends.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
    {
        // Without a pipe, m_nPid and m_nOutput stay -1: Started is false and both reads return "".
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    if (withErrors)
    {
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    }
    // The pointers point into program and arguments, which outlive the posix_spawn call that uses
    // them.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
    {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    // The termination signals take their default action in the program, even
    // when the tests run under nohup or in the background of a script.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    SpawnWithDefaultTerminationSignals(attributes);
    pid_t pid = -1;
    // posix_spawn does not search PATH, so program must be a path. On failure m_nPid stays -1, but
    // the read end is still kept; reading it gives the end at once.
    if (posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ) == 0)
    {
        m_nPid = pid;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    m_nOutput = pipeEnds[0];
}

HelperProcess::~HelperProcess()
{
    // Kill before Wait, so the destructor never waits on a helper that would run on.
    Kill();
    Wait();
    if (m_nOutput >= 0)
    {
        ::close(m_nOutput);
    }
}

std::string HelperProcess::ReadLine()
{
    std::string line;
    char c = 0;
    // One byte per read, so nothing past the newline is taken from the pipe. A last line without a
    // newline is still returned. An empty line and the end both give "".
    while (m_nOutput >= 0 && ::read(m_nOutput, &c, 1) == 1 && c != '\n')
    {
        line.push_back(c);
    }
    return line;
}

std::string HelperProcess::ReadAll()
{
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    // Waits until the helper and all holders of the write end close it. An EINTR is retried, and
    // its -1 is appended as 0 bytes by the max.
    while (m_nOutput >= 0 && ((n = ::read(m_nOutput, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)))
    {
        text.append(buffer, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    }
    return text;
}

void HelperProcess::Kill()
{
    // A reaped pid may already belong to another process, so it is never signalled.
    if (m_nPid > 0 && !m_bReaped)
    {
        ::kill(m_nPid, SIGKILL);
    }
}

void HelperProcess::Signal(int number)
{
    if (m_nPid > 0 && !m_bReaped)
    {
        ::kill(m_nPid, number);
    }
}

bool HelperProcess::MainThreadPolls() const
{
    std::ifstream call("/proc/" + std::to_string(m_nPid) + "/syscall");
    long number = -1;
    // The file's first field is the main thread's system call number while it is blocked. A
    // running thread shows text there, the extraction fails, and the result is false.
    return (call >> number) && (number == SYS_poll || number == SYS_ppoll);
}

bool HelperProcess::IsRunning()
{
    if (m_nPid <= 0 || m_bReaped)
    {
        return false;
    }
    pid_t got = 0;
    // WNOHANG gives 0 while the child lives. Any other result, an error such as ECHILD included,
    // counts as reaped, and the status kept here is what Wait reports.
    while ((got = ::waitpid(m_nPid, &m_nStatus, WNOHANG)) < 0 && errno == EINTR)
    {
    }
    if (got == 0)
    {
        return true;
    }
    m_bReaped = true;
    return false;
}

bool HelperProcess::WaitFor(int milliseconds)
{
    // The time is counted in 10 ms sleeps, not by a clock. With 25 ms the checks come at 0, 10, 20
    // and 30, and the fourth returns false. A bound of 0 checks once without sleeping.
    for (int waited = 0; IsRunning(); waited += 10)
    {
        if (waited >= milliseconds)
        {
            return false;
        }
        ::usleep(10000);
    }
    return true;
}

int HelperProcess::Wait()
{
    if (m_nPid <= 0)
    {
        return -1;
    }
    if (!m_bReaped)
    {
        while (::waitpid(m_nPid, &m_nStatus, 0) < 0 && errno == EINTR)
        {
        }
        m_bReaped = true;
    }
    // The status is kept, so later calls give the same code; a signal death gives -1 as not
    // starting does.
    return WIFEXITED(m_nStatus) ? WEXITSTATUS(m_nStatus) : -1;
}

std::vector<std::string> WithoutRootsWrites(const std::string& program)
{
    namespace fs = std::filesystem;
    // Without root, write permission already binds the program.
    if (::geteuid() != 0)
    {
        return {program};
    }
    const char* kSetpriv = "/usr/bin/setpriv";
    const std::string dropRights = "--bounding-set=-dac_override,-dac_read_search,-fowner";
    fs::create_directories("probe");
    // Only read and search are left, so creating probe/file needs the dropped capabilities.
    fs::permissions("probe", fs::perms::owner_read | fs::perms::owner_exec);
    HelperProcess probe(kSetpriv, {dropRights, "--", "/bin/sh", "-c",
                                   "exec 2>/dev/null; if echo > probe/file; then exit 0; fi; exit 7"});
    // Only 7 means the write failed. Exit 0 means root could still write, and a setpriv that
    // cannot be spawned gives Started false; both lead to the empty command.
    const bool dropped = probe.Started() && probe.Wait() == 7;
    // Write permission comes back first, so remove_all can delete a probe/file the probe may have
    // made.
    fs::permissions("probe", fs::perms::owner_all);
    fs::remove_all("probe");
    return dropped ? std::vector<std::string>{kSetpriv, dropRights, "--", program} : std::vector<std::string>{};
}
