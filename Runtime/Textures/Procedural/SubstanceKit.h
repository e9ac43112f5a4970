#pragma once
// The procedural texture kit as the procedural material system sees it: a
// linker that turns packed descriptions into one linked block, and an engine
// that generates outputs from a linked block. The kit library fills this
// interface and the player installs it; with none installed there is no
// procedural material system and materials keep what their textures hold.
//
//   InstallSubstanceKit(&GetProceduralKitBinding());   // the player, before graphics start
//   SubstanceKit* kit = GetSubstanceKit();              // null when none is installed
//
// Handles are opaque pointers owned by the kit. Every operation answers 0 on
// success or the kit's error code. Called from the generation worker only
// (the engine context is made and released on the main thread).

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
// One channel of a shuffled output: which output and channel it reads, and
// the levels applied when the record uses them.
struct SubstanceShuffleChannel
{
    uint32_t m_SourceUid = 0;
    uint32_t m_SourceChannel = 0;
    float m_LevelLow = 0.0f;
    float m_LevelHigh = 0.0f;
};

// Destination channels R, G, B, A in order, then whether levels are used.
struct SubstanceShuffleRecord
{
    SubstanceShuffleChannel m_Channels[4];
    uint32_t m_LevelsUsed = 0;
};

// 112 bytes, all zero except the per-core usage bytes and the memory budget.
struct SubstanceHardwareResources
{
    uint8_t m_Reserved0[4] = {};
    uint8_t m_CoreUsage[32] = {};
    uint8_t m_Reserved1[36] = {};
    uint64_t m_MemoryBudget = 0;
    uint8_t m_Reserved2[32] = {};
};
static_assert(sizeof(SubstanceHardwareResources) == 112);

// An image input's pixels for the engine: RGBA8, rows bottom-up.
struct SubstanceKitImage
{
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_RowBytes = 0;
    const uint8_t* m_Pixels = nullptr;
};

// One output the engine computed: every mip level after the other, level 0
// first, in memory from the context's allocation callback (the receiver owns it).
struct SubstanceKitOutput
{
    uint32_t m_Uid = 0;
    uint8_t* m_Pixels = nullptr;
    size_t m_ByteCount = 0;
    uint16_t m_Width = 0;
    uint16_t m_Height = 0;
    uint8_t m_Format = 0;
    uint8_t m_UserByte = 0;
    uint8_t m_MipCount = 0;
};

struct SubstanceKitCallbacks
{
    void* m_User = nullptr;
    void* (*m_Allocate)(size_t byteCount, size_t alignment, void* user) = nullptr;
    void (*m_Deliver)(const SubstanceKitOutput& output, void* user) = nullptr;
};

using SubstanceUidChangedCallback = void (*)(uint32_t kind, uint32_t previousUid, uint32_t newUid);

class SubstanceKit
{
public:
    virtual ~SubstanceKit() = default;
    // For logs and the module list.
    virtual const char* GetName() const = 0;
    // The version the kit reports; linker contexts are created against it.
    virtual uint32_t GetVersion() const = 0;

    virtual int32_t CreateEngineContext(void** context, const SubstanceKitCallbacks& callbacks) = 0;
    virtual void ReleaseEngineContext(void* context) = 0;

    virtual int32_t CreateLinkerContext(void** context, uint32_t flags, uint32_t version) = 0;
    virtual int32_t SetLinkerCallback(void* context, uint32_t kind, SubstanceUidChangedCallback callback) = 0;
    virtual int32_t CreateLinkerHandle(void** handle, void* context) = 0;
    virtual int32_t PushAssemblyMemory(void* handle, const void* assembly, size_t size) = 0;
    virtual int32_t CreateShuffledOutput(void* handle, uint32_t* newUid, uint32_t format, uint32_t mipCount,
                                         uint32_t mode, const SubstanceShuffleRecord& shuffle) = 0;
    virtual int32_t SetConstant(void* handle, uint32_t inputUid, const int32_t values[4]) = 0;
    virtual int32_t SelectOutputs(void* handle, uint32_t mode, uint32_t uid) = 0;
    // The block stays valid until the handle is released.
    virtual int32_t Link(void* handle, const void** data, size_t* size) = 0;
    virtual void ReleaseLinkerHandle(void* handle) = 0;
    virtual void ReleaseLinkerContext(void* context) = 0;

    virtual int32_t HandleInit(void** engine, void* context, const void* block, size_t size) = 0;
    // 0 while the index exists; uid is the input's UID in the linked block.
    virtual int32_t GetInputDesc(void* engine, uint32_t index, uint32_t* uid) = 0;
    // value: four floats, four signed integers or a SubstanceKitImage; null for a hint.
    virtual int32_t PushInput(void* engine, uint32_t flags, uint32_t index, uint32_t type, const void* value) = 0;
    virtual int32_t PushOutputs(void* engine, uint32_t flags, const uint32_t* uids, uint32_t count) = 0;
    virtual int32_t Compute(void* engine, uint32_t flags) = 0;
    virtual int32_t EndPass(void* engine) = 0;
    virtual int32_t SetResources(void* engine, const SubstanceHardwareResources& resources) = 0;
    virtual void ReleaseEngineHandle(void* engine) = 0;
};

// The installed kit (null: none); answers the one it replaces.
SubstanceKit* InstallSubstanceKit(SubstanceKit* kit);
SubstanceKit* GetSubstanceKit();
} // namespace Nuvra
