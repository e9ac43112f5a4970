// The player test binary registers what it links, as the player does: the
// engine's classes, the graphics library's and the player library's.

#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Player/RegisterPlayerClasses.h"
#include "Tests/Runtime/Player/PlayerTestSupport.h"

#include <gtest/gtest.h>

namespace Nuvra::Testing
{
template <class TransferFunction> void StandInTexture2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
NUVRA_IMPLEMENT_OBJECT_CLASS(StandInTexture2D)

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
        GetClassRegistry().SetClassRegistrationCallback(StandInTexture2D::kClassID, &StandInTexture2D::RegisterClass,
                                                        nullptr, nullptr, nullptr);
        GetClassRegistry().InitializeClasses();
        InitializeManagerTableClassIDs();
        // The player's class initialisation before any file is read: the
        // settings' field renames.
        PlayerSettings::InitializeClass();
        InputManager::InitializeClass();
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new PlayerTestEnvironment);
} // namespace
} // namespace Nuvra::Testing
