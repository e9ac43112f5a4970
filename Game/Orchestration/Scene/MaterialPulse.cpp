#include "Game/Orchestration/Scene/MaterialPulse.h"

#include "Game/Run/LevelDatabase/TableAccess.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>

namespace Game
{
float MaterialPulse::PulseAt(float time, float speed)
{
    return std::sin(time * speed) * 0.5f + 0.5f;
}

void MaterialPulse::Awake()
{
    pulseRenderer = GetComponent<NuvraEngine::Renderer>();
}

void MaterialPulse::Update()
{
    // The renderer may be swapped or destroyed by the prop's own set-up.
    if (!NuvraEngine::Object::op_Implicit(pulseRenderer))
        pulseRenderer = GetComponent<NuvraEngine::Renderer>();
    const float value = PulseAt(NuvraEngine::Time::get_time(), pulseSpeed);
    System::ArrayOf<NuvraEngine::Material*>* materials = NuvraEngine::Obj<NuvraEngine::Renderer>(pulseRenderer)->get_materials();
    // A slot past the renderer's list is the index error, not a read beyond it.
    NuvraEngine::Obj<NuvraEngine::Material>(TableAccess::At(materials, materialIndex))
        ->SetFloat(Nuvra::Vorpex::NewString(kPulseProperty), value);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::MaterialPulse, "Game", "MaterialPulse", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(materialIndex, kFieldPublic)
    VORPEX_FIELD(pulseRenderer, kFieldPublic)
    VORPEX_FIELD(pulseSpeed, kFieldPublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
