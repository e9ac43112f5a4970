/*
 * Turns a full attack count into one spawned shot with its sound. OnAttack raises Counter,
 * compares it with the threshold of the player's character and calls Fire, which picks prefab and
 * sound by which of the two upgrades is owned. AddCharge raises the same Counter but fires
 * nothing, so a charge that fills it pays off at the next OnAttack.
 */
#include "Game/Progression/Upgrades/Shot/AttackCountShotUpgrade.h"

#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/Shot/RangeBlastUpgrade.h"
#include "Game/Progression/Upgrades/Shot/ShotEffectSupport.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <string>

namespace Game
{
void AttackCountShotUpgrade::OnAttack(PlayerCharacter* player)
{
    // The count rises before the ownership test, so attacks made with neither upgrade owned still
    // go towards a later shot.
    Counter += 1;
    if (!IsActive() && !IsOwnedEffect(RangeBlastUpgrade::GetRangeBlast()))
        return;
    const int32_t threshold = PerCharacterValue<int32_t>(Thresholds, PlayerCharacterIndex(player), 0);
    if (Counter < threshold)
        return;
    Fire(player);
    // What is left over carries on, but at most half a threshold: with threshold 10 and Counter 17
    // after charges, 7 remains and is cut to 5, so five more attacks are needed.
    Counter -= threshold;
    Counter = std::min(Counter, threshold / 2);
}

bool AttackCountShotUpgrade::Fire(PlayerCharacter* player)
{
    if (!NuvraEngine::Obj<PlayerCharacter>(player))
        return false;
    NuvraEngine::Transform* body = player->get_BodyTransform();
    if (!NuvraEngine::Object::op_Implicit(body))
        body = player->get_transform();
    const NuvraEngine::Vector3 position = BodyPosition(player) + body->get_forward() * ForwardOffset;
    NuvraEngine::Vector3 aim = player->get_AimDirection();
    // A zero aim gives LookRotation no direction, so the body's forward is used.
    if (aim.x == 0.0f && aim.y == 0.0f && aim.z == 0.0f)
        aim = body->get_forward();
    const NuvraEngine::Quaternion rotation = NuvraEngine::Quaternion::LookRotation(aim);
    RangeBlastUpgrade* blast = RangeBlastUpgrade::GetRangeBlast();
    const bool counted = IsActive();
    const bool blasting = IsOwnedEffect(blast);
    NuvraEngine::GameObject* prefab = nullptr;
    const char* sound = nullptr;
    if (counted && blasting)
    {
        prefab = CombinedShotPrefab;
        sound = kCombinedShotSound;
    }
    else if (counted)
    {
        prefab = ShotPrefab;
        sound = kCountedShotSound;
    }
    else if (blasting)
    {
        prefab = blast->ShotPrefab;
        sound = kBlastShotSound;
    }
    // The sound is null only when neither upgrade is owned, so it also tells that no case was
    // chosen.
    if (sound == nullptr)
        return false;
    SpawnAt(prefab, position, rotation);
    PlayEffectSound(sound);
    return true;
}

int32_t AttackCountShotUpgrade::UsableDivisor()
{
    if (ChargeDivisor > 0)
        return ChargeDivisor;
    if (!DivisorReported)
    {
        DivisorReported = true;
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(
            ("Counted shot: charge divisor " + std::to_string(ChargeDivisor) + " is not positive; 1 is used").c_str()));
    }
    return 1;
}

void AttackCountShotUpgrade::AddCharge()
{
    // Index 3 is read whichever character is selected.
    const int32_t threshold = PerCharacterValue<int32_t>(Thresholds, 3, 0);
    const int32_t divisor = UsableDivisor();
    // The ceiling of threshold / divisor in integers.
    const int32_t step = threshold >= 0 ? (threshold + divisor - 1) / divisor : -((-threshold) / divisor);
    // With threshold 10 and divisor 4 the step is 13 / 4 = 3, so four charges fill an empty
    // counter.
    Counter += step;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::AttackCountShotUpgrade, "Game", "AttackCountShotUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(Thresholds, kFieldPublic)
    VORPEX_FIELD(ChargeDivisor, kFieldPublic)
    VORPEX_FIELD(ForwardOffset, kFieldPublic)
    VORPEX_FIELD(ShotPrefab, kFieldPublic)
    VORPEX_FIELD(CombinedShotPrefab, kFieldPublic)
    VORPEX_FIELD(Counter, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(DivisorReported, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
