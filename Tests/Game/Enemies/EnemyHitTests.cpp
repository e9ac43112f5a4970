// What a hit does to an enemy: the filters that refuse it, god mode, the
// hit on a disabled enemy tried once at the end of the frame, the shield,
// the guard (block, stagger, break), health changes and regeneration, the
// push-back, the flash and the linked pair.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemySpawn.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/HitData.h"
#include "Game/Combat/PushbackSettings.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Character/EnemyGuard.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "Game/UI/GaugeBar.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

// A plain hit that comes from the origin: big shake, knock-back, heavy and guard break are off, in
// the order Make takes them. The default source "test" is the name the "accepted source" row in
// Filters depends on, so changing it here would turn that row into a refusal.
HitData Hit(float damage, const char* source = "test")
{
    return HitData::Make(false, false, false, false, nullptr, NewString(source), false, damage, Vector3(0, 0, 0));
}

// Starts from the plain hit and sets the flag on the copy. The flag is a number in HitData, hence
// 1 and not true.
HitData GuardBreak(float damage)
{
    HitData hit = Hit(damage);
    hit.guardBreak = 1;
    return hit;
}

// A live enemy of 100 health at the point.
EnemyCharacter* Target(const char* name, Vector3 at = Vector3(0, 0, 0), int32_t kind = 0)
{
    // Place and kind are set in Spawn's callback, but the health is written after Spawn returns. A
    // test that wants other health must therefore change it on the returned enemy, as the Health
    // scenario does; a value set in the callback would be overwritten.
    EnemyCharacter* enemy = Spawn(name, [&](EnemyCharacter* made) {
        made->get_transform()->set_position(at);
        made->settings->kind = kind;
    });
    enemy->maxHealth = 100.0f;
    enemy->health->current = 100.0f;
    return enemy;
}

// Puts a gauge on the enemy's child of that name and gives it a Fill object to scale. The caller
// has to store the result in health->bar or health->shieldBar itself; until then the enemy's
// health does not refer to it.
GaugeBar* BarUnder(EnemyCharacter* enemy, const char* name)
{
    GameObject* object = Child(enemy->get_gameObject(), name);
    GaugeBar* bar = object->AddComponent<GaugeBar>();
    bar->bar = Child(object, "Fill");
    return bar;
}

// The gauge shows its value as the x scale of the fill object, so a shield of 15 out of 20 reads
// 0.75 and an empty bar reads 0.
float FillOf(GaugeBar* bar) { return bar->bar->get_transform()->get_localScale().x; }

const char* YesNo(bool value) { return value ? "yes" : "no"; }

