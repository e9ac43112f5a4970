#pragma once
// LoadOperation: a preload-manager operation that reads serialized objects
// on the loader thread and integrates them on the main thread in time
// slices. Loaded textures, meshes and animation clips are queued for the
// main thread as they load; everything else the persistent manager still
// holds is queued once the reading is done. Textures whose upload is still
// in flight wait for it.
//
//   LoadOperation* load = NUVRA_NEW(LoadOperation, kMemNewDelete)(ids.data(), ids.size());
//   GetPreloadManager().QueueOperation(load);
//
// Progress runs to 0.9 while reading and is 1 once read.

#include "Runtime/Assets/LoadIntegrationQueue.h"
#include "Runtime/Assets/PreloadManagerOperation.h"
#include "Runtime/Core/Containers/dynamic_array.h"

#include <cstdint>

namespace Nuvra
{
class Object;
struct LoadProgress;

// The texture uploads a load may wait for. Until the texture module
// installs its answers every upload counts as finished: nothing waits.
class TextureUploadQueries
{
public:
    virtual ~TextureUploadQueries() = default;
    // Starts the texture's asynchronous upload. Answers the sequence number
    // the upload record had at the start (0: nothing to wait for).
    virtual uint64_t BeginAsyncUpload(Object& texture, void*& record)
    {
        (void)texture;
        record = nullptr;
        return 0;
    }
    // The record's current sequence: the upload has finished once it differs.
    virtual uint64_t GetCurrentSequence(void* record)
    {
        (void)record;
        return 0;
    }
};

TextureUploadQueries& GetTextureUploadQueries();
TextureUploadQueries* SetTextureUploadQueries(TextureUploadQueries* queries);

class LoadOperation : public PreloadManagerOperation
{
public:
    static constexpr float kLoadedProgress = 0.9f;

    LoadOperation() = default;
    LoadOperation(const int32_t* instanceIDs, size_t count);

    void Perform() override;
    // Integrates queued objects within the budget; true once both queues
    // are empty.
    bool CanIntegrate(int32_t budgetMilliseconds) override;
    void IntegrateMainThread() override;

protected:
    // A progress record feeding this operation's progress and queue.
    void PrepareProgress(LoadProgress& progress, float total);
    // Queues every object the persistent manager still holds for integration.
    void TransferPendingIntegrations();
    // Loader thread: the per-object callback of the persistent manager.
    static void QueueLoadedObjectForIntegration(Object* object, void* userData);

    dynamic_array<int32_t> m_InstanceIDs{kMemThread};
    LoadIntegrationQueue m_IntegrationQueue;
};
} // namespace Nuvra
