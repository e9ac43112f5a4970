// The one hit entry every attacker calls: the filters that refuse a hit,
// the guard (block, stagger, break), the shield, the push-back, the hit
// flash, and the health that falls until the death. Health changes outside
// hits and the hardest difficulty's regeneration live here too.

#include "Game/Combat/Effects/EffectNames.h"
#include "Game/Combat/Effects/VisualEffects.h"
#include "Game/Combat/GameUtil.h"
#include "Game/Combat/PushbackSettings.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Support/TextEquality.h"
#include "Game/Enemies/Character/EnemyDeathSettings.h"
#include "Game/Enemies/Character/EnemyGuard.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/UI/GameUiController.h"
#include "Game/UI/GaugeBar.h"
#include "Game/World/Stats/StatKey.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"

#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Object;
using NuvraEngine::Vector3;

namespace
{
// The kind numbers must stay in step with EnemyKillStatistics.cpp, which repeats them, and with
// IndicatorKind, which compares with a bare 3.
constexpr int32_t kInertKind = 4;
constexpr int32_t kBossKind = 3;
constexpr int32_t kImmovableWeight = 2;
constexpr int32_t kHardestDifficulty = 2;
constexpr int32_t kHurtSound = 2;
constexpr int32_t kGuardBreakSound = 10;
constexpr int32_t kBlockSound = 11;
constexpr float kGodModeDamage = 10000.0f;
// The hit flash: red this long, then white, then free for the next flash.
constexpr float kFlashRedTime = 0.2f;
constexpr float kFlashWhiteTime = 0.1f;
constexpr float kGuardBreakIconTime = 1.0f;
constexpr float kPieceBlastRadius = 5.0f;
// A push slower than this does not move the body.
constexpr float kSlowestPush = 0.0001f;

// A null text becomes an empty string, so the log lines and name tests built on this need no null
// check of their own.
std::string Utf8Of(System::String* text) { return text != nullptr ? Nuvra::Vorpex::StringToUtf8(text).c_str() : ""; }

std::string NameOf(EnemyCharacter* enemy) { return Utf8Of(enemy->get_gameObject()->get_name()); }

void HitLog(const std::string& line)
{
    NuvraEngine::Debug::Log(NewString(line.c_str()));
}

// A missing or empty list accepts every source. A single entry turns it into a list of the only
// sources allowed, and a source equal to none of them is refused.
bool SourceAccepted(EnemyCharacter* enemy, System::String* source)
{
    auto* accepted = enemy->acceptedSources;
    if (accepted == nullptr || accepted->GetCount() == 0)
        return true;
    for (int32_t at = 0; at < accepted->GetCount(); ++at)
    {
        if (TextEquals((*accepted)[at], source))
            return true;
    }
    return false;
}

// The refusals after the link, in the order they are asked.
struct HitFilter
{
    const char* reason;
    // True means the hit is refused. The lambdas capture nothing, which is what lets them convert
    // to plain function pointers in a constant table.
    bool (*refuses)(EnemyCharacter* enemy, const HitData& hit);
};

// ApplyHit walks this table from the top and leaves at the first match. It comes before the shield
// and the guard, so a refused hit neither breaks a shield nor causes a stagger.
const HitFilter kRefusals[] = {
    {"invulnerable", [](EnemyCharacter* enemy, const HitData&) { return enemy->invulnerable; }},
    {"source not accepted", [](EnemyCharacter* enemy, const HitData& hit) { return !SourceAccepted(enemy, hit.source); }},
    {"inert", [](EnemyCharacter* enemy, const HitData&) { return enemy->settings->kind == kInertKind; }},
    {"hit-immune", [](EnemyCharacter* enemy, const HitData&) { return enemy->hitImmune; }},
};

// The hit log's reason: the first of the reasons that applies, in the
// log's own order (the guard's and the shield's states come first, as the
// player sees them).
std::string LogReason(EnemyCharacter* enemy, const HitData& hit)
{
    // This names a state, not the outcome: with the guard up but not blocking, a plain hit still
    // costs health and is logged as "guard up".
    if (enemy->guard->up)
        return "guard up";
    if (enemy->guard->blocks)
        return "blocking";
    if (enemy->isDead)
        return "dead";
    if (DevConsole::EnemiesIgnoreHitsOn())
        return "hits off";
    if (!enemy->isEnabled)
        return "not enabled";
    if (enemy->invulnerable)
        return "invulnerable";
    if (enemy->hidden)
        return "hidden";
    if (enemy->health->shield > 0.0f)
        return "shield above 0";
    if (enemy->hitImmune)
        return "hit-immune";
    if (enemy->settings->kind == kInertKind)
        return "inert";
    if (!SourceAccepted(enemy, hit.source))
        return "source not accepted: " + Utf8Of(hit.source);
    // The damage seen here is the attacker's own, because ApplyHit logs before god mode replaces
    // it.
    if (hit.damage <= 0.0f)
        return "no damage";
    return "damage dealt";
}

void ShowHeadIcon(EnemyCharacter* enemy, const char* name, GameObject* prefab, float duration, bool merge)
{
    enemy->RegisterHitEffect(HeadIconEffect::New(NewString(name), prefab, duration), merge, merge);
}

bool StartsWith(System::String* text, const char* prefix)
{
    // Starting rfind at position 0 lets it match only there, so this is a prefix test that does
    // not search the rest of the text.
    return Utf8Of(text).rfind(prefix, 0) == 0;
}

bool EndsWith(System::String* text, const char* suffix)
{
    const std::string value = Utf8Of(text);
    const std::string tail = suffix;
    // The length is compared first because the sizes are unsigned: a text of 3 characters with a
    // suffix of 5 would otherwise wrap round to a huge start position.
    return value.size() >= tail.size() && value.compare(value.size() - tail.size(), tail.size(), tail) == 0;
}

bool NameContains(System::String* text, const char* part) { return Utf8Of(text).find(part) != std::string::npos; }
} // namespace

