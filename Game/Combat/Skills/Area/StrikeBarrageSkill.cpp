/*
 * Marks an area and drops a series of strikes on it over time. Use checks the prefabs, places the
 * marker and starts StrikeRoutine on the player; the routine draws all strike times in advance,
 * sorts them and waits from one to the next. StrikeAt clones a strike, whose AreaStrike copies the
 * hit, radius and shake from the skill. castSerial links a routine to its cast, so a newer cast
 * makes an older routine stop after its wait.
 */
#include "Game/Combat/Skills/Area/StrikeBarrageSkill.h"

#include "Game/Combat/Skills/Area/AreaSkillSupport.h"
#include "Game/Combat/Skills/Placed/PlacedPlacement.h"
#include "Game/Combat/Skills/Area/AreaStrike.h"
#include "Game/Combat/Skills/LevelValue.h"
#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"

#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/NumberConversion.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <vector>

namespace Game
{
namespace
{
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;

constexpr const char* kCastSound = "strike_barrage_cast";
// The earliest moment of every strike after the first.
constexpr float kFirstDelay = 0.2f;
} // namespace

NuvraEngine::GameObject* StrikeBarrageSkill::GetAreaPrefab()
{
    // The area's look changes at level 2 and the strike's at level 3, so a level 2 cast pairs
    // areaPrefabLevels23 with the first strikePrefab.
    return level <= 1 ? AreaSkills::RequirePrefab(areaPrefab, "areaPrefab")
                      : AreaSkills::RequirePrefab(areaPrefabLevels23, "areaPrefabLevels23");
}

NuvraEngine::GameObject* StrikeBarrageSkill::GetStrikePrefab()
{
    return level < 3 ? AreaSkills::RequirePrefab(strikePrefab, "strikePrefab")
                     : AreaSkills::RequirePrefab(strikePrefabLevel3, "strikePrefabLevel3");
}

float StrikeBarrageSkill::GetAreaDuration()
{
    return LevelValue(level, areaDurationLevel1, areaDurationLevel2, areaDurationLevel3);
}

int32_t StrikeBarrageSkill::GetStrikeCount()
{
    return LevelValue(level, strikeCountLevel1, strikeCountLevel2, strikeCountLevel3);
}

int32_t StrikeBarrageSkill::GetStrikeDamage()
{
    const float damage = static_cast<float>(LevelValue(level, strikeDamageLevel1, strikeDamageLevel2, strikeDamageLevel3));
    // The scaled damage loses its fraction: 15 at 1.25 is 18.75 and becomes 18. AreaStrike::Setup
    // turns this whole number back into a float.
    return Nuvra::Vorpex::TruncateToInt32(damage * AreaSkills::AttackMultiplier(this));
}

Vector3 StrikeBarrageSkill::GetRandomStrikePoint(Vector3 centre)
{
    const NuvraEngine::Vector2 v = NuvraEngine::Random::get_insideUnitCircle();
    // The circle's y becomes the world's z. With v = (0.5, -0.5), radius 4 and height 10, the
    // point is the centre plus (2, 10, -2).
    return centre + Vector3(v.x * areaRadius, strikeHeight, v.y * areaRadius);
}

void StrikeBarrageSkill::Use()
{
    LeveledUpgrade::Use();
    // Both prefabs are checked before anything is placed, so a cast that
    // fails leaves the earlier marker and no part of its own.
    NuvraEngine::GameObject* prefab = GetAreaPrefab();
    // A barrage with no strikes never clones a strike, so its prefab may stay unset.
    if (GetStrikeCount() > 0)
        GetStrikePrefab();
    const Vector3 centre = (*input->get_TargetPoints())[0];
    if (NuvraEngine::Object::op_Implicit(areaInstance))
        NuvraEngine::Object::Destroy(areaInstance);
    areaInstance = Place(prefab, centre, Quaternion::get_identity());
    // The scale is the full width: a radius of 3 gives 6 by 2 by 6, which fits a prefab one unit
    // wide.
    areaInstance->get_transform()->set_localScale(Vector3(2.0f * areaRadius, 2.0f, 2.0f * areaRadius));
    // The marker removes itself after the area's duration, which is why the next cast tests
    // whether it still exists.
    NuvraEngine::Object::Destroy(areaInstance, GetAreaDuration());
    GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(kCastSound));
    // Raised before the routine starts, because the routine reads it as its own number. Raised
    // afterwards, the new routine would take itself for an outdated one.
    castSerial += 1;
    player->StartCoroutine(StrikeRoutine());
}

