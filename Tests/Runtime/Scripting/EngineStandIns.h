#pragma once
// Engine classes the binding tests wrap, standing in for rows of the class
// table whose real classes are built by later subsystems, the managed API
// classes named after some of them, and classes of the test assembly.

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/EditorExtension.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Object.h"
#include "ScriptingAPI/ScriptableObject.h"

namespace Nuvra::ScriptingTests
{
#define NUVRA_SCRIPTING_STAND_IN(Name)                                                                     \
    class StandIn##Name : public EditorExtension                                                           \
    {                                                                                                      \
        NUVRA_DECLARE_STAND_IN_CLASS(StandIn##Name, ClassIDs::Name, EditorExtension)                       \
    public:                                                                                                \
        StandIn##Name(MemLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}           \
    };

NUVRA_SCRIPTING_STAND_IN(Texture2D)       // managed class of its own
NUVRA_SCRIPTING_STAND_IN(Cubemap)         // none: its base Texture2D's
NUVRA_SCRIPTING_STAND_IN(Texture3D)       // none: its base Texture's
#undef NUVRA_SCRIPTING_STAND_IN

// A camera: script components with OnRenderImage give it an image filter.
class StandInCamera : public Behaviour
{
    NUVRA_DECLARE_STAND_IN_CLASS(StandInCamera, ClassIDs::Camera, Behaviour)
public:
    StandInCamera(MemLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    void AddToManager() override {}
    void RemoveFromManager() override {}
};
// A component scripts may require.
class StandInParticleSystem : public Component
{
    NUVRA_DECLARE_STAND_IN_CLASS(StandInParticleSystem, ClassIDs::ParticleSystem, Component)
public:
    StandInParticleSystem(MemLabel label, ObjectCreationMode mode) : Component(label, mode) {}
};

// Registers the stand-ins with the class registry and initialises it.
void RegisterEngineStandIns();

// A stand-in made through its class factory.
template <class T>
T* ProduceStandIn()
{
    return static_cast<T*>(ProduceObject(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

// The engine API's own texture classes (image "NuvraEngine.dll").
using ManagedTexture = NuvraEngine::Texture;
using ManagedTexture2D = NuvraEngine::Texture2D;
// A class of the test assembly whose static takes an engine object.
class ObjectProbe : public System::Object
{
    VORPEX_CLASS(ObjectProbe, System::Object)
    static int32_t InstanceIDOf(NuvraEngine::Object* object) { return object != nullptr ? object->m_NativeInstanceID : -1; }
};
// The engine API's own Transform (image "NuvraEngine.dll").
using ManagedTransform = NuvraEngine::Transform;
// The engine API's own script bases (image "NuvraEngine.dll").
using ManagedScriptBehaviour = NuvraEngine::ScriptBehaviour;
using ManagedScriptableObject = NuvraEngine::ScriptableObject;
// A marker interface that engine and script classes of the tests implement.
class ITestMarker
{
    VORPEX_INTERFACE(ITestMarker)

protected:
    ~ITestMarker() = default;
};
class ManagedParticleSystem : public NuvraEngine::Component, public ITestMarker
{
    VORPEX_CLASS(ManagedParticleSystem, NuvraEngine::Component)
};
// A game script that happens to share an engine class's name ("Game.Transform").
class GameTransformScript : public ManagedScriptBehaviour
{
    VORPEX_CLASS(GameTransformScript, ManagedScriptBehaviour)
};
// A record that is not an engine object, wrapped through its handle slot.
class ManagedNativeHandle : public System::Object
{
    VORPEX_CLASS(ManagedNativeHandle, System::Object)
    void* m_NativeHandle;
};

void RegisterManagedStandIns();
} // namespace Nuvra::ScriptingTests
