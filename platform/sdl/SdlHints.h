#pragma once

// SDL's hints for the game, set in one place. SDL keeps its hints in a list
// without a lock, and its own threads read it: the audio device's thread and
// the audio driver's device watcher look up their thread priority hints as
// they start. A hint set, or one that SDL adds for itself, while such a thread
// runs is a data race, so the program sets every hint here before the first of
// them starts, and nothing sets one afterwards. That includes the hints SDL
// would otherwise set on its own while it makes a window's renderer: the
// software renderer sets the vertical sync hint to the flags it was asked for
// and clears it again, unless the hint holds a value already.

namespace platform
{

// Sets the hints, once per process; later calls change nothing. Call it
// before SDL starts a thread (before the audio subsystem, above all).
void SetSdlHints();

} // namespace platform
