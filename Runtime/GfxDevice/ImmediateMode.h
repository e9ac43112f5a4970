#pragma once
// ImmediateMode: the device's immediate-mode geometry. A caller begins a
// primitive, gives vertices one by one with the current normal, colour and
// texture coordinates, and ends it; the vertices are gathered into batches
// of 768 and each full batch is drawn with the device's current state, so
// a primitive of any length draws (strips continue across batches).
//
//   device.ImmediateBegin(kPrimitiveTriangles, nullptr);
//   device.ImmediateColor(1, 0, 0, 1);
//   device.ImmediateVertex(0, 0, 0); ...
//   device.ImmediateEnd();
//
// Owned by the device; runs on the thread that drives it.

#include "Runtime/GfxDevice/DynamicVBO.h"

#include <cstdint>

namespace Nuvra
{
class GfxDevice;

// Vertices per batch.
constexpr uint32_t kImmediateBatchVertices = 768;

// Shapes of ImmediateShape.
enum ImmediateShapeKind : int32_t
{
    kImmediateShapeCube = 0,
    kImmediateShapeSphere = 1,
};

struct ImmediateVertexData
{
    float m_Position[3];
    float m_Normal[3];
    float m_Color[4];
    float m_TexCoords[4][3];
};
static_assert(sizeof(ImmediateVertexData) == 88);

class ImmediateMode
{
public:
    explicit ImmediateMode(GfxDevice& device);
    ~ImmediateMode();
    ImmediateMode(const ImmediateMode&) = delete;
    ImmediateMode& operator=(const ImmediateMode&) = delete;

    // channels: a channel mask (bit 0 position, 1 normal, 2 colour, 3 to 6
    // texture coordinates), null for all of them.
    void Begin(int32_t mode, const uint32_t* channels);
    void Vertex(float x, float y, float z);
    void Normal(float x, float y, float z);
    void Color(float r, float g, float b, float a);
    void TexCoordAll(float x, float y, float z);
    void TexCoord(int32_t unit, float x, float y, float z);
    void End();
    void Shape(int32_t shape, float x, float y, float z, float size);
    // Back to the state Begin starts from.
    void ResetCurrentVertex();

    bool IsOpen() const { return m_Write != nullptr; }
    const ImmediateVertexData& GetCurrentVertex() const { return m_Current; }

private:
    void OpenBatch();
    void DrawBatch();
    IndexBuffer* GetQuadIndexBuffer();

    GfxDevice& m_Device;
    uint32_t m_Channels = 0;
    VertexBuffer* m_VertexBuffer = nullptr;
    IndexBuffer* m_QuadIndices = nullptr;
    ImmediateVertexData* m_Write = nullptr;
    DynamicVBOChunkHandle m_Chunk;
    ImmediateVertexData m_Current{};
    ImmediateVertexData m_Saved{};
    int32_t m_Mode = 0;
    uint32_t m_Count = 0;
    bool m_UseDynamicVBO;
};
} // namespace Nuvra
