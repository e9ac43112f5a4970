#pragma once
// MetalKit: a CPU stand-in for the second graphics API, with our own names
// for the objects the engine's device talks to (device, command queue and
// buffer, render and blit encoders, buffers, textures, pipeline,
// depth-stencil and sampler states, libraries and functions, layer and
// drawable). It rasterises nothing and compiles no shading language: it
// keeps the bytes given to buffers and textures, and records every pass,
// state bind and draw as one entry of the device's command list, checked
// against what the real API would refuse. It is never chosen at run time;
// tests and the render demo drive the device through it.
//
//   Ref<Device> device = Device::Create("Stand-in GPU");
//   Ref<CommandQueue> queue = NewCommandQueue(device.Get());
//   Ref<CommandBuffer> commands = NewCommandBuffer(queue.Get());
//   Ref<RenderCommandEncoder> pass = NewRenderCommandEncoder(commands.Get(), passDescriptor.Get());
//   DrawPrimitives(pass.Get(), kPrimitiveTypeTriangle, 0, 3);   // "draw triangle start=0 count=3"
//   EndEncoding(pass.Get());
//   Commit(commands.Get());
//   device->GetCommands();
//
// Every message is a free function whose first argument may be null: a
// message to nothing does nothing and answers a neutral value, as the real
// API does, so a failed creation upstream never crashes the caller.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Nuvra::MetalKit
{
class Device;

// --- Reference counting --------------------------------------------------------------

class KitObject
{
public:
    KitObject(const KitObject&) = delete;
    KitObject& operator=(const KitObject&) = delete;
    virtual ~KitObject() = default;

    void Retain() { ++m_RefCount; }
    void Release()
    {
        if (--m_RefCount == 0)
            delete this;
    }
    int32_t GetRefCount() const { return m_RefCount; }
    // A number unique in the process; the command list names objects by it
    // (or by their label when they have one).
    uint32_t GetObjectID() const { return m_ObjectID; }
    const std::string& GetLabel() const { return m_Label; }
    void SetLabel(const std::string& label) { m_Label = label; }
    // "#id" or the label, as command-list entries name the object.
    std::string Describe() const;

protected:
    KitObject();

private:
    int32_t m_RefCount = 1;
    uint32_t m_ObjectID;
    std::string m_Label;
};

// An owning reference: adopts a new object (count 1) or retains a shared one.
template <class T>
class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    static Ref Adopt(T* object)
    {
        Ref ref;
        ref.m_Object = object;
        return ref;
    }
    static Ref Share(T* object)
    {
        if (object != nullptr)
            object->Retain();
        return Adopt(object);
    }
    Ref(const Ref& other) : m_Object(other.m_Object)
    {
        if (m_Object != nullptr)
            m_Object->Retain();
    }
    Ref(Ref&& other) noexcept : m_Object(other.m_Object) { other.m_Object = nullptr; }
    Ref& operator=(Ref other) noexcept
    {
        std::swap(m_Object, other.m_Object);
        return *this;
    }
    ~Ref()
    {
        if (m_Object != nullptr)
            m_Object->Release();
    }
    T* Get() const { return m_Object; }
    T* operator->() const { return m_Object; }
    T& operator*() const { return *m_Object; }
    explicit operator bool() const { return m_Object != nullptr; }
    bool operator==(const Ref& other) const { return m_Object == other.m_Object; }

private:
    T* m_Object = nullptr;
};

void Retain(KitObject* object);
void Release(KitObject* object);
void SetLabel(KitObject* object, const std::string& label);

// --- Value types ---------------------------------------------------------------------

