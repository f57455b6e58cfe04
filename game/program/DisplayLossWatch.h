#pragma once

// What the game does when its display goes away under it (the X server the
// window is on ends, a forwarded display drops), at any moment from the
// window system's start on: the report of the lost connection
// (platform/sdl/SdlDisplayLoss.h) comes here, on the thread that met it, and
// the game ends at once, as in order as it can (EndGameAtOnce, GameSession.h:
// its threads stopped, a save under way ended whole, the editor of a test
// play told) with "Error : the connection to the display was lost" in the
// report log and the same on the standard error stream. The SoundFont's load is waited for, as the sound system's end
// would: its thread is joined, none left behind. The window cannot close:
// the display is gone.
//
// The status it ends with: platform::kDisplayLostStatus for a player's run,
// the failure status of a scripted one.
//
// A window that SDL cannot draw in (its renderer or a texture of it cannot be
// made, a frame cannot be drawn: platform/sdl/SdlNativeWindow.h) ends the game
// the same way, with the same status, once the reason is told
// (TellUndrawableDisplay): the game is never played on unseen.

#include <atomic>
#include <string>

namespace platform
{
class AudioSystem;
}

// Tells that the game cannot draw in its window, with the reason (CP932): in
// a box (SDL's own, which draws where the game's own windows cannot), as an
// "Error :" line in the report log, and on the standard error stream.
void TellUndrawableDisplay(const std::string& reason);

class DisplayLossWatch
{
public:
    // Watches from now on; a lost display, or a window that cannot be drawn in, ends the game with the status.
    explicit DisplayLossWatch(int status);
    // Watches no more: make it before the window system, so that it goes after it.
    ~DisplayLossWatch();
    DisplayLossWatch(const DisplayLossWatch&) = delete;
    DisplayLossWatch& operator=(const DisplayLossWatch&) = delete;

    // While one lives, the sound system's SoundFont load is waited for before the game ends.
    class SoundWatched
    {
    public:
        SoundWatched(DisplayLossWatch& watch, platform::AudioSystem& sound);
        ~SoundWatched();
        SoundWatched(const SoundWatched&) = delete;
        SoundWatched& operator=(const SoundWatched&) = delete;

    private:
        DisplayLossWatch& m_Watch;
    };

    // What a lost display does, on the thread that met the loss.
    [[noreturn]] void EndGame();
    // What a window that cannot be drawn in does, on the main thread.
    [[noreturn]] void EndGameUndrawable(const std::string& reason);

private:
    // The SoundFont's load waited for, then the end at once.
    [[noreturn]] void EndGameNow();

    int m_nStatus;
    std::atomic<platform::AudioSystem*> m_pSound{nullptr};
};
