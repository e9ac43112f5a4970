#pragma once
// AnalyticsReporter: the game-side front of analytics. One persistent
// component turns game events (floors, rooms, run ends, offers, character
// records, tutorial steps) into hierarchical design events of the client,
// keeps the play period's and the floor's counters for the summaries, and a
// saved list of ids reported only once per install. Reporting can be
// switched off for the rest of the run or paused.
//
//   if (AnalyticsReporter* reporter = AnalyticsReporter::get_Instance())
//       reporter->ReportFloorStarted();
//
// Older callers reach the reporter through the static forwarders below and
// the AnalyticsServices seam, which the reporter answers once installed
// (null answers before). Which operation answers which forwarder:
//
//   forwarder / service member            reporter operation
//   SuppressReporting                     SuppressReportingNow
//   SetGamepadFlag                        set_InputFlag
//   ReportGoal (group, id, tier, hard)    ReportCharacterRecord (current character, id, group, hard)
//   ReportGoalCompleted                   ReportCharacterRecordShort (same arguments)
//   ReportObjectiveOffered                ReportCharacterRecord (character, id, group, hard)
//   ReportObjectiveOutcome                ReportCharacterRecordFlag (..., completed)
//   ReportPlacedDamage (name, value)      ReportRecordedAmount
//   ReportUpgradePickup (id, rarity)      ReportNamedValue
//   ReportRunEnd                          ReportPeriodSummary (the end-of-run sequences)
//   ReportRoomRebuilt                     ReportRoomCleared
//   ReportStage                           none yet: answered neutrally
//   CountShopOffer                        CountType1OfferMade
//   ReportRewardReached                   ReportCharacterRank
//   ReportCharacterUnlocked               ReportCharacterChoice
//   ReportStepEvent                       ReportFunnelStep
//   ReportOnce                            ReportOnceId
// A caller that adds a member to AnalyticsServices adds its row here.

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace System
{
class Object;
class String;
} // namespace System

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
    // A room card's choice: the upgrade kind's name and whether the first
    // choice was taken; the card kind's name and whether it was declined.
    virtual void ReportUpgradeChoice(System::String*, bool) {}
    virtual void ReportCardChoice(System::String*, bool) {}
    // An upgrade bought at a station (upgrade id).
    virtual void ReportUpgradeEvent(System::String*) {}
    // A tapped upgrade choice card's upgrade.
    virtual void ReportUpgradePicked(System::String*) {}
    // --- The flow's sequences: a run's end and a rebuilt combat room.
    virtual void ReportRunEnd() {}
    // A stage of a set-piece fight reached (the arena fight's start is 1).
    virtual void ReportStage(int32_t) {}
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
    // An achievement unlocked (its name, its kind).
    virtual void ReportAchievementUnlocked(System::String*, int32_t) {}
    // The funnel's flag: a cut-scene the flow counts on was skipped.
    virtual void ReportFunnelFlag(bool) {}
};
AnalyticsServices& GetAnalyticsServices();
AnalyticsServices* SetAnalyticsServices(AnalyticsServices* services);

// An offer of the offer pedestal as the reporter reads it.
struct ReportedOffer
{
    int32_t type = 0;
    int32_t kind = 0;
    int32_t amount = 0;
    int32_t price = 0;
};

// An entry of a level track as the reporter reads it: its kind, its value
// and the name of the object it holds.
struct ReportedTrackEntry
{
    int32_t kind = 0;
    int32_t value = 0;
    std::string heldName;
};

