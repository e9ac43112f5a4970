#pragma once
// What a script component asks of engine modules that are not built yet:
// the camera render manager's list of render-object callbacks, the
// cameras' image filters, the audio module's script-driven filter, the
// animation module's property-binding registry and the physics modules'
// managed collision records. A null implementation is installed by default
// (no modules: nothing joins, nothing is made, collisions reach scripts as
// null); each module installs its part, tests a fake.
//
//   ScriptComponentModules* previous = SetScriptComponentModules(&fake);
//   ...
//   SetScriptComponentModules(previous);
//
// Main thread only.

#include "Runtime/Objects/MessageIdentifier.h"

#include <cstdint>

namespace Nuvra
{
class BehaviourListNode;
class Component;
class ScriptBehaviour;
class ScriptBehaviourPropertyBinding;

class ScriptComponentModules
{
public:
    virtual ~ScriptComponentModules() = default;

    // Camera render manager: moves the node to the front of the render-object list.
    virtual void AddRenderObjectCallback(BehaviourListNode& node) = 0;
    // Cameras: the image filter record of a script component (its
    // RenderImageFilter), with the two attribute flags of its OnRenderImage.
    virtual void AddImageFilter(Component& camera, ScriptBehaviour& behaviour, bool transformsToLDR, bool opaque) = 0;
    virtual void RemoveImageFilter(Component& camera, ScriptBehaviour& behaviour) = 0;

    // Audio module: whether it exists; the script-driven filter of a component and its DSP unit.
    virtual bool HasAudioModule() = 0;
    virtual void* CreateAudioFilter(ScriptBehaviour& behaviour) = 0;
    virtual void DeleteAudioFilter(void* filter) = 0;
    virtual void* GetAudioFilterDSP(void* filter) = 0;
    virtual void SetDSPBypass(void* dsp, bool bypass) = 0;

    // Animation module: whether it exists; its registry of property bindings by class ID.
    virtual bool HasAnimationModule() = 0;
    virtual void RegisterPropertyBinding(int32_t classID, ScriptBehaviourPropertyBinding* binding, int32_t kind) = 0;
    virtual void UnregisterPropertyBinding(int32_t classID) = 0;

    // Physics modules: the managed record of a native 3D or 2D collision.
    virtual ScriptingObjectPtr ConvertCollision(const MessageData& data) = 0;
    virtual ScriptingObjectPtr ConvertCollision2D(const MessageData& data) = 0;
};

// The physics modules' conversions of their collision records, which the
// default implementation forwards to (null: collisions reach scripts as null).
using CollisionScriptConverter = ScriptingObjectPtr (*)(const MessageData& data);
void SetCollisionScriptConverter(CollisionScriptConverter convert);
void SetCollision2DScriptConverter(CollisionScriptConverter convert);

// The installed implementation; never null.
ScriptComponentModules& GetScriptComponentModules();
// Installs an implementation (null: the null implementation); returns the one it replaces.
ScriptComponentModules* SetScriptComponentModules(ScriptComponentModules* modules);
} // namespace Nuvra
