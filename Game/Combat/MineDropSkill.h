#pragma once
// The mine-dropping ability: the one kind of slot-table entry that carries
// a cast speed of its own, which the player's cast swing takes in place of
// the speed it is handed. A cast drops a charge at the player's cast point
// (and, from the rear-mine level, a second one mirrored behind the player,
// facing back) and holds the player in its casting state for the hold
// time; with continuous dropping the cast itself drops nothing and a drop
// follows at the end of every frame until Escape.
//
//   skill->Use();                            // charge(s) placed, player held

#include "Game/Combat/UpgradeSlotTable.h"
#include "Platform/Vorpex/ManagedEnumerator.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class MineDropSkill : public LeveledUpgrade
{
    VORPEX_CLASS(MineDropSkill, LeveledUpgrade)
public:
    static constexpr const char* kDropSound = "skillMinePlace";
    // The key that ends continuous dropping.
    static constexpr int32_t kStopKey = 27;

    // The entry as this kind; null for null and for any other kind.
    static MineDropSkill* As(LeveledUpgrade* entry);

    void Use() override;
    // One charge at the cast point, or mirrored through the player's body.
    void DropMine(bool rear);
    NuvraEngine::GameObject* GetMinePrefab();
    // The level's damage times the player's attack multiplier.
    float GetMineDamage();
    Nuvra::Vorpex::ManagedEnumerator HoldRoutine();
    Nuvra::Vorpex::ManagedEnumerator ContinuousDropRoutine();

    // The animator speed of its cast swing; 0.005 or less counts as 1.
    float ownAnimationSpeed;
    // What each placed charge takes: the fuse with the debug overlay shown
    // and without, the blast radius, the damage per level, and how long the
    // cast holds the player (the charge outlives it by two seconds).
    float fuseTime;
    float fuseTimeAlt;
    float mineRadius;
    float mineDamageLevel1;
    float mineDamageLevel2;
    float mineDamageLevel3;
    float holdTime;
    // The charge below level 2 and from it; the hold without the debug
    // overlay; dropping every frame; the level of the second, rear charge.
    NuvraEngine::GameObject* minePrefab;
    NuvraEngine::GameObject* minePrefabLevels23;
    float holdTimeAlt;
    bool continuousDrop;
    int32_t rearMineLevel;

private:
    void DropForLevel();
};
} // namespace Game
