// The test binary registers what it links, as the player does at start-up.

#include "Runtime/Animation/RegisterAnimationClasses.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/RegisterEngineClasses.h"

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
        RegisterAnimationClasses();
        // The classes' message handlers and stored-name renames, as the
        // player registers them; files load through the asynchronous reader.
        if (!HaveMessageHandler())
            CreateMessageHandler();
        GetClassRegistry().InitializeClasses();
        GetClassRegistry().CallClassInitializeCallbacks();
        BuildMessageTable();
        if (GetAsyncReadManager() == nullptr)
            CreateAsyncReadManager();
        InitializeManagerTableClassIDs();
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new AnimationTestEnvironment);
} // namespace
} // namespace Nuvra::Testing
