// The writes either program makes to its standard streams as it ends, fails
// its start or runs without its display: at once or not at all, whatever the
// stream is, on the descriptor the program was given.

#include "platform/core/StreamsAtOnce.h"

#include "StreamsForTests.h"
#include "TempFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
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

// A terminal whose output arrives as written (no carriage return added), or,
// not raw, as a terminal has it at first (each new line as CR LF).
bool OpenTerminal(int& controller, int& terminal, bool raw = true)
{
    if (::openpty(&controller, &terminal, nullptr, nullptr, nullptr) != 0)
    {
        return false;
    }
    if (raw)
    {
        termios modes{};
        ::tcgetattr(terminal, &modes);
        ::cfmakeraw(&modes);
        ::tcsetattr(terminal, TCSANOW, &modes);
    }
    return true;
}

// Everything the terminal's reader can read from now on, until it has had
// nothing for a while; each CR LF as the new line it was written as.
std::string ReadTerminalToItsEnd(int controller)
{
    std::string text;
    pollfd more{controller, POLLIN, 0};
    while (::poll(&more, 1, 500) == 1 && (more.revents & POLLIN) != 0)
    {
        char buffer[4096];
        const ssize_t got = ::read(controller, buffer, sizeof(buffer));
        if (got <= 0)
        {
            break;
        }
        text.append(buffer, static_cast<size_t>(got));
    }
    for (size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos;)
    {
        text.erase(at, 1);
    }
    return text;
}

// A numbered line of the length, its new line included.
std::string NumberedLine(const std::string& name, int number, size_t length)
{
    std::string line = name + " " + std::to_string(number) + " ";
    line.resize(length - 1, '.');
    return line + "\n";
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

// A terminal whose reader has stopped reading (a terminal window that hangs,
// not one stopped with Ctrl+S) and that has some room left, but less than the
// line (a whole piece in raw output; any line but the shortest where each new
// line becomes two bytes), does not hold the writer: it goes on at once, and
// the reader, once it reads again, finds whole lines, the one the terminal was
// taking when the program ended perhaps cut there.
TEST(StreamsAtOnceTest, ATerminalWithLessRoomThanALineNeverHoldsTheWriter)
{
    struct Row
    {
        const char* m_pWhat;
        bool m_bRaw;
        size_t m_nLine;
    };
    const Row rows[] = {
        {"raw output, lines of a whole piece", true, PIPE_BUF},
        {"output as a terminal has it at first, lines of a whole piece", false, PIPE_BUF},
        {"output as a terminal has it at first, short lines", false, 100},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.m_pWhat);
        int controller = -1;
        int terminal = -1;
        ASSERT_TRUE(OpenTerminal(controller, terminal, row.m_bRaw));
        // Lines until the terminal takes one no more, which it cannot do forever.
        const std::optional<int> status = RunInChildWithin(
            [terminal, &row]
            {
                ::dup2(terminal, STDERR_FILENO);
                for (int number = 0; number < 1000; ++number)
                {
                    if (!platform::WriteAtOnce(STDERR_FILENO, NumberedLine("line", number, row.m_nLine)))
                    {
                        std::_Exit(number > 0 ? 0 : 2);
                    }
                }
                std::_Exit(3);
            },
            20s);
        ASSERT_TRUE(status) << "held by the terminal";
        EXPECT_TRUE(EndedWith(status, 0)) << *status;
        const std::string went = ReadTerminalToItsEnd(controller);
        size_t at = 0;
        int number = 0;
        for (std::string line; at < went.size(); at += line.size(), ++number)
        {
            line = NumberedLine("line", number, row.m_nLine);
            if (went.compare(at, line.size(), line) != 0)
            {
                break;
            }
        }
        EXPECT_GT(number, 0);
        const std::string cut = NumberedLine("line", number, row.m_nLine);
        EXPECT_EQ(went.substr(at), cut.substr(0, went.size() - at)) << "after " << number << " whole lines";
        ::close(terminal);
        ::close(controller);
    }
}

// Two threads that write their lines to a terminal whose reader reads them as
// they come, a little at a time, lose none: one waits for the other's line
// rather than finding the terminal taken, as it is while another's line goes.
TEST(StreamsAtOnceTest, NoLineOfTwoThreadsIsLostOnATerminalBeingRead)
{
    int controller = -1;
    int terminal = -1;
    ASSERT_TRUE(OpenTerminal(controller, terminal));
    // The reader, a process of its own (a thread would share the process the
    // writers are forked from): what it reads, a little at a time, goes to a
    // file, until the test has no more lines and the terminal has nothing left.
    TempFolder folder;
    const std::string readPath = (folder.Path() / "read.txt").string();
    int more[2];
    ASSERT_EQ(::pipe(more), 0);
    const pid_t reader = ::fork();
    ASSERT_GE(reader, 0);
    if (reader == 0)
    {
        ::close(more[1]);
        const int copy = ::open(readPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        bool last = false;
        for (;;)
        {
            pollfd ready[2] = {{controller, POLLIN, 0}, {more[0], POLLIN, 0}};
            ::poll(ready, last ? 1 : 2, last ? 500 : -1);
            if ((ready[0].revents & POLLIN) != 0)
            {
                char buffer[64];
                const ssize_t got = ::read(controller, buffer, sizeof(buffer));
                if (got > 0 && ::write(copy, buffer, static_cast<size_t>(got)) == got)
                {
                    continue;
                }
            }
            if (last)
            {
                std::_Exit(0);
            }
            last = (ready[1].revents & (POLLIN | POLLHUP)) != 0;
        }
    }
    ::close(more[0]);
    constexpr int kRounds = 40;
    constexpr int kLines = 12;
    for (int round = 0; round < kRounds; ++round)
    {
        const std::optional<int> status = RunInChildWithin(
            [terminal, round]
            {
                ::dup2(terminal, STDERR_FILENO);
                const auto write = [round](const char* name)
                {
                    for (int number = 0; number < kLines; ++number)
                    {
                        platform::WriteErrorLineAtOnce(
                            NumberedLine(std::string(name) + " " + std::to_string(round), number, 200));
                    }
                };
                std::thread first(write, "first");
                std::thread second(write, "second");
                first.join();
                second.join();
            },
            20s);
        ASSERT_TRUE(status) << "held";
        EXPECT_TRUE(EndedWith(status, 0)) << *status;
    }
    ::close(more[1]);
    int status = 0;
    ::waitpid(reader, &status, 0);
    const std::string went = folder.ReadText("read.txt");
    int lost = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        for (const char* name : {"first", "second"})
        {
            for (int number = 0; number < kLines; ++number)
            {
                const std::string line = NumberedLine(std::string(name) + " " + std::to_string(round), number, 200);
                lost += went.find(line) == std::string::npos ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(lost, 0) << "of " << kRounds * 2 * kLines;
    ::close(terminal);
    ::close(controller);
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