// The hit's own settings win. The cast gives null both for no object and for one of another type,
// so either case falls back to the balance settings. A null result makes StartPushback leave
// without a push.
PushbackSettings* EnemyCharacter::PushbackFor(const HitData& hit, bool heavy)
{
    if (auto* own = dynamic_cast<PushbackSettings*>(hit.pushback))
        return own;
    BalanceSettings* balance = BalanceSettings::get_Instance();
    if (!Object::op_Implicit(balance))
        return nullptr;
    return heavy ? balance->PushbackHeavy : balance->PushbackNormal;
}

// Any one of the four signs is enough. ApplyHit uses the answer to destroy a shield outright and
// GuardReaction uses it to stagger or break a raised guard, so a change here alters both.
bool EnemyCharacter::IsBreakingHit(const HitData& hit)
{
    return hit.guardBreak != 0 || hit.areaHit != 0 || TextIs(hit.source, Names::kShieldBreakSourceA) ||
           TextIs(hit.source, Names::kShieldBreakSourceB);
}

// A missing, empty or excluded source is not a player attack. Beyond that only the four exact
// names count, so a new kind of player attack has to be added here to be recognised.
bool EnemyCharacter::IsPlayerAttackSource(System::String* source)
{
    if (source == nullptr || source->GetLength() == 0 || TextIs(source, Names::kNotPlayerAttackSource))
        return false;
    return TextIs(source, Names::kPlayerBasicAttackSource) || TextIs(source, Names::kPlayerContactSource) ||
           TextIs(source, Names::kPlayerLeapSource) || TextIs(source, Names::kPlayerDashSource);
}

bool EnemyCharacter::TakeHit(HitData hit) { return ApplyHit(hit, false); }

bool EnemyCharacter::get_GuardUp() { return guard->up; }

