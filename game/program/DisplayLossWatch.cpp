#include "game/program/DisplayLossWatch.h"

#include "common/project/GameProgram.h"
#include "common/services/Log.h"
#include "game/engine/GameSession.h"
#include "platform/audio/AudioSystem.h"
#include "platform/sdl/SdlDisplayLoss.h"

#include <cstdio>

DisplayLossWatch::DisplayLossWatch(int status) : m_nStatus(status)
{
    platform::SetDisplayLossHandler([this] { EndGame(); });
}

DisplayLossWatch::~DisplayLossWatch()
{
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
    // A player who started the game from a terminal reads it there.
    std::fprintf(stderr, "%s: the connection to the display was lost\n", kGameProgramName);
    if (platform::AudioSystem* sound = m_pSound.load())
    {
        sound->MidiDevice().Ready();
    }
    EndGameAtOnce(m_nStatus);
}
