// The bound on a program's end once it has taken a termination signal: its
// own end in time goes on as it would, a main thread held past the bound is
// ended by the program's end at once and status 1, whatever that work itself
// waits on.
#include "platform/core/TerminationDeadline.h"

#include "StreamsForTests.h"
#include "TempFolder.h"
#include "platform/core/Files.h"
#include "platform/core/TerminationSignals.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <thread>

namespace
{

using namespace std::chrono_literals;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

// Bounds that a loaded machine keeps: a short one only where the test wants the cap.
constexpr auto kShort = 300ms;
constexpr auto kGenerous = 20s;

// A thread held as one in a call that never returns, but for a bound of its
// own far past every bound under test: a deadline that does not end the
// process fails the test with 9 instead of stalling it.
[[noreturn]] void Held()
{
    std::this_thread::sleep_for(60s);
    std::_Exit(9);
}

TEST(TerminationDeadlineTest, AProgramNotEndedInTimeEndsWithItsEndAtOnceAndOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case
    {
        const char* m_pWhat;
        std::chrono::milliseconds m_End;
        std::chrono::milliseconds m_Emergency;
        bool m_bSignal;        // a signal was taken
        bool m_bEmergency;     // an end at once lives
        bool m_bEmergencyHeld; // it waits for good too
        int m_nOwnEndMs;       // when the program ends by itself with 7; -1: never
        int m_nCode;
        testing::Matcher<const std::string&> m_Output;
    };
    const Case cases[] = {
        {"its own end in time", kGenerous, kGenerous, true, true, false, 100, 7, Not(HasSubstr("at once"))},
        {"no signal: no bound", kShort, kShort, false, true, false, 600, 7, Not(HasSubstr("at once"))},
        {"held past the bound", kShort, kGenerous, true, true, false, -1, 1, HasSubstr("work at once\n")},
        {"its end at once held too", kShort, kShort, true, true, true, -1, 1,
         HasSubstr(": its end at once did not finish within 0.3 seconds; ended\n")},
        {"held where no end at once lives", kShort, kShort, true, false, false, -1, 1,
         HasSubstr(": did not end within 0.3 seconds of the termination signal; ended at once\n")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        EXPECT_EXIT(
            {
                platform::ArmTerminationDeadline(c.m_End, c.m_Emergency);
                std::optional<platform::TerminationEmergency> emergency;
                if (c.m_bEmergency)
                {
                    emergency.emplace(
                        [&c]
                        {
                            std::fprintf(stderr, "work at once\n");
                            if (c.m_bEmergencyHeld)
                            {
                                Held();
                            }
                        });
                }
                if (c.m_bSignal)
                {
                    platform::StartTerminationDeadline();
                }
                if (c.m_nOwnEndMs < 0)
                {
                    Held();
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(c.m_nOwnEndMs));
                std::_Exit(7);
            },
            testing::ExitedWithCode(c.m_nCode), c.m_Output);
    }
}

// The bound cuts a program that is held, never one that writes: a write of the
// ordered end holds the end at once back and its time is added to the bound;
// one that never ends is given up at the write bound; a program held once its
// writes are done is ended as ever.
TEST(TerminationDeadlineTest, AWriteOfTheOrderedEndHoldsTheEndAtOnceBackUpToItsOwnBound)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case
    {
        const char* m_pWhat;
        std::chrono::milliseconds m_End;
        std::chrono::milliseconds m_Write;
        int m_nWriteMs;    // how long the write takes; -1: never ends
        bool m_bHeldAfter; // the program is held once the write is done
        int m_nCode;
        testing::Matcher<const std::string&> m_Output;
    };
    const Case cases[] = {
        {"a write longer than the bound", 2s, kGenerous, 3000, false, 7, Not(HasSubstr("at once"))},
        {"a write that never ends", kShort, 1s, -1, false, 1,
         AllOf(HasSubstr(": a write of its end did not finish within 1 seconds of the termination signal; given up\n"),
               HasSubstr("work at once: did not finish a write of its end within 1 seconds of the termination "
                         "signal\n"))},
        {"held after its write", kShort, kGenerous, 500, true, 1,
         HasSubstr("work at once: did not end within 0.3 seconds of the termination signal\n")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        EXPECT_EXIT(
            {
                platform::ArmTerminationDeadline(c.m_End, kGenerous, c.m_Write);
                platform::TerminationEmergency emergency(
                    [] { std::fprintf(stderr, "work at once: %s\n", platform::TerminationEndAtOnceWhy().c_str()); });
                platform::StartTerminationDeadline();
                {
                    platform::TerminationWrite write;
                    if (c.m_nWriteMs < 0)
                    {
                        Held();
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(c.m_nWriteMs));
                }
                if (c.m_bHeldAfter)
                {
                    Held();
                }
                std::_Exit(7);
            },
            testing::ExitedWithCode(c.m_nCode), c.m_Output);
    }
}

// A signal that arrives while nothing reads the signals' descriptor (the main
// thread held before its loop, in the window system's connection) starts the
// bound all the same.
TEST(TerminationDeadlineTest, ASignalNobodyTakesStartsTheBound)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            platform::CatchTerminationSignals();
            platform::ArmTerminationDeadline(kShort, kShort);
            ::kill(::getpid(), SIGTERM);
            Held();
        },
        testing::ExitedWithCode(1),
        HasSubstr(": did not end within 0.3 seconds of the termination signal; ended at once\n"));
}

