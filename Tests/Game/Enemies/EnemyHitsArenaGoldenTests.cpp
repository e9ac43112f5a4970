// The "three kills" arena scenario: a test attacker standing at the
// arena's centre deals a scripted series of hits to three enemies of the
// test content, live in the arena: an ordinary enemy that falls as a
// ragdoll, a mini-boss behind a fragile guard whose corpse prefab takes its
// place, and a boss behind a shield that dies by its animation and leaves
// a burst. The trace lists each hit with its answer, the health and shield
// after it, the statistics it moved, the sounds and drops it caused, the
// death events and corpse launches, the camera's shakes and the bodies as
// they are left; the log adds the hit log's reason for every hit. The run
// is made twice; both traces must be the same and equal to the golden list
// in EnemyHitsArenaGolden.txt beside this file.
//
// To write the list anew after a deliberate change of hits or deaths, run
//
//   NUVRA_UPDATE_GOLDEN=1 build/default/Tests/Game/nuvra_game_tests --gtest_filter='EnemyHitsArenaGolden*'
//
// and read the file's diff before committing it.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemyPrefabs.h"
#include "Tests/Game/Progression/ProgressArena.h"
#include "Tests/Support/Game/GoldenList.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/HitData.h"
#include "Game/Combat/Remains/EnemyRemains.h"
#include "Game/Core/GameNames.h"
#include "Game/Enemies/Body/RagdollKinematicSwitch.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Character/EnemyEvents.h"
#include "Game/Enemies/Character/EnemyGuard.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Player/GameCamera.h"
#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/World/Camera/CamShake.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace Game::Testing
{
// Writes the enemies' death events and corpse launches into the trace.
class HitsWitness : public System::Object
{
    VORPEX_CLASS(HitsWitness, System::Object)
public:
    // Static, so that a delegate without a target object can call it. The two parameters match the
    // death event, and Witness finds the method by its name and that count.
    static void OnDeath(EnemyCharacter* enemy, bool heavy)
    {
        Trace("death event %s, heavy %d", Utf8(enemy->get_gameObject()->get_name()).c_str(), heavy ? 1 : 0);
    }
    static void OnCorpseLaunch(HitData hit, float speed)
    {
        Trace("corpse launch from %s at speed %.2f", Utf8(hit.source).c_str(), speed);
    }
};
} // namespace Game::Testing

