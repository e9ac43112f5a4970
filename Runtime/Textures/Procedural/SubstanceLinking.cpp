// Linking batches of procedural materials into one linked block, and one
// generation pass of one material, over the installed kit. Worker thread only.
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Textures/Procedural/SubstanceSystem.h"
#include "Runtime/Textures/TextureFormat.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace Nuvra
{
namespace
{
constexpr uint32_t kLinkerFlags = 0x10001;
constexpr uint32_t kShufflePerChannel = 2;
constexpr uint32_t kSelectSelect = 1;
constexpr uint32_t kSelectUnselect = 2;
constexpr uint32_t kUidChangedOutput = 0;
constexpr uint32_t kUidChangedInput = 1;
constexpr uint32_t kLinkerCallbackUidChanged = 4;
constexpr uint32_t kPushInputValue = 0;
constexpr uint32_t kPushInputHint = 2048;
constexpr uint32_t kPushOutputsRequest = 2;
// 2050 is 2048 + 2: the request value combined with the value used for input hints.
constexpr uint32_t kPushOutputsHint = 2050;

// The snapshot being linked, for the linker's UID callback (one worker).
ProceduralMaterialData* s_Linking = nullptr;

// Follows the linker when it renames a UID. Matching uses the stored archive UID, which a rename
// leaves alone: for an output with archive UID 12, a change from 12 to 40 sets the low half of
// m_Uid to 40 and keeps 12 in the high half.
void OnLinkerUidChanged(uint32_t kind, uint32_t previousUid, uint32_t newUid)
{
    // Null outside the per-snapshot loop of PackSubstances, so renames reported at other times are
    // ignored.
    if (s_Linking == nullptr)
        return;
    if (kind == kUidChangedOutput)
    {
        for (ProceduralOutputDesc& output : s_Linking->m_Outputs)
        {
            // The loop goes on after a match, since several outputs can take their alpha from the
            // same source output.
            if (output.ArchiveUid() == previousUid)
                output.SetCurrentUid(newUid);
            if (output.AlphaArchiveUid() == previousUid)
                output.SetAlphaCurrentUid(newUid);
        }
    }
    else if (kind == kUidChangedInput)
    {
        for (SubstanceInput& input : s_Linking->m_Inputs)
            if (input.m_InternalIdentifier == previousUid)
            {
                input.m_RuntimeUid = newUid;
                break;
            }
    }
}

template <class Text> void LogForMaterial(const Text& message, int32_t material)
{
    ErrorStringObject(std::string(message).c_str(), material);
}

// The flag lasts beyond this run: PackSubstances skips a broken snapshot and
// StartSubstanceComputation returns at once for it.
void MarkBroken(std::vector<ProceduralMaterialData*>& snapshots)
{
    for (ProceduralMaterialData* snapshot : snapshots)
        snapshot->m_Flags |= kProceduralBroken;
}

// Ties the linker context and handle to a scope, so early returns release them too. A block
// answered by Link is valid only while the handle lives, so it must be used or copied before the
// session ends.
struct LinkerSession
{
    SubstanceKit& m_Kit;
    void* m_Context = nullptr;
    void* m_Handle = nullptr;
    explicit LinkerSession(SubstanceKit& kit) : m_Kit(kit) {}
    ~LinkerSession() { Release(); }
    bool Open()
    {
        // The chain stops at the first failure. Whatever was created by then stays in the fields
        // for Release to free.
        return m_Kit.CreateLinkerContext(&m_Context, kLinkerFlags, m_Kit.GetVersion()) == 0 &&
               m_Kit.SetLinkerCallback(m_Context, kLinkerCallbackUidChanged, &OnLinkerUidChanged) == 0 &&
               m_Kit.CreateLinkerHandle(&m_Handle, m_Context) == 0;
    }
    // The handle goes before the context it was created in. Both fields are nulled so that the
    // destructor does nothing after an explicit call.
    void Release()
    {
        if (m_Handle != nullptr)
            m_Kit.ReleaseLinkerHandle(m_Handle);
        if (m_Context != nullptr)
            m_Kit.ReleaseLinkerContext(m_Context);
        m_Handle = m_Context = nullptr;
    }
};

// Identifiers missing from the stored inputs come from a link of the material alone.
bool DiscoverInputIdentifiers(SubstanceSystem& system, ProceduralMaterialData& snapshot)
{
    SubstanceKit& kit = system.GetKit();
    LinkerSession session(kit);
    const void* block = nullptr;
    size_t size = 0;
    void* engine = nullptr;
    const std::vector<uint8_t>& assembly = snapshot.m_ArchiveData->m_Assembly;
    if (!session.Open() || kit.PushAssemblyMemory(session.m_Handle, assembly.data(), assembly.size()) != 0 ||
        kit.Link(session.m_Handle, &block, &size) != 0 ||
        kit.HandleInit(&engine, system.GetEngineContext(), block, size) != 0)
        return false;
    // m_InternalIndex must still be the index in a link of this material alone. PackSubstances
    // later overwrites it with the index in the shared block, so discovery has to run before that.
    // An index the engine does not know leaves the identifier unchanged.
    for (SubstanceInput& input : snapshot.m_Inputs)
    {
        uint32_t uid = 0;
        if (kit.GetInputDesc(engine, input.m_InternalIndex, &uid) == 0)
            input.m_InternalIdentifier = uid;
    }
    // Closed while the session is still open, because the engine handle was made over a block that
    // goes away with the linker handle.
    kit.ReleaseEngineHandle(engine);
    return true;
}
} // namespace

// Unlisted targets give 0. ARGB32 is one of them, so its channel order is expressed by
// BuildShuffleRecord instead of by a format code.
uint32_t SubstanceKitFormatForTarget(int32_t targetFormat)
{
    switch (targetFormat)
    {
    case kTexFormatDXT1:
        return 1;
    case kTexFormatPVRTC_RGB4:
    case kTexFormatPVRTC_RGBA4:
        return 7;
    case kTexFormatDXT5:
        return 17;
    case kTexFormatETC_RGB4:
        return 11;
    default:
        return 0;
    }
}

// Chooses a source for R, G, B and A in that order, then places the four through the slot table.
// m_LinkerUid must already name the output to read from, which ShuffleOutputs sees to.
SubstanceShuffleRecord BuildShuffleRecord(const ProceduralOutputDesc& output)
{
    const uint32_t u = output.m_LinkerUid;
    // Destination slots of R, G, B, A.
    int slots[4] = {0, 1, 2, 3};
    // This target puts alpha first: R, G and B move to slots 1, 2 and 3 and alpha goes to slot 0.
    if (output.m_TargetFormat == kTexFormatARGB32)
    {
        slots[0] = 1;
        slots[1] = 2;
        slots[2] = 3;
        slots[3] = 0;
    }
    SubstanceShuffleChannel channels[4];
    bool levels = false;
    // Levels of 1 to 0 reverse a channel and 0 to 1 keep it. Usage 3 spreads source channel 1,
    // reversed, over the three colours and takes alpha from channel 0; usage 4 keeps the channel
    // order and reverses only channel 1.
    if (output.m_Usage == 3)
    {
        for (int c = 0; c < 3; ++c)
            channels[c] = {u, 1, 1.0f, 0.0f};
        channels[3] = {u, 0, 0.0f, 1.0f};
        levels = true;
    }
    else if (output.m_Usage == 4)
    {
        channels[0] = {u, 0, 0.0f, 1.0f};
        channels[1] = {u, 1, 1.0f, 0.0f};
        channels[2] = {u, 2, 0.0f, 1.0f};
        channels[3] = {u, 3, 0.0f, 1.0f};
        levels = true;
    }
    else
    {
        for (uint32_t c = 0; c < 3; ++c)
            channels[c] = {u, c, 0.0f, 0.0f};
        // An output with no alpha source, or whose source has a current UID of 0, reads its own
        // alpha.
        const uint32_t alphaUid =
            output.m_AlphaSource != 0 && output.AlphaCurrentUid() != 0 ? output.AlphaCurrentUid() : u;
        // Grayscale names the alpha source's channel; an output's own alpha is its channel 3.
        const bool grayscale = output.m_AlphaSource != 0 && output.m_AlphaSourceIsGrayscale;
        channels[3] = {alphaUid, grayscale ? 0u : 3u, 0.0f, 0.0f};
        // The record has one switch for levels, covering all four channels. Once alpha needs
        // reversed levels, the colours must carry the neutral 0 to 1 in place of the 0 to 0 set
        // above.
        if (output.m_AlphaSourceIsInverted)
        {
            for (int c = 0; c < 3; ++c)
            {
                channels[c].m_LevelLow = 0.0f;
                channels[c].m_LevelHigh = 1.0f;
            }
            channels[3].m_LevelLow = 1.0f;
            channels[3].m_LevelHigh = 0.0f;
            levels = true;
        }
    }
    SubstanceShuffleRecord record;
    for (int c = 0; c < 4; ++c)
        record.m_Channels[slots[c]] = channels[c];
    record.m_LevelsUsed = levels ? 1 : 0;
    return record;
}

// Has the linker create a shuffled version of each output and makes that the current one. It stops
// at the first error and answers its code; outputs handled before that keep their new UIDs, and
// the caller marks the snapshot broken.
int32_t ShuffleOutputs(SubstanceSystem& system, void* linker, ProceduralMaterialData& snapshot)
{
    for (ProceduralOutputDesc& output : snapshot.m_Outputs)
    {
        // Taken before the new UID is written below, because the shuffle has to read from the
        // output as the linker knows it now.
        output.m_LinkerUid = output.CurrentUid();
        const SubstanceShuffleRecord record = BuildShuffleRecord(output);
        uint32_t created = 0;
        const int32_t code =
            system.GetKit().CreateShuffledOutput(linker, &created, SubstanceKitFormatForTarget(output.m_TargetFormat),
                                                 static_cast<uint32_t>(output.m_Mipmaps), kShufflePerChannel, record);
        if (code != 0)
            return code;
        output.SetCurrentUid(created);
        output.m_LinkerUid = created;
        if (output.m_AlphaSource != 0)
            for (SubstanceInput& input : snapshot.m_Inputs)
            {
                auto& altered = input.m_AlteredTexturesUID;
                // An input that alters the alpha source also alters this output. With altered UIDs
                // {5, 9}, alpha archive UID 9 and output archive UID 7, the list becomes {5, 7,
                // 9}. It is sorted again for the next search, and duplicates go because the input
                // may already have listed this output.
                if (std::binary_search(altered.begin(), altered.end(), output.AlphaArchiveUid()))
                {
                    altered.push_back(output.ArchiveUid());
                    std::sort(altered.begin(), altered.end());
                    altered.erase(std::unique(altered.begin(), altered.end()), altered.end());
                }
            }
    }
    return 0;
}

// Pushes and shuffles each snapshot, selects the outputs of those that succeeded, links them into
// one block, opens an engine handle over it and looks up the input indices. A failure in one
// snapshot's own steps marks just that snapshot broken, while a failure in a shared step such as
// Link marks the whole batch.
void PackSubstances(SubstanceSystem& system, std::vector<ProceduralMaterialData*>& snapshots)
{
    if (snapshots.empty())
        return;
    SubstanceKit& kit = system.GetKit();
    LinkerSession session(kit);
    if (!session.Open())
    {
        ErrorString("Failed to initialize substance linker");
        MarkBroken(snapshots);
        return;
    }
    std::vector<ProceduralMaterialData*> batch;
    for (ProceduralMaterialData* snapshot : snapshots)
    {
        // Skipped snapshots get no new flag and keep the linked data they have.
        if ((snapshot->m_Flags & kProceduralBroken) != 0 || snapshot->m_LoadingBehaviour == kBakeAndDiscard ||
            snapshot->m_ArchiveData == nullptr)
            continue;
        s_Linking = snapshot;
        // An earlier link may have left its own UIDs here. The reset comes before the push so that
        // renames reported during the push are kept.
        for (ProceduralOutputDesc& output : snapshot->m_Outputs)
            output.SetCurrentUid(output.ArchiveUid());
        // Testing the first input is enough to decide, because discovery goes over all inputs of
        // the snapshot in one link.
        if (!snapshot->m_Inputs.empty() && snapshot->m_Inputs.front().m_InternalIdentifier == 0 &&
            !DiscoverInputIdentifiers(system, *snapshot))
        {
            LogForMaterial("Failed to initialize substance linker", snapshot->m_Material);
            snapshot->m_Flags |= kProceduralBroken;
            continue;
        }
        // Placed after discovery, which may just have filled in the identifiers, and before the
        // push, whose callback may replace the runtime UID.
        for (SubstanceInput& input : snapshot->m_Inputs)
            input.m_RuntimeUid = input.m_InternalIdentifier;
        for (ProceduralOutputDesc& output : snapshot->m_Outputs)
            output.SetAlphaCurrentUid(output.AlphaArchiveUid());
        ArchiveLinkedDataCache& cache = snapshot->m_ArchiveData->m_LinkedDataCache;
        // One push serves all prototypes of an archive, but a prototype name that comes up again
        // needs another push to get outputs of its own. Materials named A, B, A from one archive
        // push twice: for the first A and for the second.
        if (!cache.m_Pushed || cache.m_PushedNames.count(snapshot->m_PrototypeName) != 0)
        {
            const std::vector<uint8_t>& assembly = snapshot->m_ArchiveData->m_Assembly;
            if (kit.PushAssemblyMemory(session.m_Handle, assembly.data(), assembly.size()) != 0)
            {
                LogForMaterial("Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)",
                               snapshot->m_Material);
                snapshot->m_Flags |= kProceduralBroken;
                continue;
            }
        }
        // Recorded before shuffling, since the assembly is in the linker even if ShuffleOutputs
        // then fails.
        cache.m_Pushed = true;
        cache.m_PushedNames.insert(snapshot->m_PrototypeName);
        if (const int32_t code = ShuffleOutputs(system, session.m_Handle, *snapshot))
        {
            LogForMaterial(FormatString("Failed to pack substance (ShuffleOutputs, %d)", code), snapshot->m_Material);
            snapshot->m_Flags |= kProceduralBroken;
            continue;
        }
        if ((snapshot->m_Flags & kProceduralConstantSizeAndSeed) != 0)
            for (SubstanceInput& input : snapshot->m_Inputs)
            {
                if (!IsSubstanceLinkableConstant(input.m_Name))
                    continue;
                int32_t values[4];
                // Scalars are stored as floats and the linker takes integers, so fractions are cut
                // off: 2.9 becomes 2.
                for (int c = 0; c < 4; ++c)
                    values[c] = static_cast<int32_t>(input.m_Value.m_Scalar[c]);
                if (kit.SetConstant(session.m_Handle, input.m_RuntimeUid, values) != 0)
                    break;
            }
        batch.push_back(snapshot);
    }
    // The steps below concern the whole batch, so there is no single snapshot for the callback to
    // update.
    s_Linking = nullptr;
    // The marks describe this linker handle, but they sit in caches that outlive it. Left set,
    // they would make the next run skip a push that its own linker needs, so each exit after the
    // loop has to clear them.
    auto clearPushed = [&]()
    {
        for (ProceduralMaterialData* snapshot : snapshots)
            if (snapshot->m_ArchiveData != nullptr)
            {
                snapshot->m_ArchiveData->m_LinkedDataCache.m_Pushed = false;
                snapshot->m_ArchiveData->m_LinkedDataCache.m_PushedNames.clear();
            }
    };
    if (!batch.empty())
    {
        // Must come before the select calls below, which name the wanted outputs one by one.
        if (kit.SelectOutputs(session.m_Handle, kSelectUnselect, 0) != 0)
        {
            ErrorString("Failed to pack substances (substanceLinkerHandleSelectOutputs)");
            MarkBroken(batch);
            clearPushed();
            return;
        }
        // Runs backwards because a failing snapshot is erased: the entries that shift down have
        // already been visited. The index is compared before it is decremented, so a batch of
        // three visits 2, 1, 0 and stops without wrapping.
        for (size_t i = batch.size(); i-- > 0;)
        {
            ProceduralMaterialData* snapshot = batch[i];
            for (const ProceduralOutputDesc& output : snapshot->m_Outputs)
                if (const int32_t code = kit.SelectOutputs(session.m_Handle, kSelectSelect, output.m_LinkerUid))
                {
                    ErrorString(FormatString("Failed to pack substance (Substance_Linker_Select_Select, %d)", code)
                                    .c_str());
                    snapshot->m_Flags |= kProceduralBroken;
                    batch.erase(batch.begin() + static_cast<ptrdiff_t>(i));
                    break;
                }
        }
    }
    // Reached with nothing to link when the snapshots were all skipped or have failed.
    if (batch.empty())
    {
        clearPushed();
        return;
    }
    auto* linked = NUVRA_NEW(SubstanceLinkedData, kMemSubstance)();
    if (linked == nullptr)
    {
        ErrorString("Could not allocate memory for Substance data (PackSubstances)");
        MarkBroken(batch);
        clearPushed();
        return;
    }
    // The count starts at 0, so this makes the function's own reference. Error paths can then free
    // the record with a single Release.
    linked->Retain();
    linked->m_Kit = &kit;
    ProceduralMaterialData& first = *batch.front();
    // The archive's cache is keyed by one prototype name, so a block that combines several
    // materials must not go into it.
    const bool alone = batch.size() == 1 && (first.m_Flags & kProceduralShareLinkedData) != 0;
    ArchiveLinkedDataCache& firstCache = first.m_ArchiveData->m_LinkedDataCache;
    const void* block = nullptr;
    size_t blockSize = 0;
    const bool reuse = alone && firstCache.Has(first.m_PrototypeName);
    // On reuse no link is made, and block stays null with size 0; the data then has to come from
    // the cache.
    if (!reuse && kit.Link(session.m_Handle, &block, &blockSize) != 0)
    {
        LogForMaterial("Failed to pack substances (substanceLinkerHandleLink)", first.m_Material);
        MarkBroken(batch);
        linked->Release();
        clearPushed();
        return;
    }
    bool stored = false;
    if (alone)
    {
        // Reuse short-circuits the store, which would refuse a name it already has. Find then
        // fills in both the pointer and m_Size.
        if (reuse || firstCache.StoreLinkedData(first.m_PrototypeName, block, blockSize))
        {
            linked->m_Data = const_cast<void*>(firstCache.Find(first.m_PrototypeName, linked->m_Size));
            stored = linked->m_Data != nullptr;
        }
        else
            WarningString(FormatString("Failed to save SBSBIN data for material %s", first.m_PrototypeName.c_str())
                              .c_str());
    }
    // Also taken when the cache could not store the block: the materials then use a private copy,
    // which the linked data frees itself.
    if (!stored)
    {
        linked->m_Data = LabelledAlloc(std::max<size_t>(blockSize, 1), 32, kMemSubstance,
                                       kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
        if (linked->m_Data == nullptr)
        {
            ErrorString("Could not allocate memory for Substance linked data");
            MarkBroken(batch);
            linked->Release();
            clearPushed();
            return;
        }
        // The copy has to be made before the session is released below, because the linker's block
        // goes away with its handle.
        std::memcpy(linked->m_Data, block, blockSize);
        linked->m_Size = blockSize;
    }
    clearPushed();
    session.Release();
    if (kit.HandleInit(&linked->m_EngineHandle, system.GetEngineContext(), linked->m_Data, linked->m_Size) != 0)
    {
        // Nulled so that Release does not hand a failed handle back to the kit.
        linked->m_EngineHandle = nullptr;
        LogForMaterial("Failed to pack substances (substanceHandleInit)", first.m_Material);
        MarkBroken(batch);
        // Set before Release, which would otherwise free a block that belongs to the cache.
        linked->m_OwnedByArchive = stored;
        linked->Release();
        return;
    }
    linked->m_OwnedByArchive = stored;
    for (ProceduralMaterialData* snapshot : batch)
    {
        bool resolved = true;
        for (SubstanceInput& input : snapshot->m_Inputs)
        {
            // Indices are looked up anew because the input's place in this block can differ from
            // the stored one. The search compares runtime UIDs until the engine reports no further
            // index; -1 then means not found.
            input.m_InternalIndex = static_cast<uint32_t>(-1);
            uint32_t uid = 0;
            for (uint32_t index = 0; kit.GetInputDesc(linked->m_EngineHandle, index, &uid) == 0; ++index)
                if (uid == input.m_RuntimeUid)
                {
                    input.m_InternalIndex = index;
                    break;
                }
            // Size and seed inputs fixed by SetConstant may be absent from the block. They keep
            // index -1 without making the snapshot fail, and ApplySubstanceInputs does not push
            // their values.
            const bool constant = (snapshot->m_Flags & kProceduralConstantSizeAndSeed) != 0 &&
                                  IsSubstanceLinkableConstant(input.m_Name);
            if (input.m_InternalIndex == static_cast<uint32_t>(-1) && !constant)
                resolved = false;
        }
        if (!resolved)
        {
            LogForMaterial("Failed to pack substances (SubstanceInputDesc)", snapshot->m_Material);
            snapshot->m_Flags |= kProceduralBroken;
            continue;
        }
        // The counter and the flag rise together, once per snapshot, and have to stay in step.
        linked->m_UsersAwaitingFirstOutputs.fetch_add(1);
        snapshot->m_Flags |= kProceduralAwaitingFirstOutputs;
        // Takes a reference for the snapshot and drops the one on its previous linked data.
        snapshot->SetLinkedData(linked);
    }
    // Gives up the function's own reference. If no snapshot resolved its inputs, this is the last
    // one and the record is freed here with its handle.
    linked->Release();
}

namespace
{
// Carried through both passes of one computation. m_Requested holds archive UIDs, not the current
// UIDs the engine uses.
struct PassState
{
    bool m_All = false;
    bool m_Changed = false;
    std::set<uint32_t> m_Requested;
};

// Pass 0 pushes values and collects the outputs they alter, leaving the flags set; pass 1 sends
// hints and clears the changed and dirty flags. Clearing them in pass 0 would leave pass 1 unable
// to tell which inputs had changed.
void ApplySubstanceInputs(SubstanceSystem& system, ProceduralMaterialData& snapshot, int pass, PassState& state)
{
    SubstanceKit& kit = system.GetKit();
    void* engine = snapshot.m_LinkedData->m_EngineHandle;
    size_t imageCounter = 0;
    for (SubstanceInput& input : snapshot.m_Inputs)
    {
        // Each image input, processed or not, takes the next decoded image.
        const size_t counted = imageCounter;
        if (input.m_InternalType == kSubstanceInternalTypeImage)
            ++imageCounter;
        const bool constant =
            (snapshot.m_Flags & kProceduralConstantSizeAndSeed) != 0 && IsSubstanceLinkableConstant(input.m_Name);
        const bool dirty = (input.m_Flags & kSubstanceInputDirty) != 0;
        if (!dirty && constant)
            continue;
        if (dirty)
            state.m_Changed = true;
        if (pass == 0)
        {
            // Image inputs are pushed on every computation, even when neither dirty nor changed.
            if ((dirty || (input.m_Flags & kSubstanceInputChanged) != 0 ||
                 input.m_InternalType == kSubstanceInternalTypeImage) &&
                !constant)
            {
                const int32_t type = input.m_InternalType;
                int32_t code = 0;
                if (type >= 0 && type <= 3)
                    code = kit.PushInput(engine, kPushInputValue, input.m_InternalIndex, type, input.m_Value.m_Scalar);
                else if (IsSubstanceIntegerType(type))
                {
                    int32_t values[4];
                    for (int c = 0; c < 4; ++c)
                        values[c] = static_cast<int32_t>(input.m_Value.m_Scalar[c]);
                    code = kit.PushInput(engine, kPushInputValue, input.m_InternalIndex, type, values);
                }
                else if (type == kSubstanceInternalTypeImage)
                {
                    // An image input beyond the recorded images is reported and not pushed. The
                    // outputs it alters are still requested.
                    if (counted < snapshot.m_ImageInputs.size())
                    {
                        std::vector<uint8_t> pixels;
                        int32_t width = 0, height = 0;
                        system.RequestTextureInput(snapshot.m_Material, snapshot.m_ImageInputs[counted], pixels,
                                                   width, height);
                        const SubstanceKitImage image{width, height, width * 4, pixels.data()};
                        code = kit.PushInput(engine, kPushInputValue, input.m_InternalIndex, type, &image);
                    }
                    else
                        system.ReportKitError("Failed to apply substance input image", snapshot.m_Material, 0);
                }
                else
                    system.ReportKitError("Unsupported substance input type", snapshot.m_Material, 0);
                if (code != 0)
                    system.ReportKitError("Failed to apply substance input", snapshot.m_Material, 0);
                // Pushed or refused, what the input alters is generated again.
                state.m_Requested.insert(input.m_AlteredTexturesUID.begin(), input.m_AlteredTexturesUID.end());
            }
        }
        else
        {
            if ((input.m_Flags & (kSubstanceInputChanged | kSubstanceInputHint)) != 0)
            {
                // The never-hint flag holds back the push alone; the changed flag is cleared
                // either way.
                if ((input.m_Flags & kSubstanceInputNeverHint) == 0)
                    if (const int32_t code =
                            kit.PushInput(engine, kPushInputHint, input.m_InternalIndex, input.m_InternalType, nullptr))
                        system.ReportKitError("Failed to apply substance input as hint", snapshot.m_Material,
                                              static_cast<uint32_t>(code));
                state.m_Changed = true;
                input.m_Flags &= ~kSubstanceInputChanged;
            }
            if (dirty)
            {
                state.m_Changed = true;
                input.m_Flags &= ~kSubstanceInputDirty;
            }
        }
    }
}

void ApplySubstanceOutputs(SubstanceSystem& system, ProceduralMaterialData& snapshot, int pass, PassState& state,
                           const std::set<uint32_t>& cached)
{
    // An output that has a texture but no data is requested even if no input changed.
    if (pass == 0)
        for (const ProceduralOutputDesc& output : snapshot.m_Outputs)
            if (output.m_Texture != 0 && !output.m_HasData)
            {
                state.m_Requested.insert(output.ArchiveUid());
                state.m_Changed = true;
            }
    // Rebuilt on each call, keyed by the UIDs of the linked block. The values point into
    // snapshot.m_Outputs, so that vector must not be resized while the table is in use.
    auto& byUid = system.OutputDescriptorsByUid();
    byUid.clear();
    std::vector<uint32_t> uids;
    // Requests and cached entries are compared by archive UID, while the engine is given the
    // current UID of the same output.
    for (ProceduralOutputDesc& output : snapshot.m_Outputs)
        if (output.m_Texture != 0 && state.m_Requested.count(output.ArchiveUid()) != 0 &&
            cached.count(output.ArchiveUid()) == 0)
        {
            byUid[output.CurrentUid()] = &output;
            uids.push_back(output.CurrentUid());
        }
    // With no output to ask for, changed inputs are no reason to compute, so m_Changed is taken
    // back. Pass 1 ends with this test, which overrides what the input pass has just set.
    if (uids.empty())
    {
        state.m_Requested.clear();
        state.m_Changed = false;
        return;
    }
    if (const int32_t code = system.GetKit().PushOutputs(snapshot.m_LinkedData->m_EngineHandle,
                                                         pass == 0 ? kPushOutputsRequest : kPushOutputsHint,
                                                         uids.data(), static_cast<uint32_t>(uids.size())))
        system.ReportKitError("Failed to apply substance texture outputs", snapshot.m_Material,
                              static_cast<uint32_t>(code));
}
} // namespace

// Answers false only when the passes ran and found nothing to compute. A snapshot that cannot be
// generated, one served from the cache and one whose Compute call failed all answer true.
bool StartSubstanceComputation(SubstanceSystem& system, ProceduralMaterialData& snapshot)
{
    if ((snapshot.m_Flags & kProceduralBroken) != 0 || snapshot.m_LinkedData == nullptr)
        return true;
    std::set<uint32_t> cached;
    if (LoadCachedOutputs(system, snapshot, cached))
    {
        // The passes that normally clear the dirty and apply-all flags are not run on this path,
        // so it clears them itself.
        for (SubstanceInput& input : snapshot.m_Inputs)
            input.m_Flags &= ~kSubstanceInputDirty;
        snapshot.m_Flags &= ~kProceduralApplyAll;
        return true;
    }
    system.ActivateLinkedData(*snapshot.m_LinkedData);
    PassState state;
    // Read into the state before being cleared, so the request to apply everything holds for one
    // computation.
    state.m_All = (snapshot.m_Flags & kProceduralApplyAll) != 0;
    snapshot.m_Flags &= ~kProceduralApplyAll;
    ApplySubstanceInputs(system, snapshot, 0, state);
    const bool readable = (snapshot.m_Flags & kProceduralReadable) != 0;
    // Added between the input and output steps of pass 0, so that both output passes see the full
    // set. ApplySubstanceOutputs still leaves out outputs without a texture and those already
    // cached.
    if (state.m_All || readable)
        for (const ProceduralOutputDesc& output : snapshot.m_Outputs)
            state.m_Requested.insert(output.ArchiveUid());
    ApplySubstanceOutputs(system, snapshot, 0, state, cached);
    ApplySubstanceInputs(system, snapshot, 1, state);
    ApplySubstanceOutputs(system, snapshot, 1, state, cached);
    void* engine = snapshot.m_LinkedData->m_EngineHandle;
    // Readable and apply-all snapshots compute even if m_Changed was taken back for lack of
    // outputs.
    if (readable || state.m_All || state.m_Changed)
    {
        system.CountCompute();
        if (const int32_t code = system.GetKit().Compute(engine, 0))
            system.ReportKitError("Failed to start substance computation", snapshot.m_Material,
                                  static_cast<uint32_t>(code));
        system.GetKit().EndPass(engine);
        SaveOutputsToCache(system, snapshot, cached);
        return true;
    }
    // Inputs may have been pushed even though nothing is computed, so the pass is ended here as
    // well.
    system.GetKit().EndPass(engine);
    return false;
}
} // namespace Nuvra