// Pixel formats (values are this kit's own).
enum PixelFormat : uint64_t
{
    MTLPixelFormatInvalid = 0,
    MTLPixelFormatA8Unorm,
    MTLPixelFormatR8Unorm,
    MTLPixelFormatR8Unorm_sRGB,
    MTLPixelFormatR16Unorm,
    MTLPixelFormatR16Float,
    MTLPixelFormatB5G6R5Unorm,
    MTLPixelFormatA1BGR5Unorm,
    MTLPixelFormatABGR4Unorm,
    MTLPixelFormatR32Float,
    MTLPixelFormatR32Uint,
    MTLPixelFormatRG16Float,
    MTLPixelFormatRGBA8Unorm,
    MTLPixelFormatRGBA8Unorm_sRGB,
    MTLPixelFormatBGRA8Unorm,
    MTLPixelFormatBGRA8Unorm_sRGB,
    MTLPixelFormatRGB10A2Unorm,
    MTLPixelFormatRG11B10Float,
    MTLPixelFormatRG32Float,
    MTLPixelFormatRG32Uint,
    MTLPixelFormatRGBA16Float,
    MTLPixelFormatRGBA32Float,
    MTLPixelFormatRGBA32Uint,
    MTLPixelFormatPVRTC_RGB_2BPP,
    MTLPixelFormatPVRTC_RGB_2BPP_sRGB,
    MTLPixelFormatPVRTC_RGBA_2BPP,
    MTLPixelFormatPVRTC_RGBA_2BPP_sRGB,
    MTLPixelFormatPVRTC_RGB_4BPP,
    MTLPixelFormatPVRTC_RGB_4BPP_sRGB,
    MTLPixelFormatPVRTC_RGBA_4BPP,
    MTLPixelFormatPVRTC_RGBA_4BPP_sRGB,
    MTLPixelFormatEAC_R11Unorm,
    MTLPixelFormatEAC_R11Snorm,
    MTLPixelFormatEAC_RG11Unorm,
    MTLPixelFormatEAC_RG11Snorm,
    MTLPixelFormatEAC_RGBA8,
    MTLPixelFormatEAC_RGBA8_sRGB,
    MTLPixelFormatETC2_RGB8,
    MTLPixelFormatETC2_RGB8_sRGB,
    MTLPixelFormatETC2_RGB8A1,
    MTLPixelFormatETC2_RGB8A1_sRGB,
    MTLPixelFormatASTC_4x4_LDR,
    MTLPixelFormatASTC_5x5_LDR,
    MTLPixelFormatASTC_6x6_LDR,
    MTLPixelFormatASTC_8x8_LDR,
    MTLPixelFormatASTC_10x10_LDR,
    MTLPixelFormatASTC_12x12_LDR,
    MTLPixelFormatASTC_4x4_sRGB,
    MTLPixelFormatASTC_5x5_sRGB,
    MTLPixelFormatASTC_6x6_sRGB,
    MTLPixelFormatASTC_8x8_sRGB,
    MTLPixelFormatASTC_10x10_sRGB,
    MTLPixelFormatASTC_12x12_sRGB,
    MTLPixelFormatDepth32Float,
    MTLPixelFormatStencil8,
    kPixelFormatCount,
};
// The name of a format ("RGBA8Unorm"), for the command list.
const char* PixelFormatName(PixelFormat format);
// Bytes of one block and the block's width and height (1 x 1 for the
// uncompressed formats); false for the invalid format.
bool GetPixelFormatBlock(PixelFormat format, uint32_t& blockBytes, uint32_t& blockWidth, uint32_t& blockHeight);
// Bytes of a width x height image in a format (whole blocks; the PVRTC
// formats at least 2 x 2 blocks).
size_t PixelFormatImageBytes(PixelFormat format, uint32_t width, uint32_t height);

