// The hit-and-death prefabs of the test content come in from the data as
// their records say (guards, shield, bodies, the linked pair, the balance
// push-back records), and the rest of what a hit and a death start: the
// hit log's reason, the shake and the burst of a death, the corpse launch
// by body kind, the guard's flinch and stagger states, the ragdoll's
// companion, and the switch-off once the body rests.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemyPrefabs.h"
#include "Tests/Game/Enemies/EnemySpawn.h"

#include "Game/Combat/HitData.h"
#include "Game/Combat/PushbackSettings.h"
#include "Game/Combat/Remains/EnemyRemains.h"
#include "Game/Core/GameNames.h"
#include "Game/Enemies/Body/RagdollKinematicSwitch.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Character/EnemyDeathSettings.h"
#include "Game/Enemies/Character/EnemyEvents.h"
#include "Game/Enemies/Character/EnemyGuard.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Player/GameCamera.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "Game/UI/GaugeBar.h"
#include "Game/World/Camera/CamShake.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Runtime/Animation/AnimatorStringHash.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "Tests/Support/FakeAnimatorScripting.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
// Counts corpse launches and keeps the last speed.
class LaunchCounter : public System::Object
{
    VORPEX_CLASS(LaunchCounter, System::Object)
public:
    // Static, because ListenForLaunches builds the event's delegate with a null target. Its two
    // parameters must stay as they are: the method is looked up by name and a parameter count of
    // 2.
    static void OnCorpseLaunch(HitData hit, float speed)
    {
        (void)hit;
        ++s_Count;
        s_Speed = speed;
    }
    // The count runs on across launches, so the scenario sets it to zero at its start and compares
    // it with a value taken before each hit. The speed beside it is not cleared and keeps the
    // value of the last launch.
    inline static int s_Count = 0;
    inline static float s_Speed = 0.0f;
};
} // namespace Game::Testing

