// The analytics reporter in the running engine with the real save store and
// developer console: the gate, the number tables, the floor and abandoned
// summaries, report-once across a restart, the period summary's once-only
// rule, the older callers' seam, and a floor's reports through the client to
// a collector on 127.0.0.1.
#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Analytics/Client/AnalyticsJson.h"
#include "Game/Analytics/Client/AnalyticsParameterKeys.h"
#include "Game/Analytics/Client/AnalyticsQueue.h"
#include "Game/Analytics/Client/AnalyticsSdk.h"
#include "Game/Combat/Skills/LeveledUpgrade.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Progression/SaveStore.h"
#include "Tests/Game/Player/DashCourse.h"
#include "Tests/Game/Progression/ProgressArena.h"
#include "Tests/Support/Game/AnalyticsTestPlatform.h"
#include "Tests/Support/Game/FakeServices.h"
#include "Tests/Support/Game/GoldenList.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <map>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Keys = AnalyticsParameterKeys;
// Runs scenario functions inside the test arena, where each drives a reporter and writes what it
// sent as trace lines, and the tests then compare those lines with fixed texts. TableReads
// supplies the game state, so ids and values follow from numbers the scenario sets. In most
// scenarios the client never delivers: events pile up in the shared queue, and Sent takes them
// off, so each trace shows just the events since the previous call. CollectedFloor instead lets
// the client send to a local collector and traces what arrived. A trace line starts with the
// arena's frame number, 0 until a scenario steps frames.
constexpr const char* kFloorGolden = NUVRA_GAME_TEST_SOURCE "/Analytics/ReporterFloorGolden.txt";

// The game state the reporter reads, as a test sets it; the console and
// the save store stay the real ones.
struct TableReads : ReporterReads
{
    int32_t Difficulty() override { return difficulty; }
    int32_t CurrentLevel() override { return level; }
    int32_t GameMode() override { return mode; }
    int32_t SelectedCharacter() override { return character; }
    // Looks up the id joined with its category, such as kills/3. The character asked for is
    // ignored, and a stat that was not set reads as 0.
    int32_t Stat(const char* id, int32_t category, int32_t who) override
    {
        auto found = stats.find(std::string(id) + "/" + std::to_string(category));
        (void)who;
        return found != stats.end() ? found->second : 0;
    }
    bool VariantFlag() override { return false; }
    // Fills the room even when it answers false, so a caller has to go by the result.
    bool CurrentRoom(RoomRead& read) override
    {
        read = room;
        return hasRoom;
    }
    bool CurrentUpgrade(std::string& name, int32_t& upgradeLevel) override
    {
        name = "shot";
        upgradeLevel = 2;
        return true;
    }
    // This 4 is the value to expect behind discoveryCounter in the traces.
    int32_t CounterRecordCount() override { return 4; }
    // The same level for every track, which gives names such as Volley_3 in the death ids.
    int32_t TrackLevel(int32_t) override { return 3; }
    // The answer carries the kind asked for, so an event shows which resource was read:
    // moneyHeld=102 means kind 2.
    int32_t Resource(int32_t kind) override { return 100 + kind; }
    bool CardsHeldOrUsed() override { return false; }
    int32_t CardsUsed() override { return 0; }

    // Sets a stat by its place in the list below, so a loop can fill many at once: SetStat(10, 0)
    // stores 0 under floorShots/3. The number is not checked and has to stay within 0 to 11.
    void SetStat(int number, int32_t value, int32_t category = 3)
    {
        static const char* const ids[] = {
            "",          "kills",         "hitsTaken",  "floorMoney",  "floorHearts", "floorChests",
            "floorKeys", "floorUpgrades", "floorDrops", "floorDashes", "floorShots",  "floorPerfect"};
        stats[std::string(ids[number]) + "/" + std::to_string(category)] = value;
    }
    // For stats that have no place in the numbered list, such as floorTime and floorRoomKills.
    void SetStatId(const char* id, int32_t value, int32_t category = 3)
    {
        stats[std::string(id) + "/" + std::to_string(category)] = value;
    }

