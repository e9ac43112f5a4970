/*
 * Decides when a progression condition opens, and opens it at most once per object while the flag
 * stays set. TryUnlock first rejects a condition that is already open or disabled, then tries the
 * level rule, then the statistics as a sum or one by one. The first rule that holds goes through
 * Unlock, which sets the flag and tells the listeners.
 */
#include "Game/Progression/Unlocks/UnlockCondition.h"

#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/World/Stats/StatReference.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
void UnlockCondition::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    enabled = true;
    // A negative sum threshold means none is set, so a summed rule never opens until data supplies
    // one of 0 or more.
    sumThreshold = -1;
    stats = Nuvra::Vorpex::New<StatList>();
}

bool UnlockCondition::TryUnlock(bool byLevel)
{
    DevConsole* console = DevConsole::get_Instance();
    const bool switchedOff = NuvraEngine::Obj<DevConsole>(console) && console->DisableUnlockChecks;
    if (unlocked || disabledBits != 0 || !enabled || switchedOff)
        return false;
    const int32_t level = GameFlowController::get_CurrentLevel();
    const int32_t threshold = secondLevelThreshold != 0 ? secondLevelThreshold : levelThreshold;
    // Reaching the threshold is enough: with threshold 3, level 2 fails (3 < 3) and level 3 passes
    // (3 < 4). A threshold of 0 or less turns this rule off.
    if (byLevel && threshold > 0 && threshold < level + 1)
    {
        Unlock();
        return true;
    }
    // The statistics count only on their own level, or in category 1.
    if (!((levelThreshold > 0 && levelThreshold == level) || category == 1) || blocking)
        return false;
    const int32_t count = stats != nullptr ? stats->GetCount() : 0;
    if (useSum)
    {
        if (requiredKind != kAboveKind || sumThreshold < 0)
            return false;
        // Summed in 64 bits so that several large statistics cannot overflow; null entries are
        // skipped.
        int64_t sum = 0;
        for (int32_t at = 0; at < count; ++at)
            if (StatReference* stat = (*stats)[at])
                sum += stat->GetValue(category);
        // Strictly above: with threshold 10, values 4 and 6 stay locked, 4 and 7 open.
        if (sum <= sumThreshold)
            return false;
        Unlock();
        return true;
    }
    // One statistic above its own target is enough; a negative target rules its entry out.
    for (int32_t at = 0; at < count; ++at)
    {
        StatReference* stat = (*stats)[at];
        if (stat != nullptr && stat->comparison == kAboveKind && stat->target >= 0 &&
            stat->GetValue(category) > stat->target)
        {
            Unlock();
            return true;
        }
    }
    return false;
}

void UnlockCondition::Unlock()
{
    if (unlocked || disabledBits != 0)
        return;
    // Set before the listeners run, so a listener that calls back in finds the condition already
    // open.
    unlocked = true;
    if (Unlocked != nullptr)
        Unlocked->DynamicInvoke(nullptr);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::UnlockedHandler, "Game", "UnlockedHandler", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::UnlockCondition, "Game", "UnlockCondition", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(unlocked, kFieldPublic)
    VORPEX_FIELD(disabledBits, kFieldPublic)
    VORPEX_FIELD(enabled, kFieldPublic)
    VORPEX_FIELD(levelThreshold, kFieldPublic)
    VORPEX_FIELD(secondLevelThreshold, kFieldPublic)
    VORPEX_FIELD(category, kFieldPublic)
    VORPEX_FIELD(blocking, kFieldPublic)
    VORPEX_FIELD(useSum, kFieldPublic)
    VORPEX_FIELD(requiredKind, kFieldPublic)
    VORPEX_FIELD(sumThreshold, kFieldPublic)
    VORPEX_FIELD(stats, kFieldPublic)
    VORPEX_FIELD(Unlocked, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(TryUnlock)
    VORPEX_METHOD(Unlock)
VORPEX_END_CLASS()
