/*
 * Builds a swept solid in three stages: BuildEdges pairs up the sides of the triangles,
 * FindBoundaryEdges keeps those with one triangle, and SweepEdges turns them into vertices,
 * texture coordinates and triangles. Sweep chains all three, while SweepEdges can also be called
 * with edges found earlier. Nothing is kept between calls. SweepEdges checks its input before it
 * allocates and writes to the target last, so an early return leaves the target unchanged.
 */
#include "Game/World/Geometry/MeshSweep.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <utility>
#include <vector>

namespace Game
{
using NuvraEngine::Matrix4x4;
using NuvraEngine::Mesh;
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;

namespace
{
constexpr int32_t kNoEdge = -1;

void LogSweepError(const char* text)
{
    NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(text));
}

// The edges while they are built: plain numbers, made managed at the end.
struct EdgeRecord
{
    int32_t m_Vertex[2];
    int32_t m_Face[2];
};
} // namespace

// Works in two passes, because neighbours with the same winding run along their shared edge in
// opposite directions: rising sides (lower index first) make the edges, falling sides then look
// for their partner. Triangles (0,1,2) and (2,1,3) make 0-1, 1-2 and 1-3 in the first pass; in the
// second, side 2-1 joins edge 1-2, while 2-0 and 3-2 become edges of their own. A side with two
// equal ends makes no edge.
System::ArrayOf<MeshEdge*>* MeshSweep::BuildEdges(int32_t vertexCount, System::ArrayOf<int32_t>* triangles)
{
    const int32_t indexCount = triangles != nullptr ? triangles->GetLength() : 0;
    // Whole triangles only: one or two leftover indices at the end are ignored.
    const int32_t triangleCount = indexCount / 3;
    const int32_t* indices = triangles != nullptr ? triangles->GetData() : nullptr;
    // Must come before the passes, which use the indices as positions in the table of first edges.
    for (int32_t k = 0; k < triangleCount * 3; ++k)
    {
        if (indices[k] < 0 || indices[k] >= vertexCount)
        {
            LogSweepError(kBadIndexError);
            return Nuvra::Vorpex::NewArray<MeshEdge*>(0);
        }
    }

    // Per vertex the first edge that starts there, then per edge the next
    // one of the same start vertex. A triangle can start up to two rising
    // edges, so the chain part gets room for three per triangle rather than
    // one: with fewer vertices than triangles (any closed mesh without split
    // vertices) one per triangle would run past the end.
    std::vector<int32_t> first(static_cast<size_t>(vertexCount) + 3 * static_cast<size_t>(triangleCount), kNoEdge);
    int32_t* next = first.data() + vertexCount;
    std::vector<EdgeRecord> edges;
    edges.reserve(static_cast<size_t>(triangleCount) * 3);

    for (int32_t a = 0; a < triangleCount; ++a)
    {
        // Starting at the third corner makes the three steps run 2 to 0, 0 to 1 and 1 to 2, so the
        // closing side needs no special case.
        int32_t i1 = indices[3 * a + 2];
        for (int32_t b = 0; b < 3; ++b)
        {
            const int32_t i2 = indices[3 * a + b];
            if (i1 < i2)
            {
                const int32_t e = static_cast<int32_t>(edges.size());
                edges.push_back(EdgeRecord{{i1, i2}, {a, a}});
                if (first[i1] == kNoEdge)
                    first[i1] = e;
                else
                {
                    // Appends at the tail, so the edges of one start vertex are searched in the
                    // order they were made.
                    int32_t last = first[i1];
                    while (next[last] != kNoEdge)
                        last = next[last];
                    next[last] = e;
                }
                next[e] = kNoEdge;
            }
            i1 = i2;
        }
    }

    for (int32_t a = 0; a < triangleCount; ++a)
    {
        int32_t i1 = indices[3 * a + 2];
        for (int32_t b = 0; b < 3; ++b)
        {
            const int32_t i2 = indices[3 * a + b];
            if (i1 > i2)
            {
                bool found = false;
                // The falling side i1 to i2 was stored by its neighbour as i2 to i1, so the search
                // starts at i2.
                for (int32_t e = first[i2]; e != kNoEdge; e = next[e])
                {
                    EdgeRecord& edge = edges[static_cast<size_t>(e)];
                    // Equal faces mean the edge still has a free side. A third triangle on the
                    // same edge finds none free and gets a record of its own.
                    if (edge.m_Vertex[1] == i1 && edge.m_Face[0] == edge.m_Face[1])
                    {
                        edge.m_Face[1] = a;
                        found = true;
                        break;
                    }
                }
                // Keeps the direction of its own triangle, which the side quads later rely on for
                // their winding. It is not chained, so no later side can pair with it.
                if (!found)
                    edges.push_back(EdgeRecord{{i1, i2}, {a, a}});
            }
            i1 = i2;
        }
    }

    System::ArrayOf<MeshEdge*>* result = Nuvra::Vorpex::NewArray<MeshEdge*>(static_cast<int32_t>(edges.size()));
    for (size_t e = 0; e < edges.size(); ++e)
    {
        MeshEdge* edge = MeshEdge::New(edges[e].m_Vertex[0], edges[e].m_Vertex[1], edges[e].m_Face[0]);
        (*edge->faceIndex)[1] = edges[e].m_Face[1];
        (*result)[static_cast<int32_t>(e)] = edge;
    }
    return result;
}

