#pragma once
// The arithmetic of merging mesh pieces, over plain arrays: every piece's
// vertices moved by its matrix (as points, with the division by w), its
// normals and tangents by the inverse-transpose and normalised, its other
// channels copied, and its index list raised by the vertices before it.
// With strips the pieces' lists are joined by repeated indices; one empty
// list turns the whole call back to plain lists. A source channel longer
// than its piece's vertex count fails the call before anything is written,
// and every write is still checked against its destination.
//
//   MeshPiece cube{24, vertices, ..., indices, world, Matrix4x4::Transpose(Matrix4x4::Inverse(world))};
//   CombinedArrays merged;
//   std::string fault;
//   if (!CombineArrays(pieces, false, merged, fault)) ...

#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Game
{
struct MeshPiece
{
    int32_t vertexCount = 0;
    std::span<const NuvraEngine::Vector3> vertices;
    std::span<const NuvraEngine::Vector3> normals;
    std::span<const NuvraEngine::Vector4> tangents;
    std::span<const NuvraEngine::Vector2> uv;
    std::span<const NuvraEngine::Vector2> uv2;
    std::span<const NuvraEngine::Color> colors;
    std::span<const int32_t> indices;
    NuvraEngine::Matrix4x4 transform{};
    // transpose(inverse(transform)), for the normals and tangents.
    NuvraEngine::Matrix4x4 normalMatrix{};
};

struct CombinedArrays
{
    std::vector<NuvraEngine::Vector3> vertices;
    std::vector<NuvraEngine::Vector3> normals;
    std::vector<NuvraEngine::Vector4> tangents;
    std::vector<NuvraEngine::Vector2> uv;
    std::vector<NuvraEngine::Vector2> uv2;
    std::vector<NuvraEngine::Color> colors;
    // The plain index list, or the joined strip when strips is true.
    std::vector<int32_t> indices;
    bool strips = false;
};

// False (with the fault, `out` untouched) when a channel would overrun;
// otherwise `out` holds the merged arrays, reusing its storage.
bool CombineArrays(std::span<const MeshPiece> pieces, bool generateStrips, CombinedArrays& out, std::string& fault);
} // namespace Game
