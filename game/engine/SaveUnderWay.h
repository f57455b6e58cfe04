#pragma once

// A save of the player's game that is being written (a save slot's file), which
// the game's ends do not cut. Like every atomic write (platform/core/Files.h),
// from its temporary file to the flush of the slot's folder, the copy kept of a
// damaged slot's file included, it is a write the termination signal's bound
// waits for, up to the bound of such writes. The game's end at once after a
// lost display (EndGameAtOnce, GameSession.h), once the game threads have had
// their time, waits for a save under way on another thread to end, however long
// the disk takes, so that the slot is left either with its old file or with the
// whole new one and no temporary file of the save stays beside it. The end at
// once after a termination signal (EndGameOnTerminationDeadline,
// GameSession.h), which starts only once no save writes or the writes' bound
// has passed, waits for none: the file layer has given the write up before it
// began (it renames nothing), and TellAbandonedSave tells what became of
// it. One save is under way at a time.
//
// A save under way as the game's end begins, or one that starts after, tells
// the report log once what became of it, by what is on the disk: "Save NAME :
// saved before the game ended" once its new file has replaced the slot (its
// folder's flush may still be under way), "Save NAME : not saved before the
// game ended" when the slot keeps its old file, unless the end at once names
// the slot with its old file and the reason (common/data/EndWrites.h): that
// line alone tells it then.

#include "common/data/EndWrites.h"
#include "platform/core/Files.h"
#include "platform/core/TerminationDeadline.h"

#include <string>
#include <vector>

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

private:
    bool Made(const std::string& temp) override;
    bool Replace(const std::function<bool()>& rename) override;
    void Dropped() override;
};

// The game's end has begun: in its order (a termination signal taken), or at
// once (atOnce: no save starts any more). A save under way now, or one that
// starts later, tells the report log what became of it as it ends.
void BeginGameEnd(bool atOnce);

// For the game's end at once, once the game threads have had their time:
// waits for the save under way, if any, to end (the report log then says
// "Save NAME : under way as the game ends, waited for" before what became of
// it). A save under way on the calling thread (the display's loss met inside
// it) cannot be waited for: what became of it is told at once, and it has no
// temporary file then, as the file layer calls nothing between making one and
// renaming or removing it. True when it waited for a save on another thread.
bool EndSaveUnderWay();

// For the end at once after a termination signal or a close, on any thread,
// whatever the save's own thread waits on: the save under way, if any, is
// given up. It can no longer replace the slot (nor can it once the end at
// once has begun, platform::TerminationEndAtOnceBegun), and what became of it
// is left to TellAbandonedSave, unless the save told it already. No save
// starts any more.
void AbandonSaveUnderWay();
// Then, with the end's lines of its writes: the report log tells what became
// of the save given up (the log's lock is waited for a while only), unless
// the lines name its slot with its old file.
void TellAbandonedSave(const std::vector<EndWriteLine>& lines);

// For tests that end the game in their own process (a close signal taken, a
// save given up): the game's end is undone, as if the game started anew.
// Nothing while a save is under way.
void ResetGameEndForTest();
