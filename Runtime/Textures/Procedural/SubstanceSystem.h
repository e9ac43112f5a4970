#pragma once
// SubstanceSystem: the one procedural material system. Materials post link
// and generation requests from the main thread; a generation worker links
// and generates them through the installed kit (SubstanceKit.h) and posts
// the results back; each update runs the results and integrates generated
// images into at most 40 materials' textures.
//
//   CreateSubstanceSystem();                 // graphics start-up: only with a kit installed
//   if (SubstanceSystem* system = GetSubstanceSystem())
//       system->Update(false);               // once a frame
//   system->WaitForAll(nullptr);             // until nothing is pending
//   DestroySubstanceSystem();                // shutdown
//
// What the player provides (time, the cache folder) comes through
// SubstanceHostServices.

#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Textures/Procedural/ProceduralTypes.h"
#include "Runtime/Textures/Procedural/SubstanceKit.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace Nuvra
{
class ProceduralMaterial;

// What the system reads from the layers above it: the game time and the
// engine's download cache. The fallback answers 0 and has no cache.
class SubstanceHostServices
{
public:
    virtual ~SubstanceHostServices() = default;
    virtual float GetCurrentTime() { return 0.0f; }
    // Called on the main thread before a material that caches is queued.
    virtual void PrepareCache() {}
    // The cache folder of that name (created when asked); false without a cache.
    virtual bool GetCacheFolder(const std::string& name, bool create, std::string& path) { return false; }
    // Keeps room for bytes in the cache; false when it cannot.
    virtual bool FreeCacheSpace(uint64_t bytes) { return true; }
    virtual void AddCacheFile(const std::string& path, uint64_t bytes) {}
    virtual bool ReadCacheInfo(const std::string& folder, std::vector<std::string>& paths) { return false; }
    virtual bool WriteCacheInfo(const std::string& folder, const std::vector<std::string>& paths) { return false; }
    virtual void TouchCacheFolder(const std::string& folder) {}
    virtual void DeleteCacheFolder(const std::string& folder) {}
    virtual void SetExcludedFromBackup(const std::string& path) {}
    // Raises the scripting runtime's invalid-operation error with the
    // message; the fallback (no runtime) logs it as an error.
    virtual void RaiseInvalidOperation(const std::string& message);
};
SubstanceHostServices* InstallSubstanceHostServices(SubstanceHostServices* services);
SubstanceHostServices& GetSubstanceHostServices();

enum SubstanceCommandKind : uint32_t
{
    kSubstanceAddUser = 0,
    kSubstanceSetIdle = 1,
    kSubstanceReportError = 2,
    kSubstancePack = 3,
    kSubstanceNothing = 4,
    kSubstanceEnable = 5,
    kSubstanceGenerate = 6,
    kSubstanceQueueGeneration = 7,
    kSubstanceCollect = 8,
    kSubstanceLinked = 9,
    kSubstanceReleaseHandle = 10,
    kSubstanceWriteBack = 11,
    kSubstanceOutputReady = 12,
    kSubstanceWaitFence = 13,
    kSubstanceNothingGenerated = 14,
};

struct SubstanceCommand
{
    uint32_t m_Kind = kSubstanceNothing;
    uint64_t m_Payload[3] = {0, 0, 0};
    // Kind 12 only: the image travels with the command.
    SubstanceOutputImage m_Image;
};

// A progress record for WaitForAll.
struct SubstanceWaitProgress
{
    float* m_Output = nullptr;
    float m_Scale = 1.0f;
    float m_Done = 0.0f;
    float m_Total = 0.0f;
};

// Memory budget of a level: 0 64 MiB, 1 128 MiB, 2 256 MiB, 3 0, others 1.
uint64_t SubstanceBudgetLevel(int32_t level);
// The hardware record for a processor usage, core count and budget.
SubstanceHardwareResources BuildSubstanceHardwareResources(int32_t processorUsage, int32_t processorCount,
                                                           uint64_t budget);

class SubstanceSystem
{
public:
    // Without a worker thread (tests run the worker list themselves).
    explicit SubstanceSystem(SubstanceKit& kit, bool startWorker = true);
    ~SubstanceSystem();
    SubstanceSystem(const SubstanceSystem&) = delete;
    SubstanceSystem& operator=(const SubstanceSystem&) = delete;

    void Update(bool fromPreload);
    bool IsBusy() const;
    // False (with an error) when called from inside the system's own update.
    bool WaitForAll(SubstanceWaitProgress* progress);

    void QueueMaterial(ProceduralMaterial& material, bool deactivate);
    // 1 when a link request of the material was already pending.
    int32_t QueueForLinking(ProceduralMaterial& material);
    void AddAnimatedMaterial(ProceduralMaterial& material);
    void RemoveAnimatedMaterial(int32_t instanceID);
    void RemoveUser(void* engineHandle, int32_t material);
    void SetProcessorUsage(int32_t usage) { m_ProcessorUsage = usage; }
    void SetProcessorCountForTests(int32_t count) { m_ProcessorCountOverride = count; }

    // Worker side.
    void ExecuteCommands(std::vector<SubstanceCommand>& list);
    void PostResult(const SubstanceCommand& command, bool lock);
    void ReportKitError(const char* message, int32_t material, uint32_t code);
    void AcquireResultLock();
    void ReleaseResultLock();
    void SetResources(SubstanceLinkedData& linked, bool active);
    void ActivateLinkedData(SubstanceLinkedData& linked);
    void UnregisterLinkedData(SubstanceLinkedData& linked);
    void ReleaseEngineHandle(void* handle);
    static void* OnMalloc(size_t size, size_t alignment);
    // Runs the worker list once, as the worker thread does (tests without a worker).
    void RunWorkerOnce();

    SubstanceKit& GetKit() { return m_Kit; }
    void* GetEngineContext() const { return m_EngineContext; }
    std::map<uint32_t, ProceduralOutputDesc*>& OutputDescriptorsByUid() { return m_OutputsByUid; }
    std::map<int32_t, SubstanceOutputImage>& CurrentOutputs() { return m_CurrentOutputs; }
    ProceduralMaterialData* CurrentSnapshot() const { return m_CurrentSnapshot; }

    // Counters, for tests and the loaders.
    int32_t PendingCommands() const { return m_PendingCommands.load(); }
    int32_t OutputsWaiting() const { return m_OutputsWaiting.load(); }
    int32_t FencesOutstanding() const { return m_FencesOutstanding.load(); }
    const std::vector<SubstanceCommand>& OutgoingList() const { return m_Outgoing; }
    const std::vector<int32_t>& AnimatedMaterials() const { return m_AnimatedMaterials; }
    const std::map<void*, std::set<int32_t>>& UsersByHandle() const { return m_UsersByHandle; }
    // Kit computes run since the system was made.
    int32_t ComputeCount() const { return m_ComputeCount.load(); }
    void CountCompute() { m_ComputeCount.fetch_add(1); }
    // Outputs taken from the cache instead of generated.
    int32_t CachedOutputsRead() const { return m_CachedOutputsRead.load(); }
    void CountCachedOutput() { m_CachedOutputsRead.fetch_add(1); }
    // Worker side: the pixels of an image input's texture, decoded by the
    // main thread's next update (RGBA32, rows bottom-up); red when it
    // cannot be read.
    void RequestTextureInput(int32_t material, int32_t texture, std::vector<uint8_t>& pixels, int32_t& width,
                             int32_t& height);
    // Hands a generated image to the material's ready list (tests feed these directly).
    void AddReadyOutput(int32_t material, int32_t texture, const SubstanceOutputImage& image);

private:
    void Post(const SubstanceCommand& command);
    void PackQueued();
    void GenerateSnapshot(ProceduralMaterialData* snapshot);
    void IntegrateReadyOutputs();
    void DecodeTextureInput();
    void WorkerLoop();
    static void DeliverOutput(const SubstanceKitOutput& output, void* user);
    static void* AllocateOutput(size_t size, size_t alignment, void* user);

    SubstanceKit& m_Kit;
    void* m_EngineContext = nullptr;
    std::map<uint32_t, ProceduralOutputDesc*> m_OutputsByUid;
    Semaphore m_WorkerSemaphore;
    Semaphore m_LockWaitSemaphore;
    std::atomic<int32_t> m_PendingCommands{0};
    std::atomic<int32_t> m_WorkerBusy{0};
    std::vector<SubstanceCommand> m_Outgoing;
    std::vector<SubstanceCommand> m_WorkerList;
    std::vector<SubstanceCommand> m_Results;
    std::atomic<int32_t> m_ResultLock{0};
    std::atomic<int32_t> m_LockWaiter{0};
    std::atomic<int32_t> m_LinkRequests{0};
    std::vector<ProceduralMaterialData*> m_ToPack;
    // Its size, for WaitForAll's progress on the main thread.
    std::atomic<size_t> m_ToPackSize{0};
    ProceduralMaterialData* m_CurrentSnapshot = nullptr;
    std::map<int32_t, SubstanceOutputImage> m_CurrentOutputs;
    std::map<int32_t, std::vector<std::pair<int32_t, SubstanceOutputImage>>> m_ReadyOutputs;
    std::atomic<int32_t> m_OutputsWaiting{0};
    std::atomic<int32_t> m_FencesOutstanding{0};
    std::atomic<int32_t> m_GenerationEnabled{0};
    struct DecodeRequest
    {
        int32_t m_Material = 0;
        int32_t m_Texture = 0;
        std::vector<uint8_t>* m_Pixels = nullptr;
        int32_t* m_Width = nullptr;
        int32_t* m_Height = nullptr;
    } m_DecodeRequest;
    std::atomic<int32_t> m_DecodeRequested{0};
    std::vector<int32_t> m_AnimatedMaterials;
    std::atomic<SubstanceLinkedData*> m_ActiveLinkedData{nullptr};
    int32_t m_ProcessorUsage = 0;
    int32_t m_ProcessorCountOverride = -1;
    std::map<void*, std::set<int32_t>> m_UsersByHandle;
    bool m_Waiting = false;
    bool m_Updating = false;
    std::atomic<bool> m_Quit{false};
    std::atomic<int32_t> m_ComputeCount{0};
    std::atomic<int32_t> m_CachedOutputsRead{0};
    int32_t m_ReportedWork = 0;
    std::thread m_Worker;
};

SubstanceSystem* GetSubstanceSystem();
// Texture reloads: generated outputs leave the device (unload) and are
// generated again (upload); baked-and-discarded materials upload their data.
void ReloadAllProceduralMaterials(bool unload, bool upload);
// Makes the system when a kit is installed and none exists yet; answers it.
SubstanceSystem* CreateSubstanceSystem();
void DestroySubstanceSystem();
// Makes a system for tests without a worker thread (and installs it).
SubstanceSystem* CreateSubstanceSystemForTests(SubstanceKit& kit);

// The linking and generation jobs of the worker (SubstanceLinking.cpp).
void PackSubstances(SubstanceSystem& system, std::vector<ProceduralMaterialData*>& snapshots);
bool StartSubstanceComputation(SubstanceSystem& system, ProceduralMaterialData& snapshot);
int32_t ShuffleOutputs(SubstanceSystem& system, void* linker, ProceduralMaterialData& snapshot);
// The shuffle record one output asks for.
SubstanceShuffleRecord BuildShuffleRecord(const ProceduralOutputDesc& output);
// The kit format an output is generated in, from its target format.
uint32_t SubstanceKitFormatForTarget(int32_t targetFormat);

// The output cache (ProceduralCache.cpp).
std::string ProceduralCacheFolderName(const Hash128& hash);
std::string ProceduralCacheFileName(const ProceduralOutputDesc& output);
constexpr uint32_t kProceduralCacheMagic = 0xF0000D01u;
bool ReadProceduralCacheFile(const ProceduralOutputDesc& output, const std::string& folder,
                             std::map<int32_t, SubstanceOutputImage>& images, bool headerOnly, std::string& path);
bool WriteProceduralCacheFile(const ProceduralOutputDesc& output, const std::string& folder,
                              const SubstanceOutputImage& image, std::string& path);
bool LoadCachedOutputs(SubstanceSystem& system, ProceduralMaterialData& snapshot, std::set<uint32_t>& cached);
void SaveOutputsToCache(SubstanceSystem& system, ProceduralMaterialData& snapshot, const std::set<uint32_t>& cached);
} // namespace Nuvra
