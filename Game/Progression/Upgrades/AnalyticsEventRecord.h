#pragma once
// AnalyticsEventRecord: the tally through which an upgrade's (kind 1) or a
// leveled upgrade's (kind 0) use goes to analytics; its owner gathers
// usageValue and sends it once.
//
//   AnalyticsEventRecord* usage = AnalyticsEventRecord::ForUpgrade(upgrade);
//   usage->usageValue += damage;
//   usage->Send();                    // nothing when it rounds to 0

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
class LeveledUpgrade;
class UpgradeEffect;

class AnalyticsEventRecord : public System::Object
{
    VORPEX_CLASS(AnalyticsEventRecord, System::Object)
public:
    static AnalyticsEventRecord* ForUpgrade(UpgradeEffect* upgrade);
    static AnalyticsEventRecord* ForLeveledUpgrade(LeveledUpgrade* entry);
    static AnalyticsEventRecord* Create(System::String* name, int32_t level, int32_t kind);
    void Send();

    float usageValue;
    System::String* eventName;
    int32_t eventLevel;
    int32_t eventKind;
};
} // namespace Game
