#include "Game/World/AchievementGoal.h"

VORPEX_BEGIN_CLASS(Game::AchievementGoal, "Game", "AchievementGoal", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(id, kFieldPublic)
    VORPEX_FIELD(category, kFieldPublic)
    VORPEX_FIELD(completed, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(conditions, kFieldPublic)
VORPEX_END_CLASS()