// Sends the same hit of 10 at one fresh enemy per row, then covers god mode and the disabled
// enemy. Both the answer and the health are traced, because a refused hit has to answer no and
// also leave the 100 health alone.
void Filters(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    DevConsole* console = DevConsole::get_Instance();
    struct Row
    {
        const char* name;
        // A plain function pointer is enough because no row's lambda captures anything; what a row
        // changes has to be reachable through the two arguments.
        void (*tune)(EnemyCharacter* enemy, DevConsole* console);
    };
    // The first row is the control: with nothing changed the hit lands and 90 is left. The source
    // list only refuses once it holds a name the hit does not carry: with "Blade" added a hit from
    // "test" is turned away, with "test" added it lands.
    const Row rows[] = {
        {"open", [](EnemyCharacter*, DevConsole*) {}},
        {"dead", [](EnemyCharacter* enemy, DevConsole*) { enemy->isDead = true; }},
        {"hits off", [](EnemyCharacter*, DevConsole* console) { console->EnemiesIgnoreHits = true; }},
        {"invulnerable", [](EnemyCharacter* enemy, DevConsole*) { enemy->invulnerable = true; }},
        {"other source", [](EnemyCharacter* enemy, DevConsole*) { enemy->acceptedSources->Add(NewString("Blade")); }},
        {"accepted source", [](EnemyCharacter* enemy, DevConsole*) { enemy->acceptedSources->Add(NewString("test")); }},
        {"kind 4", [](EnemyCharacter* enemy, DevConsole*) { enemy->settings->kind = 4; }},
        {"hit-immune", [](EnemyCharacter* enemy, DevConsole*) { enemy->hitImmune = true; }},
        {"hidden", [](EnemyCharacter* enemy, DevConsole*) { enemy->hidden = true; }},
    };
    for (const Row& row : rows)
    {
        // A new enemy for each row keeps one row's flag from refusing the hit of the next, so each
        // refusal has a single cause.
        EnemyCharacter* enemy = Target(row.name);
        row.tune(enemy, console);
        const bool reached = enemy->TakeHit(Hit(10.0f));
        Trace("%s: reached %s, health %.0f", row.name, YesNo(reached), enemy->health->current);
        // The console is shared by all rows, unlike the enemies, so its flag is put back after
        // every row. Left on, it would make the rows after "hits off" answer no for the wrong
        // reason, and the "accepted source" row would fail.
        console->EnemiesIgnoreHits = false;
    }

    // God mode makes every hit that passes the filters a heavy 10000.
    console->set_GodMode(true);
    EnemyCharacter* god = Target("god");
    EnemyCharacter* guarded = Target("god, invulnerable");
    // Shows the order of the steps: the filters run before god mode raises the damage, so this
    // enemy keeps its 100 health under a hit that kills the one beside it.
    guarded->invulnerable = true;
    // A hit of 1 would normally leave 99 health, so a dead enemy here can only come from the
    // raised damage.
    const bool godReached = god->TakeHit(Hit(1.0f));
    const bool guardedReached = guarded->TakeHit(Hit(1.0f));
    Trace("god mode: reached %s, dead %s; invulnerable reached %s, health %.0f", YesNo(godReached), YesNo(god->isDead),
          YesNo(guardedReached), guarded->health->current);
    // Off again before the next part, which needs hits that take exactly 10.
    console->set_GodMode(false);

    // A disabled enemy: the hit answers false now and is tried once at the
    // end of the frame; still disabled then, it is dropped for good.
    EnemyCharacter* back = Target("back");
    // The two disabled enemies differ in one thing only: "back" is enabled again before the frame
    // ends, "away" stays disabled past the retry.
    EnemyCharacter* away = Target("away");
    back->isEnabled = false;
    away->isEnabled = false;
    const bool backNow = back->TakeHit(Hit(10.0f));
    away->TakeHit(Hit(10.0f));
    // Has to come before the frame is stepped, since the retry at its end looks at the enemy as it
    // is then. The delayed hit lands and takes 100 to 90.
    back->isEnabled = true;
    arena.StepFrames(1);
    // Read between the retry and the enabling. Still 100 here and 100 again two frames after
    // enabling means the hit was dropped and not kept waiting.
    const float awayAfterRetry = away->health->current;
    away->isEnabled = true;
    arena.StepFrames(2);
    Trace("disabled: answered %s, after the frame %.0f; still disabled %.0f, enabled later %.0f", YesNo(backNow),
          back->health->current, awayAfterRetry, away->health->current);
}