// The strings given here are the ones Witness looks up, so a renamed handler has to be changed in
// both places. The registration stands outside the namespaces, which is why they are closed above
// and opened again below.
VORPEX_BEGIN_CLASS(Game::Testing::HitsWitness, "Game", "ArenaHitsWitness", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD_EX("OnDeath", &Self::OnDeath, kMethodPublic)
    VORPEX_METHOD_EX("OnCorpseLaunch", &Self::OnCorpseLaunch, kMethodPublic)
VORPEX_END_CLASS()

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

// Joined at compile time from the test source folder, so the list is read and written in the
// source tree, whatever folder the tests are started from.
constexpr const char* kGoldenPath = NUVRA_GAME_TEST_SOURCE "/Enemies/EnemyHitsArenaGolden.txt";

// Handed to the arena in place of the usual registration. The witness class has to be registered
// along with the arena's scripts, because the delegates bind to its methods.
void RegisterHitsScripts()
{
    RegisterArenaScripts();
    HitsWitness::VorpexClass();
}

// Adds nothing to the arena fixture except a run that registers the witness class too; the test
// content still comes from the shared bundle.
class EnemyHitsArenaGoldenTests : public CoreArenaTest
{
protected:
    static ArenaRun RunHits(GameArena::Scenario scenario)
    {
        return GameArena::Run(s_Bundle->GetPath(), scenario, &RegisterHitsScripts);
    }
};

// The statistics the trace follows (others the deaths touch stay out).
const char* const kTrackedStats[] = {
    "kills",
    "killsOf_Ragdoller",
    "killsOf_Captain",
    "heavyKills",
    "plainKills",
    "miniBossKills",
    "miniBossKillsOf_Captain",
    "miniBossHeavyKills",
    "bossKills",
    "bossKillsOf_Boss2",
    "heavyBossKillsOf_Boss2",
    "killsBy_PlayerAttack",
    "killsBy_ChargedShot",
    "bossKillsBy_PlayerAttack",
    "oneShotKills",
    "multiKill",
    "pushes",
    "pushesBy_PlayerAttack",
};

// What the trace has already reported: the last value of each statistic and how many sounds, drops
// and shakes have been written. One object lives through the whole scenario, so each change
// appears once. m_Stats must be filled to the length of kTrackedStats before the first use, as
// both are read by the same index.
struct Watched
{
    std::vector<int32_t> m_Stats;
    size_t m_Sounds = 0;
    size_t m_Drops = 0;
    int32_t m_Shakes = 0;
};

// Writes what has changed since the last call and remembers it. Statistics are compared by value;
// sounds, drops and shakes are read from where the last call stopped, which works as long as those
// lists only grow.
void TraceChanges(Watched& watched, FakeServices& fakes, GameCamera* camera)
{
    std::string moved;
    for (size_t at = 0; at < std::size(kTrackedStats); ++at)
    {
        const int32_t value = ProgressTracker::ReadStatValue(NewString(kTrackedStats[at]), 1, -1);
        // The new total is written, not the difference, and all statistics that moved share one
        // line in the order of kTrackedStats.
        if (value != watched.m_Stats[at])
            moved += std::string(moved.empty() ? "" : ", ") + kTrackedStats[at] + " " + std::to_string(value);
        watched.m_Stats[at] = value;
    }
    if (!moved.empty())
        Trace("  stats %s", moved.c_str());
    const std::vector<std::string>& calls = fakes.m_Presentation.m_Calls;
    for (; watched.m_Sounds < calls.size(); ++watched.m_Sounds)
    {
        // Sound instances made at set-up and the stops of living sounds
        // would only repeat the prefab's slots.
        const std::string& call = calls[watched.m_Sounds];
        // A search backwards from position 0 can only match at the start, so this tests for the
        // prefix "event "; the 6 below skips its six characters.
        if (call.rfind("event ", 0) == 0)
            Trace("  sound %s", call.c_str() + 6);
    }
    const std::vector<std::string>& drops = fakes.m_Progression.m_Pickups;
    for (; watched.m_Drops < drops.size(); ++watched.m_Drops)
        Trace("  drop request %s", drops[watched.m_Drops].c_str());
    auto* shakes = camera->get_Shakes();
    // A shake is told apart by the profile it was made from: the camera's strong preset gives
    // "strong", any other gives "normal".
    for (; watched.m_Shakes < shakes->GetCount(); ++watched.m_Shakes)
        Trace("  camera shake %s",
              (*shakes)[watched.m_Shakes]->_Script == camera->strongShakePreset ? "strong" : "normal");
}

// Gives a text such as "80 from <source>, heavy, knock-back". The flags follow in a fixed order
// and only when set, so equal hits always read the same in the golden list.
std::string HitText(const HitData& hit)
{
    std::string flags;
    const std::pair<bool, const char*> named[] = {{hit.heavy != 0, "heavy"},
                                                  {hit.bigShake != 0, "big shake"},
                                                  {hit.knockback != 0, "knock-back"},
                                                  {hit.guardBreak != 0, "guard break"}};
    for (const auto& [set, name] : named)
        if (set)
            flags += std::string(", ") + name;
    // Longer text would be cut at 95 characters, not written past the end. All four flags together
    // take 43 of them, which leaves about 50 for the damage and the source name.
    char text[96];
    std::snprintf(text, sizeof text, "%.0f from %s%s", hit.damage, Utf8(hit.source).c_str(), flags.c_str());
    return text;
}

// Makes a new profile on every call. The two presets must be separate objects, because
// TraceChanges tells a strong shake from a normal one by comparing pointers.
ShakeProfile* Profile(float duration)
{
    ShakeProfile* profile = NuvraEngine::ScriptableObject::CreateInstance<ShakeProfile>();
    profile->duration = duration;
    return profile;
}

// Binds a static method of the witness to an event type. The null target goes with the static-only
// search, and the argument count has to fit the method, 2 for both handlers.
System::MulticastDelegate* Witness(Nuvra::Vorpex::ScriptingClass* eventClass, const char* method,
                                   int32_t arguments)
{
    return Nuvra::Vorpex::NewDelegate(
        eventClass, nullptr,
        HitsWitness::VorpexClass()->FindMethod(method, arguments, Nuvra::Vorpex::kFindMethodStaticOnly));
}

// Loads an enemy, places it and connects the witness to its two events. A prefab that does not
// load is reported through Expect and comes back as null, which the caller has to check before
// using it.
EnemyCharacter* Bring(GameArena& arena, const char* prefab, Vector3 at)
{
    EnemyCharacter* enemy = SpawnEnemyPrefab(prefab);
    arena.Expect(enemy != nullptr, "the enemy prefab loads with its enemy component");
    if (enemy == nullptr)
        return nullptr;
    enemy->get_transform()->set_position(at);
    // The cast is not checked at run time, so the class passed to Witness and the type in the cast
    // must name the same event. The delegate is assigned, not added, so it replaces whatever the
    // field held before.
    enemy->onDeath = static_cast<EnemyDeathEvent*>(Witness(EnemyDeathEvent::VorpexClass(), "OnDeath", 2));
    enemy->onCorpseLaunch = static_cast<EnemyCorpseLaunchEvent*>(
        Witness(EnemyCorpseLaunchEvent::VorpexClass(), "OnCorpseLaunch", 2));
    return enemy;
}

// The named child of the object, or null.
GameObject* Child(GameObject* parent, const char* name)
{
    // Looks through direct children only, not deeper ones, and takes the first whose name matches
    // exactly.
    NuvraEngine::Transform* transform = parent->get_transform();
    for (int32_t at = 0; at < transform->get_childCount(); ++at)
    {
        GameObject* child = transform->GetChild(at)->get_gameObject();
        if (Utf8(child->get_name()) == name)
            return child;
    }
    return nullptr;
}

// Describes the remains of all three enemies in one line. By the later checkpoints any of the
// objects may have been destroyed, so each is tested through Obj before something is read from it,
// and a missing one gets a word of its own such as "gone" or "none".
std::string Bodies(EnemyCharacter* ragdolled, GameObject* ragdollObject, GameObject* captainObject,
                   GameObject* bossObject, EnemyCharacter* boss)
{
    std::string text = "ragdoll ";
    if (Obj<GameObject>(ragdollObject))
    {
        // Both components are optional on the body: a missing one and a disabled one both read
        // "off", so the line cannot tell them apart.
        EnemyRemains* remains = ragdollObject->GetComponent<EnemyRemains>();
        RagdollKinematicSwitch* companion = ragdollObject->GetComponent<RagdollKinematicSwitch>();
        text += std::string("layer 11 ") +
                (ragdollObject->get_layer() == GameUtil::get_Layer11() ? "yes" : "no") + " tag " +
                Utf8(ragdollObject->get_tag()) + " remains " +
                (remains != nullptr && remains->get_enabled() ? "on" : "off") + " companion " +
                (companion != nullptr && companion->get_enabled() ? "on" : "off") + " stunned " +
                (Obj<EnemyCharacter>(ragdolled) && ragdolled->get_Stunned() ? "yes" : "no");
        GameObject* model = Child(ragdollObject, "Model");
        NuvraEngine::Renderer* skin = model != nullptr ? model->GetComponent<NuvraEngine::Renderer>() : nullptr;
        text += " skin " + (skin != nullptr ? Utf8(skin->get_sharedMaterial()->get_name()) : std::string("none"));
    }
    else
        text += "gone";
    // The broken plate falls off under the captain's parent and outlives it.
    GameObject* corpse = GameObject::Find(NewString("Captain Corpse(Clone)"));
    GameObject* plate = GameObject::Find(NewString("Broken Plate"));
    // Once the captain's object is gone there is no armour to find, so "armour off" can mean
    // either a broken guard or a removed captain; the word "kept" or "gone" before it tells which.
    GameObject* armour = Obj<GameObject>(captainObject) ? Child(captainObject, "Armour") : nullptr;
    text += std::string("; captain ") + (Obj<GameObject>(captainObject) ? "kept" : "gone") + ", armour " +
            (armour != nullptr && armour->get_activeSelf() ? "on" : "off") + ", plate " +
            (Obj<GameObject>(plate) ? std::string("out on layer 11 ") +
                                          (plate->get_layer() == GameUtil::get_Layer11() ? "yes" : "no")
                                    : std::string("hidden")) +
            ", corpse " + (Obj<GameObject>(corpse) ? "placed" : "none");
    GameObject* burst = GameObject::Find(NewString("Death Burst(Clone)"));
    text += std::string("; boss object ") + (Obj<GameObject>(bossObject) ? "kept" : "gone") +
            ", enemy component " + (Obj<EnemyCharacter>(boss) ? "kept" : "gone") + ", burst " +
            (Obj<GameObject>(burst) ? "shown" : "none");
    if (Obj<GameObject>(burst))
    {
        const Vector3 at = burst->get_transform()->get_position();
        char where[48];
        std::snprintf(where, sizeof where, " at %.1f %.1f %.1f", at.x, at.y, at.z);
        text += where;
    }
    return text;
}

// The hit log's reason for each hit, in the trace beside the hit.
void TraceHitReason(const char* message, const char*, Nuvra::LogType, bool)
{
    // Building a string from a null pointer is undefined, so a null message becomes an empty one,
    // which the test below then ignores.
    const std::string text = message != nullptr ? message : "";
    // Every log message passes through here; only those with a hit reason go into the trace, and
    // of those only the first line, so that one reason stays one trace line. Without a line break
    // the whole message is kept.
    if (text.find(" hit reason: ") != std::string::npos)
        Trace("  %s", text.substr(0, text.find('\n')).c_str());
}

// Builds the world, brings in the three enemies, then steps frames 2 to 240, dealing each blow on
// its frame and writing what followed. Everything that could differ between two runs has to be
// fixed here, since the trace is compared word for word.
void ThreeKills(GameArena& arena)
{
    FakeServices fakes;
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&TraceHitReason);
    MakeCore({.m_FlowController = true});
    // The camera object is looked up by name and used without a null check, so it has to exist by
    // this point.
    GameCamera* camera = GameObject::Find(NewString(Names::kCameraObject))->AddComponent<GameCamera>();
    camera->baseOffset = Vector3(0.0f, 10.0f, -6.0f);
    // Shakes that outlast the scenario, so each one stays in the camera's list.
    camera->normalShakePreset = Profile(60.0f);
    camera->strongShakePreset = Profile(60.0f);
    NuvraEngine::Object::Instantiate(NuvraEngine::Resources::Load<GameObject>(NewString("Enemies/Balance")));
    ProgressTracker* tracker = GameObject::New(NewString("Progress"))->AddComponent<ProgressTracker>();
    // The definitions come from the same list that TraceChanges reads, so a name added there is
    // both counted and traced.
    for (const char* key : kTrackedStats)
        tracker->definitions->Add(Definition(key, kRun));
    tracker->ResetCategory(1);
    EnemyClassState::ResetForTests();
    GameFlowController::set_CurrentLevel(2);
    // The hit reasons that TraceHitReason picks out are part of the combat log, so the log has to
    // be on before the first blow.
    DevConsole::get_Instance()->LogCombat = true;
    // A fixed seed, set before the enemies are brought in, makes whatever is drawn from Random
    // come out the same in both runs.
    NuvraEngine::Random::set_seed(29);
    arena.StepFrames(1);

    // All three stand 5 away from the centre, so the attacker is at the same distance from each,
    // only in another direction.
    EnemyCharacter* grunt = Bring(arena, "Ragdoller", Vector3(-4.0f, 0.0f, 3.0f));
    EnemyCharacter* captain = Bring(arena, "Captain", Vector3(0.0f, 0.0f, 5.0f));
    EnemyCharacter* boss = Bring(arena, "Bulwark", Vector3(4.0f, 0.0f, 3.0f));
    // Bring has already reported the failure, so the scenario just ends here before a null enemy
    // is used.
    if (grunt == nullptr || captain == nullptr || boss == nullptr)
        return;
    // Handles and not plain pointers, because the enemies and their objects can be destroyed
    // before the last checkpoint. Static variables are initialised only once, so the values are
    // assigned in separate statements below, which sets them anew each time the scenario runs.
    static Obj<EnemyCharacter> ragdolled;
    static Obj<EnemyCharacter> bossEnemy;
    static Obj<GameObject> ragdollObject;
    static Obj<GameObject> captainObject;
    static Obj<GameObject> bossObject;
    ragdolled = grunt;
    bossEnemy = boss;
    ragdollObject = grunt->get_gameObject();
    captainObject = captain->get_gameObject();
    bossObject = boss->get_gameObject();
    Trace("set up: grunt %.0f; captain %.0f, guard up %d, fragile %d; boss %.0f, shield %.0f",
          grunt->health->current, captain->health->current, captain->get_GuardUp(), captain->guard->fragile,
          boss->health->current, boss->health->shield);

    // The arena plays on difficulty 1: grunt 60, captain 160, boss 200 with
    // shield 75. The attacker stands at the centre; every hit comes from there.
    GameObject* attacker = GameObject::New(NewString("Attacker"));
    const Vector3 from = attacker->get_transform()->get_position();
    // One scripted hit. The frame is the loop's own count, and the name is only the label for the
    // trace; the enemy that is hit comes from the pointer.
    struct Blow
    {
        int32_t frame;
        EnemyCharacter* target;
        const char* name;
        float damage;
        const char* source;
        bool heavy;
        bool bigShake;
        bool knockback;
        bool guardBreak;
    };
    // The damage fits the health noted above. Grunt: 20 + 40 = 60, so the third blow meets an
    // enemy that is already dead. Captain: the blows without guard break add up to 20 + 60 + 80 =
    // 160. Boss: 30 leaves 45 of the shield, 55 uses that up and takes 10 health, and after a blow
    // of 0 the last one of 190 takes exactly the rest. Changing one number moves the frame of a
    // death and much of the golden list.
    const Blow blows[] = {
        {5, grunt, "grunt", 20.0f, Names::kPlayerBasicAttackSource, false, false, true, false},
        {10, grunt, "grunt", 40.0f, Names::kPlayerBasicAttackSource, false, false, true, false},
        {12, grunt, "grunt", 10.0f, Names::kPlayerBasicAttackSource, false, false, false, false},
        {15, captain, "captain", 20.0f, Names::kPlayerBasicAttackSource, false, false, false, false},
        {20, captain, "captain", 10.0f, Names::kShieldBreakSourceA, false, false, false, true},
        {25, captain, "captain", 60.0f, Names::kShieldBreakSourceB, true, false, false, false},
        {30, captain, "captain", 80.0f, Names::kPlayerBasicAttackSource, true, false, true, false},
        {40, boss, "boss", 30.0f, Names::kPlayerBasicAttackSource, false, false, false, false},
        {45, boss, "boss", 55.0f, Names::kPlayerBasicAttackSource, false, false, true, false},
        {50, boss, "boss", 0.0f, Names::kPlayerBasicAttackSource, false, false, false, false},
        {55, boss, "boss", 190.0f, Names::kPlayerBasicAttackSource, true, true, false, false},
    };
    Watched watched;
    // The statistics need their full length before the first TraceChanges, which indexes them.
    // That call, made before any blow, writes out what the set-up itself caused, so it is not
    // taken for an effect of the first hit.
    watched.m_Stats.assign(std::size(kTrackedStats), 0);
    TraceChanges(watched, fakes, camera);
    // Frame 3 comes before any blow; 16, 21 and 31 each follow a captain blow by one frame; 60
    // follows the last blow on the boss. The late ones show what is still lying there long after
    // the deaths.
    const int32_t checkpoints[] = {3, 16, 21, 31, 35, 60, 150, 215, 240};
    // Starts at 2 because one frame was already stepped during the set-up.
    for (int32_t frame = 2; frame <= 240; ++frame)
    {
        // The whole table is searched on every frame, so the rows need not be sorted; two blows on
        // the same frame would be dealt in table order.
        for (const Blow& blow : blows)
        {
            if (blow.frame != frame)
                continue;
            // Make takes the flags in the order big shake, knock-back, heavy, guard break, which
            // is not the order of the fields in Blow. All four are bool, so a swapped pair would
            // compile without a warning and only show in the trace.
            const HitData hit = HitData::Make(blow.bigShake, blow.knockback, blow.heavy, blow.guardBreak,
                                              nullptr, NewString(blow.source), false, blow.damage, from);
            const bool reached = blow.target->TakeHit(hit);
            // Reads the target after the hit through the plain pointer. A blow may therefore come
            // after a death, as on frame 12, but not after the enemy component itself has been
            // destroyed.
            Trace("hit %s, %s: reached %s, health %.0f, shield %.0f, guard up %d", blow.name,
                  HitText(hit).c_str(), reached ? "yes" : "no", blow.target->health->current,
                  blow.target->health->shield, blow.target->get_GuardUp());
            TraceChanges(watched, fakes, camera);
        }
        arena.StepFrames(1);
        // The second call, after the frame has run, catches effects that come later than the hit;
        // the one above puts the immediate ones directly under the hit that caused them.
        TraceChanges(watched, fakes, camera);
        for (const int32_t checkpoint : checkpoints)
        {
            if (checkpoint == frame)
                Trace("bodies: %s", Bodies(ragdolled.Get(), ragdollObject.Get(), captainObject.Get(),
                                           bossObject.Get(), bossEnemy.Get())
                                        .c_str());
        }
    }
}

