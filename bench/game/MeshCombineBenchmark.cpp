// The mesh combiner's arithmetic over 200 pieces of 24 vertices (positions,
// normals, uv and 36 indices each) with their own matrices, against a plain
// loop that moves the same arrays into preallocated output the same way
// (points with the division by w, normals by the inverse-transpose and
// normalised, indices raised by the vertices before them).

#include "Game/Combat/Meshes/MeshCombineArrays.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
using NuvraEngine::Matrix4x4;
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;

// Times the game's mesh combiner against a hand-written loop on the same pieces. Pieces builds the
// shared input once: a single set of vertex arrays used by all pieces, plus one pair of matrices
// per piece. Both benchmarks prepare their containers outside the timed loop and merge everything
// on each iteration.
constexpr int kPieces = 200;
constexpr int kVertices = 24;
constexpr int kIndices = 36;

struct Source
{
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<int32_t> indices;
    std::vector<Matrix4x4> transforms;
    std::vector<Matrix4x4> normalMatrices;
};

Source& Pieces()
{
    static Source source = [] {
        Source s;
        for (int v = 0; v < kVertices; ++v)
        {
            s.vertices.emplace_back(0.1f * v, 0.5f - 0.05f * v, 0.02f * v);
            // The unit normals cycle through the x, y and z axes; vertex 4 gets (0, 1, 0).
            s.normals.emplace_back(v % 3 == 0 ? 1.0f : 0.0f, v % 3 == 1 ? 1.0f : 0.0f, v % 3 == 2 ? 1.0f : 0.0f);
            s.uv.emplace_back(0.04f * v, 1.0f - 0.04f * v);
        }
        // 7 and 24 share no factor, so the first 24 indices reach every vertex once, and the
        // modulo keeps all of them below kVertices: i = 5 gives 35 % 24 = 11.
        for (int i = 0; i < kIndices; ++i)
            s.indices.push_back((i * 7) % kVertices);
        for (int p = 0; p < kPieces; ++p)
        {
            Matrix4x4 m = Matrix4x4::Scale(Vector3(1.0f + 0.01f * p, 2.0f, 0.5f));
            m.m03 = static_cast<float>(p);
            m.m23 = -0.5f * static_cast<float>(p);
            // The inverse-transpose of a pure scale is the scale by its reciprocals, and the
            // translation does not matter for directions. At p = 100 the x scale is 2 here and 0.5
            // for normals. A change to the scale above needs the matching change here.
            Matrix4x4 n = Matrix4x4::Scale(Vector3(1.0f / (1.0f + 0.01f * p), 0.5f, 2.0f));
            s.transforms.push_back(m);
            s.normalMatrices.push_back(n);
        }
        return s;
    }();
    return source;
}

void MeshCombine_Nuvra(benchmark::State& state)
{
    Source& s = Pieces();
    // Filled before the loop so that only the merge is timed.
    std::vector<Game::MeshPiece> pieces(kPieces);
    for (int p = 0; p < kPieces; ++p)
    {
        pieces[p].vertexCount = kVertices;
        pieces[p].vertices = s.vertices;
        pieces[p].normals = s.normals;
        pieces[p].uv = s.uv;
        pieces[p].indices = s.indices;
        pieces[p].transform = s.transforms[p];
        pieces[p].normalMatrix = s.normalMatrices[p];
    }
    Game::CombinedArrays merged;
    std::string fault;
    for (auto _ : state)
    {
        Game::CombineArrays(pieces, false, merged, fault);
        benchmark::DoNotOptimize(merged.vertices.data());
    }
}

void MeshCombine_Plain(benchmark::State& state)
{
    Source& s = Pieces();
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<int32_t> indices;
    for (auto _ : state)
    {
        // Fresh output each time, as the combiner makes its arrays.
        vertices.assign(kPieces * kVertices, Vector3(0, 0, 0));
        normals.assign(kPieces * kVertices, Vector3(0, 0, 0));
        uv.assign(kPieces * kVertices, Vector2(0, 0));
        // Clearing keeps the capacity, so after the first pass the 7,200 push_backs no longer
        // reallocate; the assigns above likewise reuse their storage.
        indices.clear();
        for (int p = 0; p < kPieces; ++p)
        {
            // Raises the piece's local indices into the merged range: for piece 2 the offset is
            // 48, so index 5 becomes 53.
            const int offset = p * kVertices;
            for (int v = 0; v < kVertices; ++v)
            {
                vertices[offset + v] = s.transforms[p].MultiplyPoint(s.vertices[v]);
                // The scale changes a normal's length, so it is normalised again: the x normal of
                // piece 100 comes out 0.5 long before this.
                normals[offset + v] = Vector3::Normalize(s.normalMatrices[p].MultiplyVector(s.normals[v]));
                uv[offset + v] = s.uv[v];
            }
            for (int i = 0; i < kIndices; ++i)
                indices.push_back(s.indices[i] + offset);
        }
        benchmark::DoNotOptimize(vertices.data());
    }
}
} // namespace

BENCHMARK(MeshCombine_Nuvra)->Name("MeshCombine200x24/Nuvra")->Unit(benchmark::kMicrosecond);
BENCHMARK(MeshCombine_Plain)->Name("MeshCombine200x24/PlainLoop")->Unit(benchmark::kMicrosecond);
