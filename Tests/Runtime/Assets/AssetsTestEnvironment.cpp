// The assets test binary registers the engine's classes and the stand-ins
// of rows whose real classes belong to later modules, as the object tests do.

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Tests/Runtime/Objects/StandInClasses.h"

#include <gtest/gtest.h>

namespace Nuvra::Testing
{
namespace
{
class AssetsTestEnvironment : public ::testing::Environment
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

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new AssetsTestEnvironment);
} // namespace
} // namespace Nuvra::Testing
