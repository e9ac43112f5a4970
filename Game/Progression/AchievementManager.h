#pragma once
// The achievement manager as the game core reaches it: it creates the
// player characters. Progression grows this class.

#include "Game/Progression/SaveStore.h"
#include "ScriptingAPI/Component.h"

namespace Game
{
class AchievementManager : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(AchievementManager, NuvraEngine::ScriptBehaviour)
public:
    void SpawnPlayers(PlayerMap* players) { GetProgressionServices().SpawnPlayers(this, players); }
    void RefreshState() { GetProgressionServices().RefreshAchievementState(this); }
    static void ApplyPlayerState(bool apply) { GetProgressionServices().ApplyPlayerState(apply); }
};
} // namespace Game
