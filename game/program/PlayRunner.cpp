/*
 * Runs a play script in place of a player, one frame at a time. Before each frame BeforeFrame
 * reports scene changes and stage ends, then Advance carries on from m_nLine: it holds keys for
 * Keys lines, waits for a scene or state within a frame budget, and checks game values against
 * expectations. It also writes captures, enters stages and seeds the random numbers. Every line
 * that needs no frame is taken in the same call. The first failure, or the last line done, calls
 * Finish, which sets the verdict, lets go of the keys, prints the result and asks the main window
 * to close. GameEnded, called once the game has closed, judges a run that ended before Finish did.
 */
#include "game/program/PlayRunner.h"

#include "common/data/DataFilePaths.h"
#include "common/data/ProjectData.h"
#include "game/data/GameData.h"
#include "game/engine/Display.h"
#include "game/engine/ErrorLogAndClose.h"
#include "game/engine/GameWindow.h"
#include "game/engine/MenuCursor.h"
#include "game/engine/SceneManager.h"
#include "game/engine/SystemIni.h"
#include "game/engine/Thread.h"
#include "game/scenes/stage/StageScene.h"
#include "game/scenes/worldmap/WorldMapRules.h"
#include "platform/core/Cp932.h"
#include "platform/core/Files.h"
#include "platform/core/Format.h"
#include "platform/core/Random.h"
#include "platform/input/HeldKeys.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>

namespace
{

std::string Describe(const PlayLine& line)
{
    return "line " + std::to_string(line.m_nLine) + " (" + line.m_strText + ")";
}

// The line's friend: its friend number, or its name when the line gives one.
bool IsLinesFriend(const UnitRecord& unit, const PlayLine& line)
{
    // With a name on the line only the name is compared; m_nValue is then ignored.
    return line.m_strName.empty() ? unit.m_nHead == line.m_nValue : unit.m_strName == line.m_strName;
}

// The first party member that is the line's friend; null when none.
const UnitRecord* Member(const PlayLine& line)
{
    // PartyUnits is searched in order, so a name or number shared by two members finds the earlier
    // one.
    for (const UnitRecord& unit : PartyUnits)
    {
        if (unit.IsPartyMember() && IsLinesFriend(unit, line))
        {
            return &unit;
        }
    }
    return nullptr;
}

std::string Position(const UnitRecord& unit)
{
    // The text a failed unit position check prints as seen: "x y" taken from m_nPlayE and m_nPlayF
    // while m_nPlayB is set, "off" otherwise.
    return unit.m_nPlayB ? std::to_string(unit.m_nPlayE) + " " + std::to_string(unit.m_nPlayF) : "off";
}

// The world map's first stage page of the number, which the world map would
// hand over to the stage map (its reward and after-clear action); a page of
// no stage when there is none.
WorldMapEventPage StagePageOf(int32_t number)
{
    for (const WorldMapEvent& event : WorldMap.m_Event)
    {
        for (const WorldMapEventPage& page : event.m_Page)
        {
            if (page.m_nKind == kWorldPageStage && page.m_nStageNumber == number)
            {
                return page;
            }
        }
    }
    return WorldMapEventPage{};
}

// The current scene's state; -1 while there is no scene.
int32_t CurrentState()
{
    const Scene* scene = GameScenes.SceneOf(GameScenes.CurrentScene());
    return scene ? scene->State() : -1;
}

} // namespace

PlayRunner::PlayRunner(const PlayScript& script, platform::HeldKeyTable& keys,
                       std::function<void(uintptr_t)> keyHandler, std::string captureFolder, std::FILE* out)
    : m_Script(script), m_Keys(keys), m_KeyHandler(std::move(keyHandler)), m_strCaptureFolder(std::move(captureFolder)),
      m_pOut(out)
{
}

// m_nFrames counts only the frames this lets run, so the first frame's messages say frame 0.
// ReportScene comes before Advance so that a new scene is printed before a line acts on it.
bool PlayRunner::BeforeFrame()
{
    if (m_bDone)
    {
        return false;
    }
    ReportScene();
    if (!Advance())
    {
        return false;
    }
    ++m_nFrames;
    return true;
}

