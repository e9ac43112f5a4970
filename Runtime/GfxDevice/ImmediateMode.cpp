/*
 * Collects vertices one call at a time and draws them in batches of a fixed size. Begin opens a
 * batch, the attribute setters change a current vertex, Vertex copies that vertex whole into the
 * batch, and End draws what is left. The memory comes either from a chunk of the device's dynamic
 * vertex buffer or from a buffer owned here, and m_Write points at the next free vertex in both
 * cases. A full batch is drawn and reopened inside Vertex, so callers may send more vertices than
 * one batch holds. Shape feeds ready-made cubes and spheres through the same calls.
 */
#include "Runtime/GfxDevice/ImmediateMode.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace Nuvra
{
namespace
{
constexpr uint32_t kStride = sizeof(ImmediateVertexData);
constexpr uint32_t kBatchBytes = kImmediateBatchVertices * kStride;
// Each group of four vertices becomes two triangles, hence six indices.
constexpr uint32_t kQuadIndexCount = kImmediateBatchVertices / 4 * 6;
constexpr uint32_t kAllImmediateChannels = 0x7F;
constexpr uint8_t kFormatFloat = 0;
// The sphere's vertices lie this far out (times the size), so that its flat
// faces come close to the round sphere of that size.
constexpr float kSphereRadiusScale = 1.258408f;

struct SphereTriangle
{
    Vector3f m_Corners[3];
};

// The sphere shape: a dodecahedron on the unit sphere with a face across
// each pole, its twelve faces fanned into three triangles each, wound
// counter-clockwise seen from outside. Rings of five corners: the top face
// at height 0.795 (angles 0, 72, ... degrees, 0.607 from the axis), the
// upper ring at 0.188 (same angles, 0.982 out), the lower ring at -0.188 and
// the bottom face at -0.795 (both turned 36 degrees).
const std::array<SphereTriangle, 36>& SphereTriangles()
{
    // Built on the first call and kept; later calls only return the table.
    static const std::array<SphereTriangle, 36> s_Triangles = [] {
        constexpr float kPi = 3.14159265358979f;
        constexpr float kFaceHeight = 0.794654f;  // corners of the polar faces
        constexpr float kRingHeight = 0.187592f;  // corners of the two middle rings
        auto corner = [&](float height, float degrees) {
            // Keeps the corner on the unit sphere: a height of 0.794654 leaves sqrt(1 - 0.6315),
            // about 0.607, as the distance from the axis.
            const float out = std::sqrt(1.0f - height * height);
            const float angle = degrees * kPi / 180.0f;
            return Vector3f(out * std::cos(angle), height, out * std::sin(angle));
        };
        Vector3f top[5], upper[5], lower[5], bottom[5];
        for (int k = 0; k < 5; ++k)
        {
            top[k] = corner(kFaceHeight, 72.0f * k);
            upper[k] = corner(kRingHeight, 72.0f * k);
            lower[k] = corner(-kRingHeight, 36.0f + 72.0f * k);
            bottom[k] = corner(-kFaceHeight, 36.0f + 72.0f * k);
        }
        std::array<std::array<Vector3f, 5>, 12> faces;
        faces[0] = {top[0], top[1], top[2], top[3], top[4]};
        faces[1] = {bottom[0], bottom[1], bottom[2], bottom[3], bottom[4]};
        for (int k = 0; k < 5; ++k)
        {
            // Wraps round the ring, so after corner 4 comes corner 0 and the last side face closes
            // the belt.
            const int next = (k + 1) % 5;
            faces[2 + k] = {top[k], top[next], upper[next], lower[k], upper[k]};
            faces[7 + k] = {lower[k], upper[next], lower[next], bottom[next], bottom[k]};
        }
        std::array<SphereTriangle, 36> triangles;
        size_t written = 0;
        for (std::array<Vector3f, 5>& face : faces)
        {
            // Each face listed round its edge; turn it to face outwards.
            const Vector3f normal = Cross(face[1] - face[0], face[2] - face[0]);
            // The solid is centred on the origin, so a face's centre also gives its outward
            // direction. A negative dot product means the normal points inwards, and reversing the
            // corners flips the winding.
            const Vector3f centre = (face[0] + face[1] + face[2] + face[3] + face[4]) * 0.2f;
            if (Dot(normal, centre) < 0.0f)
                std::reverse(face.begin(), face.end());
            // Fans the pentagon from corner 0 into (0,1,2), (0,2,3) and (0,3,4); twelve faces fill
            // exactly the 36 entries.
            for (int fan = 1; fan < 4; ++fan)
                triangles[written++] = SphereTriangle{{face[0], face[fan], face[fan + 1]}};
        }
        return triangles;
    }();
    return s_Triangles;
}

// Counts whole primitives only: 7 vertices make 2 triangles as a list and 5 as a strip. The strip
// cases test the count first, since the unsigned subtraction would wrap to a huge number for an
// empty batch.
uint32_t PrimitiveCount(int32_t mode, uint32_t count)
{
    switch (mode)
    {
    case kPrimitiveTriangles: return count / 3;
    case kPrimitiveTriangleStrip: return count > 2 ? count - 2 : 0;
    case kPrimitiveQuads: return count / 4;
    case kPrimitiveLines: return count / 2;
    case kPrimitiveLineStrip: return count > 1 ? count - 1 : 0;
    default: return count;
    }
}

// Bit n of the mask turns on channel n; a channel left out stays all zero, with dimension 0. The
// offsets must match ImmediateVertexData, because Vertex copies that struct whole whatever the
// mask: mask 0x5 gives the channels at offsets 0 and 24, with the bytes between them still in the
// stride.
VertexChannelsLayout ImmediateLayout(uint32_t channels)
{
    VertexChannelsLayout layout{};
    const ChannelInfo all[7] = {{0, 0, kFormatFloat, 3},  {0, 12, kFormatFloat, 3}, {0, 24, kFormatFloat, 4},
                                {0, 40, kFormatFloat, 3}, {0, 52, kFormatFloat, 3}, {0, 64, kFormatFloat, 3},
                                {0, 76, kFormatFloat, 3}};
    for (int channel = 0; channel < 7; ++channel)
    {
        if ((channels & (1u << channel)) != 0)
            layout.m_Channels[channel] = all[channel];
    }
    return layout;
}
} // namespace

// The choice of memory path is read once here, so changing the capability later does not affect an
// existing object.
ImmediateMode::ImmediateMode(GfxDevice& device)
    : m_Device(device), m_UseDynamicVBO(GetGraphicsCaps().immediateUsesDynamicVBO)
{
    ResetCurrentVertex();
}

// Deletes through the device, which must therefore outlive this object.
ImmediateMode::~ImmediateMode()
{
    if (m_VertexBuffer != nullptr)
        m_Device.DeleteBuffer(m_VertexBuffer);
    if (m_QuadIndices != nullptr)
        m_Device.DeleteBuffer(m_QuadIndices);
}

void ImmediateMode::ResetCurrentVertex()
{
    std::memset(&m_Current, 0, sizeof(m_Current));
    for (float& component : m_Current.m_Color)
        component = 1.0f;
}

void ImmediateMode::Begin(int32_t mode, const uint32_t* channels)
{
    // A second Begin before End is ignored and leaves the running mode and channels as they are.
    if (IsOpen())
        return;
    if (!m_UseDynamicVBO && m_VertexBuffer == nullptr)
    {
        // Made once, with room for a full batch, and reused. If creation fails, the pointer stays
        // null and the next Begin tries again.
        m_VertexBuffer = m_Device.CreateVertexBuffer();
        if (m_VertexBuffer != nullptr)
            m_Device.UpdateBuffer(m_VertexBuffer, 1, 0, kBatchBytes, nullptr, 0);
    }
    m_Channels = channels != nullptr ? *channels : kAllImmediateChannels;
    m_Mode = mode;
    m_Count = 0;
    OpenBatch();
    // Attributes set before Begin are lost here: the colour returns to white and the rest to zero.
    // Set them after Begin.
    ResetCurrentVertex();
}

void ImmediateMode::OpenBatch()
{
    // Cleared first, so a refused chunk or a missing buffer leaves a null pointer instead of one
    // into the previous batch.
    m_Write = nullptr;
    if (m_UseDynamicVBO)
    {
        if (m_Device.GetDynamicVBO().GetChunk(kStride, kImmediateBatchVertices, 0, m_Mode, m_Chunk))
            m_Write = static_cast<ImmediateVertexData*>(m_Chunk.m_VertexMemory);
    }
    else if (m_VertexBuffer != nullptr)
    {
        m_Write = static_cast<ImmediateVertexData*>(m_Device.BeginBufferWrite(m_VertexBuffer, 0, 0));
    }
}

void ImmediateMode::Vertex(float x, float y, float z)
{
    if (!IsOpen())
        return;
    m_Current.m_Position[0] = x;
    m_Current.m_Position[1] = y;
    m_Current.m_Position[2] = z;
    std::memcpy(m_Write, &m_Current, kStride);
    ++m_Write;
    ++m_Count;
    // Keeps the last vertex but one. The final vertex needs no copy, as it is still in m_Current
    // when the batch is drawn.
    if (m_Count == kImmediateBatchVertices - 1 && m_Mode == kPrimitiveTriangleStrip)
        m_Saved = m_Current;
    if (m_Count == kImmediateBatchVertices)
    {
        const int32_t mode = m_Mode;
        DrawBatch();
        OpenBatch();
        // Reopening can fail, so the carried vertices are written only into an open batch. They
        // count as 2 in the new one, and if End follows at once, a strip of 2 makes no primitive
        // and nothing is drawn twice.
        if (IsOpen() && mode == kPrimitiveTriangleStrip)
        {
            // The strip goes on from its last two vertices, so no triangle
            // is lost between the batches.
            std::memcpy(m_Write, &m_Saved, kStride);
            std::memcpy(m_Write + 1, &m_Current, kStride);
            m_Write += 2;
            m_Count = 2;
        }
    }
}

void ImmediateMode::Normal(float x, float y, float z)
{
    m_Current.m_Normal[0] = x;
    m_Current.m_Normal[1] = y;
    m_Current.m_Normal[2] = z;
}

void ImmediateMode::Color(float r, float g, float b, float a)
{
    m_Current.m_Color[0] = r;
    m_Current.m_Color[1] = g;
    m_Current.m_Color[2] = b;
    m_Current.m_Color[3] = a;
}

void ImmediateMode::TexCoordAll(float x, float y, float z)
{
    for (int unit = 0; unit < 4; ++unit)
        TexCoord(unit, x, y, z);
}

void ImmediateMode::TexCoord(int32_t unit, float x, float y, float z)
{
    // Only four units exist; any other number would write outside the array.
    if (unit < 0 || unit > 3)
        return;
    m_Current.m_TexCoords[unit][0] = x;
    m_Current.m_TexCoords[unit][1] = y;
    m_Current.m_TexCoords[unit][2] = z;
}

void ImmediateMode::End()
{
    if (!IsOpen())
        return;
    DrawBatch();
}

// Built on first need and kept for later batches. Quad 1 starts at vertex 4 and gets 5, 6, 4 and
// 6, 7, 4, two triangles with the same winding as the quad. Returns null if the buffer cannot be
// created.
IndexBuffer* ImmediateMode::GetQuadIndexBuffer()
{
    if (m_QuadIndices != nullptr)
        return m_QuadIndices;
    m_QuadIndices = m_Device.CreateIndexBuffer();
    if (m_QuadIndices == nullptr)
        return nullptr;
    auto* indices = static_cast<uint16_t*>(NUVRA_MALLOC(kMemTempAlloc, kQuadIndexCount * sizeof(uint16_t)));
    for (uint32_t q = 0; q < kImmediateBatchVertices / 4; ++q)
    {
        const auto base = static_cast<uint16_t>(q * 4);
        const uint16_t six[6] = {static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), base,
                                 static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3), base};
        std::memcpy(indices + q * 6, six, sizeof(six));
    }
    m_Device.UpdateBuffer(m_QuadIndices, 0, 0, kQuadIndexCount * sizeof(uint16_t), indices, 0);
    NUVRA_FREE(kMemTempAlloc, indices);
    return m_QuadIndices;
}