    // Difficulty 1 appears in the ids as diff2_Normal, since the reported number is one higher
    // than the game's.
    int32_t difficulty = 1;
    int32_t level = 1;
    // Mode 0 lets floor summaries through; scenarios set 1 to silence them.
    int32_t mode = 0;
    int32_t character = 0;
    bool hasRoom = true;
    // Room ids drop the first part of the name: Combat_Arena01 is reported as Arena01.
    RoomRead room{0, 1, 2, "Combat_Arena01", true};
    std::map<std::string, int32_t> stats;
};

// The design events queued since the last call, as "id" or "id=value",
// taken off the queue.
std::vector<std::string> Sent()
{
    std::vector<std::string> ids;
    AnalyticsQueue::State& queue = AnalyticsQueue::GetState();
    // Held events are read before those ready to send. Until a first delivery Design events wait
    // on the hold list, so looking at sendList alone would miss them.
    for (ItemList* list : {&queue.holdList, &queue.sendList})
    {
        for (const Item& item : *list)
        {
            if (item.category != AnalyticsCategory::Design)
                continue;
            // The id is used without a check, so every Design event must carry one; the value is
            // optional, and without it the text has no equals sign.
            const AnalyticsValue* id = item.Parameters->Find(Keys::Get(Keys::kEventId));
            const AnalyticsValue* value = item.Parameters->Find(Keys::Get(Keys::kValue));
            ids.push_back(id->ToText() + (value != nullptr ? "=" + value->ToText() : ""));
        }
        // The whole list goes, including the events of other categories skipped above, so nothing
        // of an earlier step shows up in a later trace.
        list->clear();
    }
    return ids;
}

// Writes one line per step, also when nothing was sent: the line then ends at the colon, which is
// how the scenarios show silence.
void TraceSent(const char* step)
{
    std::string line = step;
    line += ":";
    for (const std::string& id : Sent())
        line += " " + id;
    // The text is passed as an argument, not as the format, so a percent sign in an id could not
    // be taken for a placeholder.
    Trace("%s", line.c_str());
}

// Gives a reporter with fresh fields in place of the previous one, while the save store keeps its
// contents; the scenarios use this as a restart. The reporter works through the address of reads,
// so later changes to its fields take effect at once, and reads has to outlive the reporter's use.
// Start is left to the caller.
AnalyticsReporter* MakeReporter(TableReads& reads)
{
    AnalyticsReporter::ResetInstance();
    NuvraEngine::GameObject* object = NuvraEngine::GameObject::New(S("Reporter"));
    AnalyticsReporter* reporter = object->AddComponent<AnalyticsReporter>();
    reporter->SetReads(&reads);
    return reporter;
}