enum TextureType : uint32_t
{
    kTextureType2D = 2,
    kTextureType2DMultisample = 4,
    kTextureTypeCube = 5,
    kTextureType3D = 7,
};
enum LoadAction : uint32_t
{
    kLoadActionDontCare = 0,
    kLoadActionLoad = 1,
    kLoadActionClear = 2,
};
enum StoreAction : uint32_t
{
    kStoreActionDontCare = 0,
    kStoreActionStore = 1,
    kStoreActionMultisampleResolve = 2,
};
enum PrimitiveType : uint32_t
{
    kPrimitiveTypePoint = 0,
    kPrimitiveTypeLine = 1,
    kPrimitiveTypeLineStrip = 2,
    kPrimitiveTypeTriangle = 3,
    kPrimitiveTypeTriangleStrip = 4,
};
enum IndexType : uint32_t
{
    kIndexTypeUInt16 = 0,
    kIndexTypeUInt32 = 1,
};
enum CullMode : uint32_t
{
    kCullModeNone = 0,
    kCullModeFront = 1,
    kCullModeBack = 2,
};
enum Winding : uint32_t
{
    kWindingClockwise = 0,
    kWindingCounterClockwise = 1,
};
enum TriangleFillMode : uint32_t
{
    kTriangleFillModeFill = 0,
    kTriangleFillModeLines = 1,
};
enum CompareFunction : uint32_t
{
    kCompareNever = 0,
    kCompareLess,
    kCompareEqual,
    kCompareLessEqual,
    kCompareGreater,
    kCompareNotEqual,
    kCompareGreaterEqual,
    kCompareAlways,
};
enum StencilOperation : uint32_t
{
    kStencilKeep = 0,
    kStencilZero,
    kStencilReplace,
    kStencilIncrementClamp,
    kStencilDecrementClamp,
    kStencilInvert,
    kStencilIncrementWrap,
    kStencilDecrementWrap,
};
enum BlendFactor : uint32_t
{
    kBlendZero = 0,
    kBlendOne,
    kBlendSourceColor,
    kBlendOneMinusSourceColor,
    kBlendSourceAlpha,
    kBlendOneMinusSourceAlpha,
    kBlendDestinationColor,
    kBlendOneMinusDestinationColor,
    kBlendDestinationAlpha,
    kBlendOneMinusDestinationAlpha,
    kBlendSourceAlphaSaturated,
};
enum BlendOperation : uint32_t
{
    kBlendOpAdd = 0,
    kBlendOpSubtract,
    kBlendOpReverseSubtract,
    kBlendOpMin,
    kBlendOpMax,
};
enum SamplerFilter : uint32_t
{
    kSamplerFilterNearest = 0,
    kSamplerFilterLinear = 1,
};
enum SamplerMipFilter : uint32_t
{
    kSamplerMipFilterNotMipmapped = 0,
    kSamplerMipFilterNearest = 1,
    kSamplerMipFilterLinear = 2,
};
enum SamplerAddressMode : uint32_t
{
    kAddressClampToEdge = 0,
    kAddressRepeat = 2,
};
enum VertexFormat : uint32_t
{
    kVertexFormatInvalid = 0,
    kVertexFormatFloat,
    kVertexFormatFloat2,
    kVertexFormatFloat3,
    kVertexFormatFloat4,
    kVertexFormatHalf2,
    kVertexFormatHalf3,
    kVertexFormatHalf4,
    kVertexFormatUChar2,
    kVertexFormatUChar3,
    kVertexFormatUChar4,
    kVertexFormatUChar4Normalized,
};
enum VertexStepFunction : uint32_t
{
    kStepFunctionConstant = 0,
    kStepFunctionPerVertex = 1,
};

// The argument-name lists mean what the real messages mean.
struct Origin
{
    uint32_t x = 0, y = 0, z = 0;
};
struct Size
{
    uint32_t width = 0, height = 0, depth = 0;
};
struct Region
{
    Origin origin;
    Size size;
};
struct ClearColor
{
    double red = 0, green = 0, blue = 0, alpha = 0;
};
struct Viewport
{
    double originX = 0, originY = 0, width = 0, height = 0, znear = 0, zfar = 1;
};
struct ScissorRect
{
    uint32_t x = 0, y = 0, width = 0, height = 0;
};

// An error of a creation message: what the real API calls the localized
// description and failure reason.
struct Error
{
    std::string description;
    std::string failureReason;
};

// --- Descriptors and the classes that make them ---------------------------------------

class Texture;
class Function;

struct RenderPassAttachment
{
    Texture* texture = nullptr; // retained by the descriptor
    uint32_t level = 0;
    uint32_t slice = 0;
    LoadAction loadAction = kLoadActionDontCare;
    StoreAction storeAction = kStoreActionDontCare;
    Texture* resolveTexture = nullptr;
};
struct RenderPassColorAttachment : RenderPassAttachment
{
    ClearColor clearColor;
};
struct RenderPassDepthAttachment : RenderPassAttachment
{
    double clearDepth = 1.0;
};
struct RenderPassStencilAttachment : RenderPassAttachment
{
    uint32_t clearStencil = 0;
};

constexpr int kMaxColorAttachments = 8;
constexpr int kMaxVertexBuffers = 31;
constexpr int kMaxVertexAttributes = 31;

class Descriptor : public KitObject
{
};

