// The queue's lists and completion callbacks, the retry trim and the
// submit routine's waits, driven through the callbacks the submitter calls.
#include "Game/Analytics/Client/AnalyticsQueue.h"
#include "Game/Analytics/Client/AnalyticsSdk.h"
#include "Tests/Support/Game/AnalyticsTestPlatform.h"

#include <gtest/gtest.h>

namespace Game
{
namespace
{
// Puts the client's queue into a chosen state by hand and calls the completion callbacks directly,
// so no request is needed to see how a batch ends. The fixture works on the one shared State that
// the client itself uses, and the tests set its flags where Flush would. Time is the test
// platform's own clock: Advance moves it and ticks the client, which is what lets the submit
// routine's waits run out. A delivery, a failure with a list and a failure with a null list are
// three different outcomes, and the tests follow each into the lists.
class AnalyticsQueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform.playing = false;
        // The probe a failure starts answers offline at once, without a request.
        platform.reachability = 1;
        platform.settings->allowCarrierNetwork = false;
        AnalyticsSdk::get_Settings();
    }

    // The parameter table is empty because these tests look only at category and time, the two
    // values that decide the order of retried items.
    static Item MakeItem(AnalyticsCategory category, float time)
    {
        return Item{category, MakeAnalyticsTable(), time};
    }

    // What Flush does before the submitter takes the list.
    void BeginBatch() { queue.sending = true; }

    // However many seconds are given, the client is ticked once, so a routine gets a single chance
    // to resume per call.
    void Advance(float seconds)
    {
        platform.now += seconds;
        AnalyticsSdk::Tick();
    }

    // Declared before the queue reference, so the test platform exists before GetState is first
    // called here.
    Testing::AnalyticsTestPlatform platform;
    AnalyticsQueue::State& queue = AnalyticsQueue::GetState();
};

TEST_F(AnalyticsQueueTest, HeldEventsMoveToTheSendListAfterTheFirstDelivery)
{
    // Before the first delivery only the User event may go out; the two Design events wait on the
    // hold list.
    AnalyticsQueue::Enqueue(MakeAnalyticsTable(), AnalyticsCategory::User);
    AnalyticsQueue::Enqueue(MakeAnalyticsTable(), AnalyticsCategory::Design);
    AnalyticsQueue::Enqueue(MakeAnalyticsTable(), AnalyticsCategory::Design);
    ASSERT_EQ(queue.sendList.size(), 1u);
    ASSERT_EQ(queue.holdList.size(), 2u);
    int delivered = 0;
    AnalyticsQueue::add_BatchDelivered([&] { ++delivered; });

    BeginBatch();
    // A copy, because the callback refills sendList while it handles the batch.
    const ItemList batch = queue.sendList;
    AnalyticsQueue::OnBatchResult(batch, true);
    EXPECT_TRUE(queue.started);
    EXPECT_FALSE(queue.sending);
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(queue.sendList.size(), 2u);
    EXPECT_TRUE(queue.holdList.empty());
    EXPECT_EQ(platform.settings->totalDelivered, 1);
    EXPECT_EQ(platform.settings->delivered[0], 1);
    // The first delivery starts the submit routine.
    EXPECT_EQ(AnalyticsSdk::get_Runner().Count(), 1u);
}

TEST_F(AnalyticsQueueTest, AFailedBatchOf900KeepsDesignItemsThenTheNewest)
{
    ItemList batch;
    for (int i = 0; i < 900; ++i)
        batch.push_back(MakeItem(i % 3 == 0 ? AnalyticsCategory::Design : AnalyticsCategory::Error, static_cast<float>(i)));
    queue.sendList = batch;
    BeginBatch();
    AnalyticsQueue::OnBatchFailed(&batch);

    // The 900 items are 300 Design and 600 Error ones. The limit of 800 leaves room for every
    // Design item and 500 errors.
    ASSERT_EQ(queue.retryList.size(), 800u);
    for (int i = 0; i < 300; ++i)
    {
        ASSERT_EQ(queue.retryList[static_cast<size_t>(i)].category, AnalyticsCategory::Design) << i;
        // Design times are multiples of 3, newest first: 897 at index 0, 894 at index 1, down to 0
        // at index 299.
        ASSERT_EQ(queue.retryList[static_cast<size_t>(i)].time, static_cast<float>(897 - 3 * i)) << i;
    }
    // Then the 500 newest error items, newest first: the oldest 100 go.
    EXPECT_EQ(queue.retryList[300].time, 899.0f);
    EXPECT_EQ(queue.retryList[799].category, AnalyticsCategory::Error);
    // Error times run in pairs, 899 and 898, then 896 and 895. The last kept error is the second
    // of pair 249: 898 - 3 * 249 = 151.
    EXPECT_EQ(queue.retryList[799].time, 151.0f);
    // Counts the whole batch, including the 100 items that the trim dropped.
    EXPECT_EQ(platform.settings->totalFailed, 900);
    EXPECT_FALSE(queue.sending);
    EXPECT_FALSE(platform.settings->online);
}

