// Batches against a collector on 127.0.0.1: routes and identity, the
// signature, key overrides, answers that deliver, refuse or fail, the
// offline archive, and the whole path through a collector that stops and
// comes back.
#include "Game/Analytics/Client/AnalyticsJson.h"
#include "Game/Analytics/Client/AnalyticsParameterKeys.h"
#include "Game/Analytics/Client/AnalyticsQueue.h"
#include "Game/Analytics/Client/AnalyticsSdk.h"
#include "Game/Core/GameNames.h"
#include "Tests/Support/Game/AnalyticsTestPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace Game
{
namespace
{
using Keys = AnalyticsParameterKeys;
using Testing::AnalyticsCollector;
using Testing::CollectorMode;

// A body that isn't a JSON list records a non-fatal failure that prints the body, and gives an
// empty list, so the caller's own size check fails next.
AnalyticsList BodyTables(const std::string& body)
{
    const AnalyticsValue value = AnalyticsJson::Parse(body);
    EXPECT_EQ(value.kind, AnalyticsValue::Kind::List) << body;
    return value.list ? *value.list : AnalyticsList();
}

// A value that isn't a table and a table without the key both give "<absent>". The comparison then
// fails with readable text instead of following a null pointer, and a missing key stays distinct
// from an empty value.
std::string Field(const AnalyticsValue& table, int key)
{
    const AnalyticsValue* value = table.table ? table.table->Find(Keys::Get(key)) : nullptr;
    return value != nullptr ? value->text : "<absent>";
}

// Each test gets its own platform and collector. Members are destroyed in reverse order, so the
// collector goes before the platform.
class AnalyticsSubmitterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs against a
        // collector that isn't listening.
        ASSERT_TRUE(collector->server.IsListening());
        // The host has to be in place before the first get_Settings call, because that call starts
        // the client.
        platform.settings->collectorHost = collector->Host();
        platform.settings->submitInterval = 0.1f;
    }

    // Loads the settings (which starts the client) and waits for the start-up
    // user event to be delivered.
    void StartClient()
    {
        AnalyticsSdk::get_Settings();
        ASSERT_TRUE(platform.StepUntil([&] { return AnalyticsQueue::GetState().started; }));
        // The start-up user event is batch 0, so a test that calls this first sees its own first
        // batch bring the count to 2.
        ASSERT_EQ(collector->BatchCount(), 1u);
    }

    Testing::AnalyticsTestPlatform platform;
    // Held by pointer so that a test can stop the server with reset() and later put a new one in
    // its place.
    std::unique_ptr<AnalyticsCollector> collector = std::make_unique<AnalyticsCollector>("game", "secret");
    // A reference to the client's live state, not a copy, so conditions polled while stepping see
    // every change.
    AnalyticsQueue::State& queue = AnalyticsQueue::GetState();
};

TEST_F(AnalyticsSubmitterTest, StartUpProbesThenSendsTheUserEvent)
{
    StartClient();
    EXPECT_EQ(collector->ProbeCount(), 1u);
    const AnalyticsCollector::Batch batch = collector->Batches()[0];
    EXPECT_EQ(batch.route, "user");
    EXPECT_TRUE(batch.signatureValid);
    const AnalyticsList tables = BodyTables(batch.body);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(Field(tables[0], Keys::kUserId), "1234");
    EXPECT_EQ(Field(tables[0], 24), "linux");
    // Comparing the whole vector checks the order of the two objects and that no third one was
    // made.
    EXPECT_EQ(platform.objects,
              (std::vector<std::string>{Names::kAnalyticsStartObject, Names::kAnalyticsPostStartObject}));
    EXPECT_TRUE(platform.settings->online);
}

TEST_F(AnalyticsSubmitterTest, DesignAndErrorEventsGoToTheirRoutesWithOneIdentity)
{
    StartClient();
    AnalyticsApi* api = AnalyticsSdk::get_Api();
    api->designEvents.NewEvent("quote\"and\\back\nslash");
    api->errorEvents.NewEvent(ErrorSeverity::Error, "bad");
    // Three batches are the start-up user event, the design event and the error event. The
    // collector counts a batch before the client has handled its answer, so the wait also needs
    // sending to be false before the delivered counters are read below.
    ASSERT_TRUE(platform.StepUntil([&] { return collector->BatchCount() == 3 && !queue.sending; }));

    // Keyed by route, so the checks don't depend on which of the two batches arrived first.
    std::map<std::string, AnalyticsCollector::Batch> byRoute;
    for (const AnalyticsCollector::Batch& batch : collector->Batches())
    {
        EXPECT_TRUE(batch.signatureValid) << batch.route;
        byRoute[batch.route] = batch;
    }
    // Checked before the lookups below, because operator[] on a missing route would insert an
    // empty batch and hide the real failure.
    ASSERT_EQ(byRoute.count("design"), 1u);
    ASSERT_EQ(byRoute.count("error"), 1u);
    const AnalyticsList design = BodyTables(byRoute["design"].body);
    const AnalyticsList error = BodyTables(byRoute["error"].body);
    ASSERT_EQ(design.size(), 1u);
    ASSERT_EQ(error.size(), 1u);
    // The value with a quote, a backslash and a line break comes through whole.
    EXPECT_EQ(Field(design[0], Keys::kEventId), "quote\"and\\back\nslash");
    // Both batches come from one session, so user, session and build must match between them; the
    // key is printed on a mismatch.
    for (int key : {Keys::kUserId, Keys::kSessionId, Keys::kBuild})
        EXPECT_EQ(Field(design[0], key), Field(error[0], key)) << key;
    EXPECT_EQ(Field(design[0], Keys::kBuild), AnalyticsSettings::kDefaultBuild);
    EXPECT_EQ(platform.settings->delivered[1], 1);
    EXPECT_EQ(platform.settings->delivered[3], 1);
}

