// The particles test binary registers what it links, as the player does:
// the engine's classes, the graphics and player libraries' and the particle
// system with its renderer (class 199).

#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Particles/RegisterParticlesClasses.h"
#include "Runtime/Player/RegisterPlayerClasses.h"

#include <gtest/gtest.h>

namespace Nuvra::Testing
{
namespace
{
class ParticlesTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterEngineClasses();
        RegisterGraphicsClasses();
        RegisterPlayerClasses();
        RegisterParticlesClasses();
        // The systems' transform and mesh messages, as the player builds them.
        if (!HaveMessageHandler())
            CreateMessageHandler();
        GetClassRegistry().InitializeClasses();
        GetClassRegistry().CallClassInitializeCallbacks();
        BuildMessageTable();
        InitializeManagerTableClassIDs();
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new ParticlesTestEnvironment);
} // namespace
} // namespace Nuvra::Testing
