// The slot through which goals reach the achievement manager's counts
// until the ranks install their own answers.

#include "Game/Progression/AchievementManager.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Game
{
namespace
{
AchievementServices s_NullAchievements;
constinit Nuvra::ServiceSlot<AchievementServices> s_Achievements(s_NullAchievements);
} // namespace

AchievementServices& GetAchievementServices()
{
    return s_Achievements.Get();
}

AchievementServices* SetAchievementServices(AchievementServices* services)
{
    return s_Achievements.Install(services);
}
} // namespace Game