// The hit is a parameter by value, so the routine keeps its own copy after ApplyHit has returned.
Nuvra::Vorpex::ManagedEnumerator EnemyCharacter::DeferredHitRoutine(EnemyCharacter* enemy, HitData hit)
{
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    // One retry only: an enemy still disabled (or gone) drops the hit.
    if (!Object::op_Implicit(enemy) || !enemy->isEnabled)
    {
        if (DevConsole::HitLogOn())
            HitLog("Deferred hit dropped: the enemy is still not enabled");
        co_return;
    }
    // The retry runs every check from the start, because the enemy may have changed during the
    // wait.
    enemy->TakeHit(hit);
}

// The hit is a private copy: god mode rewrites it and AbsorbWithShield lowers its damage without
// touching the caller's data. The result is true when the shield or the health took the hit, and
// false when it was refused, deferred, spent on breaking the shield or answered by the guard.
bool EnemyCharacter::ApplyHit(HitData hit, bool fromLink)
{
    if (DevConsole::HitLogOn())
    {
        HitLog(NameOf(this) + " hit: damage " + std::to_string(hit.damage) + ", source " + Utf8Of(hit.source));
        HitLog(NameOf(this) + " hit reason: " + LogReason(this, hit));
    }
    if (isDead || DevConsole::EnemiesIgnoreHitsOn())
        return false;
    // This replaces the damage before the deferral and the link, so both carry the raised value.
    // The heavy mark also selects the heavy push-back.
    if (DevConsole::IsGodModeOn())
    {
        hit.damage = kGodModeDamage;
        hit.heavy = 1;
    }
    // The flow controller runs the wait, not the enemy that is still disabled. The caller gets
    // false at once, even if the hit lands at the end of the frame.
    if (!isEnabled)
    {
        GameFlowController* flow = GameFlowController::get_Instance();
        if (Object::op_Implicit(flow))
            flow->StartCoroutine(DeferredHitRoutine(this, hit));
        return false;
    }
    // The link is served before this enemy's own refusals, so an invulnerable enemy still passes
    // the hit on. The true argument ends the chain: with A and B linked to each other, B receives
    // A's hit and does not send it back.
    if (Object::op_Implicit(linkedEnemy) && !fromLink)
        linkedEnemy->ApplyHit(hit, true);
    for (const HitFilter& filter : kRefusals)
    {
        if (filter.refuses(this, hit))
            return false;
    }
    // A breaking hit spends itself on the shield, whatever its damage. A shield of 50 struck by a
    // breaking hit of 5 drops to 0, while health, push-back, sound and flash are left out.
    if (health->hasShield && health->shield > 0.0f && IsBreakingHit(hit))
    {
        health->shield = 0.0f;
        if (Object::op_Implicit(health->shieldBar))
            Object::Destroy(health->shieldBar->get_gameObject());
        // Cleared at once, so that later hits do not reach for a bar that is being destroyed.
        health->shieldBar = nullptr;
        return false;
    }
    // The hidden mark is asked after the guard, so a hidden enemy can still block, stagger or lose
    // its armour.
    if (GuardReaction(hit) || hidden || isDead)
        return false;
    if (hit.knockback != 0)
        StartPushback(hit);
    // Regenerate counts its delay from this moment. It is set before the shield's turn, so an
    // absorbed hit delays regeneration too.
    health->lastHitTime = NuvraEngine::Time::get_time();
    PlaySound(kHurtSound);
    StartHitFlash();
    // When the shield gives out, the call returns false with hit.damage cut down to the overflow,
    // and the lines below charge that to health. Without a live bar the shield is passed over and
    // health takes the full damage.
    if (health->hasShield && Object::op_Implicit(health->shieldBar) && AbsorbWithShield(hit))
        return true;
    // Read after the shield's share is gone: a hit of 200 on a shield of 30 and a full health of
    // 100 still counts as a one-shot kill.
    const float before = health->current;
    health->current -= hit.damage;
    RefreshHealthBar();
    if (DevConsole::HitLogOn())
        HitLog(NameOf(this) + " took " + std::to_string(hit.damage));
    if (health->current > 0.0f)
        return true;
    health->current = 0.0f;
    // A death handler may destroy the object: the one-shot key is read first.
    const bool oneShot = before == maxHealth && settings->kind != kInertKind && !death->noStatistics;
    System::String* oneShotKey = oneShot ? JoinStatKey(NewString(Names::kStatOneShotKillsOf), GetEnemyId()) : nullptr;
    Die(hit.bigShake != 0, hit);
    if (oneShot)
    {
        ProgressTracker::AddToStat(NewString(Names::kStatOneShotKills), 1);
        ProgressTracker::AddToStat(oneShotKey, 1);
    }
    return true;
}