bool PlayRunner::Advance()
{
    const std::vector<PlayLine>& lines = m_Script.Lines();
    // Lines that need no frame run one after another in this call; the call returns true at the
    // first line that needs one.
    while (m_nLine < lines.size())
    {
        const PlayLine& line = lines[m_nLine];
        switch (line.m_Kind)
        {
        case PlayLine::Kind::Keys:
            // A Keys line of 3 frames holds its keys on three calls; on the fourth, m_nFrameInLine
            // is 3, and Next moves on within that same call. A line of 0 frames holds nothing.
            if (m_nFrameInLine < line.m_nFrames)
            {
                ++m_nFrameInLine;
                Hold(line.m_Keys);
                return true;
            }
            Next();
            break;
        case PlayLine::Kind::UntilScene:
        case PlayLine::Kind::UntilState:
            // The condition is tested before any frame is counted, so a wait that is already met
            // costs no frame. UntilScene needs only the scene, UntilState needs the state too, and
            // kAnyScene matches any scene.
            if ((line.m_nScene == PlayLine::kAnyScene || GameScenes.CurrentScene() == line.m_nScene) &&
                (line.m_Kind == PlayLine::Kind::UntilScene || CurrentState() == line.m_nValue))
            {
                Next();
                break;
            }
            // With m_nFrames 10, ten frames run with the condition unmet, and the eleventh call
            // ends the script as timed out.
            if (m_nFrameInLine >= line.m_nFrames)
            {
                Finish(kPlayTimedOut, Describe(line) + ": timed out after " + std::to_string(line.m_nFrames) +
                                          " frames in scene " + std::to_string(GameScenes.CurrentScene()) + ", state " +
                                          std::to_string(CurrentState()));
                return false;
            }
            // With a key to press: down one frame, up the next.
            Hold(m_nFrameInLine % 2 == 0 ? line.m_Keys : platform::KeySet{});
            ++m_nFrameInLine;
            return true;
        case PlayLine::Kind::UntilClosed:
            // No frame runs while the close is on its way: the frames' worth of time is waited for the quit.
            Hold({});
            // True means the thread's sleep was broken, which is taken as the close arriving. No
            // verdict is set here; GameEnded gives it.
            if (WaitForQuit(line.m_nFrames))
            {
                return false;
            }
            Finish(kPlayTimedOut, Describe(line) + ": the game did not close within " + std::to_string(line.m_nFrames) +
                                      " frames' time");
            return false;
        case PlayLine::Kind::GoScene:
            // What a fade-out to the scene leaves behind: the ids moved on and the menus closed.
            GameScenes.SetPreviousScene(GameScenes.CurrentScene());
            GameScenes.SetNextScene(line.m_nScene);
            GameScenes.SetCurrentScene(line.m_nScene);
            MenuCursor.Collapse();
            Next();
            break;
        case PlayLine::Kind::Expect:
        {
            std::string seen;
            if (!Check(line, seen))
            {
                Finish(kPlayFailed, Describe(line) + ": saw " + seen);
                return false;
            }
            Next();
            break;
        }
        case PlayLine::Kind::Capture:
            if (!Capture(line))
            {
                Finish(kPlayFailed, Describe(line) + ": the frame could not be written");
                return false;
            }
            Next();
            break;
        case PlayLine::Kind::Stage:
            if (Thread::Current() == &thEvent)
            {
                // The stage map that runs the event cannot be taken from under it.
                Finish(kPlayFailed, Describe(line) + ": an event of the stage map is running");
                return false;
            }
            if (!EnterStage(line))
            {
                Finish(kPlayFailed, Describe(line) + ": the stage file could not be read");
                return false;
            }
            Next();
            break;
        case PlayLine::Kind::Seed:
            SeedRand(static_cast<uint32_t>(line.m_nArg));
            Next();
            break;
        }
    }
    // Every line is done, so the script has passed, and Finish asks the window to close.
    Finish(kPlayPassed, "");
    return false;
}

bool PlayRunner::WaitForQuit(uint32_t frames)
{
    Thread* self = Thread::Current();
    // The rate is at least 1, so a zero rate cannot divide by zero. For example, 90 frames at 60
    // fps is 1500 ms; the product is taken in 64 bits and clamped to UINT32_MAX.
    const int fps = std::max(1, FrameRateValues.m_nFrameRate);
    const uint64_t milliseconds = uint64_t{frames} * 1000 / static_cast<uint64_t>(fps);
    // Without a current Thread no wait happens and the result is false, so the line times out at
    // once.
    return self && !self->Sleep(static_cast<uint32_t>(std::min<uint64_t>(milliseconds, UINT32_MAX)));
}

