#include "game/program/DisplayLossWatch.h"

#include "common/services/Log.h"
#include "game/engine/GameSession.h"
#include "platform/audio/AudioSystem.h"
#include "platform/sdl/SdlDisplayLoss.h"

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
    if (platform::AudioSystem* sound = m_pSound.load())
    {
        sound->MidiDevice().Ready();
    }
    EndGameAtOnce(m_nStatus);
}
