#pragma once
// The procedural texture kit's shared vocabulary: result codes, pixel
// formats, value types, limits and the records that cross its boundary.
// Every operation of the kit answers kKitOk (0) or one of the codes below;
// nothing inside the kit throws or aborts on bad input.

#include <cstddef>
#include <cstdint>

namespace Nuvra::ProceduralKit
{
enum KitResult : int32_t
{
    kKitOk = 0,
    kKitErrorInvalidArgument = 1,
    // A packed description or linked block that fails validation.
    kKitErrorInvalidData = 2,
    kKitErrorUnknownUid = 3,
    kKitErrorUnknownInput = 4,
    kKitErrorTypeMismatch = 5,
    // A pixel format the kit knows but does not generate.
    kKitErrorUnsupportedFormat = 6,
    kKitErrorOutOfMemory = 7,
    kKitErrorNothingSelected = 8,
    kKitErrorInvalidValue = 9,
    kKitErrorVersionMismatch = 10,
};

// Text for a result code, for tools and log entries.
const char* DescribeKitResult(int32_t result);

// The version the kit reports; linker contexts are created against it.
constexpr uint32_t kKitVersion = 27;

// Pixel formats. Only RGBA8 and PVRTC 4 bpp are generated; the others are
// recognised so that asking for them gives kKitErrorUnsupportedFormat.
enum KitPixelFormat : uint8_t
{
    kKitFormatRGBA8 = 0,
    kKitFormatDXT1 = 1,
    kKitFormatPVRTC4 = 7,
    kKitFormatETC1 = 11,
    kKitFormatDXT5 = 17,
};

// Input value types: floats 1-4 wide, integers 1-4 wide, and an image.
enum KitValueType : uint8_t
{
    kKitFloat1 = 0,
    kKitFloat2 = 1,
    kKitFloat3 = 2,
    kKitFloat4 = 3,
    kKitInteger1 = 4,
    kKitImage = 5,
    kKitInteger2 = 8,
    kKitInteger3 = 9,
    kKitInteger4 = 10,
};

bool IsKnownValueType(uint32_t type);
bool IsIntegerValueType(uint32_t type);

// Limits every description is held to before anything is allocated.
constexpr uint32_t kMaxOutputSizeLog2 = 12; // 4096 x 4096
constexpr uint32_t kMaxGraphs = 256;
constexpr uint32_t kMaxInputsPerGraph = 256;
constexpr uint32_t kMaxOutputsPerGraph = 64;
constexpr uint32_t kMaxExportsPerGraph = 128;
constexpr uint32_t kMaxNodesPerProgram = 64;
constexpr uint32_t kMaxNameLength = 255;
constexpr uint32_t kMaxUid = 0x7FFFFFFFu;
constexpr uint32_t kDefaultOutputSizeLog2 = 8;

// Input identifiers the generator gives a meaning.
inline constexpr char kOutputSizeIdentifier[] = "$outputsize";
inline constexpr char kRandomSeedIdentifier[] = "$randomseed";
inline constexpr char kTimeIdentifier[] = "$time";

// Linker callback kinds; kind 4 installs the UID-changed callback, which
// then reports kind 0 for outputs and kind 1 for inputs.
constexpr uint32_t kLinkerCallbackUidChanged = 4;
constexpr uint32_t kUidChangedOutput = 0;
constexpr uint32_t kUidChangedInput = 1;
using LinkerUidChangedCallback = void (*)(uint32_t kind, uint32_t previousUid, uint32_t newUid);

// Output selection modes.
constexpr uint32_t kSelectSelect = 1;
constexpr uint32_t kSelectUnselect = 2;

// Shuffle mode of create shuffled output: each channel from a channel of a
// source output.
constexpr uint32_t kShufflePerChannel = 2;

// Flags of push input and push outputs.
constexpr uint32_t kPushInputValue = 0;
constexpr uint32_t kPushInputHint = 2048;
constexpr uint32_t kPushOutputsRequest = 2;
constexpr uint32_t kPushOutputsHint = 2050;

struct ShuffleChannel
{
    uint32_t m_SourceUid;
    uint32_t m_SourceChannel; // 0-3
    float m_LevelLow;
    float m_LevelHigh;
};

// Destination channels R, G, B, A in order; with levels used a channel's
// value v becomes low + v * (high - low).
struct ShuffleRecord
{
    ShuffleChannel m_Channels[4];
    uint32_t m_LevelsUsed;
};

// What get input descriptor answers; the UID comes first.
struct SubstanceInputDesc
{
    uint32_t m_Uid;
    uint32_t m_Type;
    const char* m_Identifier;
};

// The value of an image input: RGBA8 pixels, rows bottom-up, copied by
// push input.
struct KitImageInput
{
    int32_t m_Width;
    int32_t m_Height;
    int32_t m_RowBytes;
    const uint8_t* m_Pixels;
};

// 112 bytes, all zero except the per-core usage bytes and the budget.
struct SubstanceHardwareResources
{
    uint8_t m_Reserved0[4];
    uint8_t m_CoreUsage[32];
    uint8_t m_Reserved1[36];
    uint64_t m_MemoryBudget;
    uint8_t m_Reserved2[32];
};
static_assert(sizeof(SubstanceHardwareResources) == 112);
static_assert(offsetof(SubstanceHardwareResources, m_MemoryBudget) == 72);

// One generated output: every mip level after the other, level 0 first,
// in memory from the engine context's allocation callback (the receiver
// owns it).
struct KitOutputImage
{
    uint32_t m_Uid;
    uint8_t* m_Pixels;
    size_t m_ByteCount;
    uint16_t m_Width;
    uint16_t m_Height;
    uint8_t m_Format;
    uint8_t m_UserByte;
    uint8_t m_MipCount;
};

// The engine context's callbacks: memory for produced images, and where
// they go. Both must be set.
struct EngineCallbacks
{
    void* m_User;
    void* (*m_Allocate)(size_t byteCount, size_t alignment, void* user);
    void (*m_Deliver)(const KitOutputImage& image, void* user);
};
} // namespace Nuvra::ProceduralKit
