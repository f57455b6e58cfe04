// The writes either program makes to its standard streams as it ends, fails
// its start or runs without its display: at once or not at all, whatever the
// stream is, on the descriptor the program was given.

#include "platform/core/StreamsAtOnce.h"

#include "StreamsForTests.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <thread>

namespace
{

using namespace std::chrono_literals;

bool EndedWith(const std::optional<int>& status, int code)
{
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == code;
}

// A terminal whose output arrives as written (no carriage return added).
bool OpenTerminal(int& controller, int& terminal)
{
    if (::openpty(&controller, &terminal, nullptr, nullptr, nullptr) != 0)
    {
        return false;
    }
    termios modes{};
    ::tcgetattr(terminal, &modes);
    ::cfmakeraw(&modes);
    ::tcsetattr(terminal, TCSANOW, &modes);
    return true;
}

// Each kind of stream a program may be given takes the line whole at once or
// drops it, and the descriptor's flags, which others share, stay as they were:
// a socket (a service's logger) and a terminal beside the pipes and files;
// a line longer than a pipe takes at once goes whole into one with room.
TEST(StreamsAtOnceTest, EveryKindOfStreamTakesTheLineWholeOrDropsItWithoutWaiting)
{
    const std::string line = "tarnwick-test: a line at once\n";
    std::string longLine(3 * PIPE_BUF, 'a');
    longLine.back() = '\n';
    // Writes the text with the descriptor as the standard error stream: 0 when it was taken whole, 1 when not,
    // 5 when the descriptor's flags changed.
    const auto writeTo = [](int descriptor, const std::string& text)
    {
        return RunInChildWithin(
            [descriptor, &text]
            {
                ::dup2(descriptor, STDERR_FILENO);
                const int flags = ::fcntl(STDERR_FILENO, F_GETFL);
                const bool taken = platform::WriteAtOnce(STDERR_FILENO, text);
                std::_Exit(::fcntl(STDERR_FILENO, F_GETFL) != flags ? 5 : taken ? 0 : 1);
            },
            10s);
    };
    {
        SCOPED_TRACE("a socket with room");
        int ends[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
        EXPECT_TRUE(EndedWith(writeTo(ends[1], line), 0));
        EXPECT_EQ(ReadWhatIsThere(ends[0]), line);
        ::close(ends[0]);
        ::close(ends[1]);
    }
    {
        SCOPED_TRACE("a socket nobody reads");
        int ends[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
        ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
        const std::string block(4096, 'x');
        while (::write(ends[1], block.data(), block.size()) > 0)
        {
        }
        ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) & ~O_NONBLOCK);
        const std::optional<int> status = writeTo(ends[1], line);
        ASSERT_TRUE(status) << "held by a socket nobody reads";
        EXPECT_TRUE(EndedWith(status, 1)) << *status;
        ::close(ends[0]);
        ::close(ends[1]);
    }
    {
        SCOPED_TRACE("a socket whose reader has gone");
        int ends[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
        ::close(ends[0]);
        EXPECT_TRUE(EndedWith(writeTo(ends[1], line), 1)) << "ended by SIGPIPE";
        ::close(ends[1]);
    }
    int controller = -1;
    int terminal = -1;
    ASSERT_TRUE(OpenTerminal(controller, terminal));
    {
        SCOPED_TRACE("a terminal");
        EXPECT_TRUE(EndedWith(writeTo(terminal, line), 0));
        std::this_thread::sleep_for(50ms);
        EXPECT_EQ(ReadWhatIsThere(controller), line);
    }
    {
        SCOPED_TRACE("a terminal its user stopped (Ctrl+S)");
        ASSERT_EQ(::tcflow(terminal, TCOOFF), 0);
        const std::optional<int> status = writeTo(terminal, line);
        ASSERT_TRUE(status) << "held by a stopped terminal";
        EXPECT_TRUE(EndedWith(status, 1)) << *status;
        ::tcflow(terminal, TCOON);
    }
    ::close(terminal);
    ::close(controller);
    {
        SCOPED_TRACE("a line longer than a pipe takes at once, into one with room");
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        EXPECT_TRUE(EndedWith(writeTo(ends[1], longLine), 0));
        EXPECT_EQ(ReadWhatIsThere(ends[0]), longLine);
        ::close(ends[0]);
        ::close(ends[1]);
    }
    {
        SCOPED_TRACE("a pipe with less room than a line");
        UnreadPipe pipe;
        ASSERT_GT(pipe.Filled(), 0);
        char drained[16];
        ASSERT_EQ(::read(pipe.ReadEnd(), drained, sizeof(drained)), 16);
        const std::optional<int> status = writeTo(pipe.WriteEnd(), line);
        ASSERT_TRUE(status) << "held by a pipe without room for the line";
        EXPECT_TRUE(EndedWith(status, 1)) << *status;
        EXPECT_EQ(pipe.Unread(), pipe.Filled() - 16);
    }
}

// A stream the program cannot open anew by its path still takes its lines:
// another user's pipe or terminal (the program started through su or sudo -u,
// or under a service's logger) and any stream where /proc is not there. Each
// line goes to the descriptor itself.
TEST(StreamsAtOnceTest, AStreamTheProgramCannotOpenAgainStillTakesEachLine)
{
    const std::string line = "tarnwick-test: the end's line\n";
    for (ReopenBar bar : {ReopenBar::NoProc, ReopenBar::AnotherUser})
    {
        SCOPED_TRACE(ReopenBarName(bar));
        int controller = -1;
        int terminal = -1;
        ASSERT_TRUE(OpenTerminal(controller, terminal));
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        struct Stream
        {
            const char* m_pWhat;
            int m_nWrite;
            int m_nRead;
        };
        for (const Stream& stream :
             {Stream{"a pipe", pipeEnds[1], pipeEnds[0]}, Stream{"a terminal", terminal, controller}})
        {
            SCOPED_TRACE(stream.m_pWhat);
            const std::optional<int> status = RunInChildWithin(
                [&stream, bar, &line]
                {
                    ::dup2(stream.m_nWrite, STDERR_FILENO);
                    if (!BarReopening(bar))
                    {
                        std::_Exit(7);
                    }
                    platform::WriteErrorLineAtOnce(line);
                },
                10s);
            ASSERT_TRUE(status) << "held";
            if (EndedWith(status, 7))
            {
                GTEST_SKIP() << "the reopening cannot be barred here (" << ReopenBarName(bar) << ")";
            }
            EXPECT_TRUE(EndedWith(status, 0)) << *status;
            std::this_thread::sleep_for(50ms);
            EXPECT_EQ(ReadWhatIsThere(stream.m_nRead), line);
        }
        for (int end : {controller, terminal, pipeEnds[0], pipeEnds[1]})
        {
            ::close(end);
        }
    }
}

// What the standard output holds goes out at once on an end, or is dropped
// when the stream cannot take it; a thread held writing to it keeps it.
TEST(StreamsAtOnceTest, TheOutputsHeldBytesGoAtOnceOrAreDropped)
{
    const std::string verdict = "script passed\n";
    const auto flushWith = [&verdict](int descriptor, bool heldElsewhere)
    {
        return RunInChildWithin(
            [&verdict, descriptor, heldElsewhere]
            {
                ::dup2(descriptor, STDOUT_FILENO);
                static char buffer[BUFSIZ];
                std::setvbuf(stdout, buffer, _IOFBF, sizeof(buffer));
                std::fputs(verdict.c_str(), stdout);
                if (heldElsewhere)
                {
                    std::thread(
                        []
                        {
                            flockfile(stdout);
                            for (;;)
                                std::this_thread::sleep_for(1h);
                        })
                        .detach();
                    std::this_thread::sleep_for(100ms);
                }
                platform::FlushOutputAtOnce();
                std::_Exit(0);
            },
            10s);
    };
    {
        SCOPED_TRACE("a pipe with room");
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        EXPECT_TRUE(EndedWith(flushWith(ends[1], false), 0));
        EXPECT_EQ(ReadWhatIsThere(ends[0]), verdict);
        ::close(ends[0]);
        ::close(ends[1]);
    }
    {
        SCOPED_TRACE("a full pipe");
        UnreadPipe pipe;
        const std::optional<int> status = flushWith(pipe.WriteEnd(), false);
        ASSERT_TRUE(status) << "held by a pipe nobody reads";
        EXPECT_TRUE(EndedWith(status, 0)) << *status;
        EXPECT_EQ(pipe.Unread(), pipe.Filled());
    }
    {
        SCOPED_TRACE("a thread holds the stream");
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        const std::optional<int> status = flushWith(ends[1], true);
        ASSERT_TRUE(status) << "held by the stream's lock";
        EXPECT_TRUE(EndedWith(status, 0)) << *status;
        ::close(ends[0]);
        ::close(ends[1]);
    }
}

} // namespace
