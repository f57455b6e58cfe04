#include "game/program/GameProgram.h"

#include "common/data/DataFile.h"
#include "common/data/EndWrites.h"
#include "common/services/LeftTemporaryFiles.h"
#include "common/services/Log.h"
#include "common/services/MessageBoxes.h"
#include "game/data/SaveSlots.h"
#include "game/engine/DebugKeys.h"
#include "game/engine/Display.h"
#include "game/engine/ErrorLogAndClose.h"
#include "game/engine/GameDataLock.h"
#include "game/engine/GameSession.h"
#include "game/engine/GameStartup.h"
#include "game/engine/GameThread.h"
#include "game/engine/GameWindow.h"
#include "game/engine/SceneManager.h"
#include "game/engine/Thread.h"
#include "game/program/CloseSignals.h"
#include "game/program/DisplayLossWatch.h"
#include "game/program/PlayRunner.h"
#include "game/program/SceneRegistry.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Clock.h"
#include "platform/core/Cp932.h"
#include "platform/core/Format.h"
#include "platform/core/StreamsAtOnce.h"
#include "platform/core/TemporaryFiles.h"
#include "platform/core/TerminationDeadline.h"
#include "platform/core/TestPlayLink.h"
#include "platform/input/Joystick.h"
#include "platform/sdl/SdlDialogs.h"
#include "platform/sdl/SdlDisplayHost.h"
#include "platform/sdl/SdlDisplayLoss.h"
#include "platform/sdl/SdlFrameUploader.h"
#include "platform/sdl/SdlHints.h"
#include "platform/sdl/SdlJoystick.h"
#include "platform/sdl/SdlNativeWindow.h"
#include "platform/sdl/SdlWindowSystem.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>

namespace
{

constexpr char kReportLogName[] = "Report_Game.txt";
constexpr char kErrorLogName[] = "EC_Game.txt";
constexpr char kNoDisplay[] = "the game needs a display (DISPLAY or WAYLAND_DISPLAY) and could not open one";

bool ReadScript(const std::string& path, PlayScript& script, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = "cannot read the script " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string reason;
    if (!script.Parse(text.str(), &reason))
    {
        error = path + ": " + reason;
        return false;
    }
    return true;
}

// The text that tells that the report log could not be made, with the
// system's reason for the error number on a line of its own; written on the
// standard error stream as it is made.
std::string ReportLogUnmade(int error)
{
    const std::string text = platform::Format("%s を作成できません！", kReportLogName);
    const std::string reason = error == 0 ? std::string() : std::strerror(error);
    WriteGameErrorLine(platform::ToUtf8(text) + (reason.empty() ? "" : " ") + reason);
    return reason.empty() ? text : text + "\n" + platform::FromUtf8(reason);
}

// Shows the newest presented frame in the window; a frame presented while one
// waits to be shown only replaces it, so the window never falls behind.
class FrameShower
{
public:
    explicit FrameShower(SDL_Window* window) : m_Uploader(window) {}

    void Wake()
    {
        if (!m_bWaiting.exchange(true))
        {
            platform::PostWindowMessage(MainWindowHandle(), kWmShowFrame, 0, 0);
        }
    }

    void Show()
    {
        m_bWaiting.store(false);
        m_Uploader.PresentLatest(DisplayFrames());
    }

private:
    platform::SdlFrameUploader m_Uploader;
    std::atomic<bool> m_bWaiting{false};
};

} // namespace

std::vector<WrittenFiles> GameWrittenFiles()
{
    std::vector<WrittenFiles> files;
    for (int slot = 0; slot < kSaveSlotCount; ++slot)
    {
        AddWrittenFile(files, SaveSlotFileName(slot));
    }
    return files;
}

bool ParseGameOptions(int argc, const char* const* argv, GameOptions& options, std::string& error)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--headless")
        {
            options.m_bHeadless = true;
        }
        else if (arg == "--no-pacing")
        {
            options.m_bNoPacing = true;
        }
        else if (arg == "--script" && hasValue)
        {
            options.m_strScript = argv[++i];
        }
        else if (arg == "--capture" && hasValue)
        {
            options.m_strCaptureFolder = argv[++i];
        }
        else
        {
            error = "unknown argument \"" + arg +
                    "\"; usage: tarnwick-game [--headless] [--script FILE] [--no-pacing] [--capture DIR]";
            return false;
        }
    }
    return true;
}

