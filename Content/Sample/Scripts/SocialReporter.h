#pragma once
// The sample's social witness: at start it signs the local player in
// through the game service's social platform; once signed in it loads the
// stored achievements (a second run finds the first run's there) and
// reports the sample's achievement, logging each answer.

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/SocialPlatforms/GameCenterPlatform.h"

namespace Game
{
class SocialReporter : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(SocialReporter, NuvraEngine::ScriptBehaviour)
public:
    void Start();
    void OnAuthenticated(bool success);
    void OnAchievements(System::ArrayOf<NuvraEngine::SocialPlatforms::SocialAchievement*>* achievements);
    void OnReported(bool success);

    System::String* achievementId;
    NuvraEngine::SocialPlatforms::GameCenter::GameCenterPlatform* m_Platform;
};
} // namespace Game
