#include "Tests/Runtime/Scripting/EngineStandIns.h"

#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Scripting/RegisterScriptingClasses.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"

namespace Nuvra::ScriptingTests
{
#define NUVRA_SCRIPTING_STAND_IN_IMPLEMENTATION(Name)                                                      \
    template <class TransferFunction>                                                                      \
    void StandIn##Name::Transfer(TransferFunction& transfer)                                               \
    {                                                                                                      \
        Super::Transfer(transfer);                                                                         \
    }                                                                                                      \
    NUVRA_IMPLEMENT_OBJECT_CLASS(StandIn##Name)

NUVRA_SCRIPTING_STAND_IN_IMPLEMENTATION(Texture2D)
NUVRA_SCRIPTING_STAND_IN_IMPLEMENTATION(Cubemap)
NUVRA_SCRIPTING_STAND_IN_IMPLEMENTATION(Texture3D)
NUVRA_SCRIPTING_STAND_IN_IMPLEMENTATION(ParticleSystem)
NUVRA_SCRIPTING_STAND_IN_IMPLEMENTATION(Camera)

namespace
{
template <class T>
void RegisterStandIn()
{
    GetClassRegistry().SetClassRegistrationCallback(T::kClassID, &T::RegisterClass, nullptr, nullptr, nullptr);
}
} // namespace

void RegisterEngineStandIns()
{
    // All three groups of classes have to be registered before InitializeClasses below.
    RegisterEngineClasses();
    RegisterStandIn<StandInTexture2D>();
    RegisterStandIn<StandInCubemap>();
    RegisterStandIn<StandInTexture3D>();
    RegisterStandIn<StandInParticleSystem>();
    RegisterStandIn<StandInCamera>();
    RegisterScriptingClasses();
    // The engine's order: the message handler exists before the classes'
    // initialize callbacks register their handlers, and the table is built
    // once after them.
    if (!HaveMessageHandler())
        CreateMessageHandler();
    GetClassRegistry().InitializeClasses();
    GetClassRegistry().CallClassInitializeCallbacks();
    BuildMessageTable();
}

VORPEX_BEGIN_CLASS(ObjectProbe, "Tests", "ObjectProbe", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(InstanceIDOf)
VORPEX_END_CLASS()

VORPEX_BEGIN_INTERFACE(ITestMarker, "Tests", "ITestMarker", kTestImage)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(ManagedParticleSystem, "NuvraEngine", "ParticleSystem", kTestImage, kTypeAttributePublic)
    VORPEX_IMPLEMENTS(ITestMarker)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(GameTransformScript, "Game", "Transform", kTestImage, kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(ManagedNativeHandle, "Tests", "NativeHandle", kTestImage, kTypeAttributePublic)
    VORPEX_FIELD(m_NativeHandle, kFieldPrivate)
VORPEX_END_CLASS()

void RegisterManagedStandIns()
{
    // The returned class is dropped, as the call is made for its effect. Bases come before the
    // classes derived from them, here Texture before Texture2D.
    ManagedTexture::VorpexClass();
    ManagedTexture2D::VorpexClass();
    ObjectProbe::VorpexClass();
    ManagedTransform::VorpexClass();
    ManagedScriptBehaviour::VorpexClass();
    ManagedScriptableObject::VorpexClass();
    // Carries the engine's namespace, "NuvraEngine", but belongs to the test image.
    ManagedParticleSystem::VorpexClass();
    // Shares the short name "Transform" with ManagedTransform, so only the namespace "Game" and
    // the image tell the two apart.
    GameTransformScript::VorpexClass();
    ManagedNativeHandle::VorpexClass();
}
} // namespace Nuvra::ScriptingTests
