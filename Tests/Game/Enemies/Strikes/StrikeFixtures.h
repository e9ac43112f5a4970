#pragma once
// What the strike behaviours' arena tests share: the game's main scene
// with a 12 x 12 path grid of one-unit cells round the origin (nodes at
// x, z = -5.5 ... 5.5, none answered farther than 4 units away), a player
// whose last move gives a chosen lead, and the strike caster's own content.

#include "Tests/Game/Enemies/Melee/MeleeFixtures.h"
#include "Tests/Game/Enemies/Ranged/RangedFixtures.h"

#include "Game/Player/PlayerCharacter.h"
#include "Kits/Waypath/WaypathCore.h"
#include "Kits/Waypath/WaypathRecords.h"
#include "ScriptingAPI/Physics/Physics.h"

namespace Game::Testing
{
class StrikeArenaTest : public GameContentArenaTest<StrikeArenaTest>
{
public:
    static constexpr const char* kBundleName = "strike-behaviours";
};

// The scale the behaviours' linear lead puts on the player's velocity.
inline constexpr float kLeadScale = 0.117f;
// The player's height over the floor: its capsule clear of the floor by
// more than its skin, so a sideways move stays level.
inline constexpr float kStandHeight = 0.1f;

inline void PlaceStrikeGrid()
{
    Waypath::GridGraph* graph = FloorGrid(NuvraEngine::Vector3(0.0f, 0.0f, 0.0f));
    graph->width = 12;
    graph->depth = 12;
    Waypath::WaypathCore* core = InactivePathCore({graph});
    core->maxNearestNodeDistance = 4.0f;
    core->get_gameObject()->SetActive(true);
}

// The player standing at `at` after a short move along `lead` (none for a
// zero lead); answers the gain that turns its velocity into exactly that
// lead.
inline float PlayerLeading(PlayerCharacter* player, NuvraEngine::Vector3 at, NuvraEngine::Vector3 lead)
{
    const NuvraEngine::Vector3 step = lead.get_sqrMagnitude() > 0.0f ? lead.get_normalized() * 0.01f
                                                                     : NuvraEngine::Vector3(0.0f, 0.0f, 0.0f);
    player->get_transform()->set_position(at - step);
    player->controller->Move(step);
    const float speed = player->controller->get_velocity().get_magnitude();
    return speed > 0.0f ? lead.get_magnitude() / (speed * kLeadScale) : 0.0f;
}
} // namespace Game::Testing
