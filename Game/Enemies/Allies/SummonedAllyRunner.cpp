#include "Game/Enemies/Allies/SummonedAllyRunner.h"

#include "Game/Combat/Skills/Launched/LaunchSupport.h"
#include "Game/Combat/Skills/Launched/SummonRowSkill.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>

namespace Game
{
void SummonedAllyRunner::Launch(SummonRowSkill* skill, NuvraEngine::Vector3 sendPoint)
{
    // The default rounding mode sends halves to the even neighbour.
    const int32_t damage = static_cast<int32_t>(std::nearbyint(skill->AllyDamage()));
    SetData(ShotData(skill, damage, skill->allySpeed, data.lifetime));
    destination = NuvraEngine::Vector3(sendPoint.x, get_transform()->get_position().y, sendPoint.z);
    allyIndex = skill->summonCounter;
    ++skill->summonCounter;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SummonedAllyRunner, "Game", "SummonedAllyRunner", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(destination, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(allyIndex, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