void GateAndTables(GameArena&)
{
    ProgressWorld world;
    AnalyticsTestPlatform platform;
    platform.playing = false;
    TableReads reads;
    AnalyticsReporter* reporter = MakeReporter(reads);
    DevConsole* console = DevConsole::get_Instance();
    // This switch overrides suppression, so it has to be off before the closed gate can be tested.
    console->KeepAnalytics = false;

    // Closed gate: nothing sent or counted; the state operations still work.
    reporter->SuppressReportingNow();
    // The repeated call shows that suppressing is not a toggle; the gate must still be closed for
    // the sends below.
    reporter->SuppressReportingNow();
    reporter->ReportFloorStarted();
    reporter->CountType1OfferMade();
    reporter->AddCardKindCode(10);
    reporter->ReportOnceId("closed");
    reporter->ReportCounterMilestone(10);
    // From here on come the state operations. The expected line has death, input and paused at 1,
    // while the offer, card and id counts stay 0 and no period is open.
    reporter->MarkDeath();
    reporter->set_InputFlag(true);
    reporter->SetReportingPaused(true);
    // Pausing twice leaves the reporter paused, so one call with false is enough to undo it below.
    reporter->SetReportingPaused(true);
    Trace("closed: offers %d cards %d ids %d death %d input %d paused %d period %d",
          reporter->type1OffersMade, reporter->cardKindCode, reporter->reportedIds->GetCount(),
          reporter->deathMarked ? 1 : 0, reporter->inputFlag ? 1 : 0, reporter->paused ? 1 : 0,
          reporter->periodOpen ? 1 : 0);
    TraceSent("closed sends");
    // The keep-reporting switch reports everything although suppressed.
    console->KeepAnalytics = true;
    // At this point the reporter is both suppressed and paused, and the event still goes out.
    reporter->ReportKey("k");
    TraceSent("kept");
    console->KeepAnalytics = false;
    reporter->SetReportingPaused(false);

    std::string numbers;
    // Writes two digits per value, the difficulty number and the room tier number: 0, 1 and 2 give
    // 11, 22 and 33, while 3 and -1 lie outside the tables and give 00.
    for (int32_t value : {0, 1, 2, 3, -1})
        numbers += std::to_string(AnalyticsReporter::DifficultyNumber(value)) +
                   std::to_string(AnalyticsReporter::RoomTierNumber(value)) + " ";
    Trace("numbers %s", numbers.c_str());

    // The fresh reporter for the tables below (the old one stays suppressed).
    reporter = MakeReporter(reads);
    // Four of the seven counts are reported: 49 as a plain number, 50 under its own word, and 100
    // and 200 as hundreds. 51, 99 and 150 stay silent.
    for (int32_t n : {49, 50, 51, 99, 100, 150, 200})
        reporter->ReportCounterMilestone(n);
    TraceSent("milestones");
    // One code for each of the four names: 0 gives None, 2 gives 0_2, 110 gives DoubleTriple and
    // 111 gives All.
    for (int32_t code : {0, 2, 110, 111})
    {
        reporter->cardKindCode = code;
        reporter->ReportCardKinds(false);
    }
    TraceSent("card kinds");
    // These calls must send nothing: a pair with 0 as its last number, a negative amount, a
    // discovery with count 0, and a cleared room of kind 1.
    reporter->ReportRecordedPair("mine", 2, 0);
    reporter->ReportRecordedAmount("mine", -3);
    reporter->ReportDiscovery("well", 0);
    reads.room.kind = 1;
    reporter->ReportRoomCleared();
    // Put back so that later reports see the default room again.
    reads.room.kind = 0;
    TraceSent("nothing");
    // With a count above 0 the same call sends four ids.
    reporter->ReportDiscovery("well", 2);
    TraceSent("discovery");
}

void Summaries(GameArena&)
{
    ProgressWorld world;
    AnalyticsTestPlatform platform;
    platform.playing = false;
    TableReads reads;
    AnalyticsReporter* reporter = MakeReporter(reads);
    // Sets numbers 1 to 10 to 1 each, so the reported total tells how many stats were added up.
    // Number 11, floorPerfect, is left unset and reads 0.
    for (int i = 1; i <= 10; ++i)
        reads.SetStat(i, 1);
    // A value no other stat has, so the 77 in the traces can only be the floor time.
    reads.SetStatId("floorTime", 77);

    reporter->ReportFloorStarted();
    // Throws away the events of the floor's start, so the next line holds the summary alone.
    Sent();
    reporter->ReportFloorCompleted(1, true, false);
    TraceSent("floor, no type-1 offers");

    // 2 taken of 4 made has to be reported as 0.5.
    reporter->type1OffersMade = 4;
    reporter->type1OffersTaken = 2;
    // With floorShots at 0 the perfect id must disappear, which is why the filter below still
    // looks for it.
    reads.SetStat(10, 0);
    // Character 3 is the one whose summary adds the leveling ids.
    reads.character = 3;
    reporter->ReportFloorCompleted(1, false, false);
    const std::vector<std::string> character3 = Sent();
    std::string picked;
    // Keeps only the ids that depend on the values just changed, so the expected text stays short.
    for (const std::string& id : character3)
        if (id.find("leveling:") != std::string::npos || id.find("offersTaken") != std::string::npos ||
            id.find("perfect") != std::string::npos)
            picked += " " + id;
    Trace("character 3, 2 of 4 taken, St10 0:%s", picked.c_str());

    // More taken than made would give 6 / 4 = 1.5; the report limits it to 1.
    reporter->type1OffersTaken = 6;
    reads.character = 0;
    reporter->ReportRunAbandonedSummary(false, false);
    // Emptied first, or the ids picked for character 3 would appear in this line as well.
    picked.clear();
    for (const std::string& id : Sent())
        if (id.find("summary:total") != std::string::npos || id.find("summary:kills") != std::string::npos ||
            id.find("offersTaken") != std::string::npos || id.find("summary:time") != std::string::npos)
            picked += " " + id;
    Trace("abandoned, 6 of 4 taken:%s", picked.c_str());

    // In this mode neither the completed nor the abandoned floor summary is sent, although the
    // stats and offer counts are still in place.
    reads.mode = 1;
    reporter->ReportFloorCompleted(1, false, false);
    reporter->ReportRunAbandonedSummary(false, false);
    TraceSent("game mode 1");
}

