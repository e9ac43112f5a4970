#pragma once
// CompressedMesh: a mesh's geometry quantised into packed bit vectors, the
// stored form of meshes with a compression level. Positions, texture
// coordinates, normal and tangent x and y, and colours are quantised floats;
// normal and tangent z (and tangent w) keep only their signs; bone weights
// become integers 0-31 summing to 31 per vertex; indices are packed ints.
//
//   CompressedMesh stored;
//   stored.Compress(mesh, GetMeshCompressionBits(2));
//   ...
//   if (!stored.Decompress(mesh)) ...          // "Corrupt compressed mesh", mesh untouched
//
// Stored records come from files: Decompress checks every stream against its
// bytes and the weight walk against the vertex count before it changes the
// mesh.

#include "Runtime/Serialize/PackedBitVector.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class Mesh;

// Requested bit sizes of one compression level.
struct MeshCompressionBits
{
    int32_t positions;
    int32_t normals;
    int32_t uvs;
    int32_t colors;
};
// The bit sizes of a level; levels above the highest use the highest's.
MeshCompressionBits GetMeshCompressionBits(int32_t level);

struct CompressedMesh
{
    static constexpr const char* kTypeName = "CompressedMesh";

    PackedFloatVector m_Vertices;
    PackedFloatVector m_UV;
    PackedFloatVector m_Normals;
    PackedIntVector m_NormalSigns;
    PackedFloatVector m_Tangents;
    PackedIntVector m_TangentSigns;
    PackedFloatVector m_FloatColors;
    PackedIntVector m_Weights;
    PackedIntVector m_BoneIndices;
    PackedIntVector m_Triangles;
    // Four bits per texture-coordinate channel: bit 2 present, bits 0-1 the
    // dimension minus 1.
    uint32_t m_UVInfo = 0;

    // Fills this (empty) record from the mesh.
    void Compress(const Mesh& mesh, const MeshCompressionBits& bits);
    // Every stream empty and m_UVInfo 0, as a new record, with the streams'
    // storage kept for the next fill.
    void Clear();
    // The item counts agree with each other.
    bool IsValid() const;
    // Rebuilds the mesh's indices, vertices and skin; false (error logged,
    // mesh unchanged) for a record that does not hold together.
    bool Decompress(Mesh& mesh) const;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Vertices, "m_Vertices");
        transfer.Transfer(m_UV, "m_UV");
        transfer.Transfer(m_Normals, "m_Normals");
        transfer.Transfer(m_Tangents, "m_Tangents");
        transfer.Transfer(m_Weights, "m_Weights");
        transfer.Transfer(m_NormalSigns, "m_NormalSigns");
        transfer.Transfer(m_TangentSigns, "m_TangentSigns");
        transfer.Transfer(m_FloatColors, "m_FloatColors");
        transfer.Transfer(m_BoneIndices, "m_BoneIndices");
        transfer.Transfer(m_Triangles, "m_Triangles");
        transfer.Transfer(m_UVInfo, "m_UVInfo");
    }
};

// The record a mesh reads its stored streams into. One record is kept from
// each read for the next one (on any thread) with its streams' storage, so a
// read after the first neither allocates the streams again nor touches fresh
// pages; a record whose storage passes kMaxKeptBytes is freed instead.
//
//   CompressedMeshReadRecord record;      // empty, as a new CompressedMesh
//   transfer.Transfer(record.Get(), "m_CompressedMesh");
//   record.Get().Decompress(mesh);
class CompressedMeshReadRecord
{
public:
    static constexpr size_t kMaxKeptBytes = size_t(16) << 20;

    CompressedMeshReadRecord();
    ~CompressedMeshReadRecord();
    CompressedMeshReadRecord(const CompressedMeshReadRecord&) = delete;
    CompressedMeshReadRecord& operator=(const CompressedMeshReadRecord&) = delete;

    CompressedMesh& Get() { return *m_Record; }
    // Whether this read got the record an earlier read left.
    bool IsKeptRecord() const { return m_WasKept; }
    // Frees the kept record, if any (at clean-up).
    static void ReleaseKept();

private:
    CompressedMesh* m_Record;
    bool m_WasKept;
    CompressedMesh m_Unkept;
};
} // namespace Nuvra
