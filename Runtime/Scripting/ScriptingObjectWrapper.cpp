/*
 * Ties native engine objects to their managed counterparts and answers the object model's
 * questions through the scripting runtime. A request by pointer or instance ID first looks for the
 * wrapper already bound to the object; failing that, it instantiates the class found for the
 * object's class ID and binds it under the instance-ID map's lock, where the first binding wins.
 * Binding writes both sides: the wrapper's native pointer and instance ID, then the object's own
 * reference. The file-level bridge hands script questions it does not recognise to the bridge it
 * replaced, so that one must outlive the installation.
 */
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/ObjectScriptingBridge.h"
#include "Runtime/Objects/PersistentManagerInterface.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptAsset.h"
#include "Runtime/Scripting/ScriptBehaviour.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "ScriptingAPI/Object.h"

namespace Nuvra
{
namespace
{
// Wrappers are managed objects of NuvraEngine.Object or a class derived from
// it; engine code trusts the handles it is given, as the runtime's do.
NuvraEngine::Object* AsEngineObject(ScriptingObjectPtr wrapper)
{
    return static_cast<NuvraEngine::Object*>(wrapper);
}

constexpr int32_t kScriptComponentClassID = 114;

// The object model's view of the runtime: pinned handles on wrappers and the
// two wrapper fields. What it asks about scripts of script components is
// answered by the bridge that was installed before (the script components'
// own, when they have installed one).
class ManagedObjectBridge final : public ObjectScriptingBridge
{
public:
    ScriptingGCHandle NewPinnedHandle(ScriptingObjectPtr wrapper) override
    {
        return ScriptingGCHandleNewPinned(wrapper);
    }
    void FreeHandle(ScriptingGCHandle handle) override { ScriptingGCHandleFree(handle); }
    void SetWrapperInstanceID(ScriptingObjectPtr wrapper, int32_t instanceID) override
    {
        SetManagedInstanceID(wrapper, instanceID);
    }
    void SetWrapperCachedPtr(ScriptingObjectPtr wrapper, Object* object) override
    {
        SetCachedNativePointer(wrapper, object);
    }
    // The dynamic cast picks out components of type ScriptBehaviour. Any other component is passed
    // to the earlier bridge, and without one the answer is 0.
    int32_t GetScriptInstanceID(const Object& scriptComponent) override
    {
        if (const auto* script = dynamic_cast<const ScriptBehaviour*>(&scriptComponent))
            return script->GetScriptInstanceID();
        return m_Previous != nullptr ? m_Previous->GetScriptInstanceID(scriptComponent) : 0;
    }
    int32_t GetScriptExecutionOrder(const Object& script) override
    {
        if (const ScriptAsset* asset = dynamic_cast<const ScriptAsset*>(&script))
            return asset->GetExecutionOrder();
        return m_Previous != nullptr ? m_Previous->GetScriptExecutionOrder(script) : 0;
    }
    void SendReapplyDrivenProperties(Object& rectTransform) override
    {
        // Without the managed method nothing drives rectangle properties, so
        // there is nothing to re-apply.
        const CommonScriptingClasses* classes = GetCommonScriptingClasses();
        if (classes == nullptr || classes->m_RectTransformSendReapplyDrivenProperties.m_Method == nullptr)
            return;
        ScriptingInvocation invocation(classes->m_RectTransformSendReapplyDrivenProperties.m_Method);
        invocation.m_Arguments.AddObject(GetOrCreateScriptingWrapper(&rectTransform));
        invocation.m_ContextInstanceId = rectTransform.GetInstanceID();
        invocation.InvokeChecked();
    }

    void FireCameraEvent(Object& camera, int32_t event) override
    {
        // Until the camera bindings bring the managed camera class, its
        // methods are missing and nothing is invoked.
        const CommonScriptingClasses* classes = GetCommonScriptingClasses();
        // Only 0, 1 and 2 select an event. Other values are dropped here because the selection
        // below would take them for post-render.
        if (classes == nullptr || event < 0 || event > 2)
            return;
        const auto& method = event == 0   ? classes->m_CameraFireOnPreCull
                             : event == 1 ? classes->m_CameraFireOnPreRender
                                          : classes->m_CameraFireOnPostRender;
        if (method.m_Method == nullptr)
            return;
        ScriptingInvocation invocation(method.m_Method);
        invocation.m_Arguments.AddObject(GetOrCreateScriptingWrapper(&camera));
        invocation.m_ContextInstanceId = camera.GetInstanceID();
        invocation.InvokeChecked();
    }

