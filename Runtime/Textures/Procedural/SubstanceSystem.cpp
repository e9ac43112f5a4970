/*
 * Moves procedural material work between the main thread and one worker by passing lists of
 * commands. Requests gather in an outgoing list, Update hands that whole list to the worker once
 * it is idle, and the worker posts results to a locked list that a later Update executes. Commands
 * carry heap snapshots of a material's record, so the worker computes on a copy. An unlinked
 * material is collected, packed and written back, then queued again for generation, and its images
 * reach the textures during Update. Atomic counters of commands, images and fences tell WaitForAll
 * when everything has settled. A kit must be installed before CreateSubstanceSystem can build
 * anything.
 */
#include "Runtime/Textures/Procedural/SubstanceSystem.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Platform/Linux/PlatformServices.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Core/Utilities/ServiceSlot.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Textures/Procedural/ProceduralMaterial.h"
#include "Runtime/Textures/Procedural/ProceduralTexture.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/Texture2D.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace Nuvra
{
namespace
{
// Caps how many materials one Update integrates: with 100 materials ready, three updates take 40,
// 40 and 20.
constexpr size_t kMaxMaterialsPerUpdate = 40;
// A command list that held this many entries gives its memory back after it runs; a list of 32
// keeps its buffer for reuse.
constexpr size_t kShrinkAfterCommands = 33;

SubstanceKit* s_Kit = nullptr;
SubstanceSystem* s_System = nullptr;

SubstanceHostServices s_FallbackHost;
ServiceSlot<SubstanceHostServices> s_Host(s_FallbackHost);

bool GeneratesNothingAtLoad(int32_t behaviour)
{
    return behaviour == kNothingAtLoad || behaviour == kNothingAtLoadCached;
}

uint64_t ToWord(const void* pointer)
{
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer));
}

// Valid just for the command kinds that store a snapshot pointer in the first payload word: set
// idle, generate, collect, linked and write back. Other kinds keep ids, handles or fence values
// there.
ProceduralMaterialData* SnapshotOf(const SubstanceCommand& command)
{
    return reinterpret_cast<ProceduralMaterialData*>(static_cast<uintptr_t>(command.m_Payload[0]));
}

// Commands refer to materials by instance id because a material may be destroyed while a command
// is in flight. The result is then null, so callers have to test it.
ProceduralMaterial* ResolveMaterial(int32_t instanceID)
{
    return dynamic_pptr_cast<ProceduralMaterial>(ResolveInstanceId(instanceID));
}

// A snapshot of the material's record; an output counts as having data
// while its texture exists.
void TakeFromMaterial(ProceduralMaterialData& snapshot, ProceduralMaterial& material)
{
    snapshot = material.GetData();
    for (ProceduralOutputDesc& output : snapshot.m_Outputs)
        output.m_HasData = ResolveInstanceId(output.m_Texture) != nullptr;
}

// The caller owns the result. Ownership normally travels inside a command until the code that
// executes it calls DeleteSnapshot, or the system's destructor does so for commands that never
// ran.
ProceduralMaterialData* NewSnapshot(ProceduralMaterial& material)
{
    ProceduralMaterialData* snapshot = NUVRA_NEW(ProceduralMaterialData, kMemSubstance)();
    TakeFromMaterial(*snapshot, material);
    return snapshot;
}

void DeleteSnapshot(ProceduralMaterialData* snapshot)
{
    if (snapshot != nullptr)
        NUVRA_DELETE(snapshot, kMemSubstance);
}

// The material takes the snapshot's record but keeps its own current input
// values; the textures take their descriptors.
void WriteBack(ProceduralMaterial& material, const ProceduralMaterialData& snapshot)
{
    ProceduralMaterialData& data = material.GetData();
    // Inputs may have been changed on the material since the snapshot was taken. Saving the values
    // before the record is overwritten keeps those newer edits.
    std::vector<SubstanceValue> kept;
    kept.reserve(data.m_Inputs.size());
    for (const SubstanceInput& input : data.m_Inputs)
        kept.push_back(input.m_Value);
    data = snapshot;
    // Values are matched by index, and the double bound copes with records whose input counts
    // differ: with 5 kept values and 3 inputs, the last two are dropped.
    for (size_t i = 0; i < kept.size() && i < data.m_Inputs.size(); ++i)
        data.m_Inputs[i].m_Value = kept[i];
    for (ProceduralOutputDesc& output : data.m_Outputs)
    {
        auto* texture = dynamic_pptr_cast<ProceduralTexture>(ResolveInstanceId(output.m_Texture));
        if (texture == nullptr)
            continue;
        // Upload state and flags belong to the live texture, so they survive the copy of the
        // descriptor.
        ProceduralOutputDesc& own = texture->GetOutput();
        const int32_t uploadState = own.m_UploadState, flags = own.m_Flags;
        own = output;
        own.m_UploadState = uploadState;
        own.m_Flags = flags;
        // Replaces the flag taken with the snapshot by what the texture holds now.
        output.m_HasData = texture->GetDataWidth() != 0;
    }
}
} // namespace

void SubstanceHostServices::RaiseInvalidOperation(const std::string& message)
{
    ErrorString(message.c_str());
}

// Hands back the previous kit so that a caller can restore it later. A system that already exists
// keeps the kit it was built with.
SubstanceKit* InstallSubstanceKit(SubstanceKit* kit)
{
    SubstanceKit* previous = s_Kit;
    s_Kit = kit;
    return previous;
}

SubstanceKit* GetSubstanceKit()
{
    return s_Kit;
}

SubstanceHostServices* InstallSubstanceHostServices(SubstanceHostServices* services)
{
    return s_Host.Install(services);
}

SubstanceHostServices& GetSubstanceHostServices()
{
    return s_Host.Get();
}

