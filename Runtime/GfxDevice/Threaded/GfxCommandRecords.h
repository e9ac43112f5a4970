#pragma once
// The fixed records some commands carry, shared by the client that writes
// them and the worker that reads them back, so the two layouts cannot drift.

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"

#include <cstdint>

namespace Nuvra
{
// SetTextureParams.
struct GfxTextureParamsRecord
{
    int32_t m_Words[5];
    float m_MipBias;
    int32_t m_SRGB;
    uint32_t m_Flags[2];
};
// CreateGpuProgram; the result slot is filled before the reply.
struct GfxCreateGpuProgramRecord
{
    int32_t m_Type;
    int32_t m_Padding0;
    const void* m_Source;
    int32_t m_Length;
    int32_t m_Padding1;
    uint64_t m_Output;
    GpuProgram** m_Result;
};
// SetShadersMainThread; each present stage's packed values follow.
struct GfxSetShadersRecord
{
    GpuProgram* m_Programs[kShaderStageCount];
    const GpuProgramParameters* m_Parameters[kShaderStageCount];
};
// UpdateBuffer; the data follows when m_HasData is set.
struct GfxUpdateBufferRecord
{
    const void* m_Buffer;
    int32_t m_Usage;
    int32_t m_Mode;
    uint64_t m_Size;
    uint32_t m_Flags;
    uint8_t m_HasData;
    uint8_t m_Padding[3];
};
// EndBufferWrite; the staged bytes follow.
struct GfxEndBufferWriteRecord
{
    const void* m_Buffer;
    uint64_t m_Offset;
    uint64_t m_Size;
};
// SkinOnGPU.
struct GfxSkinOnGPURecord
{
    VertexStreamSource m_Source;
    const void* m_Destination;
    const void* m_Pose;
    const void* m_BoneWeights;
    int32_t m_VertexCount;
    int32_t m_BonesPerVertex;
    uint32_t m_ChannelFlags;
    uint8_t m_Flush;
    uint8_t m_Padding[3];
};
// RegisterNativeTexture.
struct GfxRegisterNativeTextureRecord
{
    int32_t m_Texture;
    int32_t m_Padding;
    uint64_t m_Native;
    int32_t m_Dimension;
    uint8_t m_Flag;
    uint8_t m_Padding2[3];
};
// CreateSparseTexture; the tile size slot is filled before the reply.
struct GfxSparseTextureRecord
{
    int32_t m_Words[6];
    int32_t* m_Result;
};
// DynamicVBOChunkRelease; the vertex bytes and then (with indices) the
// index bytes follow, streamed.
struct GfxDynamicVBOReleaseRecord
{
    int32_t m_Stride;
    int32_t m_VertexCount;
    int32_t m_IndexCount;
    int32_t m_RenderMode;
    DynamicVBOChunkHandle m_Handle;
};
static_assert(sizeof(GfxDynamicVBOReleaseRecord) == 40);
// DynamicVBOChunkDraw; m_RangeCount draw ranges follow (none: the whole
// chunk). The channel record's first word is the channel mask.
struct GfxDynamicVBODrawRecord
{
    uint32_t m_Channels[9];
    int32_t m_Argument;
    const void* m_Declaration;
    DynamicVBOChunkHandle m_Handle;
    int32_t m_RangeCount;
    int32_t m_Padding;
};
static_assert(sizeof(GfxDynamicVBODrawRecord) == 80);
static_assert(sizeof(DynamicVBODraw) == 20);
// PresentToDisplay; nine words of region follow when m_HasRegion is set.
struct GfxPresentHeader
{
    uint8_t m_NoneWasPending;
    uint8_t m_HasRegion;
    uint8_t m_Zero[2];
    int32_t m_Counter;
};
// CaptureScreenshot.
struct GfxCaptureScreenshotRecord
{
    int32_t m_Words[4];
    uint64_t m_Destination;
    uint8_t* m_Result;
};
// ReadbackImage.
struct GfxReadbackImageRecord
{
    uint64_t m_Image;
    int32_t m_Words[6];
    uint8_t* m_Result;
};
// GrabIntoRenderTexture.
struct GfxGrabIntoRenderTextureRecord
{
    const void* m_Destination;
    const void* m_Depth;
    int32_t m_Words[4];
};
// ResolveComputeProgramResources.
struct GfxResolveComputeResourcesRecord
{
    const void* m_Cell;
    uint64_t m_Arguments[3];
    uint8_t m_Flags;
    uint8_t m_Padding[7];
};
// DrawBuffers; the streams (8-aligned) and ranges follow.
struct GfxDrawBuffersHeader
{
    const void* m_IndexBuffer;
    int32_t m_StreamCount;
    int32_t m_RangeCount;
    const void* m_Declaration;
    uint32_t m_Channels[9];
    uint32_t m_Padding;
};
static_assert(sizeof(GfxDrawBuffersHeader) == 64);
} // namespace Nuvra
