#pragma once
// Upgrades that only carry data for the player character and the UI: the
// settings of one attack (with the flag the player sets when it starts),
// the prefab of an object the player holds (with the held object's
// script), a screen offset, and one object per character kind. Their
// value queries answer while the upgrade is owned, neutral otherwise.

#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
class ScriptBehaviour;
} // namespace NuvraEngine

namespace Game
{
class SpecialAttackUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(SpecialAttackUpgrade, UpgradeEffect)
public:
    bool get_Started() { return started; }
    void set_Started(bool value) { started = value; }

    // The attack's hit flags (big shake, knock-back, heavy), its hit source
    // and its two effects.
    bool hitFlagA;
    bool hitFlagB;
    bool hitFlagC;
    System::String* hitSource;
    NuvraEngine::GameObject* effectPrefabA;
    NuvraEngine::GameObject* effectPrefabB;
    int32_t damage;
    float delay;
    float duration;
    bool started;
};

class HeldObjectUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(HeldObjectUpgrade, UpgradeEffect)
public:
    NuvraEngine::ScriptBehaviour* get_HeldObject() { return heldObject; }
    void set_HeldObject(NuvraEngine::ScriptBehaviour* value) { heldObject = value; }

    NuvraEngine::GameObject* prefab;
    NuvraEngine::ScriptBehaviour* heldObject;
};

class UiOffsetUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(UiOffsetUpgrade, UpgradeEffect)
public:
    // (x, y, 0) while owned, else zero.
    NuvraEngine::Vector3 GetOffset();

    int32_t x;
    int32_t y;
};

class CharacterPrefabUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(CharacterPrefabUpgrade, UpgradeEffect)
public:
    // The object of character kind 0..3 while owned; none otherwise or for
    // another kind.
    NuvraEngine::GameObject* GetForKind(int32_t kind);

    NuvraEngine::GameObject* objectKind0;
    NuvraEngine::GameObject* objectKind1;
    NuvraEngine::GameObject* objectKind2;
    NuvraEngine::GameObject* objectKind3;
};
} // namespace Game
