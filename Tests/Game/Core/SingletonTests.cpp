// The singleton rules: a locked singleton found, made or refused once the
// application quits; the persistent root that survives alone and has the
// players spawned once; a second flow controller that removes itself and
// leaves the first one's fields, also after a scene load.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Orchestration/Flow/LaunchConfig.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Singletons/LockedSingleton.h"
#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Core/Singletons/PersistentRoot.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/Run/PersistentPrefabRoot.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"

namespace Game::Testing
{
// A component that only exists to be a locked singleton.
class SingletonProbe : public LockedSingleton<SingletonProbe>
{
    VORPEX_CLASS(SingletonProbe, LockedSingleton<SingletonProbe>)
};
} // namespace Game::Testing

VORPEX_BEGIN_CLASS(Game::Testing::SingletonProbe, "Game", "SingletonProbe", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

void RegisterSingletonScripts()
{
    RegisterArenaScripts();
    SingletonProbe::VorpexClass();
}

class SingletonTests : public CoreArenaTest
{
};

std::string NameOf(NuvraEngine::Component* component)
{
    return Obj<NuvraEngine::Component>(component) ? Utf8(component->get_gameObject()->get_name()) : "none";
}

bool Exists(const char* name)
{
    return static_cast<bool>(Obj<GameObject>(GameObject::Find(NewString(name))));
}

void LockedSingletonCases(GameArena& arena)
{
    // None in the scene: one persistent object named prefix + type name,
    // the same one on the next call.
    SingletonProbe* made = SingletonProbe::get_Instance();
    Trace("none: %s", NameOf(made).c_str());
    Trace("again same: %d", SingletonProbe::get_Instance() == made);
    arena.StepFrames(1);
    // Once the made one is gone, two in the scene: the first found serves.
    NuvraEngine::Object::DestroyImmediate(made->get_gameObject());
    GameObject::New(NewString("Probe A"))->AddComponent<SingletonProbe>();
    GameObject::New(NewString("Probe B"))->AddComponent<SingletonProbe>();
    auto* all = NuvraEngine::Object::FindObjectsOfType<SingletonProbe>();
    SingletonProbe* found = SingletonProbe::get_Instance();
    Trace("two: %s first of %d: %d", NameOf(found).c_str(), all->GetLength(), found == (*all)[0]);
    Trace("made another: %d", Exists("(singleton) SingletonProbe"));
    // Quitting: none, and nothing new even with the instance gone.
    found->OnApplicationQuit();
    NuvraEngine::Object::DestroyImmediate(found->get_gameObject());
    SingletonProbe* late = SingletonProbe::get_Instance();
    Trace("after quit: %s, made: %d", NameOf(late).c_str(), Exists("(singleton) SingletonProbe"));
}

TEST_F(SingletonTests, LockedSingletonFindsMakesOrRefusesOnceQuitting)
{
    const ArenaRun run = Run(&LockedSingletonCases, &RegisterSingletonScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "0 none: (singleton) SingletonProbe", "0 again same: 1", "1 two: Probe B first of 2: 1", "1 made another: 0",
        "1 after quit: none, made: 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void PersistentRootSpawnsOnce(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_PersistentRoot = true});
    Trace("after wake-up: spawns %d, exists %d", fakes.m_Progression.m_Spawns, PersistentRoot::exists);
    // The registry's own start asks again.
    arena.StepFrames(2);
    Trace("after start: spawns %d, players %d", fakes.m_Progression.m_Spawns,
          EntityRegistry::get_Instance()->get_Players()->get_Count());
    // A root of a later scene set-up removes its own object and spawns nothing.
    GameObject* later = GameObject::New(NewString("Later Root"));
    later->AddComponent<PersistentRoot>();
    arena.StepFrames(1);
    Trace("later root: object alive %d, spawns %d", static_cast<bool>(Obj<GameObject>(later)),
          fakes.m_Progression.m_Spawns);
}

TEST_F(SingletonTests, OnlyTheFirstPersistentRootSurvivesAndThePlayersSpawnOnce)
{
    const ArenaRun run = Run(&PersistentRootSpawnsOnce);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "0 after wake-up: spawns 1, exists 1",
        "2 after start: spawns 1, players 4",
        "3 later root: object alive 0, spawns 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The achievement manager's four prefabs, away from the origin, the first
// one active: the root's wake-up makes the players from them.
void PlayersFromPrefabs(GameArena& arena)
{
    FakeServices fakes;
    fakes.m_Progression.m_CharactersToSpawn = 0;
    GameObject* core = MakeCore({});
    System::ArrayOf<GameObject*>* prefabs = Nuvra::Vorpex::NewArray<GameObject*>(4);
    for (int32_t index = 0; index < 4; ++index)
    {
        GameObject* prefab = GameObject::New(NewString(("Character " + std::to_string(index)).c_str()));
        prefab->SetActive(index == 0);
        prefab->get_transform()->set_position(NuvraEngine::Vector3(3.0f, 0.0f, 3.0f));
        prefab->AddComponent<PlayerCharacter>()->characterIndex = index;
        (*prefabs)[index] = prefab;
    }
    core->GetComponent<AchievementManager>()->characterPrefabs = prefabs;
    core->AddComponent<PersistentPrefabRoot>();
    core->AddComponent<PersistentRoot>();
    arena.StepFrames(1);
    PlayerMap* players = EntityRegistry::get_Instance()->get_Players();
    Trace("players %d", players->get_Count());
    for (int32_t index = 0; index < players->get_Count(); ++index)
    {
        PlayerCharacter* player = players->Get(index);
        GameObject* body = player->get_gameObject();
        const NuvraEngine::Vector3 position = body->get_transform()->get_position();
        Trace("%d: %s, character %d, at %.1f %.1f %.1f, under the root %d, active %d, a copy %d", index,
              Utf8(body->get_name()).c_str(), player->characterIndex, position.x, position.y, position.z,
              body->get_transform()->get_parent() == core->get_transform(), body->get_activeSelf(),
              body != (*prefabs)[index]);
    }
    Trace("selected: %s", Utf8(EntityRegistry::get_Instance()->GetPlayerObject()->get_name()).c_str());
}

TEST_F(SingletonTests, ThePlayersAreMadeFromTheFourPrefabsAtTheOriginUnderThePersistentRoot)
{
    const ArenaRun run = Run(&PlayersFromPrefabs);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "1 players 4",
        "1 0: Character 0, character 0, at 0.0 0.0 0.0, under the root 1, active 1, a copy 1",
        "1 1: Character 1, character 1, at 0.0 0.0 0.0, under the root 1, active 0, a copy 1",
        "1 2: Character 2, character 2, at 0.0 0.0 0.0, under the root 1, active 0, a copy 1",
        "1 3: Character 3, character 3, at 0.0 0.0 0.0, under the root 1, active 0, a copy 1",
        "1 selected: Character 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void SecondControllerRemovesItself(GameArena& arena)
{
    FakeServices fakes;
    GameObject* core = MakeCore({.m_FlowController = true});
    GameFlowController* first = GameFlowController::get_Instance();
    first->launchMode = 1;
    first->set_Difficulty(2);
    first->set_GameMode(1);
    first->SetCharacterUnlocked(3, 1);
    arena.StepFrames(1);
    // The arena scene loads again; the first controller's object survives.
    NuvraEngine::Application::LoadLevelByName(NewString("Arena"));
    arena.StepFrames(2);
    GameObject* copy = GameObject::New(NewString("Copy"));
    GameFlowController* second = copy->AddComponent<GameFlowController>();
    second->launchMode = 2;
    arena.StepFrames(1);
    Trace("core alive %d, copy alive %d, instance is first %d", static_cast<bool>(Obj<GameObject>(core)),
          static_cast<bool>(Obj<GameObject>(copy)), GameFlowController::get_Instance() == first);
    Trace("first: launch %d, difficulty %d, mode %d, character 3 %d, state %s", first->launchMode, first->difficulty,
          first->get_GameMode(), first->IsCharacterUnlocked(3), Utf8(first->get_CurrentState()->stateName).c_str());
}

TEST_F(SingletonTests, ASecondControllerRemovesItselfAndTheFirstKeepsEveryFieldAcrossASceneLoad)
{
    const ArenaRun run = Run(&SecondControllerRemovesItself);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The reloaded arena brings its effect spawner again; the second one removes itself.
    // It goes with a warning, not an error; this log holds errors only.
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{});
    const std::vector<std::string> expected = {
        "4 core alive 1, copy alive 0, instance is first 1",
        // The start-up ran across the load and opened the menu of launch mode 1.
        "4 first: launch 1, difficulty 2, mode 1, character 3 1, state Menu",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