// Turns a level into bytes: 0, 1 and 2 give 64, 128 and 256 MiB, and 3 gives 0. Any other level
// gives 1, which SetResources replaces by the value of level 0 when the data is active.
uint64_t SubstanceBudgetLevel(int32_t level)
{
    switch (level)
    {
    case 0:
        return 67108864ull;
    case 1:
        return 134217728ull;
    case 2:
        return 268435456ull;
    case 3:
        return 0;
    default:
        return 1;
    }
}

// Fills all 32 core entries whatever the processor count. With usage 2 and 8 processors, half is
// 4, so cores 0 to 3 get 9 and cores 4 to 31 get 1. Usage 1 leaves just core 0 at 9, and other
// usages give 9 throughout. A count of zero or below still yields a half of 1.
SubstanceHardwareResources BuildSubstanceHardwareResources(int32_t processorUsage, int32_t processorCount,
                                                           uint64_t budget)
{
    SubstanceHardwareResources resources;
    const int32_t half = std::max(1, std::max(processorCount, 0) / 2);
    for (int32_t i = 0; i < 32; ++i)
    {
        const bool spare = (processorUsage == 1 && i > 0) || (processorUsage == 2 && i >= half);
        resources.m_CoreUsage[i] = spare ? 1 : 9;
    }
    resources.m_MemoryBudget = budget;
    return resources;
}

// Passes itself as the user pointer of the kit callbacks, which is how the static DeliverOutput
// finds its system again. If the context cannot be created, no enabling command is posted and
// GenerateSnapshot keeps answering that nothing was generated. Without a worker, the enabling
// command waits in the outgoing list for the first Update.
SubstanceSystem::SubstanceSystem(SubstanceKit& kit, bool startWorker) : m_Kit(kit)
{
    const SubstanceKitCallbacks callbacks{this, &SubstanceSystem::AllocateOutput, &SubstanceSystem::DeliverOutput};
    if (m_Kit.CreateEngineContext(&m_EngineContext, callbacks) != 0)
    {
        ErrorString("Failed to create the substance engine context");
        m_EngineContext = nullptr;
    }
    else
    {
        SubstanceCommand enable;
        enable.m_Kind = kSubstanceEnable;
        Post(enable);
    }
    if (startWorker)
    {
        m_Worker = std::thread([this]() { WorkerLoop(); });
        // The enabling command goes to the worker at once, so that the
        // system is idle again before the first frame asks.
        if (!m_Outgoing.empty() && m_WorkerBusy.exchange(1) == 0)
        {
            m_Outgoing.swap(m_WorkerList);
            m_WorkerSemaphore.Signal();
        }
    }
}

SubstanceSystem::~SubstanceSystem()
{
    if (m_Worker.joinable())
    {
        // The flag has to be set before the signal, because the woken worker tests it right after
        // the wait. Joining first also means that no other thread of this system touches the lists
        // while they are emptied below.
        m_Quit.store(true);
        m_WorkerSemaphore.Signal();
        m_Worker.join();
    }
    // Commands nobody will run: their snapshots and images go.
    for (std::vector<SubstanceCommand>* list : {&m_Outgoing, &m_WorkerList, &m_Results})
        for (SubstanceCommand& command : *list)
        {
            // These kinds own a snapshot. A new kind that carries one has to be added here too, or
            // its snapshot leaks when the system is destroyed with the command unexecuted.
            if (command.m_Kind == kSubstanceSetIdle || command.m_Kind == kSubstanceGenerate ||
                command.m_Kind == kSubstanceCollect || command.m_Kind == kSubstanceLinked ||
                command.m_Kind == kSubstanceWriteBack)
                DeleteSnapshot(SnapshotOf(command));
            if (command.m_Kind == kSubstanceOutputReady)
                FreeSubstanceOutputImage(command.m_Image);
            if (command.m_Kind == kSubstanceReportError)
                NUVRA_FREE(kMemSubstance, reinterpret_cast<void*>(static_cast<uintptr_t>(command.m_Payload[2])));
        }
    for (ProceduralMaterialData* snapshot : m_ToPack)
        DeleteSnapshot(snapshot);
    for (auto& [material, images] : m_ReadyOutputs)
        for (auto& [texture, image] : images)
            FreeSubstanceOutputImage(image);
    if (m_EngineContext != nullptr)
        m_Kit.ReleaseEngineContext(m_EngineContext);
}

void SubstanceSystem::WorkerLoop()
{
    for (;;)
    {
        m_WorkerSemaphore.WaitForSignal();
        if (m_Quit.load())
            return;
        RunWorkerOnce();
    }
}

// Clearing the busy flag comes last because it gives the worker list back to the main thread,
// which may swap a new list in straight away.
void SubstanceSystem::RunWorkerOnce()
{
    ExecuteCommands(m_WorkerList);
    m_WorkerBusy.store(0);
}

// Takes no lock: the outgoing list belongs to the side that calls Update, and the worker sees its
// contents after the swap. The counter is raised here and lowered once the command has been
// executed.
void SubstanceSystem::Post(const SubstanceCommand& command)
{
    m_PendingCommands.fetch_add(1);
    m_Outgoing.push_back(command);
}

// Pass false when the calling thread already holds the result lock, as GenerateSnapshot and the
// commands run by Update do. The lock is not recursive, so passing true there would wait on
// itself.
void SubstanceSystem::PostResult(const SubstanceCommand& command, bool lock)
{
    if (lock)
        AcquireResultLock();
    m_PendingCommands.fetch_add(1);
    m_Results.push_back(command);
    if (lock)
        ReleaseResultLock();
}

