// Qt's messages on the editor's standard error stream: one that the stream
// does not take is kept in the report log, and none waits for the stream.

#include "StreamsForTests.h"
#include "TempFolder.h"
#include "common/services/Log.h"
#include "platform/qt/QtApplicationStart.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QtGlobal>
#include <chrono>
#include <string>
#include <thread>

namespace
{

using namespace std::chrono_literals;

// True once the folder's report log holds the text, within the bound.
bool KeptWithin(const TempFolder& folder, const std::string& text, std::chrono::milliseconds bound)
{
    const auto end = std::chrono::steady_clock::now() + bound;
    while (folder.ReadText("Report.txt").find(text) == std::string::npos)
    {
        if (std::chrono::steady_clock::now() >= end)
        {
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

TEST(QtMessagesTest, AMessageTheErrorStreamDoesNotTakeIsKeptInTheReportLog)
{
    TempFolder folder;
    UnreadPipe pipe;
    ASSERT_GT(pipe.Filled(), 0);
    const std::optional<int> status = RunInChildWithin(
        [&folder, &pipe]
        {
            ::dup2(pipe.WriteEnd(), STDERR_FILENO);
            if (OpenReportLog("Report.txt") != 1)
            {
                std::_Exit(2);
            }
            platform::WriteQtMessagesAtOnce();
            qWarning("a warning of Qt's for the report log");
            std::_Exit(KeptWithin(folder, "a warning of Qt's for the report log\r\n", 10s) ? 0 : 1);
        },
        20s);
    ASSERT_TRUE(status) << "held by the error stream";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "not kept: " << *status;
    EXPECT_EQ(pipe.Unread(), pipe.Filled());
}

} // namespace
