/*
 * Resolves one upgrade's numbers for its current level into plain fields and drives a marker
 * object from the result. CopyFrom picks the per-level values and sets maxed, and ShowMaxed reads
 * that flag, so a copy made after Start needs another ShowMaxed call before the marker follows it.
 * SetDepthScale stands apart from both and touches only the transform.
 */
#include "Game/World/Display/UpgradeLevelMirror.h"

#include "Game/Combat/PushbackSettings.h"
#include "Game/Combat/Skills/LeveledUpgrade.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
template <typename T>
T AtLevel(int32_t level, T first, T second, T third)
{
    // Anything but 2 and 3 falls back to first, so level 0 reads the same value as level 1.
    return level == 2 ? second : (level == 3 ? third : first);
}
} // namespace

void UpgradeLevelMirror::CopyFrom(LeveledUpgrade* upgrade)
{
    const int32_t level = upgrade->level;
    levelValue = static_cast<float>(AtLevel(level, upgrade->value1, upgrade->value2, upgrade->value3));
    levelCharges =
        static_cast<float>(AtLevel(level, upgrade->chargesLevel1, upgrade->chargesLevel2, upgrade->chargesLevel3));
    castAnimation = upgrade->castAnimation;
    targetingKind = upgrade->targetingKind;
    knockback = upgrade->knockback;
    heavy = upgrade->heavy;
    bigShake = upgrade->bigShake;
    // Copies the pointer alone, so the mirror and the upgrade refer to the same settings object.
    pushback = upgrade->pushback;
    maxed = level >= kTopLevel;
}

void UpgradeLevelMirror::ShowMaxed()
{
    // Works both ways: a copy that is not maxed switches the marker off.
    if (NuvraEngine::Obj<NuvraEngine::GameObject>(maxedMarker))
        maxedMarker->SetActive(maxed);
}

void UpgradeLevelMirror::SetDepthScale(float scale)
{
    NuvraEngine::Transform* transform = get_transform();
    const NuvraEngine::Vector3 current = transform->get_localScale();
    // x and y go back as they were read. The depth is set, not multiplied, so passing 2 twice
    // still gives 2.
    transform->set_localScale(NuvraEngine::Vector3(current.x, current.y, scale));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::UpgradeLevelMirror, "Game", "UpgradeLevelMirror", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(levelValue, kFieldPublic)
    VORPEX_FIELD(levelCharges, kFieldPublic)
    VORPEX_FIELD(castAnimation, kFieldPublic)
    VORPEX_FIELD(targetingKind, kFieldPublic)
    VORPEX_FIELD(knockback, kFieldPublic)
    VORPEX_FIELD(heavy, kFieldPublic)
    VORPEX_FIELD(bigShake, kFieldPublic)
    VORPEX_FIELD(pushback, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(maxed, kFieldPublic)
    VORPEX_FIELD(maxedMarker, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(ShowMaxed)
    VORPEX_METHOD(CopyFrom)
    VORPEX_METHOD(SetDepthScale)
VORPEX_END_CLASS()