// Used where waiting is acceptable; Update makes a single attempt instead. The wait semaphore is
// shared with texture decoding, so a wake-up is no proof that the lock is free and the exchange is
// tried again.
void SubstanceSystem::AcquireResultLock()
{
    int32_t expected = 0;
    while (!m_ResultLock.compare_exchange_strong(expected, 1))
    {
        // A failed exchange stores the current value in this variable. Without the reset, the next
        // attempt would compare against 1 and succeed while another thread holds the lock.
        expected = 0;
        m_LockWaiter.store(1);
        m_LockWaitSemaphore.WaitForSignal();
    }
}

// The lock is opened before the waiter mark is checked, so that a thread woken by the signal can
// find it free. Swapping the mark back to 0 limits this to one signal per mark.
void SubstanceSystem::ReleaseResultLock()
{
    m_ResultLock.store(0);
    int32_t waiter = 1;
    if (m_LockWaiter.compare_exchange_strong(waiter, 0))
        m_LockWaitSemaphore.Signal();
}

// Copies the message because it is printed later, when Update executes the command. The copy is
// freed there, or by the destructor if the command never runs. The caller must not hold the result
// lock.
void SubstanceSystem::ReportKitError(const char* message, int32_t material, uint32_t code)
{
    const size_t length = std::strlen(message) + 1;
    char* copy = static_cast<char*>(NUVRA_MALLOC(kMemSubstance, length));
    std::memcpy(copy, message, length);
    SubstanceCommand command;
    command.m_Kind = kSubstanceReportError;
    // Going through the unsigned 32-bit type prevents sign extension: id -5 is stored as
    // 4294967291 and becomes -5 again when the command narrows it.
    command.m_Payload[0] = static_cast<uint64_t>(static_cast<uint32_t>(material));
    command.m_Payload[1] = code;
    command.m_Payload[2] = ToWord(copy);
    PostResult(command, true);
}

