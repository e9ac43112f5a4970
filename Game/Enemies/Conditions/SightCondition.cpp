/*
 * Maps the mode to one CanSeeTarget question, with radius and maxDistance passed on unchanged;
 * only the cone flag and the sign of the answer differ.
 */
#include "Game/Enemies/Conditions/SightCondition.h"

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
System::String* SightCondition::get_Name() { return Nuvra::Vorpex::NewString(kName); }

bool SightCondition::Evaluate(EnemyBehaviour* behaviour)
{
    switch (mode)
    {
    case kClearLine:
        return behaviour->CanSeeTarget(false, radius, maxDistance);
    case kClearLineInCone:
        return behaviour->CanSeeTarget(true, radius, maxDistance);
    case kBlockedLine:
        // Negates the whole answer, so whatever makes CanSeeTarget false counts as blocked here.
        return !behaviour->CanSeeTarget(false, radius, maxDistance);
    // An unknown mode, such as 3, fails without asking for a line of sight.
    default:
        return false;
    }
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SightCondition, "Game", "SightCondition", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(mode, kFieldPublic)
    VORPEX_FIELD(radius, kFieldPublic)
    VORPEX_FIELD(maxDistance, kFieldPublic)
VORPEX_END_CLASS()
