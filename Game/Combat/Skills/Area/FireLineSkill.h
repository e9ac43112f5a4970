#pragma once
// FireLineSkill: lays a burning line between the two aim points and, from
// its cross level, a second of the same length across its middle at a right
// angle. The lines of the last cast stay listed until the next cast or End.

#include "Game/Combat/Skills/LeveledUpgrade.h"
#include "Platform/Vorpex/ManagedList.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class FireLine;

class FireLineSkill : public LeveledUpgrade
{
    VORPEX_CLASS(FireLineSkill, LeveledUpgrade)
public:
    void ManagedConstructor() override;
    void Use() override;
    void End() override;

    void PlaceLine(NuvraEngine::Vector3 from, NuvraEngine::Vector3 to);
    void ClearLines();
    static void PlayLoopSound();
    static void StopLoopSound();
    // The line prefab for the level; an unset one raises
    // NullReferenceException.
    NuvraEngine::GameObject* GetLinePrefab();
    float GetContactDamage();
    float GetLineLifetime();
    // A line's result goes to analytics under the skill's name and level.
    void ReportResult(FireLine* line);

    // --- Tuning, in stored order -------------------------------------------
    // Read by the aim preview, not by the skill.
    bool previewAcross;
    NuvraEngine::GameObject* linePrefab;
    NuvraEngine::GameObject* linePrefabLevels23;
    NuvraEngine::GameObject* burnPrefab;
    int32_t contactDamageLevel1;
    int32_t contactDamageLevel2;
    int32_t contactDamageLevel3;
    float contactInterval;
    float lineLifetimeLevel1;
    float lineLifetimeLevel2;
    float lineLifetimeLevel3;
    int32_t burnLevel;
    float burnDuration;
    int32_t burnDamage;
    float burnInterval;
    int32_t crossLevel;

    // --- Run time ------------------------------------------------------------
    System::Collections::Generic::List<NuvraEngine::GameObject*>* lines;

    // Whether the loop sound plays (one for every fire line).
    static inline bool loopPlaying = false;
};
} // namespace Game
