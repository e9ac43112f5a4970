/*
 * Imitates the Metal API in memory: calls become entries in the Device's command list, marked
 * valid or invalid, while buffers and textures hold real bytes. Work passes from a Device to a
 * queue, a command buffer and one open encoder at a time; EndEncoding closes the encoder, Commit
 * hands the buffer to Device::Enqueue, and completion then runs its handlers in commit order.
 * Calls that break a rule are recorded instead of asserting, and null objects are tolerated much
 * as messages to nil are. Ownership is by reference count, with Assign replacing the pointers an
 * object holds.
 */
#include "Platform/MetalKit/MetalKit.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

namespace Nuvra::MetalKit
{
namespace
{
// Object ids only name objects in the command list; any thread may make
// objects, so the counter is atomic (relaxed: nothing is ordered by it).
std::atomic<uint32_t> s_NextObjectID{1};

// Declared apart from its definition to carry the attribute, which lets the compiler check each
// call's arguments against its format string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...)
{
    // vsnprintf stops at the buffer's size and always terminates, so a result has at most 511
    // characters. Long object labels are cut along with the rest of the text.
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    return text;
}

// Gives each object its text in the command list; null becomes "nil", so callers can name an
// optional object without testing it first.
std::string Name(const KitObject* object)
{
    return object != nullptr ? object->Describe() : std::string("nil");
}

template <class T>
void Assign(T*& slot, T* value)
{
    // The new value is retained before the old one is released. When both are the same object with
    // one reference left, the other order would destroy it before it is stored again.
    if (value != nullptr)
        value->Retain();
    if (slot != nullptr)
        slot->Release();
    slot = value;
}

// Storage of one pixel format, counted in blocks so that plain and compressed formats share one
// size formula. A plain format is a block of 1 x 1 texels, and blockBytes is then its bytes per
// texel.
struct FormatInfo
{
    const char* name;
    uint32_t blockBytes;
    uint32_t blockWidth;
    uint32_t blockHeight;
};

// Indexed directly by the PixelFormat value, so the rows must stay in the enum's order. A format
// added to the enum without a row here would shift the later ones or leave a null name at the end.
const FormatInfo kFormats[kPixelFormatCount] = {
    {"Invalid", 0, 1, 1},
    {"A8Unorm", 1, 1, 1},
    {"R8Unorm", 1, 1, 1},
    {"R8Unorm_sRGB", 1, 1, 1},
    {"R16Unorm", 2, 1, 1},
    {"R16Float", 2, 1, 1},
    {"B5G6R5Unorm", 2, 1, 1},
    {"A1BGR5Unorm", 2, 1, 1},
    {"ABGR4Unorm", 2, 1, 1},
    {"R32Float", 4, 1, 1},
    {"R32Uint", 4, 1, 1},
    {"RG16Float", 4, 1, 1},
    {"RGBA8Unorm", 4, 1, 1},
    {"RGBA8Unorm_sRGB", 4, 1, 1},
    {"BGRA8Unorm", 4, 1, 1},
    {"BGRA8Unorm_sRGB", 4, 1, 1},
    {"RGB10A2Unorm", 4, 1, 1},
    {"RG11B10Float", 4, 1, 1},
    {"RG32Float", 8, 1, 1},
    {"RG32Uint", 8, 1, 1},
    {"RGBA16Float", 8, 1, 1},
    {"RGBA32Float", 16, 1, 1},
    {"RGBA32Uint", 16, 1, 1},
    {"PVRTC_RGB_2BPP", 8, 8, 4},
    {"PVRTC_RGB_2BPP_sRGB", 8, 8, 4},
    {"PVRTC_RGBA_2BPP", 8, 8, 4},
    {"PVRTC_RGBA_2BPP_sRGB", 8, 8, 4},
    {"PVRTC_RGB_4BPP", 8, 4, 4},
    {"PVRTC_RGB_4BPP_sRGB", 8, 4, 4},
    {"PVRTC_RGBA_4BPP", 8, 4, 4},
    {"PVRTC_RGBA_4BPP_sRGB", 8, 4, 4},
    {"EAC_R11Unorm", 8, 4, 4},
    {"EAC_R11Snorm", 8, 4, 4},
    {"EAC_RG11Unorm", 16, 4, 4},
    {"EAC_RG11Snorm", 16, 4, 4},
    {"EAC_RGBA8", 16, 4, 4},
    {"EAC_RGBA8_sRGB", 16, 4, 4},
    {"ETC2_RGB8", 8, 4, 4},
    {"ETC2_RGB8_sRGB", 8, 4, 4},
    {"ETC2_RGB8A1", 8, 4, 4},
    {"ETC2_RGB8A1_sRGB", 8, 4, 4},
    {"ASTC_4x4_LDR", 16, 4, 4},
    {"ASTC_5x5_LDR", 16, 5, 5},
    {"ASTC_6x6_LDR", 16, 6, 6},
    {"ASTC_8x8_LDR", 16, 8, 8},
    {"ASTC_10x10_LDR", 16, 10, 10},
    {"ASTC_12x12_LDR", 16, 12, 12},
    {"ASTC_4x4_sRGB", 16, 4, 4},
    {"ASTC_5x5_sRGB", 16, 5, 5},
    {"ASTC_6x6_sRGB", 16, 6, 6},
    {"ASTC_8x8_sRGB", 16, 8, 8},
    {"ASTC_10x10_sRGB", 16, 10, 10},
    {"ASTC_12x12_sRGB", 16, 12, 12},
    {"Depth32Float", 4, 1, 1},
    {"Stencil8", 1, 1, 1},
};

bool IsPVRTC(PixelFormat format)
{
    // A range test: it holds only while the PVRTC values stay next to each other in the enum, with
    // these two at the ends.
    return format >= MTLPixelFormatPVRTC_RGB_2BPP && format <= MTLPixelFormatPVRTC_RGBA_4BPP_sRGB;
}

const char* LoadName(LoadAction action)
{
    switch (action)
    {
    case kLoadActionLoad: return "load";
    case kLoadActionClear: return "clear";
    // Every action other than load and clear reads as "dontcare", including values outside the
    // enum.
    default: return "dontcare";
    }
}

const char* StoreName(StoreAction action)
{
    switch (action)
    {
    case kStoreActionStore: return "store";
    case kStoreActionMultisampleResolve: return "resolve";
    default: return "dontcare";
    }
}

const char* PrimitiveName(PrimitiveType type)
{
    switch (type)
    {
    case kPrimitiveTypePoint: return "point";
    case kPrimitiveTypeLine: return "line";
    case kPrimitiveTypeLineStrip: return "linestrip";
    case kPrimitiveTypeTriangleStrip: return "trianglestrip";
    // Triangle is also the answer for an unknown type, so the text alone does not show that the
    // value was out of range.
    default: return "triangle";
    }
}

// --- The bundle of descriptor classes ---------------------------------------------------

template <class T>
class TypedClass final : public DescriptorClass
{
public:
    // Keeps the pointer, not a copy, so the name must outlive this object; the bundle passes
    // string literals.
    explicit TypedClass(const char* name) : m_Name(name) {}
    const char* GetName() const override { return m_Name; }
    // Hands out a raw pointer from new, so the caller is the one who has to take over its
    // reference.
    Descriptor* NewObject() const override { return new T(); }

private:
    const char* m_Name;
};

// The attachment and layout classes exist for name lookup; their objects
// are plain descriptors the device fills through its parent descriptor.
class PlainDescriptor final : public Descriptor
{
};

// One object per descriptor class, plus the table that lookup walks. The table points at the
// bundle's own members, so a copied bundle would still point into the one it was copied from.
struct Bundle
{
    TypedClass<DepthStencilDescriptor> depthStencil{"MTLDepthStencilDescriptor"};
    TypedClass<StencilDescriptor> stencil{"MTLStencilDescriptor"};
    TypedClass<RenderPipelineDescriptor> pipeline{"MTLRenderPipelineDescriptor"};
    TypedClass<PlainDescriptor> pipelineColor{"MTLRenderPipelineColorAttachmentDescriptor"};
    TypedClass<RenderPassDescriptor> pass{"MTLRenderPassDescriptor"};
    TypedClass<PlainDescriptor> passAttachment{"MTLRenderPassAttachmentDescriptor"};
    TypedClass<PlainDescriptor> passColor{"MTLRenderPassColorAttachmentDescriptor"};
    TypedClass<PlainDescriptor> passDepth{"MTLRenderPassDepthAttachmentDescriptor"};
    TypedClass<PlainDescriptor> passStencil{"MTLRenderPassStencilAttachmentDescriptor"};
    TypedClass<SamplerDescriptor> sampler{"MTLSamplerDescriptor"};
    TypedClass<VertexDescriptor> vertex{"MTLVertexDescriptor"};
    TypedClass<PlainDescriptor> vertexAttribute{"MTLVertexAttributeDescriptor"};
    TypedClass<PlainDescriptor> vertexLayout{"MTLVertexBufferLayoutDescriptor"};
    TypedClass<TextureDescriptor> texture{"MTLTextureDescriptor"};
    // ClassNamed finds only what is listed here. A new member needs an entry and a larger array
    // size.
    const DescriptorClass* all[14] = {&depthStencil, &stencil,         &pipeline,    &pipelineColor, &pass,
                                      &passAttachment, &passColor,     &passDepth,   &passStencil,   &sampler,
                                      &vertex,       &vertexAttribute, &vertexLayout, &texture};
    // Names that lookup must treat as missing. They are kept apart from the table so that hiding a
    // class can be undone.
    std::set<std::string> hidden;
};

Bundle& GetBundle()
{
    // Built on the first call and shared from then on, so a name hidden through SetClassHidden
    // stays hidden for later lookups until it is shown again.
    static Bundle bundle;
    return bundle;
}

// Text of one attachment with a leading space, ready to append to the pass line, such as "
// color0=Drawable load=clear store=store". Level and slice appear only when one of them is not 0.
std::string AttachmentText(const char* role, const RenderPassAttachment& attachment)
{
    std::string text = Format(" %s=%s", role, Name(attachment.texture).c_str());
    if (attachment.level != 0 || attachment.slice != 0)
        text += Format(" level=%u slice=%u", attachment.level, attachment.slice);
    text += Format(" load=%s store=%s", LoadName(attachment.loadAction), StoreName(attachment.storeAction));
    if (attachment.resolveTexture != nullptr)
        text += " resolve=" + Name(attachment.resolveTexture);
    return text;
}

std::string NumberText(double value)
{
    // %g drops trailing zeros, so 1.0 is written as 1 and 0.25 stays 0.25.
    return Format("%g", value);
}
} // namespace

// Encoders reach their command buffer's device through this one friend.
struct EncoderAccess
{
    // The device comes through the command buffer, which the encoder's constructor takes by
    // reference without retaining it. The command buffer therefore has to outlive the encoder's
    // use.
    static Device& DeviceOf(RenderCommandEncoder& encoder) { return encoder.m_Commands.GetDevice(); }
    static Device& DeviceOf(BlitCommandEncoder& encoder) { return encoder.m_Commands.GetDevice(); }
    static RenderCommandEncoder& Check(RenderCommandEncoder& encoder) { return encoder; }
    static void SetPipeline(RenderCommandEncoder& encoder, RenderPipelineState* pipeline)
    {
        // The encoder holds its own reference, because the pipeline is needed again at each draw,
        // after the caller may have released it.
        Assign(encoder.m_Pipeline, pipeline);
    }
    static bool PipelineMatches(const RenderCommandEncoder& encoder, std::string& why)
    {
        // Compares the bound pipeline with the formats and sample count captured when the pass
        // began. The first difference found ends the check and is the only one reported in why.
        const RenderPipelineState* pipeline = encoder.m_Pipeline;
        if (pipeline == nullptr)
        {
            why = "no pipeline";
            return false;
        }
        // Slots without a texture are compared too: they count as MTLPixelFormatInvalid, so a
        // pipeline that names a format for an unused slot does not match.
        for (int i = 0; i < kMaxColorAttachments; ++i)
        {
            if (pipeline->colorAttachments[i].pixelFormat != encoder.m_ColorFormats[i])
            {
                why = Format("colour %d format %s unlike the pipeline's %s", i,
                             PixelFormatName(encoder.m_ColorFormats[i]),
                             PixelFormatName(pipeline->colorAttachments[i].pixelFormat));
                return false;
            }
        }
        if (pipeline->depthAttachmentPixelFormat != encoder.m_DepthFormat ||
            pipeline->stencilAttachmentPixelFormat != encoder.m_StencilFormat)
        {
            why = "depth or stencil format unlike the pipeline's";
            return false;
        }
        if (pipeline->sampleCount != encoder.m_SampleCount)
        {
            why = "sample count unlike the pipeline's";
            return false;
        }
        return true;
    }
    static bool Ended(const RenderCommandEncoder& encoder) { return encoder.m_Ended; }
    static void End(RenderCommandEncoder& encoder)
    {
        // Both flags change together: the first refuses further calls on this encoder, the second
        // lets the command buffer open another one.
        encoder.m_Ended = true;
        encoder.m_Commands.m_OpenEncoder = false;
    }
    static bool Ended(const BlitCommandEncoder& encoder) { return encoder.m_Ended; }
    static void End(BlitCommandEncoder& encoder)
    {
        encoder.m_Ended = true;
        encoder.m_Commands.m_OpenEncoder = false;
    }
};

// --- Objects --------------------------------------------------------------------------

KitObject::KitObject() : m_ObjectID(s_NextObjectID.fetch_add(1, std::memory_order_relaxed)) {}

std::string KitObject::Describe() const
{
    // An unlabelled object is named by its id, such as "#12". Ids come from one counter shared by
    // all kinds of object, so texts with ids change when objects are made in another order.
    return m_Label.empty() ? Format("#%u", m_ObjectID) : m_Label;
}

// Null is accepted here and in the two functions below, so callers can pass optional objects
// straight through.
void Retain(KitObject* object)
{
    if (object != nullptr)
        object->Retain();
}

void Release(KitObject* object)
{
    if (object != nullptr)
        object->Release();
}

void SetLabel(KitObject* object, const std::string& label)
{
    if (object != nullptr)
        object->SetLabel(label);
}

const char* PixelFormatName(PixelFormat format)
{
    // The bound test keeps a value outside the enum from reading past the table.
    return format < kPixelFormatCount ? kFormats[format].name : "Unknown";
}

bool GetPixelFormatBlock(PixelFormat format, uint32_t& blockBytes, uint32_t& blockWidth, uint32_t& blockHeight)
{
    // On failure the three outputs are left as they were, so callers give them starting values.
    if (format == MTLPixelFormatInvalid || format >= kPixelFormatCount)
        return false;
    blockBytes = kFormats[format].blockBytes;
    blockWidth = kFormats[format].blockWidth;
    blockHeight = kFormats[format].blockHeight;
    return true;
}

// Bytes of one tightly packed image, 0 for an invalid format. Sizes round up to whole blocks: 20 x
// 10 texels in ASTC 6x6 take 4 x 2 blocks of 16 bytes, 128 in all.
size_t PixelFormatImageBytes(PixelFormat format, uint32_t width, uint32_t height)
{
    uint32_t bytes = 0, blockWidth = 1, blockHeight = 1;
    if (!GetPixelFormatBlock(format, bytes, blockWidth, blockHeight))
        return 0;
    size_t columns = (size_t{width} + blockWidth - 1) / blockWidth;
    size_t rows = (size_t{height} + blockHeight - 1) / blockHeight;
    // PVRTC images never take fewer than 2 x 2 blocks. A 4 x 4 image at 4 bits per pixel is one
    // block by its size, but is stored as four blocks of 8 bytes, so 32.
    if (IsPVRTC(format))
    {
        columns = std::max<size_t>(columns, 2);
        rows = std::max<size_t>(rows, 2);
    }
    return columns * rows * bytes;
}

RenderPassDescriptor::~RenderPassDescriptor()
{
    for (RenderPassColorAttachment& color : m_Color)
    {
        MetalKit::Release(color.texture);
        MetalKit::Release(color.resolveTexture);
    }
    MetalKit::Release(m_Depth.texture);
    MetalKit::Release(m_Stencil.texture);
}

namespace
{
template <class Attachment>
void ReplaceAttachment(Attachment& slot, const Attachment& attachment)
{
    // Copying the whole struct would overwrite the two owned pointers without any counting. They
    // are saved and put back after the copy, so that Assign can retain the new textures and
    // release the old ones.
    Texture* texture = slot.texture;
    Texture* resolve = slot.resolveTexture;
    slot = attachment;
    slot.texture = texture;
    slot.resolveTexture = resolve;
    Assign(slot.texture, attachment.texture);
    Assign(slot.resolveTexture, attachment.resolveTexture);
}
} // namespace

void RenderPassDescriptor::SetColorAttachment(int index, const RenderPassColorAttachment& attachment)
{
    // An index outside the range is ignored, without an entry in the command list.
    if (index >= 0 && index < kMaxColorAttachments)
        ReplaceAttachment(m_Color[index], attachment);
}

void RenderPassDescriptor::SetDepthAttachment(const RenderPassDepthAttachment& attachment)
{
    ReplaceAttachment(m_Depth, attachment);
}

void RenderPassDescriptor::SetStencilAttachment(const RenderPassStencilAttachment& attachment)
{
    ReplaceAttachment(m_Stencil, attachment);
}

RenderPipelineDescriptor::~RenderPipelineDescriptor()
{
    // The namespace is spelled out because a member function called Release would be found before
    // the free one. The free one also accepts null, so parts that were never set need no test.
    MetalKit::Release(m_VertexFunction);
    MetalKit::Release(m_FragmentFunction);
    MetalKit::Release(m_VertexDescriptor);
}

void RenderPipelineDescriptor::SetVertexFunction(Function* function)
{
    // The descriptor holds a reference of its own, so the caller may release the function right
    // after setting it; null clears it.
    Assign(m_VertexFunction, function);
}

void RenderPipelineDescriptor::SetFragmentFunction(Function* function)
{
    Assign(m_FragmentFunction, function);
}

void RenderPipelineDescriptor::SetVertexDescriptor(VertexDescriptor* descriptor)
{
    Assign(m_VertexDescriptor, descriptor);
}

DepthStencilDescriptor::~DepthStencilDescriptor()
{
    MetalKit::Release(m_Front);
    MetalKit::Release(m_Back);
}

void DepthStencilDescriptor::SetFrontFaceStencil(StencilDescriptor* stencil)
{
    // Null is a valid value and means no stencil state for this face; NewDepthStencilState then
    // leaves hasFrontStencil alone.
    Assign(m_Front, stencil);
}

void DepthStencilDescriptor::SetBackFaceStencil(StencilDescriptor* stencil)
{
    Assign(m_Back, stencil);
}

// Returns a separate descriptor that can be changed without touching the original. The fields are
// named one by one, so a field added to TextureDescriptor must be added here and in the Texture
// constructor.
Ref<TextureDescriptor> CopyTextureDescriptor(const TextureDescriptor* descriptor)
{
    if (descriptor == nullptr)
        return nullptr;
    auto copy = Ref<TextureDescriptor>::Adopt(new TextureDescriptor());
    copy->textureType = descriptor->textureType;
    copy->pixelFormat = descriptor->pixelFormat;
    copy->width = descriptor->width;
    copy->height = descriptor->height;
    copy->depth = descriptor->depth;
    copy->mipmapLevelCount = descriptor->mipmapLevelCount;
    copy->sampleCount = descriptor->sampleCount;
    copy->arrayLength = descriptor->arrayLength;
    return copy;
}

// Looks a descriptor class up by its exact name, case included. Null, an unknown name and a hidden
// name all give null, so a caller cannot tell them apart.
const DescriptorClass* ClassNamed(const char* name)
{
    if (name == nullptr)
        return nullptr;
    Bundle& bundle = GetBundle();
    if (bundle.hidden.count(name) != 0)
        return nullptr;
    for (const DescriptorClass* descriptorClass : bundle.all)
    {
        if (std::strcmp(descriptorClass->GetName(), name) == 0)
            return descriptorClass;
    }
    return nullptr;
}

void SetClassHidden(const char* name, bool hidden)
{
    if (name == nullptr)
        return;
    // The name is not checked against the bundle: hiding an unknown name has no effect on lookup,
    // and showing one that was not hidden does nothing. Objects already made from a class are
    // unaffected.
    if (hidden)
        GetBundle().hidden.insert(name);
    else
        GetBundle().hidden.erase(name);
}

// --- Textures ---------------------------------------------------------------------------

Texture::Texture(Device& device, const TextureDescriptor& descriptor) : m_Device(Ref<Device>::Share(&device))
{
    // The values are copied, so the caller may reuse or change its descriptor afterwards.
    // NewTexture has checked them by then; this constructor tests nothing itself.
    m_Descriptor.textureType = descriptor.textureType;
    m_Descriptor.pixelFormat = descriptor.pixelFormat;
    m_Descriptor.width = descriptor.width;
    m_Descriptor.height = descriptor.height;
    m_Descriptor.depth = descriptor.depth;
    m_Descriptor.mipmapLevelCount = descriptor.mipmapLevelCount;
    m_Descriptor.sampleCount = descriptor.sampleCount;
    m_Descriptor.arrayLength = descriptor.arrayLength;
    const uint32_t levels = m_Descriptor.mipmapLevelCount;
    // One byte array per level, with all levels of a slice next to each other. A cube with
    // arrayLength 1 and 3 levels has 18 entries, and slice 2 at level 1 is entry 2 * 3 + 1 = 7.
    m_Levels.resize(size_t{GetSliceCount()} * levels);
    for (uint32_t slice = 0; slice < GetSliceCount(); ++slice)
    {
        for (uint32_t level = 0; level < levels; ++level)
        {
            const size_t image = PixelFormatImageBytes(m_Descriptor.pixelFormat, GetLevelWidth(level),
                                                       GetLevelHeight(level));
            // A level of a 3D texture keeps its depth images one after another in the same array.
            // The bytes start as zero.
            m_Levels[size_t{slice} * levels + level].assign(image * GetLevelDepth(level), 0);
        }
    }
}

uint32_t Texture::GetSliceCount() const
{
    // Each cube counts as six slices, so a cube array of 2 has slices 0 to 11.
    return m_Descriptor.textureType == kTextureTypeCube ? 6 * m_Descriptor.arrayLength : m_Descriptor.arrayLength;
}

uint32_t Texture::GetLevelWidth(uint32_t level) const
{
    // Each level halves the size, rounding down, but never below 1: a width of 20 gives 20, 10, 5,
    // 2, 1. The level must be below 32, since shifting a 32-bit value further is undefined.
    return std::max(1u, m_Descriptor.width >> level);
}

uint32_t Texture::GetLevelHeight(uint32_t level) const
{
    return std::max(1u, m_Descriptor.height >> level);
}

uint32_t Texture::GetLevelDepth(uint32_t level) const
{
    // Only 3D textures shrink in depth. For the others the level depth is 1, whatever the
    // descriptor's depth says.
    return m_Descriptor.textureType == kTextureType3D ? std::max(1u, m_Descriptor.depth >> level) : 1u;
}

std::vector<uint8_t>* Texture::GetLevelBytes(uint32_t level, uint32_t slice)
{
    // Null for a level or slice out of range. The pointer goes straight to the texture's storage,
    // so it must not be used after the texture is gone, and resizing the vector would break the
    // copying code.
    if (level >= m_Descriptor.mipmapLevelCount || slice >= GetSliceCount())
        return nullptr;
    return &m_Levels[size_t{slice} * m_Descriptor.mipmapLevelCount + level];
}

namespace
{
// Checks a region of a level and the pitches given for it; on success
// rowBytes and imageBytes hold the level's own pitches and rowCount the
// block rows of the region.
bool CheckRegion(Texture& texture, const Region& region, uint32_t level, uint32_t slice, size_t bytesPerRow,
                 size_t bytesPerImage, bool reading, std::string& why)
{
    // Level and slice come first because the size queries below shift by the level and need it in
    // range.
    if (level >= texture.GetMipmapLevelCount())
    {
        why = Format("level %u of %u", level, texture.GetMipmapLevelCount());
        return false;
    }
    if (slice >= texture.GetSliceCount())
    {
        why = Format("slice %u of %u", slice, texture.GetSliceCount());
        return false;
    }
    if (texture.GetSampleCount() > 1)
    {
        why = "multisampled texture";
        return false;
    }
    // Added in 64 bits so that a large origin cannot wrap around: x = 4294967295 with width 2
    // would come out as 1 in 32 bits and pass the test.
    const uint64_t right = uint64_t{region.origin.x} + region.size.width;
    const uint64_t bottom = uint64_t{region.origin.y} + region.size.height;
    const uint64_t back = uint64_t{region.origin.z} + region.size.depth;
    if (region.size.width == 0 || region.size.height == 0 || region.size.depth == 0 ||
        right > texture.GetLevelWidth(level) || bottom > texture.GetLevelHeight(level) ||
        back > texture.GetLevelDepth(level))
    {
        why = Format("region (%u, %u, %u) + (%u, %u, %u) outside level %u of %u x %u x %u", region.origin.x,
                     region.origin.y, region.origin.z, region.size.width, region.size.height, region.size.depth,
                     level, texture.GetLevelWidth(level), texture.GetLevelHeight(level),
                     texture.GetLevelDepth(level));
        return false;
    }
    const PixelFormat format = texture.GetPixelFormat();
    uint32_t blockBytes = 0, blockWidth = 1, blockHeight = 1;
    if (!GetPixelFormatBlock(format, blockBytes, blockWidth, blockHeight))
    {
        why = "invalid pixel format";
        return false;
    }
    if (IsPVRTC(format))
    {
        // PVRTC data is handled only as complete levels here, so pitches have no meaning and must
        // be 0. This returns before the row pitch test, which a pitch of 0 would fail.
        const bool whole = region.origin.x == 0 && region.origin.y == 0 &&
                           region.size.width == texture.GetLevelWidth(level) &&
                           region.size.height == texture.GetLevelHeight(level);
        if (!whole || bytesPerRow != 0 || bytesPerImage != 0)
        {
            why = "PVRTC takes whole levels with both pitches 0";
            return false;
        }
        return true;
    }
    // Only the origin has to lie on a block boundary. The size may end inside a block, as it does
    // at the edge of small levels, and is rounded up below.
    if (region.origin.x % blockWidth != 0 || region.origin.y % blockHeight != 0)
    {
        why = "region not on block boundaries";
        return false;
    }
    // Bytes of one row of blocks. A region 6 texels wide in ETC2_RGB8 spans two blocks of 8 bytes,
    // so the pitch must be at least 16; a larger pitch is accepted as padding.
    const size_t needRow = (size_t{region.size.width} + blockWidth - 1) / blockWidth * blockBytes;
    if (bytesPerRow < needRow)
    {
        why = Format("row pitch %zu below %zu", bytesPerRow, needRow);
        return false;
    }
    const size_t rows = (size_t{region.size.height} + blockHeight - 1) / blockHeight;
    // The image pitch matters only when there is a second depth image to step to. Reading is
    // exempt because GetBytes passes 0, which CopyRegion replaces with tightly stacked images.
    if (!reading && region.size.depth > 1 && bytesPerImage < bytesPerRow * rows)
    {
        why = Format("image pitch %zu below %zu", bytesPerImage, bytesPerRow * rows);
        return false;
    }
    return true;
}

// Copies a region between a level's bytes and caller memory.
void CopyRegion(Texture& texture, const Region& region, uint32_t level, uint32_t slice, uint8_t* memory,
                size_t bytesPerRow, size_t bytesPerImage, bool toTexture)
{
    // Relies on CheckRegion having passed: neither the level pointer nor the bounds are tested
    // again here.
    std::vector<uint8_t>& bytes = *texture.GetLevelBytes(level, slice);
    const PixelFormat format = texture.GetPixelFormat();
    if (IsPVRTC(format))
    {
        // The whole level moves in one piece. The caller's memory must hold this full size,
        // including the minimum of 2 x 2 blocks for small levels.
        const size_t image = PixelFormatImageBytes(format, texture.GetLevelWidth(level), texture.GetLevelHeight(level));
        if (toTexture)
            std::memcpy(bytes.data(), memory, image);
        else
            std::memcpy(memory, bytes.data(), image);
        return;
    }
    uint32_t blockBytes = 0, blockWidth = 1, blockHeight = 1;
    GetPixelFormatBlock(format, blockBytes, blockWidth, blockHeight);
    // Pitches inside the texture, where rows and images are packed without gaps. They come from
    // the level's size, while rowBytes and rows below come from the region's.
    const size_t levelRow =
        (size_t{texture.GetLevelWidth(level)} + blockWidth - 1) / blockWidth * blockBytes;
    const size_t levelImage =
        levelRow * ((size_t{texture.GetLevelHeight(level)} + blockHeight - 1) / blockHeight);
    const size_t rowBytes = (size_t{region.size.width} + blockWidth - 1) / blockWidth * blockBytes;
    const size_t rows = (size_t{region.size.height} + blockHeight - 1) / blockHeight;
    // 0 means the images in caller memory follow each other directly at the given row pitch.
    if (bytesPerImage == 0)
        bytesPerImage = bytesPerRow * rows;
    for (uint32_t z = 0; z < region.size.depth; ++z)
    {
        for (size_t row = 0; row < rows; ++row)
        {
            // The origin is turned into blocks before it is scaled. In a 4 x 4 RGBA8 level a row
            // has 16 bytes and an image 64, so origin (1, 2) starts at byte 2 * 16 + 1 * 4 = 36.
            uint8_t* inLevel = bytes.data() + (region.origin.z + z) * levelImage +
                               (region.origin.y / blockHeight + row) * levelRow +
                               region.origin.x / blockWidth * blockBytes;
            uint8_t* inMemory = memory + z * bytesPerImage + row * bytesPerRow;
            if (toTexture)
                std::memcpy(inLevel, inMemory, rowBytes);
            else
                std::memcpy(inMemory, inLevel, rowBytes);
        }
    }
}
} // namespace

bool ReplaceRegion(Texture* texture, const Region& region, uint32_t level, uint32_t slice, const void* bytes,
                   size_t bytesPerRow, size_t bytesPerImage)
{
    // Without a texture there is no device to record on, so this refusal leaves no entry.
    if (texture == nullptr)
        return false;
    std::string why;
    if (bytes == nullptr)
        why = "no bytes";
    else if (CheckRegion(*texture, region, level, slice, bytesPerRow, bytesPerImage, false, why))
    {
        // The cast drops const only to share CopyRegion between both directions; with toTexture
        // true the caller's memory is read and not written.
        CopyRegion(*texture, region, level, slice, static_cast<uint8_t*>(const_cast<void*>(bytes)), bytesPerRow,
                   bytesPerImage, true);
        return true;
    }
    // Reached for null bytes as well as a failed check. A successful upload returned earlier and
    // adds nothing to the command list.
    texture->GetDevice().Record("refused replaceRegion " + Name(texture) + ": " + why, false);
    return false;
}

bool GetBytes(Texture* texture, void* destination, size_t bytesPerRow, const Region& region, uint32_t level)
{
    if (texture == nullptr)
        return false;
    std::string why;
    if (destination == nullptr)
        why = "no destination";
    else if (CheckRegion(*texture, region, level, 0, bytesPerRow, 0, true, why))
    {
        CopyRegion(*texture, region, level, 0, static_cast<uint8_t*>(destination), bytesPerRow, 0, false);
        return true;
    }
    texture->GetDevice().Record("refused getBytes " + Name(texture) + ": " + why, false);
    return false;
}

// --- Device ---------------------------------------------------------------------------

Ref<Device> Device::Create(const std::string& name)
{
    return Ref<Device>::Adopt(new Device(name));
}

// One entry per line in recording order, with "invalid " in front of those that broke a rule,
// which makes them easy to find in a comparison of texts.
std::string Device::GetCommandText() const
{
    std::string text;
    for (const CommandEntry& entry : m_Commands)
    {
        if (!entry.valid)
            text += "invalid ";
        text += entry.text;
        text += '\n';
    }
    return text;
}

void Device::ClearCommands()
{
    // The list and both counters are reset together so that they keep describing the same entries.
    // Buffers waiting for completion and the allocation counters are not touched.
    m_Commands.clear();
    m_InvalidCount = 0;
    m_EntryCount = 0;
}

// Keeps the text whether or not the device is set to record texts; that switch is tested by
// RecordOn. Refusals and passes therefore stay readable even when ordinary encoder calls are only
// counted.
void Device::Record(std::string text, bool valid)
{
    Count(valid);
    m_Commands.push_back({std::move(text), valid});
}

void Device::Count(bool valid)
{
    // Invalid entries are included in the total, so the valid ones are the difference of the two
    // counters.
    ++m_EntryCount;
    if (!valid)
        ++m_InvalidCount;
}

void Device::Enqueue(CommandBuffer* commands)
{
    // The pending list holds a reference, so a buffer the caller releases after committing lives
    // until CompleteNext is done with it. Without manual completion its handlers have run by the
    // time Commit returns.
    commands->Retain();
    m_Pending.push_back(commands);
    if (!m_ManualCompletion)
        CompleteAll();
}

bool Device::CompleteNext()
{
    if (m_Pending.empty())
        return false;
    CommandBuffer* commands = m_Pending.front();
    // Taken off the list before its handlers run. A handler may commit another buffer and so enter
    // this function again; the finished one must not be found at the front a second time.
    m_Pending.erase(m_Pending.begin());
    commands->RunCompletion();
    commands->Release();
    return true;
}

void Device::CompleteAll()
{
    // Goes on until the list is empty, so buffers committed by handlers along the way are
    // completed too.
    while (CompleteNext())
    {
    }
}

Layer::Layer(Device* device, PixelFormat format, uint32_t width, uint32_t height)
    : m_Device(Ref<Device>::Share(device)), m_Format(format), m_Width(width), m_Height(height)
{
}

CommandQueue::CommandQueue(Device& device) : m_Device(Ref<Device>::Share(&device)) {}

CommandBuffer::CommandBuffer(Device& device) : m_Device(Ref<Device>::Share(&device)) {}

CommandBuffer::~CommandBuffer()
{
    // Balances the Retain in PresentDrawable. Completion marks the drawables but does not release
    // them, so they live as long as the command buffer.
    for (Drawable* drawable : m_Presents)
        drawable->Release();
}

void CommandBuffer::RunCompletion()
{
    // Set before the handlers run, so that they see the buffer as completed. Its drawables are
    // marked as presented before them as well.
    m_Status = kStatusCompleted;
    for (Drawable* drawable : m_Presents)
        drawable->MarkPresented();
    // Handlers may add work of their own; they run once, in the order added.
    std::vector<std::function<void()>> handlers;
    handlers.swap(m_Handlers);
    for (std::function<void()>& handler : handlers)
        handler();
}

RenderCommandEncoder::RenderCommandEncoder(CommandBuffer& commands, const RenderPassDescriptor& pass)
    : m_Commands(commands)
{
    // The formats are copied out of the pass, so draws can be checked later without the pass
    // descriptor, which may be changed or released after the encoder is made.
    for (int i = 0; i < kMaxColorAttachments; ++i)
    {
        const Texture* texture = pass.GetColorAttachment(i).texture;
        m_ColorFormats[i] = texture != nullptr ? texture->GetPixelFormat() : MTLPixelFormatInvalid;
        if (texture != nullptr && i == 0)
            m_SampleCount = texture->GetSampleCount();
    }
    const Texture* depth = pass.GetDepthAttachment().texture;
    const Texture* stencil = pass.GetStencilAttachment().texture;
    m_DepthFormat = depth != nullptr ? depth->GetPixelFormat() : MTLPixelFormatInvalid;
    m_StencilFormat = stencil != nullptr ? stencil->GetPixelFormat() : MTLPixelFormatInvalid;
    // Colour 0 decides the sample count when it has a texture; otherwise depth does. A pass with
    // only colour 1 and a depth texture therefore uses the depth texture's count.
    if (pass.GetColorAttachment(0).texture == nullptr && depth != nullptr)
        m_SampleCount = depth->GetSampleCount();
}

RenderCommandEncoder::~RenderCommandEncoder()
{
    // Drops the reference taken in SetPipeline. Destroying an encoder does not end it: only
    // EndEncoding clears the command buffer's open encoder flag.
    MetalKit::Release(m_Pipeline);
}

BlitCommandEncoder::BlitCommandEncoder(CommandBuffer& commands) : m_Commands(commands) {}

BlitCommandEncoder::~BlitCommandEncoder() = default;

// --- Creation messages --------------------------------------------------------------

Ref<CommandQueue> NewCommandQueue(Device* device)
{
    if (device == nullptr)
        return nullptr;
    return Ref<CommandQueue>::Adopt(new CommandQueue(*device));
}

Ref<CommandBuffer> NewCommandBuffer(CommandQueue* queue)
{
    if (queue == nullptr)
        return nullptr;
    return Ref<CommandBuffer>::Adopt(new CommandBuffer(queue->GetDevice()));
}

Ref<Buffer> NewBuffer(Device* device, size_t length)
{
    // A length of 0 gives null without an entry in the command list. The allocation counter goes
    // up only for buffers that are made.
    if (device == nullptr || length == 0)
        return nullptr;
    ++device->m_BufferAllocations;
    return Ref<Buffer>::Adopt(new Buffer(length));
}

Ref<Buffer> NewBufferWithBytes(Device* device, const void* bytes, size_t length)
{
    Ref<Buffer> buffer = NewBuffer(device, length);
    // bytes must hold at least length bytes. With null bytes the buffer is still returned, just
    // without a copy.
    if (buffer && bytes != nullptr)
        std::memcpy(buffer->GetContents(), bytes, length);
    return buffer;
}

Ref<Texture> NewTexture(Device* device, const TextureDescriptor* descriptor)
{
    if (device == nullptr || descriptor == nullptr)
        return nullptr;
    // The first rule broken fills why, and an empty why means the descriptor passed. The order
    // matters: the level count is worked out only once the sizes are known to be within their
    // limits.
    std::string why;
    if (descriptor->pixelFormat == MTLPixelFormatInvalid || descriptor->pixelFormat >= kPixelFormatCount)
        why = "invalid pixel format";
    else if (descriptor->width == 0 || descriptor->height == 0 || descriptor->depth == 0 ||
             descriptor->arrayLength == 0 || descriptor->width > 16384 || descriptor->height > 16384 ||
             descriptor->depth > 2048)
        why = Format("size %u x %u x %u", descriptor->width, descriptor->height, descriptor->depth);
    else
    {
        // The longest possible chain halves the largest side until it reaches 1. For 256 x 64 that
        // is 256, 128 and so on down to 1, so 9 levels. Depth counts only for 3D textures, as only
        // they shrink in depth.
        uint32_t largest = std::max(descriptor->width, descriptor->height);
        if (descriptor->textureType == kTextureType3D)
            largest = std::max(largest, descriptor->depth);
        uint32_t fullChain = 1;
        while ((largest >>= 1) != 0)
            ++fullChain;
        if (descriptor->mipmapLevelCount == 0 || descriptor->mipmapLevelCount > fullChain)
            why = Format("%u levels (at most %u)", descriptor->mipmapLevelCount, fullChain);
        else if (descriptor->sampleCount == 0 ||
                 (descriptor->sampleCount > 1 && descriptor->textureType != kTextureType2DMultisample))
            why = Format("%u samples for this texture type", descriptor->sampleCount);
        else if (descriptor->sampleCount > 1 && !device->SupportsTextureSampleCount(descriptor->sampleCount))
            why = Format("%u samples unsupported", descriptor->sampleCount);
    }
    if (!why.empty())
    {
        device->Record("refused newTexture: " + why, false);
        return nullptr;
    }
    ++device->m_TextureAllocations;
    return Ref<Texture>::Adopt(new Texture(*device, *descriptor));
}

Ref<Library> NewLibraryWithSource(Device* device, const std::string& source, Error* error)
{
    if (device == nullptr)
        return nullptr;
    // The source is stored without being compiled; failure happens only when the device has been
    // set to fail. error is written only in that case and may be null.
    if (device->GetFailCompilation())
    {
        if (error != nullptr)
            *error = {"Compilation failed", "the compiler was told to fail"};
        return nullptr;
    }
    return Ref<Library>::Adopt(new Library(source));
}

// Finds a function by searching the library's source for its name as a whole word. Any such
// occurrence is enough, since declarations are not parsed; without one the result is null.
Ref<Function> NewFunctionWithName(Library* library, const std::string& name)
{
    if (library == nullptr || name.empty())
        return nullptr;
    const std::string& source = library->GetSource();
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // have for bytes above 127.
    auto isWordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; };
    // A match inside a longer word is skipped and the search goes on one character later. Looking
    // for "main" passes over "main_vs", because the underscore counts as part of the word.
    for (size_t at = source.find(name); at != std::string::npos; at = source.find(name, at + 1))
    {
        const bool startsWord = at == 0 || !isWordChar(source[at - 1]);
        const size_t end = at + name.size();
        const bool endsWord = end == source.size() || !isWordChar(source[end]);
        if (startsWord && endsWord)
            return Ref<Function>::Adopt(new Function(name));
    }
    return nullptr;
}

