#pragma once
// The small value types of the graphics device interface: device kinds and
// creation flags, rectangles, render-state descriptors, render surfaces and
// render-target set-ups, texture bindings and draw ranges.

#include "Runtime/Core/Math/ColorRGBA.h"

#include <cstdint>

namespace Nuvra
{
// The renderer-kind word of every device.
enum GfxDeviceRenderer : int32_t
{
    kGfxRendererNull = 4,
    kGfxRendererOpenGLES20 = 8,
    kGfxRendererOpenGLES3x = 11,
    kGfxRendererMetal = 16,
    kGfxRendererOpenGLCore = 17,
};

// Flags of CreateGfxDeviceWithFlags.
enum GfxCreateDeviceFlags : uint32_t
{
    kGfxCreateThreaded = 1u << 0,
    kGfxCreateDirect = 1u << 2,
    kGfxCreateClientOnly = 1u << 3,
    kGfxCreateWorkerWithoutThread = 1u << 4,
    kGfxCreateDontMakeCurrent = 1u << 5,
};

enum GfxPrimitiveType : int32_t
{
    kPrimitiveTriangles = 0,
    kPrimitiveTriangleStrip = 1,
    kPrimitiveQuads = 2,
    kPrimitiveLines = 3,
    kPrimitiveLineStrip = 4,
    kPrimitivePoints = 5,
};

// Program stages of a pass.
enum ShaderStage : int32_t
{
    kShaderVertex = 0,
    kShaderFragment,
    kShaderHull,
    kShaderDomain,
    kShaderGeometry,
    kShaderCompute,
    kShaderStageCount,
};

enum GfxClearFlags : uint32_t
{
    kGfxClearColor = 1u << 0,
    kGfxClearDepth = 1u << 1,
    kGfxClearStencil = 1u << 2,
    kGfxClearAll = 7u,
};

// Texture dimension codes, as the shader properties declare them.
enum TextureDimension : int32_t
{
    kTexDimNone = 0,
    kTexDim1D = 1,
    kTexDim2D = 2,
    kTexDim3D = 3,
    kTexDimCube = 4,
    kTexDimAny = 5,
};

using TextureID = uint32_t;
using ComputeBufferID = uint32_t;

struct RectInt
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const RectInt&) const = default;
};

// Render-state descriptors. A device makes one state object per distinct
// descriptor and hands the same object back for an equal one.
struct GfxBlendState
{
    uint8_t m_RenderTargetWriteMask = 15;
    uint8_t m_SourceBlend = 1;      // one
    uint8_t m_DestinationBlend = 0; // zero
    uint8_t m_SourceBlendAlpha = 1;
    uint8_t m_DestinationBlendAlpha = 0;
    uint8_t m_BlendOperation = 0;
    uint8_t m_BlendOperationAlpha = 0;
    bool m_AlphaToMask = false;
    bool operator==(const GfxBlendState&) const = default;
};

struct GfxDepthState
{
    bool m_DepthWrite = true;
    int8_t m_DepthFunction = 4; // less or equal
    bool operator==(const GfxDepthState&) const = default;
};

struct GfxStencilState
{
    bool m_StencilEnable = false;
    uint8_t m_ReadMask = 255;
    uint8_t m_WriteMask = 255;
    uint8_t m_FrontFunction = 8; // always
    uint8_t m_FrontPass = 0;     // keep
    uint8_t m_FrontFail = 0;
    uint8_t m_FrontDepthFail = 0;
    uint8_t m_BackFunction = 8;
    uint8_t m_BackPass = 0;
    uint8_t m_BackFail = 0;
    uint8_t m_BackDepthFail = 0;
    bool operator==(const GfxStencilState&) const = default;
};

struct GfxRasterState
{
    int32_t m_CullMode = 2; // back faces
    int32_t m_DepthBias = 0;
    float m_SlopeScaledDepthBias = 0.0f;
    bool operator==(const GfxRasterState&) const = default;
};

