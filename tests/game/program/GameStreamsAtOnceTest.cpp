// The game's lines as it ends (its display lost, a window it cannot draw in,
// its end at once after a signal) and a script's verdicts then: none waits for
// a stream nobody reads, and each reaches a stream the game cannot open anew.

#include "StreamsForTests.h"
#include "game/engine/GameSession.h"
#include "game/program/DisplayLossWatch.h"
#include "platform/core/Cp932.h"
#include "tests/game/data/GameDataTest.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <thread>

namespace
{

using namespace std::chrono_literals;

class GameStreamsAtOnceTest : public GameDataTest
{
};

struct EndPath
{
    const char* m_pWhat;
    std::function<void()> m_Run; // ends the process, or returns
    int m_nStatus;
    std::string m_strError;  // what the standard error stream is to take
    std::string m_strOutput; // and the standard output (held in its buffer as the end comes)
};

TEST_F(GameStreamsAtOnceTest, TheEndsLinesNeitherWaitForAFullPipeNorNeedToOpenItAgain)
{
    OpenReportLog("Report.txt");
    const std::string verdict = "frame 12: scene 0 (title)\n";
    const EndPath paths[] = {
        {"the display lost", [] { DisplayLossWatch(3).EndGame(); }, 3,
         "tarnwick-game: the connection to the display was lost\n", ""},
        {"a window the game cannot draw in", [] { DisplayLossWatch(3).EndGameUndrawable("a reason"); }, 3,
         "tarnwick-game: the game cannot draw in its window on this display: a reason\n[" + platform::ToUtf8("エラー") +
             "] " + "the game cannot draw in its window on this display:\na reason\n",
         ""},
        {"the end at once after a signal", [] { EndGameOnTerminationDeadline(); }, 0,
         "tarnwick-game: the game did not end within 5 seconds of the termination signal and ended at once\n", verdict},
    };
    // Runs the path with both streams on the descriptor, the output holding the verdict.
    const auto run = [&verdict](const EndPath& path, int descriptor, std::optional<ReopenBar> bar)
    {
        return RunInChildWithin(
            [&path, &verdict, descriptor, bar]
            {
                ::dup2(descriptor, STDOUT_FILENO);
                ::dup2(descriptor, STDERR_FILENO);
                static char buffer[BUFSIZ];
                std::setvbuf(stdout, buffer, _IOFBF, sizeof(buffer));
                if (bar && !BarReopening(*bar))
                {
                    std::_Exit(7);
                }
                if (!path.m_strOutput.empty())
                {
                    std::fputs(verdict.c_str(), stdout);
                }
                path.m_Run();
            },
            10s);
    };
    for (const EndPath& path : paths)
    {
        SCOPED_TRACE(path.m_pWhat);
        {
            SCOPED_TRACE("both streams a full pipe nobody reads");
            UnreadPipe pipe;
            ASSERT_GT(pipe.Filled(), 0);
            const std::optional<int> status = run(path, pipe.WriteEnd(), std::nullopt);
            ASSERT_TRUE(status) << "held by the pipe";
            EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == path.m_nStatus) << *status;
            EXPECT_EQ(pipe.Unread(), pipe.Filled());
        }
        for (ReopenBar bar : {ReopenBar::NoProc, ReopenBar::AnotherUser})
        {
            SCOPED_TRACE(std::string("a pipe the game cannot open again: ") + ReopenBarName(bar));
            int ends[2];
            ASSERT_EQ(::pipe(ends), 0);
            const std::optional<int> status = run(path, ends[1], bar);
            ::close(ends[1]);
            const std::string taken = ReadWhatIsThere(ends[0]);
            ::close(ends[0]);
            ASSERT_TRUE(status) << "held";
            if (WIFEXITED(*status) && WEXITSTATUS(*status) == 7)
            {
                continue; // cannot be barred here
            }
            EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == path.m_nStatus) << *status;
            EXPECT_EQ(taken, path.m_strError + path.m_strOutput);
        }
    }
}

} // namespace
