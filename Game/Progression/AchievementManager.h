#pragma once
// The achievement manager as the game core reaches it: it creates the
// player characters. Progression grows this class.

#include "Game/Progression/SaveStore.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class AchievementManager : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(AchievementManager, NuvraEngine::ScriptBehaviour)
public:
    // One player per character prefab, entered under its character index,
    // then whatever the progression service adds.
    void SpawnPlayers(PlayerMap* players);
    void RefreshState() { GetProgressionServices().RefreshAchievementState(this); }
    static void ApplyPlayerState(bool apply) { GetProgressionServices().ApplyPlayerState(apply); }
    bool IsSkinSetUnlocked(int32_t characterIndex) { return GetProgressionServices().IsSkinSetUnlocked(characterIndex); }

    // The player-character prefabs of character kinds 0 to 3.
    System::ArrayOf<NuvraEngine::GameObject*>* characterPrefabs;
};
} // namespace Game
