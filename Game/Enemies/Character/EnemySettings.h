#pragma once
// EnemySettings: an enemy's kind and options, one instance per enemy from
// its prefab. Kinds 0 and 1 are ordinary, 2 a mini-boss, 3 a boss, 4 inert
// (never registered, takes no hits).
//
//   int32_t damage = enemy->settings->get_Damage();   // read once per difficulty

#include "Game/World/Tuning/DifficultyEntries.h"

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace System
{
class String;
}

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class EnemySettings : public System::Object
{
    VORPEX_CLASS(EnemySettings, System::Object)
public:
    void ManagedConstructor() override;

    // The current difficulty's damage (1 without an entry), kept after the
    // first read; the setter replaces the kept value.
    int32_t get_Damage();
    void set_Damage(int32_t value);
    uint8_t get_DropTier() { return dropTier; }
    void set_DropTier(uint8_t value) { dropTier = value; }
    float get_StartDelay() { return startDelay; }
    void set_StartDelay(float value) { startDelay = value; }
    float get_StartElapsed() { return startElapsed; }
    void set_StartElapsed(float value) { startElapsed = value; }
    // A golden enemy's death drop is enlarged and doubled by the drop code.
    bool get_Golden() { return golden; }
    void set_Golden(bool value) { golden = value; }

    // Copied from `kind` at set-up; 3 selects boss drops and the boss bar.
    int32_t effectiveKind;
    int32_t kind;
    System::String* note;
    bool unregistered;
    // A behaviour reaching its hit kills the enemy instead.
    bool selfDestructs;
    bool hasCachedDamage;
    int32_t cachedDamage;
    DifficultyIntList* damageByDifficulty;
    NuvraEngine::GameObject* root;
    // 0 light, 1 medium, 2 immovable; others behave like 1.
    int32_t weightClass;
    bool groupedThinking;
    bool everyNthTick;
    int32_t thinkInterval;
    System::Collections::Generic::List<NuvraEngine::GameObject*>* linkedObjects;
    bool randomStartDelay;
    float maxStartDelay;
    bool noIndicator;
    bool updatesGraph;
    NuvraEngine::Vector3 graphBoundsCentre;
    NuvraEngine::Vector3 graphBoundsSize;
    uint8_t dropTier;
    float startDelay;
    float startElapsed;
    bool golden;
};
} // namespace Game
