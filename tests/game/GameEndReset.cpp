// The game's end is process-wide (a save under way tells what became of it
// once the end has begun, a close signal closes SDL's boxes for good): a test
// that ends the game in this process (a close signal taken, a save given up)
// leaves it as it found it, whatever order the tests run in.
#include "game/engine/SaveUnderWay.h"

#include "SdlBoxesForTests.h"

#include <gtest/gtest.h>

namespace
{

class GameEndReset : public testing::EmptyTestEventListener
{
    void OnTestEnd(const testing::TestInfo&) override
    {
        ResetGameEndForTest();
        platform::ResetSdlBoxesForTest();
    }
};

const bool g_bRegistered = (testing::UnitTest::GetInstance()->listeners().Append(new GameEndReset), true);

} // namespace
