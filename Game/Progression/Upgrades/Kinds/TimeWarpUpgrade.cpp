/*
 * The time warp's factor and duration are worked out on each call from its own fields and from the
 * boost upgrade in the kind-2 collection. The boost is looked up through the upgrade manager each
 * time and nothing is cached, so gaining or losing it shows in the next read.
 */
#include "Game/Progression/Upgrades/Kinds/TimeWarpUpgrade.h"

#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
Kind2UpgradeCollection* Kind2()
{
    UpgradeManager* manager = UpgradeManager::get_Instance();
    return NuvraEngine::Obj<UpgradeManager>(manager) ? manager->kind2Upgrades : nullptr;
}

// Null covers a missing manager, collection or boost as well as an inactive boost, so callers need
// one test.
TimeWarpBoostUpgrade* ActiveBoost()
{
    Kind2UpgradeCollection* kind2 = Kind2();
    TimeWarpBoostUpgrade* boost = kind2 != nullptr ? kind2->upgrade23 : nullptr;
    return boost != nullptr && boost->IsActive() ? boost : nullptr;
}
} // namespace

void TimeWarpBoostUpgrade::ManagedConstructor()
{
    UpgradeEffect::ManagedConstructor();
    timeFactor = 0.2f;
    extraDuration = 0.066f;
}

float TimeWarpUpgrade::GetFactor()
{
    TimeWarpBoostUpgrade* boost = ActiveBoost();
    return boost != nullptr ? boost->timeFactor : timeFactor;
}

float TimeWarpUpgrade::GetTimeScaleFactor()
{
    Kind2UpgradeCollection* kind2 = Kind2();
    // A factor of 1 leaves the multiplied time scale as it was.
    if (!IsActive() || kind2 == nullptr || !kind2->get_RunFlagB())
        return 1.0f;
    return GetFactor();
}

// The boost adds to the duration: 1.0 with an extra 0.066 gives 1.066. Whether this upgrade itself
// is active is not checked.
float TimeWarpUpgrade::GetDuration()
{
    TimeWarpBoostUpgrade* boost = ActiveBoost();
    return duration + (boost != nullptr ? boost->extraDuration : 0.0f);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::TimeWarpBoostUpgrade, "Game", "TimeWarpBoostUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(timeFactor, kFieldPublic)
    VORPEX_FIELD(extraDuration, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TimeWarpUpgrade, "Game", "TimeWarpUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(timeFactor, kFieldPublic)
    VORPEX_FIELD(duration, kFieldPublic)
    VORPEX_FIELD(instance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(count, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(GetTimeScaleFactor)
    VORPEX_METHOD(GetFactor)
    VORPEX_METHOD(GetDuration)
VORPEX_END_CLASS()
