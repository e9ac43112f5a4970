// The graphics test binary registers what it links, as the player does:
// the engine's classes and the graphics library's.

#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/RegisterEngineClasses.h"

#include <gtest/gtest.h>

namespace Nuvra::Testing
{
namespace
{
class GraphicsTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterEngineClasses();
        RegisterGraphicsClasses();
        GetClassRegistry().InitializeClasses();
        InitializeManagerTableClassIDs();
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new GraphicsTestEnvironment);
} // namespace
} // namespace Nuvra::Testing
