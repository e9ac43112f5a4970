// The player test binary registers what it links, as the player does: the
// engine's classes, the graphics library's and the player library's.

#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Player/RegisterPlayerClasses.h"

#include <gtest/gtest.h>

namespace Nuvra::Testing
{
namespace
{
class PlayerTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterEngineClasses();
        RegisterGraphicsClasses();
        RegisterPlayerClasses();
        GetClassRegistry().InitializeClasses();
        InitializeManagerTableClassIDs();
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new PlayerTestEnvironment);
} // namespace
} // namespace Nuvra::Testing
