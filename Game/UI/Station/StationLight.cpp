/*
 * Switches a light's collider and glows on or off and pushes one of four value presets into them.
 * SetEnabled does the switching and asks PresetOf for the values, while SyncShared separately
 * hands the source's shared reference to the three glows. Neither call needs the other to have
 * run, and missing components are passed over.
 */
#include "Game/UI/Station/StationLight.h"

#include "Kits/Kite/Tweens/KitePlayTween.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"

namespace Game
{
using NuvraEngine::Obj;

void StationLight::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    preset0 = Nuvra::Vorpex::New<StationLightPreset>();
    preset1 = Nuvra::Vorpex::New<StationLightPreset>();
    preset2 = Nuvra::Vorpex::New<StationLightPreset>();
    preset3 = Nuvra::Vorpex::New<StationLightPreset>();
}

StationLightPreset* StationLight::PresetOf(int32_t kind)
{
    switch (kind)
    {
    case 0: return preset0;
    case 1: return preset1;
    case 2: return preset2;
    case 3: return preset3;
    default: return nullptr;
    }
}

// Turning off leaves the stored values as they were. Turning on with a kind outside 0..3 also
// leaves them, yet still enables the collider and glows. The fourth holder only receives a value;
// its enabled state is not changed here.
void StationLight::SetEnabled(int32_t kind, bool on)
{
    if (auto* collider = GetComponent<NuvraEngine::Collider>(); Obj<NuvraEngine::Collider>(collider))
        collider->set_enabled(on);
    for (StationGlow* glow : {glow1, glow2, glow3})
        if (Obj<StationGlow>(glow))
            glow->set_enabled(on);
    StationLightPreset* preset = on ? PresetOf(kind) : nullptr;
    if (preset == nullptr)
        return;
    // The two arrays are paired by index, so their order has to match: for kind 2, preset2->glow3
    // goes to glow3 and preset2->fourth to fourth.
    const int32_t values[] = {preset->glow1, preset->glow2, preset->glow3, preset->fourth};
    StationGlow* holders[] = {glow1, glow2, glow3, fourth};
    for (int32_t i = 0; i < 4; ++i)
        if (Obj<StationGlow>(holders[i]))
            holders[i]->value = values[i];
}

void StationLight::SyncShared()
{
    // A missing source gives null, which clears the glows' shared reference instead of keeping the
    // previous one.
    System::Object* value = Obj<StationGlow>(source) ? source->shared : nullptr;
    for (StationGlow* glow : {glow1, glow2, glow3})
        if (Obj<StationGlow>(glow))
            glow->shared = value;
}
} // namespace Game

// The shared reference is not serialized; SyncShared fills it at run time.
VORPEX_BEGIN_CLASS(Game::StationGlow, "Game", "StationGlow", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(value, kFieldPublic)
    VORPEX_FIELD(shared, kFieldPublic | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::StationLightPreset, "Game", "StationLightPreset", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(glow1, kFieldPublic)
    VORPEX_FIELD(glow2, kFieldPublic)
    VORPEX_FIELD(glow3, kFieldPublic)
    VORPEX_FIELD(fourth, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::StationLight, "Game", "StationLight", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(source, kFieldPublic)
    VORPEX_FIELD(glow1, kFieldPublic)
    VORPEX_FIELD(glow2, kFieldPublic)
    VORPEX_FIELD(glow3, kFieldPublic)
    VORPEX_FIELD(fourth, kFieldPublic)
    VORPEX_FIELD(clickRelay, kFieldPublic)
    VORPEX_FIELD(preset0, kFieldPublic)
    VORPEX_FIELD(preset1, kFieldPublic)
    VORPEX_FIELD(preset2, kFieldPublic)
    VORPEX_FIELD(preset3, kFieldPublic)
    VORPEX_METHOD(SetEnabled)
    VORPEX_METHOD(SyncShared)
VORPEX_END_CLASS()
