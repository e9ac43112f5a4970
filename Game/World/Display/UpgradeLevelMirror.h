#pragma once
// UpgradeLevelMirror: a display's copy of one leveled upgrade as it stands
// at its current level (its two per-level values, its cast numbers, its hit
// flags and push-back), with a marker shown once the upgrade is at its top
// level, and the depth scale a display row sets.
//
//   mirror->CopyFrom(skill);   // then the engine's Start shows the marker

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class LeveledUpgrade;
class PushbackSettings;

class UpgradeLevelMirror : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(UpgradeLevelMirror, NuvraEngine::ScriptBehaviour)
public:
    // Levels run from 1 to this.
    static constexpr int32_t kTopLevel = 3;

    void CopyFrom(LeveledUpgrade* upgrade);
    // The marker follows `maxed` (at the engine's start).
    void ShowMaxed();
    void Start() { ShowMaxed(); }
    void SetDepthScale(float scale);

    // The upgrade's level value and charges at its level (levels other
    // than 2 and 3 read level 1).
    float levelValue;
    float levelCharges;
    int32_t castAnimation;
    int32_t targetingKind;
    bool knockback;
    bool heavy;
    bool bigShake;
    PushbackSettings* pushback;
    bool maxed;
    NuvraEngine::GameObject* maxedMarker;
};
} // namespace Game