void ImmediateMode::DrawBatch()
{
    const uint32_t primitives = PrimitiveCount(m_Mode, m_Count);
    VertexDeclaration* declaration = m_Device.GetVertexDeclaration(ImmediateLayout(m_Channels));
    if (m_UseDynamicVBO)
    {
        DynamicVBO& vbo = m_Device.GetDynamicVBO();
        // The chunk is released before it is drawn, and also when the batch holds no whole
        // primitive, so that each chunk obtained is given back.
        vbo.ReleaseChunk(m_Chunk, m_Count, 0);
        if (primitives > 0)
            vbo.DrawChunk(m_Chunk, declaration, m_Channels, nullptr, 0);
    }
    else
    {
        // Ends the write begun in OpenBatch even if nothing gets drawn, and passes the bytes
        // really filled.
        m_Device.EndBufferWrite(m_VertexBuffer, m_Count * kStride);
        if (primitives >= 1)
        {
            VertexStreamSource stream;
            stream.m_Buffer = m_VertexBuffer;
            stream.m_Stride = kStride;
            DrawBuffersRange range;
            range.m_Topology = static_cast<GfxPrimitiveType>(m_Mode);
            range.m_VertexCount = m_Count;
            IndexBuffer* indices = nullptr;
            // Without native quads the vertices stay as they are and indices turn them into
            // triangles. Ten vertices give 10 / 4 * 6 = 12 indices, so the two left over are
            // ignored.
            if (m_Mode == kPrimitiveQuads && !GetGraphicsCaps().hasNativeQuads)
            {
                indices = GetQuadIndexBuffer();
                range.m_Topology = kPrimitiveTriangles;
                range.m_IndexCount = m_Count / 4 * 6;
            }
            // Skips the draw if quads need the index buffer and it could not be made; drawn
            // without it, the corners would be read as a plain triangle list.
            if (m_Mode != kPrimitiveQuads || GetGraphicsCaps().hasNativeQuads || indices != nullptr)
                m_Device.DrawBuffers(indices, &stream, 1, &range, 1, declaration, m_Channels);
        }
    }
    // Leaves no batch open; Vertex opens the next one itself, while after End it takes a new
    // Begin.
    m_Write = nullptr;
    m_Count = 0;
}

