#pragma once
// NuvraEngine.Resources: scripts' loads from the player's Resources
// catalogue by path ("enemies/bat", case ignored, "\" read as "/") and type,
// and the unloading of assets. ResourceRequest is the AsyncOperation the
// engine would hand out for an asynchronous load; nothing makes one yet.
//
//   Texture2D* icon = Resources::Load<Texture2D>(NewString("ui/icon"));
//   System::ArrayOf<AudioClip*>* clips =
//       Resources::CastObjectArray<AudioClip>(Resources::LoadAll(NewString("sfx"), TypeOf(AudioClip::VorpexClass())));
//   co_yield Resources::UnloadUnusedAssets();

#include "ScriptingAPI/Object.h"
#include "ScriptingAPI/Platform/AsyncOperation.h"

namespace NuvraEngine
{
class Resources : public System::Object
{
    VORPEX_CLASS(Resources, System::Object)

    // The first asset under the path of the type (or that component of a
    // game object under the path); null when none. A null type raises
    // NullReferenceException.
    static NuvraEngine::Object* Load(System::String* path, System::Type* type);
    static NuvraEngine::Object* Load(System::String* path);
    template <class T>
    static T* Load(System::String* path)
    {
        return CheckedCast<T>(Load(path, TypeOf(T::VorpexClass())));
    }
    // Every such asset inside the folder (or at the path), as an Object
    // array; a null path raises ArgumentException "Input path is null.".
    static System::ArrayOf<NuvraEngine::Object*>* LoadAll(System::String* path, System::Type* type);
    static System::ArrayOf<NuvraEngine::Object*>* FindObjectsOfTypeAll(System::Type* type);
    // Game objects, components and bundles are refused with an error.
    static void UnloadAsset(NuvraEngine::Object* assetToUnload);
    static AsyncOperation* UnloadUnusedAssets();

    // A new T array of the same length (checked casts); null stays null.
    template <class T>
    static System::ArrayOf<T*>* CastObjectArray(System::ArrayOf<NuvraEngine::Object*>* rawObjects)
    {
        System::ArrayOf<T*>::VorpexClass();
        return reinterpret_cast<System::ArrayOf<T*>*>(
            NuvraEngine::CastObjectArray(reinterpret_cast<System::Array*>(rawObjects), T::VorpexClass()));
    }
};
VORPEX_MANAGED_NAME(Resources, "NuvraEngine.Resources")

class ResourceRequest : public AsyncOperation
{
    VORPEX_CLASS(ResourceRequest, AsyncOperation)

    // Resources::Load of the request's path and type.
    NuvraEngine::Object* get_asset();

    System::String* m_AssetPath;
    System::Type* m_Type;
};
VORPEX_MANAGED_NAME(ResourceRequest, "NuvraEngine.ResourceRequest")
} // namespace NuvraEngine
