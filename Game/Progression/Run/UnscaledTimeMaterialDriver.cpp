/*
 * Writes the unscaled time into one shader property on each update. The renderer has to be found
 * before the material, because MaterialAtIndex reads targetRenderer; Awake does both, and Update
 * repeats them when the renderer is missing.
 */
#include "Game/Progression/Run/UnscaledTimeMaterialDriver.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Obj;

NuvraEngine::Material* UnscaledTimeMaterialDriver::MaterialAtIndex()
{
    if (!Obj<NuvraEngine::Renderer>(targetRenderer))
        return nullptr;
    System::ArrayOf<NuvraEngine::Material*>* materials = targetRenderer->get_materials();
    // With three materials the indices 0 to 2 pass; -1 and 3 give null, and Update then writes
    // nothing.
    if (materials == nullptr || materialIndex < 0 || materialIndex >= materials->GetLength())
        return nullptr;
    return (*materials)[materialIndex];
}

void UnscaledTimeMaterialDriver::Awake()
{
    targetRenderer = GetComponent<NuvraEngine::Renderer>();
    cachedMaterial = MaterialAtIndex();
}

void UnscaledTimeMaterialDriver::Update()
{
    if (!Obj<NuvraEngine::Renderer>(targetRenderer))
    {
        targetRenderer = GetComponent<NuvraEngine::Renderer>();
        cachedMaterial = MaterialAtIndex();
    }
    // Without this flag a new materialIndex or a swapped material goes unnoticed for as long as
    // the renderer lives, since the cached pointer is kept.
    if (perFrameLookup)
        cachedMaterial = MaterialAtIndex();
    if (Obj<NuvraEngine::Material>(cachedMaterial))
        cachedMaterial->SetFloat(Nuvra::Vorpex::NewString(kTimeProperty), NuvraEngine::Time::get_unscaledTime());
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::UnscaledTimeMaterialDriver, "Game", "UnscaledTimeMaterialDriver",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(materialIndex, kFieldPublic)
    VORPEX_FIELD(targetRenderer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(cachedMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(perFrameLookup, kFieldPublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
