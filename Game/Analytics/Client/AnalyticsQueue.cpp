#include "Game/Analytics/Client/AnalyticsQueue.h"
#include "Game/Analytics/Client/AnalyticsMonitors.h"

#include "Game/Analytics/Client/AnalyticsSdk.h"

#include <algorithm>

namespace Game
{
AnalyticsQueue::State AnalyticsQueue::s_State;

int ItemComparer::Compare(const Item& a, const Item& b)
{
    const bool aDesign = a.category == AnalyticsCategory::Design;
    const bool bDesign = b.category == AnalyticsCategory::Design;
    if (aDesign != bDesign)
        return aDesign ? -1 : 1;
    if (a.time < b.time)
        return 1;
    return a.time == b.time ? 0 : -1;
}

void AnalyticsQueue::Enqueue(AnalyticsTablePtr table, AnalyticsCategory category)
{
    State& state = s_State;
    if (state.stopped)
        return;
    AnalyticsPlatform& platform = GetAnalyticsPlatform();
    const AnalyticsSettings* settings = AnalyticsSdk::get_Settings();
    if (platform.IsEditor() && (settings == nullptr || !settings->collectInEditor))
        return;
    Item item{category, std::move(table), platform.GetTime()};
    if (category != AnalyticsCategory::User && !state.started)
        state.holdList.push_back(std::move(item));
    else if (state.sending)
        state.holdList.push_back(std::move(item));
    else
        state.sendList.push_back(std::move(item));
}

void AnalyticsQueue::Flush()
{
    // Every flush carries the frame rate averaged since the previous one.
    FrameRateMonitor::ReportAverage();
    State& state = s_State;
    AnalyticsSettings* settings = AnalyticsSdk::get_Settings();
    if (state.started && settings != nullptr && settings->useArchive && settings->online)
    {
        ItemList archived = AnalyticsSdk::get_Api()->archive.ReadAll();
        for (Item& item : archived)
            Enqueue(item.Parameters, item.category);
        if (!archived.empty() && settings->infoLog)
            AnalyticsSdk::LogInfo("Analytics: " + std::to_string(archived.size()) + " archived events queued again.");
    }
    if (state.sendList.empty() || state.sending || state.stopped)
        return;
    state.sending = true;
    AnalyticsSdk::LogInfo("Analytics: sending " + std::to_string(state.sendList.size()) + " events.");
    AnalyticsSdk::get_Api()->submitter.Submit(
        state.sendList, [](const ItemList& items, bool delivered) { OnBatchResult(items, delivered); },
        [](const ItemList* items) { OnBatchFailed(items); }, false, std::string(), std::string());
}

void AnalyticsQueue::Stop()
{
    AnalyticsSdk::LogInfo("Analytics: the client stops.");
    s_State.stopped = true;
}

void AnalyticsQueue::Resume()
{
    if (!s_State.stopped)
        return;
    AnalyticsSdk::LogInfo("Analytics: the client resumes.");
    s_State.stopped = false;
    AnalyticsSdk::StartRoutine(SubmitRoutine());
}

void AnalyticsQueue::add_BatchDelivered(std::function<void()> handler)
{
    s_State.batchDelivered.push_back(std::move(handler));
}

void AnalyticsQueue::OnBatchResult(const ItemList& items, bool delivered)
{
    State& state = s_State;
    AnalyticsSettings* settings = AnalyticsSdk::get_Settings();
    state.completedCount += static_cast<int>(items.size());
    if (delivered)
    {
        for (const std::function<void()>& handler : std::vector<std::function<void()>>(state.batchDelivered))
            handler();
        if (settings != nullptr)
        {
            settings->totalDelivered += static_cast<int>(items.size());
            for (const Item& item : items)
            {
                const int index = static_cast<int>(item.category);
                if (index >= 0 && index < kAnalyticsCategoryCount)
                    ++settings->delivered[index];
            }
        }
        if (!state.started)
        {
            state.started = true;
            AnalyticsSdk::StartRoutine(SubmitRoutine());
            AnalyticsSdk::LogInfo("Analytics: the first batch was delivered; the submit routine runs.");
        }
    }
    if (state.completedCount < static_cast<int>(state.sendList.size()))
        return;
    if (settings != nullptr && settings->infoLog)
        AnalyticsSdk::LogInfo("Analytics: the batch is complete.");
    state.sendList = std::move(state.holdList);
    state.holdList = ItemList();
    if (delivered)
    {
        state.sendList.insert(state.sendList.end(), state.retryList.begin(), state.retryList.end());
        state.retryList = ItemList();
    }
    state.completedCount = 0;
    state.sending = false;
}

void AnalyticsQueue::OnBatchFailed(const ItemList* items)
{
    State& state = s_State;
    if (items == nullptr)
    {
        AnalyticsSdk::LogInfo("Analytics: the collector refused the client; it stops.");
        state.stopped = true;
        return;
    }
    // The callback may hand over the submitter's own list; keep a copy, the
    // lists below change.
    const ItemList failed = *items;
    AnalyticsSettings* settings = AnalyticsSdk::get_Settings();
    if (settings != nullptr)
    {
        settings->totalFailed += static_cast<int>(failed.size());
        for (const Item& item : failed)
        {
            const int index = static_cast<int>(item.category);
            if (index >= 0 && index < kAnalyticsCategoryCount)
                ++settings->failed[index];
        }
    }
    AnalyticsSdk::StartRoutine(AnalyticsSubmitter::ProbeRoutine(settings, false));
    state.retryList.insert(state.retryList.end(), failed.begin(), failed.end());
    if (static_cast<int>(state.retryList.size()) > state.maxRetryItems)
    {
        // Stable, so equal items keep their order and every run trims alike.
        std::stable_sort(state.retryList.begin(), state.retryList.end(),
                         [](const Item& a, const Item& b) { return ItemComparer::Compare(a, b) < 0; });
        state.retryList.resize(static_cast<size_t>(state.maxRetryItems));
    }
    OnBatchResult(failed, false);
}

namespace
{
class SubmitRoutineImpl final : public AnalyticsRoutine
{
public:
    bool MoveNext(AnalyticsWait& wait) override
    {
        AnalyticsQueue::State& state = AnalyticsQueue::GetState();
        // A stopped client ends the routine on any resume: after a refusal
        // `sending` stays set, and the short wait would otherwise poll for
        // the rest of the run.
        if (state.stopped)
            return false;
        if (m_State != 2)
        {
            const AnalyticsSettings* settings = AnalyticsSdk::get_Settings();
            if (settings != nullptr && settings->customUserId && AnalyticsSdk::get_Api()->deviceInfo.get_UserId().empty())
            {
                AnalyticsSdk::LogWarning("Analytics: waiting for the game to set a user id.");
                wait.seconds = AnalyticsQueue::kIdentityWaitSeconds;
                m_State = 1;
                return true;
            }
        }
        if (state.sending)
        {
            wait.seconds = AnalyticsQueue::kBusyPollSeconds;
            m_State = 2;
            return true;
        }
        AnalyticsQueue::Flush();
        const AnalyticsSettings* settings = AnalyticsSdk::get_Settings();
        wait.seconds = settings != nullptr ? settings->submitInterval : 10.0f;
        m_State = 3;
        return true;
    }

private:
    int m_State = 0;
};
} // namespace

std::unique_ptr<AnalyticsRoutine> AnalyticsQueue::SubmitRoutine()
{
    return std::make_unique<SubmitRoutineImpl>();
}
} // namespace Game