void PeriodsAndOnce(GameArena&)
{
    ProgressWorld world;
    AnalyticsTestPlatform platform;
    platform.playing = false;
    TableReads reads;
    reads.mode = 1; // no floor summaries in the way
    AnalyticsReporter* reporter = MakeReporter(reads);

    // Starting a floor opens the period that the summary below reports and closes.
    reporter->ReportFloorStarted();
    reporter->MarkDeath();
    reporter->set_InputFlag(true);
    // Clears the queue after the death mark and input flag are set, so the next trace is purely
    // the summary.
    Sent();
    reporter->ReportPeriodSummary();
    TraceSent("summary");
    // The period is closed by now, so this call has to stay silent.
    reporter->ReportPeriodSummary();
    TraceSent("second summary");
    reporter->ReportFloorStarted();
    // A room is entered so that abandoning the run has room values to report ahead of the period
    // summary.
    reporter->ReportRoomEntered();
    Sent();
    // Sends the room's values with the abandoned prefix and then the period summary itself. The
    // death values are back to 0 because a new period began, while the input flag is still
    // reported as 1.
    reporter->ReportRunAbandoned();
    TraceSent("abandoned");
    // Abandoning has already closed the period, so no second summary may follow.
    reporter->ReportPeriodSummary();
    TraceSent("summary after abandon");
    reporter->ReportFloorStarted();
    Sent();
    reporter->ReportPeriodSummary();
    // Without a death the summary has six ids; the first one above had eight, as a death adds
    // deathAt and deathSetback.
    Trace("new floor opens a period: %zu sends", Sent().size());

    // Report once: saved at once, silent after a restart with the switch on.
    reporter->ReportOnceId("hint");
    reporter->ReportOnceId("hint");
    TraceSent("once twice");
    // The default of -1 would show a count that was never written, which 0 could not.
    Trace("stored count %d, [0] %s", SaveStore::GetInt(S("analyticsOnceCount"), -1, false),
          Utf8(SaveStore::GetString(S("analyticsOnce[0]"), false)).c_str());
    reporter = MakeReporter(reads);
    // Start brings back the stored ids; with them the new reporter knows hint was already sent and
    // stays silent.
    reporter->Start();
    reporter->ReportOnceId("hint");
    TraceSent("after restart, saving on");
    // With saving off, Start does not bring back the stored ids, so hint goes out again.
    DevConsole::get_Instance()->SaveProgress = false;
    reporter = MakeReporter(reads);
    reporter->Start();
    reporter->ReportOnceId("hint");
    reporter->ReportOnceId("other");
    // The second call is silent even without saving, since the reporter still remembers ids in
    // memory for as long as it lives.
    reporter->ReportOnceId("other");
    TraceSent("after restart, saving off");
    // The count stays 1: other was sent but not written to the store.
    Trace("stored count still %d", SaveStore::GetInt(S("analyticsOnceCount"), -1, false));
}