// What the reporter reads of the game. The base answers from the running
// game (flow controller, entity registry, progress tracker, achievement
// manager, developer console, save store); a test hands its own.
class ReporterReads
{
public:
    virtual ~ReporterReads() = default;
    virtual int32_t Difficulty();
    virtual int32_t CurrentLevel();
    virtual int32_t GameMode();
    virtual int32_t SelectedCharacter();
    // The statistic by id, category and character (-1: all characters).
    virtual int32_t Stat(const char* id, int32_t category, int32_t character);
    virtual bool KeepReporting();
    virtual bool SaveSwitch();
    virtual bool RoomFilter();
    virtual bool VariantFlag();
    // The current room's record: false without one. `live` is whether its
    // game object exists and is active in the hierarchy.
    struct RoomRead
    {
        int32_t kind = 0;
        int32_t tier = 0;
        int32_t index = 0;
        std::string name;
        bool live = false;
    };
    virtual bool CurrentRoom(RoomRead& room);
    // The current entry of the player's upgrade slot table: false without one.
    virtual bool CurrentUpgrade(std::string& name, int32_t& level);
    virtual int32_t CounterRecordCount();
    virtual int32_t AchievementCounter();
    virtual int32_t CharacterCount(int32_t character);
    virtual int32_t CountLimit();
    virtual int32_t TrackLevel(int32_t character);
    virtual int32_t Resource(int32_t kind);
    virtual bool CardsHeldOrUsed();
    virtual int32_t CardsUsed();
    virtual float TrackerTotal();
    virtual int32_t DaysSinceStart();
    // The save store, through its cache.
    virtual int32_t LoadInt(const std::string& key, int32_t fallback);
    virtual std::string LoadString(const std::string& key);
    virtual void SaveInt(const std::string& key, int32_t value);
    virtual void SaveString(const std::string& key, const std::string& value);
};