class RenderPassDescriptor final : public Descriptor
{
public:
    ~RenderPassDescriptor() override;
    // Replaces an attachment's textures, retaining the new ones.
    void SetColorAttachment(int index, const RenderPassColorAttachment& attachment);
    void SetDepthAttachment(const RenderPassDepthAttachment& attachment);
    void SetStencilAttachment(const RenderPassStencilAttachment& attachment);
    const RenderPassColorAttachment& GetColorAttachment(int index) const { return m_Color[index]; }
    const RenderPassDepthAttachment& GetDepthAttachment() const { return m_Depth; }
    const RenderPassStencilAttachment& GetStencilAttachment() const { return m_Stencil; }

private:
    RenderPassColorAttachment m_Color[kMaxColorAttachments];
    RenderPassDepthAttachment m_Depth;
    RenderPassStencilAttachment m_Stencil;
};

struct RenderPipelineColorAttachment
{
    PixelFormat pixelFormat = MTLPixelFormatInvalid;
    bool blendingEnabled = false;
    BlendFactor sourceRGBBlendFactor = kBlendOne;
    BlendFactor destinationRGBBlendFactor = kBlendZero;
    BlendFactor sourceAlphaBlendFactor = kBlendOne;
    BlendFactor destinationAlphaBlendFactor = kBlendZero;
    BlendOperation rgbBlendOperation = kBlendOpAdd;
    BlendOperation alphaBlendOperation = kBlendOpAdd;
    uint32_t writeMask = 15;
};
struct VertexAttribute
{
    VertexFormat format = kVertexFormatInvalid;
    uint32_t offset = 0;
    uint32_t bufferIndex = 0;
};
struct VertexBufferLayout
{
    uint32_t stride = 0;
    VertexStepFunction stepFunction = kStepFunctionPerVertex;
    uint32_t stepRate = 1;
};

class VertexDescriptor final : public Descriptor
{
public:
    VertexAttribute attributes[kMaxVertexAttributes];
    VertexBufferLayout layouts[kMaxVertexBuffers];
};

class RenderPipelineDescriptor final : public Descriptor
{
public:
    ~RenderPipelineDescriptor() override;
    void SetVertexFunction(Function* function);
    void SetFragmentFunction(Function* function);
    void SetVertexDescriptor(VertexDescriptor* descriptor);
    Function* GetVertexFunction() const { return m_VertexFunction; }
    Function* GetFragmentFunction() const { return m_FragmentFunction; }
    VertexDescriptor* GetVertexDescriptor() const { return m_VertexDescriptor; }

    RenderPipelineColorAttachment colorAttachments[kMaxColorAttachments];
    PixelFormat depthAttachmentPixelFormat = MTLPixelFormatInvalid;
    PixelFormat stencilAttachmentPixelFormat = MTLPixelFormatInvalid;
    uint32_t sampleCount = 1;
    std::string label;

private:
    Function* m_VertexFunction = nullptr;
    Function* m_FragmentFunction = nullptr;
    VertexDescriptor* m_VertexDescriptor = nullptr;
};

struct StencilDescriptorValues
{
    CompareFunction stencilCompareFunction = kCompareAlways;
    StencilOperation stencilFailureOperation = kStencilKeep;
    StencilOperation depthFailureOperation = kStencilKeep;
    StencilOperation depthStencilPassOperation = kStencilKeep;
    uint32_t readMask = 0xFF;
    uint32_t writeMask = 0xFF;
};
class StencilDescriptor final : public Descriptor
{
public:
    StencilDescriptorValues values;
};

class DepthStencilDescriptor final : public Descriptor
{
public:
    ~DepthStencilDescriptor() override;
    void SetFrontFaceStencil(StencilDescriptor* stencil);
    void SetBackFaceStencil(StencilDescriptor* stencil);
    StencilDescriptor* GetFrontFaceStencil() const { return m_Front; }
    StencilDescriptor* GetBackFaceStencil() const { return m_Back; }

    CompareFunction depthCompareFunction = kCompareAlways;
    bool depthWriteEnabled = false;
    std::string label;

private:
    StencilDescriptor* m_Front = nullptr;
    StencilDescriptor* m_Back = nullptr;
};

