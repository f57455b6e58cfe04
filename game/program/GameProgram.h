#pragma once

// The game program, run in a project folder:
//
//   tarnwick-game [--headless] [--script FILE] [--no-pacing] [--capture DIR]
//
// --headless   no window on a screen and no sound card (SDL's dummy drivers)
// --script     plays the script (PlayScript.h) in place of a player; the
//              program's exit code is then the script's verdict: 0 passed,
//              1 an expectation failed, 2 a timeout, 3 the game failed
// --no-pacing  frames run as fast as they can on a clock that moves one frame
//              period a frame, so that a run is the same every time
// --capture    the folder the script's captures are written to
//
// Without a script the exit code is the main loop's (0), or kGameStartFailed
// when the start-up fails (a script's run: 3, the game failed).
//
// A run needs a display unless --headless or SDL_VIDEODRIVER (dummy,
// offscreen) asks for none: where none opens (DISPLAY unset, no X server
// there), the start-up fails at once, saying so on the standard error stream
// and in the report log. A display that goes away later (the X server the
// window is on) ends the game at once with platform::kDisplayLostStatus (a
// script's run: 3, the game failed), after its threads have ended and the
// editor of a test play has heard the end (DisplayLossWatch.h).
//
// The report log Report_Game.txt is started anew, with the version line and
// the system report, only by the copy that runs (it holds the single-instance
// lock, or takes none: a test play, a script's run). One that ends before
// (refused by the lock, without a display or on one it cannot draw on) adds
// its line at the end of the log that is there, which may be the running
// copy's, and leaves the rest as it is.
//
// Message boxes are windows of the game's own on a display; without one they
// go to the standard error stream and answer as if closed, unless
// TARNWICK_BOXES=window is in the environment: then they are windows there
// too, and wait (for the tests of what ends them).

// The environment variable that says where the boxes go.
inline constexpr char kBoxesVariable[] = "TARNWICK_BOXES";

#include "common/services/LeftTemporaryFiles.h"

#include <memory>
#include <string>
#include <vector>

namespace platform
{
class SoundFontLoad;
}

struct GameOptions
{
    bool m_bHeadless = false;
    bool m_bNoPacing = false;
    std::string m_strScript;        // a path on disk; "" without a script
    std::string m_strCaptureFolder; // a path on disk; "" drops captures
};

// The exit code of a run that could not start its script (a bad command line,
// a script that cannot be read or understood).
constexpr int kGameUsageError = 3;
// The exit code of a run without a script whose start-up failed.
constexpr int kGameStartFailed = 1;

// False, with the reason, for an argument the program does not know.
bool ParseGameOptions(int argc, const char* const* argv, GameOptions& options, std::string& error);

// The files the game writes into the project: the save slots (and the
// copies of damaged slots kept beside them). The one game for a player, once
// its start-up has loaded the project, removes the temporary files that
// writes of these left when a killed game made them (SweepLeftTemporaryFiles).
std::vector<WrittenFiles> GameWrittenFiles();

// The whole run: logs, window, start-up, frames until the close, release,
// with the synthesizer made from the SoundFont load (started in the program's
// first moment). Its exit code.
int RunGame(const GameOptions& options, std::unique_ptr<platform::SoundFontLoad> soundFont);
