#include "game/engine/GameSession.h"

#include "common/data/EndWrites.h"
#include "common/project/GameProgram.h"
#include "common/services/Log.h"
#include "common/services/MessageBoxes.h"
#include "game/engine/GameDialogs.h"
#include "game/engine/GameWindow.h"
#include "game/engine/MusicRequests.h"
#include "game/engine/SaveUnderWay.h"
#include "game/engine/TestPlay.h"
#include "game/engine/Thread.h"
#include "platform/core/Cp932.h"
#include "platform/core/FatalHooks.h"
#include "platform/core/StreamsAtOnce.h"
#include "platform/core/TerminationDeadline.h"
#include "platform/core/TestPlayLink.h"

#include <unistd.h>

namespace
{
// How long the game threads are waited for when the game ends at once.
constexpr uint32_t kEndAtOnceWaitMs = 5000;
} // namespace

void EndGameAtOnce(int status)
{
    WriteErrorLog("EndGameAtOnce");
    // A save under way now tells what became of it, ended within the wait below or after it.
    BeginGameEnd(true);
    GameBoxes.BeginShutdown();
    // Both are asked first: the game thread's frame may wait for the event thread.
    thEvent.RequestQuit();
    thGame.RequestQuit();
    auto endThreads = []
    {
        bool allEnded = true;
        for (Thread* thread : {&thEvent, &thGame})
        {
            if (thread->EndWithin(kEndAtOnceWaitMs))
            {
                thread->Exit(); // joined: it has ended
            }
            else
            {
                allEnded = false;
            }
        }
        return allEnded;
    };
    bool allEnded = endThreads();
    // A save is not cut by that wait; the thread that wrote it ends once it has ended.
    if (EndSaveUnderWay() && !allEnded)
    {
        allEnded = endThreads();
    }
    if (!allEnded)
    {
        WriteErrorLog("EndGameAtOnce : a game thread still runs");
    }
    SendDataToEditor_End(1);
    platform::FlushOutputAtOnce();
    _exit(status);
}

void WriteGameErrorLine(std::string_view text)
{
    platform::WriteErrorLineAtOnce(std::string(kGameProgramName) + ": " + std::string(text) + "\n");
}

void EndGameOnTerminationDeadline()
{
    const std::string reason = "the game " + platform::TerminationEndAtOnceWhy() + " and ended at once";
    // What nothing held can keep back comes first: the line straight to the
    // descriptor (a held thread may have the stream's lock), the report log's
    // line (its lock waited for a while only), the editor's end report.
    WriteGameErrorLine(reason);
    WriteReportWithin(kEndAtOnceLogWait, "Error : %s", reason.c_str());
    SendDataToEditor_End(1);
    // Then the save under way, whose lock its thread keeps through its rename:
    // given up, so that none lands once the game is told it ended without it
    // (none can anyway once the end at once has begun).
    AbandonSaveUnderWay();
    // Every write of the end as the file layer knows it: each file left with
    // its old bytes (the slot of a save given up), each one written, each
    // damaged file's copy kept, and whether their folders' flushes were confirmed.
    const std::vector<EndWriteLine> lines = EndWriteLines();
    // What became of the save, where those lines do not tell it.
    TellAbandonedSave(lines);
    NameEndWritesOnErrorStream(kGameProgramName, lines);
    NameEndWritesInReportLog(lines);
    // A script's verdicts so far, unless the held thread is writing them or nobody reads them now.
    platform::FlushOutputAtOnce();
}

void NameGameWritesCutAtOnce()
{
    const std::vector<EndWriteLine> lines = EndWriteLines();
    NameEndWritesOnErrorStream(kGameProgramName, lines);
    NameEndWritesInReportLog(lines);
}

GameSession::~GameSession()
{
    Close();
}

bool GameSession::Open(platform::WindowSystem& system, int showState, bool takeInstanceLock,
                       const std::function<void()>& running)
{
    Close();
    m_pSystem = &system;
    m_bOpen = true;
    bool testPlay = showState == platform::kShowStateTestPlay;
    BeginTestPlayReports(testPlay);
    if (!testPlay && takeInstanceLock)
    {
        switch (m_Instance.Acquire(kGameInstanceName))
        {
        case platform::SingleInstanceLock::Result::Acquired:
            break;
        case platform::SingleInstanceLock::Result::HeldElsewhere:
            // Why this copy ended, on the error stream whatever the box is, and one line at the end of the
            // running copy's report log, which this one leaves as it is otherwise.
            WriteGameErrorLine(platform::ToUtf8("既に起動しています"));
            WriteReport("Error : 既に起動しています");
            ShowMessageBox(nullptr, "既に起動しています", "二重起動", platform::kMbOk);
            Close();
            return false;
        case platform::SingleInstanceLock::Result::Unavailable:
            // Nothing is known of other copies; this one runs.
            WriteErrorLog("SingleInstance : no lock file");
            break;
        }
    }
    if (running)
    {
        running();
    }
    // A run of its own: threads that an earlier run closed may start, no music from it is left.
    thGame.Reopen();
    thEvent.Reopen();
    DropMusicRequests();
    WriteErrorLog("D");
    if (!GameWindow.Create(system))
    {
        ShowError("ウインドウが生成出来ません！");
        Close();
        return false;
    }
    m_bMadeWindow = true;
    WriteErrorLog("G");
    SendDataToEditor_Start(1);
    WriteErrorLog("H");
    GameBoxes.Install(GameWindow.Handle());
    m_bInstalledBoxes = true;
    platform::SetPostCloseHook([] { platform::PostWindowMessage(MainWindowHandle(), platform::kWmClose, 0, 0); });
    return true;
}

int GameSession::RunLoop()
{
    return m_pSystem ? m_pSystem->RunMessageLoop(nullptr) : 0;
}

void GameSession::Close()
{
    if (!m_bOpen)
    {
        return;
    }
    m_bOpen = false;
    if (platform::WindowHandle window = GameWindow.Handle(); window && m_pSystem && m_bMadeWindow)
    {
        m_pSystem->DestroyWindow(window);
    }
    // A start-up that failed before the window went.
    SendDataToEditor_End(1);
    if (m_bInstalledBoxes)
    {
        GameBoxes.Uninstall();
        platform::SetPostCloseHook(nullptr);
    }
    m_bMadeWindow = false;
    m_bInstalledBoxes = false;
    m_Instance.Release();
    m_pSystem = nullptr;
}