class SamplerDescriptor final : public Descriptor
{
public:
    SamplerFilter minFilter = kSamplerFilterNearest;
    SamplerFilter magFilter = kSamplerFilterNearest;
    SamplerMipFilter mipFilter = kSamplerMipFilterNotMipmapped;
    uint32_t maxAnisotropy = 1;
    SamplerAddressMode sAddressMode = kAddressClampToEdge;
    SamplerAddressMode tAddressMode = kAddressClampToEdge;
    SamplerAddressMode rAddressMode = kAddressClampToEdge;
    std::string label;
};

class TextureDescriptor final : public Descriptor
{
public:
    TextureType textureType = kTextureType2D;
    PixelFormat pixelFormat = MTLPixelFormatRGBA8Unorm;
    uint32_t width = 1;
    uint32_t height = 1;
    uint32_t depth = 1;
    uint32_t mipmapLevelCount = 1;
    uint32_t sampleCount = 1;
    uint32_t arrayLength = 1;
};
// A descriptor of the same kind with the same values.
Ref<TextureDescriptor> CopyTextureDescriptor(const TextureDescriptor* descriptor);

// A class object of the kit's bundle: it makes descriptors of one kind.
class DescriptorClass
{
public:
    virtual ~DescriptorClass() = default;
    virtual const char* GetName() const = 0;
    virtual Descriptor* NewObject() const = 0;
};
// The descriptor class of a name ("MTLTextureDescriptor"), null for a name
// the bundle does not hold or one a test removed.
const DescriptorClass* ClassNamed(const char* name);
// Takes a name out of the bundle (or puts it back), so that the paths of a
// missing class run.
void SetClassHidden(const char* name, bool hidden);
// A new descriptor of a class, null when the class is null or of another kind.
template <class T>
Ref<T> NewDescriptor(const DescriptorClass* descriptorClass)
{
    if (descriptorClass == nullptr)
        return nullptr;
    Descriptor* object = descriptorClass->NewObject();
    T* typed = dynamic_cast<T*>(object);
    if (typed == nullptr)
    {
        Release(object);
        return nullptr;
    }
    return Ref<T>::Adopt(typed);
}

// --- Resources ---------------------------------------------------------------------

class Buffer final : public KitObject
{
public:
    explicit Buffer(size_t length) : m_Bytes(length) {}
    size_t GetLength() const { return m_Bytes.size(); }
    uint8_t* GetContents() { return m_Bytes.data(); }

private:
    std::vector<uint8_t> m_Bytes;
};

class Texture final : public KitObject
{
public:
    Texture(Device& device, const TextureDescriptor& descriptor);
    const TextureDescriptor& GetDescriptor() const { return m_Descriptor; }
    PixelFormat GetPixelFormat() const { return m_Descriptor.pixelFormat; }
    uint32_t GetWidth() const { return m_Descriptor.width; }
    uint32_t GetHeight() const { return m_Descriptor.height; }
    uint32_t GetMipmapLevelCount() const { return m_Descriptor.mipmapLevelCount; }
    uint32_t GetSampleCount() const { return m_Descriptor.sampleCount; }
    // Faces of a cube, else the array length.
    uint32_t GetSliceCount() const;
    uint32_t GetLevelWidth(uint32_t level) const;
    uint32_t GetLevelHeight(uint32_t level) const;
    uint32_t GetLevelDepth(uint32_t level) const;
    // The bytes of one level of one slice (all its depth images), null past the ends.
    std::vector<uint8_t>* GetLevelBytes(uint32_t level, uint32_t slice);
    Device& GetDevice() { return *m_Device; }

private:
    Ref<Device> m_Device; // objects keep their device alive
    TextureDescriptor m_Descriptor;
    std::vector<std::vector<uint8_t>> m_Levels; // slice-major
};

class Function final : public KitObject
{
public:
    explicit Function(std::string name) : m_Name(std::move(name)) {}
    const std::string& GetName() const { return m_Name; }

private:
    std::string m_Name;
};

class Library final : public KitObject
{
public:
    explicit Library(std::string source) : m_Source(std::move(source)) {}
    const std::string& GetSource() const { return m_Source; }

private:
    std::string m_Source;
};

class RenderPipelineState final : public KitObject
{
public:
    RenderPipelineColorAttachment colorAttachments[kMaxColorAttachments];
    PixelFormat depthAttachmentPixelFormat = MTLPixelFormatInvalid;
    PixelFormat stencilAttachmentPixelFormat = MTLPixelFormatInvalid;
    uint32_t sampleCount = 1;
    std::string vertexFunction;
    std::string fragmentFunction;
    VertexAttribute attributes[kMaxVertexAttributes];
    VertexBufferLayout layouts[kMaxVertexBuffers];
};