// Joins the trace and the scenario's log into one list, trace first. The "log " prefix keeps the
// two apart in the golden file, so a changed log line cannot pass for a trace line.
std::vector<std::string> Lines(const ArenaRun& run)
{
    std::vector<std::string> lines = run.m_Trace;
    for (const std::string& line : ScenarioLog(run))
        lines.push_back("log " + line);
    return lines;
}

TEST_F(EnemyHitsArenaGoldenTests, ThreeEnemiesTakeAScriptedSeriesOfHitsAndDieTheSameTwiceAsTheGoldenListSays)
{
    const ArenaRun first = RunHits(&ThreeKills);
    ASSERT_EQ(first.m_ExitCode, 0) << ::testing::PrintToString(first.m_Log);
    const ArenaRun second = RunHits(&ThreeKills);
    ASSERT_EQ(second.m_ExitCode, 0) << ::testing::PrintToString(second.m_Log);
    // Comparing the runs with each other first separates two kinds of failure: a difference here
    // means the scenario does not repeat itself, while a difference only in the golden list means
    // that hits or deaths have changed. It does not stop the test, so both results are reported.
    EXPECT_EQ(Lines(first), Lines(second));
    ExpectGoldenList(
        kGoldenPath,
        "# The three kills scenario's golden trace (\"<frame> <line>\") and its log (\"log <frame> <kind> "
        "<message>\").\n"
        "# Written by NUVRA_UPDATE_GOLDEN=1; see EnemyHitsArenaGoldenTests.cpp.\n",
        Lines(first));
}
} // namespace
} // namespace Game::Testing
