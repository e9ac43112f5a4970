/*
 * Forwards script calls for loading, finding and unloading assets to the engine through internal
 * calls identified by name. The methods add no checks or caching of their own. ResourceRequest
 * adds a path and a type to its base class, and its asset getter runs through the same Load.
 */
#include "ScriptingAPI/Core/Resources.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ReflectionType.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace NuvraEngine
{
using Nuvra::Vorpex::InternalCall;

NuvraEngine::Object* Resources::Load(System::String* path, System::Type* type)
{
    return InternalCall<"NuvraEngine.Resources::Load", NuvraEngine::Object*(System::String*, System::Type*)>::Invoke(path, type);
}

NuvraEngine::Object* Resources::Load(System::String* path)
{
    // An untyped load is the typed one with Object's class as the filter, so both forms end in the
    // same internal call.
    return Load(path, TypeOf(Object::VorpexClass()));
}

System::ArrayOf<NuvraEngine::Object*>* Resources::LoadAll(System::String* path, System::Type* type)
{
    // The string names the engine's function and the signature beside it has to agree with that
    // function, so neither can change alone.
    return InternalCall<"NuvraEngine.Resources::LoadAll",
                        System::ArrayOf<NuvraEngine::Object*>*(System::String*, System::Type*)>::Invoke(path, type);
}

System::ArrayOf<NuvraEngine::Object*>* Resources::FindObjectsOfTypeAll(System::Type* type)
{
    return InternalCall<"NuvraEngine.Resources::FindObjectsOfTypeAll",
                        System::ArrayOf<NuvraEngine::Object*>*(System::Type*)>::Invoke(type);
}

void Resources::UnloadAsset(NuvraEngine::Object* assetToUnload)
{
    InternalCall<"NuvraEngine.Resources::UnloadAsset", void(NuvraEngine::Object*)>::Invoke(assetToUnload);
}

AsyncOperation* Resources::UnloadUnusedAssets()
{
    return InternalCall<"NuvraEngine.Resources::UnloadUnusedAssets", AsyncOperation*()>::Invoke();
}

NuvraEngine::Object* ResourceRequest::get_asset()
{
    // Loads on each read and stores nothing here; the result comes straight from the synchronous
    // Load, although the class is an AsyncOperation.
    return Resources::Load(m_AssetPath, m_Type);
}

VORPEX_BEGIN_CLASS(Resources, "NuvraEngine", "Resources", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD_EX("LoadAll", &Self::LoadAll, kMethodPublic)
    VORPEX_METHOD_EX("FindObjectsOfTypeAll", &Self::FindObjectsOfTypeAll, kMethodPublic)
    VORPEX_METHOD_EX("UnloadAsset", &Self::UnloadAsset, kMethodPublic)
    VORPEX_METHOD_EX("UnloadUnusedAssets", &Self::UnloadUnusedAssets, kMethodPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(ResourceRequest, "NuvraEngine", "ResourceRequest", kEngineImageName, kTypeAttributePublic)
    VORPEX_FIELD(m_AssetPath, kFieldPrivate)
    VORPEX_FIELD(m_Type, kFieldPrivate)
    VORPEX_METHOD(get_asset)
VORPEX_END_CLASS()
} // namespace NuvraEngine