class DepthStencilState final : public KitObject
{
public:
    CompareFunction depthCompareFunction = kCompareAlways;
    bool depthWriteEnabled = false;
    bool hasFrontStencil = false;
    bool hasBackStencil = false;
    StencilDescriptorValues front;
    StencilDescriptorValues back;
};

class SamplerState final : public KitObject
{
public:
    SamplerDescriptor values;
};

// --- Commands -----------------------------------------------------------------------

// One entry of the device's command list: a pass, a bind, a draw, a copy or
// a refusal. An invalid entry is one the real API would reject; it is
// recorded (and counted) instead of being carried out.
struct CommandEntry
{
    std::string text;
    bool valid = true;
};

class CommandBuffer;
class CommandQueue final : public KitObject
{
public:
    explicit CommandQueue(Device& device);
    Device& GetDevice() { return *m_Device; }

private:
    Ref<Device> m_Device;
};

class Drawable;
class CommandBuffer final : public KitObject
{
public:
    enum Status
    {
        kStatusNotEnqueued,
        kStatusCommitted,
        kStatusCompleted,
    };
    explicit CommandBuffer(Device& device);
    ~CommandBuffer() override;
    Device& GetDevice() { return *m_Device; }
    Status GetStatus() const { return m_Status; }
    bool HasOpenEncoder() const { return m_OpenEncoder; }

private:
    friend class Device;
    friend void AddCompletedHandler(CommandBuffer*, std::function<void()>);
    friend void Commit(CommandBuffer*);
    friend void PresentDrawable(CommandBuffer*, Drawable*);
    friend class RenderCommandEncoder;
    friend class BlitCommandEncoder;
    friend struct EncoderAccess;
    friend Ref<class RenderCommandEncoder> NewRenderCommandEncoder(CommandBuffer*, const RenderPassDescriptor*);
    friend Ref<class BlitCommandEncoder> NewBlitCommandEncoder(CommandBuffer*);
    void RunCompletion();

    Ref<Device> m_Device;
    Status m_Status = kStatusNotEnqueued;
    bool m_OpenEncoder = false;
    std::vector<std::function<void()>> m_Handlers;
    std::vector<Drawable*> m_Presents; // retained until completion
};

class RenderCommandEncoder final : public KitObject
{
public:
    RenderCommandEncoder(CommandBuffer& commands, const RenderPassDescriptor& pass);
    ~RenderCommandEncoder() override;

    // Bound state the checks read (and tests look at).
    RenderPipelineState* GetPipeline() const { return m_Pipeline; }
    bool IsEnded() const { return m_Ended; }

private:
    friend struct EncoderAccess;
    CommandBuffer& m_Commands;
    RenderPipelineState* m_Pipeline = nullptr;
    PixelFormat m_ColorFormats[kMaxColorAttachments] = {};
    PixelFormat m_DepthFormat = MTLPixelFormatInvalid;
    PixelFormat m_StencilFormat = MTLPixelFormatInvalid;
    uint32_t m_SampleCount = 1;
    bool m_Ended = false;
};

class BlitCommandEncoder final : public KitObject
{
public:
    explicit BlitCommandEncoder(CommandBuffer& commands);
    ~BlitCommandEncoder() override;
    bool IsEnded() const { return m_Ended; }

private:
    friend struct EncoderAccess;
    CommandBuffer& m_Commands;
    bool m_Ended = false;
};

// --- Device, layer and drawable -----------------------------------------------------

class Device final : public KitObject
{
public:
    static Ref<Device> Create(const std::string& name);

    const std::string& GetName() const { return m_Name; }

    // The recorded commands, in order, and the number of invalid ones.
    const std::vector<CommandEntry>& GetCommands() const { return m_Commands; }
    size_t GetInvalidCount() const { return m_InvalidCount; }
    // The texts of the entries, one a line.
    std::string GetCommandText() const;
    void ClearCommands();
    void Record(std::string text, bool valid = true);
    // Counts an entry without its text.
    void Count(bool valid);
    // Entries recorded or counted since the last clear.
    size_t GetEntryCount() const { return m_EntryCount; }
    // Off, the encoders' passes, binds and draws are checked and counted but
    // keep no text (refusals and commits always keep theirs).
    void SetRecordingText(bool recording) { m_RecordingText = recording; }
    bool IsRecordingText() const { return m_RecordingText; }

