// The text test binary registers what it links, as the player does: the
// engine's classes, the graphics library's (the font texture) and the text
// module's (the font class starts FreeType).

#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Text/RegisterTextClasses.h"

#include <gtest/gtest.h>

namespace Nuvra::Testing
{
namespace
{
class TextTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterEngineClasses();
        RegisterGraphicsClasses();
        RegisterTextClasses();
        GetClassRegistry().InitializeClasses();
        GetClassRegistry().CallClassInitializeCallbacks();
        InitializeManagerTableClassIDs();
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new TextTestEnvironment);
} // namespace
} // namespace Nuvra::Testing