// Makes a pipeline as a snapshot of the descriptor. Everything is copied by value, so later
// changes to the descriptor do not reach pipelines made from it.
Ref<RenderPipelineState> NewRenderPipelineState(Device* device, const RenderPipelineDescriptor* descriptor,
                                                Error* error)
{
    if (device == nullptr || descriptor == nullptr)
        return nullptr;
    // A missing vertex function is the one reported error; a null device or descriptor returns
    // null and leaves error as it was. The fragment function may be missing, and its name is then
    // not set.
    if (descriptor->GetVertexFunction() == nullptr)
    {
        if (error != nullptr)
            *error = {"No vertex function", "a render pipeline needs a vertex function"};
        return nullptr;
    }
    auto pipeline = Ref<RenderPipelineState>::Adopt(new RenderPipelineState());
    for (int i = 0; i < kMaxColorAttachments; ++i)
        pipeline->colorAttachments[i] = descriptor->colorAttachments[i];
    pipeline->depthAttachmentPixelFormat = descriptor->depthAttachmentPixelFormat;
    pipeline->stencilAttachmentPixelFormat = descriptor->stencilAttachmentPixelFormat;
    pipeline->sampleCount = descriptor->sampleCount;
    pipeline->vertexFunction = descriptor->GetVertexFunction()->GetName();
    if (descriptor->GetFragmentFunction() != nullptr)
        pipeline->fragmentFunction = descriptor->GetFragmentFunction()->GetName();
    // Pipelines without a vertex descriptor keep the attributes and layouts they were constructed
    // with. Both arrays are copied whole, unused entries included.
    if (const VertexDescriptor* vertex = descriptor->GetVertexDescriptor())
    {
        std::copy(std::begin(vertex->attributes), std::end(vertex->attributes), pipeline->attributes);
        std::copy(std::begin(vertex->layouts), std::end(vertex->layouts), pipeline->layouts);
    }
    pipeline->SetLabel(descriptor->label);
    return pipeline;
}

