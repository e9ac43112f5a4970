// The test binary registers what it links, as the player does at start-up.

#include "Runtime/Animation/RegisterAnimationClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Player/RegisterPlayerClasses.h"

#include <gtest/gtest.h>

namespace Nuvra::Testing
{
namespace
{
class AnimationTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterEngineClasses();
        RegisterPlayerClasses();
        RegisterAnimationClasses();
        GetClassRegistry().InitializeClasses();
        InitializeManagerTableClassIDs();
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new AnimationTestEnvironment);
} // namespace
} // namespace Nuvra::Testing
