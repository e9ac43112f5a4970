#include "Kits/Video/Media/MediaMainQueue.h"

#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Jobs/JobQueue.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

namespace Nuvra::Media
{
namespace
{
struct PendingCall
{
    std::unique_ptr<JobFence> m_Fence; // null for a plain call
    std::function<void()> m_Call;
};

// Main thread only: work is started and taken in there; a job touches
// only its own user data.
std::deque<PendingCall> s_Pending;
std::vector<MediaTicking*> s_Ticking;
MediaNotificationPoster s_Poster = nullptr;
bool s_HasPlayerViewController = true;
} // namespace

void StartMediaWork(MediaJob job, void* userData, std::function<void()> completion)
{
    PendingCall pending;
    pending.m_Fence = std::make_unique<JobFence>();
    pending.m_Call = std::move(completion);
    ScheduleJob(*pending.m_Fence, job, userData);
    s_Pending.push_back(std::move(pending));
}

void PostToMediaMainQueue(std::function<void()> call)
{
    s_Pending.push_back(PendingCall{nullptr, std::move(call)});
}

int RunMediaMainQueue()
{
    // Called every tick: with nothing loading or playing it costs nothing
    // (a deque allocates even when empty).
    if (s_Pending.empty() && s_Ticking.empty())
        return 0;
    std::deque<PendingCall> due;
    due.swap(s_Pending);
    int ran = 0;
    for (PendingCall& pending : due)
    {
        if (pending.m_Fence != nullptr)
            WaitForJobFence(*pending.m_Fence);
        if (pending.m_Call)
        {
            pending.m_Call();
            ++ran;
        }
    }
    // A player's tick may end it (its owner reacts to the end), so walk a copy
    // and skip any that went meanwhile.
    const std::vector<MediaTicking*> ticking = s_Ticking;
    for (MediaTicking* each : ticking)
        if (std::find(s_Ticking.begin(), s_Ticking.end(), each) != s_Ticking.end())
            each->MediaTick();
    return ran;
}

size_t GetPendingMediaCalls()
{
    return s_Pending.size();
}

void SetMediaNotificationPoster(MediaNotificationPoster poster)
{
    s_Poster = poster;
}

void PostMediaNotification(const char* name, const void* object)
{
    if (s_Poster != nullptr)
        s_Poster(name, object);
}

MediaTicking::MediaTicking()
{
    s_Ticking.push_back(this);
}

MediaTicking::~MediaTicking()
{
    s_Ticking.erase(std::remove(s_Ticking.begin(), s_Ticking.end(), this), s_Ticking.end());
}

bool MediaHasPlayerViewController()
{
    return s_HasPlayerViewController;
}

void SetMediaHasPlayerViewController(bool available)
{
    s_HasPlayerViewController = available;
}
} // namespace Nuvra::Media