Ref<DepthStencilState> NewDepthStencilState(Device* device, const DepthStencilDescriptor* descriptor)
{
    if (device == nullptr || descriptor == nullptr)
        return nullptr;
    auto state = Ref<DepthStencilState>::Adopt(new DepthStencilState());
    state->depthCompareFunction = descriptor->depthCompareFunction;
    state->depthWriteEnabled = descriptor->depthWriteEnabled;
    // The face's values are copied rather than the descriptor retained. The flag tells a face
    // without a stencil state from one whose values happen to be the defaults.
    if (const StencilDescriptor* front = descriptor->GetFrontFaceStencil())
    {
        state->hasFrontStencil = true;
        state->front = front->values;
    }
    if (const StencilDescriptor* back = descriptor->GetBackFaceStencil())
    {
        state->hasBackStencil = true;
        state->back = back->values;
    }
    state->SetLabel(descriptor->label);
    return state;
}

Ref<SamplerState> NewSamplerState(Device* device, const SamplerDescriptor* descriptor)
{
    if (device == nullptr || descriptor == nullptr)
        return nullptr;
    // Copied field by field into the state. The label goes both into the values and onto the
    // object, where Name picks it up for the command list.
    auto sampler = Ref<SamplerState>::Adopt(new SamplerState());
    sampler->values.minFilter = descriptor->minFilter;
    sampler->values.magFilter = descriptor->magFilter;
    sampler->values.mipFilter = descriptor->mipFilter;
    sampler->values.maxAnisotropy = descriptor->maxAnisotropy;
    sampler->values.sAddressMode = descriptor->sAddressMode;
    sampler->values.tAddressMode = descriptor->tAddressMode;
    sampler->values.rAddressMode = descriptor->rAddressMode;
    sampler->values.label = descriptor->label;
    sampler->SetLabel(descriptor->label);
    return sampler;
}

