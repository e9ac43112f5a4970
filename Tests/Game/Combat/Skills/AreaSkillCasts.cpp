/*
 * Runs an aimed cast from start to finish within one call, stepping no frame, and reduces recorded
 * presentation calls to the names of played sounds.
 */
#include "Tests/Game/Combat/Skills/AreaSkillCasts.h"

#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"

namespace Game::Testing
{
int32_t CastAt(DashCourse& course, LeveledUpgrade* skill, NuvraEngine::Vector3 point, int32_t charges)
{
    course.m_Player->get_UpgradeSlots()->current = skill;
    course.m_Player->isCasting = false;
    course.m_Player->abilityCharges = charges;
    course.m_Input->BeginDashTargeting(1, false, 0);
    // Clears an earlier pick, so repeated casts start alike.
    course.m_Input->set_TargetPicked(false);
    PointAt(course.m_Input, point);
    course.m_Input->pointerPressPending = true;
    skill->targetingKind = 1;
    skill->BeginCast();
    skill->UpdateCast();
    course.m_Input->pointerPressPending = false;
    return course.m_Player->abilityCharges;
}

std::string Sounds(const std::vector<std::string>& calls)
{
    // The prefix "sound " is six characters long, so "sound detonation_cast" gives
    // "detonation_cast".
    std::vector<std::string> played;
    for (const std::string& call : calls)
        if (call.rfind("sound ", 0) == 0)
            played.push_back(call.substr(6));
    return Joined(played, 0);
}
} // namespace Game::Testing