// The mesh must not be null; Sweep checks that first. The edges are counted before they are copied
// because the array is made at its final length.
System::ArrayOf<MeshEdge*>* MeshSweep::FindBoundaryEdges(Mesh* mesh)
{
    System::ArrayOf<MeshEdge*>* all = BuildEdges(mesh->get_vertexCount(), mesh->get_triangles());
    int32_t count = 0;
    for (int32_t e = 0; e < all->GetLength(); ++e)
        count += (*(*all)[e]->faceIndex)[0] == (*(*all)[e]->faceIndex)[1] ? 1 : 0;
    System::ArrayOf<MeshEdge*>* outline = Nuvra::Vorpex::NewArray<MeshEdge*>(count);
    int32_t at = 0;
    for (int32_t e = 0; e < all->GetLength(); ++e)
    {
        MeshEdge* edge = (*all)[e];
        if ((*edge->faceIndex)[0] == (*edge->faceIndex)[1])
            (*outline)[at++] = edge;
    }
    return outline;
}

void MeshSweep::Sweep(Mesh* source, Mesh* target, System::ArrayOf<Matrix4x4>* m, bool invertFaces)
{
    if (source == nullptr || target == nullptr)
    {
        LogSweepError(kMissingMeshError);
        return;
    }
    SweepEdges(source, target, m, FindBoundaryEdges(source), invertFaces);
}

