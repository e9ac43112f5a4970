// The small run components in the running arena: the persistent prefab
// root that makes its prefabs once and survives alone across a scene load;
// the area charge's blast (enemies and hittable obstacles in range, the
// camera shake and the sound, also with nothing in range), its collision
// message without an event of its own, and a charge from its prefab whose
// particles strike the arena's north wall and explode there; the game's
// own charge prefab, which goes off on walls only.

#include "Tests/Game/Player/DashCourse.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/Skills/Area/StrikeBarrageSkill.h"
#include "Game/Core/GameNames.h"
#include "Game/Enemies/Character/EnemyCharacterBase.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/GameCamera.h"
#include "Game/Progression/Run/AreaCharge.h"
#include "Game/Progression/Run/PersistentPrefabRoot.h"
#include "Game/World/Camera/CamShake.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptableObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>
#include <vector>

namespace Game::Testing
{
// A hittable object that writes every hit it takes into the trace.
class RecordingHittable : public EnemyCharacterBase
{
    VORPEX_CLASS(RecordingHittable, EnemyCharacterBase)
public:
    bool TakeHit(HitData hit) override
    {
        Trace("%s hit: damage %g at %.2f %.2f %.2f", Utf8(get_gameObject()->get_name()).c_str(), hit.damage,
              hit.origin.x, hit.origin.y, hit.origin.z);
        return true;
    }
};
} // namespace Game::Testing

