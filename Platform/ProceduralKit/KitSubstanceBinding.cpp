/*
 * Adapts the kit's own functions to the SubstanceKit interface, which passes contexts and handles
 * as void pointers. Most methods cast the pointer back and forward the call, returning the kit's
 * result code unchanged. Engine contexts differ: the pointer given out is a ContextBridge that
 * holds the caller's callbacks beside the kit's context, so HandleInit and ReleaseEngineContext
 * must unwrap it. Records that exist on both sides are converted at this boundary, in both
 * directions.
 */
#include "Platform/ProceduralKit/KitSubstanceBinding.h"

#include "Platform/ProceduralKit/KitEngine.h"
#include "Platform/ProceduralKit/KitLinker.h"
#include "Runtime/Textures/Procedural/SubstanceKit.h"

#include <cstring>

namespace Nuvra::ProceduralKit
{
namespace
{
static_assert(sizeof(ShuffleRecord) == sizeof(SubstanceShuffleRecord));
// SetResources copies this record as raw bytes, so a size change on one side has to stop the
// build. The assertion does not see reordered fields; those must be kept in step by hand.
static_assert(sizeof(Nuvra::SubstanceHardwareResources) == sizeof(ProceduralKit::SubstanceHardwareResources));

// The engine context's callbacks go to the system's through this record.
struct ContextBridge
{
    // Held by value, so the caller's own callbacks record may go away after CreateEngineContext.
    SubstanceKitCallbacks m_Callbacks;
    EngineContext* m_Context = nullptr;
};

// The kit passes the bridge as user, while the caller's callback must get the user pointer it
// registered, so the two are swapped here.
void* BridgeAllocate(size_t bytes, size_t alignment, void* user)
{
    const SubstanceKitCallbacks& callbacks = static_cast<ContextBridge*>(user)->m_Callbacks;
    return callbacks.m_Allocate(bytes, alignment, callbacks.m_User);
}

// Copies the description field by field but only the pointer to the pixels, so m_Pixels stays
// valid just as long as the kit's image does.
void BridgeDeliver(const KitOutputImage& image, void* user)
{
    const SubstanceKitCallbacks& callbacks = static_cast<ContextBridge*>(user)->m_Callbacks;
    SubstanceKitOutput output;
    output.m_Uid = image.m_Uid;
    output.m_Pixels = image.m_Pixels;
    output.m_ByteCount = image.m_ByteCount;
    output.m_Width = image.m_Width;
    output.m_Height = image.m_Height;
    output.m_Format = image.m_Format;
    output.m_UserByte = image.m_UserByte;
    output.m_MipCount = image.m_MipCount;
    callbacks.m_Deliver(output, callbacks.m_User);
}

// Has no data members: all state lives behind the pointers that callers pass in, so one instance
// can serve any number of contexts.
class KitBinding final : public SubstanceKit
{
public:
    const char* GetName() const override { return "ProceduralKit"; }
    uint32_t GetVersion() const override { return kKitVersion; }

