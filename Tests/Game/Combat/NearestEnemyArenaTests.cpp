// The nearest-enemy query over the arena: one table of enemy layouts and
// queries (height, the reach's edge, exclusion, a body switched off by its
// behaviour, ties, a wall box of the test content in the line of sight),
// and the set-up errors that raise instead of reading what is not there.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemySpawn.h"

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Run/LevelDatabase.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"

#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

class NearestEnemyArenaTests : public CoreArenaTest
{
};

// Where the test content's wall box stands: 0.5 thick along x, 2 high, 3
// deep, between the query point and the enemies at +x.
constexpr float kWallX = 2.0f;

struct Placed
{
    const char* m_Name;
    Vector3 m_Position;
    float m_Radius;
    // 0: no current behaviour; 1: one that leaves the body on; 2: one that
    // switches it off while it runs.
    int m_Behaviour;
};

// An enemy as the registry holds it, kept inactive so that no frame moves
// or re-registers it: its root is its own object.
EnemyCharacter* Place(const Placed& placed)
{
    EnemyCharacter* enemy = PlaceInactive(placed.m_Name, placed.m_Position, placed.m_Radius);
    GameObject* object = enemy->get_gameObject();
    if (placed.m_Behaviour != 0)
    {
        EnemyBehaviour* behaviour = object->AddComponent<EnemyBehaviour>();
        behaviour->toggleBodyWhileActive = placed.m_Behaviour == 2;
        enemy->set_CurrentBehaviour(behaviour);
    }
    EntityRegistry::get_Instance()->AddEnemy(enemy);
    return enemy;
}

std::string NameOf(EnemyCharacter* enemy)
{
    return enemy == nullptr ? "null" : Utf8(enemy->get_gameObject()->get_name());
}

void Layouts(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({});
    auto* prefab = NuvraEngine::Resources::Load<GameObject>(NewString("Combat/WallBox"));
    arena.Expect(NuvraEngine::Object::op_Implicit(prefab), "the wall box prefab loads");
    GameObject* wall = NuvraEngine::Object::Instantiate(prefab);
    wall->get_transform()->set_position(Vector3(kWallX, 0.0f, 0.0f));
    // One frame, so the physics world holds the wall where it now stands.
    arena.StepFrames(1);

    const float beyond = std::nextafter(3.0f, 4.0f);
    struct Case
    {
        const char* m_What;
        std::vector<Placed> m_Enemies;
        bool m_NeedSight;
        // Index into m_Enemies, or -1 for none.
        int m_Exclude;
        Vector3 m_Position;
        float m_Extra;
    };
    const Case cases[] = {
        {"empty registry", {}, false, -1, Vector3(0, 1, 0), 10.0f},
        // 10 up and 1 across is 1 away: nearer than one level with the
        // point 1.2 across, though much further in space.
        {"above", {{"Above", Vector3(1, 11, 0), 0.5f, 0}, {"Level", Vector3(1.2f, 1, 0), 0.5f, 0}}, false, -1,
         Vector3(0, 1, 0), 5.0f},
        {"above at its reach", {{"Above", Vector3(1, 11, 0), 0.5f, 0}}, false, -1, Vector3(0, 1, 0), 0.5f},
        {"exactly at radius + extra", {{"Edge", Vector3(-3, 0, 0), 0.5f, 0}}, false, -1, Vector3(0, 1, 0), 2.5f},
        {"a hair beyond", {{"Edge", Vector3(-beyond, 0, 0), 0.5f, 0}}, false, -1, Vector3(0, 1, 0), 2.5f},
        {"extra 0, body reaching the point", {{"Touching", Vector3(0, 0, 0.4f), 0.5f, 0}}, false, -1,
         Vector3(0, 1, 0), 0.0f},
        {"extra 0, body short of the point", {{"Short", Vector3(0, 0, 0.6f), 0.5f, 0}}, false, -1, Vector3(0, 1, 0),
         0.0f},
        {"no sight needed", {{"Behind", Vector3(4, 0, 0), 0.5f, 0}, {"Aside", Vector3(0, 0, -5), 0.5f, 0}}, false, -1,
         Vector3(0, 1, 0), 10.0f},
        {"wall before the nearest", {{"Behind", Vector3(4, 0, 0), 0.5f, 0}, {"Aside", Vector3(0, 0, -5), 0.5f, 0}},
         true, -1, Vector3(0, 1, 0), 10.0f},
        {"wall before the only one", {{"Behind", Vector3(4, 0, 0), 0.5f, 0}}, true, -1, Vector3(0, 1, 0), 10.0f},
        // The ray runs at the point's height, over the 2-high wall.
        {"sight above the wall", {{"Behind", Vector3(4, 0, 0), 0.5f, 0}}, true, -1, Vector3(0, 3, 0), 10.0f},
        {"the only one excluded", {{"Only", Vector3(1, 0, 0), 0.5f, 0}}, false, 0, Vector3(0, 1, 0), 10.0f},
        {"the nearest excluded", {{"Near", Vector3(1, 0, 0), 0.5f, 0}, {"Next", Vector3(-3, 0, 0), 0.5f, 0}}, false, 0,
         Vector3(0, 1, 0), 10.0f},
        {"body switched off",
         {{"Burrowed", Vector3(0.5f, 0, 0), 0.5f, 2}, {"Far", Vector3(-4, 0, 0), 0.5f, 0}},
         false, -1, Vector3(0, 1, 0), 10.0f},
        {"behaviour leaving the body on",
         {{"Walking", Vector3(0.5f, 0, 0), 0.5f, 1}, {"Far", Vector3(-4, 0, 0), 0.5f, 0}},
         false, -1, Vector3(0, 1, 0), 10.0f},
        {"tie, first registered", {{"East", Vector3(0, 0, 2), 0.5f, 0}, {"West", Vector3(0, 0, -2), 0.5f, 0}}, false, -1,
         Vector3(0, 1, 0), 10.0f},
        {"tie, other order", {{"West", Vector3(0, 0, -2), 0.5f, 0}, {"East", Vector3(0, 0, 2), 0.5f, 0}}, false, -1,
         Vector3(0, 1, 0), 10.0f},
        // A reach below zero reaches nothing, though its square is 6.25.
        {"negative reach", {{"Close", Vector3(0, 0, 1), 0.5f, 0}}, false, -1, Vector3(0, 1, 0), -3.0f},
        {"reach not a number", {{"Close", Vector3(0, 0, 1), 0.5f, 0}}, false, -1, Vector3(0, 1, 0), std::nanf("")},
    };
    auto* enemies = EntityRegistry::get_Instance()->GetEnemies();
    for (const Case& row : cases)
    {
        enemies->Clear();
        std::vector<EnemyCharacter*> placed;
        for (const Placed& enemy : row.m_Enemies)
            placed.push_back(Place(enemy));
        EnemyCharacter* exclude = row.m_Exclude < 0 ? nullptr : placed[static_cast<size_t>(row.m_Exclude)];
        Trace("%s: %s", row.m_What,
              NameOf(LevelDatabase::FindNearestEnemy(row.m_NeedSight, exclude, row.m_Position, row.m_Extra)).c_str());
    }
}