// True ends the hit here and false lets ApplyHit go on to the damage. A raised guard alone does
// not stop a plain hit; that is the work of the blocks mark.
bool EnemyCharacter::GuardReaction(HitData hit)
{
    const bool breaking = IsBreakingHit(hit);
    if (!guard->up || !breaking)
    {
        // The flinch is only for show and does not decide the result, which depends on the blocks
        // mark below.
        if (guard->up && Object::op_Implicit(animator) &&
            StartsWith(get_gameObject()->get_name(), Names::kGuardFlinchNamePrefix))
        {
            ShowStaggerIcon(false);
            animator->PlayByName(NewString(Names::kGuardHitState));
        }
        // This is reached with the guard lowered as well, so an enemy with blocks set then stops
        // breaking hits too.
        if (!guard->blocks)
            return false;
        ShowStaggerIcon(false);
        PlaySound(kBlockSound);
        return true;
    }
    // The hit that breaks the guard costs no health itself, since true is returned; the following
    // ones meet no guard until something raises it again, as OnEnable does for a guard that starts
    // up.
    if (guard->fragile)
    {
        BalanceSettings* balance = BalanceSettings::get_Instance();
        if (Object::op_Implicit(balance))
            ShowHeadIcon(this, Names::kGuardBreakIcon, balance->GuardBreakIcon, kGuardBreakIconTime, false);
        BreakGuard();
        return true;
    }
    if (!Object::op_Implicit(animator))
        return true;
    ShowStaggerIcon(false);
    // The hit is still used up and the icon already shown, but these sources cause neither the
    // turn nor the stagger.
    if (guard->immuneSourceCheck && EndsWith(hit.source, Names::kStaggerImmuneSourceSuffix))
        return true;
    animator->SetBool(NewString(Names::kStaggerBool), true);
    if (hit.knockback != 0 && Object::op_Implicit(bodyTransform))
    {
        // Points from the body to the hit's origin, flattened so that the enemy turns without
        // tilting. A body at (2, 0, 2) hit from (2, 3, 2) gives a zero vector, and the old facing
        // is kept.
        Vector3 forward = hit.origin - bodyTransform->get_position();
        forward.y = 0.0f;
        if (forward.get_sqrMagnitude() > 0.0f)
            bodyTransform->set_forward(forward);
    }
    // The old timer must stop, or it would end the new stagger early: with a stagger time of 2
    // seconds and a second hit after 1.5, the stun would end at 2 instead of 3.5.
    if (staggerRoutine != nullptr)
    {
        StopCoroutine(staggerRoutine);
        // A knock-back mid-stagger starts the stagger's motion over.
        if (hit.knockback != 0)
            animator->PlayByName(NewString(Names::kStaggerState), -1, 0.0f);
    }
    staggerRoutine = StartCoroutine(StaggerRoutine());
    return true;
}

Nuvra::Vorpex::ManagedEnumerator EnemyCharacter::StaggerRoutine()
{
    stunned = true;
    co_yield NuvraEngine::WaitForSeconds::New(guard->staggerTime);
    if (Object::op_Implicit(animator))
        animator->SetBool(NewString(Names::kStaggerBool), false);
    // An empty handle tells GuardReaction that no stagger is running, so the next one starts
    // without stopping or replaying anything.
    staggerRoutine = nullptr;
    stunned = false;
}