    // The inner cast gives null when the script is null or not a ScriptAsset; the component then
    // still receives the instance ID, together with a null asset.
    void SetupLoadedScriptComponent(Object& scriptComponent, int32_t scriptInstanceID, Object* script) override
    {
        if (auto* component = dynamic_cast<ScriptBehaviour*>(&scriptComponent))
            component->SetScriptWhileLoading(scriptInstanceID, dynamic_cast<ScriptAsset*>(script));
        else if (m_Previous != nullptr)
            m_Previous->SetupLoadedScriptComponent(scriptComponent, scriptInstanceID, script);
    }
    EngineString GetScriptFullClassName(const Object& script) override
    {
        if (const ScriptAsset* asset = dynamic_cast<const ScriptAsset*>(&script))
            return asset->GetScriptFullClassName();
        return m_Previous != nullptr ? m_Previous->GetScriptFullClassName(script) : EngineString();
    }

    // The bridge that was active before this one, not owned. Null both before installation and
    // when nothing had been installed earlier.
    ObjectScriptingBridge* m_Previous = nullptr;
    bool m_IsInstalled = false;
};

// Installed and removed on the main thread at start-up and shutdown.
ManagedObjectBridge s_ObjectBridge;
} // namespace

void* GetCachedNativePointer(ScriptingObjectPtr wrapper)
{
    return wrapper != nullptr ? AsEngineObject(wrapper)->m_NativeObject : nullptr;
}

void SetCachedNativePointer(ScriptingObjectPtr wrapper, void* nativeObject)
{
    if (wrapper != nullptr)
        AsEngineObject(wrapper)->m_NativeObject = nativeObject;
}

int32_t GetManagedInstanceID(ScriptingObjectPtr wrapper)
{
    return wrapper != nullptr ? AsEngineObject(wrapper)->m_NativeInstanceID : 0;
}

void SetManagedInstanceID(ScriptingObjectPtr wrapper, int32_t instanceID)
{
    if (wrapper != nullptr)
        AsEngineObject(wrapper)->m_NativeInstanceID = instanceID;
}

ScriptingObjectPtr GetOrCreateScriptingWrapper(Object* nativeObject)
{
    if (nativeObject == nullptr)
        return nullptr;
    // A bound wrapper never changes while its object lives: read without the lock.
    if (ScriptingObjectPtr bound = nativeObject->GetCachedScriptingObject())
        return bound;
    const int32_t classID = nativeObject->GetClassIDFromFlags();
    // Checked after the cached wrapper, so a component whose managed instance is already bound
    // still gets it back. Without this exit the base-class walk below could give the component a
    // plain wrapper of one of its base classes.
    if (classID == kScriptComponentClassID)
        return nullptr;
    ScriptingObjectPtr wrapper = InstantiateScriptingWrapperForClassID(classID);
    if (wrapper == nullptr)
        return nullptr;
    // Returns what the binding answers rather than the new wrapper, since another thread may have
    // bound its own between the check above and this call.
    return BindScriptingWrapper(wrapper, nativeObject);
}

ScriptingObjectPtr BindScriptingWrapper(ScriptingObjectPtr wrapper, Object* nativeObject)
{
    if (wrapper == nullptr || nativeObject == nullptr)
        return nullptr;
    // Two threads that wrap the same object meet here: the first binds, the
    // second finds that binding and leaves its own object to the collector.
    ObjectIDMapLock lock;
    // The check is repeated under the lock because the caller's earlier one ran without it. When
    // it finds a binding, the wrapper passed in stays untouched and unbound.
    if (ScriptingObjectPtr bound = nativeObject->GetCachedScriptingObject())
        return bound;
    SetCachedNativePointer(wrapper, nativeObject);
    SetManagedInstanceID(wrapper, nativeObject->GetInstanceID());
    // Set last: from here on GetOrCreateScriptingWrapper can hand out this wrapper without taking
    // the lock, so its pointer and instance ID have to be filled in already.
    nativeObject->SetCachedScriptingObject(wrapper);
    return wrapper;
}

ScriptingObjectPtr InstantiateScriptingWrapperForClassID(int32_t classID)
{
    ScriptingClassPtr klass = GetScriptingClassForClassID(classID);
    // Climbs one base class at a time until a managed class turns up. If class 30 had none but its
    // base 20 did, id would go from 30 to 20 and the loop would end with the class of 20. A super
    // class ID of 0 or less ends the climb with klass still null, which becomes a null wrapper.
    for (int32_t id = classID; klass == nullptr && id > 0;)
    {
        id = GetClassRegistry().GetSuperClassID(id);
        if (id <= 0)
            break;
        klass = GetScriptingClassForClassID(id);
    }
    return InstantiateScriptingClass(klass);
}

ScriptingObjectPtr InstantiateScriptingClass(ScriptingClassPtr klass)
{
    return klass != nullptr ? ScriptingObjectNew(klass) : nullptr;
}

ScriptingObjectPtr InstanceIDToScriptingObject(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    return GetOrCreateScriptingWrapper(ResolveInstanceId(instanceID));
}

ScriptingObjectPtr ScriptingWrapperForInstanceID(int32_t instanceID, uint32_t transferFlags)
{
    if (instanceID == 0)
        return nullptr;
    if ((transferFlags & kTransferResolveImmediately) == 0)
        return GetOrCreateScriptingWrapper(ResolveInstanceId(instanceID));
    // The loading-thread lookup comes first, so that an object it already knows is used; only when
    // it answers null is the persistent manager asked to find or create one for the ID.
    Object* object = DereferenceFromLoadingThread(instanceID, kDereferenceFromLoadingThread);
    if (object == nullptr)
        object = GetPersistentManagerInterface().FindOrCreateObject(instanceID);
    return GetOrCreateScriptingWrapper(object);
}

ScriptingObjectPtr GetOrCreatePointerWrapper(void* record, ScriptingGCHandle& handleSlot, ScriptingClassPtr klass)
{
    if (record == nullptr)
        return nullptr;
    if (ScriptingObjectPtr target = ScriptingGCHandleTarget(handleSlot))
        return target;
    // Reached when the slot is empty or its target is gone. The slot is zeroed before the new
    // object is made, so that a failed instantiation leaves an empty slot and not a handle that
    // has been freed.
    ScriptingGCHandleFree(handleSlot);
    handleSlot = 0;
    ScriptingObjectPtr wrapper = InstantiateScriptingClass(klass);
    if (wrapper == nullptr)
        return nullptr;
    // The class's first field, right after the header, is the native handle.
    *reinterpret_cast<void**>(reinterpret_cast<char*>(wrapper) + Vorpex::kObjectHeaderSize) = record;
    // The pinned handle goes into the caller's slot and keeps the wrapper alive; later calls for
    // the record find it through that slot until the handle is freed.
    handleSlot = ScriptingGCHandleNewPinned(wrapper);
    return wrapper;
}

void InstallObjectScriptingBridge()
{
    // A second installation would record this bridge as its own predecessor, and a question it
    // cannot answer itself would then recurse without end.
    if (s_ObjectBridge.m_IsInstalled)
        return;
    s_ObjectBridge.m_Previous = SetObjectScriptingBridge(&s_ObjectBridge);
    s_ObjectBridge.m_IsInstalled = true;
}

void RemoveObjectScriptingBridge()
{
    if (!s_ObjectBridge.m_IsInstalled)
        return;
    // Puts the predecessor back before forgetting it. A bridge installed on top of this one in the
    // meantime would be replaced too, so bridges have to come off in reverse order.
    SetObjectScriptingBridge(s_ObjectBridge.m_Previous);
    s_ObjectBridge.m_Previous = nullptr;
    s_ObjectBridge.m_IsInstalled = false;
}
} // namespace Nuvra
