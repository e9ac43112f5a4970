#pragma once
// AnalyticsQueue: the one event queue of the process. Events go to the
// send list, or to the hold list while a batch is in flight and (except
// user events) before the first delivered batch; failed batches go to the
// retry list (at most 800 items, design items and newer ones kept first)
// and are re-added after the next delivered batch. The submit routine
// flushes every submit interval once the first batch was delivered.

#include "Game/Analytics/Client/AnalyticsRoutines.h"
#include "Game/Analytics/Client/Item.h"

#include <functional>
#include <vector>

namespace Game
{
struct ItemComparer
{
    // -1 when a sorts first: design before the rest, then later before earlier.
    static int Compare(const Item& a, const Item& b);
};

class AnalyticsQueue
{
public:
    static constexpr int kDefaultMaxRetryItems = 800;
    static constexpr float kBusyPollSeconds = 0.5f;
    static constexpr float kIdentityWaitSeconds = 10.0f;

    struct State
    {
        int maxRetryItems = kDefaultMaxRetryItems;
        ItemList sendList;
        ItemList holdList;
        ItemList retryList;
        bool sending = false;
        int completedCount = 0;
        bool stopped = false;
        bool started = false;
        std::vector<std::function<void()>> batchDelivered;
    };

    static void Enqueue(AnalyticsTablePtr table, AnalyticsCategory category);
    static void Flush();
    static void Stop();
    static void Resume();
    static void OnBatchResult(const ItemList& items, bool delivered);
    // Null items: the collector refused the client.
    static void OnBatchFailed(const ItemList* items);
    static std::unique_ptr<AnalyticsRoutine> SubmitRoutine();

    static void add_BatchDelivered(std::function<void()> handler);
    static State& GetState() { return s_State; }
    static void ResetState() { s_State = State(); }

private:
    static State s_State;
};
} // namespace Game