// Every older caller's forwarder reaches its operation through the
// installed seam; another test's recording fake is not disturbed.
void SeamForwarders(GameArena&)
{
    ProgressWorld world;
    AnalyticsTestPlatform platform;
    platform.playing = false;
    TableReads reads;
    // The static forwarders go through the installed services, so without this call they would not
    // lead to the reporter.
    AnalyticsReporter::InstallServices();
    AnalyticsReporter* reporter = MakeReporter(reads);
    // Called directly here, and the next line checks that get_Instance then answers with this
    // reporter.
    reporter->Awake();
    Trace("instance %d", AnalyticsReporter::get_Instance() == reporter ? 1 : 0);
    // The 5 is padded to three digits and true adds the hard prefix, giving hard_005_7.
    AnalyticsReporter::ReportGoal(5, 7, 1, true);
    TraceSent("goal");
    AnalyticsReporter::ReportGoalCompleted(5, 7, 1, false);
    TraceSent("goal completed");
    // The two numbers come in the other order than in ReportGoal, yet the id is again 005_7.
    AnalyticsReporter::ReportObjectiveOffered(2, 7, 5, false, 0);
    TraceSent("offered");
    AnalyticsReporter::ReportObjectiveOutcome(2, 7, 5, false, true);
    TraceSent("outcome");
    // Goes through the services object itself, the way a caller without the static forwarder
    // would.
    GetAnalyticsServices().ReportPlacedDamage(S("field"), 12);
    TraceSent("placed damage");
    AnalyticsReporter::ReportUpgradePickup(S("relic02"), 3);
    TraceSent("pickup");
    // The name id carries a 2_ in front of Arena01 here, unlike the one sent when a run is
    // abandoned.
    AnalyticsReporter::ReportRoomRebuilt();
    TraceSent("room rebuilt");
    // Only raises a counter and sends nothing, so the counter is traced instead of the queue.
    AnalyticsReporter::CountShopOffer();
    Trace("shop offer counted %d", reporter->type1OffersMade);
    AnalyticsReporter::ReportRewardReached(1, 0, nullptr, true);
    TraceSent("reward");
    AnalyticsReporter::ReportCharacterUnlocked(2);
    TraceSent("unlocked");
    AnalyticsReporter::ReportStepEvent(6);
    TraceSent("step");
    AnalyticsReporter::ReportOnce(S("popup"));
    TraceSent("once");
    // Opens a period, so that the run end below has one to close.
    reporter->ReportFloorStarted();
    Sent();
    AnalyticsReporter::ReportRunEnd();
    Trace("run end closes the period %d", reporter->periodOpen ? 0 : 1);
    Sent();
    AnalyticsReporter::SetGamepadFlag(true);
    // Comes after the forwarders whose events are traced, because a suppressed reporter would send
    // none of them.
    AnalyticsReporter::SuppressReporting();
    Trace("gamepad %d suppressed %d", reporter->inputFlag ? 1 : 0, reporter->suppressed ? 1 : 0);

    FakeAnalytics fake;
    // Keeps the services that were installed, to be put back below.
    AnalyticsServices* previous = SetAnalyticsServices(&fake);
    AnalyticsReporter::ReportStepEvent(9);
    Trace("fake installed: reporter sends %zu", Sent().size());
    // Has to happen before the function returns: fake is a local object, and the seam would
    // otherwise keep pointing at it.
    SetAnalyticsServices(previous);
}