void PlayRunner::Hold(const platform::KeySet& keys)
{
    // Only keys newly down reach the key handler, while the table gets the whole set each frame.
    // For example, held {A} then {A,B} calls the handler once, for B.
    const platform::KeySet pressed = keys & ~m_Held;
    m_Held = keys;
    m_Keys.Assign(keys);
    for (int key = 0; key < platform::kVkCount && m_KeyHandler; ++key)
    {
        if (pressed.test(static_cast<std::size_t>(key)))
        {
            m_KeyHandler(static_cast<uintptr_t>(key));
        }
    }
}

bool PlayRunner::Check(const PlayLine& line, std::string& seen) const
{
    int32_t value = 0;
    switch (line.m_Check)
    {
    case PlayCheck::Scene:
        value = GameScenes.CurrentScene();
        break;
    case PlayCheck::State:
        value = CurrentState();
        break;
    case PlayCheck::Money:
        value = Progress.m_nMoney;
        break;
    case PlayCheck::Party:
        value = CountPartyMembers(PartyUnits);
        break;
    case PlayCheck::Cleared:
        value = Progress.GetClearedFlag(line.m_nArg) != 0 ? 1 : 0;
        break;
    case PlayCheck::Variable:
        value = Progress.GetVariable(line.m_nArg);
        break;
    case PlayCheck::Item:
        value = Progress.GetItemCount(line.m_nArg);
        break;
    case PlayCheck::CurrentStage:
        value = Progress.m_nCurrentStage;
        break;
    case PlayCheck::Position:
        seen = std::to_string(Progress.m_nMapX) + " " + std::to_string(Progress.m_nMapY);
        // Position compares m_nArg as x and m_nValue as y, and skips the single-value comparison
        // at the end.
        return Progress.m_nMapX == line.m_nArg && Progress.m_nMapY == line.m_nValue;
    case PlayCheck::Leader:
    {
        const UnitRecord* leader = FindLeader(PartyUnits);
        seen = leader ? "friend " + std::to_string(leader->m_nHead) + " \"" + platform::ToUtf8(leader->m_strName) + "\""
                      : "none";
        // m_bNone expects no leader. When either side is none, the check passes only if both
        // agree; otherwise the leader found must match by name or number.
        if (line.m_bNone || !leader)
        {
            return line.m_bNone == !leader;
        }
        return IsLinesFriend(*leader, line);
    }
    case PlayCheck::UnitPosition:
    case PlayCheck::UnitActed:
    {
        const UnitRecord* unit = Member(line);
        if (!unit)
        {
            seen = "no such party member";
            return false;
        }
        if (line.m_Check == PlayCheck::UnitActed)
        {
            seen = std::to_string(unit->m_nPlayC);
            // Only truth is compared: any nonzero m_nPlayC matches any nonzero m_nX.
            return (unit->m_nPlayC != 0) == (line.m_nX != 0);
        }
        seen = Position(*unit);
        // m_bNone expects the member to be off (m_nPlayB clear); otherwise it must be on, at m_nX
        // and m_nY.
        return line.m_bNone ? !unit->m_nPlayB
                            : unit->m_nPlayB && unit->m_nPlayE == line.m_nX && unit->m_nPlayF == line.m_nY;
    }
    }
    // Each check that set value ends here, and the value must equal m_nValue exactly.
    seen = std::to_string(value);
    return value == line.m_nValue;
}

bool PlayRunner::Capture(const PlayLine& line)
{
    if (m_strCaptureFolder.empty())
    {
        // Without a capture folder a capture line passes without writing anything.
        return true;
    }
    const std::string path = m_strCaptureFolder + "/" + line.m_strName;
    if (!DDCaptureFrame(platform::FromUtf8(path)))
    {
        return false;
    }
    Print("frame %llu: captured %s\n", static_cast<unsigned long long>(m_nFrames), path.c_str());
    return true;
}