Ref<Drawable> NextDrawable(Layer* layer)
{
    if (layer == nullptr || layer->GetDevice() == nullptr)
        return nullptr;
    // Lives on the stack because NewTexture only reads it and copies what it needs. Fields not set
    // here keep their defaults.
    TextureDescriptor descriptor;
    descriptor.pixelFormat = layer->GetPixelFormat();
    descriptor.width = layer->GetWidth();
    descriptor.height = layer->GetHeight();
    // Each call makes a new texture and so raises the allocation counter; none is reused from
    // earlier frames. A layer of zero width or height is refused and recorded by NewTexture, and
    // null comes back.
    Ref<Texture> texture = NewTexture(layer->GetDevice(), &descriptor);
    if (!texture)
        return nullptr;
    texture->SetLabel("Drawable");
    return Ref<Drawable>::Adopt(new Drawable(texture.Get()));
}

size_t GetLength(Buffer* buffer)
{
    // Null counts as an empty buffer, which lets DrawIndexedPrimitives report the size of a
    // missing index buffer.
    return buffer != nullptr ? buffer->GetLength() : 0;
}

uint8_t* GetContents(Buffer* buffer)
{
    return buffer != nullptr ? buffer->GetContents() : nullptr;
}

PixelFormat GetPixelFormat(Texture* texture)
{
    return texture != nullptr ? texture->GetPixelFormat() : MTLPixelFormatInvalid;
}

