// The data writer's test binary registers classes as the tool does (the
// engine's), plus the stand-ins its content fixtures use. The file system and
// the asynchronous reader come from the serialization tests' environment.

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Tests/Runtime/Objects/StandInClasses.h"
#include "Tests/Tools/DataWriter/DataWriterStandIns.h"

#include <gtest/gtest.h>

namespace Nuvra::Testing
{
namespace
{
class DataWriterEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterEngineClasses();
        RegisterStandInClasses();
        RegisterDataWriterStandIns();
        GetClassRegistry().InitializeClasses();
        InitializeManagerTableClassIDs();
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new DataWriterEnvironment);
} // namespace
} // namespace Nuvra::Testing
