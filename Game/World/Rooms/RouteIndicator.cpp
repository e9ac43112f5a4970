/*
 * Decides whether an indicator object is shown, by comparing the progress of two rooms on the
 * floor. Start and Refresh each launch the same delayed routine, which picks a rule by route kind,
 * reads the rooms' data through the registry and switches the object. Update works against it
 * every frame: it can hide the object but not show it, so after a hidden state the indicator stays
 * off until another evaluation.
 */
#include "Game/World/Rooms/RouteIndicator.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
using NuvraEngine::Object;

// One rule: the room that must be done and the room that must not be.
struct Route
{
    int32_t m_Done;
    int32_t m_Next;
    // The route also waits until the player holds no resource 0.
    bool m_NeedsNoKeys;
};

// The rule of a route kind; null for the kinds that are never evaluated.
const Route* RouteOfKind(int32_t kind)
{
    // Kinds 0 to 2 are indexes into this table and kind 4 has its own entry, so 3 falls through to
    // null. The statics keep the returned pointer valid after the call.
    static const Route kRoutes[] = {{7, 11, false}, {2, 3, false}, {2, 5, true}};
    static const Route kFourth = {5, 9, false};
    if (kind >= 0 && kind <= 2)
        return &kRoutes[kind];
    return kind == 4 ? &kFourth : nullptr;
}

// Turns a destroyed controller into a plain null, so callers need just a null check.
GameFlowController* Flow()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    return Object::op_Implicit(flow) ? flow : nullptr;
}
} // namespace

void RouteIndicator::Start()
{
    StartCoroutine(EvaluateRoutine());
}

void RouteIndicator::Refresh()
{
    StartCoroutine(EvaluateRoutine());
}

void RouteIndicator::Update()
{
    GameFlowController* flow = Flow();
    GameState* state = flow != nullptr ? flow->get_CurrentState() : nullptr;
    if (state != nullptr && (state->kind == kHiddenStateKindA || state->kind == kHiddenStateKindB) &&
        Object::op_Implicit(indicator))
        indicator->SetActive(false);
}

RoomData* RouteIndicator::FindRoomData(int32_t number)
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    Room* room = Object::op_Implicit(registry) ? registry->FindRoom(number) : nullptr;
    if (room == nullptr || room->get_Data() == nullptr)
    {
        // Reached without a registry, without the room, or with a room that has no data.
        const std::string line = "Route indicator: the floor has no room " + std::to_string(number);
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(line.c_str()));
        return nullptr;
    }
    return room->get_Data();
}

bool RouteIndicator::IsRoomDone(int32_t number)
{
    RoomData* data = FindRoomData(number);
    // Done means entered here; IsCleared is not consulted.
    return data != nullptr && data->IsEntered;
}

Nuvra::Vorpex::ManagedEnumerator RouteIndicator::EvaluateRoutine()
{
    co_yield NuvraEngine::WaitForSeconds::New(delay);
    GameFlowController* flow = Flow();
    // Mode 0 leaves the indicator as it is instead of hiding it.
    if (flow == nullptr || flow->get_GameMode() == 0)
        co_return;
    const Route* route = RouteOfKind(routeKind);
    if (route == nullptr)
        co_return;
    // The second room is only looked at once the first is done.
    bool shown = IsRoomDone(route->m_Done);
    // Kind 2 with room 2 entered and one key left: shown turns false, next stays null, and room 5
    // is not looked up.
    if (shown && route->m_NeedsNoKeys)
        shown = LevelDatabase::GetResourceAmount(LevelDatabase::kKeys) <= 0;
    RoomData* next = shown ? FindRoomData(route->m_Next) : nullptr;
    shown = shown && next != nullptr && !next->IsEntered;
    if (Object::op_Implicit(indicator))
        indicator->SetActive(shown);
    if (!debugLog)
        co_return;
    std::string line = "Route indicator " + std::to_string(routeKind) + ": " + (shown ? "shown" : "hidden");
    // The extra detail needs next, which is null when the first room or the key test failed.
    if (routeKind == 1 && next != nullptr)
        line += std::string(", room ") + std::to_string(route->m_Next) + " cleared " +
                (next->IsCleared ? "yes" : "no") + ", reward given " + (next->RewardGiven ? "yes" : "no");
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line.c_str()));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::RouteIndicator, "Game", "RouteIndicator", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(routeKind, kFieldPublic)
    VORPEX_FIELD(indicator, kFieldPublic)
    VORPEX_FIELD(delay, kFieldPublic)
    VORPEX_FIELD(debugLog, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Refresh)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