// The class is registered with the scripting runtime so that a delegate can point at its method.
// The string "OnCorpseLaunch" here has to match the one ListenForLaunches searches for; the script
// class name differs from the C++ name.
VORPEX_BEGIN_CLASS(Game::Testing::LaunchCounter, "Game", "ArenaLaunchCounter",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD_EX("OnCorpseLaunch", &Self::OnCorpseLaunch, kMethodPublic)
VORPEX_END_CLASS()

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Object;
using NuvraEngine::Vector3;

// Handed to GameArena::Run as the registration callback. It takes the arena's own scripts first
// and then asks for the counter's class, which the launch scenario needs for its delegate.
void RegisterContentScripts()
{
    RegisterArenaScripts();
    LaunchCounter::VorpexClass();
}

class EnemyHitContentTest : public CoreArenaTest
{
protected:
    // Runs a scenario on the fixture's bundle and returns its exit code, log and trace. The
    // scenarios mostly write Trace lines, and the tests compare those lines with a full expected
    // list.
    static ArenaRun RunWith(GameArena::Scenario scenario)
    {
        return GameArena::Run(s_Bundle->GetPath(), scenario, &RegisterContentScripts);
    }
};

const char* YesNo(bool value)
{
    return value ? "yes" : "no";
}

// An enemy that stands under a root of its own in its prefab.
EnemyCharacter* SpawnRootedEnemy(const char* name)
{
    // "Drifter" becomes the path "Enemies/Drifter". A prefab that does not load gives null, which
    // LoadedFromData checks before it uses the enemy.
    auto* original =
        NuvraEngine::Resources::Load<GameObject>(NewString((std::string("Enemies/") + name).c_str()));
    if (!Object::op_Implicit(original))
        return nullptr;
    // The enemy component sits below the prefab's root, so the search has to go through the
    // children of the new instance. The stored prefab itself is not returned.
    return Object::Instantiate(original)->GetComponentInChildren<EnemyCharacter>();
}

std::string Range(NuvraEngine::Vector2 range)
{
    // One decimal each, so a range of 2 to 3 reads "2.0-3.0". A text too long for the buffer is
    // cut off by snprintf instead of running past it.
    char text[32];
    std::snprintf(text, sizeof text, "%.1f-%.1f", range.x, range.y);
    return text;
}

std::string Pushback(PushbackSettings* settings)
{
    // A record that is not there shows up as "none" in the trace, so the test fails with a
    // readable difference instead of a null access.
    if (settings == nullptr)
        return "none";
    return "light " + Range(settings->lightSpeed) + ", heavy " + Range(settings->heavySpeed) + ", launch " +
           Range(settings->launchSpeedRange) + ", steps " + std::to_string(settings->steps);
}

// Never steps a frame: everything is read straight after spawning, which is why the expected lines
// of this scenario all begin with 0.
void LoadedFromData(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    // The balance prefab is instantiated before the instance is asked for, so the push-back
    // records and icons traced next are the ones stored in the data.
    Object::Instantiate(NuvraEngine::Resources::Load<GameObject>(NewString("Enemies/Balance")));
    BalanceSettings* balance = BalanceSettings::get_Instance();
    Trace("balance normal: %s", Pushback(balance->PushbackNormal).c_str());
    Trace("balance heavy: %s", Pushback(balance->PushbackHeavy).c_str());
    Trace("balance icons: stagger %s, guard break %s", Utf8(balance->DebuffIconC->get_name()).c_str(),
          Utf8(balance->GuardBreakIcon->get_name()).c_str());

    // The arena plays on difficulty 1: health and shield are the lists' second entries.
    EnemyCharacter* ragdoller = SpawnEnemyPrefab("Ragdoller");
    EnemyCharacter* captain = SpawnEnemyPrefab("Captain");
    EnemyCharacter* bastion = SpawnEnemyPrefab("Bastion");
    EnemyCharacter* bulwark = SpawnEnemyPrefab("Bulwark");
    EnemyCharacter* drifter = SpawnRootedEnemy("Drifter");
    arena.Expect(ragdoller && captain && bastion && bulwark && drifter,
                 "every hit prefab loads with its enemy");
    // Expect notes the failure but the scenario would carry on, so this return keeps the lines
    // below from reading through a null enemy.
    if (!(ragdoller && captain && bastion && bulwark && drifter))
        return;
    EnemyDeathSettings* ragdoll = ragdoller->death;
    // The remains must be the component on the enemy's own object. The object check stands first
    // in the condition, so a missing remains component gives "no" and its game object is not asked
    // for.
    Trace("Ragdoller: ragdoll %s, remains on its object %s, renderers %d to materials %d, companion %s",
          YesNo(ragdoll->ragdoll),
          YesNo(Obj<EnemyRemains>(ragdoll->ragdollControl) &&
                ragdoll->ragdollControl->get_gameObject() == ragdoller->get_gameObject()),
          ragdoll->ragdollRenderers->GetCount(), ragdoll->ragdollMaterials->GetCount(),
          YesNo(Object::op_Implicit(ragdoller->GetComponent<RagdollKinematicSwitch>())));
    EnemyGuard* guard = captain->guard;
    GameObject* corpse = captain->death->corpsePrefab;
    // The corpse is examined as the stored prefab, without instantiating it. The broken piece is
    // judged by its own active flag, so the state of its parents plays no part.
    Trace("Captain: kind %d, guard up %s, fragile %s, armour %d, broken %d hidden %s, "
          "corpse %s with remains %s, launch speed %d",
          captain->settings->kind, YesNo(captain->get_GuardUp()), YesNo(guard->fragile),
          guard->armourPieces->GetLength(), guard->brokenPieces->GetLength(),
          YesNo(!(*guard->brokenPieces)[0]->get_activeSelf()),
          Obj<GameObject>(corpse) ? Utf8(corpse->get_name()).c_str() : "none",
          YesNo(Obj<GameObject>(corpse) && Object::op_Implicit(corpse->GetComponent<EnemyRemains>())),
          captain->death->launchSpeed);
    // Kept before the hit so that it can be compared afterwards. Exact equality is fine for these
    // floats, because a blocked hit must leave the value untouched and no arithmetic is expected
    // on it.
    const float whole = bastion->health->current;
    // TakeHit returns whether the hit reached the enemy. The hit has all its flags off and 10
    // damage, so nothing in it breaks a guard; the blocking guard should make the result false and
    // leave health as it was.
    const bool blockedReached = bastion->TakeHit(
        HitData::Make(false, false, false, false, nullptr, NewString("test"), false, 10.0f, Vector3()));
    Trace("Bastion: guard up %s, blocks %s, animator %s; a plain hit reached %s, health kept %s",
          YesNo(bastion->get_GuardUp()), YesNo(bastion->guard->blocks),
          YesNo(Object::op_Implicit(bastion->animator)), YesNo(blockedReached),
          YesNo(bastion->health->current == whole));
    Trace("Bulwark: kind %d, shield %.0f with bar %s, health bar %s, death effect %s, destroy delay %.1f",
          bulwark->settings->kind, bulwark->health->shield,
          YesNo(Object::op_Implicit(bulwark->health->shieldBar)),
          YesNo(Object::op_Implicit(bulwark->health->bar)),
          Obj<GameObject>(bulwark->death->deathEffectPrefab)
              ? Utf8(bulwark->death->deathEffectPrefab->get_name()).c_str()
              : "none",
          bulwark->death->destroyDelay);
    // The external body belongs to the child object named Hull. DeathsAndLaunches later kills the
    // same prefab and relies on the launch speed of 6 traced here.
    Trace("Drifter: external body %s on %s, launch speed %d", YesNo(drifter->externalBody),
          Obj<NuvraEngine::Rigidbody>(drifter->movement->externalRigidbody)
              ? Utf8(drifter->movement->externalRigidbody->get_gameObject()->get_name()).c_str()
              : "none",
          drifter->death->launchSpeed);

    // The pair comes as two enemies; a link makes one hit reach both once.
    auto* original = NuvraEngine::Resources::Load<GameObject>(NewString("Enemies/LinkedPair"));
    auto* pair = static_cast<GameObject*>(Object::Instantiate(original));
    auto* members = pair->GetComponentsInChildren<EnemyCharacter>();
    Trace("LinkedPair: enemies %d", members->GetLength());
    // The two index reads below need exactly two members. With another count the line just traced
    // already differs from the expected one, so the test still fails.
    if (members->GetLength() != 2)
        return;
    EnemyCharacter* left = (*members)[0];
    EnemyCharacter* right = (*members)[1];
    // Linked in both directions, so the hit has a way back to where it started. The expected 30 on
    // both sides shows 10 damage taken once each; a second pass over the left one would leave it
    // at 20.
    left->set_LinkedEnemy(right);
    right->set_LinkedEnemy(left);
    left->TakeHit(
        HitData::Make(false, false, false, false, nullptr, NewString("test"), false, 10.0f, Vector3()));
    Trace("LinkedPair: %s %.0f, %s %.0f", Utf8(left->get_gameObject()->get_name()).c_str(),
          left->health->current, Utf8(right->get_gameObject()->get_name()).c_str(), right->health->current);
}

TEST_F(EnemyHitContentTest, TheHitPrefabsComeFromTheDataWithTheirGuardsShieldBodiesAndPushBackRecords)
{
    const ArenaRun run = RunWith(&LoadedFromData);
    // The exit code is asserted before the trace, with the log as the message, because a run that
    // broke off would otherwise show up merely as missing lines.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The number that opens each entry is the frame in which the line was traced. Neighbouring
    // string literals join into one entry, so the Captain and Bulwark texts are one line each
    // despite their breaks.
    const std::vector<std::string> expected = {
        "0 balance normal: light 2.0-3.0, heavy 1.0-1.5, launch 5.0-7.0, steps 6",
        "0 balance heavy: light 4.0-5.0, heavy 2.0-2.5, launch 9.0-11.0, steps 10",
        "0 balance icons: stagger Stagger Icon, guard break Guard Break Icon",
        "0 Ragdoller: ragdoll yes, remains on its object yes, renderers 1 to materials 1, companion yes",
        "0 Captain: kind 2, guard up yes, fragile yes, armour 1, broken 1 hidden yes, corpse Captain Corpse "
        "with "
        "remains yes, launch speed 4",
        "0 Bastion: guard up yes, blocks yes, animator yes; a plain hit reached no, health kept yes",
        "0 Bulwark: kind 3, shield 75 with bar yes, health bar yes, death effect Death Burst, destroy delay "
        "3.0",
        "0 Drifter: external body yes on Hull, launch speed 6",
        "0 LinkedPair: enemies 2",
        "0 LinkedPair: EN_PairLeft 30, EN_PairRight 30",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // The trace alone would not show an error logged while the prefabs were loading, so the errors
    // after start-up are compared with an empty list as well.
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
}

// A plain hit with all flags off and its origin at zero. Callers set bigShake, knockback,
// guardBreak or origin on the returned value when they need them. The source matters for enemies
// that accept certain sources.
HitData Hit(float damage, const char* source = "test")
{
    return HitData::Make(false, false, false, false, nullptr, NewString(source), false, damage,
                         Vector3(0, 0, 0));
}

// A live enemy of 100 health.
EnemyCharacter* Target(const char* name, Vector3 at = Vector3(0, 0, 0))
{
    // The position goes in through Spawn's callback, while health is written after Spawn returns
    // and so replaces whatever the enemy started with. Both the maximum and the current value are
    // set: a hit of 100 then kills and one of 10 leaves 90.
    EnemyCharacter* enemy =
        Spawn(name, [&](EnemyCharacter* made) { made->get_transform()->set_position(at); });
    enemy->maxHealth = 100.0f;
    enemy->health->current = 100.0f;
    return enemy;
}

// The hit log's reason lines, as the console writes them.
void TraceReasonLine(const char* message, const char*, Nuvra::LogType, bool)
{
    // This callback sees the log messages of the whole run. It treats a null message as empty text
    // and lets through the lines that hold the reason marker, so other output does not disturb the
    // expected trace.
    const std::string text = message != nullptr ? message : "";
    // The text is cut at its first line break, which drops whatever follows the reason. When there
    // is no break, find returns npos and substr keeps the whole message.
    if (text.find(" hit reason: ") != std::string::npos)
        Trace("%s", text.substr(0, text.find('\n')).c_str());
}

void HitLogReasons(GameArena& arena)
{
    FakeServices fakes;
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&TraceReasonLine);
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    DevConsole* console = DevConsole::get_Instance();
    // Combat logging is switched on before the first hit, since the reason lines are what this
    // scenario traces.
    console->LogCombat = true;
    arena.StepFrames(1);
    // Each row holds one reason; the log names the first that applies.
    struct Row
    {
        const char* name;
        // A plain function pointer, so the row lambdas cannot capture anything. The console is
        // passed in for the one row that changes a console switch instead of the enemy.
        void (*tune)(EnemyCharacter* enemy, DevConsole* console);
        float damage;
    };
    const Row rows[] = {
        {"Raised", [](EnemyCharacter* enemy, DevConsole*) { enemy->guard->up = true; }, 10.0f},
        {"Blocking", [](EnemyCharacter* enemy, DevConsole*) { enemy->guard->blocks = true; }, 10.0f},
        {"Dead", [](EnemyCharacter* enemy, DevConsole*) { enemy->isDead = true; }, 10.0f},
        {"Ignored", [](EnemyCharacter*, DevConsole* console) { console->EnemiesIgnoreHits = true; }, 10.0f},
        {"Disabled", [](EnemyCharacter* enemy, DevConsole*) { enemy->isEnabled = false; }, 10.0f},
        {"Invulnerable", [](EnemyCharacter* enemy, DevConsole*) { enemy->invulnerable = true; }, 10.0f},
        {"Hidden", [](EnemyCharacter* enemy, DevConsole*) { enemy->hidden = true; }, 10.0f},
        {"Shielded", [](EnemyCharacter* enemy, DevConsole*) { enemy->health->shield = 5.0f; }, 10.0f},
        {"Immune", [](EnemyCharacter* enemy, DevConsole*) { enemy->hitImmune = true; }, 10.0f},
        {"Inert", [](EnemyCharacter* enemy, DevConsole*) { enemy->settings->kind = 4; }, 10.0f},
        {"Picky", [](EnemyCharacter* enemy, DevConsole*) { enemy->acceptedSources->Add(NewString("Blade")); },
         10.0f},
        {"Grazed", [](EnemyCharacter*, DevConsole*) {}, 0.0f},
        {"Struck", [](EnemyCharacter*, DevConsole*) {}, 10.0f},
        // Two reasons: the guard's state is named before death.
        {"Raised and dead",
         [](EnemyCharacter* enemy, DevConsole*)
         {
             enemy->guard->up = true;
             enemy->isDead = true;
         },
         10.0f},
    };
    for (const Row& row : rows)
    {
        // A fresh enemy for each row, so the tuning of one row cannot carry over to the next. The
        // row's name becomes the enemy's name and therefore the first words of its log line.
        EnemyCharacter* enemy = Target(row.name);
        row.tune(enemy, console);
        enemy->TakeHit(Hit(row.damage));
        // The console is shared by all rows. Without this reset the "Ignored" row would leave hits
        // switched off for the rows after it, and those could report the wrong reason.
        console->EnemiesIgnoreHits = false;
    }
}

TEST_F(EnemyHitContentTest, TheHitLogNamesTheFirstReasonThatAppliesToEachHit)
{
    const ArenaRun run = RunWith(&HitLogReasons);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // One frame is stepped before the rows and none between them, so all lines carry frame 1. The
    // Picky enemy accepts "Blade" while the hit comes from "test", which is the source named in
    // its line.
    const std::vector<std::string> expected = {
        "1 Raised hit reason: guard up",
        "1 Blocking hit reason: blocking",
        "1 Dead hit reason: dead",
        "1 Ignored hit reason: hits off",
        "1 Disabled hit reason: not enabled",
        "1 Invulnerable hit reason: invulnerable",
        "1 Hidden hit reason: hidden",
        "1 Shielded hit reason: shield above 0",
        "1 Immune hit reason: hit-immune",
        "1 Inert hit reason: inert",
        "1 Picky hit reason: source not accepted: test",
        "1 Grazed hit reason: no damage",
        "1 Struck hit reason: damage dealt",
        "1 Raised and dead hit reason: guard up",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

ShakeProfile* Profile()
{
    // The profile is left with its default values. Shakes tells the presets apart by identity, so
    // two separate instances are all that is needed.
    return NuvraEngine::ScriptableObject::CreateInstance<ShakeProfile>();
}

// Names the shakes added since the last call, joined by "+", and moves the caller's counter past
// them. This needs a list that does not shrink between calls; the scenario makes both calls within
// one frame.
std::string Shakes(GameCamera* camera, int32_t& seen)
{
    std::string kinds;
    auto* shakes = camera->get_Shakes();
    // A shake counts as strong when it holds the very object set as the camera's strong preset.
    // Whatever else is in the list is reported as normal.
    for (; seen < shakes->GetCount(); ++seen)
        kinds += std::string(kinds.empty() ? "" : "+") +
                 ((*shakes)[seen]->_Script == camera->strongShakePreset ? "strong" : "normal");
    return kinds.empty() ? "none" : kinds;
}

void ListenForLaunches(EnemyCharacter* enemy)
{
    // The null target goes with a static method. The search takes the registered name, the
    // parameter count and the static-only flag, so a change to LaunchCounter's method has to be
    // repeated here.
    enemy->onCorpseLaunch = static_cast<EnemyCorpseLaunchEvent*>(Nuvra::Vorpex::NewDelegate(
        EnemyCorpseLaunchEvent::VorpexClass(), nullptr,
        LaunchCounter::VorpexClass()->FindMethod("OnCorpseLaunch", 2, Nuvra::Vorpex::kFindMethodStaticOnly)));
}

// The enemy component of a test prefab as stored, never instantiated.
EnemyCharacter* PrefabEnemy(const char* name)
{
    // Used to borrow references, such as the burst and corpse prefabs, without a second enemy in
    // the scene. The component belongs to the shared prefab, so callers should read from it and
    // not write to it.
    auto* prefab =
        NuvraEngine::Resources::Load<GameObject>(NewString((std::string("Enemies/") + name).c_str()));
    return prefab->GetComponent<EnemyCharacter>();
}

// Adds remains with a single limb body to an enemy and returns them. It does not connect them to
// the death settings; the callers store the result in ragdollControl.
EnemyRemains* RemainsOn(EnemyCharacter* enemy)
{
    EnemyRemains* remains = enemy->get_gameObject()->AddComponent<EnemyRemains>();
    NuvraEngine::Rigidbody* limb =
        Child(enemy->get_gameObject(), "Limb")->AddComponent<NuvraEngine::Rigidbody>();
    // Gravity is off so that the limb's motion does not mix with a fall.
    limb->set_useGravity(false);
    remains->bodies = Nuvra::Vorpex::NewArray<NuvraEngine::Rigidbody*>(1);
    (*remains->bodies)[0] = limb;
    return remains;
}

void DeathsAndLaunches(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    GameCamera* camera = GameObject::Find(NewString(Names::kCameraObject))->AddComponent<GameCamera>();
    // Two different instances, because a shared one would make Shakes report a normal shake as
    // strong.
    camera->normalShakePreset = Profile();
    camera->strongShakePreset = Profile();
    Object::Instantiate(NuvraEngine::Resources::Load<GameObject>(NewString("Enemies/Balance")));
    // Launch speeds are drawn at random from a range. The fixed seed makes a run repeatable, and
    // the trace checks the range instead of an exact speed.
    NuvraEngine::Random::set_seed(5);
    arena.StepFrames(1);
    int32_t seen = 0;
    LaunchCounter::s_Count = 0;

    // A plain death shakes normally and leaves its burst above the body;
    // a big-shake hit shakes strongly.
    EnemyCharacter* burst = Target("Burst", Vector3(2, 0, 1));
    burst->death->deathEffect = true;
    burst->death->deathEffectHeight = 1.5f;
    // The burst comes from the stored Bulwark prefab, whose effect is named "Death Burst"; the
    // lookup below depends on that name.
    burst->death->deathEffectPrefab = PrefabEnemy("Bulwark")->death->deathEffectPrefab;
    burst->TakeHit(Hit(100.0f));
    // Instantiating a prefab adds "(Clone)" to its name, so finding this object proves that a copy
    // was made. It should stand at the enemy's position plus the height: (2, 0, 1) with 1.5 gives
    // 2.0 1.5 1.0.
    GameObject* effect = GameObject::Find(NewString("Death Burst(Clone)"));
    // If no burst was made, the trace shows -9.0 for all three coordinates, which cannot be taken
    // for the expected place.
    const Vector3 at =
        Obj<GameObject>(effect) ? effect->get_transform()->get_position() : Vector3(-9, -9, -9);
    Trace("plain death: shake %s, burst at %.1f %.1f %.1f", Shakes(camera, seen).c_str(), at.x, at.y, at.z);
    HitData big = Hit(100.0f);
    big.bigShake = 1;
    Target("Big")->TakeHit(big);
    Trace("big-shake death: shake %s", Shakes(camera, seen).c_str());

    // Launches by body: the corpse launch waits for the frame's end.
    struct Row
    {
        const char* name;
        void (*tune)(EnemyCharacter* enemy);
        bool knockback;
    };
    // The first two rows use a ragdoll, the last two a separate corpse. The corpse rows differ in
    // corpseNotLaunched alone: both enemies are pushed, but the second must not raise a launch
    // event.
    const Row rows[] = {
        {"immovable ragdoll, knock-back, launch speed 5",
         [](EnemyCharacter* enemy)
         {
             // Makes the enemy immovable: the expected line shows no push on the living body's
             // side, while its ragdoll is still launched.
             enemy->settings->weightClass = 2;
             enemy->death->ragdoll = true;
             enemy->death->ragdollControl = RemainsOn(enemy);
             enemy->death->launchSpeed = 5;
         },
         true},
        {"ragdoll without knock-back or launch speed",
         [](EnemyCharacter* enemy)
         {
             enemy->death->ragdoll = true;
             enemy->death->ragdollControl = RemainsOn(enemy);
         },
         false},
        {"corpse prefab, knock-back",
         [](EnemyCharacter* enemy)
         {
             enemy->death->spawnCorpse = true;
             enemy->death->corpsePrefab = PrefabEnemy("Captain")->death->corpsePrefab;
         },
         true},
        {"corpse prefab not launched, knock-back",
         [](EnemyCharacter* enemy)
         {
             enemy->death->spawnCorpse = true;
             enemy->death->corpseNotLaunched = true;
             enemy->death->corpsePrefab = PrefabEnemy("Captain")->death->corpsePrefab;
         },
         true},
    };
    for (const Row& row : rows)
    {
        EnemyCharacter* enemy = Target(row.name, Vector3(0, 0, 3));
        // The body is added and assigned by hand before the hit, so that a knock-back has
        // something to push. Gravity is off to keep a fall out of the result.
        enemy->rigidbody = enemy->get_gameObject()->AddComponent<NuvraEngine::Rigidbody>();
        enemy->rigidbody->set_useGravity(false);
        row.tune(enemy);
        ListenForLaunches(enemy);
        // The count runs on over the rows, so the launches of this row are the difference from
        // this value.
        const int before = LaunchCounter::s_Count;
        HitData hit = Hit(100.0f);
        hit.knockback = row.knockback ? 1 : 0;
        // The hit starts at the world origin and the enemy stands at z 3, so the two points differ
        // and give the knock-back a direction.
        hit.origin = Vector3(0, 0, 0);
        enemy->TakeHit(hit);
        // Read straight after the hit, before the frame that lets the corpse launch happen, so
        // that it shows the state the hit itself left.
        const bool pushed = enemy->pushActive;
        arena.StepFrames(1);
        // Knock-back draws from the normal default's range (5 to 7), never
        // below the enemy's own launch speed.
        const float speed = LaunchCounter::s_Speed;
        // The speed counts only if this row launched something. The ragdoll row without a launch
        // would otherwise find the speed left by the row before it, which lies between 5 and 7,
        // and report yes.
        Trace("%s: pushed %s, launches %d, speed in 5..7 %s", row.name, YesNo(pushed),
              LaunchCounter::s_Count - before,
              YesNo(LaunchCounter::s_Count > before && speed >= 5.0f && speed <= 7.0f));
    }

    // An external body without knock-back: half the launch speed on its
    // bodies, thrown away from a point in front of and above the body.
    EnemyCharacter* drifter = SpawnRootedEnemy("Drifter");
    ListenForLaunches(drifter);
    // Taken before the hit, so the velocity is later read from the same body whatever the death
    // changes on the enemy.
    NuvraEngine::Rigidbody* hull = drifter->movement->externalRigidbody;
    drifter->TakeHit(Hit(100.0f));
    arena.StepFrames(1);
    // Read after the stepped frame, because the launch waits for its end. The event reports the
    // full speed of 6.00, while the hull moves at half of that, 3.00.
    const Vector3 velocity = hull->get_velocity();
    Trace("external body: launch speed %.2f, hull speed %.2f, thrown backward %s and down %s",
          LaunchCounter::s_Speed, velocity.get_magnitude(), YesNo(velocity.z < 0.0f),
          YesNo(velocity.y < 0.0f));
}

TEST_F(EnemyHitContentTest, ADeathShakesLeavesItsBurstAndLaunchesTheCorpseByItsBody)
{
    const ArenaRun run = RunWith(&DeathsAndLaunches);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The two shake lines fall in frame 1. Each row then steps one frame before it traces, which
    // gives 2 to 5, and the external body follows in frame 6.
    const std::vector<std::string> expected = {
        "1 plain death: shake normal, burst at 2.0 1.5 1.0",
        "1 big-shake death: shake strong",
        "2 immovable ragdoll, knock-back, launch speed 5: pushed no, launches 1, speed in 5..7 yes",
        "3 ragdoll without knock-back or launch speed: pushed no, launches 0, speed in 5..7 no",
        "4 corpse prefab, knock-back: pushed yes, launches 1, speed in 5..7 yes",
        "5 corpse prefab not launched, knock-back: pushed yes, launches 0, speed in 5..7 no",
        "6 external body: launch speed 6.00, hull speed 3.00, thrown backward yes and down no",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Turns the animator calls made since the last reading into state names with their arguments, and
// moves the counter past them. Calls other than Play are skipped but still counted as seen.
std::string Played(const Nuvra::Testing::FakeAnimatorScripting& animator, size_t& seen)
{
    // The recorded calls carry the hash of a state and not its name, so the two expected names are
    // hashed in the same way for the comparison. A state outside this table reads "other".
    const std::pair<int32_t, const char*> states[] = {
        {Nuvra::AnimatorStringToHash(Names::kGuardHitState), "guard hit"},
        {Nuvra::AnimatorStringToHash(Names::kStaggerState), "stagger"}};
    std::string played;
    for (; seen < animator.m_Calls.size(); ++seen)
    {
        const std::string& call = animator.m_Calls[seen];
        if (call.rfind("Play ", 0) != 0)
            continue;
        std::string name = "other";
        // The space after the number keeps one hash from matching another that merely begins with
        // the same digits.
        for (const auto& [hash, state] : states)
            if (call.rfind("Play " + std::to_string(hash) + " ", 0) == 0)
                name = state;
        // The search starts at 5, just past "Play ", and so finds the space after the hash. The
        // text from there on holds the arguments: the layer, the start time and the rest, as in
        // "guard hit -1 -inf 0 0".
        played += std::string(played.empty() ? "" : ", ") + name + call.substr(call.find(' ', 5));
    }
    return played.empty() ? "nothing" : played;
}

void GuardStatesCompanionAndRest(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    // Created before the first Animator component is added, so the Play calls below are recorded
    // and Played can read them.
    Nuvra::Testing::FakeAnimatorScripting animator;
    arena.StepFrames(1);
    size_t seen = 0;

    // Behind a raised guard that does not block, the flinching kind plays
    // its guard-hit state and takes the damage; another name only the damage.
    for (const char* name : {"EN_Bastion(Clone)", "EN_Other(Clone)"})
    {
        // The name is the one difference between the two enemies. The same guard and the same hit
        // must leave both at 90 health, while the guard-hit state is expected for the Bastion name
        // alone.
        EnemyCharacter* enemy = Target(name);
        enemy->animator = Child(enemy->get_gameObject(), "Model")->AddComponent<NuvraEngine::Animator>();
        enemy->guard->up = true;
        enemy->TakeHit(Hit(10.0f));
        Trace("%s plain hit on the guard: health %.0f, played %s", name, enemy->health->current,
              Played(animator, seen).c_str());
    }

    // A knock-back during a stagger plays the stagger from its start.
    EnemyCharacter* sturdy = Target("Sturdy");
    sturdy->animator = Child(sturdy->get_gameObject(), "Model")->AddComponent<NuvraEngine::Animator>();
    sturdy->guard->up = true;
    // The stagger lasts one second and no frame is stepped between the two hits, so the second one
    // is sure to arrive while it runs.
    sturdy->guard->staggerTime = 1.0f;
    HitData breaking = Hit(10.0f);
    breaking.guardBreak = 1;
    sturdy->TakeHit(breaking);
    // Read between the hits, because Played reports everything since the last reading. Left until
    // the end, the calls of both hits would come out as one text.
    const std::string first = Played(animator, seen);
    breaking.knockback = 1;
    // The same hit again, now with knock-back. Health stays at 100 through both hits, so neither
    // of them deals its 10 damage behind the guard.
    sturdy->TakeHit(breaking);
    Trace("stagger: first played %s; knock-back played %s; health %.0f, stunned %s", first.c_str(),
          Played(animator, seen).c_str(), sturdy->health->current, YesNo(sturdy->get_Stunned()));

    // The ragdoll switches its companion off; a revival switches it on.
    EnemyCharacter* fallen = Target("Fallen");
    fallen->death->ragdoll = true;
    fallen->death->ragdollControl = RemainsOn(fallen);
    RagdollKinematicSwitch* companion = fallen->get_gameObject()->AddComponent<RagdollKinematicSwitch>();
    fallen->TakeHit(Hit(100.0f));
    // Kept before the revival, which switches the companion on again and would hide what the death
    // did.
    const bool offAtDeath = !companion->get_enabled();
    fallen->Revive();
    Trace("companion: off at the ragdoll %s, on after the revival %s", YesNo(offAtDeath),
          YesNo(companion->get_enabled()));

    // Switched off once its body sleeps; without a body it stays on.
    static Obj<EnemyCharacter> resting;
    static Obj<EnemyCharacter> bodiless;
    resting = Target("Resting", Vector3(5, 2, 5));
    NuvraEngine::Rigidbody* body = resting->get_gameObject()->AddComponent<NuvraEngine::Rigidbody>();
    // The body hangs at height 2 with nothing under it. Gravity would keep it falling and it would
    // never come to sleep.
    body->set_useGravity(false);
    resting->rigidbody = body;
    // A dead enemy no longer drives its body, so the body can settle.
    resting->isDead = true;
    bodiless = Target("Bodiless", Vector3(-5, 2, 5));
    for (EnemyCharacter* enemy : {resting.Get(), bodiless.Get()})
        enemy->StartCoroutine(NewString("DisableWhenAtRest"));
    arena.StepFrames(30);
    // Read before the long step: the enemy must still be on after 30 frames, so it is not switched
    // off at once.
    const bool onAtHalfSecond = resting->get_enabled();
    arena.StepFrames(300);
    Trace("at rest: on after 0.5 s %s, sleeping %s, on after 5.5 s %s; without a body on %s",
          YesNo(onAtHalfSecond), YesNo(body->IsSleeping()), YesNo(resting->get_enabled()),
          YesNo(bodiless->get_enabled()));
}

TEST_F(EnemyHitContentTest,
       TheGuardFlinchesAndRestaggersTheRagdollSwitchesItsCompanionAndARestingBodySwitchesOff)
{
    const ArenaRun run = RunWith(&GuardStatesCompanionAndRest);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The last line is in frame 331: one frame at the start, then 30 and 300. These 330 frames
    // make 5.5 seconds at 60 frames a second.
    const std::vector<std::string> expected = {
        // Played as it stands (no start time), then from the start.
        "1 EN_Bastion(Clone) plain hit on the guard: health 90, played guard hit -1 -inf 0 0",
        "1 EN_Other(Clone) plain hit on the guard: health 90, played nothing",
        "1 stagger: first played nothing; knock-back played stagger -1 0 0 0; health 100, stunned yes",
        "1 companion: off at the ragdoll yes, on after the revival yes",
        "331 at rest: on after 0.5 s yes, sleeping yes, on after 5.5 s no; without a body on yes",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