// A floor through the client: started, two rooms entered and cleared, an
// offer taken, the floor completed, the run abandoned; the collector
// receives the design ids and values in order.
void CollectedFloor(GameArena&)
{
    ProgressWorld world;
    AnalyticsTestPlatform platform;
    AnalyticsCollector collector("game", "secret");
    // Points the client at the local collector before the wait below lets it run.
    platform.settings->collectorHost = collector.Host();
    // Shortens the wait between batches so the scenario finishes quickly.
    platform.settings->submitInterval = 0.1f;
    AnalyticsSdk::get_Settings();
    // The floor starts only once the client has made its first delivery; before that, Design
    // events would be held back. If it never starts, the extra trace line makes the comparison
    // fail with a readable reason.
    if (!platform.StepUntil([&] { return AnalyticsQueue::GetState().started; }))
        Trace("client did not start");

    TableReads reads;
    AnalyticsReporter* reporter = MakeReporter(reads);
    reads.SetStatId("floorTime", 40);
    reporter->ReportFloorStarted();
    for (int room = 0; room < 2; ++room)
    {
        // Each room gets its own name and kill count, 3 and then 6, so the two sets of room events
        // can be told apart in the recorded list.
        reads.room.name = room == 0 ? "Combat_Hall" : "Combat_Pit";
        reporter->ReportRoomEntered();
        reads.SetStatId("floorRoomKills", 3 * (room + 1));
        reporter->ReportRoomCleared();
    }
    reporter->ReportOfferTaken(ReportedOffer{0, 2, 1, 0});
    reads.SetStatId("kills", 9);
    reporter->ReportFloorCompleted(1, false, false);
    reporter->ReportRunAbandoned();

    size_t expected = 0;
    if (!platform.StepUntil(
            [&]
            {
                // Set to 0 on each poll, since all batches are counted again every time.
                expected = 0;
                for (const AnalyticsCollector::Batch& batch : collector.Batches())
                    if (batch.route == "design")
                        expected += 1;
                // A batch must have arrived, nothing may be left to send, and no request may be
                // open. Stopping at the first batch alone could miss events still waiting for the
                // next one.
                return expected > 0 && AnalyticsQueue::GetState().sendList.empty() &&
                       !AnalyticsQueue::GetState().sending;
            }))
        Trace("design batch not delivered");
    for (const AnalyticsCollector::Batch& batch : collector.Batches())
    {
        if (batch.route != "design")
            continue;
        // Kept in a named variable because the loop below walks the list it owns; a temporary
        // could be gone before the loop ran.
        const AnalyticsValue body = AnalyticsJson::Parse(batch.body);
        for (const AnalyticsValue& table : *body.list)
        {
            const AnalyticsValue* id = table.table->Find(Keys::Get(Keys::kEventId));
            const AnalyticsValue* value = table.table->Find(Keys::Get(Keys::kValue));
            // The joined text is a temporary that lives until the end of the whole statement, so
            // its pointer is still valid inside Trace.
            Trace("%s%s", id->text.c_str(), value != nullptr ? ("=" + value->ToText()).c_str() : "");
        }
    }
}

class AnalyticsReporterTests : public CoreArenaTest
{
};

TEST_F(AnalyticsReporterTests, TheClosedGateSendsAndCountsNothingAndTheTablesMapTheirValues)
{
    const ArenaRun run = Run(&GateAndTables);
    // Checked before the trace: a run that ended badly would only give a confusing list
    // difference, and its log is printed here.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 closed: offers 0 cards 0 ids 0 death 1 input 1 paused 1 period 0",
        "0 closed sends:",
        "0 kept: key:k",
        "0 numbers 11 22 33 00 00 ",
        "0 milestones: milestone:049 milestone:fifty milestone:hundreds:0100 milestone:hundreds:0200",
        "0 card kinds: diff2_Normal:floor1:summary:cardKinds0_None=1 "
        "diff2_Normal:floor1:summary:cardKinds0_2=1 "
        "diff2_Normal:floor1:summary:cardKinds2_DoubleTriple=1 diff2_Normal:floor1:summary:cardKinds3_All=1",
        "0 nothing:",
        "0 discovery: discovery:A_well discoveryLifetime:A_well=0 discoveryCounter:A_well=4 "
        "discoveryDiff2_Normal:A_well",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

TEST_F(AnalyticsReporterTests, FloorAndAbandonedSummariesFollowTheirConditions)
{
    const ArenaRun run = Run(&Summaries);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 4u) << ::testing::PrintToString(run.m_Trace);
    const std::string& floor = run.m_Trace[0];
    // F1 leaves St7 out: nine of the ten ones; F12 with St10 > 0; no ratio.
    EXPECT_NE(floor.find(" diff2_Normal:floor1:summary:total=9 "), std::string::npos) << floor;
    // The id is sent because floorShots is 1; its value is 0 because floorPerfect was never set.
    EXPECT_NE(floor.find(" diff2_Normal:floor1:summary:perfect=0 "), std::string::npos) << floor;
    EXPECT_EQ(floor.find("offersTaken"), std::string::npos) << floor;
    // The default character has no leveling ids; only the next line, with character 3, shows them.
    EXPECT_EQ(floor.find("leveling:"), std::string::npos) << floor;
    // The blanks around the text make it match a whole entry, so a longer id or a value such as 10
    // does not pass.
    EXPECT_NE(floor.find(" diff2_Normal:summary:cardsHeldOrUsed:floor1=1 "), std::string::npos) << floor;
    EXPECT_NE(floor.find(" diff2_Normal:summary:moneyHeld:floor1=102 "), std::string::npos) << floor;
    EXPECT_EQ(run.m_Trace[1], "0 character 3, 2 of 4 taken, St10 0: diff2_Normal:leveling:runLevel:floor1=0 "
                              "diff2_Normal:leveling:level:floor1=0 diff2_Normal:leveling:xp:floor1=0 "
                              "diff2_Normal:leveling:picks:floor1=0 diff2_Normal:leveling:spend:floor1=0 "
                              "diff2_Normal:leveling:rerolls:floor1=0 diff2_Normal:leveling:skips:floor1=0 "
                              "diff2_Normal:summary:offersTaken:floor1=0.5");
    // The abandoned summary: F1 with its own text, F2 without the level,
    // the ratio capped at 1, F39 exactly the floor summary's id.
    EXPECT_EQ(run.m_Trace[2],
              "0 abandoned, 6 of 4 taken: abandoned:diff2_Normal:floor1:summary:total=8 "
              "abandoned:diff2_Normal:summary:kills=1 abandoned:diff2_Normal:floor1:summary:offersTaken=1 "
              "diff2_Normal:summary:time:floor1=77");
    // Without a blank at the end, so that it also matches as the last entry of the line.
    EXPECT_NE(floor.find(" diff2_Normal:summary:time:floor1=77"), std::string::npos) << floor;
    EXPECT_EQ(run.m_Trace[3], "0 game mode 1:");
}