    // Whether the device answers the sample-count query at all, and which
    // counts it accepts.
    void SetRespondsToSampleCountQuery(bool responds) { m_RespondsToSampleCountQuery = responds; }
    bool RespondsToSampleCountQuery() const { return m_RespondsToSampleCountQuery; }
    void SetSupportedSampleCounts(uint32_t mask) { m_SampleCountMask = mask; }
    bool SupportsTextureSampleCount(uint32_t count) const { return count < 32 && (m_SampleCountMask >> count & 1u) != 0; }

    // The next library compilations fail (a test hook).
    void SetFailCompilation(bool fail) { m_FailCompilation = fail; }
    bool GetFailCompilation() const { return m_FailCompilation; }

    // Manual completion: committed command buffers wait until a test
    // completes them (in commit order) instead of completing at commit.
    void SetManualCompletion(bool manual) { m_ManualCompletion = manual; }
    bool IsManualCompletion() const { return m_ManualCompletion; }
    // A committed buffer keeps its device alive until it completes.
    // Completes the oldest committed buffer; false when none waits.
    bool CompleteNext();
    void CompleteAll();
    size_t GetPendingCount() const { return m_Pending.size(); }

    // Creation counters (so tests can tell an allocation from a reuse).
    uint32_t GetBufferAllocationCount() const { return m_BufferAllocations; }
    uint32_t GetTextureAllocationCount() const { return m_TextureAllocations; }

private:
    friend void Commit(CommandBuffer*);
    friend Ref<Buffer> NewBuffer(Device*, size_t);
    friend Ref<Buffer> NewBufferWithBytes(Device*, const void*, size_t);
    friend Ref<Texture> NewTexture(Device*, const TextureDescriptor*);
    friend void WaitUntilCompleted(CommandBuffer*);
    explicit Device(std::string name) : m_Name(std::move(name)) {}
    void Enqueue(CommandBuffer* commands);

    std::string m_Name;
    std::vector<CommandEntry> m_Commands;
    size_t m_InvalidCount = 0;
    size_t m_EntryCount = 0;
    bool m_RecordingText = true;
    bool m_RespondsToSampleCountQuery = true;
    uint32_t m_SampleCountMask = (1u << 1) | (1u << 2) | (1u << 4);
    bool m_FailCompilation = false;
    bool m_ManualCompletion = false;
    std::vector<CommandBuffer*> m_Pending; // retained, in commit order
    uint32_t m_BufferAllocations = 0;
    uint32_t m_TextureAllocations = 0;
};

class Drawable final : public KitObject
{
public:
    explicit Drawable(Texture* texture) : m_Texture(Ref<Texture>::Share(texture)) {}
    Texture* GetTexture() const { return m_Texture.Get(); }
    bool IsPresented() const { return m_Presented; }
    void MarkPresented() { m_Presented = true; }

private:
    Ref<Texture> m_Texture;
    bool m_Presented = false;
};

// The surface the shell shows: it hands out a drawable per frame.
class Layer final : public KitObject
{
public:
    Layer(Device* device, PixelFormat format, uint32_t width, uint32_t height);
    Device* GetDevice() const { return m_Device.Get(); }
    PixelFormat GetPixelFormat() const { return m_Format; }
    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }

private:
    Ref<Device> m_Device;
    PixelFormat m_Format;
    uint32_t m_Width;
    uint32_t m_Height;
};

// --- Messages ---------------------------------------------------------------------

Ref<CommandQueue> NewCommandQueue(Device* device);
Ref<CommandBuffer> NewCommandBuffer(CommandQueue* queue);
Ref<Buffer> NewBuffer(Device* device, size_t length);
Ref<Buffer> NewBufferWithBytes(Device* device, const void* bytes, size_t length);
Ref<Texture> NewTexture(Device* device, const TextureDescriptor* descriptor);
// Compiles by keeping the text; null with an error when the device's
// failure hook is set.
Ref<Library> NewLibraryWithSource(Device* device, const std::string& source, Error* error);
// The function whose name appears in the library's text as a whole word.
Ref<Function> NewFunctionWithName(Library* library, const std::string& name);
Ref<RenderPipelineState> NewRenderPipelineState(Device* device, const RenderPipelineDescriptor* descriptor,
                                                Error* error);