class AnalyticsReporter : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(AnalyticsReporter, NuvraEngine::ScriptBehaviour)
public:
    // --- Forwarders of the older callers (see the table above).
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
    static void ReportObjectiveOffered(int32_t character, int32_t id, int32_t group, bool hardOnly,
                                       int32_t value)
    {
        GetAnalyticsServices().ReportObjectiveOffered(character, id, group, hardOnly, value);
    }
    static void ReportObjectiveOutcome(int32_t character, int32_t id, int32_t group, bool hardOnly,
                                       bool completed)
    {
        GetAnalyticsServices().ReportObjectiveOutcome(character, id, group, hardOnly, completed);
    }
    static void ReportUpgradeChoice(System::String* kindName, bool first)
    {
        GetAnalyticsServices().ReportUpgradeChoice(kindName, first);
    }
    static void ReportCardChoice(System::String* kindName, bool declined)
    {
        GetAnalyticsServices().ReportCardChoice(kindName, declined);
    }
    static void ReportUpgradePickup(System::String* upgradeId, int32_t rarity)
    {
        GetAnalyticsServices().ReportUpgradePickup(upgradeId, rarity);
    }
    static void ReportUpgradeEvent(System::String* upgradeId) { GetAnalyticsServices().ReportUpgradeEvent(upgradeId); }
    static void ReportUpgradePicked(System::String* upgradeId) { GetAnalyticsServices().ReportUpgradePicked(upgradeId); }
    static void ReportRunEnd() { GetAnalyticsServices().ReportRunEnd(); }
    static void ReportStage(int32_t stage) { GetAnalyticsServices().ReportStage(stage); }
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
    static void ReportCharacterUnlocked(int32_t character)
    {
        GetAnalyticsServices().ReportCharacterUnlocked(character);
    }
    static void ReportStepEvent(int32_t number) { GetAnalyticsServices().ReportStepEvent(number); }
    static void ReportOnce(System::String* id) { GetAnalyticsServices().ReportOnce(id); }

    // Installs the reporter's answers in the analytics seam (once, at
    // class registration).
    static void InstallServices();

    // --- The instance -----------------------------------------------------------
    static AnalyticsReporter* get_Instance();
    static void ResetInstance() { Instance = nullptr; }
    void ManagedConstructor() override;
    void Awake();
    void Start();
    // What the reporter reads; the running game's answers unless a test set
    // its own (not owned).
    void SetReads(ReporterReads* reads) { m_Reads = reads; }

    static int32_t DifficultyNumber(int32_t difficulty);
    static int32_t RoomTierNumber(int32_t tier);
    static std::string WithAbandonMark(const std::string& x);
    std::string BuildEventName(const std::string& x);
    std::string ShortDifficultyName(int32_t difficulty);

    // --- Gate.
    bool IsReportingOff();
    void SuppressReportingNow();
    void SetReportingPaused(bool paused);

    // --- Name builders.
    std::string WithDifficulty(const std::string& x);
    std::string WithLevel(const std::string& x, bool bare = false);
    std::string WithRoom(const std::string& x);
    std::string WithPeriod(const std::string& x, bool bare = false);

    // --- State.
    void MarkDeath() { deathMarked = true; }
    void set_InputFlag(bool value) { inputFlag = value; }
    // Whether the tutorial is being played (again); a change logs a warning line.
    void SetTutorialFlag(bool value);
    bool tutorialFlag;
    void CountType1OfferMade();
    void AddCardKindCode(int32_t code);

    // --- Floors, rooms, periods.
    void ReportFloorStarted();
    void ReportPeriodStarted();
    void ReportRoomEntered();
    void ReportRoomCleared();
    void ReportRoomAbandoned();
    void ReportFloorCompleted(int32_t level, bool cardsHeldOrUsed, bool cardsUsed);
    void ReportRunAbandonedSummary(bool cardsHeldOrUsed, bool cardsUsed);
    void ReportCardKinds(bool abandoned);
    void ReportRunAbandoned();
    void ReportPeriodSummary();

    // --- Other reports.
    void ReportOfferTaken(const ReportedOffer& offer);
    void ReportType1OfferTaken(const ReportedOffer& offer);
    void ReportType2OfferPaid(const ReportedOffer& offer);
    void ReportSetback();
    void ReportPlayerDown(bool counted);
    void ReportMenuValue(int32_t value);
    void ReportDiscovery(const std::string& name, int32_t category);
    void ReportCharacterRecord(int32_t character, int32_t first, int32_t second, bool marked);
    void ReportCharacterRecordShort(int32_t character, int32_t first, int32_t second, bool marked);
    void ReportCharacterRecordFlag(int32_t character, int32_t first, int32_t second, bool marked, bool value);
    void ReportCharacterRank(int32_t character, int32_t index, const std::string& entry, bool hard);
    void ReportLevelCount(int32_t value);
    void ReportDifficultyChoice(int32_t difficulty);
    void ReportCharacterChoice(int32_t character);
    void ReportTrackLevelUp(int32_t level, const ReportedTrackEntry& entry, int32_t character);
    void ReportNamedValue(const std::string& text, int32_t value);
    void ReportFirstFind(const std::string& id);
    void ReportRecordedPair(const std::string& id, int32_t a, int32_t value);
    void ReportRecordedAmount(const std::string& id, int32_t value);
    void ReportLevelItem(const std::string& id, int32_t a);
    void ReportLevelMarkA();
    void ReportLevelMarkB();
    void ReportScreenChoice(const std::string& text, bool b);
    void ReportScreenOption(const std::string& text, bool b);
    void ReportKey(const std::string& key);
    void ReportCounterMilestone(int32_t n);
    void ReportFunnelStep(int32_t step);
    void ReportFunnelStepB(int32_t step);
    void ReportFunnelValue(int32_t value);
    void ReportFunnelCount(int32_t value);
    void ReportOnceId(const std::string& id);
    void ReportFunnelStage(int32_t n);
    void ReportFunnelFlag(bool b);

    void SaveReportedIds();
    void LoadReportedIds();

    // --- Settable properties.
    int32_t get_ValueSetting() { return valueSetting; }
    void set_ValueSetting(int32_t value) { valueSetting = value; }
    int32_t get_LastValue() { return lastValue; }
    bool get_Suppressed() { return suppressed; }
    bool get_Paused() { return paused; }
    int32_t get_SpendTotal() { return spendTotal; }
    bool get_InputFlag() { return inputFlag; }

    // --- State (the summaries read it) ---------------------------------------------
    bool runEndReported;
    bool deathMarked;
    bool setbackMarked;
    bool periodOpen;
    int32_t type1OffersMade;
    int32_t type1OffersTaken;
    int32_t choicesReported;
    int32_t cardKindCode;
    System::Collections::Generic::List<System::String*>* reportedIds;
    int32_t valueSetting;
    int32_t lastValue;
    bool suppressed;
    bool paused;
    int32_t roomStartStat26;
    int32_t roomStartStat27;
    int32_t roomStartStat28;
    int32_t roomStartStat29;
    int32_t spendTotal;
    bool inputFlag;

private:
    ReporterReads& Reads();
    void Send(const std::string& id, std::optional<float> value = std::nullopt);
    int32_t St(int32_t number, int32_t category = 3, int32_t character = -1);
    void SendRoomReports(const ReporterReads::RoomRead& room, bool abandoned);
    void SendSummary(bool abandoned, bool cardsHeldOrUsed, bool cardsUsed);

    ReporterReads* m_Reads = nullptr;
    static inline AnalyticsReporter* Instance = nullptr;
};
} // namespace Game