bool PlayRunner::EnterStage(const PlayLine& line)
{
    // A failed read returns before Progress, the world page or any scene has been changed.
    if (!LoadNumberedCopy(Stage, line.m_strName, FileExtensions[kExtStage], 1))
    {
        return false;
    }
    Progress.m_nCurrentStage = line.m_nArg;
    CurrentWorldPage = StagePageOf(line.m_nArg);
    // A fresh stage map, whatever scene is on: one on screen goes with its state, as the
    // fade-out to the world map would have taken it, and so do the menus.
    GameScenes.SetKeepFlag(0);
    GameScenes.DeleteScene(kSceneStage);
    MenuCursor.Collapse();
    GameScenes.SetPreviousScene(kSceneWorldMap);
    GameScenes.SetNextScene(kSceneStage);
    GameScenes.SetCurrentScene(kSceneStage);
    Print("frame %llu: stage %s as stage %d\n", static_cast<unsigned long long>(m_nFrames),
          platform::ToUtf8(line.m_strName).c_str(), line.m_nArg);
    return true;
}

void PlayRunner::ReportScene()
{
    const int scene = GameScenes.CurrentScene();
    // Printed once for each change of scene; a new scene clears the stage end that has been told.
    if (scene != m_nShownScene)
    {
        m_nShownScene = scene;
        m_nShownEnd = -1;
        Print("frame %llu: scene %d (%s)\n", static_cast<unsigned long long>(m_nFrames), scene, SceneName(scene));
    }
    // The end of a stage is a state of the stage map, told as it comes.
    const int32_t state = scene == kSceneStage ? CurrentState() : -1;
    const bool end = state == kStageVictory || state == kStageGameOver;
    // m_nShownEnd keeps the end state while it lasts and drops to -1 when it goes. So a victory
    // that lasts many frames prints once, and a later one prints again.
    if (end && state != m_nShownEnd)
    {
        Print("frame %llu: %s\n", static_cast<unsigned long long>(m_nFrames),
              state == kStageVictory ? "victory" : "game over");
    }
    m_nShownEnd = end ? state : -1;
}

void PlayRunner::Next()
{
    ++m_nLine;
    m_nFrameInLine = 0;
}

void PlayRunner::Finish(int verdict, const std::string& why)
{
    m_bDone = true;
    m_nVerdict = verdict;
    // No key stays down in the table after the script ends.
    m_Keys.ReleaseAll();
    m_Held.reset();
    if (verdict == kPlayPassed)
    {
        Print("script passed after %llu frames\n", static_cast<unsigned long long>(m_nFrames));
    }
    else
    {
        Print("script %s: %s\n", verdict == kPlayTimedOut ? "timed out" : "failed", why.c_str());
    }
    // Once the run loop returns, RunGame calls GameEnded, which keeps this verdict because m_bDone
    // is set.
    platform::PostWindowMessage(MainWindowHandle(), platform::kWmClose, 0, 0);
}

void PlayRunner::GameEnded()
{
    if (m_bDone)
    {
        return;
    }
    ReportScene();
    m_bDone = true;
    // A game failure outweighs any line left over. The message names the script line the run
    // stopped at, or 0 when it was past the last line.
    if (GameFailureReported())
    {
        m_nVerdict = kPlayGameFailed;
        Print("script failed: the game failed before line %d\n",
              m_nLine < m_Script.Lines().size() ? m_Script.Lines()[m_nLine].m_nLine : 0);
        return;
    }
    for (; m_nLine < m_Script.Lines().size(); ++m_nLine)
    {
        const PlayLine& line = m_Script.Lines()[m_nLine];
        // Keys and UntilClosed lines left over are not owed, since a close is what UntilClosed
        // waits for. Any other line left fails the run.
        if (line.m_Kind == PlayLine::Kind::Keys || line.m_Kind == PlayLine::Kind::UntilClosed)
        {
            continue;
        }
        m_nVerdict = kPlayFailed;
        Print("script failed: %s: the game closed before it\n", Describe(line).c_str());
        return;
    }
    Print("script passed: the game closed after %llu frames\n", static_cast<unsigned long long>(m_nFrames));
}

void PlayRunner::Print(const char* format, ...)
{
    // With no output stream, messages are dropped.
    if (!m_pOut)
    {
        return;
    }
    va_list args;
    va_start(args, format);
    std::vfprintf(m_pOut, format, args);
    va_end(args);
    // Each message is flushed as it is written, so it is on the stream even if the process ends at
    // once after it.
    std::fflush(m_pOut);
}
