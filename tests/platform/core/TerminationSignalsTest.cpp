// SIGTERM, SIGINT and SIGHUP taken through a descriptor, whichever thread the
// system would hand them to.
#include "platform/core/TerminationSignals.h"

#include "SignalDisposition.h"
#include "TempFolder.h"
#include "platform/core/ChildProcess.h"

#include <gtest/gtest.h>
#include <linux/futex.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace
{

bool BecomesReadable(int fd, int milliseconds)
{
    pollfd wait{fd, POLLIN, 0};
    return fd >= 0 && ::poll(&wait, 1, milliseconds) == 1;
}

// A thread parked the way a library's idle worker parks (a bare futex wait,
// which no interceptor of the sanitizers sees), until told to go.
class ParkedThread
{
public:
    ParkedThread()
        : m_Thread(
              [this]
              {
                  m_nId.store(static_cast<int>(::gettid()));
                  while (m_nGo.load() == 0)
                  {
                      ::syscall(SYS_futex, reinterpret_cast<int*>(&m_nGo), FUTEX_WAIT_PRIVATE, 0, nullptr, nullptr, 0);
                  }
              })
    {
    }
    ~ParkedThread()
    {
        m_nGo.store(1);
        ::syscall(SYS_futex, reinterpret_cast<int*>(&m_nGo), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
        m_Thread.join();
    }
    ParkedThread(const ParkedThread&) = delete;
    ParkedThread& operator=(const ParkedThread&) = delete;

    // Whether it sits in its wait in the kernel now (its system call, as /proc tells).
    bool Parked() const
    {
        std::ifstream call("/proc/self/task/" + std::to_string(m_nId.load()) + "/syscall");
        long number = -1;
        return m_nId.load() != 0 && (call >> number) && number == SYS_futex;
    }

private:
    std::atomic<int> m_nId{0};
    std::atomic<int> m_nGo{0};
    std::thread m_Thread;
};

// While the thread that caught the signals has them blocked for a moment (as
// the C library blocks every signal while it makes a thread), the system
// hands a signal to another thread: one parked in a wait that nothing
// interrupts on its behalf must not keep it.
TEST(TerminationSignalsTest, ASignalIsTakenWhileTheOnlyOtherThreadIsParked)
{
    DefaultTerminationSignals defaults;
    ASSERT_TRUE(platform::CatchTerminationSignals());
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
    {
        platform::TakeTerminationSignals(); // nothing left of the signal before
        ParkedThread parked;
        for (int i = 0; i < 10000 && !parked.Parked(); ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(parked.Parked());
        sigset_t mask;
        sigset_t previous;
        sigemptyset(&mask);
        sigaddset(&mask, signal);
        pthread_sigmask(SIG_BLOCK, &mask, &previous);
        ::kill(::getpid(), signal);
        EXPECT_TRUE(BecomesReadable(platform::TerminationDescriptor(), 10000)) << signal;
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        EXPECT_TRUE(platform::TakeTerminationSignals()) << signal;
        EXPECT_FALSE(platform::TakeTerminationSignals()) << "taken once: " << signal;
    }
    platform::ReleaseTerminationSignals();
    EXPECT_EQ(platform::TerminationDescriptor(), -1);
}

// A program started while this one takes the signals takes their default
// action all the same; after the release, so does this one's main thread.
TEST(TerminationSignalsTest, StartedProgramsAndTheReleaseKeepTheDefaultAction)
{
    DefaultTerminationSignals defaults;
    TempFolder folder;
    folder.WriteFile("wait.sh", std::string("#!/bin/sh\nexec sleep 30\n"));
    ::chmod("wait.sh", 0700);
    ASSERT_TRUE(platform::CatchTerminationSignals());
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
    {
        platform::ChildProcess program;
        ASSERT_TRUE(program.Start((folder.Path() / "wait.sh").string(), {}));
        ::kill(program.Id(), signal);
        int code = 0;
        for (int i = 0; i < 10000 && !program.Reap(&code); ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(program.HasEnded()) << "the program kept the signal blocked: " << signal;
        EXPECT_EQ(code, -1) << signal;
    }

    platform::ReleaseTerminationSignals();
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
    {
        EXPECT_FALSE(sigismember(&mask, signal)) << signal;
    }
}

// Once a signal was taken the program ends on it: the release keeps the
// signals blocked to the exit, so that a second one (a double Ctrl+C, a
// logout's SIGHUP after SIGTERM) does not end it by its default action.
TEST(TerminationSignalsTest, AfterASignalWasTakenTheReleaseKeepsTheRestBlocked)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    DefaultTerminationSignals defaults;
    EXPECT_EXIT(
        {
            platform::CatchTerminationSignals();
            ::kill(::getpid(), SIGINT);
            while (!platform::TakeTerminationSignals())
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            ::kill(::getpid(), SIGHUP);
            EXPECT_FALSE(platform::ReleaseTerminationSignalsUnlessTaken());
            ::kill(::getpid(), SIGTERM);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            std::_Exit(platform::TerminationSignalTaken() ? 7 : 8);
        },
        testing::ExitedWithCode(7), "");
}

// A set of the process's signals as /proc tells it ("SigIgn", "SigBlk").
uint64_t ProcessSignals(int pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
    {
        if (line.rfind(field + ":", 0) == 0)
        {
            return std::stoull(line.substr(field.size() + 1), nullptr, 16);
        }
    }
    ADD_FAILURE() << "no " << field << " for " << pid;
    return 0;
}

bool Has(uint64_t signals, int signal)
{
    return (signals >> (signal - 1) & 1) != 0;
}

// A signal ignored when the program started (a hang-up under nohup, an
// interrupt in a program that a script started in the background) stays
// ignored: it is neither blocked nor read off the descriptor (a blocked signal
// would wait there even while ignored), a program started meanwhile ignores it
// too, and the other two are caught as ever.
TEST(TerminationSignalsTest, ASignalIgnoredBeforeTheCatchStaysIgnored)
{
    TempFolder folder;
    folder.WriteFile("wait.sh", std::string("#!/bin/sh\nexec sleep 30\n"));
    ::chmod("wait.sh", 0700);
    for (int ignored : {SIGHUP, SIGINT, SIGTERM})
    {
        SCOPED_TRACE(ignored);
        DefaultTerminationSignals defaults;
        SignalDisposition ignoring(ignored, SIG_IGN);
        ASSERT_TRUE(platform::CatchTerminationSignals());
        const sigset_t caught = platform::TerminationSignalSet();
        sigset_t mask;
        pthread_sigmask(SIG_BLOCK, nullptr, &mask);
        for (int signal : {SIGTERM, SIGINT, SIGHUP})
        {
            EXPECT_EQ(sigismember(&caught, signal) == 1, signal != ignored) << signal;
        }
        EXPECT_FALSE(sigismember(&mask, ignored));

        ::kill(::getpid(), ignored);
        EXPECT_FALSE(BecomesReadable(platform::TerminationDescriptor(), 200));
        EXPECT_FALSE(platform::TakeTerminationSignals());
        sigset_t pending;
        sigpending(&pending);
        EXPECT_FALSE(sigismember(&pending, ignored));

        platform::ChildProcess program;
        ASSERT_TRUE(program.Start((folder.Path() / "wait.sh").string(), {}));
        const uint64_t programIgnores = ProcessSignals(program.Id(), "SigIgn");
        const uint64_t programBlocks = ProcessSignals(program.Id(), "SigBlk");
        ::kill(program.Id(), SIGKILL);
        for (int i = 0; i < 10000 && !program.Reap(nullptr); ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (int signal : {SIGTERM, SIGINT, SIGHUP})
        {
            EXPECT_EQ(Has(programIgnores, signal), signal == ignored) << "the started program, " << signal;
            EXPECT_FALSE(Has(programBlocks, signal)) << "the started program, " << signal;
        }

        for (int signal : {SIGTERM, SIGINT, SIGHUP})
        {
            if (signal != ignored)
            {
                ::kill(::getpid(), signal);
                EXPECT_TRUE(BecomesReadable(platform::TerminationDescriptor(), 10000)) << signal;
                EXPECT_TRUE(platform::TakeTerminationSignals()) << signal;
            }
        }
        platform::ReleaseTerminationSignals();
        pthread_sigmask(SIG_BLOCK, nullptr, &mask);
        for (int signal : {SIGTERM, SIGINT, SIGHUP})
        {
            EXPECT_FALSE(sigismember(&mask, signal)) << "released, " << signal;
        }
        struct sigaction action
        {
        };
        ::sigaction(ignored, nullptr, &action);
        EXPECT_EQ(action.sa_handler, SIG_IGN);
    }
}

} // namespace
