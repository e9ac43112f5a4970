#pragma once
// StationLight: the station's light. Enabling it for a look (0, 1, 2 the
// three sections, 3 the leveled-upgrade display) turns its collider and
// its three glows on and copies that look's preset into the glows and the
// fourth value holder; its click relay is pointed at the part that was
// opened by the caller.
//
//   station->parts->stationLight->SetEnabled(3, true);   // the display's look
//
// StationGlow is the data the light writes: a value and a shared reference
// that SyncShared copies from the light's source.

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Kite
{
class KitePlayTween;
}

namespace Game
{
// One glow, or any holder of a light value; data only.
class StationGlow : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(StationGlow, NuvraEngine::ScriptBehaviour)
public:
    int32_t value;
    System::Object* shared;
};

// The four values of one look: the three glows' and the fourth holder's.
class StationLightPreset : public System::Object
{
    VORPEX_CLASS(StationLightPreset, System::Object)
public:
    int32_t glow1;
    int32_t glow2;
    int32_t glow3;
    int32_t fourth;
};

class StationLight : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(StationLight, NuvraEngine::ScriptBehaviour)
public:
    static constexpr int32_t kLookCount = 4;

    void ManagedConstructor() override;
    void SetEnabled(int32_t kind, bool on);
    void SyncShared();
    // The preset of a look, none outside 0..3.
    StationLightPreset* PresetOf(int32_t kind);

    // Serialized, in this order.
    StationGlow* source;
    StationGlow* glow1;
    StationGlow* glow2;
    StationGlow* glow3;
    StationGlow* fourth;
    Kite::KitePlayTween* clickRelay;
    StationLightPreset* preset0;
    StationLightPreset* preset1;
    StationLightPreset* preset2;
    StationLightPreset* preset3;
};
} // namespace Game