VORPEX_BEGIN_CLASS(Game::Testing::RecordingHittable, "Game", "RecordingHittable", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Object;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

void RegisterRunComponentTestClasses()
{
    RegisterArenaScripts();
    RecordingHittable::VorpexClass();
}

class RunComponentsTests : public CoreArenaTest
{
protected:
    static ArenaRun RunScenario(GameArena::Scenario scenario) { return Run(scenario, &RegisterRunComponentTestClasses); }
};

GameObject* NewPrefab(const char* name)
{
    GameObject* prefab = GameObject::New(NewString(name));
    prefab->get_transform()->set_position(Vector3(4.0f, 2.0f, 4.0f));
    return prefab;
}

System::ArrayOf<GameObject*>* PrefabList(std::initializer_list<GameObject*> prefabs)
{
    System::ArrayOf<GameObject*>* list = Nuvra::Vorpex::NewArray<GameObject*>(static_cast<int32_t>(prefabs.size()));
    int32_t index = 0;
    for (GameObject* prefab : prefabs)
        (*list)[index++] = prefab;
    return list;
}

// The holder's children in order: "name at x y z".
std::string Children(GameObject* holder)
{
    std::string text;
    NuvraEngine::Transform* transform = holder->get_transform();
    for (int32_t index = 0; index < transform->get_childCount(); ++index)
    {
        GameObject* child = transform->GetChild(index)->get_gameObject();
        const Vector3 p = child->get_transform()->get_position();
        char line[128];
        std::snprintf(line, sizeof(line), "%s%s at %.1f %.1f %.1f", text.empty() ? "" : ", ",
                      Utf8(child->get_name()).c_str(), p.x, p.y, p.z);
        text += line;
    }
    return text.empty() ? "none" : text;
}

int32_t CountNamed(const char* name)
{
    int32_t count = 0;
    System::ArrayOf<GameObject*>* all = Object::FindObjectsOfType<GameObject>();
    for (int32_t index = 0; index < all->GetLength(); ++index)
        count += Utf8((*all)[index]->get_name()) == name ? 1 : 0;
    return count;
}

GameObject* s_FirstHolder = nullptr;

void PrefabRoots(GameArena& arena)
{
    // Prefabs away from the origin: the instances go to the origin.
    GameObject* managers = NewPrefab("Managers");
    GameObject* tables = NewPrefab("Tables");
    GameObject* first = GameObject::New(NewString("First Root"));
    s_FirstHolder = GameObject::New(NewString("Holder"));
    Object::DontDestroyOnLoad(s_FirstHolder);
    first->SetActive(false);
    PersistentPrefabRoot* root = first->AddComponent<PersistentPrefabRoot>();
    root->Holder = s_FirstHolder;
    root->Prefabs = PrefabList({managers, tables});
    first->SetActive(true);
    Trace("first: instance %d, children %s", PersistentPrefabRoot::get_Instance() == root,
          Children(s_FirstHolder).c_str());

    // A later scene with a root of its own and a prefab of its own.
    NuvraEngine::Application::LoadLevelByName(NewString("Arena"));
    arena.StepFrames(2);
    GameObject* extra = NewPrefab("Extra");
    GameObject* later = GameObject::New(NewString("Later Root"));
    later->SetActive(false);
    PersistentPrefabRoot* second = later->AddComponent<PersistentPrefabRoot>();
    second->Holder = later;
    second->Prefabs = PrefabList({extra, managers});
    later->SetActive(true);
    arena.StepFrames(1);
    Trace("later: its object alive %d, extras %d, managers %d, instance is the first %d",
          static_cast<bool>(Obj<GameObject>(later)), CountNamed("Extra"), CountNamed("Managers"),
          PersistentPrefabRoot::get_Instance() == root);
    Trace("first after the load: alive %d, children %s", static_cast<bool>(Obj<GameObject>(first)),
          Children(s_FirstHolder).c_str());
}

TEST_F(RunComponentsTests, OnlyTheFirstPrefabRootMakesItsPrefabsAndKeepsThemAcrossALoad)
{
    const ArenaRun run = RunScenario(&PrefabRoots);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The reloaded arena brings its effect spawner again; the second one removes itself.
    // It goes with a warning, not an error; this log holds errors only.
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{});
    const std::vector<std::string> expected = {
        "0 first: instance 1, children Managers at 0.0 0.0 0.0, Tables at 0.0 0.0 0.0",
        // The prefabs themselves went with the first scene: the one "Extra"
        // left is the later scene's prefab, and one "Managers" is the first
        // root's instance.
        "3 later: its object alive 0, extras 1, managers 1, instance is the first 1",
        "3 first after the load: alive 1, children Managers at 0.0 0.0 0.0, Tables at 0.0 0.0 0.0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The course's camera with the game camera on it, followed shakes and all.
GameCamera* AddGameCamera()
{
    return GameObject::Find(NewString(Names::kCameraObject))->AddComponent<GameCamera>();
}

// Kept in static data, where the collector sees it while shakes run.
ShakeProfile* s_Profile = nullptr;

ShakeProfile* Profile()
{
    if (s_Profile == nullptr)
    {
        s_Profile = NuvraEngine::ScriptableObject::CreateInstance<ShakeProfile>();
        s_Profile->startAmplitude = s_Profile->endAmplitude = 0.5f;
        s_Profile->duration = 0.3f;
    }
    return s_Profile;
}

GameObject* Hittable(const char* name, Vector3 at, int32_t layer)
{
    GameObject* object = GameObject::New(NewString(name));
    object->get_transform()->set_position(at);
    object->AddComponent<NuvraEngine::BoxCollider>();
    object->set_layer(layer);
    object->AddComponent<RecordingHittable>();
    return object;
}

StrikeBarrageSkill* Skill()
{
    StrikeBarrageSkill* skill = Nuvra::Vorpex::New<StrikeBarrageSkill>();
    skill->level = 2;
    skill->strikeDamageLevel1 = 10;
    skill->strikeDamageLevel2 = 25;
    skill->strikeDamageLevel3 = 40;
    skill->strikeRadius = 2.0f;
    skill->knockback = true;
    skill->heavy = false;
    skill->bigShake = true;
    skill->strikeShake = Profile();
    return skill;
}

// "<new shakes> shakes, sounds <the explosion and release sounds heard>".
std::string Heard(FakeServices& fakes, GameCamera* camera, int32_t shakesBefore, size_t callsBefore)
{
    std::string sounds;
    for (size_t index = callsBefore; index < fakes.m_Presentation.m_Calls.size(); ++index)
        if (fakes.m_Presentation.m_Calls[index].rfind("sound ", 0) == 0)
            sounds += (sounds.empty() ? "" : ", ") + fakes.m_Presentation.m_Calls[index].substr(6);
    return std::to_string(camera->get_Shakes()->GetCount() - shakesBefore) + " shakes, sounds " +
           (sounds.empty() ? "none" : sounds);
}

AreaCharge* NewCharge(Vector3 at)
{
    GameObject* object = GameObject::New(NewString("Charge"));
    object->get_transform()->set_position(at);
    AreaCharge* charge = object->AddComponent<AreaCharge>();
    charge->DestroyDelay = 10.0f;
    return charge;
}

void Blasts(GameArena& arena)
{
    FakeServices fakes;
    MakeCourse(fakes);
    GameCamera* camera = AddGameCamera();
    arena.StepFrames(2);
    const Vector3 centre(kCourseX, 0.0f, 20.0f);
    AreaCharge* charge = NewCharge(centre);
    charge->Setup(Skill());
    Trace("set up: damage %g, flags %d %d %d %d, radius %g, shake set %d", charge->Hit.damage, charge->Hit.bigShake,
          charge->Hit.knockback, charge->Hit.heavy, charge->Hit.guardBreak, charge->BlastRadius,
          charge->ShakeSetting != nullptr);
    arena.StepFrames(1);
    // The first blast has nothing in range at all.
    int32_t shakes = camera->get_Shakes()->GetCount();
    size_t calls = fakes.m_Presentation.m_Calls.size();
    charge->ExplodeAt(centre);
    Trace("nothing in range: %s", Heard(fakes, camera, shakes, calls).c_str());

    // Enemies just inside and outside the radius on x and z (the enemy's
    // body radius 0.5 counts, height does not), obstacles on and off the
    // obstacle layer.
    const Vector3 point = centre + Vector3(0.5f, 0.0f, 0.0f);
    const Vector3 offset = point - Vector3(kCourseX, 0.0f, 0.0f);
    EnemyCharacter* inside = AddEnemy("Inside", offset + Vector3(2.4f, 3.0f, 0.0f));
    EnemyCharacter* outside = AddEnemy("Outside", offset + Vector3(0.0f, 0.0f, 2.6f));
    inside->health->current = outside->health->current = 100.0f;
    Hittable("Obstacle", point + Vector3(1.0f, 0.0f, 1.0f), GameUtil::get_Layer9());
    Hittable("Far obstacle", point + Vector3(4.0f, 0.0f, 0.0f), GameUtil::get_Layer9());
    Hittable("Floor prop", point + Vector3(-1.0f, 0.0f, 0.0f), GameUtil::get_Layer7());
    arena.StepFrames(2);
    shakes = camera->get_Shakes()->GetCount();
    calls = fakes.m_Presentation.m_Calls.size();
    charge->ExplodeAt(point);
    Trace("in range: %s; inside health %g, outside %g, hit at %.2f", Heard(fakes, camera, shakes, calls).c_str(),
          inside->health->current, outside->health->current, charge->Hit.origin.x - kCourseX);
}

TEST_F(RunComponentsTests, AnAreaChargeHitsWhatIsInRangeAndShakesAndSoundsAlsoWithNothingThere)
{
    const ArenaRun run = RunScenario(&Blasts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        // The level-2 damage; big shake first, then the skill's knock-back,
        // heavy and big-shake flags.
        "2 set up: damage 25, flags 1 1 0 1, radius 2, shake set 1",
        // Its start plays the release sound.
        "3 nothing in range: 1 shakes, sounds areaChargeExplosion",
        "5 Obstacle hit: damage 25 at 200.50 0.00 20.00",
        "5 in range: 1 shakes, sounds areaChargeExplosion; inside health 75, outside 100, hit at 0.50",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

GameObject* s_Charge = nullptr;

void ParticleBlasts(GameArena& arena)
{
    FakeServices fakes;
    MakeCourse(fakes);
    GameCamera* camera = AddGameCamera();
    arena.StepFrames(2);

    // The message without an event of this charge's system (another
    // system's particles struck it): no blast, least of all at the world
    // origin, where an enemy stands.
    EnemyCharacter* atOrigin = AddEnemy("At the origin", Vector3(-kCourseX, 0.0f, 0.0f));
    atOrigin->health->current = 100.0f;
    GameObject* prefab = NuvraEngine::Resources::Load<GameObject>(NewString("Run/AreaCharge"));
    arena.Expect(prefab != nullptr, "the test area charge prefab loads");
    if (prefab == nullptr)
        return;
    // Placed between the arena's centre and its north wall (its near face
    // at z 9.5), aimed at it along +z, an enemy near the wall.
    // Every particle that strikes goes off, so it has health for many blasts
    // (a kill would ask the camera for presets this one lacks).
    EnemyCharacter* nearWall = AddEnemy("Near the wall", Vector3(1.0f - kCourseX, 0.0f, 8.5f));
    nearWall->health->current = 1000.0f;
    s_Charge = NuvraEngine::CheckedCastTo<GameObject>(
        Object::Instantiate(prefab, Vector3(0.0f, 1.0f, 5.0f), NuvraEngine::Quaternion::get_identity()));
    AreaCharge* charge = s_Charge->GetComponent<AreaCharge>();
    charge->Setup(Skill());
    GameObject* blast = s_Charge->get_transform()->GetChild(0)->get_gameObject();
    const int32_t shakes = camera->get_Shakes()->GetCount();
    const size_t calls = fakes.m_Presentation.m_Calls.size();
    charge->OnParticleCollision(GameObject::New(NewString("Struck elsewhere")));
    Trace("no event of its own: %s, origin enemy health %g", Heard(fakes, camera, shakes, calls).c_str(),
          atOrigin->health->current);
    blast->SetActive(false);

    // The charge's own particles fly until one strikes the wall.
    int32_t frames = 0;
    while (camera->get_Shakes()->GetCount() == shakes && frames < 120)
    {
        arena.StepFrames(1);
        ++frames;
    }
    const Vector3 at = charge->Hit.origin;
    Trace("exploded %d within 60 frames, at the wall face %d (x %.1f, z %.2f), blast shown %d", frames < 60,
          at.z > 9.3f && at.z < 9.6f, at.x, at.z, blast->get_activeSelf());
    Trace("near-wall health %g, origin enemy health %g, %s", nearWall->health->current, atOrigin->health->current,
          Heard(fakes, camera, shakes, calls).c_str());
    // The charge goes after its delay of 3 seconds.
    arena.StepFrames(200);
    Trace("the charge is gone: %d", !Object::op_Implicit(s_Charge));
}

TEST_F(RunComponentsTests, AChargesParticlesExplodeWhereTheyStrikeTheArenasWallAndOnlyWithAnEvent)
{
    const ArenaRun run = RunScenario(&ParticleBlasts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    ASSERT_EQ(run.m_Trace.size(), 4u) << ::testing::PrintToString(run.m_Trace);
    EXPECT_EQ(run.m_Trace[0].substr(2), "no event of its own: 0 shakes, sounds none, origin enemy health 100");
    const std::string exploded = run.m_Trace[1].substr(run.m_Trace[1].find(' ') + 1);
    EXPECT_EQ(exploded.substr(0, 47), "exploded 1 within 60 frames, at the wall face 1") << exploded;
    EXPECT_NE(exploded.find("blast shown 1"), std::string::npos) << exploded;
    // The first blast, in the frame its particle struck: the enemy near the
    // wall takes the level's 25, the one at the origin nothing; the
    // charge's start played the release sound before.
    EXPECT_EQ(run.m_Trace[2].substr(run.m_Trace[2].find(' ') + 1),
              "near-wall health 975, origin enemy health 100, 1 shakes, sounds areaChargeRelease, areaChargeExplosion");
    EXPECT_EQ(run.m_Trace[3].substr(run.m_Trace[3].find(' ') + 1), "the charge is gone: 1");
}

// The game's own charge prefab in the game's main scene: its particles pass
// through a floor-layer block and go off on the wall behind it.
class RunComponentsContentTests : public GameContentArenaTest<RunComponentsContentTests>
{
public:
    static constexpr const char* kBundleName = "run-components-main";
};

GameObject* Block(const char* name, Vector3 at, const char* layer)
{
    GameObject* block = GameObject::New(NewString(name));
    block->get_transform()->set_position(at);
    block->AddComponent<NuvraEngine::BoxCollider>()->set_size(Vector3(6.0f, 3.0f, 1.0f));
    block->set_layer(NuvraEngine::LayerMask::NameToLayer(NewString(layer)));
    return block;
}

void GameChargeOnAWall(GameArena& arena)
{
    arena.StepFrames(1);
    PersistentPrefabRoot* root = PersistentPrefabRoot::get_Instance();
    Trace("the main scene's root on %s", root != nullptr ? Utf8(root->get_gameObject()->get_name()).c_str() : "none");
    GameObject* prefab = NuvraEngine::Resources::Load<GameObject>(NewString("Run/AreaCharge"));
    arena.Expect(prefab != nullptr, "the game's area charge prefab loads");
    if (prefab == nullptr)
        return;
    // Far from the scene's own objects; the near faces at z 46.5 and 49.5.
    Block("Floor block", Vector3(60.0f, 1.0f, 47.0f), Names::kFloorLayer);
    Block("Wall", Vector3(60.0f, 1.0f, 50.0f), Names::kWallsLayer);
    s_Charge = NuvraEngine::CheckedCastTo<GameObject>(
        Object::Instantiate(prefab, Vector3(60.0f, 1.0f, 40.0f), NuvraEngine::Quaternion::get_identity()));
    AreaCharge* charge = s_Charge->GetComponent<AreaCharge>();
    GameObject* blast = charge->BlastObject;
    Trace("charge: delay %g, radius %g, blast hidden %d", charge->DestroyDelay, charge->BlastRadius,
          blast != nullptr && !blast->get_activeSelf());
    int32_t frames = 0;
    while (!(blast != nullptr && blast->get_activeSelf()) && frames < 120)
    {
        arena.StepFrames(1);
        ++frames;
    }
    Trace("went off within 60 frames %d, at z %.2f", frames < 60, charge->Hit.origin.z);
}

TEST_F(RunComponentsContentTests, TheGamesChargeGoesOffOnWallsAndPassesOtherLayers)
{
    const ArenaRun run = Run(&GameChargeOnAWall);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    ASSERT_EQ(run.m_Trace.size(), 3u) << ::testing::PrintToString(run.m_Trace);
    EXPECT_EQ(run.m_Trace[0], "1 the main scene's root on Game Manager");
    EXPECT_EQ(run.m_Trace[1], "1 charge: delay 3, radius 2.5, blast hidden 1");
    EXPECT_EQ(run.m_Trace[2].substr(run.m_Trace[2].find(' ') + 1), "went off within 60 frames 1, at z 49.50");
}
} // namespace
} // namespace Game::Testing