// Call it outside Begin and End: within an open batch its Begin is ignored, its vertices join the
// caller's primitive mode and its End closes the caller's batch.
void ImmediateMode::Shape(int32_t shape, float x, float y, float z, float size)
{
    if (shape == kImmediateShapeCube)
    {
        // Six faces as quads, each wound the same way seen from outside.
        static const float kFaces[6][4][3] = {
            {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},      {{-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}},
            {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}},      {{-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}, {1, -1, 1}},
            {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},      {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}}};
        // The size is half the edge length: size 0.5 at the origin spans -0.5 to 0.5 on each axis.
        Begin(kPrimitiveQuads, nullptr);
        Normal(0, 0, 0);
        for (const auto& face : kFaces)
        {
            for (const auto& corner : face)
                Vertex(x + corner[0] * size, y + corner[1] * size, z + corner[2] * size);
        }
        End();
        return;
    }
    if (shape == kImmediateShapeSphere)
    {
        // The flat faces lie 0.794654 from the centre of the unit shape, and 0.794654 * 1.258408
        // is about 1, so for size 1 the faces touch the round sphere and the corners stand 1.258
        // out.
        const float radius = kSphereRadiusScale * size;
        Begin(kPrimitiveTriangles, nullptr);
        Normal(0, 0, 0);
        for (const SphereTriangle& triangle : SphereTriangles())
        {
            for (const Vector3f& direction : triangle.m_Corners)
                Vertex(x + radius * direction.x, y + radius * direction.y, z + radius * direction.z);
        }
        End();
        return;
    }
    // An unknown shape is only logged; no batch has been opened by then.
    NUVRA_LOG_AT("Unknown ImmediateShape", kLogModeError, 0);
}
} // namespace Nuvra
