// The ground strike on the game's main scene: where its strikes fall (only
// over tagged ground when it asks for it, on a still player's own spot,
// on the led point near its node, on the node for a point off the graph,
// with a second strike on a player left far enough behind), that it ends
// in the update it began, when its zones arm and go, and that they go
// with their caster when asked.

#include "Tests/Game/Enemies/Strikes/StrikeFixtures.h"

#include "Game/Enemies/Behaviours/Strikes/EnemyGroundStrikeBehaviour.h"
#include "Game/Enemies/Behaviours/Strikes/StrikeZone.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Character/EnemyDeathSettings.h"

#include "ScriptingAPI/Obj.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

EnemyGroundStrikeBehaviour* SpawnCaster(Vector3 at)
{
    return SpawnRanged<EnemyGroundStrikeBehaviour>(
        "Caster", at,
        [](EnemyGroundStrikeBehaviour* strike, EnemyCharacter*)
        {
            strike->strikePrefab = LoadPrefab("Prefabs/Enemies/Strikes/GroundStrike");
            strike->strikeLifetime = 1.0f;
            strike->armDelay = 0.5f;
            strike->groundProbeRadius = 0.25f;
            strike->leadTime = 1.0f;
        });
}

// The caster's strikes, positions in order, and the list emptied.
std::string TakeStrikes(EnemyCharacter* enemy)
{
    std::string text;
    for (int32_t at = 0; at < enemy->destroyOnDeath->GetCount(); ++at)
    {
        GameObject* strike = (*enemy->destroyOnDeath)[at];
        text += (text.empty() ? "" : " ") + XYZ(strike->get_transform()->get_position());
        NuvraEngine::Object::Destroy(strike);
    }
    enemy->destroyOnDeath->Clear();
    return text.empty() ? "none" : text;
}

