// The prefab is checked before the summons start, so a cast with none set
// fails at once instead of inside the summon routine.

#include "Game/Combat/Skills/Launched/SummonRowSkill.h"

#include "Game/Combat/Skills/LevelValue.h"
#include "Game/Combat/Skills/Launched/LaunchSupport.h"
#include "Game/Combat/Skills/Placed/PlacedPlacement.h"
#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Enemies/Allies/SummonedAllyRunner.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Upgrades/AnalyticsEventRecord.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>

namespace Game
{
using NuvraEngine::Vector3;

// Adds one ended runner's damage to the cast's record and counts that runner off. With three
// runners dealing 40, 0 and 25, usageValue grows by 65 in all and the record goes out on the third
// call. The count is only right if each runner reports once.
void SummonRowTally::OnAllyEnded(Projectile* ally)
{
    record->usageValue += ally->get_DamageDealt();
    // The test is for exactly zero, so a call after that takes remaining below zero and does not
    // send the record again.
    if (--remaining == 0)
        record->Send();
}

float SummonRowSkill::AllyDamage()
{
    // The multiplication is done in float, so a level damage of 15 at a factor of 1.5 gives 22.5
    // with the fraction kept.
    return static_cast<float>(LevelValue(level, damageLevel1, damageLevel2, damageLevel3)) * AttackFactorOf(player);
}

void SummonRowSkill::Use()
{
    LeveledUpgrade::Use();
    if (!NuvraEngine::Object::op_Implicit(summonPrefab))
        NuvraEngine::RaiseNullObjReference();
    GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(kCastSound));
    player->StartCoroutine(SummonRoutine());
}

Nuvra::Vorpex::ManagedEnumerator SummonRowSkill::SummonRoutine()
{
    // The routine outlives the call to Use, and BeginCast rewrites the player field, so a local
    // copy keeps the whole row with the player who cast it.
    PlayerCharacter* caster = player;
    SummonRowTally* tally = Nuvra::Vorpex::New<SummonRowTally>();
    tally->record = AnalyticsEventRecord::ForLeveledUpgrade(this);
    const int32_t count = LevelValue(level, countLevel1, countLevel2, countLevel3);
    // The full count is set before the first launch. Counting up per runner instead would let one
    // that ends early bring the tally to zero and send the record while others are still to come.
    tally->remaining = count;
    // The slot of the leftmost runner, in units of rowSpacing; the loop adds 1 per runner. Four
    // runners start at (1 - 4) * 0.5 = -1.5 and end at 1.5.
    float slot = static_cast<float>(1 - count) * 0.5f;
    // The row's sideways axis and its direction are taken once, before the first wait, so a player
    // who turns during the row does not bend it. The cast point and body rotation are read afresh
    // for each runner, so the row does follow a player who moves.
    const Vector3 right = caster->get_BodyTransform()->get_right() * rowSpacing;
    const Vector3 from = CastPointOf(caster)->get_position();
    const Vector3 aim = (*NuvraEngine::Obj<InputController>(input)->get_TargetPoints())[0];
    Vector3 direction(aim.x - from.x, 0.0f, aim.z - from.z);
    const float length = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    // Normalised on the ground plane: an offset of 3 in x and 4 in z has length 5 and gives (0.6,
    // 0, 0.8). An aim directly above or below the cast point has length 0, and the zero vector
    // avoids the division.
    direction = length > 0.0f ? direction * (1.0f / length) : Vector3(0.0f, 0.0f, 0.0f);
    for (int32_t at = 0; at < count; ++at)
    {
        // A player or prefab gone since the cast ends the row quietly: the
        // routine must not raise inside the coroutine runner.
        if (!NuvraEngine::Obj<PlayerCharacter>(caster) || !NuvraEngine::Object::op_Implicit(summonPrefab))
            co_return;
        const NuvraEngine::Vector2 jitter = NuvraEngine::Random::get_insideUnitCircle();
        const Vector3 castPoint = CastPointOf(caster)->get_position();
        NuvraEngine::GameObject* copy = Place(summonPrefab, castPoint + right * slot,
                                                        caster->get_BodyTransform()->get_rotation());
        SummonedAllyRunner* ally = copy->GetComponent<SummonedAllyRunner>();
        if (!NuvraEngine::Object::op_Implicit(ally))
        {
            // A prefab without its runner ends the row: nothing half-made stays.
            NuvraEngine::Object::Destroy(copy);
            co_return;
        }
        // The handler is set before Launch, so a runner that ends at once is still counted.
        ally->Finished = static_cast<ProjectileFinishedHandler*>(Nuvra::Vorpex::NewDelegate(
            ProjectileFinishedHandler::VorpexClass(), tally,
            Nuvra::ScriptingClassFindMethod(SummonRowTally::VorpexClass(), "OnAllyEnded", 1)));
        // The target carries the same slot offset as the spawn position, so apart from the jitter
        // the runners keep to parallel lanes. The jitter's y goes into world z, which leaves the
        // height unchanged.
        ally->Launch(this, castPoint + direction * sendDistance + right * slot + Vector3(jitter.x, 0.0f, jitter.y));
        slot += 1.0f;
        co_yield ScreenTimeUtil::WaitGameSeconds(summonInterval);
    }
}
} // namespace Game

// SummonRoutine finds OnAllyEnded by its name and its one parameter, so the method entry here and
// the string there have to change together.
VORPEX_BEGIN_CLASS(Game::SummonRowTally, "Game", "SummonRowTally", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(record, kFieldPrivate)
    VORPEX_FIELD(remaining, kFieldPrivate)
    VORPEX_METHOD(OnAllyEnded)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::SummonRowSkill, "Game", "SummonRowSkill", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(summonPrefab, kFieldPublic)
    VORPEX_FIELD(countLevel1, kFieldPublic)
    VORPEX_FIELD(countLevel2, kFieldPublic)
    VORPEX_FIELD(countLevel3, kFieldPublic)
    VORPEX_FIELD(summonInterval, kFieldPublic)
    VORPEX_FIELD(rowSpacing, kFieldPublic)
    VORPEX_FIELD(sendDistance, kFieldPublic)
    VORPEX_FIELD(allySpeed, kFieldPublic)
    VORPEX_FIELD(allyRange, kFieldPublic)
    VORPEX_FIELD(damageLevel1, kFieldPublic)
    VORPEX_FIELD(damageLevel2, kFieldPublic)
    VORPEX_FIELD(damageLevel3, kFieldPublic)
    VORPEX_FIELD(allyUpgradeLevel, kFieldPublic)
    VORPEX_FIELD(allySecondDamage, kFieldPublic)
    VORPEX_FIELD(allySecondSpeed, kFieldPublic)
    VORPEX_FIELD(allySecondLifetime, kFieldPublic)
    VORPEX_FIELD(allyPrefab, kFieldPublic)
    VORPEX_FIELD(allyValueA, kFieldPublic)
    VORPEX_FIELD(allyValueB, kFieldPublic)
    VORPEX_FIELD(summonCounter, kFieldPublic)
VORPEX_END_CLASS()
