/*
 * Builds a cube and a finely divided unit sphere as plain triangle lists and uploads each to a
 * vertex buffer on first use. The sphere starts as an octahedron, is subdivided evenly, and then
 * gets extra triangles near y = 0. The buffers live in file statics until ReleaseSkyboxMeshes,
 * after which the next getter call builds them anew. The sphere's vertex count is known only once
 * GetSkyboxSphere has run, so fetch the buffer before the count.
 */
#include "Runtime/Camera/SkyboxMeshes.h"

#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Meshes/VertexData.h"

#include <cmath>

namespace Nuvra
{
namespace
{
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// Position, colour and the first texture coordinate.
constexpr uint32_t kSkyboxChannels = 0x0D;

VertexBuffer* s_Cube = nullptr;
VertexBuffer* s_Sphere = nullptr;
int32_t s_SphereVertexCount = 0;

// A zero vector comes back unchanged, which avoids a division by zero.
Vector3f Normalized(const Vector3f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? Vector3f(v.x / length, v.y / length, v.z / length) : v;
}

// Normalising lifts the midpoint from the chord onto the unit sphere: (1, 0, 0) and (0, 1, 0) give
// about (0.707, 0.707, 0).
Vector3f Midpoint(const Vector3f& a, const Vector3f& b)
{
    return Normalized(Vector3f((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f));
}

float Distance(const Vector3f& a, const Vector3f& b)
{
    const Vector3f d(a.x - b.x, a.y - b.y, a.z - b.z);
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

void AddTriangle(dynamic_array<Vector3f>& out, const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
}

// Each level cuts every triangle into four, so 8 triangles become 8 * 4 * 4 * 4 = 512, or 1536
// unshared vertices.
dynamic_array<Vector3f> SubdividedOctahedron()
{
    static const float kOctahedron[8][3][3] = {
        {{0, 1, 0}, {0, 0, -1}, {1, 0, 0}},  {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 1, 0}, {0, 0, 1}, {-1, 0, 0}},  {{0, 1, 0}, {-1, 0, 0}, {0, 0, -1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, -1, 0}, {-1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, -1}, {-1, 0, 0}},
    };
    dynamic_array<Vector3f> triangles(kMemTempAlloc);
    triangles.reserve(24);
    for (const auto& t : kOctahedron)
        for (const auto& v : t)
            triangles.push_back(Normalized(Vector3f(v[0], v[1], v[2])));
    for (int level = 0; level < 3; ++level)
    {
        dynamic_array<Vector3f> next(kMemTempAlloc);
        next.reserve(triangles.size() * 4);
        for (size_t i = 0; i < triangles.size(); i += 3)
        {
            const Vector3f &p = triangles[i], &q = triangles[i + 1], &r = triangles[i + 2];
            const Vector3f pq = Midpoint(p, q), qr = Midpoint(q, r), pr = Midpoint(p, r);
            // The three corner triangles and the middle one all keep the winding of p, q, r, so
            // the faces still point the same way after each level.
            AddTriangle(next, p, pq, pr);
            AddTriangle(next, pq, q, qr);
            AddTriangle(next, qr, pr, pq);
            AddTriangle(next, r, pr, qr);
        }
        triangles = std::move(next);
    }
    return triangles;
}

// Splits every triangle that lies within |y| <= threshold into three.
void RefineBand(dynamic_array<Vector3f>& triangles, float threshold)
{
    dynamic_array<Vector3f> next(kMemTempAlloc);
    next.reserve(triangles.size() * 2);
    for (size_t i = 0; i < triangles.size(); i += 3)
    {
        const Vector3f &p = triangles[i], &q = triangles[i + 1], &r = triangles[i + 2];
        // The largest |y| decides, so a triangle with even one corner outside the band is copied
        // whole.
        if (std::max(std::fabs(p.y), std::max(std::fabs(q.y), std::fabs(r.y))) > threshold)
        {
            AddTriangle(next, p, q, r);
            continue;
        }
        // Finds the edge whose ends differ least in height. That edge, a to b, stays whole and the
        // other two, which meet at h, are halved. For heights 0, 0.1 and 0.4 the differences are
        // 0.1, 0.3 and 0.4, so h is r. A tie for the smallest goes to the last case. Each case
        // only rotates p, q, r, which keeps the winding.
        const float pq = std::fabs(p.y - q.y), qr = std::fabs(q.y - r.y), pr = std::fabs(p.y - r.y);
        Vector3f h, a, b;
        if (pq < qr && pq < pr)
        {
            h = r;
            a = p;
            b = q;
        }
        else if (qr < pq && qr < pr)
        {
            h = p;
            a = q;
            b = r;
        }
        else
        {
            h = q;
            a = r;
            b = p;
        }
        const Vector3f ma = Midpoint(h, a), mb = Midpoint(h, b);
        AddTriangle(next, h, ma, mb);
        // Below the tip, a four-sided piece ma, a, b, mb remains. It is cut along its shorter
        // diagonal, which avoids the thinner triangles.
        if (Distance(mb, a) > Distance(ma, b))
        {
            AddTriangle(next, ma, a, b);
            AddTriangle(next, mb, ma, b);
        }
        else
        {
            AddTriangle(next, mb, ma, a);
            AddTriangle(next, mb, a, b);
        }
    }
    triangles = std::move(next);
}

// The position doubles as the three-component texture coordinate, since a point on the unit sphere
// is also its direction from the centre.
void ToSphereVertices(const dynamic_array<Vector3f>& positions, dynamic_array<SkyboxSphereVertex>& out)
{
    out.clear();
    out.reserve(positions.size());
    for (const Vector3f& p : positions)
        out.push_back(SkyboxSphereVertex{p, kWhite, p});
}

// Cube and sphere differ only in the size of the texture coordinate, 2 or 3 components. The
// default table is copied before the change, so other users of it are not affected. The layout
// must match the vertex struct that was uploaded.
VertexDeclaration* Declaration(int32_t texCoordDimension)
{
    VertexChannelsLayout layout{};
    ChannelFormatTable formats = kDefaultChannelFormats;
    formats.channels[kShaderChannelTexCoord0].dimension = static_cast<uint8_t>(texCoordDimension);
    BuildSingleStreamChannels(kSkyboxChannels, formats, layout.m_Channels);
    return GetGfxDevice().GetVertexDeclaration(layout);
}

// Answers null when the device creates no buffer. The getters store that null, so their next call
// tries again.
VertexBuffer* Upload(const void* data, uint32_t bytes)
{
    GfxDevice& device = GetGfxDevice();
    VertexBuffer* buffer = device.CreateVertexBuffer();
    if (buffer != nullptr)
        device.UpdateBuffer(buffer, 0, 0, bytes, data, 0);
    return buffer;
}
} // namespace

void BuildSkyboxCubeVertices(SkyboxCubeVertex out[kSkyboxCubeVertexCount])
{
    // Per face the corners with their texture coordinates; the triangles
    // are (1, 2, 3) and (1, 3, 4).
    static const float kFaces[6][4][5] = {
        {{-1, 1, 1, 0, 1}, {1, 1, 1, 1, 1}, {1, -1, 1, 1, 0}, {-1, -1, 1, 0, 0}},
        {{1, 1, -1, 0, 1}, {-1, 1, -1, 1, 1}, {-1, -1, -1, 1, 0}, {1, -1, -1, 0, 0}},
        {{1, 1, 1, 0, 1}, {1, 1, -1, 1, 1}, {1, -1, -1, 1, 0}, {1, -1, 1, 0, 0}},
        {{-1, 1, -1, 0, 1}, {-1, 1, 1, 1, 1}, {-1, -1, 1, 1, 0}, {-1, -1, -1, 0, 0}},
        {{-1, 1, -1, 0, 1}, {1, 1, -1, 1, 1}, {1, 1, 1, 1, 0}, {-1, 1, 1, 0, 0}},
        {{-1, -1, 1, 0, 1}, {1, -1, 1, 1, 1}, {1, -1, -1, 1, 0}, {-1, -1, -1, 0, 0}},
    };
    static const int kCorners[6] = {0, 1, 2, 0, 2, 3};
    for (int face = 0; face < 6; ++face)
        for (int i = 0; i < 6; ++i)
        {
            const float* c = kFaces[face][kCorners[i]];
            // Writes 36 vertices, six per face, with two corners of each face repeated. Vertex 15
            // is face 2, entry 3, which is corner 0 again as the start of the second triangle.
            out[face * 6 + i] = SkyboxCubeVertex{Vector3f(c[0], c[1], c[2]), kWhite, Vector2f(c[3], c[4])};
        }
}

void BuildSkyboxSphereBase(dynamic_array<SkyboxSphereVertex>& out)
{
    ToSphereVertices(SubdividedOctahedron(), out);
}

void BuildSkyboxSphere(dynamic_array<SkyboxSphereVertex>& out)
{
    dynamic_array<Vector3f> triangles = SubdividedOctahedron();
    // The wide band goes first and the narrow one then works on its output, so triangles close to
    // y = 0 can be cut twice, into up to nine pieces.
    RefineBand(triangles, 0.5f);
    RefineBand(triangles, 0.25f);
    ToSphereVertices(triangles, out);
}

VertexBuffer* GetSkyboxCube()
{
    if (s_Cube == nullptr)
    {
        SkyboxCubeVertex vertices[kSkyboxCubeVertexCount];
        BuildSkyboxCubeVertices(vertices);
        s_Cube = Upload(vertices, sizeof(vertices));
    }
    return s_Cube;
}

VertexDeclaration* GetSkyboxCubeFormat()
{
    return Declaration(2);
}

VertexBuffer* GetSkyboxSphere()
{
    if (s_Sphere == nullptr)
    {
        dynamic_array<SkyboxSphereVertex> vertices(kMemTempAlloc);
        BuildSkyboxSphere(vertices);
        // Stored together with the upload because the vertex array is gone after this block.
        s_SphereVertexCount = static_cast<int32_t>(vertices.size());
        s_Sphere = Upload(vertices.data(), static_cast<uint32_t>(vertices.size() * sizeof(SkyboxSphereVertex)));
    }
    return s_Sphere;
}

// Zero until the sphere is first built. Releasing the meshes leaves the number as it was.
int32_t GetSkyboxSphereVertexCount()
{
    return s_SphereVertexCount;
}

VertexDeclaration* GetSkyboxSphereFormat()
{
    return Declaration(3);
}

void ReleaseSkyboxMeshes()
{
    // Without a device there is nothing to delete the buffers through, so the pointers are just
    // dropped. Clearing them in both cases makes a second call harmless and keeps the getters from
    // returning deleted buffers.
    if (!HasGfxDevice())
    {
        s_Cube = nullptr;
        s_Sphere = nullptr;
        return;
    }
    if (s_Cube != nullptr)
        GetGfxDevice().DeleteBuffer(s_Cube);
    if (s_Sphere != nullptr)
        GetGfxDevice().DeleteBuffer(s_Sphere);
    s_Cube = nullptr;
    s_Sphere = nullptr;
}
} // namespace Nuvra
