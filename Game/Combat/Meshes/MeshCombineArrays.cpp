/*
 * Merges mesh pieces in four passes: count the vertices and strip length, check every channel
 * against its piece, size and fill the vertex channels, then join the index lists. The check comes
 * before the first write to the output, which is what keeps a refused call free of side effects.
 * Vertices and indices both advance by a piece's vertexCount, so a raised index always meets the
 * vertices of its own piece.
 */
#include "Game/Combat/Meshes/MeshCombineArrays.h"

#include <utility>

namespace Game
{
namespace
{
using NuvraEngine::Vector3;
using NuvraEngine::Vector4;

// Copies one channel of every piece at its vertex offset; false when a
// source is longer than the room its piece has.
template <class T, class Transform>
bool CopyChannel(std::span<const MeshPiece> pieces, std::span<const T> MeshPiece::*channel, std::vector<T>& out,
                 const char* name, std::string& fault, Transform&& transform)
{
    // Where the current piece starts in the merged channel: with pieces of 24 and 10 vertices the
    // second starts at 24.
    size_t offset = 0;
    for (const MeshPiece& piece : pieces)
    {
        const std::span<const T> source = piece.*channel;
        // Two limits: the room of the piece itself, so it cannot spill into its neighbour, and the
        // end of the destination.
        if (source.size() > static_cast<size_t>(piece.vertexCount) || offset + source.size() > out.size())
        {
            fault = std::string("the ") + name + " channel of a piece holds " + std::to_string(source.size()) +
                    " elements for " + std::to_string(piece.vertexCount) + " vertices";
            return false;
        }
        // The transform gets the piece as well as the value, since the matrices belong to the
        // piece.
        for (size_t i = 0; i < source.size(); ++i)
            out[offset + i] = transform(piece, source[i]);
        // Steps by the vertex count and not by the source's length. A piece without normals still
        // takes up its room, which keeps its zeros, and later pieces stay aligned.
        offset += static_cast<size_t>(piece.vertexCount);
    }
    return true;
}

// The transform for channels that are copied as they are.
template <class T>
T Same(const MeshPiece&, T value)
{
    return value;
}
} // namespace

bool CombineArrays(std::span<const MeshPiece> pieces, bool generateStrips, CombinedArrays& out, std::string& fault)
{
    // Counting: a strip grows by the joints between pieces (3 after an odd
    // length, 2 after an even one); one empty list ends the strips.
    size_t vertexCount = 0;
    // Length of the joined strip, used only to reserve storage. Strips of 5 and 4 indices need 5 +
    // 3 + 4 = 12; strips of 4 and 4 need 4 + 2 + 4 = 10.
    size_t stripCount = 0;
    for (const MeshPiece& piece : pieces)
        vertexCount += static_cast<size_t>(piece.vertexCount);
    for (const MeshPiece& piece : pieces)
    {
        if (!generateStrips)
            break;
        // A strip cannot be joined through an empty list, so strips go off for all pieces,
        // including those already counted. The partial stripCount is then ignored.
        if (piece.indices.empty())
        {
            generateStrips = false;
            break;
        }
        if (stripCount != 0)
            stripCount += stripCount % 2 == 1 ? 3 : 2;
        stripCount += piece.indices.size();
    }

    // Every source channel must fit its piece before anything is written,
    // so a refused call leaves the caller's arrays as they were.
    for (const MeshPiece& piece : pieces)
    {
        const size_t room = static_cast<size_t>(piece.vertexCount);
        const std::pair<const char*, size_t> channels[] = {
            {"vertex", piece.vertices.size()}, {"normal", piece.normals.size()}, {"tangent", piece.tangents.size()},
            {"uv", piece.uv.size()},           {"uv2", piece.uv2.size()},         {"colour", piece.colors.size()},
        };
        // Only a channel that is too long is refused; a shorter or empty one passes and leaves
        // zeros in the merged channel.
        for (const auto& [name, size] : channels)
            if (size > room)
            {
                fault = std::string("the ") + name + " channel of a piece holds " + std::to_string(size) +
                        " elements for " + std::to_string(piece.vertexCount) + " vertices";
                return false;
            }
    }

    // The output reuses the caller's storage; new elements hold zeros.
    CombinedArrays& merged = out;
    // Stores the mode really used, which is false when an empty list cancelled the strips; callers
    // must read this and not their own argument.
    merged.strips = generateStrips;
    // assign also overwrites elements kept from an earlier call, so old values cannot show through
    // where a piece lacks a channel.
    merged.vertices.assign(vertexCount, Vector3(0.0f, 0.0f, 0.0f));
    merged.normals.assign(vertexCount, Vector3(0.0f, 0.0f, 0.0f));
    merged.tangents.assign(vertexCount, Vector4(0.0f, 0.0f, 0.0f, 0.0f));
    merged.uv.assign(vertexCount, NuvraEngine::Vector2(0.0f, 0.0f));
    merged.uv2.assign(vertexCount, NuvraEngine::Vector2(0.0f, 0.0f));
    merged.colors.assign(vertexCount, NuvraEngine::Color(0.0f, 0.0f, 0.0f, 0.0f));

    // The copies still check every write against its destination.
    const bool copied =
        CopyChannel(pieces, &MeshPiece::vertices, merged.vertices, "vertex", fault,
                    [](const MeshPiece& piece, Vector3 v) { return piece.transform.MultiplyPoint(v); }) &&
        CopyChannel(pieces, &MeshPiece::normals, merged.normals, "normal", fault,
                    [](const MeshPiece& piece, Vector3 n) {
                        // A scale in the matrix changes the length of a normal, so it is brought
                        // back to unit length.
                        return Vector3::Normalize(piece.normalMatrix.MultiplyVector(n));
                    }) &&
        CopyChannel(pieces, &MeshPiece::tangents, merged.tangents, "tangent", fault,
                    [](const MeshPiece& piece, Vector4 t) {
                        // Only x, y and z are a direction; w passes through unchanged.
                        const Vector3 d = Vector3::Normalize(piece.normalMatrix.MultiplyVector(Vector3(t.x, t.y, t.z)));
                        return Vector4(d.x, d.y, d.z, t.w);
                    }) &&
        CopyChannel(pieces, &MeshPiece::uv, merged.uv, "uv", fault, Same<NuvraEngine::Vector2>) &&
        CopyChannel(pieces, &MeshPiece::uv2, merged.uv2, "uv2", fault, Same<NuvraEngine::Vector2>) &&
        CopyChannel(pieces, &MeshPiece::colors, merged.colors, "colour", fault, Same<NuvraEngine::Color>);
    if (!copied)
        return false;

    int32_t vertexOffset = 0;
    // Must be empty before the join, because an empty list is how the loop below recognises the
    // first piece, which gets no joint.
    merged.indices.clear();
    size_t indexCount = 0;
    for (const MeshPiece& piece : pieces)
        indexCount += piece.indices.size();
    merged.indices.reserve(generateStrips ? stripCount : indexCount);
    for (const MeshPiece& piece : pieces)
    {
        if (generateStrips && !piece.indices.empty() && !merged.indices.empty())
        {
            const int32_t last = merged.indices.back();
            const int32_t first = piece.indices[0] + vertexOffset;
            // Taken before the joint is added, since each push changes the parity. The joint
            // brings the next strip to an even position, which keeps its winding, as triangles in
            // a strip alternate. Strip 0 1 2 followed by another 0 1 2 at offset 3 becomes 0 1 2 2
            // 3 3 3 4 5: the second starts at position 6, and the triangles across the joint have
            // no area.
            const bool odd = merged.indices.size() % 2 == 1;
            merged.indices.push_back(last);
            merged.indices.push_back(first);
            if (odd)
                merged.indices.push_back(first);
        }
        for (int32_t index : piece.indices)
            merged.indices.push_back(index + vertexOffset);
        // Raised after the piece's indices are written: behind a piece of 24 vertices, index 5
        // becomes 29.
        vertexOffset += piece.vertexCount;
    }
    return true;
}
} // namespace Game
