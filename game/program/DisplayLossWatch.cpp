#include "game/program/DisplayLossWatch.h"

#include "common/services/Log.h"
#include "common/services/MessageBoxes.h"
#include "game/engine/GameSession.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Cp932.h"
#include "platform/sdl/SdlDisplayLoss.h"
#include "platform/sdl/SdlNativeWindow.h"

#include <algorithm>

void TellUndrawableDisplay(const std::string& reason)
{
    // The reason on lines of its own in the box (SDL's own box breaks no line), on one line on the error stream.
    const std::string text = "the game cannot draw in its window on this display:\n" + reason;
    std::string line = platform::ToUtf8(text);
    std::replace(line.begin(), line.end(), '\n', ' ');
    // At once, before the box that waits for its answer; never waited for.
    WriteGameErrorLine(line);
    // The box writes its "Error : " line to the report itself.
    ShowError(text);
}

DisplayLossWatch::DisplayLossWatch(int status) : m_nStatus(status)
{
    platform::SetDisplayLossHandler([this] { EndGame(); });
    platform::SetSdlDrawingFailureHandler([this](const std::string& reason) { EndGameUndrawable(reason); });
}

DisplayLossWatch::~DisplayLossWatch()
{
    platform::SetSdlDrawingFailureHandler(nullptr);
    platform::SetDisplayLossHandler(nullptr);
}

DisplayLossWatch::SoundWatched::SoundWatched(DisplayLossWatch& watch, platform::AudioSystem& sound) : m_Watch(watch)
{
    m_Watch.m_pSound = &sound;
}

DisplayLossWatch::SoundWatched::~SoundWatched()
{
    m_Watch.m_pSound = nullptr;
}

void DisplayLossWatch::EndGame()
{
    WriteReport("Error : the connection to the display was lost");
    // A player who started the game from a terminal reads it there, unless it cannot take it now.
    WriteGameErrorLine("the connection to the display was lost");
    EndGameNow();
}

void DisplayLossWatch::EndGameUndrawable(const std::string& reason)
{
    TellUndrawableDisplay(reason);
    EndGameNow();
}

void DisplayLossWatch::EndGameNow()
{
    if (platform::AudioSystem* sound = m_pSound.load())
    {
        sound->MidiDevice().Ready();
    }
    EndGameAtOnce(m_nStatus);
}
