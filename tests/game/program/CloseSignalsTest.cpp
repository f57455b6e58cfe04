// The game's close signals (SIGTERM, SIGINT, SIGHUP) in this process: caught
// as the program's entry catches them, before the watcher exists.

#include "game/program/CloseSignals.h"

#include "SignalDisposition.h"
#include "platform/core/TerminationSignals.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace
{

bool WaitForReceived(const CloseSignals& signals)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!signals.Received() && std::chrono::steady_clock::now() < end)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return signals.Received();
}

TEST(CloseSignalsTest, ASignalFromTheFirstInstantReachesTheWatcherMadeLater)
{
    DefaultTerminationSignals defaults;
    ASSERT_TRUE(platform::CatchTerminationSignals());
    for (int number : {SIGTERM, SIGINT, SIGHUP})
    {
        SCOPED_TRACE(number);
        // Sent to the process before the watcher exists: kept for it, not
        // the end of the process.
        ASSERT_EQ(::kill(::getpid(), number), 0);
        {
            CloseSignals signals;
            EXPECT_TRUE(WaitForReceived(signals));
        }
        // One sent to the process while the watcher lives.
        CloseSignals signals;
        ASSERT_EQ(::kill(::getpid(), number), 0);
        EXPECT_TRUE(WaitForReceived(signals));
    }
    platform::ReleaseTerminationSignals();
}

// One ignored from the program's start (nohup's hang-up, the interrupt of a
// program a script started in the background) never closes the game; the
// others still do.
TEST(CloseSignalsTest, ASignalIgnoredFromTheStartNeverReachesTheWatcher)
{
    for (int ignored : {SIGHUP, SIGINT, SIGTERM})
    {
        SCOPED_TRACE(ignored);
        DefaultTerminationSignals defaults;
        SignalDisposition ignoring(ignored, SIG_IGN);
        ASSERT_TRUE(platform::CatchTerminationSignals());
        CloseSignals signals;
        ASSERT_EQ(::kill(::getpid(), ignored), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_FALSE(signals.Received());
        ASSERT_EQ(::kill(::getpid(), ignored == SIGTERM ? SIGINT : SIGTERM), 0);
        EXPECT_TRUE(WaitForReceived(signals));
        signals.Release();
        // The game ends on the signal it took, which keeps the catch to its
        // exit; the next round catches anew, as a new game would.
        platform::ReleaseTerminationSignals();
    }
}

TEST(CloseSignalsTest, OnceReleasedASignalEndsTheProgramAtOnce)
{
    // As the program shuts down: the watcher is gone, and a signal that comes
    // then is not left blocked with nothing to read it.
    DefaultTerminationSignals defaults;
    for (int number : {SIGTERM, SIGINT, SIGHUP})
    {
        SCOPED_TRACE(number);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            platform::CatchTerminationSignals();
            CloseSignals signals;
            signals.Release();
            ::kill(::getpid(), number);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), number);
    }
}

// A second signal while the game closes on the first (a double Ctrl+C, a
// logout's SIGHUP then SIGTERM) changes nothing: the game ends with its own
// status, not by the signal.
TEST(CloseSignalsTest, ASecondSignalWhileClosingOnTheFirstChangesNothing)
{
    DefaultTerminationSignals defaults;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        platform::CatchTerminationSignals();
        CloseSignals signals;
        ::kill(::getpid(), SIGINT);
        while (!signals.Received())
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ::kill(::getpid(), SIGHUP);
        signals.Release();
        ::kill(::getpid(), SIGTERM);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 3);
}

} // namespace
