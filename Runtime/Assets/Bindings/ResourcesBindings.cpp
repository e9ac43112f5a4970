// Native bodies of NuvraEngine.Resources over the Resources catalogue, the
// object searches, the unloading of single assets and the preload manager's
// unused-asset collection.

#include "Runtime/Assets/Bindings/AssetsBindings.h"
#include "Runtime/Assets/ResourceManager.h"
#include "Runtime/Assets/UnloadUnusedAssetsOperation.h"
#include "Runtime/Textures/Procedural/SubstanceSystem.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Player/Bindings/AsyncOperationBindings.h"
#include "Runtime/Scripting/Bindings/BindingReceivers.h"
#include "Runtime/Scripting/ComponentQueries.h"
#include "Runtime/Scripting/ObjectLifetimeServices.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Core/Resources.h"

namespace Nuvra
{
namespace
{
// An asset fits when its managed class is the type or derives from it; a
// game object offers its first component of the type.
class ManagedTypeFilter final : public ResourceTypeFilter
{
public:
    // The class is worked out once here, so a scan over many assets doesn't convert the type again
    // for each. Both callers run RequireType first.
    explicit ManagedTypeFilter(System::Type* type) : m_Type(type), m_Class(ScriptingClassFromSystemType(type)) {}

    // The object returned may differ from the asset passed in. Asked for a component type, a game
    // object fails the class test and is then answered by its component; asked for its own class,
    // it is returned as it is.
    Object* Accept(Object& asset) override
    {
        // The test uses the wrapper's managed class, not the native class ID, so an asset without
        // a wrapper can't be matched and is refused.
        ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(&asset);
        if (wrapper == nullptr)
            return nullptr;
        if (ScriptingClassIsSubclassOf(ScriptingObjectClass(wrapper), m_Class))
            return &asset;
        // Only game objects carry components, and the cast below relies on this check.
        if (!IsDerivedFrom(asset.GetClassID(), ClassIDs::GameObject))
            return nullptr;
        return NativeOrNull(GetComponentFastPathFallback(static_cast<GameObject&>(asset), m_Type));
    }

private:
    // Both live on the calling binding's frame, where the collector sees them.
    System::Type* m_Type;
    ScriptingClassPtr m_Class;
};

void RequireType(System::Type* type)
{
    if (type == nullptr)
        RaiseNullReferenceException("(null)");
}

NuvraEngine::Object* Resources_Load(System::String* path, System::Type* type)
{
    // Checked before the manager, so a null type raises even when there is no catalogue to search.
    RequireType(type);
    ResourceManager* resources = GetResourceManager();
    if (resources == nullptr)
        return nullptr;
    ManagedTypeFilter filter(type);
    // The converted path strings are temporaries that live until the end of this full expression,
    // so the raw pointers stay valid throughout Load.
    Object* found = resources->Load(ConvertResourcePath(ToEngineString(path).c_str()).c_str(), filter);
    // A procedural material arrives with its generated textures.
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->WaitForAll(nullptr);
    return static_cast<NuvraEngine::Object*>(GetOrCreateScriptingWrapper(found));
}

System::ArrayOf<NuvraEngine::Object*>* Resources_LoadAll(System::String* path, System::Type* type)
{
    // Path comes before type: when both are null, the caller gets the argument exception.
    if (path == nullptr)
        RaiseArgumentException("Input path is null.");
    RequireType(type);
    // Holds instance IDs rather than pointers; they become managed objects only when the array is
    // filled.
    dynamic_array<int32_t> found(kMemTempAlloc);
    // Without a manager the list stays empty and the result is a zero-length array, where Load
    // would answer null.
    if (ResourceManager* resources = GetResourceManager())
    {
        ManagedTypeFilter filter(type);
        resources->LoadAll(ConvertResourcePath(ToEngineString(path).c_str()).c_str(), filter, found);
        if (SubstanceSystem* system = GetSubstanceSystem())
            system->WaitForAll(nullptr);
    }
    // The element class is the base Object whatever type was asked for; the filter alone narrows
    // the contents.
    ScriptingObjectPtr array = ScriptingArrayNew(NuvraEngine::Object::VorpexClass(), sizeof(ScriptingObjectPtr),
                                                 static_cast<int32_t>(found.size()));
    for (size_t i = 0; i < found.size(); ++i)
        ScriptingArraySetReference(array, static_cast<int>(i), InstanceIDToScriptingObject(found[i]));
    return reinterpret_cast<System::ArrayOf<NuvraEngine::Object*>*>(array);
}

System::ArrayOf<NuvraEngine::Object*>* Resources_FindObjectsOfTypeAll(System::Type* type)
{
    return reinterpret_cast<System::ArrayOf<NuvraEngine::Object*>*>(FindAllObjectsOfType(type, kFindEverything));
}

void Resources_UnloadAsset(NuvraEngine::Object* assetToUnload)
{
    UnloadAssetFromScripting(NativeOrNull(assetToUnload));
}

NuvraEngine::AsyncOperation* Resources_UnloadUnusedAssets()
{
    // This body has no wait of its own: it creates the operation and returns its managed handle.
    return static_cast<NuvraEngine::AsyncOperation*>(
        CreateManagedAsyncOperation(CreateUnloadUnusedAssetsOperation(true)));
}
} // namespace

void InstallAssetsBindings()
{
    // Passes the function's address instead of calling it, so no name is registered yet. That
    // happens when the registrars are run.
    AddInternalCallRegistrar(&RegisterAssetsBindings);
}

void RegisterAssetsBindings()
{
    RegisterResourcesBindings();
}

void RegisterResourcesBindings()
{
    // The names carry no parameter list, so the native signature has to be kept in step with the
    // managed declaration by hand.
    RegisterInternalCall("NuvraEngine.Resources::Load", &Resources_Load);
    RegisterInternalCall("NuvraEngine.Resources::LoadAll", &Resources_LoadAll);
    RegisterInternalCall("NuvraEngine.Resources::FindObjectsOfTypeAll", &Resources_FindObjectsOfTypeAll);
    RegisterInternalCall("NuvraEngine.Resources::UnloadAsset", &Resources_UnloadAsset);
    RegisterInternalCall("NuvraEngine.Resources::UnloadUnusedAssets", &Resources_UnloadUnusedAssets);
}
} // namespace Nuvra
