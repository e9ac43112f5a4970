#include "Tests/Runtime/Objects/StandInClasses.h"

#include "Runtime/Objects/ImplementObject.h"

namespace Nuvra::Testing
{
std::function<void(Object*, AwakeFromLoadMode)> g_OnStandInAwake;
std::function<void(Object*)> g_OnStandInCheckConsistency;
std::function<void(Object*)> g_OnStandInPrepare;

#define NUVRA_TEST_STAND_IN_IMPLEMENTATION(Name)                                                          \
    template <class TransferFunction>                                                                      \
    void StandIn##Name::Transfer(TransferFunction& transfer)                                               \
    {                                                                                                      \
        Super::Transfer(transfer);                                                                         \
    }                                                                                                      \
    NUVRA_IMPLEMENT_OBJECT_CLASS(StandIn##Name)

NUVRA_TEST_STAND_IN_IMPLEMENTATION(Camera)
NUVRA_TEST_STAND_IN_IMPLEMENTATION(Texture2D)
NUVRA_TEST_STAND_IN_IMPLEMENTATION(ScriptBehaviour)
NUVRA_TEST_STAND_IN_IMPLEMENTATION(ScriptAsset)
NUVRA_TEST_STAND_IN_IMPLEMENTATION(BoxCollider2D)
NUVRA_TEST_STAND_IN_IMPLEMENTATION(BoxCollider)
NUVRA_TEST_STAND_IN_IMPLEMENTATION(Rigidbody)
NUVRA_TEST_STAND_IN_IMPLEMENTATION(Animator)
NUVRA_TEST_STAND_IN_IMPLEMENTATION(AudioManager)
NUVRA_TEST_STAND_IN_IMPLEMENTATION(TimeManager)

namespace
{
template <class T>
void RegisterStandIn()
{
    // Only the registration callback is supplied; the remaining three arguments stay null.
    GetClassRegistry().SetClassRegistrationCallback(T::kClassID, &T::RegisterClass, nullptr, nullptr, nullptr);
}
} // namespace

void RegisterStandInClasses(bool withTexture2D)
{
    RegisterStandIn<StandInCamera>();
    if (withTexture2D)
        RegisterStandIn<StandInTexture2D>();
    RegisterStandIn<StandInScriptBehaviour>();
    RegisterStandIn<StandInScriptAsset>();
    RegisterStandIn<StandInBoxCollider2D>();
    RegisterStandIn<StandInBoxCollider>();
    RegisterStandIn<StandInRigidbody>();
    RegisterStandIn<StandInAnimator>();
    RegisterStandIn<StandInAudioManager>();
    RegisterStandIn<StandInTimeManager>();
}
} // namespace Nuvra::Testing