// --- Command buffers ------------------------------------------------------------------

void AddCompletedHandler(CommandBuffer* commands, std::function<void()> handler)
{
    if (commands == nullptr || !handler)
        return;
    // Handlers must be added before Commit. With automatic completion the buffer has already
    // finished when Commit returns, so a later handler would never be called.
    if (commands->GetStatus() != CommandBuffer::kStatusNotEnqueued)
    {
        commands->GetDevice().Record("refused addCompletedHandler: already committed", false);
        return;
    }
    commands->m_Handlers.push_back(std::move(handler));
}

void Commit(CommandBuffer* commands)
{
    if (commands == nullptr)
        return;
    Device& device = commands->GetDevice();
    // A command buffer is used once: any status past the first refuses a second commit, even after
    // completion.
    if (commands->GetStatus() != CommandBuffer::kStatusNotEnqueued)
    {
        device.Record("refused commit " + Name(commands) + ": committed twice", false);
        return;
    }
    // An open encoder marks the entry invalid, but the commit still goes ahead, so the handlers
    // run and code waiting on them does not hang.
    if (commands->HasOpenEncoder())
        device.Record("commit " + Name(commands) + " with an encoder still open", false);
    else
        device.Record("commit " + Name(commands));
    // Must be set before Enqueue, which may complete the buffer at once; setting it afterwards
    // would overwrite the completed status.
    commands->m_Status = CommandBuffer::kStatusCommitted;
    device.Enqueue(commands);
}