void StrikePlacement(GameArena& arena)
{
    FakeServices fakes;
    EnemyClassState::ResetForTests();
    arena.StepFrames(1);
    PlayerCharacter* player = ArenaPlayer(Vector3(0.0f, 0.0f, 0.0f));
    PlaceStrikeGrid();
    // Tagged ground over x, z in [0, 4].
    InstantiatePrefab("Prefabs/Enemies/Strikes/StrikeGroundPatch", Vector3(2.0f, 0.025f, 2.0f));
    arena.StepFrames(1);
    Waypath::WaypathCore::active->Scan();
    EnemyGroundStrikeBehaviour* caster = SpawnCaster(Vector3(-4.5f, 0.0f, 4.5f));
    EnemyCharacter* enemy = caster->get_Owner();
    arena.StepFrames(1);

    struct Case
    {
        const char* what;
        bool requireGround;
        Vector3 player;
        Vector3 lead;
    };
    const Case cases[] = {
        {"untagged ground", true, Vector3(-3.3f, kStandHeight, -3.2f), Vector3(0.0f, 0.0f, 0.0f)},
        {"still on tagged ground", true, Vector3(2.3f, kStandHeight, 2.2f), Vector3(0.0f, 0.0f, 0.0f)},
        {"led near its node", false, Vector3(1.0f, kStandHeight, 1.6f), Vector3(0.3f, 0.0f, 0.3f)},
        // Led to x 8.5, beyond the grid: onto the edge node, 2.5 units from the player.
        {"led off the graph", false, Vector3(3.0f, kStandHeight, 0.5f), Vector3(5.5f, 0.0f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        caster->requireGround = c.requireGround;
        caster->alsoStrikePlayer = true;
        caster->leadTime = PlayerLeading(player, c.player, c.lead);
        caster->Begin();
        Trace("%s: answers %d, casting %d, strikes %s", c.what, caster->UpdateBehaviour(), caster->casting,
              TakeStrikes(enemy).c_str());
    }
}

TEST_F(StrikeArenaTest, AGroundStrikeFallsOnTaggedGroundAtTheLedPointAndEndsAtOnce)
{
    const ArenaRun run = Run(&StrikePlacement);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(LogWithoutEmptySounds(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "untagged ground: answers 3, casting 0, strikes none",
        "still on tagged ground: answers 3, casting 0, strikes (2.300, 0.100, 2.200)",
        "led near its node: answers 3, casting 0, strikes (1.300, 0.100, 1.900)",
        "led off the graph: answers 3, casting 0, strikes (5.500, 0.100, 0.500) (3.000, 0.100, 0.500)",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}

void ArmingAndLifetime(GameArena& arena)
{
    FakeServices fakes;
    EnemyClassState::ResetForTests();
    arena.StepFrames(1);
    PlayerCharacter* player = ArenaPlayer(Vector3(2.5f, 0.0f, 2.5f));
    PlaceStrikeGrid();
    arena.StepFrames(1);
    Waypath::WaypathCore::active->Scan();
    EnemyGroundStrikeBehaviour* caster = SpawnCaster(Vector3(-4.5f, 0.0f, 4.5f));
    EnemyCharacter* enemy = caster->get_Owner();
    arena.StepFrames(1);
    PlayerLeading(player, Vector3(2.5f, kStandHeight, 2.5f), Vector3(0.0f, 0.0f, 0.0f));

    // When the zone first hurts (its collider on) and when the strike goes.
    for (const bool delayed : {false, true})
    {
        caster->delayedArming = delayed;
        caster->Begin();
        GameObject* strike = (*enemy->destroyOnDeath)[0];
        enemy->destroyOnDeath->Clear();
        NuvraEngine::Collider* zone = strike->GetComponent<NuvraEngine::Collider>();
        int armedAt = -1;
        int frame = 0;
        for (; Obj<GameObject>(strike) && frame < 300; ++frame)
        {
            if (armedAt < 0 && zone->get_enabled())
                armedAt = frame;
            arena.StepFrames(1);
        }
        Trace("delayed arming %d: hurts from frame %d, gone after %d frames", delayed, armedAt, frame);
    }

    // Two strikes (one on the player, led far off the grid), then the caster dies.
    for (const bool destroyWithCaster : {false, true})
    {
        static EnemyGroundStrikeBehaviour* dying;
        dying = SpawnCaster(Vector3(-4.5f, 0.0f, -4.5f + (destroyWithCaster ? 2.0f : 0.0f)));
        arena.StepFrames(1);
        dying->destroyStrikesOnDeath = destroyWithCaster;
        dying->alsoStrikePlayer = true;
        dying->strikeLifetime = 10.0f;
        dying->leadTime = PlayerLeading(player, Vector3(3.0f, kStandHeight, 0.5f), Vector3(5.5f, 0.0f, 0.0f));
        dying->Begin();
        static std::vector<NuvraEngine::Obj<GameObject>> strikes;
        strikes.clear();
        EnemyCharacter* owner = dying->get_Owner();
        for (int32_t at = 0; at < owner->destroyOnDeath->GetCount(); ++at)
            strikes.emplace_back((*owner->destroyOnDeath)[at]);
        owner->death->noDrops = true;
        owner->Die(false, HitData{});
        arena.StepFrames(2);
        int left = 0;
        for (const auto& strike : strikes)
            left += static_cast<bool>(strike);
        Trace("destroy with the caster %d: %zu strikes, %d left after its death", destroyWithCaster, strikes.size(),
              left);
        for (const auto& strike : strikes)
            if (strike)
                NuvraEngine::Object::Destroy(strike.Get());
    }
}

TEST_F(StrikeArenaTest, ADelayedGroundStrikeHurtsOnlyAfterItsDelayAndLastsThatMuchLonger)
{
    const ArenaRun run = Run(&ArmingAndLifetime);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(LogWithoutEmptySounds(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "delayed arming 0: hurts from frame 0, gone after 60 frames",
        "delayed arming 1: hurts from frame 30, gone after 90 frames",
        "destroy with the caster 0: 2 strikes, 2 left after its death",
        "destroy with the caster 1: 2 strikes, 0 left after its death",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}
} // namespace
} // namespace Game::Testing
