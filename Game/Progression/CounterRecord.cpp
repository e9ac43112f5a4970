#include "Game/Progression/CounterRecord.h"

#include "Game/Progression/AchievementManager.h"
#include "Platform/Vorpex/ObjectAllocation.h"

namespace Game
{
CounterRecord* AchievementManager::get_GoalCounter()
{
    // Made on first use: the record is run state, never stored in a scene.
    if (goalCounter == nullptr)
        goalCounter = Nuvra::Vorpex::New<CounterRecord>();
    return goalCounter;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CounterRecord, "Game", "CounterRecord", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(count, kFieldPublic)
    VORPEX_FIELD(target, kFieldPublic)
    VORPEX_METHOD(IsComplete)
    VORPEX_METHOD(Reset)
VORPEX_END_CLASS()