TEST_F(AnalyticsSubmitterTest, SignatureIsMd5OfBodyAndSecret)
{
    EXPECT_EQ(AnalyticsSubmitter::Sign(""), "d41d8cd98f00b204e9800998ecf8427e");
    // Sign hashes the text exactly as given, and the caller appends the secret: body "[]" with
    // secret "secret" is passed as "[]secret".
    EXPECT_EQ(AnalyticsSubmitter::Sign("[]secret"), "a12aa4106f17b4d1c06de3783d00a8e1");
    StartClient();
    const std::vector<Nuvra::Testing::HttpRequest> requests = collector->server.Requests();
    // Start-up sends the probe first and the user event after it, so the last request is the
    // signed batch.
    const Nuvra::Testing::HttpRequest& post = requests.back();
    EXPECT_EQ(post.method, "POST");
    const std::string signature = post.Header(Names::kAnalyticsSignatureHeader);
    // An MD5 digest has 16 bytes, written as two hex digits each, which makes 32 characters.
    EXPECT_EQ(signature.size(), 32u);
    EXPECT_EQ(signature, AnalyticsSubmitter::Sign(post.body + "secret"));
    // The secret itself never reaches the log.
    for (const std::string& line : platform.logs)
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

// Submits one design event directly, with the client online, and steps
// until one of the callbacks ran.
struct DirectSubmit
{
    int delivered = 0;
    // Counts items, not calls: the failure callback adds the size of the list it is given.
    int failedItems = 0;
    // A null list in the failure callback means the batch was refused, so there are no items to
    // count.
    int refusals = 0;

    // Goes straight to the submitter, past the queue. The callbacks capture this object, so it
    // must outlive the submission. If neither callback runs, the stepping gives up and all three
    // counters stay at 0.
    void Run(Testing::AnalyticsTestPlatform& platform, const std::string& gk, const std::string& sk)
    {
        // Offline, Submit would archive the batch and report it delivered without asking the
        // collector. Setting this on every run also undoes what an earlier failed answer may have
        // left.
        AnalyticsSdk::get_Settings()->online = true;
        AnalyticsTablePtr table = MakeAnalyticsTable();
        table->Set(Keys::Get(Keys::kEventId), AnalyticsValue::Text("direct"));
        AnalyticsSdk::get_Api()->submitter.Submit(
            {Item{AnalyticsCategory::Design, table, 0.0f}},
            [this](const ItemList&, bool ok) { delivered += ok ? 1 : 0; },
            [this](const ItemList* items) { items != nullptr ? failedItems += static_cast<int>(items->size()) : ++refusals; },
            false, gk, sk);
        platform.StepUntil([&] { return delivered + failedItems + refusals > 0; }, 600);
    }
};

TEST_F(AnalyticsSubmitterTest, OverridesStandInForEmptyKeys)
{
    // With playing off no start-up user event goes out, so the single batch counted at the end is
    // the direct one.
    platform.playing = false;
    platform.settings->gameKey.clear();
    platform.settings->secretKey.clear();
    DirectSubmit missing;
    missing.Run(platform, "", "");
    // With no key from the settings or the arguments, Submit logs one error and calls neither
    // callback.
    EXPECT_EQ(missing.delivered + missing.failedItems + missing.refusals, 0);
    EXPECT_EQ(platform.errors.size(), 1u);

    // The settings' keys are still empty here, so a valid signature shows that the passed secret
    // was used for signing.
    DirectSubmit overridden;
    overridden.Run(platform, "game", "secret");
    EXPECT_EQ(overridden.delivered, 1);
    ASSERT_EQ(collector->BatchCount(), 1u);
    EXPECT_TRUE(collector->Batches()[0].signatureValid);
}

TEST_F(AnalyticsSubmitterTest, AnswersDeliverFailOrRefuse)
{
    platform.playing = false;
    struct Case
    {
        CollectorMode mode;
        int delivered;
        int failedItems;
        int refusals;
    };
    // Every row expects one outcome and zero for the other two. An answer with an error only in
    // its text still counts as delivered; an error status fails the one item; a refusal passes a
    // null list.
    for (const Case& c : {Case{CollectorMode::Accept, 1, 0, 0}, Case{CollectorMode::StatusTextError, 1, 0, 0},
                          Case{CollectorMode::ErrorStatus, 0, 1, 0}, Case{CollectorMode::Refuse, 0, 0, 1}})
    {
        SCOPED_TRACE(static_cast<int>(c.mode));
        collector->SetMode(c.mode);
        // A new object for each mode starts the counters at zero.
        DirectSubmit submit;
        submit.Run(platform, "", "");
        EXPECT_EQ(submit.delivered, c.delivered);
        EXPECT_EQ(submit.failedItems, c.failedItems);
        EXPECT_EQ(submit.refusals, c.refusals);
    }
    // A wrong secret is an unauthorised answer, which stops the client.
    AnalyticsSdk::get_Api()->submitter.secretKey = "wrong";
    DirectSubmit wrongSecret;
    wrongSecret.Run(platform, "", "");
    EXPECT_EQ(wrongSecret.refusals, 1);
}

TEST_F(AnalyticsSubmitterTest, OfflineBatchesAreArchivedReportedDeliveredAndNotSent)
{
    platform.playing = false;
    AnalyticsSettings* settings = AnalyticsSdk::get_Settings();
    settings->online = false;
    int delivered = 0;
    int failed = 0;
    AnalyticsTablePtr table = MakeAnalyticsTable();
    table->Set(Keys::Get(Keys::kEventId), AnalyticsValue::Text("offline"));
    AnalyticsSdk::get_Api()->submitter.Submit(
        {Item{AnalyticsCategory::Design, table, 0.0f}}, [&](const ItemList&, bool ok) { delivered += ok ? 1 : 0; },
        [&](const ItemList*) { ++failed; }, false, "", "");
    // No frame has been stepped since Submit, so archiving and its callback happen inside the call
    // itself.
    EXPECT_EQ(delivered, 1);
    std::ifstream file(AnalyticsSdk::get_Api()->archive.GetPath());
    std::string line;
    ASSERT_TRUE(std::getline(file, line));
    // Searching backwards from position 0 can only match at the start, so this tests the prefix:
    // the category name, a space, then the JSON list.
    EXPECT_EQ(line.rfind("Design [{", 0), 0u) << line;
    // Only the probe asks the collector; it finds it and the client is online.
    ASSERT_TRUE(platform.StepUntil([&] { return settings->online; }));
    EXPECT_EQ(collector->BatchCount(), 0u);
    EXPECT_EQ(collector->ProbeCount(), 1u);
    // Coming back online must not report the archived batch a second time.
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(failed, 0);

    // With the archive off the batch fails instead.
    settings->online = false;
    settings->useArchive = false;
    // This callback counts every call whatever its flag, so a delivered count still at 1 shows
    // that it wasn't called at all.
    AnalyticsSdk::get_Api()->submitter.Submit({Item{AnalyticsCategory::Design, table, 0.0f}},
                                              [&](const ItemList&, bool) { ++delivered; },
                                              [&](const ItemList*) { ++failed; }, false, "", "");
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(delivered, 1);
}

// An archive that takes nothing (a folder in its place, as a full or
// unwritable disk would) loses no batch: it is kept for a retry, reported
// as such and never as archived.
TEST_F(AnalyticsSubmitterTest, ABatchTheArchiveCannotTakeIsKeptForARetryAndNotReportedArchived)
{
    platform.playing = false;
    AnalyticsSdk::get_Settings()->online = false;
    const std::string path = AnalyticsSdk::get_Api()->archive.GetPath();
    // The name must be free before a folder can take it; a folder there can't be opened as a file
    // for writing.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    int delivered = 0;
    int failed = 0;
    AnalyticsTablePtr table = MakeAnalyticsTable();
    table->Set(Keys::Get(Keys::kEventId), AnalyticsValue::Text("offline"));
    AnalyticsSdk::get_Api()->submitter.Submit(
        {Item{AnalyticsCategory::Design, table, 0.0f}}, [&](const ItemList&, bool ok) { delivered += ok ? 1 : 0; },
        [&](const ItemList*) { ++failed; }, false, "", "");
    std::filesystem::remove(path);
    EXPECT_EQ(delivered, 0);
    // Keeping the batch for a retry is reported through the failure callback.
    EXPECT_EQ(failed, 1);
    // std::count compares whole strings, so these texts must follow the client's wording exactly.
    EXPECT_EQ(std::count(platform.logs.begin(), platform.logs.end(), "Analytics: offline; the batch is archived."), 0);
    EXPECT_EQ(std::count(platform.warnings.begin(), platform.warnings.end(),
                         "Analytics: offline, and the batch could not be archived; it is kept for a retry."),
              1)
        << ::testing::PrintToString(platform.warnings);
}

TEST_F(AnalyticsSubmitterTest, EventsDuringASlowAnswerWaitAndGoOutAfterIt)
{
    StartClient();
    // Switched only after start-up, so the user event is answered normally and the first design
    // batch is the one that stalls.
    collector->SetMode(CollectorMode::Slow);
    AnalyticsApi* api = AnalyticsSdk::get_Api();
    api->designEvents.NewEvent("first");
    ASSERT_TRUE(platform.StepUntil([&] { return collector->BatchCount() == 2; }));
    ASSERT_TRUE(queue.sending);
    // While the batch is out new events are held, and nothing more is sent.
    api->designEvents.NewEvent("second");
    for (int i = 0; i < 90; ++i)
        platform.StepFrame();
    EXPECT_EQ(queue.holdList.size(), 1u);
    EXPECT_EQ(collector->BatchCount(), 2u);
    EXPECT_TRUE(queue.sending);

    // The mode changes before the release, so that the batch with the second event is answered at
    // once and doesn't stall too.
    collector->SetMode(CollectorMode::Accept);
    collector->server.ReleaseStalled();
    ASSERT_TRUE(platform.StepUntil([&] { return collector->BatchCount() == 3 && !queue.sending; }));
    // Batch 0 is the user event, 1 holds "first" and 2 holds "second".
    EXPECT_EQ(Field(BodyTables(collector->Batches()[2].body)[0], Keys::kEventId), "second");
    EXPECT_TRUE(queue.holdList.empty());
}

TEST_F(AnalyticsSubmitterTest, ACollectorThatStopsAndReturnsGetsEveryEventOnce)
{
    StartClient();
    AnalyticsApi* api = AnalyticsSdk::get_Api();
    AnalyticsSettings* settings = AnalyticsSdk::get_Settings();
    collector.reset();

    // The first batch after the stop fails and the probe finds the client offline.
    api->designEvents.NewEvent("d1");
    // Waits for the whole failure to settle: the client offline, no send in progress, and d1 back
    // in the retry list.
    ASSERT_TRUE(platform.StepUntil([&] { return !settings->online && !queue.sending && queue.retryList.size() == 1; }));
    // Offline, the next batches are archived: the retried item, then new ones.
    api->errorEvents.NewEvent(ErrorSeverity::Info, "e1");
    api->designEvents.NewEvent("d2");
    const std::string archivePath = api->archive.GetPath();
    ASSERT_TRUE(platform.StepUntil([&] { return queue.retryList.empty() && queue.sendList.empty() && !queue.sending; }));
    ASSERT_TRUE(platform.StepUntil([&] { return queue.sendList.empty() && !queue.sending; }));
    ASSERT_TRUE(std::filesystem::exists(archivePath));
    EXPECT_FALSE(settings->online);

    // The collector comes back (on a new port); the next event's flush
    // probes it, and the flush after that re-reads the archive.
    collector = std::make_unique<AnalyticsCollector>("game", "secret");
    // The settings were read at start-up with the old address, so the submitter is told the new
    // one directly.
    AnalyticsSubmitter::set_Host(collector->Host());
    api->designEvents.NewEvent("d3");
    std::map<std::string, int> seen;
    // Recounts from nothing on each poll, because Batches() returns everything received so far and
    // adding it up again would inflate the counts.
    auto count = [&] {
        seen.clear();
        for (const AnalyticsCollector::Batch& batch : collector->Batches())
            for (const AnalyticsValue& table : BodyTables(batch.body))
            {
                const std::string id = Field(table, Keys::kEventId);
                // Design events are named by their event id. The error event has none, so its
                // message "e1" is used.
                ++seen[id != "<absent>" ? id : Field(table, Keys::kMessage)];
            }
        // Four distinct names, not four tables: a duplicate raises a count but not the size, and
        // the comparison with the expected map catches it.
        return seen.size() == 4;
    };
    ASSERT_TRUE(platform.StepUntil(count));
    // A few more flushes: nothing is sent twice.
    for (int i = 0; i < 60; ++i)
        platform.StepFrame();
    // Refreshes the counts after the extra frames; the result isn't needed.
    count();
    EXPECT_EQ(seen, (std::map<std::string, int>{{"d1", 1}, {"d2", 1}, {"d3", 1}, {"e1", 1}}));
    // The archive file is gone once its batches are re-read, so a later flush can't send them
    // again.
    EXPECT_FALSE(std::filesystem::exists(archivePath));
}
} // namespace
} // namespace Game
