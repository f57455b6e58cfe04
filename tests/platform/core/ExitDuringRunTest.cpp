// An exit() from inside a library while the program runs: with the guard, the
// program's end work on its own thread while its objects are whole, and an
// end at once, before the static objects destroy themselves under the threads
// still running.
#include "platform/core/ExitDuringRun.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

namespace
{

// A static object made before the guard; its destruction is told on the descriptor.
struct Witness
{
    int m_nFd = -1;
    ~Witness() { (void)!::write(m_nFd, "destroyed;", 10); }
};

void MakeWitness(int fd)
{
    static Witness witness;
    witness.m_nFd = fd;
}

// A thread object made before the guard, as the text converters are: whole
// while the end work runs.
struct ThreadWitness
{
    bool m_bWhole = true;
    ~ThreadWitness() { m_bWhole = false; }
};
thread_local ThreadWitness t_Witness;

enum class ExitFrom
{
    TheGuardsThread,
    AnotherThread,
    TheGuardsThreadAfterTheGuard,
};

// Runs a child that makes the witness, a worker thread and the guard, and calls
// exit(3) as said; what the child told, and its wait status.
std::string RunChild(ExitFrom from, int& status)
{
    int ends[2];
    if (::pipe(ends) != 0)
    {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::close(ends[0]);
        const int fd = ends[1];
        MakeWitness(fd);
        (void)t_Witness.m_bWhole;
        // A thread that goes on meanwhile, as the program's own do.
        std::atomic<bool> stop{false};
        std::thread worker([&stop] {
            while (!stop.load())
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        worker.detach();
        {
            platform::ExitDuringRun guard(
                [fd]
                {
                    const std::string told = t_Witness.m_bWhole ? "end work;" : "end work after the thread's objects;";
                    (void)!::write(fd, told.data(), told.size());
                });
            if (from == ExitFrom::TheGuardsThread)
            {
                std::exit(3);
            }
            if (from == ExitFrom::AnotherThread)
            {
                std::thread([] { std::exit(3); }).join();
            }
        }
        std::exit(3);
    }
    ::close(ends[1]);
    std::string told;
    char buffer[64];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof(buffer))) > 0;)
    {
        told.append(buffer, static_cast<size_t>(n));
    }
    ::close(ends[0]);
    ::waitpid(child, &status, 0);
    return told;
}

TEST(ExitDuringRunTest, AnExitWhileTheGuardLivesEndsAtOnceWithTheWorkOnItsThreadOnly)
{
    struct Case
    {
        ExitFrom m_From;
        const char* m_pTold;
    };
    const Case cases[] = {
        {ExitFrom::TheGuardsThread, "end work;"},
        {ExitFrom::AnotherThread, ""},
        // The guard is gone: an ordinary end, the static objects destroyed.
        {ExitFrom::TheGuardsThreadAfterTheGuard, "destroyed;"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.m_From));
        int status = 0;
        EXPECT_EQ(RunChild(c.m_From, status), c.m_pTold);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 3);
    }
}

} // namespace