// State objects: the device's record of a descriptor. Backends keep theirs
// behind the same types (the descriptor is always the first member).
struct DeviceBlendState
{
    GfxBlendState m_SourceState;
};
struct DeviceDepthState
{
    GfxDepthState m_SourceState;
};
struct DeviceStencilState
{
    GfxStencilState m_SourceState;
};
struct DeviceRasterState
{
    GfxRasterState m_SourceState;
};

// The render-surface record every device allocates (AllocRenderSurface);
// backends append fields of their own after it.
struct RenderSurfaceBase
{
    TextureID m_TextureID;
    int32_t m_Width;
    int32_t m_Height;
    int32_t m_VolumeDepth;
    int32_t m_Samples;
    uint32_t m_CreateFlags;
    int32_t m_Dimension;
    uint8_t m_ColorSurface;
    uint8_t m_BackBuffer;
    // Load and store actions asked for the next activation of this surface;
    // the activation takes them and resets both to 0.
    uint8_t m_LoadAction;
    uint8_t m_StoreAction;
};
using RenderSurfaceHandle = RenderSurfaceBase*;

// Set in a surface's create flags when its platform creation failed.
constexpr uint32_t kSurfaceCreateFailed = 0x40;

constexpr int kMaxColorRenderTargets = 8;

struct RenderTargetSetup
{
    RenderSurfaceHandle m_Color[kMaxColorRenderTargets] = {};
    RenderSurfaceHandle m_Depth = nullptr;
    int32_t m_ColorCount = 0;
    int32_t m_MipLevel = 0;
    int32_t m_CubemapFace = -1;
    uint32_t m_Flags = 0;
    uint8_t m_ColorLoadActions[kMaxColorRenderTargets] = {};
    uint8_t m_ColorStoreActions[kMaxColorRenderTargets] = {};
    uint8_t m_DepthLoadAction = 0;
    uint8_t m_DepthStoreAction = 0;
};

// One texture binding of a parameter buffer.
struct GfxTextureBinding
{
    int32_t m_TextureUnit;
    int32_t m_SamplerIndex;
    TextureID m_TextureID;
};

// One storage buffer of a compute dispatch (UpdateComputeResources):
// the buffer at a storage binding, its counter at an atomic-counter
// binding (-1: none), reset to 0 first when asked, and whether the
// program writes it.
struct ComputeBufferBinding
{
    ComputeBufferID m_Buffer;
    int32_t m_Binding;
    int32_t m_CounterBinding;
    bool m_ResetCounter;
    bool m_Written;
};

// One draw range of DrawBuffers.
struct DrawBuffersRange
{
    GfxPrimitiveType m_Topology = kPrimitiveTriangles;
    uint32_t m_FirstIndexByte = 0;
    uint32_t m_IndexCount = 0;
    uint32_t m_BaseVertex = 0;
    uint32_t m_FirstVertex = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_TriangleListAlternative = 0;
};

// One vertex stream of DrawBuffers.
struct VertexStreamSource
{
    class GfxBuffer* m_Buffer = nullptr;
    uint32_t m_Stride = 0;
};

// A vertex channel layout: eight channels of (stream, offset, format,
// dimension), compared byte by byte.
constexpr int kShaderChannelCount = 8;
struct ChannelInfo
{
    uint8_t m_Stream = 0;
    uint8_t m_Offset = 0;
    uint8_t m_Format = 0;
    uint8_t m_Dimension = 0;
};
struct VertexChannelsLayout
{
    ChannelInfo m_Channels[kShaderChannelCount];
};
static_assert(sizeof(VertexChannelsLayout) == 32);

// Opaque to this layer; each backend defines its own.
class VertexDeclaration;
class GpuProgram;
class GpuProgramParameters;
class ShaderPropertySheet;
class DynamicVBO;
class ThreadSharedObject;
namespace Vornish
{
class SubProgram;
}
} // namespace Nuvra