// Every line of the end is written at once or not at all: a pipe that has
// room takes it whole, a file after what it holds; a pipe nobody reads (full)
// or whose reader has gone takes nothing, and the process is neither held nor
// ended by SIGPIPE. The descriptor's own flags, shared with whoever else
// writes to it, stay as they were.
TEST(TerminationDeadlineTest, ALineAtOnceIsWrittenWholeOrDroppedAndNeverWaits)
{
    const std::string line = "tarnwick-test: a line at once\n";
    // Writes the line with the standard error stream on the descriptor; 0 when
    // the descriptor's flags were left as they were.
    const auto writeTo = [&line](int descriptor)
    {
        return RunInChildWithin(
            [&line, descriptor]
            {
                ::dup2(descriptor, STDERR_FILENO);
                const int flags = ::fcntl(STDERR_FILENO, F_GETFL);
                platform::WriteErrorLineAtOnce(line);
                std::_Exit(::fcntl(STDERR_FILENO, F_GETFL) == flags ? 0 : 5);
            },
            10s);
    };
    {
        SCOPED_TRACE("a pipe with room");
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        const std::optional<int> status = writeTo(ends[1]);
        ::close(ends[1]);
        ASSERT_TRUE(status) << "held";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
        std::string read(256, '\0');
        read.resize(static_cast<size_t>(std::max<ssize_t>(::read(ends[0], read.data(), read.size()), 0)));
        ::close(ends[0]);
        EXPECT_EQ(read, line);
    }
    {
        SCOPED_TRACE("a full pipe");
        UnreadPipe pipe;
        ASSERT_GT(pipe.Filled(), 0);
        const std::optional<int> status = writeTo(pipe.WriteEnd());
        ASSERT_TRUE(status) << "held by a pipe nobody reads";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
        EXPECT_EQ(pipe.Unread(), pipe.Filled());
    }
    {
        SCOPED_TRACE("a pipe whose reader has gone");
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        ::close(ends[0]);
        const std::optional<int> status = writeTo(ends[1]);
        ::close(ends[1]);
        ASSERT_TRUE(status) << "held";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "ended by SIGPIPE: " << *status;
    }
    {
        SCOPED_TRACE("a file");
        char path[] = "/tmp/tk-line-at-once-XXXXXX";
        const int file = ::mkstemp(path);
        ASSERT_GE(file, 0);
        ASSERT_EQ(::write(file, "before\n", 7), 7);
        const std::optional<int> status = writeTo(file);
        ::close(file);
        std::ifstream in(path, std::ios::binary);
        const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ::unlink(path);
        ASSERT_TRUE(status) << "held";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
        EXPECT_EQ(written, "before\n" + line);
    }
}

