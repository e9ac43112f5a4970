/*
 * Overwrites all seven run counts on the floor event planner before starting the encounter's
 * set-up, so counts left by an earlier call do not carry over.
 */
#include "Tests/Game/World/Rooms/RoomSetupTable.h"

#include "Game/Run/FloorEventPlanner.h"
#include "Game/World/Rooms/RoomEncounter.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"

namespace Game::Testing
{
void SetUpEncounter(RoomEncounter* encounter, Room* room, const RoomSetupValues& values)
{
    FloorEventPlanner* planner = FloorEventPlanner::get_Instance();
    if (!NuvraEngine::Obj<FloorEventPlanner>(planner))
        planner = NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString("Floor Events"))
                      ->AddComponent<FloorEventPlanner>();
    // The pairing does not follow the order of the values' declaration: with the defaults,
    // eventAmountA gets 7, eventAmountB 4 and eventAmountC 3.
    planner->eventAmountA = values.m_BonusItem;
    planner->eventAmountB = values.m_RingCount;
    planner->eventAmountC = values.m_DropAmount;
    planner->pairCount = values.m_TripleCount;
    planner->rangeLow = values.m_RewardBundles;
    planner->copiedValue = values.m_RewardMultiplier;
    planner->tableFlag = values.m_FullBundles;
    encounter->Setup(room);
}
} // namespace Game::Testing
