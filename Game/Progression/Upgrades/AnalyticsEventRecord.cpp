/*
 * Turns a gathered use tally into one analytics report. The factories fix the name, level and kind
 * from the upgrade, the owner adds to usageValue, and Send rounds the tally and passes it to the
 * upgrade neighbours' service.
 */
#include "Game/Progression/Upgrades/AnalyticsEventRecord.h"

#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/Upgrades/UpgradeNeighbours.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"

#include <cmath>

namespace Game
{
AnalyticsEventRecord* AnalyticsEventRecord::Create(System::String* name, int32_t level, int32_t kind)
{
    AnalyticsEventRecord* record = Nuvra::Vorpex::New<AnalyticsEventRecord>();
    record->eventName = name;
    record->eventLevel = level;
    record->eventKind = kind;
    return record;
}

AnalyticsEventRecord* AnalyticsEventRecord::ForUpgrade(UpgradeEffect* upgrade)
{
    // An upgrade's rarity fills the level field here, but Send reports level 0 for kind 1.
    return Create(upgrade->id, upgrade->rarity, 1);
}

AnalyticsEventRecord* AnalyticsEventRecord::ForLeveledUpgrade(LeveledUpgrade* entry)
{
    return Create(entry->id, entry->level, 0);
}

void AnalyticsEventRecord::Send()
{
    if (eventKind != 0 && eventKind != 1)
        return;
    // Under the default rounding mode halves go to the even number: 0.5 gives 0 and is dropped,
    // 1.5 gives 2.
    const int32_t value = static_cast<int32_t>(std::nearbyint(usageValue));
    // The reporter drops empty tallies.
    if (value <= 0)
        return;
    // The tally is not cleared, so a second call would report it again.
    GetUpgradeNeighbours().ReportItemUsage(eventName, eventKind == 0 ? eventLevel : 0, value, eventKind);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::AnalyticsEventRecord, "Game", "AnalyticsEventRecord", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(usageValue, kFieldPublic)
    VORPEX_FIELD(eventName, kFieldPublic)
    VORPEX_FIELD(eventLevel, kFieldPublic)
    VORPEX_FIELD(eventKind, kFieldPublic)
VORPEX_END_CLASS()