Ref<DepthStencilState> NewDepthStencilState(Device* device, const DepthStencilDescriptor* descriptor);
Ref<SamplerState> NewSamplerState(Device* device, const SamplerDescriptor* descriptor);
Ref<Drawable> NextDrawable(Layer* layer);

size_t GetLength(Buffer* buffer);
uint8_t* GetContents(Buffer* buffer);
PixelFormat GetPixelFormat(Texture* texture);

// Texture bytes. Every region, level and slice is checked against the
// texture and every row and image pitch against the bytes it must hold; a
// request that fails a check is recorded as a refused entry and changes
// nothing. For the PVRTC formats both pitches are 0 and the region must be
// the whole level.
bool ReplaceRegion(Texture* texture, const Region& region, uint32_t level, uint32_t slice, const void* bytes,
                   size_t bytesPerRow, size_t bytesPerImage);
bool GetBytes(Texture* texture, void* destination, size_t bytesPerRow, const Region& region, uint32_t level);

void AddCompletedHandler(CommandBuffer* commands, std::function<void()> handler);
void Commit(CommandBuffer* commands);
void WaitUntilCompleted(CommandBuffer* commands);
void PresentDrawable(CommandBuffer* commands, Drawable* drawable);

Ref<RenderCommandEncoder> NewRenderCommandEncoder(CommandBuffer* commands, const RenderPassDescriptor* pass);
void SetRenderPipelineState(RenderCommandEncoder* encoder, RenderPipelineState* pipeline);
void SetDepthStencilState(RenderCommandEncoder* encoder, DepthStencilState* state);
void SetStencilReferenceValue(RenderCommandEncoder* encoder, uint32_t value);
void SetCullMode(RenderCommandEncoder* encoder, CullMode mode);
void SetFrontFacingWinding(RenderCommandEncoder* encoder, Winding winding);
void SetDepthBias(RenderCommandEncoder* encoder, float bias, float slopeScale, float clamp);
void SetTriangleFillMode(RenderCommandEncoder* encoder, TriangleFillMode mode);
void SetViewport(RenderCommandEncoder* encoder, const Viewport& viewport);
void SetScissorRect(RenderCommandEncoder* encoder, const ScissorRect& rect);
void SetVertexBuffer(RenderCommandEncoder* encoder, Buffer* buffer, size_t offset, uint32_t index);
void SetFragmentBuffer(RenderCommandEncoder* encoder, Buffer* buffer, size_t offset, uint32_t index);
void SetVertexTexture(RenderCommandEncoder* encoder, Texture* texture, uint32_t index);
void SetFragmentTexture(RenderCommandEncoder* encoder, Texture* texture, uint32_t index);
void SetVertexSamplerState(RenderCommandEncoder* encoder, SamplerState* sampler, uint32_t index);
void SetFragmentSamplerState(RenderCommandEncoder* encoder, SamplerState* sampler, uint32_t index);
void DrawPrimitives(RenderCommandEncoder* encoder, PrimitiveType type, uint32_t vertexStart, uint32_t vertexCount);
void DrawIndexedPrimitives(RenderCommandEncoder* encoder, PrimitiveType type, uint32_t indexCount,
                           IndexType indexType, Buffer* indexBuffer, size_t indexBufferOffset);
void EndEncoding(RenderCommandEncoder* encoder);

Ref<BlitCommandEncoder> NewBlitCommandEncoder(CommandBuffer* commands);
// Copies a region between textures (bytes, not pixels: the formats must match).
void CopyFromTexture(BlitCommandEncoder* encoder, Texture* source, uint32_t sourceSlice, uint32_t sourceLevel,
                     const Origin& sourceOrigin, const Size& size, Texture* destination, uint32_t destinationSlice,
                     uint32_t destinationLevel, const Origin& destinationOrigin);
// Recorded only: the kit computes no smaller levels.
void GenerateMipmaps(BlitCommandEncoder* encoder, Texture* texture);
void EndEncoding(BlitCommandEncoder* encoder);
} // namespace Nuvra::MetalKit