// A size of 0 becomes 1 and alignment is at least 16. Running out of memory logs an error and
// returns null, so callers have to handle that. The memory carries the substance label and must be
// freed with the same one.
void* SubstanceSystem::OnMalloc(size_t size, size_t alignment)
{
    void* memory = LabelledAlloc(std::max<size_t>(size, 1), std::max<size_t>(alignment, 16), kMemSubstance,
                                 kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
    if (memory == nullptr)
        ErrorString(FormatString("Could not allocate %d bytes in OnMalloc (SubstanceSystem)", static_cast<int>(size))
                        .c_str());
    return memory;
}

void* SubstanceSystem::AllocateOutput(size_t size, size_t alignment, void*)
{
    return OnMalloc(size, alignment);
}

// Called by the kit while GenerateSnapshot computes, and takes ownership of the pixels. An output
// whose uid is unknown or has no texture is freed at once. The rest are held per texture in the
// current outputs until the computation ends.
void SubstanceSystem::DeliverOutput(const SubstanceKitOutput& output, void* user)
{
    auto* system = static_cast<SubstanceSystem*>(user);
    const auto found = system->m_OutputsByUid.find(output.m_Uid);
    if (found == system->m_OutputsByUid.end() || found->second->m_Texture == 0)
    {
        NUVRA_FREE(kMemSubstance, output.m_Pixels);
        return;
    }
    SubstanceOutputImage image;
    image.m_Pixels = output.m_Pixels;
    image.m_Width = output.m_Width;
    image.m_Height = output.m_Height;
    image.m_Format = output.m_Format;
    image.m_UserByte = output.m_UserByte;
    image.m_MipCount = output.m_MipCount;
    SubstanceOutputImage& slot = system->m_CurrentOutputs[found->second->m_Texture];
    // A second delivery for the same texture replaces the first, whose pixels would otherwise
    // leak.
    FreeSubstanceOutputImage(slot);
    slot = image;
}

// Runs both directions of traffic: the worker's list and the results taken by Update. No case may
// append to the list being walked, which holds because new commands go to the outgoing or result
// member lists, while Update passes a local vector. The list is left empty.
void SubstanceSystem::ExecuteCommands(std::vector<SubstanceCommand>& list)
{
    for (SubstanceCommand& command : list)
    {
        switch (command.m_Kind)
        {
        case kSubstanceAddUser:
            m_UsersByHandle[reinterpret_cast<void*>(static_cast<uintptr_t>(command.m_Payload[0]))].insert(
                static_cast<int32_t>(command.m_Payload[1]));
            break;
        case kSubstanceSetIdle:
        {
            ProceduralMaterialData* snapshot = SnapshotOf(command);
            if (snapshot->m_LinkedData != nullptr)
                SetResources(*snapshot->m_LinkedData, false);
            DeleteSnapshot(snapshot);
            break;
        }
        case kSubstanceReportError:
        {
            const int32_t id = static_cast<int32_t>(command.m_Payload[0]);
            auto* message = reinterpret_cast<char*>(static_cast<uintptr_t>(command.m_Payload[2]));
            ProceduralMaterial* material = ResolveMaterial(id);
            ErrorStringObject(FormatString("%s Material(%s) Error Code (%u)", message,
                                           material != nullptr ? material->GetName() : "INVALID",
                                           static_cast<uint32_t>(command.m_Payload[1]))
                                  .c_str(),
                              material != nullptr ? id : 0);
            NUVRA_FREE(kMemSubstance, message);
            break;
        }
        case kSubstancePack:
            PackQueued();
            break;
        case kSubstanceEnable:
            m_GenerationEnabled.store(1);
            break;
        case kSubstanceGenerate:
            GenerateSnapshot(SnapshotOf(command));
            break;
        case kSubstanceQueueGeneration:
            // Asks for deactivation, so a linked material gets a set-idle command here and not
            // another generation.
            if (ProceduralMaterial* material = ResolveMaterial(static_cast<int32_t>(command.m_Payload[0])))
                QueueMaterial(*material, true);
            break;
        case kSubstanceCollect:
        {
            ProceduralMaterialData* snapshot = SnapshotOf(command);
            // The linker is never handed a record without its description;
            // such a request waits for the material's next queueing.
            if (snapshot->m_ArchiveData == nullptr && (snapshot->m_Flags & kProceduralBroken) == 0)
            {
                SubstanceCommand back;
                back.m_Kind = kSubstanceWriteBack;
                back.m_Payload[0] = ToWord(snapshot);
                back.m_Payload[1] = 1; // re-queue for linking once the data is in
                PostResult(back, true);
            }
            else
            {
                // The snapshot now belongs to the packing queue until PackQueued sends it back.
                // The size is mirrored in an atomic because WaitForAll reads it from another
                // thread for its progress.
                m_ToPack.push_back(snapshot);
                m_ToPackSize.store(m_ToPack.size());
            }
            break;
        }
        case kSubstanceLinked:
        case kSubstanceWriteBack:
        {
            ProceduralMaterialData* snapshot = SnapshotOf(command);
            ProceduralMaterial* material = ResolveMaterial(snapshot->m_Material);
            const bool relink = command.m_Kind == kSubstanceWriteBack && command.m_Payload[1] == 1;
            if (material != nullptr && !relink)
            {
                // Has to be read before WriteBack replaces the record, or a material linked just
                // now would look as if it had been linked before and its use of the handle would
                // not be recorded.
                const bool wasLinked = material->IsLinked();
                WriteBack(*material, *snapshot);
                if (!wasLinked && snapshot->m_LinkedData != nullptr)
                {
                    // The material starts using the handle: noted on the next update.
                    SubstanceCommand user;
                    user.m_Kind = kSubstanceAddUser;
                    user.m_Payload[0] = ToWord(snapshot->m_LinkedData->m_EngineHandle);
                    user.m_Payload[1] = static_cast<uint32_t>(snapshot->m_Material);
                    PostResult(user, false);
                }
            }
            // The old snapshot is finished with here. QueueMaterial takes a fresh one, so the
            // generation that follows linking uses the input values the material holds now.
            DeleteSnapshot(snapshot);
            if (material != nullptr && command.m_Kind == kSubstanceLinked)
                QueueMaterial(*material, false);
            if (material != nullptr && relink)
            {
                // A request that came back for lack of its description is queued again if the
                // material has received the data by now. Otherwise the request is dropped, and the
                // pending count is lowered if it is above zero.
                if (material->GetData().m_ArchiveData != nullptr)
                    QueueForLinking(*material);
                else if (material->PendingGenerations() > 0)
                    --material->PendingGenerations();
            }
            break;
        }
        case kSubstanceReleaseHandle:
            m_Kit.ReleaseEngineHandle(reinterpret_cast<void*>(static_cast<uintptr_t>(command.m_Payload[0])));
            break;
        case kSubstanceOutputReady:
            AddReadyOutput(static_cast<int32_t>(command.m_Payload[0]), static_cast<int32_t>(command.m_Payload[1]),
                           command.m_Image);
            break;
        case kSubstanceWaitFence:
            // With a worker thread, the blocking wait happens there and not in the frame. The
            // outstanding count falls after the wait, so IsBusy stays true until the fence has
            // passed.
            if (HasGfxDevice())
                GetGfxDevice().WaitOnCPUFence(static_cast<uint32_t>(command.m_Payload[0]));
            m_FencesOutstanding.fetch_sub(1);
            break;
        case kSubstanceNothingGenerated:
            if (ProceduralMaterial* material = ResolveMaterial(static_cast<int32_t>(command.m_Payload[0])))
                --material->PendingGenerations();
            break;
        default:
            break;
        }
        // Lowered after the command has run, so that follow-up commands or images it adds are
        // already counted. Doing it earlier could let IsBusy report idle in the middle of a chain.
        m_PendingCommands.fetch_sub(1);
    }
    const size_t count = list.size();
    list.clear();
    if (count >= kShrinkAfterCommands)
        list.shrink_to_fit();
}

void SubstanceSystem::RequestTextureInput(int32_t material, int32_t texture, std::vector<uint8_t>& pixels,
                                          int32_t& width, int32_t& height)
{
    // The request is filled in before the flag is raised, since the flag is what makes
    // DecodeTextureInput read it. It holds pointers to the caller's own buffer and sizes, not
    // copies.
    m_DecodeRequest = {material, texture, &pixels, &width, &height};
    m_DecodeRequested.store(1);
    // Without a worker thread the worker list runs on the main thread, which decodes at once.
    if (IsMainThread())
    {
        DecodeTextureInput();
        return;
    }
    // The semaphore is also signalled when the result lock is released, so a wake-up may be meant
    // for something else and the flag is checked again.
    while (m_DecodeRequested.load() != 0)
        m_LockWaitSemaphore.WaitForSignal();
}

// Update calls this each time, and without a pending request the failed exchange makes it return
// at once. Swapping 1 for 0 claims the request so it is decoded a single time.
void SubstanceSystem::DecodeTextureInput()
{
    int32_t requested = 1;
    if (!m_DecodeRequested.compare_exchange_strong(requested, 0))
        return;
    DecodeRequest& request = m_DecodeRequest;
    std::vector<uint8_t>& pixels = *request.m_Pixels;
    auto* texture = dynamic_pptr_cast<Texture2D>(ResolveInstanceId(request.m_Texture));
    bool decoded = false;
    if (texture != nullptr)
    {
        // The decoded image is scaled when the texture exceeds the limit: 8192 by 2048 becomes
        // 4096 by 2048. At four bytes per pixel the buffer is 64 MiB at most.
        const int32_t width = std::clamp(texture->GetDataWidth(), 1, 4096);
        const int32_t height = std::clamp(texture->GetDataHeight(), 1, 4096);
        pixels.assign(size_t(width) * size_t(height) * 4, 0);
        ImageRef target(width, height, width * 4, kTexFormatRGBA32, pixels.data());
        decoded = texture->ExtractImage(target, kImageBlitBilinearScale, true, 0);
        if (decoded)
        {
            if (texture->GetUsageMode() == 3)
                UnpackNormalMap(target);
            *request.m_Width = width;
            *request.m_Height = height;
        }
        else
        {
            ProceduralMaterial* material = ResolveMaterial(request.m_Material);
            const SharedTextureData* data = texture->GetSharedTextureData();
            const char* format = data == nullptr || data->GetData() == nullptr
                                     ? "ProceduralMaterial(%s): Unexpected error (Texture input is not in RAM), try a "
                                       "reimport"
                                     : "ProceduralMaterial(%s): Texture input is compressed in undecompressable "
                                       "format, you should switch it to RAW, then reimport the material";
            ErrorStringObject(FormatString(format, material != nullptr ? material->GetName() : "").c_str(),
                              texture->GetInstanceID());
        }
    }
    if (!decoded)
    {
        // What cannot be read reaches the kit as opaque red.
        if (pixels.empty())
            pixels.assign(4, 0);
        // The red image is one row that covers the whole buffer. If a 2 by 2 texture could not be
        // read, its 16 bytes become a 4 by 1 image; an empty buffer becomes a single pixel.
        ImageRef target(static_cast<int32_t>(std::max<size_t>(1, pixels.size() / 4)), 1,
                        static_cast<int32_t>(pixels.size()), kTexFormatRGBA32, pixels.data());
        target.ClearImage(ColorRGBA32(255, 0, 0, 255), 3);
        *request.m_Width = target.GetWidth();
        *request.m_Height = 1;
    }
    m_LockWaitSemaphore.Signal();
}

// Takes over the image. The counter counts images, not materials, so a material with three outputs
// raises it by three.
void SubstanceSystem::AddReadyOutput(int32_t material, int32_t texture, const SubstanceOutputImage& image)
{
    m_ReadyOutputs[material].emplace_back(texture, image);
    m_OutputsWaiting.fetch_add(1);
}

// Drives the whole exchange on the main thread: executes finished results, hands over new work,
// serves texture decoding and integrates images. Results come before the handover so that work
// they queue can leave in the same call.
void SubstanceSystem::Update(bool fromPreload)
{
    m_Updating = true;
    // Many link requests are answered by one pack command. It is posted behind their collect
    // commands, so the worker has gathered the whole batch before it packs.
    if (m_LinkRequests.exchange(0) > 0)
    {
        SubstanceCommand pack;
        pack.m_Kind = kSubstancePack;
        Post(pack);
    }
    int32_t unlocked = 0;
    // A single attempt: if the worker holds the lock, its results wait for the next Update and the
    // frame is not held up.
    if (m_ResultLock.compare_exchange_strong(unlocked, 1))
    {
        // The swap keeps the walked vector separate from the member. A result that posts another
        // result, such as the noting of a new handle user, is therefore executed one update later.
        // The lock stays held until they have all run.
        std::vector<SubstanceCommand> results;
        results.swap(m_Results);
        // Results may queue new work; it goes to the outgoing list.
        ExecuteCommands(results);
        ReleaseResultLock();
    }
    int32_t idle = 0;
    // Nothing is handed over while the worker is busy. Commands that stay in the outgoing list can
    // still be merged with later requests for the same material. Once the worker is idle its list
    // is empty, so the swap also leaves the outgoing list empty.
    if (!m_Outgoing.empty() && m_WorkerBusy.compare_exchange_strong(idle, 1))
    {
        m_Outgoing.swap(m_WorkerList);
        m_WorkerSemaphore.Signal();
    }
    DecodeTextureInput();
    if (!m_Waiting && !fromPreload)
    {
        const float time = GetSubstanceHostServices().GetCurrentTime();
        // The index advances just for materials that still exist. Erasing moves the next id into
        // the current position, which has to be visited too.
        for (size_t i = 0; i < m_AnimatedMaterials.size();)
        {
            if (ProceduralMaterial* material = ResolveMaterial(m_AnimatedMaterials[i]))
            {
                material->UpdateTime(time);
                ++i;
            }
            else
                m_AnimatedMaterials.erase(m_AnimatedMaterials.begin() + static_cast<ptrdiff_t>(i));
        }
    }
    IntegrateReadyOutputs();
    // Each time generation settles after new work, the totals are logged once.
    const int32_t work = m_ComputeCount.load() + m_CachedOutputsRead.load();
    if (work != m_ReportedWork && !m_Waiting && !IsBusy())
    {
        m_ReportedWork = work;
        LogString(FormatString("Procedural materials: %d generation passes computed, %d outputs read from the cache",
                               m_ComputeCount.load(), m_CachedOutputsRead.load())
                      .c_str());
    }
    m_Updating = false;
}

// Takes a material's waiting images together, so its textures change in the same update. Entries
// beyond the cap stay in the map for later calls.
void SubstanceSystem::IntegrateReadyOutputs()
{
    const size_t n = std::min(m_ReadyOutputs.size(), kMaxMaterialsPerUpdate);
    for (size_t i = 0; i < n; ++i)
    {
        auto entry = m_ReadyOutputs.begin();
        ProceduralMaterial* material = ResolveMaterial(entry->first);
        for (auto& [textureID, image] : entry->second)
        {
            if (material != nullptr)
                if (auto* texture = dynamic_pptr_cast<ProceduralTexture>(ResolveInstanceId(textureID)))
                    texture->IntegrateOutput(image);
            // Runs whether or not the material and texture still exist, so images of destroyed
            // objects are released and the counter still reaches zero.
            FreeSubstanceOutputImage(image);
            m_OutputsWaiting.fetch_sub(1);
        }
        if (material != nullptr)
        {
            ProceduralMaterialData& data = material->GetData();
            // Clearing the flag makes sure a material leaves the shared count of users awaiting
            // first outputs just once, however many generations follow.
            if ((data.m_Flags & kProceduralAwaitingFirstOutputs) != 0)
            {
                data.m_Flags &= ~kProceduralAwaitingFirstOutputs;
                if (data.m_LinkedData != nullptr)
                    data.m_LinkedData->m_UsersAwaitingFirstOutputs.fetch_sub(1);
            }
            --material->PendingGenerations();
        }
        m_ReadyOutputs.erase(entry);
    }
    // Once the last waiting image is integrated, a GPU fence is inserted and the worker is asked
    // to wait on it. The count rises before the command is posted. With no device the value is 0
    // and the worker skips the wait.
    if (n > 0 && m_OutputsWaiting.load() == 0)
    {
        m_FencesOutstanding.fetch_add(1);
        SubstanceCommand fence;
        fence.m_Kind = kSubstanceWaitFence;
        fence.m_Payload[0] = HasGfxDevice() ? GetGfxDevice().InsertCPUFence() : 0;
        Post(fence);
    }
}

// Covers the stages in turn: commands on either side, images waiting for integration, and fences
// not yet passed. A computation in progress still counts, since its command is discounted after it
// ends.
bool SubstanceSystem::IsBusy() const
{
    return m_PendingCommands.load() > 0 || m_OutputsWaiting.load() > 0 || m_FencesOutstanding.load() > 0;
}

// On the main thread this loop calls Update itself. On another thread it just polls, so the main
// thread has to keep updating or the wait does not end. It returns false, without waiting, when
// called on the main thread from inside Update.
bool SubstanceSystem::WaitForAll(SubstanceWaitProgress* progress)
{
    const bool mainThread = IsMainThread();
    if (mainThread && m_Updating)
    {
        ErrorString("SubstanceSystem::WaitForAll cannot be called from inside the procedural material update");
        return false;
    }
    // While this is set, Update leaves animated materials alone and holds back its log of totals.
    m_Waiting = true;
    size_t count = m_ToPackSize.load();
    if (progress != nullptr)
        progress->m_Total += static_cast<float>(count);
    while (IsBusy())
    {
        if (mainThread)
        {
            Update(false);
            if (progress != nullptr)
            {
                // Progress follows the drop in the packing queue. From 5 to 2 adds 3, and with a
                // total of 5 and a scale of 1 the output is 0.6. If the queue grows, nothing is
                // added and the larger size becomes the new reference. A total of zero reports 1.
                const size_t current = m_ToPackSize.load();
                progress->m_Done = std::min(progress->m_Done + static_cast<float>(count - std::min(count, current)),
                                            progress->m_Total);
                if (progress->m_Output != nullptr)
                    *progress->m_Output =
                        progress->m_Total == 0.0f ? 1.0f : progress->m_Done * progress->m_Scale / progress->m_Total;
                count = current;
            }
            // Stands in for the worker thread: the list that Update has just handed over runs
            // here, on the main thread.
            if (!m_Worker.joinable() && m_WorkerBusy.load() == 1)
                RunWorkerOnce();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    m_Waiting = false;
    return true;
}

// For a linked material, the second argument chooses between returning its linked data to the idle
// budget and generating its textures. An unlinked material goes to linking in both cases, and
// generation is queued when the linked result comes back. Broken materials, and those that fail
// the frozen check, are ignored.
void SubstanceSystem::QueueMaterial(ProceduralMaterial& material, bool deactivate)
{
    if (material.IsBroken())
        return;
    if (!material.CheckFrozen("QueueSubstance"))
        return;
    ProceduralMaterialData& data = material.GetData();
    if (data.m_LoadingBehaviour == kGenerateAtLoadCached || data.m_LoadingBehaviour == kNothingAtLoadCached)
        GetSubstanceHostServices().PrepareCache();
    if (material.IsLinked())
    {
        if (deactivate)
        {
            // One idle request per linked data is enough, even if several materials share it. The
            // search stops at the outgoing list, since the worker may be reading its own.
            for (const SubstanceCommand& command : m_Outgoing)
                if (command.m_Kind == kSubstanceSetIdle && SnapshotOf(command)->m_LinkedData == data.m_LinkedData)
                    return;
            SubstanceCommand command;
            command.m_Kind = kSubstanceSetIdle;
            command.m_Payload[0] = ToWord(NewSnapshot(material));
            Post(command);
            return;
        }
        for (const SubstanceCommand& command : m_Outgoing)
            if (command.m_Kind == kSubstanceGenerate && SnapshotOf(command)->m_Material == material.GetInstanceID())
            {
                // The waiting request is brought up to date in place. Both requests now end in one
                // result, so the pending count drops by one.
                TakeFromMaterial(*SnapshotOf(command), material);
                --material.PendingGenerations();
                return;
            }
        SubstanceCommand command;
        command.m_Kind = kSubstanceGenerate;
        command.m_Payload[0] = ToWord(NewSnapshot(material));
        Post(command);
        return;
    }
    // Set before QueueForLinking takes its snapshot. Without it, PackQueued would see a material
    // that generates nothing at load and would write it back without a generation.
    if (GeneratesNothingAtLoad(data.m_LoadingBehaviour))
        data.m_Flags |= kProceduralGenerationForced;
    if (QueueForLinking(material) == 1 && data.m_LoadingBehaviour != kBakeAndDiscard)
        --material.PendingGenerations();
}

// Returns 1 if the request was merged into a waiting one. It returns 0 for a new request, and also
// when nothing is queued because the material is broken or already linked.
int32_t SubstanceSystem::QueueForLinking(ProceduralMaterial& material)
{
    if (material.IsBroken() || material.IsLinked())
        return 0;
    for (SubstanceCommand& command : m_Outgoing)
        if (command.m_Kind == kSubstanceCollect && SnapshotOf(command)->m_Material == material.GetInstanceID())
        {
            // The pending request links what the material holds now.
            TakeFromMaterial(*SnapshotOf(command), material);
            return 1;
        }
    SubstanceCommand command;
    command.m_Kind = kSubstanceCollect;
    command.m_Payload[0] = ToWord(NewSnapshot(material));
    Post(command);
    // Makes the next Update post the pack command that follows this collect command.
    m_LinkRequests.fetch_add(1);
    return 0;
}

// Links the gathered batch, then sends each snapshot back. Broken records, and those that generate
// nothing at load without being forced, are just written back. The others return as linked, which
// makes the main thread queue their generation.
void SubstanceSystem::PackQueued()
{
    if (m_ToPack.empty())
        return;
    PackSubstances(*this, m_ToPack);
    bool generating = false;
    // Read before the loop, because once a snapshot is posted the main thread may execute the
    // result and delete it.
    const int32_t lastMaterial = m_ToPack.back()->m_Material;
    for (ProceduralMaterialData* snapshot : m_ToPack)
    {
        const int32_t behaviour = snapshot->m_LoadingBehaviour;
        const bool nothingAtLoad = GeneratesNothingAtLoad(behaviour);
        SubstanceCommand command;
        command.m_Payload[0] = ToWord(snapshot);
        if ((snapshot->m_Flags & kProceduralBroken) != 0 ||
            (nothingAtLoad && (snapshot->m_Flags & kProceduralGenerationForced) == 0))
            command.m_Kind = kSubstanceWriteBack;
        else
        {
            command.m_Kind = kSubstanceLinked;
            if (!nothingAtLoad)
                generating = true;
        }
        PostResult(command, true);
    }
    if (generating)
    {
        // After a generating batch the linked data goes back to its idle budget.
        SubstanceCommand idle;
        // Posted after the linked results, so the main thread queues the batch's generations first
        // and the set-idle command behind them. One material stands for the batch, and the last
        // one is used.
        idle.m_Kind = kSubstanceQueueGeneration;
        idle.m_Payload[0] = static_cast<uint32_t>(lastMaterial);
        PostResult(idle, true);
    }
    m_ToPack.clear();
    m_ToPackSize.store(0);
}

// Owns the snapshot until it is posted for write-back, or deletes it when generation is not
// enabled. Either images or a nothing-generated command are posted, so the material's pending
// count can come down in both cases.
void SubstanceSystem::GenerateSnapshot(ProceduralMaterialData* snapshot)
{
    if (m_GenerationEnabled.load() < 1)
    {
        SubstanceCommand nothing;
        nothing.m_Kind = kSubstanceNothingGenerated;
        nothing.m_Payload[0] = static_cast<uint32_t>(snapshot->m_Material);
        PostResult(nothing, true);
        DeleteSnapshot(snapshot);
        return;
    }
    m_CurrentSnapshot = snapshot;
    m_CurrentOutputs.clear();
    const bool generated = StartSubstanceComputation(*this, *snapshot);
    // Held across all the posts below so that one Update receives the written-back record together
    // with the full set of images. It is taken after the computation because texture inputs and
    // kit errors need the main thread or this same lock meanwhile.
    AcquireResultLock();
    const int32_t material = snapshot->m_Material;
    SubstanceCommand back;
    back.m_Kind = kSubstanceWriteBack;
    back.m_Payload[0] = ToWord(snapshot);
    PostResult(back, false);
    if (generated && !m_CurrentOutputs.empty())
    {
        for (auto& [texture, image] : m_CurrentOutputs)
        {
            SubstanceCommand ready;
            ready.m_Kind = kSubstanceOutputReady;
            ready.m_Payload[0] = static_cast<uint32_t>(material);
            ready.m_Payload[1] = static_cast<uint32_t>(texture);
            ready.m_Image = image;
            PostResult(ready, false);
        }
    }
    else
    {
        // A computation that failed may still have delivered some images, and nobody else owns
        // them.
        for (auto& [texture, image] : m_CurrentOutputs)
            FreeSubstanceOutputImage(image);
        SubstanceCommand nothing;
        nothing.m_Kind = kSubstanceNothingGenerated;
        nothing.m_Payload[0] = static_cast<uint32_t>(material);
        PostResult(nothing, false);
    }
    m_CurrentOutputs.clear();
    ReleaseResultLock();
    m_CurrentSnapshot = nullptr;
}

// Applies the core usage and the active or idle memory budget to an engine handle. A processor
// count override of zero or more takes the place of the real count. The compute call follows even
// if setting the resources failed, and failures are logged, not returned.
void SubstanceSystem::SetResources(SubstanceLinkedData& linked, bool active)
{
    const int32_t processors = m_ProcessorCountOverride >= 0 ? m_ProcessorCountOverride : GetProcessorCount();
    uint64_t budget = SubstanceBudgetLevel(active ? linked.m_ActiveBudgetLevel : linked.m_IdleBudgetLevel);
    if (active && budget == 1)
        budget = SubstanceBudgetLevel(0);
    const SubstanceHardwareResources resources = BuildSubstanceHardwareResources(m_ProcessorUsage, processors, budget);
    if (m_Kit.SetResources(linked.m_EngineHandle, resources) != 0)
        ErrorString("Failed to set substance memory budget");
    if (m_Kit.Compute(linked.m_EngineHandle, 0) != 0)
        ErrorString("Failed to update substance memory budget");
}

// Keeps one linked data on the active budget at a time. Activating the current one again does not
// touch the kit. Otherwise the previous one goes to its idle budget first, unless both share an
// engine handle, whose settings are about to be replaced anyway.
void SubstanceSystem::ActivateLinkedData(SubstanceLinkedData& linked)
{
    SubstanceLinkedData* previous = m_ActiveLinkedData.exchange(nullptr);
    if (previous == &linked)
    {
        m_ActiveLinkedData.store(&linked);
        return;
    }
    if (previous != nullptr && previous->m_EngineHandle != linked.m_EngineHandle)
        SetResources(*previous, false);
    SetResources(linked, true);
    m_ActiveLinkedData.store(&linked);
}

// The user map is changed just on the main thread, where the commands that fill it are executed.
// The exchange clears the active pointer if it refers to this data and leaves another active one
// in place.
void SubstanceSystem::UnregisterLinkedData(SubstanceLinkedData& linked)
{
    if (IsMainThread())
        m_UsersByHandle.erase(linked.m_EngineHandle);
    SubstanceLinkedData* expected = &linked;
    m_ActiveLinkedData.compare_exchange_strong(expected, nullptr);
}

// On the main thread with a busy worker, the handle may be in use by a running command. The
// release is then queued and runs after the worker's current list; otherwise it happens at once.
void SubstanceSystem::ReleaseEngineHandle(void* handle)
{
    if (!IsMainThread() || m_WorkerBusy.load() == 0)
    {
        m_Kit.ReleaseEngineHandle(handle);
        return;
    }
    SubstanceCommand command;
    command.m_Kind = kSubstanceReleaseHandle;
    command.m_Payload[0] = ToWord(handle);
    Post(command);
}

// An unknown handle or material is ignored. A set that becomes empty stays in the map until the
// linked data is unregistered.
void SubstanceSystem::RemoveUser(void* engineHandle, int32_t material)
{
    const auto found = m_UsersByHandle.find(engineHandle);
    if (found != m_UsersByHandle.end())
        found->second.erase(material);
}

// Ignores materials without the animated flag, and an id already in the list is not added twice.
// Ids of destroyed materials are dropped later by Update.
void SubstanceSystem::AddAnimatedMaterial(ProceduralMaterial& material)
{
    if ((material.GetFlags() & kProceduralAnimated) == 0)
        return;
    if (std::find(m_AnimatedMaterials.begin(), m_AnimatedMaterials.end(), material.GetInstanceID()) ==
        m_AnimatedMaterials.end())
        m_AnimatedMaterials.push_back(material.GetInstanceID());
}

void SubstanceSystem::RemoveAnimatedMaterial(int32_t instanceID)
{
    const auto found = std::find(m_AnimatedMaterials.begin(), m_AnimatedMaterials.end(), instanceID);
    if (found != m_AnimatedMaterials.end())
        m_AnimatedMaterials.erase(found);
}

void ReloadAllProceduralMaterials(bool unload, bool upload)
{
    SubstanceSystem* system = GetSubstanceSystem();
    if (system == nullptr)
        return;
    dynamic_array<Object*> materials(kMemTempAlloc);
    FindAllObjectsOfClass(ProceduralMaterial::kClassID, materials, true);
    if (materials.empty())
        return;
    // Pending work is finished first, so that no older result arrives in textures that are about
    // to be unloaded.
    system->WaitForAll(nullptr);
    for (Object* object : materials)
    {
        auto& material = *static_cast<ProceduralMaterial*>(object);
        // Turns false as soon as one texture is in neither the baked nor the generated state. The
        // material's other textures are still unloaded, but nothing is uploaded for it. Without
        // unloading, the upload request alone decides.
        bool ok = upload;
        if (unload)
            for (const PPtr<ProceduralTexture>& entry : material.GetTextures())
            {
                ProceduralTexture* texture = entry;
                if (texture == nullptr)
                    continue;
                const int32_t state = texture->GetUploadState();
                if (state == kProceduralUploadBaked || state == kProceduralUploadGenerated)
                {
                    texture->ResetDataDescription();
                    texture->UnloadFromGfxDevice(false);
                }
                else
                    ok = false;
            }
        if (!ok || !upload)
            continue;
        // These materials upload the data their textures already hold. The rest mark all inputs
        // dirty and generate their textures again.
        if (material.GetLoadingBehaviour() == kBakeAndDiscard)
        {
            for (const PPtr<ProceduralTexture>& entry : material.GetTextures())
                if (ProceduralTexture* texture = entry)
                    texture->UploadToGfxDevice();
            continue;
        }
        for (SubstanceInput& input : material.GetData().m_Inputs)
            input.m_Flags |= kSubstanceInputDirty;
        material.GetData().m_Flags |= kProceduralApplyAll;
        material.RebuildTextures();
    }
    // Waits for the regenerations started above, so they are finished when the caller continues.
    system->WaitForAll(nullptr);
}

SubstanceSystem* GetSubstanceSystem()
{
    return s_System;
}

// Returns the existing system if there is one, and null when no kit has been installed.
SubstanceSystem* CreateSubstanceSystem()
{
    if (s_System == nullptr && s_Kit != nullptr)
        s_System = new SubstanceSystem(*s_Kit, true);
    return s_System;
}

// Replaces any current system with one that has no worker thread, so commands run on the calling
// thread inside WaitForAll.
SubstanceSystem* CreateSubstanceSystemForTests(SubstanceKit& kit)
{
    DestroySubstanceSystem();
    s_System = new SubstanceSystem(kit, false);
    return s_System;
}

void DestroySubstanceSystem()
{
    SubstanceSystem* system = s_System;
    if (system == nullptr)
        return;
    // Lets queued work finish while the system can still be reached through GetSubstanceSystem.
    // The pointer is cleared before the deletion, so code that asks for the system during
    // destruction gets null.
    system->WaitForAll(nullptr);
    s_System = nullptr;
    delete system;
}
} // namespace Nuvra
