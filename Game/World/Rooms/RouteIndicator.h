#pragma once
// RouteIndicator: the arrow of a guided floor (any game mode but the normal
// run). A while after it starts, and whenever the in-game UI asks it to
// refresh, it shows its indicator only when the player should now go a
// certain way: a given room of the floor is done and the next one is not.
// The route kind picks the rooms compared.
//
//   indicator->Refresh();       // evaluates again after `delay` seconds
//
// | routeKind | shown when                                              |
// | 0         | room 7 done, room 11 not                                |
// | 1         | room 2 done, room 3 not                                 |
// | 2         | room 2 done, no resource 0 left, room 5 not done        |
// | 4         | room 5 done, room 9 not                                 |
// | 3, other  | never evaluated: the indicator keeps its state          |

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class RoomData;

class RouteIndicator : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RouteIndicator, NuvraEngine::ScriptBehaviour)
public:
    // The game state kinds during which the indicator is hidden.
    static constexpr int32_t kHiddenStateKindA = 2;
    static constexpr int32_t kHiddenStateKindB = 7;

    void Start();
    void Refresh();
    // Hides the indicator while the current game state is of a hidden kind.
    void Update();

    int32_t routeKind;
    NuvraEngine::GameObject* indicator;
    float delay;
    bool debugLog;

private:
    Nuvra::Vorpex::ManagedEnumerator EvaluateRoutine();
    // Whether the floor's room of that number has run its entry handling;
    // a room the floor lacks is an authoring fault, logged, and not done.
    bool IsRoomDone(int32_t number);
    RoomData* FindRoomData(int32_t number);
};
} // namespace Game
