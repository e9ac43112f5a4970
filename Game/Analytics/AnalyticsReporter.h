#pragma once
// The analytics reporter as the game core reaches it: debug actions ask it
// to stop reporting. The reporter itself comes with analytics; until then
// the request goes to the analytics services (ignored by default, counted
// in tests).

#include <cstdint>

namespace System
{
class Object;
class String;
}

namespace Game
{
class AnalyticsServices
{
public:
    virtual ~AnalyticsServices() = default;
    virtual void SuppressReporting() {}
    // Whether play is on a gamepad, reported when a gamepad comes into use.
    virtual void SetGamepadFlag(bool) {}
    // Goal reports: (group, id, tier, hard only), and an offered objective
    // (character, id, group, hard only, value).
    virtual void ReportGoal(int32_t, int32_t, int32_t, bool) {}
    virtual void ReportGoalCompleted(int32_t, int32_t, int32_t, bool) {}
    virtual void ReportObjectiveOffered(int32_t, int32_t, int32_t, bool, int32_t) {}
    // An objective still assigned when its panel went: (character, id,
    // group, hard only, completed).
    virtual void ReportObjectiveOutcome(int32_t, int32_t, int32_t, bool, bool) {}
    // The damage an upgrade-placed object dealt in its lifetime (item, damage).
    virtual void ReportPlacedDamage(System::String*, int32_t) {}
    // An upgrade taken from a pickup (upgrade id, rarity).
    virtual void ReportUpgradePickup(System::String*, int32_t) {}
    // --- The flow's sequences: a run's end and a rebuilt combat room.
    virtual void ReportRunEnd() {}
    virtual void ReportRoomRebuilt() {}
    // --- The shops: one more shop offer priced in currency 1.
    virtual void CountShopOffer() {}
    // An offer bought: the report of its payment type (0, 1 or 2).
    virtual void ReportPurchase(int32_t, System::Object*) {}
    // --- Ranks: a rank reward reached for the first time (character, reward
    // index, the reward, on difficulty 2) and a character it unlocked.
    virtual void ReportRewardReached(int32_t, int32_t, System::Object*, bool) {}
    virtual void ReportCharacterUnlocked(int32_t) {}
    // The tutorial's step and stage numbers, and an event sent once per id.
    virtual void ReportStepEvent(int32_t) {}
    virtual void ReportOnce(System::String*) {}
};
AnalyticsServices& GetAnalyticsServices();
AnalyticsServices* SetAnalyticsServices(AnalyticsServices* services);

class AnalyticsReporter
{
public:
    static void SuppressReporting() { GetAnalyticsServices().SuppressReporting(); }
    static void SetGamepadFlag(bool used) { GetAnalyticsServices().SetGamepadFlag(used); }
    static void ReportGoal(int32_t group, int32_t id, int32_t tier, bool hardOnly)
    {
        GetAnalyticsServices().ReportGoal(group, id, tier, hardOnly);
    }
    static void ReportGoalCompleted(int32_t group, int32_t id, int32_t tier, bool hardOnly)
    {
        GetAnalyticsServices().ReportGoalCompleted(group, id, tier, hardOnly);
    }
    static void ReportObjectiveOffered(int32_t character, int32_t id, int32_t group, bool hardOnly, int32_t value)
    {
        GetAnalyticsServices().ReportObjectiveOffered(character, id, group, hardOnly, value);
    }
    static void ReportObjectiveOutcome(int32_t character, int32_t id, int32_t group, bool hardOnly, bool completed)
    {
        GetAnalyticsServices().ReportObjectiveOutcome(character, id, group, hardOnly, completed);
    }
    // --- The flow's sequences.
    static void ReportUpgradePickup(System::String* upgradeId, int32_t rarity)
    {
        GetAnalyticsServices().ReportUpgradePickup(upgradeId, rarity);
    }
    static void ReportRunEnd() { GetAnalyticsServices().ReportRunEnd(); }
    static void ReportRoomRebuilt() { GetAnalyticsServices().ReportRoomRebuilt(); }
    static void CountShopOffer() { GetAnalyticsServices().CountShopOffer(); }
    static void ReportPurchase(int32_t paymentType, System::Object* offer)
    {
        GetAnalyticsServices().ReportPurchase(paymentType, offer);
    }
    static void ReportRewardReached(int32_t character, int32_t index, System::Object* reward, bool hard)
    {
        GetAnalyticsServices().ReportRewardReached(character, index, reward, hard);
    }
    static void ReportCharacterUnlocked(int32_t character) { GetAnalyticsServices().ReportCharacterUnlocked(character); }
    static void ReportStepEvent(int32_t number) { GetAnalyticsServices().ReportStepEvent(number); }
    static void ReportOnce(System::String* id) { GetAnalyticsServices().ReportOnce(id); }
};
} // namespace Game