// The caller's edges need not be outline edges: only their vertex indices are checked and used,
// never their faces.
void MeshSweep::SweepEdges(Mesh* source, Mesh* target, System::ArrayOf<Matrix4x4>* m,
                           System::ArrayOf<MeshEdge*>* edges, bool invertFaces)
{
    if (source == nullptr || target == nullptr || edges == nullptr)
    {
        LogSweepError(kMissingMeshError);
        return;
    }
    // The side's v runs i / (M - 1): one matrix would divide by zero and
    // sweep nothing anyway.
    const int32_t M = m != nullptr ? m->GetLength() : 0;
    if (M < 2)
    {
        LogSweepError(kTooFewMatricesError);
        return;
    }
    System::ArrayOf<Vector3>* sourceVertices = source->get_vertices();
    System::ArrayOf<Vector2>* sourceUvs = source->get_uv();
    System::ArrayOf<int32_t>* sourceTriangles = source->get_triangles();
    const int32_t V = sourceVertices != nullptr ? sourceVertices->GetLength() : 0;
    const int32_t T3 = sourceTriangles != nullptr ? sourceTriangles->GetLength() / 3 * 3 : 0;
    const int32_t E = edges->GetLength();
    for (int32_t k = 0; k < T3; ++k)
    {
        if ((*sourceTriangles)[k] < 0 || (*sourceTriangles)[k] >= V)
        {
            LogSweepError(kBadIndexError);
            return;
        }
    }
    for (int32_t k = 0; k < E; ++k)
    {
        MeshEdge* edge = (*edges)[k];
        if (edge == nullptr || (*edge->vertexIndex)[0] < 0 || (*edge->vertexIndex)[0] >= V ||
            (*edge->vertexIndex)[1] < 0 || (*edge->vertexIndex)[1] >= V)
        {
            LogSweepError(kBadIndexError);
            return;
        }
    }
    // A source without texture coordinates sweeps with zero ones.
    const bool hasUvs = sourceUvs != nullptr && sourceUvs->GetLength() >= V;
    auto uvOf = [&](int32_t vertex) { return hasUvs ? (*sourceUvs)[vertex] : Vector2(0.0f, 0.0f); };

    // Each edge gets two vertices of its own per matrix, and each cap a full copy of the source
    // vertices. One triangle swept through two matrices gives 2*3*2 + 2*3 = 18 vertices and 1*3*6
    // + 2*3 = 24 indices. As strips and caps share no vertices, the recalculated normals keep a
    // hard crease between them.
    System::ArrayOf<Vector3>* vertices = Nuvra::Vorpex::NewArray<Vector3>(2 * E * M + 2 * V);
    System::ArrayOf<Vector2>* uvs = Nuvra::Vorpex::NewArray<Vector2>(2 * E * M + 2 * V);
    System::ArrayOf<int32_t>* triangles = Nuvra::Vorpex::NewArray<int32_t>((M - 1) * E * 6 + 2 * T3);

    int32_t j = 0;
    for (int32_t i = 0; i < M; ++i)
    {
        const Matrix4x4& matrix = (*m)[i];
        // With five matrices v takes 0, 0.25, 0.5, 0.75 and 1: it follows the matrix's place in
        // the list, not the distance covered.
        const float v = static_cast<float>(i) / static_cast<float>(M - 1);
        for (int32_t k = 0; k < E; ++k)
        {
            MeshEdge* edge = (*edges)[k];
            for (int32_t side = 0; side < 2; ++side)
            {
                const int32_t vertex = (*edge->vertexIndex)[side];
                (*vertices)[j + side] = matrix.MultiplyPoint((*sourceVertices)[vertex]);
                (*uvs)[j + side] = Vector2(uvOf(vertex).x, v);
            }
            j += 2;
        }
    }

    // The caps lie behind all the rings: first the near copy, then the far one V vertices later.
    const int32_t base = 2 * E * M;
    const int32_t base2 = base + V;
    for (int32_t l = 0; l < V; ++l)
    {
        (*vertices)[base + l] = (*m)[0].MultiplyPoint((*sourceVertices)[l]);
        (*vertices)[base2 + l] = (*m)[M - 1].MultiplyPoint((*sourceVertices)[l]);
        (*uvs)[base + l] = uvOf(l);
        (*uvs)[base2 + l] = uvOf(l);
    }

    int32_t* out = triangles->GetData();
    for (int32_t s = 0; s < M - 1; ++s)
    {
        for (int32_t k = 0; k < E; ++k)
        {
            // c is the edge's first vertex in ring s and d the same vertex in the next ring. With
            // E = 3, s = 1 and k = 2, c is 10 and d is 16, giving triangles (10,16,11) and
            // (16,17,11) at index 30.
            const int32_t c = 2 * E * s + 2 * k;
            const int32_t d = 2 * E * (s + 1) + 2 * k;
            int32_t* quad = out + 6 * (E * s + k);
            quad[0] = c;
            quad[1] = d;
            quad[2] = c + 1;
            quad[3] = d;
            quad[4] = d + 1;
            quad[5] = c + 1;
        }
    }
    int32_t at = (M - 1) * E * 6;
    const int32_t* cap = sourceTriangles != nullptr ? sourceTriangles->GetData() : nullptr;
    for (int32_t t = 0; t < T3; t += 3)
    {
        // Only rotates the corners, so the near cap keeps the winding of the source.
        out[at++] = base + cap[t + 1];
        out[at++] = base + cap[t + 2];
        out[at++] = base + cap[t];
    }
    // The far cap faces the other way.
    for (int32_t t = 0; t < T3; t += 3)
    {
        out[at++] = base2 + cap[t];
        out[at++] = base2 + cap[t + 2];
        out[at++] = base2 + cap[t + 1];
    }
    if (invertFaces)
    {
        // Swapping two corners reverses a triangle's winding. It has to happen before the normals
        // are recalculated, so that they turn with the faces.
        for (int32_t t = 0; t + 2 < triangles->GetLength(); t += 3)
            std::swap(out[t], out[t + 1]);
    }

    // The old contents go first, and the vertices are set before the triangles that index into
    // them.
    target->Clear();
    target->set_name(Nuvra::Vorpex::NewString(kSweptMeshName));
    target->set_vertices(vertices);
    target->set_uv(uvs);
    target->set_triangles(triangles);
    target->RecalculateNormals();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::MeshSweep, "Game", "MeshSweep", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeAbstract | kTypeAttributeSealed)
VORPEX_END_CLASS()