int RunGame(const GameOptions& options, std::unique_ptr<platform::SoundFontLoad> soundFont)
{
    // A temporary file older than this was left by an earlier copy.
    const timespec programStart = platform::FileClockNow();
    const bool scripted = !options.m_strScript.empty();
    PlayScript script;
    std::string error;
    if (scripted && !ReadScript(options.m_strScript, script, error))
    {
        platform::WriteErrorLineAtOnce(error + "\n");
        return kGameUsageError;
    }
    if (!options.m_strCaptureFolder.empty())
    {
        std::error_code ec;
        std::filesystem::create_directories(options.m_strCaptureFolder, ec);
    }
    if (options.m_bHeadless)
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    if (options.m_bNoPacing)
    {
        platform::DriveClock(0);
    }
    // What a run that cannot get going ends with.
    const int failedStart = scripted ? kPlayGameFailed : kGameStartFailed;

    // SDL's hints, before any thread that reads them starts (SdlHints.h).
    platform::SetSdlHints();
    // The signals are taken by a thread of their own, so they must be blocked before any other thread starts
    // (the SoundFont's thread, started before, takes no signal at all).
    CloseSignals signals;
    // A signal's end that cannot end in order in time (a display that no longer answers, a save that never lands).
    platform::TerminationEmergency endAtOnce(EndGameOnTerminationDeadline, NameGameWritesCutAtOnce);
    ClearGameFailure();
    WriteErrorLog("A");
    InitErrorLog(0, kErrorLogName);
    // Nowhere to write it down (a project folder that cannot be written): the
    // player is told why on the standard error stream at once, and in a box
    // where a display opens (below); the failed attempt left its reason in errno.
    // Until this copy is the one that runs, the log may be the running copy's:
    // what ends this one before then (no display, a second copy's refusal) goes
    // at its end, and the copy that runs starts it anew (session.Open below).
    const std::string reportLogUnmade = AttachReportLog(kReportLogName) ? std::string() : ReportLogUnmade(errno);
    WriteErrorLog("C");

    // From the window system's first call to the display on, until it has gone.
    DisplayLossWatch displayLoss(scripted ? kPlayGameFailed : platform::kDisplayLostStatus);
    platform::SdlWindowSystem system;
    // The SoundFont's load, ended (its thread joined) before the window system
    // goes on a start that fails: that end may find the display lost and end
    // the process there.
    std::unique_ptr<platform::SoundFontLoad> soundFontLoad = std::move(soundFont);
    if (system.LacksDisplay())
    {
        // A run not asked to go without a display, where none opens (a remote shell, a display whose server has
        // gone): it ends here, not as a headless run that nobody sees and that holds the instance lock.
        // The error box writes its "Error : " line to the report itself.
        ShowError(kNoDisplay);
        return failedStart;
    }
    AppWindowSystem = &system;
    // Boxes in a window of the game's own, where a person sees them; without a
    // display they go to the standard error stream, unless the environment
    // asks for the windows there too.
    std::optional<platform::SdlDialogs> dialogs;
    const char* boxes = std::getenv(kBoxesVariable);
    if (!system.IsHeadless() || (boxes && std::string_view(boxes) == "window"))
    {
        dialogs.emplace(system);
        // A close signal ends a box at any moment, the ones up before the main window is made too.
        dialogs->SetCancelCheck([&signals] { return signals.Received(); });
        platform::SetDialogService(&*dialogs);
    }
    if (!reportLogUnmade.empty())
    {
        ShowError(reportLogUnmade);
        platform::SetDialogService(nullptr);
        return failedStart;
    }
    // A display that SDL cannot draw on (an X server whose screen has 8 bits per pixel): the game is not played
    // unseen, and it ends before it takes the instance lock. From here on a window that cannot be drawn in ends
    // the game at once (DisplayLossWatch).
    if (std::string reason; !platform::CanDrawSdlWindows(reason))
    {
        TellUndrawableDisplay(reason);
        platform::SetDialogService(nullptr);
        return failedStart;
    }
    // SDL adds hints of its own as its joystick subsystem starts: before the sound's threads do (below).
    std::unique_ptr<platform::JoystickSource> joysticks;
    if (options.m_bHeadless)
    {
        joysticks = std::make_unique<platform::NoJoystick>();
    }
    else
    {
        joysticks = std::make_unique<platform::SdlJoystickSource>();
    }

    const int showState = platform::ShowStateFromEnvironment();
    GameSession session;
    // The copy that runs starts its report log anew, with its version and the system report at the top.
    const auto startReport = [] { StartReportLog(kReportLogName, std::to_string(kDataFormatVersion)); };
    // A scripted run is a check, not a player's copy: any number may run at once.
    if (!session.Open(system, showState, !scripted, startReport))
    {
        platform::SetDialogService(nullptr);
        return failedStart;
    }
    SDL_Window* native = platform::NativeSdlWindow(system, MainWindowHandle());
    // The display is made before the sound, as the game starts them: the window's renderer (which the window
    // would make as it is first shown) before SDL's audio thread, which reads SDL's hints as it starts, runs.
    // One that cannot be made ends the game at once, saying why (DisplayLossWatch).
    platform::SdlWindowRenderer(native);
    platform::SdlDisplayHost host(native);
    platform::AudioSystem audio(std::move(soundFontLoad));
    DisplayLossWatch::SoundWatched soundWatched(displayLoss, audio);
    RegisterScenes(GameScenes);
    GameScenes.SetInputDevices(&GameWindow.Keys(), joysticks.get());
    GameWindow.SetKeyHandler(HandleGameKey);

    const GameDevices devices{&host, &audio.GetMixer(), &audio.OggFactory(), &audio.MidiDevice()};
    bool started = InitGame(devices, showState);
    if (started && session.HoldsInstanceLock())
    {
        // No other copy for a player writes now, and the start-up found the project (its bitmaps and its
        // database loaded): what a killed copy left of its saves goes, before the game thread can save. The game
        // writes into the project only in "user_data" (the slots and the copies of damaged slots), where the
        // editor never writes, and never into the editor's folders ("data" and below): so neither program ever
        // takes a file of the other's write under way. Only the temporary files of the slots go; any other
        // stays. A test play or a scripted run writes into "user_data" without the lock; a file it is writing
        // is open, and kept.
        SweepLeftTemporaryFiles(GameWrittenFiles(), programStart);
    }
    if (started && !system.IsHeadless() && native)
    {
        // The window's frame handler owns it, so that it goes with the window's destruction, before the window.
        auto shower = std::make_shared<FrameShower>(native);
        DisplayFrames().SetWakeCallback(
            [weak = std::weak_ptr<FrameShower>(shower)]
            {
                if (auto live = weak.lock())
                {
                    live->Wake();
                }
            });
        GameWindow.SetFrameHandler([shower] { shower->Show(); });
    }
    std::unique_ptr<PlayRunner> runner;
    if (started && scripted)
    {
        runner =
            std::make_unique<PlayRunner>(script, GameWindow.Keys(), HandleGameKey, options.m_strCaptureFolder, stdout);
        SetFrameDriver(runner.get());
    }
    int code = 0;
    if (started)
    {
        WriteErrorLog("I");
        started = thGame.Start(GameThreadProc);
        WriteErrorLog("J");
    }
    if (started)
    {
        code = session.RunLoop();
        // Both game threads have ended with the window.
        GameDataLock lock;
        if (runner)
        {
            runner->GameEnded();
            code = runner->Verdict();
        }
    }
    else
    {
        NoteGameFailure();
        code = failedStart;
    }

    // Nothing posts to the window system once it starts to go; a signal
    // that comes while the game shuts down ends it at once.
    signals.Release();
    SetFrameDriver(nullptr);
    DisplayFrames().SetWakeCallback(nullptr);
    {
        GameDataLock lock;
        GameScenes.Reset();
    }
    GameScenes.SetInputDevices(nullptr, nullptr);
    GameWindow.SetKeyHandler(nullptr);
    UnInitGame();
    // After a termination signal or a close: each file written since (a save that landed as the game closed).
    LogEndWritesInPlace();
    WriteErrorLog("UnInitGame後");
    session.Close();
    WriteErrorLog("ReleaseMutex後");
    platform::SetDialogService(nullptr);
    AppWindowSystem = nullptr;
    return code;
}
