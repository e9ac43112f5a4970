// The strike caster of the game's content beside a standing player on an
// open floor grid, its attacks timed by its own clip's events: it grows
// in, drops a telegraphed targeted strike on the player, places ground
// strikes that arm after their delay, and chases in between. Its behaviour
// switches, each marker and strike as it appears (with its place), each
// ground zone as it arms or goes, and the hits the player takes are one
// trace, the same on two runs and equal to StrikeCasterGolden.txt beside
// this file.
//
// To write the new list after a change to the caster's content or the
// strike behaviours, run
//
//   NUVRA_UPDATE_GOLDEN=1 build/default/Tests/Game/nuvra_game_tests --gtest_filter='StrikeCaster*'
//
// and read its diff before committing it.

#include "Tests/Game/Enemies/Strikes/StrikeFixtures.h"
#include "Tests/Support/Game/GoldenList.h"

#include "Game/Enemies/Behaviours/Strikes/EnemyTargetedStrikeBehaviour.h"
#include "Game/Enemies/Behaviours/Strikes/StrikeZone.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"

#include <map>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

class StrikeCasterArenaTest : public GameContentArenaTest<StrikeCasterArenaTest>
{
public:
    static constexpr const char* kBundleName = "strike-caster-main";
};

constexpr const char* kGoldenPath = NUVRA_GAME_TEST_SOURCE "/Enemies/Strikes/StrikeCasterGolden.txt";
constexpr int kFrames = 600;

// Every live object of that name, by instance id.
std::map<int32_t, GameObject*> Named(const char* name)
{
    std::map<int32_t, GameObject*> found;
    System::ArrayOf<NuvraEngine::Transform*>* all = NuvraEngine::Object::FindObjectsOfType<NuvraEngine::Transform>();
    for (int32_t at = 0; all != nullptr && at < all->GetLength(); ++at)
    {
        GameObject* object = (*all)[at]->get_gameObject();
        if (Utf8(object->get_name()) == name)
            found[object->GetInstanceID()] = object;
    }
    return found;
}

void CasterStrikesThePlayer(GameArena& arena)
{
    FakeServices fakes;
    EnemyClassState::ResetForTests();
    NuvraEngine::Random::set_seed(1790);
    arena.StepFrames(1);
    PlayerCharacter* player = ArenaPlayer(Vector3(0.5f, kStandHeight, 0.5f));
    Waypath::GridGraph* graph = FloorGrid(Vector3(0.0f, 0.0f, 0.0f));
    graph->width = 20;
    graph->depth = 20;
    Waypath::WaypathCore* core = InactivePathCore({graph});
    core->maxNearestNodeDistance = 4.0f;
    core->get_gameObject()->SetActive(true);
    arena.StepFrames(1);
    Waypath::WaypathCore::active->Scan();

    GameObject* caster = InstantiatePrefab("Prefabs/Enemies/StrikeCaster", Vector3(0.5f, 0.0f, -3.5f));
    EnemyCharacter* enemy = caster->GetComponent<EnemyCharacter>();
    arena.Expect(Obj<EnemyCharacter>(enemy) && Obj<EnemyTargetedStrikeBehaviour>(
                                                   caster->GetComponent<EnemyTargetedStrikeBehaviour>()),
                 "the strike caster has its character and its targeted strike");
    if (!Obj<EnemyCharacter>(enemy))
        return;
    EnemyBehaviour* current = nullptr;
    int32_t health = player->health;
    std::map<int32_t, bool> seen;
    std::map<int32_t, bool> zonesArmed;
    for (int frame = 1; frame <= kFrames; ++frame)
    {
        arena.StepFrames(1);
        EnemyBehaviour* now = enemy->get_CurrentBehaviour();
        if (now != current)
        {
            Trace("caster: %s", Obj<EnemyBehaviour>(now) ? Utf8(now->label).c_str() : "none");
            current = now;
        }
        for (const char* name : {"Strike Telegraph(Clone)", "Targeted Strike(Clone)"})
            for (const auto& [id, object] : Named(name))
                if (seen.emplace(id, true).second)
                    Trace("%s at %s", name, XYZ(object->get_transform()->get_position()).c_str());
        std::map<int32_t, GameObject*> zones = Named("Ground Strike(Clone)");
        for (const auto& [id, object] : zones)
        {
            const bool armed = object->GetComponent<StrikeZone>()->get_IsArmed();
            auto known = zonesArmed.find(id);
            if (known == zonesArmed.end())
                Trace("ground strike at %s, armed %d", XYZ(object->get_transform()->get_position()).c_str(), armed);
            else if (known->second != armed)
                Trace("ground strike at %s arms", XYZ(object->get_transform()->get_position()).c_str());
            zonesArmed[id] = armed;
        }
        for (auto known = zonesArmed.begin(); known != zonesArmed.end();)
        {
            if (zones.count(known->first) == 0)
            {
                Trace("a ground strike goes");
                known = zonesArmed.erase(known);
            }
            else
                ++known;
        }
        if (player->health != health)
        {
            Trace("player hit for %d", health - player->health);
            health = player->health;
        }
    }
}

TEST_F(StrikeCasterArenaTest, TheStrikeCasterDropsTelegraphedAndGroundStrikesOnAStandingPlayer)
{
    const ArenaRun first = Run(&CasterStrikesThePlayer);
    const ArenaRun second = Run(&CasterStrikesThePlayer);
    ASSERT_EQ(first.m_ExitCode, 0) << ::testing::PrintToString(first.m_Log);
    EXPECT_TRUE(LogWithoutEmptySounds(first).empty()) << ::testing::PrintToString(ScenarioLog(first));
    EXPECT_EQ(first.m_Trace, second.m_Trace);
    ExpectGoldenList(kGoldenPath,
                     "# The strike caster beside a standing player for 600 frames: behaviour\n"
                     "# switches, each marker and strike with its place, each ground zone as it\n"
                     "# comes, arms and goes, and the player's hits with their amounts.\n",
                     first.m_Trace);
}
} // namespace
} // namespace Game::Testing