void WaitUntilCompleted(CommandBuffer* commands)
{
    if (commands == nullptr || commands->GetStatus() != CommandBuffer::kStatusCommitted)
        return;
    // Completion runs in commit order: everything committed before it completes first.
    Device& device = commands->GetDevice();
    // Stops as soon as this buffer is done, leaving later ones pending, or when the list runs out.
    while (commands->GetStatus() != CommandBuffer::kStatusCompleted && device.CompleteNext())
    {
    }
}

void PresentDrawable(CommandBuffer* commands, Drawable* drawable)
{
    if (commands == nullptr || drawable == nullptr)
        return;
    // The reference is kept until the command buffer is destroyed, so the caller may release the
    // drawable right away. It is marked as presented only when the buffer completes.
    drawable->Retain();
    commands->m_Presents.push_back(drawable);
    commands->GetDevice().Record("present " + Name(drawable->GetTexture()));
}

// --- Render encoders ------------------------------------------------------------------

Ref<RenderCommandEncoder> NewRenderCommandEncoder(CommandBuffer* commands, const RenderPassDescriptor* pass)
{
    if (commands == nullptr || pass == nullptr)
        return nullptr;
    Device& device = commands->GetDevice();
    // One encoder at a time: the previous one must have gone through EndEncoding, and dropping the
    // reference to it is not enough. This includes blit encoders, which use the same flag.
    if (commands->GetStatus() != CommandBuffer::kStatusNotEnqueued || commands->HasOpenEncoder())
    {
        device.Record("refused pass on " + Name(commands) + ": committed or another encoder open", false);
        return nullptr;
    }
    std::string text = "pass";
    bool any = false;
    for (int i = 0; i < kMaxColorAttachments; ++i)
    {
        const RenderPassColorAttachment& color = pass->GetColorAttachment(i);
        if (color.texture == nullptr)
            continue;
        // Empty colour slots are skipped and the others keep their index, so a pass using only
        // slot 1 starts with "color1".
        any = true;
        text += AttachmentText(Format("color%d", i).c_str(), color);
        if (color.loadAction == kLoadActionClear)
            text += Format(" clear=(%s, %s, %s, %s)", NumberText(color.clearColor.red).c_str(),
                           NumberText(color.clearColor.green).c_str(), NumberText(color.clearColor.blue).c_str(),
                           NumberText(color.clearColor.alpha).c_str());
    }
    const RenderPassDepthAttachment& depth = pass->GetDepthAttachment();
    if (depth.texture != nullptr)
    {
        any = true;
        text += AttachmentText("depth", depth);
        if (depth.loadAction == kLoadActionClear)
            text += " clear=" + NumberText(depth.clearDepth);
    }
    const RenderPassStencilAttachment& stencil = pass->GetStencilAttachment();
    if (stencil.texture != nullptr)
    {
        any = true;
        text += AttachmentText("stencil", stencil);
        if (stencil.loadAction == kLoadActionClear)
            text += Format(" clear=%u", stencil.clearStencil);
    }
    // A pass needs at least one attachment, and a colour attachment that resolves needs a texture
    // to resolve into.
    bool valid = any;
    for (int i = 0; i < kMaxColorAttachments && valid; ++i)
    {
        const RenderPassColorAttachment& color = pass->GetColorAttachment(i);
        if (color.texture != nullptr && color.storeAction == kStoreActionMultisampleResolve &&
            color.resolveTexture == nullptr)
            valid = false;
    }
    // A pass that breaks these rules is recorded as invalid but still gets an encoder, so the
    // caller's later calls show up in the list as well.
    device.Record(any ? text : text + " without attachments", valid);
    auto encoder = Ref<RenderCommandEncoder>::Adopt(new RenderCommandEncoder(*commands, *pass));
    commands->m_OpenEncoder = true;
    return encoder;
}