TEST_F(AnalyticsReporterTests, PeriodSummariesSendOnceAndReportOnceIdsSurviveARestartOnlyWhenSaved)
{
    const ArenaRun run = Run(&PeriodsAndOnce);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 summary: diff2_Normal:period:choices=0 diff2_Normal:period:death:Volley=1 "
        "diff2_Normal:period:death=1 "
        "diff2_Normal:period:deathTrack:Volley_3=1 diff2_Normal:period:deathAt:Volley_3 "
        "diff2_Normal:period:deathSetback=0 diff2_Normal:period:setback=0 inputUsed=1",
        "0 second summary:",
        "0 abandoned: abandoned:diff2_Normal:floor1:roomKills:tier2_Standard=0 "
        "abandoned:diff2_Normal:floor1:roomHits:tier2_Standard=0 "
        "abandoned:diff2_Normal:floor1:roomTime:tier2_Standard=0 "
        "abandoned:diff2_Normal:floor1:roomTimeByName:Arena01=0 abandoned:diff2_Normal:roomDrops:floor1=0 "
        "diff2_Normal:period:choices=0 diff2_Normal:period:death:Volley=0 diff2_Normal:period:death=0 "
        "diff2_Normal:period:deathTrack:Volley_3=0 diff2_Normal:period:setback=0 inputUsed=1",
        "0 summary after abandon:",
        "0 new floor opens a period: 6 sends",
        "0 once twice: funnel:plain:once:hint:seen",
        "0 stored count 1, [0] hint",
        "0 after restart, saving on:",
        "0 after restart, saving off: funnel:plain:once:hint:seen funnel:plain:once:other:seen",
        "0 stored count still 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

TEST_F(AnalyticsReporterTests, EveryOlderForwarderReachesItsOperationThroughTheInstalledSeam)
{
    const ArenaRun run = Run(&SeamForwarders);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 instance 1",
        "0 goal: character:Volley:record:hard_005_7 character:Volley:recordTotal:hard_005_7=0 "
        "character:Volley:recordCount:hard_005_7=0",
        "0 goal completed: character:Volley:recordDone:005_7",
        "0 offered: character:Companion:record:005_7 character:Companion:recordTotal:005_7=0 "
        "character:Companion:recordCount:005_7=0",
        "0 outcome: character:Companion:recordFlag:005_7=1",
        "0 placed damage: diff2_Normal:recordedAmount:field=12",
        "0 pickup: diff2_Normal:floor1:pickup:relic02_3",
        "0 room rebuilt: diff2_Normal:floor1:roomKills:tier2_Standard=0 "
        "diff2_Normal:floor1:roomHits:tier2_Standard=0 "
        "diff2_Normal:floor1:roomTime:tier2_Standard=0 diff2_Normal:floor1:roomTimeByName:2_Arena01=0 "
        "diff2_Normal:roomDrops:floor1=0",
        "0 shop offer counted 1",
        "0 reward: character:Overcharge:rank:001:reached=0 character:Overcharge:rankHard:hard_001:reached",
        "0 unlocked: choice:character:Companion:chosen=0",
        "0 step: funnel:plain:step:006",
        "0 once: funnel:plain:once:popup:seen",
        "0 run end closes the period 1",
        "0 gamepad 1 suppressed 1",
        "0 fake installed: reporter sends 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

TEST_F(AnalyticsReporterTests, AFloorsReportsReachTheLoopbackCollectorInOrder)
{
    const ArenaRun run = Run(&CollectedFloor);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Compares the trace with the file named by kFloorGolden, so a change to an id, a value or the
    // order shows up as a difference.
    ExpectGoldenList(kFloorGolden,
                     "# The design events of one floor (started, two rooms, an offer, completed, the run\n"
                     "# abandoned) as the collector on 127.0.0.1 received them, in order.\n",
                     run.m_Trace);
}
} // namespace
} // namespace Game::Testing