TEST_F(AnalyticsQueueTest, ABatchOverThreeCategoriesCompletesWithTheThirdAnswer)
{
    queue.sendList = {MakeItem(AnalyticsCategory::User, 0), MakeItem(AnalyticsCategory::Design, 0),
                      MakeItem(AnalyticsCategory::Error, 0)};
    BeginBatch();
    AnalyticsQueue::OnBatchResult({queue.sendList[0]}, true);
    EXPECT_TRUE(queue.sending);
    const ItemList failed = {queue.sendList[1]};
    // One category's failure does not end the batch: sending stays set and sendList keeps its
    // three items until the last category has answered.
    AnalyticsQueue::OnBatchFailed(&failed);
    EXPECT_TRUE(queue.sending);
    EXPECT_EQ(queue.sendList.size(), 3u);
    AnalyticsQueue::OnBatchResult({queue.sendList[2]}, true);
    EXPECT_FALSE(queue.sending);
    // The last answer was a delivery: the retried design item comes along.
    ASSERT_EQ(queue.sendList.size(), 1u);
    EXPECT_EQ(queue.sendList[0].category, AnalyticsCategory::Design);
    EXPECT_TRUE(queue.retryList.empty());
}

TEST_F(AnalyticsQueueTest, ARefusalStopsTheClientAndEndsTheRoutine)
{
    queue.started = true;
    AnalyticsSdk::StartRoutine(AnalyticsQueue::SubmitRoutine());
    ASSERT_EQ(AnalyticsSdk::get_Runner().Count(), 1u);
    queue.sendList = {MakeItem(AnalyticsCategory::Design, 0)};
    BeginBatch();
    // A null list stands for a refusal, not a failed delivery: nothing is kept for a retry and the
    // client stops.
    AnalyticsQueue::OnBatchFailed(nullptr);
    EXPECT_TRUE(queue.stopped);
    EXPECT_TRUE(queue.retryList.empty());
    AnalyticsQueue::Enqueue(MakeAnalyticsTable(), AnalyticsCategory::User);
    EXPECT_TRUE(queue.holdList.empty());
    // The routine notices the stop only when its wait is over, hence a step just past the submit
    // interval.
    Advance(platform.settings->submitInterval + 0.1f);
    EXPECT_EQ(AnalyticsSdk::get_Runner().Count(), 0u);

    // Resume clears the stop and runs a new routine.
    AnalyticsQueue::Resume();
    EXPECT_FALSE(queue.stopped);
    EXPECT_EQ(AnalyticsSdk::get_Runner().Count(), 1u);
}

TEST_F(AnalyticsQueueTest, CustomIdModeWaitsInTenSecondSteps)
{
    platform.settings->customUserId = true;
    queue.started = true;
    AnalyticsSdk::StartRoutine(AnalyticsQueue::SubmitRoutine());
    EXPECT_EQ(platform.warnings.size(), 1u);
    // The first warning comes as the routine starts; 9.9 s is still inside the wait, and the next
    // 0.2 s passes the ten-second mark.
    Advance(9.9f);
    EXPECT_EQ(platform.warnings.size(), 1u);
    Advance(0.2f);
    EXPECT_EQ(platform.warnings.size(), 2u);

    AnalyticsSdk::SetCustomUserId("");
    Advance(10.1f);
    EXPECT_EQ(platform.warnings.size(), 3u);
    AnalyticsSdk::SetCustomUserId("player-7");
    // A batch marked as under way holds the routine in its poll, so the test sends nothing.
    queue.sending = true;
    Advance(10.1f);
    // With an id the routine goes on to the busy poll instead of warning.
    EXPECT_EQ(platform.warnings.size(), 3u);
    EXPECT_EQ(AnalyticsSdk::get_Runner().Count(), 1u);
}

TEST(ItemComparerTest, DesignFirstThenNewerFirst)
{
    const Item design{AnalyticsCategory::Design, nullptr, 1.0f};
    const Item older{AnalyticsCategory::User, nullptr, 1.0f};
    const Item newer{AnalyticsCategory::Error, nullptr, 2.0f};
    // Design wins although its time is lower, 1 against 2; time decides only between items that
    // are not Design.
    EXPECT_EQ(ItemComparer::Compare(design, newer), -1);
    EXPECT_EQ(ItemComparer::Compare(newer, design), 1);
    EXPECT_EQ(ItemComparer::Compare(older, newer), 1);
    EXPECT_EQ(ItemComparer::Compare(newer, older), -1);
    EXPECT_EQ(ItemComparer::Compare(older, older), 0);
}
} // namespace
} // namespace Game