namespace
{
// Entries of an ended encoder are refused: the real API asserts on them.
bool Usable(RenderCommandEncoder* encoder, const char* message)
{
    if (encoder == nullptr)
        return false;
    // The refusal names the call, so the list shows which one came after the end. A null encoder
    // is ignored without an entry.
    if (EncoderAccess::Ended(*encoder))
    {
        EncoderAccess::DeviceOf(*encoder).Record(std::string("refused ") + message + " after endEncoding", false);
        return false;
    }
    return true;
}

// The text is made only when the device keeps texts (a benchmark may count
// entries without them).
template <class MakeText>
void RecordOn(RenderCommandEncoder* encoder, MakeText&& makeText, bool valid = true)
{
    // The text function runs before this returns, so the lambdas passed in may capture their
    // caller's locals by reference. Without text recording it is not called at all, yet validity
    // is still counted.
    Device& device = EncoderAccess::DeviceOf(*encoder);
    if (device.IsRecordingText())
        device.Record(std::string(makeText()), valid);
    else
        device.Count(valid);
}

void BindBuffer(RenderCommandEncoder* encoder, const char* stage, Buffer* buffer, size_t offset, uint32_t index)
{
    if (!Usable(encoder, "setBuffer"))
        return;
    // A null buffer unbinds the slot, and its offset is then not checked. Otherwise the offset
    // must lie inside the buffer: 64 is invalid for a buffer of 64 bytes. The call is recorded
    // either way.
    const bool valid = index < kMaxVertexBuffers && (buffer == nullptr || offset < buffer->GetLength());
    RecordOn(encoder, [&] { return std::string(Format("%sBuffer %u %s offset=%zu", stage, index, Name(buffer).c_str(), offset)); }, valid);
}
} // namespace

void SetRenderPipelineState(RenderCommandEncoder* encoder, RenderPipelineState* pipeline)
{
    if (!Usable(encoder, "setRenderPipelineState"))
        return;
    // Stored before recording, since the draws that follow are checked against it. Null unbinds,
    // and the next draw then reports "no pipeline".
    EncoderAccess::SetPipeline(*encoder, pipeline);
    RecordOn(encoder, [&] {
        // Only the first colour attachment decides whether " blend" is added.
        const bool blending = pipeline != nullptr && pipeline->colorAttachments[0].blendingEnabled;
        return "pipeline " + Name(pipeline) + (blending ? " blend" : "");
    });
}

void SetDepthStencilState(RenderCommandEncoder* encoder, DepthStencilState* state)
{
    // Only the command list learns of the state. The encoder keeps no reference, unlike for the
    // pipeline, because no later check needs it.
    if (Usable(encoder, "setDepthStencilState"))
        RecordOn(encoder, [&] { return std::string("depthStencil " + Name(state)); });
}

void SetStencilReferenceValue(RenderCommandEncoder* encoder, uint32_t value)
{
    if (Usable(encoder, "setStencilReferenceValue"))
        RecordOn(encoder, [&] { return std::string(Format("stencilRef %u", value)); });
}

void SetCullMode(RenderCommandEncoder* encoder, CullMode mode)
{
    static const char* const kNames[] = {"none", "front", "back"};
    // The range test guards the name table as well as the entry: a mode past kCullModeBack is
    // written as "?" and marked invalid.
    if (Usable(encoder, "setCullMode"))
        RecordOn(encoder, [&] { return std::string(Format("cull %s", mode <= kCullModeBack ? kNames[mode] : "?")); }, mode <= kCullModeBack);
}

void SetFrontFacingWinding(RenderCommandEncoder* encoder, Winding winding)
{
    if (Usable(encoder, "setFrontFacingWinding"))
        RecordOn(encoder, [&] { return std::string(winding == kWindingCounterClockwise ? "winding ccw" : "winding cw"); });
}

void SetDepthBias(RenderCommandEncoder* encoder, float bias, float slopeScale, float clamp)
{
    if (Usable(encoder, "setDepthBias"))
        RecordOn(encoder, [&] { return std::string(Format("depthBias %g %g %g", bias, slopeScale, clamp)); });
}

void SetTriangleFillMode(RenderCommandEncoder* encoder, TriangleFillMode mode)
{
    if (Usable(encoder, "setTriangleFillMode"))
        RecordOn(encoder, [&] { return std::string(mode == kTriangleFillModeLines ? "fill lines" : "fill solid"); });
}

void SetViewport(RenderCommandEncoder* encoder, const Viewport& viewport)
{
    if (Usable(encoder, "setViewport"))
        RecordOn(encoder, [&] { return std::string(Format("viewport %g %g %g %g %g %g", viewport.originX, viewport.originY, viewport.width,
                                 viewport.height, viewport.znear, viewport.zfar)); });
}

void SetScissorRect(RenderCommandEncoder* encoder, const ScissorRect& rect)
{
    // Recorded as given, without comparing the rectangle to the size of the pass.
    if (Usable(encoder, "setScissorRect"))
        RecordOn(encoder, [&] { return std::string(Format("scissor %u %u %u %u", rect.x, rect.y, rect.width, rect.height)); });
}

void SetVertexBuffer(RenderCommandEncoder* encoder, Buffer* buffer, size_t offset, uint32_t index)
{
    BindBuffer(encoder, "vertex", buffer, offset, index);
}

void SetFragmentBuffer(RenderCommandEncoder* encoder, Buffer* buffer, size_t offset, uint32_t index)
{
    BindBuffer(encoder, "fragment", buffer, offset, index);
}

