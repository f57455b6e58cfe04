#pragma once

// A save of the player's game that is being written (a save slot's file),
// which the game's end at once (EndGameAtOnce, GameSession.h) does not cut:
// once the game threads have had their time, it waits for a save under way
// on another thread to end, however long the disk takes, so that the slot is
// left either with its old file or with the whole new one and no temporary
// file of the save stays beside it, and it writes what became of the save to
// the report log. One save is under way at a time. The end at once after a
// termination signal (EndGameOnTerminationDeadline, GameSession.h) waits for
// none: it gives the save up (AbandonSaveUnderWay).

#include "platform/core/Files.h"

#include <string>

// The file's atomic writes on the saving thread ask it for leave to replace
// the slot (platform::ReplaceGate).
class SaveUnderWay : private platform::ReplaceGate
{
public:
    // The save into the file (its stored name) is under way from now on; a
    // save under way on another thread is waited for first. Once the game
    // ends at once, it waits for the program's end: no save starts then.
    explicit SaveUnderWay(std::string file);
    // The save has ended, landed or not.
    ~SaveUnderWay();
    SaveUnderWay(const SaveUnderWay&) = delete;
    SaveUnderWay& operator=(const SaveUnderWay&) = delete;

    // The new file is whole and in place.
    void Landed();

private:
    bool Made(const std::string& temp) override;
    bool Replace(const std::function<bool()>& rename) override;
    void Dropped() override;
};

// For the game's end at once: waits for the save under way, if any, to end
// and writes to the report log "Save NAME : saved before the game ended" or
// "Save NAME : not saved before the game ended" (the save's own line tells
// why). A save under way on the calling thread (the display's loss met
// inside it) cannot be waited for; it is not saved, and it has no temporary
// file then, as the file layer calls nothing between making one and renaming
// or removing it. True when it waited for a save on another thread.
bool EndSaveUnderWay();

// For the end at once after a termination signal, on any thread, whatever the
// save's own thread waits on: the save under way, if any, is given up. It can
// no longer replace the slot, which keeps its old file; its temporary file is
// removed; the report log says "Save NAME : not saved before the game ended".
// No save starts any more.
void AbandonSaveUnderWay();