TEST_F(NearestEnemyArenaTests, AnswersTheNearestEnemyInReachAndSightOrNull)
{
    const ArenaRun run = Run(&Layouts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 empty registry: null",
        "1 above: Above",
        "1 above at its reach: Above",
        "1 exactly at radius + extra: Edge",
        "1 a hair beyond: null",
        "1 extra 0, body reaching the point: Touching",
        "1 extra 0, body short of the point: null",
        "1 no sight needed: Behind",
        "1 wall before the nearest: Aside",
        "1 wall before the only one: null",
        "1 sight above the wall: Behind",
        "1 the only one excluded: null",
        "1 the nearest excluded: Next",
        "1 body switched off: Far",
        "1 behaviour leaving the body on: Walking",
        "1 tie, first registered: East",
        "1 tie, other order: West",
        "1 negative reach: null",
        "1 reach not a number: null",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void SetUpErrors(GameArena& arena)
{
    const Vector3 point(0.0f, 1.0f, 0.0f);
    const auto query = [&] { LevelDatabase::FindNearestEnemy(false, nullptr, point, 1.0f); };
    Trace("no registry: %s", Raised(query).c_str());
    FakeServices fakes;
    MakeCore({});
    arena.StepFrames(1);
    EntityRegistry* registry = EntityRegistry::get_Instance();
    auto* enemies = registry->enemies;
    registry->enemies = nullptr;
    Trace("no list: %s", Raised(query).c_str());
    registry->enemies = enemies;

    enemies->Add(nullptr);
    Trace("null entry: %s", Raised(query).c_str());
    enemies->Clear();

    EnemyCharacter* rootless = Place({"Rootless", Vector3(0, 0, 0), 0.5f, 0});
    rootless->settings->root = nullptr;
    Trace("enemy without root: %s", Raised(query).c_str());
    enemies->Clear();

    // The registry's own entry whose object was destroyed under it.
    EnemyCharacter* gone = Place({"Gone", Vector3(0, 0, 0), 0.5f, 0});
    NuvraEngine::Object::DestroyImmediate(gone->get_gameObject());
    Trace("destroyed entry: %s", Raised(query).c_str());
}

TEST_F(NearestEnemyArenaTests, MissingRegistryListEntryOrRootRaiseNullReference)
{
    const ArenaRun run = Run(&SetUpErrors);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 no registry: System.NullReferenceException",
        "1 no list: System.NullReferenceException",
        "1 null entry: System.NullReferenceException",
        "1 enemy without root: System.NullReferenceException",
        "1 destroyed entry: System.NullReferenceException",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