void SetVertexTexture(RenderCommandEncoder* encoder, Texture* texture, uint32_t index)
{
    // Indices 0 to 30 are valid. A larger one is still recorded with its text but counted as
    // invalid; a null texture is allowed and reads "nil".
    if (Usable(encoder, "setVertexTexture"))
        RecordOn(encoder, [&] { return std::string(Format("vertexTexture %u %s", index, Name(texture).c_str())); }, index < 31);
}

void SetFragmentTexture(RenderCommandEncoder* encoder, Texture* texture, uint32_t index)
{
    if (Usable(encoder, "setFragmentTexture"))
        RecordOn(encoder, [&] { return std::string(Format("fragmentTexture %u %s", index, Name(texture).c_str())); }, index < 31);
}

void SetVertexSamplerState(RenderCommandEncoder* encoder, SamplerState* sampler, uint32_t index)
{
    // Sampler slots end at index 15, lower than the texture slots; a higher index is recorded as
    // invalid.
    if (Usable(encoder, "setVertexSamplerState"))
        RecordOn(encoder, [&] { return std::string(Format("vertexSampler %u %s", index, Name(sampler).c_str())); }, index < 16);
}

void SetFragmentSamplerState(RenderCommandEncoder* encoder, SamplerState* sampler, uint32_t index)
{
    if (Usable(encoder, "setFragmentSamplerState"))
        RecordOn(encoder, [&] { return std::string(Format("fragmentSampler %u %s", index, Name(sampler).c_str())); }, index < 16);
}

void DrawPrimitives(RenderCommandEncoder* encoder, PrimitiveType type, uint32_t vertexStart, uint32_t vertexCount)
{
    if (!Usable(encoder, "drawPrimitives"))
        return;
    std::string why;
    // Checked even when no texts are kept, because the count of invalid entries depends on it. A
    // draw that does not match is recorded with the reason in brackets, not dropped.
    const bool valid = EncoderAccess::PipelineMatches(*encoder, why);
    RecordOn(
        encoder,
        [&] {
            const std::string text = Format("draw %s start=%u count=%u", PrimitiveName(type), vertexStart, vertexCount);
            return valid ? text : text + " (" + why + ")";
        },
        valid);
}

void DrawIndexedPrimitives(RenderCommandEncoder* encoder, PrimitiveType type, uint32_t indexCount,
                           IndexType indexType, Buffer* indexBuffer, size_t indexBufferOffset)
{
    if (!Usable(encoder, "drawIndexedPrimitives"))
        return;
    std::string why;
    bool valid = EncoderAccess::PipelineMatches(*encoder, why);
    const size_t indexBytes = indexType == kIndexTypeUInt32 ? 4 : 2;
    // End of the index range in bytes, in 64 bits so the product cannot wrap: 1073741824 indices
    // of 4 bytes would give 0 in 32 bits. Six 16-bit indices from offset 12 end at 24, so a buffer
    // of 24 bytes is just enough.
    const uint64_t end = uint64_t{indexBufferOffset} + uint64_t{indexCount} * indexBytes;
    // Tested only when the pipeline matched, so its reason is not overwritten. The offset must
    // also be a multiple of the index size. The index values themselves are not read.
    if (valid && (indexBuffer == nullptr || end > indexBuffer->GetLength() || indexBufferOffset % indexBytes != 0))
    {
        valid = false;
        why = Format("index range %zu + %u past the buffer's %zu bytes", indexBufferOffset, indexCount,
                     GetLength(indexBuffer));
    }
    RecordOn(
        encoder,
        [&] {
            const std::string text = Format("drawIndexed %s count=%u %s %s offset=%zu", PrimitiveName(type),
                                            indexCount, indexType == kIndexTypeUInt32 ? "uint32" : "uint16",
                                            Name(indexBuffer).c_str(), indexBufferOffset);
            return valid ? text : text + " (" + why + ")";
        },
        valid);
}

void EndEncoding(RenderCommandEncoder* encoder)
{
    // Ending twice is harmless and leaves no second entry, while other calls on an ended encoder
    // are recorded as refused.
    if (encoder == nullptr || EncoderAccess::Ended(*encoder))
        return;
    EncoderAccess::End(*encoder);
    // Goes to RecordOn directly, without Usable, which would refuse the entry now that the encoder
    // is marked as ended.
    RecordOn(encoder, [&] { return std::string("endPass"); });
}

// --- Blit encoders --------------------------------------------------------------------

Ref<BlitCommandEncoder> NewBlitCommandEncoder(CommandBuffer* commands)
{
    if (commands == nullptr)
        return nullptr;
    // The same rule as for render passes: the buffer must not be committed, and no encoder of
    // either kind may be open.
    if (commands->GetStatus() != CommandBuffer::kStatusNotEnqueued || commands->HasOpenEncoder())
    {
        commands->GetDevice().Record("refused blit on " + Name(commands) + ": committed or another encoder open",
                                     false);
        return nullptr;
    }
    commands->m_OpenEncoder = true;
    commands->GetDevice().Record("blit");
    return Ref<BlitCommandEncoder>::Adopt(new BlitCommandEncoder(*commands));
}

void CopyFromTexture(BlitCommandEncoder* encoder, Texture* source, uint32_t sourceSlice, uint32_t sourceLevel,
                     const Origin& sourceOrigin, const Size& size, Texture* destination, uint32_t destinationSlice,
                     uint32_t destinationLevel, const Origin& destinationOrigin)
{
    // A copy on an ended blit encoder is dropped without an entry.
    if (encoder == nullptr || EncoderAccess::Ended(*encoder))
        return;
    Device& device = EncoderAccess::DeviceOf(*encoder);
    const std::string text = Format("copyTexture %s -> %s size=%u x %u", Name(source).c_str(),
                                    Name(destination).c_str(), size.width, size.height);
    // The formats must be equal because bytes are copied without conversion. PVRTC is left out
    // since CheckRegion takes it only with pitches of 0, and this function passes real ones.
    if (source == nullptr || destination == nullptr || source->GetPixelFormat() != destination->GetPixelFormat() ||
        IsPVRTC(source->GetPixelFormat()))
    {
        device.Record(text + " (formats differ or a texture is missing)", false);
        return;
    }
    const Region from{sourceOrigin, size};
    const Region to{destinationOrigin, size};
    // Bytes of one row of blocks, used as the staging pitch. Multiplied by the height in texels it
    // gives an image pitch that is exact for plain formats and generous for compressed ones:
    // ETC2_RGB8 at 8 x 8 gets 128 bytes where 32 are used.
    const size_t row = PixelFormatImageBytes(source->GetPixelFormat(), size.width, 1);
    std::string why;
    if (!CheckRegion(*source, from, sourceLevel, sourceSlice, row, row * size.height, true, why) ||
        !CheckRegion(*destination, to, destinationLevel, destinationSlice, row, row * size.height, false, why))
    {
        device.Record(text + " (" + why + ")", false);
        return;
    }
    // Allocated only after both regions passed, so its size is bounded by a real level. Going
    // through it also allows overlapping regions of one texture, which a direct memcpy would not.
    std::vector<uint8_t> staging(row * size.height * std::max(1u, size.depth));
    CopyRegion(*source, from, sourceLevel, sourceSlice, staging.data(), row, row * size.height, false);
    // The bytes move during this call, not when the command buffer completes, so GetBytes sees the
    // result even before the commit.
    CopyRegion(*destination, to, destinationLevel, destinationSlice, staging.data(), row, row * size.height, true);
    device.Record(text);
}

void GenerateMipmaps(BlitCommandEncoder* encoder, Texture* texture)
{
    if (encoder == nullptr || EncoderAccess::Ended(*encoder))
        return;
    EncoderAccess::DeviceOf(*encoder).Record("generateMipmaps " + Name(texture), texture != nullptr);
}

void EndEncoding(BlitCommandEncoder* encoder)
{
    if (encoder == nullptr || EncoderAccess::Ended(*encoder))
        return;
    // Clears the command buffer's open encoder flag, without which no further pass or blit could
    // begin on it and a commit would be marked invalid.
    EncoderAccess::End(*encoder);
    EncoderAccess::DeviceOf(*encoder).Record("endBlit");
}
} // namespace Nuvra::MetalKit
