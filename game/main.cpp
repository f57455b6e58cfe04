// The game program: a thin entry over the game library (game/program/GameProgram.h).

#include "game/program/GameProgram.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/ProgramStrings.h"
#include "platform/core/StreamsAtOnce.h"
#include "platform/core/TerminationDeadline.h"
#include "platform/core/TerminationSignals.h"

// The string table by which the editor recognises the game program.
TK_PROGRAM_STRINGS("1\0GAME");

int main(int argc, char** argv)
{
    // A signal that comes while the game starts waits for it to take it
    // (CloseSignals), instead of ending the program at once.
    platform::CatchTerminationSignals();
    // Once a signal is taken, the game ends within a bound whatever its threads wait on.
    platform::ArmTerminationDeadline();
    GameOptions options;
    std::string error;
    if (!ParseGameOptions(argc, argv, options, error))
    {
        platform::WriteErrorLineAtOnce(error + "\n");
        return kGameUsageError;
    }
    // The synthesizer's SoundFont is read while the game starts.
    return RunGame(options, platform::AudioSystem::StartSoundFont());
}
