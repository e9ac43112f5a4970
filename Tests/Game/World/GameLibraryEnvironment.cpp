// The managed runtime for the game's library classes that need no engine
// start-up, once for the whole test binary.

#include "Tests/Support/Game/GameLibraryRuntime.h"

#include <gtest/gtest.h>

namespace Game::Testing
{
namespace
{
class GameLibraryEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { StartGameLibraryRuntime(); }
    void TearDown() override { StopGameLibraryRuntime(); }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new GameLibraryEnvironment);
} // namespace
} // namespace Game::Testing
