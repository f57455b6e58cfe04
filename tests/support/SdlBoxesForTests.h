#pragma once

// What the tests do to SDL's boxes and the game never does; defined with the
// boxes (platform/sdl/SdlDialogs.cpp).

namespace platform
{

// For tests that close the boxes in their own process (a close signal taken):
// later boxes are put up again. Nothing for a box up now.
void ResetSdlBoxesForTest();

} // namespace platform