// Swaps the worn armour for its broken pieces. Either array may be null, and entries that no
// longer exist are skipped.
void EnemyCharacter::BreakGuard()
{
    for (int32_t at = 0; guard->armourPieces != nullptr && at < guard->armourPieces->GetLength(); ++at)
    {
        Obj<GameObject> piece = (*guard->armourPieces)[at];
        if (!piece)
            continue;
        if (Obj<NuvraEngine::Collider> collider = piece->GetComponent<NuvraEngine::Collider>())
            collider->set_enabled(false);
        piece->SetActive(false);
    }
    const Vector3 from = Object::op_Implicit(bodyTransform) ? bodyTransform->get_position() : get_transform()->get_position();
    NuvraEngine::Transform* parent =
        Object::op_Implicit(bodyTransform) ? bodyTransform->get_parent() : get_transform()->get_parent();
    // The guided run points at the pieces of its guided enemy.
    GameUiController* ui = GameUiController::get_Instance();
    const bool tracked = CurrentGameMode() == 1 && Object::op_Implicit(ui) &&
                         NameContains(get_gameObject()->get_name(), Names::kGuidedGuardEnemyText);
    for (int32_t at = 0; guard->brokenPieces != nullptr && at < guard->brokenPieces->GetLength(); ++at)
    {
        Obj<GameObject> piece = (*guard->brokenPieces)[at];
        if (!piece)
            continue;
        piece->SetActive(true);
        // Under the body's parent the pieces lie beside the enemy in the hierarchy and stop
        // following its movement.
        piece->get_transform()->set_parent(parent);
        if (guard->piecesFly)
        {
            // Force and lift are drawn once for each piece, so the bodies inside one piece share
            // them while separate pieces fly differently.
            const float force = NuvraEngine::Random::Range(guard->pieceForce.x, guard->pieceForce.y);
            const float lift = NuvraEngine::Random::Range(guard->pieceLift.x, guard->pieceLift.y);
            auto* bodies = piece->GetComponentsInChildren<NuvraEngine::Rigidbody>();
            for (int32_t body = 0; bodies != nullptr && body < bodies->GetLength(); ++body)
            {
                (*bodies)[body]->AddExplosionForce(force, from, kPieceBlastRadius, lift);
                (*bodies)[body]->set_isKinematic(false);
            }
        }
        piece->set_layer(GameUtil::get_Layer11());
        if (tracked)
            ui->trackedObjects->Add(piece.Get());
    }
    PlaySound(kGuardBreakSound);
    // Both marks have to go: with blocks left set, GuardReaction would keep stopping hits after
    // the armour is gone.
    guard->up = false;
    guard->blocks = false;
}

// Needs a live shield bar, which ApplyHit checks first. A shield of 30 hit for 50 falls to -20, so
// the bar goes and the hit carries on with 20; a hit of exactly 30 carries on with 0.
bool EnemyCharacter::AbsorbWithShield(HitData& hit)
{
    health->shield -= hit.damage;
    if (health->shield > 0.0f)
    {
        health->shieldBar->SetFill(maxShield > 0.0f ? health->shield / maxShield : 0.0f);
        return true;
    }
    GameObject* barObject = health->shieldBar->get_gameObject();
    barObject->get_transform()->set_parent(nullptr);
    Object::Destroy(barObject);
    health->shieldBar = nullptr;
    hit.damage = -health->shield;
    return false;
}

void EnemyCharacter::RefreshHealthBar()
{
    // Health of 30 out of 120 fills a quarter of the bar. A maximum of 0 shows an empty bar
    // instead of dividing by zero.
    if (Object::op_Implicit(health->bar))
        health->bar->SetFill(maxHealth > 0.0f ? health->current / maxHealth : 0.0f);
}

// Goes straight to health, past guard and shield, and leaves lastHitTime alone, so a loss here
// does not delay regeneration. The result stays between 0 and the maximum: 90 of 100 plus 25 stops
// at 100.
void EnemyCharacter::ChangeHealth(float delta)
{
    float next = health->current + delta;
    if (next > maxHealth)
        next = maxHealth;
    if (next < 0.0f)
        next = 0.0f;
    health->current = next;
    // A rest of a thousandth or less counts as death, so a rounding remainder does not keep the
    // enemy alive.
    if (health->current <= 0.001f)
        Die(false, HitData{});
    RefreshHealthBar();
}