// Runs Filters and compares the whole trace. Each line begins with the arena's frame: 0 until the
// first step, and 3 for the last line, after one frame and then two more.
TEST_F(CoreArenaTest, TheHitFiltersRefuseInStepOrderGodModeKillsAndADisabledEnemyGetsOneRetry)
{
    const ArenaRun run = Run(&Filters);
    // Checked first and fatally, with the log printed, because a scenario that ended badly can
    // leave a trace that is cut short and would only show a confusing difference.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 open: reached yes, health 90",
        "0 dead: reached no, health 100",
        "0 hits off: reached no, health 100",
        "0 invulnerable: reached no, health 100",
        "0 other source: reached no, health 100",
        "0 accepted source: reached yes, health 90",
        "0 kind 4: reached no, health 100",
        "0 hit-immune: reached no, health 100",
        "0 hidden: reached no, health 100",
        "0 god mode: reached yes, dead yes; invulnerable reached no, health 100",
        "3 disabled: answered no, after the frame 90; still disabled 100, enabled later 100",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Uses a new enemy for each kind of defence. The order of the cases matters for the trace, because
// only the stagger case steps frames: everything before it is stamped 0, everything after it 15.
void ShieldAndGuard(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();

    // A non-breaking 30 on shield 20: the bar goes, 10 reach the health.
    EnemyCharacter* shielded = Target("Shielded");
    shielded->health->hasShield = true;
    shielded->health->shield = 20.0f;
    // The maximum is needed beside the current value, since the bar's fill is the one divided by
    // the other.
    shielded->maxShield = 20.0f;
    shielded->health->shieldBar = BarUnder(shielded, "Shield Bar");
    const bool first = shielded->TakeHit(Hit(30.0f));
    Trace("shield overflow: reached %s, shield bar %s, health %.0f", YesNo(first),
          shielded->health->shieldBar == nullptr ? "gone" : "kept", shielded->health->current);
    // With the shield used up, the second hit lands in full: 90 - 15 = 75.
    shielded->TakeHit(Hit(15.0f));
    Trace("after the shield: health %.0f", shielded->health->current);

    // A hit below the shield only drains it.
    EnemyCharacter* drained = Target("Drained");
    drained->health->hasShield = true;
    drained->health->shield = 20.0f;
    drained->maxShield = 20.0f;
    drained->health->shieldBar = BarUnder(drained, "Shield Bar");
    // The shield goes from 20 to 15, the fill to 15 / 20 = 0.75, and the health stays at 100.
    drained->TakeHit(Hit(5.0f));
    Trace("shield drain: shield %.0f, fill %.2f, health %.0f", drained->health->shield,
          FillOf(drained->health->shieldBar), drained->health->current);

    // A breaking hit on a standing shield empties it and deals nothing.
    EnemyCharacter* broken = Target("Broken");
    broken->health->hasShield = true;
    broken->health->shield = 20.0f;
    broken->maxShield = 20.0f;
    broken->health->shieldBar = BarUnder(broken, "Shield Bar");
    // The damage of 30 is 10 more than the shield, just as in the overflow case, but here the rest
    // is not passed on: the health stays at 100 and the hit answers no.
    const bool breaking = broken->TakeHit(GuardBreak(30.0f));
    Trace("shield break: reached %s, shield %.0f, bar %s, health %.0f", YesNo(breaking), broken->health->shield,
          broken->health->shieldBar == nullptr ? "gone" : "kept", broken->health->current);

    // A fragile guard breaks: armour off, pieces out under the body's
    // parent on layer 11, no damage; the next hit deals damage.
    GameObject* room = GameObject::New(NewString("Room"));
    EnemyCharacter* fragile = Target("Fragile");
    // The body needs a parent of its own for this case, because the trace reads the name of the
    // object the broken piece ends up under and expects Room.
    fragile->get_transform()->set_parent(room->get_transform());
    GameObject* armour = Child(fragile->get_gameObject(), "Armour");
    armour->AddComponent<NuvraEngine::BoxCollider>();
    GameObject* piece = Child(fragile->get_gameObject(), "Piece");
    NuvraEngine::Rigidbody* pieceBody = Child(piece, "Shard")->AddComponent<NuvraEngine::Rigidbody>();
    // The shard starts kinematic and its piece hidden, so the trace can show the break changing
    // both: the piece comes out and its body is set free to move.
    pieceBody->set_isKinematic(true);
    piece->SetActive(false);
    fragile->guard->armourPieces = Nuvra::Vorpex::NewArray<GameObject*>(1);
    (*fragile->guard->armourPieces)[0] = armour;
    fragile->guard->brokenPieces = Nuvra::Vorpex::NewArray<GameObject*>(1);
    (*fragile->guard->brokenPieces)[0] = piece;
    // This flag decides between the two answers to a breaking hit on a raised guard: fragile ends
    // the guard for good, otherwise the enemy is only stunned for a while, as with the sturdy
    // enemy below.
    fragile->guard->fragile = true;
    fragile->guard->piecesFly = true;
    fragile->guard->pieceForce = NuvraEngine::Vector2(3.0f, 3.0f);
    fragile->guard->up = true;
    const bool fragileReached = fragile->TakeHit(GuardBreak(30.0f));
    Trace("fragile guard: reached %s, health %.0f, up %s, armour %s, piece %s under %s, corpse layer %s, kinematic %s",
          YesNo(fragileReached), fragile->health->current, YesNo(fragile->get_GuardUp()),
          armour->get_activeSelf() ? "on" : "off", piece->get_activeSelf() ? "out" : "hidden",
          Utf8(piece->get_transform()->get_parent()->get_gameObject()->get_name()).c_str(), YesNo(piece->get_layer() == GameUtil::get_Layer11()),
          YesNo(pieceBody->get_isKinematic()));
    // The same breaking hit again, now with the guard gone, takes 100 to 70. So the flag alone
    // does not cancel the damage; a standing guard or shield has to be there to take the hit.
    fragile->TakeHit(GuardBreak(30.0f));
    Trace("after the break: health %.0f", fragile->health->current);

    // A raised guard that is not fragile staggers the enemy for its time.
    EnemyCharacter* sturdy = Target("Sturdy");
    sturdy->animator = Child(sturdy->get_gameObject(), "Model")->AddComponent<NuvraEngine::Animator>();
    sturdy->guard->up = true;
    // At 60 frames a second the 15 frames stepped below last 0.25 s, just past this time. A longer
    // stagger needs more frames there, or the enemy would still be stunned when it is read.
    sturdy->guard->staggerTime = 0.2f;
    const bool staggerReached = sturdy->TakeHit(GuardBreak(30.0f));
    Trace("stagger: reached %s, health %.0f, stunned %s", YesNo(staggerReached), sturdy->health->current,
          YesNo(sturdy->get_Stunned()));
    arena.StepFrames(15);
    Trace("stagger over: stunned %s", YesNo(sturdy->get_Stunned()));

    // Raised without blocking, a plain hit deals damage; blocking absorbs it.
    EnemyCharacter* open = Target("Open Guard");
    open->guard->up = true;
    open->TakeHit(Hit(30.0f));
    EnemyCharacter* blocking = Target("Blocking");
    blocking->guard->up = true;
    blocking->guard->blocks = true;
    // A blocked hit looks the same from outside as a refused one: it answers no and leaves the
    // health at 100.
    const bool blocked = blocking->TakeHit(Hit(30.0f));
    Trace("raised guard: open health %.0f; blocking reached %s, health %.0f", open->health->current, YesNo(blocked),
          blocking->health->current);
}

// In the expected lines "reached" is yes only where damage got through to the health. A broken
// shield, a broken guard and a stagger all answer no, although each of them changed the enemy.
TEST_F(CoreArenaTest, TheShieldTakesTheHitFirstAndTheGuardBlocksStaggersOrBreaks)
{
    const ArenaRun run = Run(&ShieldAndGuard);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 shield overflow: reached yes, shield bar gone, health 90",
        "0 after the shield: health 75",
        "0 shield drain: shield 15, fill 0.75, health 100",
        "0 shield break: reached no, shield 0, bar gone, health 100",
        "0 fragile guard: reached no, health 100, up no, armour off, piece out under Room, corpse layer yes, kinematic no",
        "0 after the break: health 70",
        "0 stagger: reached no, health 100, stunned yes",
        "15 stagger over: stunned no",
        "15 raised guard: open health 70; blocking reached no, health 100",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Takes health through hits, direct changes, a missing maximum and regeneration. Those rows divide
// by the frame's delta time, so one frame is stepped before anything else, which is why each line
// of this trace starts with 1.
void Health(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    arena.StepFrames(1);

    EnemyCharacter* enemy = Target("Healthy");
    enemy->health->bar = BarUnder(enemy, "Health Bar");
    // 120 on 100 health kills. The trace expects the dead enemy to read 0 and not -20, with the
    // bar empty.
    enemy->TakeHit(Hit(120.0f));
    Trace("overkill: health %.0f, dead %s, fill %.2f", enemy->health->current, YesNo(enemy->isDead),
          FillOf(enemy->health->bar));

    // 50 + 80 would be 130, so the change stops at the maximum of 100. Death is decided by a small
    // threshold and not by zero itself: 0.0005 left counts as dead, and a change of 0 is enough to
    // run that check.
    EnemyCharacter* healed = Target("Healed");
    healed->health->current = 50.0f;
    healed->ChangeHealth(80.0f);
    const float clamped = healed->health->current;
    healed->health->current = 0.0005f;
    healed->ChangeHealth(0.0f);
    Trace("change: clamped to %.0f; at 0.0005 a change of 0 kills %s", clamped, YesNo(healed->isDead));

    // A room enemy whose maximum was never set: its bar shows empty.
    EnemyCharacter* unset = Target("Unset");
    // The fill is a share of the maximum, which here would mean dividing by 0. The bar is expected
    // to read 0 while the hit still counts: 40 - 10 = 30.
    unset->maxHealth = 0.0f;
    unset->health->current = 40.0f;
    unset->health->bar = BarUnder(unset, "Health Bar");
    unset->TakeHit(Hit(10.0f));
    Trace("maximum 0: fill %.2f, health %.0f", FillOf(unset->health->bar), unset->health->current);

    // Regeneration on the hardest difficulty, 2 s after the last hit.
    GameObject::New(NewString("Balance"))->AddComponent<BalanceSettings>();
    GameFlowController::get_Instance()->set_GameMode(0);
    GameFlowController::get_Instance()->set_Difficulty(2);
    struct Regen
    {
        const char* name;
        int32_t kind;
        // Seconds between the last hit and now: 3 is past the wait of 2 s, 1 is still inside it.
        float sinceHit;
    };
    // Each row differs from the first in one value. The ordinary enemy regains 25 a second and the
    // boss, kind 3, only 10; a recent hit or kind 4 stops the regeneration altogether.
    const Regen regens[] = {{"ordinary", 0, 3.0f}, {"boss", 3, 3.0f}, {"recently hit", 0, 1.0f}, {"kind 4", 4, 3.0f}};
    for (const Regen& regen : regens)
    {
        EnemyCharacter* healer = Target(regen.name, Vector3(0, 0, 0), regen.kind);
        healer->health->current = 50.0f;
        healer->health->lastHitTime = NuvraEngine::Time::get_time() - regen.sinceHit;
        // Called by hand with no frame stepped, so exactly one frame's share is added. Dividing by
        // the delta time turns it back into a rate: at 60 frames a second, 25 per second is about
        // 0.42 in this one call.
        healer->Regenerate();
        Trace("regeneration %s: %.1f per second of %.0f", regen.name,
              (healer->health->current - 50.0f) / NuvraEngine::Time::get_deltaTime(), healer->maxHealth);
    }
    // The same values as the "ordinary" row apart from the difficulty, so health that stays at 50
    // can only be due to that.
    GameFlowController::get_Instance()->set_Difficulty(1);
    EnemyCharacter* easy = Target("easy");
    easy->health->current = 50.0f;
    easy->health->lastHitTime = NuvraEngine::Time::get_time() - 3.0f;
    easy->Regenerate();
    Trace("regeneration on difficulty 1: health %.0f", easy->health->current);
}

TEST_F(CoreArenaTest, HealthFallsUnclampedUnderHitsChangesClampedAndRegeneratesOnTheHardestDifficulty)
{
    const ArenaRun run = Run(&Health);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 overkill: health 0, dead yes, fill 0.00",
        "1 change: clamped to 100; at 0.0005 a change of 0 kills yes",
        "1 maximum 0: fill 0.00, health 30",
        "1 regeneration ordinary: 25.0 per second of 100",
        "1 regeneration boss: 10.0 per second of 100",
        "1 regeneration recently hit: 0.0 per second of 100",
        "1 regeneration kind 4: 0.0 per second of 100",
        "1 regeneration on difficulty 1: health 50",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Writes each speed into both halves of its pair, so whatever value is taken between the two is
// the same and the traced speed is exact. The light speed serves weight class 0 and the heavy one
// class 1.
PushbackSettings* Pushback(float light, float heavy, int32_t steps)
{
    auto* settings = Nuvra::Vorpex::New<PushbackSettings>();
    settings->lightSpeed = NuvraEngine::Vector2(light, light);
    settings->heavySpeed = NuvraEngine::Vector2(heavy, heavy);
    settings->launchSpeedRange = NuvraEngine::Vector2(6.0f, 6.0f);
    settings->steps = steps;
    return settings;
}

// The state of the push as one line of text. It is read straight after the hit, before any frame
// runs, so it shows the starting velocity and not one that has already slowed.
std::string Push(EnemyCharacter* enemy)
{
    char text[96];
    std::snprintf(text, sizeof text, "active %s, speed %.1f, velocity (%.1f, %.1f, %.1f)", YesNo(enemy->pushActive),
                  enemy->pushSpeed, enemy->desiredVelocity.x, enemy->desiredVelocity.y, enemy->desiredVelocity.z);
    return text;
}

// Covers three effects of a hit that lands: the push-back, the colour flash and the passing on to
// a linked enemy. The two default push-backs get different speeds, 1 and 3, so the trace shows
// which one was picked.
void PushFlashAndLinks(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    BalanceSettings* balance = GameObject::New(NewString("Balance"))->AddComponent<BalanceSettings>();
    balance->PushbackNormal = Pushback(1.0f, 0.5f, 4);
    balance->PushbackHeavy = Pushback(3.0f, 1.5f, 4);
    arena.StepFrames(1);

    struct Row
    {
        const char* name;
        int32_t weight;
        // Null means the hit brings no settings of its own; then the balance's normal or heavy
        // default is used, depending on the hit's heavy flag.
        PushbackSettings* own;
        bool heavy;
    };
    // The last three rows must not start a push at all: weight class 2 is immovable, a push of 0
    // steps has no length, and a speed of 0.00005 is too small to count.
    const Row rows[] = {
        {"light, own settings", 0, Pushback(2.0f, 1.0f, 5), false},
        {"heavier, own settings", 1, Pushback(2.0f, 1.0f, 5), false},
        {"light, normal default", 0, nullptr, false},
        {"light, heavy default", 0, nullptr, true},
        {"immovable", 2, Pushback(2.0f, 1.0f, 5), false},
        {"no steps", 0, Pushback(2.0f, 1.0f, 0), false},
        {"too slow", 0, Pushback(0.00005f, 1.0f, 5), false},
    };
    for (const Row& row : rows)
    {
        // At (3, 0, 4) the enemy is 5 away from the origin, where the hit comes from, so it is
        // pushed along (0.6, 0, 0.8). A speed of 2 gives the velocity (1.2, 0, 1.6), a speed of 1
        // gives (0.6, 0, 0.8).
        EnemyCharacter* enemy = Target(row.name, Vector3(3, 0, 4));
        enemy->settings->weightClass = row.weight;
        enemy->rigidbody = enemy->get_gameObject()->AddComponent<NuvraEngine::Rigidbody>();
        HitData hit = Hit(1.0f);
        hit.knockback = 1;
        hit.heavy = row.heavy ? 1 : 0;
        // The settings travel with the hit, not with the enemy; "own" in the row names means the
        // hit's own.
        hit.pushback = row.own;
        enemy->TakeHit(hit);
        Trace("%s: %s", row.name, Push(enemy).c_str());
    }

    // Two hits 0.1 s apart flash once: red, then white 0.2 s after the first.
    EnemyCharacter* flashed = Target("Flashed");
    NuvraEngine::Material* skin = NuvraEngine::Material::New(NuvraEngine::Shader::Find(NewString("Unlit/Texture")));
    NuvraEngine::MeshRenderer* renderer = Child(flashed->get_gameObject(), "Skin")->AddComponent<NuvraEngine::MeshRenderer>();
    renderer->set_material(skin);
    flashed->renderers->Add(renderer);
    // Rounds each channel to a whole number, so red reads "1 0 0" and white "1 1 1".
    auto colour = [renderer] {
        const NuvraEngine::Color c = renderer->get_material()->get_color();
        char text[32];
        std::snprintf(text, sizeof text, "%.0f %.0f %.0f", c.r, c.g, c.b);
        return std::string(text);
    };
    flashed->TakeHit(Hit(1.0f));
    const std::string first = colour();
    arena.StepFrames(6);
    flashed->TakeHit(Hit(1.0f));
    // 6 + 7 = 13 frames are about 0.22 s after the first hit but only 0.12 s after the second.
    // White here shows that the second hit did not restart the flash; a restarted one would still
    // be red.
    arena.StepFrames(7);
    Trace("flash: %s at the hit, %s 0.2 s later", first.c_str(), colour().c_str());

    // A linked pair: each takes the hit once, the link does not echo.
    EnemyCharacter* left = Target("Left");
    EnemyCharacter* right = Target("Right");
    left->linkedEnemy = right;
    right->linkedEnemy = left;
    // Only one of the two is hit. An echo over the mutual link would take another 10 from the left
    // one, or never end; 90 on both sides shows that the hit is passed on once.
    left->TakeHit(Hit(10.0f));
    Trace("linked: left %.0f, right %.0f", left->health->current, right->health->current);
}

// The push lines carry frame 1, since no frame runs between those rows; the last two carry 14,
// after the 13 frames of the flash.
TEST_F(CoreArenaTest, KnockBackPushesByWeightClassTheFlashRunsOnceAndLinkedEnemiesShareAHit)
{
    const ArenaRun run = Run(&PushFlashAndLinks);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 light, own settings: active yes, speed 2.0, velocity (1.2, 0.0, 1.6)",
        "1 heavier, own settings: active yes, speed 1.0, velocity (0.6, 0.0, 0.8)",
        "1 light, normal default: active yes, speed 1.0, velocity (0.6, 0.0, 0.8)",
        "1 light, heavy default: active yes, speed 3.0, velocity (1.8, 0.0, 2.4)",
        "1 immovable: active no, speed 0.0, velocity (0.0, 0.0, 0.0)",
        "1 no steps: active no, speed 0.0, velocity (0.0, 0.0, 0.0)",
        "1 too slow: active no, speed 0.0, velocity (0.0, 0.0, 0.0)",
        "14 flash: 1 0 0 at the hit, 1 1 1 0.2 s later",
        "14 linked: left 90, right 90",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
