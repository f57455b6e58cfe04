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

#include <atomic>

namespace platform
{
class AudioSystem;
}

class DisplayLossWatch
{
public:
    // Watches from now on; a lost display ends the game with the status.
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

private:
    int m_nStatus;
    std::atomic<platform::AudioSystem*> m_pSound{nullptr};
};