    int32_t CreateEngineContext(void** context, const SubstanceKitCallbacks& callbacks) override
    {
        // The bridge is created before the kit's context because the callbacks handed to the kit
        // already contain its address.
        auto* bridge = new ContextBridge{callbacks, nullptr};
        const EngineCallbacks own{bridge, &BridgeAllocate, &BridgeDeliver};
        const int32_t code = ProceduralKit::CreateEngineContext(&bridge->m_Context, own);
        if (code != kKitOk)
        {
            // On failure no one else owns the bridge, so it is freed here and the caller gets a
            // null context with the code.
            delete bridge;
            *context = nullptr;
            return code;
        }
        *context = bridge;
        return kKitOk;
    }
    void ReleaseEngineContext(void* context) override
    {
        auto* bridge = static_cast<ContextBridge*>(context);
        if (bridge == nullptr)
            return;
        // The kit's context goes first, while the bridge that its callbacks point to still exists.
        ProceduralKit::ReleaseEngineContext(bridge->m_Context);
        delete bridge;
    }
    int32_t CreateLinkerContext(void** context, uint32_t flags, uint32_t version) override
    {
        // Linker contexts are not wrapped: the caller receives the kit's own pointer, which the
        // other linker methods cast straight back.
        return ProceduralKit::CreateLinkerContext(reinterpret_cast<LinkerContext**>(context), flags, version);
    }
    int32_t SetLinkerCallback(void* context, uint32_t kind, SubstanceUidChangedCallback callback) override
    {
        return ProceduralKit::SetLinkerCallback(static_cast<LinkerContext*>(context), kind, callback);
    }
    int32_t CreateLinkerHandle(void** handle, void* context) override
    {
        return ProceduralKit::CreateLinkerHandle(reinterpret_cast<LinkerHandle**>(handle),
                                                 static_cast<LinkerContext*>(context));
    }
    int32_t PushAssemblyMemory(void* handle, const void* assembly, size_t size) override
    {
        return substanceLinkerHandlePushAssemblyMemory(static_cast<LinkerHandle*>(handle), assembly, size);
    }
    int32_t CreateShuffledOutput(void* handle, uint32_t* newUid, uint32_t format, uint32_t mipCount, uint32_t mode,
                                 const SubstanceShuffleRecord& shuffle) override
    {
        // The two record types are distinct despite their equal size, so the channels are copied
        // member by member in the same order. The copy lives only until this call returns.
        ShuffleRecord record;
        for (int c = 0; c < 4; ++c)
            record.m_Channels[c] = {shuffle.m_Channels[c].m_SourceUid, shuffle.m_Channels[c].m_SourceChannel,
                                    shuffle.m_Channels[c].m_LevelLow, shuffle.m_Channels[c].m_LevelHigh};
        record.m_LevelsUsed = shuffle.m_LevelsUsed;
        return ProceduralKit::CreateShuffledOutput(static_cast<LinkerHandle*>(handle), newUid, format, mipCount, mode,
                                                   &record);
    }
    int32_t SetConstant(void* handle, uint32_t inputUid, const int32_t values[4]) override
    {
        return ProceduralKit::SetConstant(static_cast<LinkerHandle*>(handle), inputUid, values);
    }
    int32_t SelectOutputs(void* handle, uint32_t mode, uint32_t uid) override
    {
        return substanceLinkerHandleSelectOutputs(static_cast<LinkerHandle*>(handle), mode, uid);
    }
    int32_t Link(void* handle, const void** data, size_t* size) override
    {
        return substanceLinkerHandleLink(static_cast<LinkerHandle*>(handle), data, size);
    }
    void ReleaseLinkerHandle(void* handle) override
    {
        ProceduralKit::ReleaseLinkerHandle(static_cast<LinkerHandle*>(handle));
    }
    void ReleaseLinkerContext(void* context) override
    {
        ProceduralKit::ReleaseLinkerContext(static_cast<LinkerContext*>(context));
    }
    int32_t HandleInit(void** engine, void* context, const void* block, size_t size) override
    {
        auto* bridge = static_cast<ContextBridge*>(context);
        // The bridge is dereferenced below, so a null context has to be answered here and not left
        // to the kit.
        if (bridge == nullptr)
            return kKitErrorInvalidArgument;
        // The kit needs its own context, not the bridge. The resulting engine handle is not
        // wrapped, so later engine calls cast it directly.
        return substanceHandleInit(reinterpret_cast<EngineHandle**>(engine), bridge->m_Context, block, size, nullptr);
    }
    int32_t GetInputDesc(void* engine, uint32_t index, uint32_t* uid) override
    {
        ProceduralKit::SubstanceInputDesc desc{};
        const int32_t code = ProceduralKit::GetInputDesc(static_cast<EngineHandle*>(engine), index, &desc);
        // Only the UID leaves this method, and on failure *uid keeps its previous value.
        if (code == kKitOk)
            *uid = desc.m_Uid;
        return code;
    }
    int32_t PushInput(void* engine, uint32_t flags, uint32_t index, uint32_t type, const void* value) override
    {
        // Image values arrive in the interface's struct and must be repacked for the kit; other
        // types, and a null image, go through as they are.
        if (type == kKitImage && value != nullptr)
        {
            const auto& image = *static_cast<const SubstanceKitImage*>(value);
            // A stack copy that lasts for this call only. It refers to the caller's pixels without
            // copying them.
            const KitImageInput input{image.m_Width, image.m_Height, image.m_RowBytes, image.m_Pixels};
            return ProceduralKit::PushInput(static_cast<EngineHandle*>(engine), flags, index, type, &input, nullptr);
        }
        return ProceduralKit::PushInput(static_cast<EngineHandle*>(engine), flags, index, type, value, nullptr);
    }
    int32_t PushOutputs(void* engine, uint32_t flags, const uint32_t* uids, uint32_t count) override
    {
        return ProceduralKit::PushOutputs(static_cast<EngineHandle*>(engine), flags, uids, count, 0);
    }
    int32_t Compute(void* engine, uint32_t flags) override
    {
        return ProceduralKit::Compute(static_cast<EngineHandle*>(engine), flags);
    }
    int32_t EndPass(void* engine) override { return ProceduralKit::EndPass(static_cast<EngineHandle*>(engine)); }
    int32_t SetResources(void* engine, const Nuvra::SubstanceHardwareResources& resources) override
    {
        ProceduralKit::SubstanceHardwareResources record;
        // Going through memcpy avoids reading one struct type through a pointer to the other.
        std::memcpy(&record, &resources, sizeof(record));
        return ProceduralKit::SetResources(static_cast<EngineHandle*>(engine), 0, &record, nullptr, 0);
    }
    void ReleaseEngineHandle(void* engine) override
    {
        ProceduralKit::ReleaseEngineHandle(static_cast<EngineHandle*>(engine));
    }
};
} // namespace

SubstanceKit& GetSubstanceKitBinding()
{
    // Constructed on the first call, which C++ makes thread-safe for local statics, and shared by
    // all callers, who must not delete it.
    static KitBinding binding;
    return binding;
}
} // namespace Nuvra::ProceduralKit