namespace Game::Testing
{
namespace
{
// The running game's answers to the reads that had none: the player's
// counted cards and current slot upgrade, none without a player.
void GameReads(GameArena& arena)
{
    // The real reads, not TableReads: their answers come from the player in the arena.
    ReporterReads reads;
    std::string name;
    int32_t level = 0;
    // Asked before the course is built, so there is no player yet; the reads have to answer 0
    // rather than fail.
    Trace("no player: cards %d used %d, upgrade %d", reads.CardsHeldOrUsed(), reads.CardsUsed(),
          reads.CurrentUpgrade(name, level));

    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    // Stepping two frames is what changes the prefix of the following trace lines from 0 to 2.
    arena.StepFrames(2);
    PlayerCharacter* player = course.m_Player;
    // Both counters are set, so the result does not depend on what the course gave the player.
    player->carriedTokens = 0;
    player->usedTokens = 0;
    Trace("none held or used: %d", reads.CardsHeldOrUsed());
    player->carriedTokens = 1;
    Trace("one held: %d, used %d", reads.CardsHeldOrUsed(), reads.CardsUsed());
    player->carriedTokens = 0;
    // Nothing is held now, so the answer of 1 comes from the used cards alone; either counter is
    // enough.
    player->usedTokens = 2;
    Trace("two used: %d, used %d", reads.CardsHeldOrUsed(), reads.CardsUsed());

    // Built by hand and attached to the player: the read has to go from the player to the slot
    // table and on to its current skill.
    auto* slots = Nuvra::Vorpex::New<UpgradeSlotTable>();
    auto* skill = Nuvra::Vorpex::New<LeveledUpgrade>();
    skill->id = Nuvra::Vorpex::NewString("MineDrop");
    skill->level = 2;
    slots->current = skill;
    player->upgradeSlots = slots;
    // On success the skill's id and level are written into the two arguments, here MineDrop and 2.
    const bool found = reads.CurrentUpgrade(name, level);
    Trace("current upgrade: %d %s %d", found, name.c_str(), level);
}

TEST_F(AnalyticsReporterTests, TheGamesReadsAnswerThePlayersCardsAndCurrentUpgrade)
{
    const ArenaRun run = Run(&GameReads);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 no player: cards 0 used 0, upgrade 0",
        "2 none held or used: 0",
        "2 one held: 1, used 0",
        "2 two used: 1, used 2",
        "2 current upgrade: 1 MineDrop 2",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