void StrikeBarrageSkill::StrikeAt(Vector3 point)
{
    const Quaternion rotation = Quaternion::Euler(0.0f, NuvraEngine::Random::Range(0.0f, 360.0f), 0.0f);
    // Moves the strike back against its facing: at yaw 0 and an offset of 2 it starts 2 lower in z
    // than the point. The turn is about the vertical axis, so the height is unchanged.
    const Vector3 position = point + (rotation * Vector3(0.0f, 0.0f, 1.0f)) * -strikeBackOffset;
    NuvraEngine::GameObject* strike = Place(GetStrikePrefab(), position, rotation);
    // The component may sit on a child of the clone. A strike without one stays where it was
    // placed and receives no values.
    if (AreaStrike* component = strike->GetComponentInChildren<AreaStrike>(); NuvraEngine::Object::op_Implicit(component))
        component->Setup(this);
}

Nuvra::Vorpex::ManagedEnumerator StrikeBarrageSkill::StrikeRoutine()
{
    const int32_t serial = castSerial;
    const int32_t count = GetStrikeCount();
    // The leading 0 is the first strike. For a count of 3 and a duration of 4, the list might be
    // 0, 2.5, 1.1.
    std::vector<float> delays = {0.0f};
    for (int32_t i = 1; i < count; ++i)
        delays.push_back(NuvraEngine::Random::Range(kFirstDelay, GetAreaDuration()));
    // The waits are differences between neighbours, so the order matters: 0, 1.1, 2.5 gives waits
    // of 0, 1.1 and 1.4, while unsorted times could give negative ones.
    std::sort(delays.begin(), delays.end());
    // Read once, so later strikes stay around the original aim point even when the player aims
    // elsewhere.
    const Vector3 centre = (*input->get_TargetPoints())[0];
    float elapsed = 0.0f;
    for (int32_t i = 0; i < count; ++i)
    {
        const float wait = delays[static_cast<size_t>(i)] - elapsed;
        // The first strike comes down right above the centre; the others are scattered over the
        // area.
        const Vector3 point = i == 0 ? centre + Vector3(0.0f, strikeHeight, 0.0f) : GetRandomStrikePoint(centre);
        // The first strike lands in the cast's own frame.
        if (wait > 0.0f)
            co_yield ScreenTimeUtil::WaitGameSeconds(wait);
        // Adds the planned wait, not the measured one, so elapsed equals this strike's delay, and
        // frame overshoot is not deducted from the next wait.
        elapsed += wait;
        // Tested after the wait, since a new cast can happen during it; the strike that was due is
        // then dropped along with the rest.
        if (castSerial != serial)
            co_return;
        StrikeAt(point);
    }
}

void AreaStrike::Setup(StrikeBarrageSkill* skill)
{
    // The values are taken when the strike is placed, not when the barrage was cast, so a changed
    // multiplier counts for the strikes still to come. The hit carries no source text.
    hit = AreaSkills::SkillHit(skill, static_cast<float>(skill->GetStrikeDamage()), nullptr);
    radius = skill->strikeRadius;
    shake = skill->strikeShake;
}
} // namespace Game

// castSerial and areaInstance belong to the running casts and are flagged as not serialized.
VORPEX_BEGIN_CLASS(Game::StrikeBarrageSkill, "Game", "StrikeBarrageSkill", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(areaRadius, kFieldPublic)
    VORPEX_FIELD(areaDurationLevel1, kFieldPublic)
    VORPEX_FIELD(areaDurationLevel2, kFieldPublic)
    VORPEX_FIELD(areaDurationLevel3, kFieldPublic)
    VORPEX_FIELD(strikeHeight, kFieldPublic)
    VORPEX_FIELD(strikeBackOffset, kFieldPublic)
    VORPEX_FIELD(areaPrefab, kFieldPublic)
    VORPEX_FIELD(areaPrefabLevels23, kFieldPublic)
    VORPEX_FIELD(strikePrefab, kFieldPublic)
    VORPEX_FIELD(strikePrefabLevel3, kFieldPublic)
    VORPEX_FIELD(strikeShake, kFieldPublic)
    VORPEX_FIELD(strikeCountLevel1, kFieldPublic)
    VORPEX_FIELD(strikeCountLevel2, kFieldPublic)
    VORPEX_FIELD(strikeCountLevel3, kFieldPublic)
    VORPEX_FIELD(strikeDamageLevel1, kFieldPublic)
    VORPEX_FIELD(strikeDamageLevel2, kFieldPublic)
    VORPEX_FIELD(strikeDamageLevel3, kFieldPublic)
    VORPEX_FIELD(strikeRadius, kFieldPublic)
    VORPEX_FIELD(castSerial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(areaInstance, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::AreaStrike, "Game", "AreaStrike", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(hit, kFieldPublic)
    VORPEX_FIELD(radius, kFieldPublic)
    VORPEX_FIELD(shake, kFieldPublic)
VORPEX_END_CLASS()
