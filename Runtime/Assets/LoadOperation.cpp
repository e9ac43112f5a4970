/*
 * Loads a list of objects on the loader thread and brings them to life on the main thread in
 * time-limited steps. Perform reads them through the persistent manager, whose callback queues
 * some objects while loading is still running; the rest are queued at the end. The main thread
 * calls CanIntegrate until it answers true, then IntegrateMainThread frees the queue. The two
 * sides meet in m_IntegrationQueue and the atomic progress value.
 */
#include "Runtime/Assets/LoadOperation.h"

#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/Core/Utilities/ServiceSlot.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/PersistentManager.h"

#include <cmath>

namespace Nuvra
{
namespace
{
TextureUploadQueries s_NoUploads;
// Constant initialisation makes the slot usable by static constructors in other source files.
constinit ServiceSlot<TextureUploadQueries> s_UploadQueries(s_NoUploads);

int32_t ElapsedMilliseconds(double startSeconds)
{
    const double elapsed = (GetTimeSinceStartup() - startSeconds) * 1000.0;
    // Rounds down, so 0.9 ms counts as 0 and a budget of 1 runs until a full millisecond has
    // passed. A budget of 0 integrates nothing.
    return elapsed <= 0.0 ? 0 : static_cast<int32_t>(std::floor(elapsed));
}

// One waiting object into the instance-ID map and awake. Never blocks: when
// the loader thread holds the integration lock the answer is false and the
// caller retries on a later frame.
bool TryIntegrateLoadedObject(PersistentManager& manager, int32_t instanceID)
{
    if (!manager.GetIntegrationLock().TryLock())
        return false;
    // Releases the lock; nothing happens for an object no longer waiting.
    manager.TakePendingObject(instanceID);
    // True means the entry is finished with, even if its object was no longer waiting, so the
    // caller can pop it.
    return true;
}
} // namespace

TextureUploadQueries& GetTextureUploadQueries()
{
    return s_UploadQueries.Get();
}

TextureUploadQueries* SetTextureUploadQueries(TextureUploadQueries* queries)
{
    return s_UploadQueries.Install(queries);
}

LoadOperation::LoadOperation(const int32_t* instanceIDs, size_t count)
{
    // The IDs are copied, so the caller's array need not outlive the constructor. A null array
    // leaves the list empty.
    if (instanceIDs != nullptr)
        m_InstanceIDs.assign(instanceIDs, instanceIDs + count);
}

void LoadOperation::QueueLoadedObjectForIntegration(Object* object, void* userData)
{
    LoadIntegrationQueue& queue = *static_cast<LoadIntegrationQueue*>(userData);
    const int32_t classID = object->GetClassID();
    if (IsDerivedFrom(classID, ClassIDs::Texture2D))
    {
        PendingUpload upload{};
        upload.m_Sequence = GetTextureUploadQueries().BeginAsyncUpload(*object, upload.m_Record);
        // Zero in the low 32 bits means no upload to wait for, so the texture goes on to the tests
        // below. CanIntegrate compares the same 32 bits.
        if (static_cast<uint32_t>(upload.m_Sequence) != 0)
        {
            upload.m_InstanceID = object->GetInstanceID();
            queue.m_Uploads.Push(upload);
            return;
        }
    }
    if (IsDerivedFrom(classID, ClassIDs::AnimationClip) || IsDerivedFrom(classID, ClassIDs::Texture) ||
        IsDerivedFrom(classID, ClassIDs::Mesh))
        queue.m_Objects.Push(object->GetInstanceID());
    // Anything else waits in the persistent manager until the transfer.
}

void LoadOperation::PrepareProgress(LoadProgress& progress, float total)
{
    progress.m_Output = &m_Progress;
    // Loading accounts for only this share of the progress; Perform stores the final 1.0 itself.
    progress.m_Weight = kLoadedProgress;
    progress.m_Total = total;
    progress.m_Done = 0.0f;
    // The callback receives the queue's address, so this operation has to stay in place while the
    // load runs.
    progress.m_Callbacks.emplace_back(&QueueLoadedObjectForIntegration, &m_IntegrationQueue);
}

void LoadOperation::TransferPendingIntegrations()
{
    dynamic_array<int32_t> pending(kMemTempAlloc);
    GetPersistentManager().CollectPendingInstanceIDs(pending);
    for (int32_t instanceID : pending)
        m_IntegrationQueue.m_Objects.Push(instanceID);
}

void LoadOperation::Perform()
{
    PersistentManager* manager = GetPersistentManagerPtr();
    if (manager != nullptr)
    {
        LoadProgress progress;
        PrepareProgress(progress, static_cast<float>(m_InstanceIDs.size()));
        manager->LoadObjects(m_InstanceIDs.data(), static_cast<int32_t>(m_InstanceIDs.size()), &progress);
        // Has to follow LoadObjects, as it collects what that call left waiting. It also pushes,
        // which only the producer thread may do.
        TransferPendingIntegrations();
    }
    m_InstanceIDs = dynamic_array<int32_t>(kMemThread);
    // Reached without a manager too, so the operation still reports completion.
    m_Progress.store(1.0f, std::memory_order_relaxed);
}

bool LoadOperation::CanIntegrate(int32_t budgetMilliseconds)
{
    PersistentManager* manager = GetPersistentManagerPtr();
    if (manager != nullptr && !m_IntegrationQueue.IsEmpty())
    {
        const double start = GetTimeSinceStartup();
        int32_t instanceID = 0;
        while (ElapsedMilliseconds(start) < budgetMilliseconds && m_IntegrationQueue.m_Objects.Peek(instanceID))
        {
            // The entry is popped only after success, so a busy lock leaves it at the front for
            // the next call.
            if (!TryIntegrateLoadedObject(*manager, instanceID))
                return false;
            m_IntegrationQueue.m_Objects.Pop();
        }
        PendingUpload upload{};
        while (ElapsedMilliseconds(start) < budgetMilliseconds && m_IntegrationQueue.m_Uploads.Peek(upload))
        {
            // Compared as 32-bit values: the sequence wraps there.
            const uint64_t current = GetTextureUploadQueries().GetCurrentSequence(upload.m_Record);
            // An unchanged sequence means the upload is still running: recorded 7 and current 7
            // waits, current 8 integrates. Uploads are taken in order, so one unfinished upload
            // holds back those behind it.
            if (static_cast<uint32_t>(current) == static_cast<uint32_t>(upload.m_Sequence))
                return false;
            if (!TryIntegrateLoadedObject(*manager, upload.m_InstanceID))
                return false;
            m_IntegrationQueue.m_Uploads.Pop();
        }
    }
    // False when the budget ran out with entries left. An empty queue alone doesn't show that
    // Perform has finished, since the loader may still push more.
    return m_IntegrationQueue.IsEmpty();
}

void LoadOperation::IntegrateMainThread()
{
    // Entries still queued would be dropped without being integrated, so this belongs after
    // Perform has ended and CanIntegrate has answered true.
    m_IntegrationQueue.FreeChunks();
}
} // namespace Nuvra