// With the standard error stream a pipe nobody reads, a held program still
// ends within its bounds with 1: neither the deadline's thread nor its end at
// once waits for the stream (a child of the test's own with a bound of its
// own, so that one that waits fails instead of stalling).
TEST(TerminationDeadlineTest, AnErrorStreamNobodyReadsHoldsNoEnd)
{
    struct Case
    {
        const char* m_pWhat;
        bool m_bEmergency;     // an end at once lives, which writes its line
        bool m_bEmergencyHeld; // and then waits for good
        bool m_bWriteGivenUp;  // a write of the end never ends
    };
    const Case cases[] = {
        {"its end at once writes its line", true, false, false},
        {"its end at once held after its line", true, true, false},
        {"no end at once", false, false, false},
        {"a write given up", true, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        UnreadPipe pipe;
        ASSERT_GT(pipe.Filled(), 0);
        const std::optional<int> status = RunInChildWithin(
            [&c, &pipe]
            {
                ::dup2(pipe.WriteEnd(), STDERR_FILENO);
                platform::ArmTerminationDeadline(kShort, kShort, 2 * kShort);
                std::optional<platform::TerminationEmergency> emergency;
                if (c.m_bEmergency)
                {
                    emergency.emplace(
                        [&c]
                        {
                            platform::WriteErrorLineAtOnce("work at once\n");
                            if (c.m_bEmergencyHeld)
                            {
                                Held();
                            }
                        });
                }
                std::optional<platform::TerminationWrite> write;
                if (c.m_bWriteGivenUp)
                {
                    write.emplace();
                }
                platform::StartTerminationDeadline();
                Held();
            },
            20s);
        ASSERT_TRUE(status) << "still running 20 s after the signal";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << *status;
        EXPECT_EQ(pipe.Unread(), pipe.Filled());
    }
}

// A disk that stops answering (a network folder whose server went away):
// every flush and every removal of a temporary file never returns.
int NeverAnswers(int)
{
    for (;;)
    {
        std::this_thread::sleep_for(1h);
    }
}

int NeverRemoves(const char*)
{
    for (;;)
    {
        std::this_thread::sleep_for(1h);
    }
}

bool WriteHeld(const char* text)
{
    return platform::WriteFileAtomically("file.dat", text, std::strlen(text));
}

// On a disk that never answers, the bounds still end the process with 1:
// the deadline's thread neither removes a given-up write's temporary file
// nor waits for what its end at once says when cut. The file keeps its old
// bytes; the temporary files are left to the next start's sweep. A child of
// the test's own with a bound of its own, so that an end that waits fails
// instead of stalling.
TEST(TerminationDeadlineTest, ADiskThatNeverAnswersHoldsNoEnd)
{
    struct Case
    {
        const char* m_pWhat;
        bool m_bOrderedWrite; // the ordered end writes (held to the write bound)
        bool m_bAtOnceWrite;  // the end at once writes (cut at its bound)
        bool m_bCutWaits;     // what it says when cut waits for a lock its held write keeps
    };
    const Case cases[] = {
        {"a write of the ordered end given up", true, false, false},
        {"a write of the end at once cut", false, true, false},
        {"both", true, true, false},
        {"what the cut says waits for the held write", false, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        TempFolder folder;
        folder.WriteFile("file.dat", std::string("old"));
        const std::optional<int> status = RunInChildWithin(
            [&c]
            {
                // Its lines are not what is under test.
                const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
                ::dup2(nowhere, STDERR_FILENO);
                platform::NewFileCalls calls = platform::SystemNewFileCalls();
                calls.m_pFlush = NeverAnswers;
                calls.m_pFlushFolder = NeverAnswers;
                calls.m_pRemove = NeverRemoves;
                platform::SetNewFileCalls(calls);
                platform::ArmTerminationDeadline(kShort, kShort, 1s);
                // A lock the end at once keeps through its write (as a report log's).
                static std::mutex s_Log;
                platform::TerminationEmergency emergency(
                    [&c]
                    {
                        if (c.m_bAtOnceWrite)
                        {
                            std::lock_guard log(s_Log);
                            WriteHeld("at once");
                        }
                    },
                    [&c]
                    {
                        if (c.m_bCutWaits)
                        {
                            std::lock_guard log(s_Log);
                        }
                    });
                platform::StartTerminationDeadline();
                if (c.m_bOrderedWrite)
                {
                    WriteHeld("new");
                }
                Held();
            },
            20s);
        ASSERT_TRUE(status) << "still running 20 s after the signal";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << *status;
        EXPECT_EQ(folder.ReadText("file.dat"), "old");
        const int temporaryFiles = (c.m_bOrderedWrite ? 1 : 0) + (c.m_bAtOnceWrite ? 1 : 0);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()),
                  1 + temporaryFiles);
    }
}

} // namespace