void EnemyCharacter::Regenerate()
{
    if (settings->kind == kInertKind || CurrentDifficulty() != kHardestDifficulty)
        return;
    BalanceSettings* balance = BalanceSettings::get_Instance();
    if (!Object::op_Implicit(balance))
        return;
    const bool boss = settings->kind == kBossKind;
    // Zero stands for no regeneration in this call, because health is full or the last hit is too
    // recent, and the marker below follows the same value.
    float amount = 0.0f;
    if (health->current < maxHealth && NuvraEngine::Time::get_time() > health->lastHitTime + balance->RegenDelay)
    {
        const float fraction = boss ? balance->RegenFactorBoss : balance->RegenFactor;
        // The bracket is a rate per second. A base of 5 and a factor of 0.01 on 200 health give 7,
        // which is 0.14 for a frame of 0.02 seconds.
        amount = NuvraEngine::Time::get_deltaTime() * (static_cast<float>(balance->RegenBase) + fraction * maxHealth);
    }
    if (Object::op_Implicit(health->bar))
        health->bar->SetMarkerShown(boss, amount > 0.0f);
    ChangeHealth(amount);
}

void EnemyCharacter::StartPushback(HitData hit)
{
    if (settings->weightClass == kImmovableWeight || (frozen && HasAnimatorFreeze()))
        return;
    PushbackSettings* pushback = PushbackFor(hit, hit.heavy != 0);
    if (pushback == nullptr)
        return;
    // Weight class 0 takes the light range and every other class that gets this far takes the
    // heavy one.
    const NuvraEngine::Vector2 range = settings->weightClass == 0 ? pushback->lightSpeed : pushback->heavySpeed;
    const float speed = NuvraEngine::Random::Range(range.x, range.y);
    // Leaving before any field is written keeps a push already under way as it was, and keeps the
    // statistics from counting a push that would move nothing.
    if (pushback->steps == 0 || speed <= kSlowestPush)
        return;
    if (Object::op_Implicit(rigidbody))
    {
        pushActive = true;
        pushTimer = 0.0f;
        // The length is given in physics steps: 10 steps of 0.02 seconds last 0.2 seconds.
        pushDuration = static_cast<float>(pushback->steps) * NuvraEngine::Time::get_fixedDeltaTime();
    }
    pushSpeed = speed;
    const Vector3 at = Object::op_Implicit(bodyTransform) ? bodyTransform->get_position() : get_transform()->get_position();
    Vector3 direction = at - hit.origin;
    direction.y = 0.0f;
    // Points away from the hit's origin, and normalising makes the speed independent of the
    // distance. A body at (3, 0, 4) hit from (0, 0, 0) at speed 10 gets (6, 0, 8).
    desiredVelocity = direction.get_normalized() * speed;
    ProgressTracker::AddToStat(NewString(Names::kStatPushes), 1);
    if (hit.source != nullptr)
        ProgressTracker::AddToStat(JoinStatKey(NewString(Names::kStatPushesBy), hit.source), 1);
}

void EnemyCharacter::StartHitFlash()
{
    // A hit during a flash does not restart it, so two routines never paint the same renderers
    // against each other.
    if (flashing)
        return;
    flashing = true;
    StartCoroutine(HitFlashRoutine());
}

Nuvra::Vorpex::ManagedEnumerator EnemyCharacter::HitFlashRoutine()
{
    auto paint = [this](NuvraEngine::Color colour) {
        for (int32_t at = 0; renderers != nullptr && at < renderers->GetCount(); ++at)
        {
            if (Obj<NuvraEngine::Renderer> renderer = (*renderers)[at])
                renderer->get_material()->set_color(colour);
        }
    };
    paint(NuvraEngine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    co_yield NuvraEngine::WaitForSeconds::New(kFlashRedTime);
    // Nothing paints after this, so white is also the colour the materials keep once the flash is
    // over.
    paint(NuvraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    co_yield NuvraEngine::WaitForSeconds::New(kFlashWhiteTime);
    flashing = false;
}
} // namespace Game
