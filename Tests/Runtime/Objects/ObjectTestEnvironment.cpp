// The test binary registers what it links, as the player does at start-up:
// the engine's classes, the stand-ins, the registry's tables and the
// manager table's class IDs. Runs after the runtime has started.

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Tests/Runtime/Objects/StandInClasses.h"

#include <gtest/gtest.h>

namespace Nuvra::Testing
{
namespace
{
class ObjectTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterEngineClasses();
        RegisterStandInClasses();
        GetClassRegistry().InitializeClasses();
        InitializeManagerTableClassIDs();
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new ObjectTestEnvironment);
} // namespace
} // namespace Nuvra::Testing
