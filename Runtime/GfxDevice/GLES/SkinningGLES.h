#pragma once
// Skinning on the device through transform feedback: a generated vertex
// program blends each vertex's bone matrices and writes position, normal and
// tangent into the destination vertex buffer with rasterisation off. The
// bone matrices reach the program through one of three transports chosen by
// capacity: plain uniforms, a uniform block, or a float texture three texels
// wide. Programs are cached per (channels, bones per vertex, transport,
// capacity); jobs wait in a queue grouped by program until a flush runs
// them in one batch.
//
//   TransformFeedbackSkinPoseBuffer* pose = CreateSkinPoseBufferGLES();
//   UpdateSkinPoseBufferGLES(api, *pose, matrices, boneCount);
//   if (!QueueSkinningGLES(api, job))        // the program did not build
//       SkinOnTheCPU();
//   FlushSkinningGLES(device);              // all queued jobs, one batch
//
// Everything runs on the thread that owns the GL context.

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Nuvra
{
class GfxDeviceGLES;
class GLInterfaceGLES;
class VertexBuffer;
struct GraphicsCaps;

enum TFMethodKind : int32_t
{
    kTFMethodUniforms = 0,
    kTFMethodUniformBuffer = 1,
    kTFMethodTexture = 2,
};

// Channel flags of a skinning job: the vertex channel bits of the stream.
constexpr uint8_t kTFChannelPosition = 1u << 0;
constexpr uint8_t kTFChannelNormal = 1u << 1;
constexpr uint8_t kTFChannelTangent = 1u << 7;

// The bone count rounded up to a multiple of 8.
uint32_t GetSkinBoneCapacityGLES(int32_t boneCount);
// Whether a transport can hold this many bones on a device.
bool TFMethodCanHoldGLES(int32_t kind, uint32_t bones, const GraphicsCaps& caps);
// The transport a new pose buffer of this capacity takes.
int32_t ChooseTFMethodGLES(uint32_t capacity, const GraphicsCaps& caps);
uint64_t GetSkinProgramKeyGLES(uint8_t channels, int32_t bonesPerVertex, int32_t kind, uint32_t capacity);
// The generated program texts (es: an OpenGL ES level).
std::string GetSkinVertexShaderTextGLES(bool es, uint32_t capacity, int32_t kind, int32_t bonesPerVertex,
                                        uint8_t channels);
std::string GetSkinFragmentShaderTextGLES(bool es);

class TFMethod;

class TransformFeedbackSkinPoseBuffer
{
public:
    TransformFeedbackSkinPoseBuffer() = default;
    ~TransformFeedbackSkinPoseBuffer();
    TransformFeedbackSkinPoseBuffer(const TransformFeedbackSkinPoseBuffer&) = delete;
    TransformFeedbackSkinPoseBuffer& operator=(const TransformFeedbackSkinPoseBuffer&) = delete;

    uint32_t GetBoneCapacity() const { return m_Capacity; }
    // -1 before the first update.
    int32_t GetMethodKind() const;

private:
    friend void UpdateSkinPoseBufferGLES(GLInterfaceGLES&, TransformFeedbackSkinPoseBuffer&, const Matrix4x4f*,
                                         int32_t);
    friend void FlushSkinningGLES(GfxDeviceGLES&);
    friend bool QueueSkinningGLES(GLInterfaceGLES&, const struct SkinJobGLES&);
    friend void ReleaseSkinProgramsGLES(GLInterfaceGLES&);
    uint32_t m_Capacity = 0;
    TFMethod* m_Method = nullptr;
};

// One skinning request.
struct SkinJobGLES
{
    VertexStreamSource source;                     // position, then normal, then tangent
    VertexBuffer* skin = nullptr;                  // bone weights and indices
    TransformFeedbackSkinPoseBuffer* pose = nullptr;
    VertexBuffer* destination = nullptr;
    int32_t vertexCount = 0;
    int32_t bonesPerVertex = 4;                    // 1, 2 or 4
    uint8_t channels = kTFChannelPosition;
};

TransformFeedbackSkinPoseBuffer* CreateSkinPoseBufferGLES();
void DeleteSkinPoseBufferGLES(TransformFeedbackSkinPoseBuffer* pose);
// Writes rows 0-2 of each matrix; the transport is replaced when it cannot
// hold the new capacity.
void UpdateSkinPoseBufferGLES(GLInterfaceGLES& api, TransformFeedbackSkinPoseBuffer& pose, const Matrix4x4f* bones,
                              int32_t boneCount);
// Builds the job's program when it is not cached and queues the job; false
// (nothing queued) when the program cannot be built or the job is unusable.
bool QueueSkinningGLES(GLInterfaceGLES& api, const SkinJobGLES& job);
// Runs every queued job, grouped by program, with rasterisation off.
void FlushSkinningGLES(GfxDeviceGLES& device);
size_t GetQueuedSkinJobCountGLES();
size_t GetSkinProgramCountGLES();
// Deletes the cached programs, the shared fragment shader and the queue,
// and the pose buffers' transports (their GL objects go with the device;
// the next update makes new ones).
void ReleaseSkinProgramsGLES(GLInterfaceGLES& api);
} // namespace Nuvra
