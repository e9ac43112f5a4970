/*
 * Builds a mesh from a JSON object of vertex arrays, indices and sub-mesh ranges.
 * BuildMeshGeometry first reads everything into flat local vectors and checks it, and only then
 * clears and fills the mesh, so bad input leaves the mesh untouched; the one later failure is the
 * mesh refusing its indices. The checks build on each other: the number of vertices fixes the
 * length of the other vertex arrays and bounds the indices, and the number of indices bounds the
 * sub-mesh ranges.
 */
#include "Tools/DataWriter/MeshGeometry.h"

#include "Runtime/Meshes/Mesh.h"
#include "Tools/DataWriter/ObjectBuilders.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

namespace Nuvra::DataWriter
{
namespace
{
using nlohmann::json;

struct TopologyName
{
    const char* name;
    MeshTopology topology;
};
// Names are matched exactly, case included. A new entry also has to be added to the error text of
// the topology check and, if it takes its indices in groups, to the check for multiples.
constexpr TopologyName kTopologies[] = {
    {"Triangles", kMeshTopologyTriangles}, {"TriangleStrip", kMeshTopologyTriangleStrip},
    {"Quads", kMeshTopologyQuads},         {"Lines", kMeshTopologyLines},
    {"LineStrip", kMeshTopologyLineStrip}, {"Points", kMeshTopologyPoints},
};

// Appends to the path, so it may run only once per failure; callers return its false straight
// away.
bool Fail(std::string& path, const std::string& field, std::string& error, std::string message)
{
    path += field;
    error = std::move(message);
    return false;
}

// A per-vertex array of records of numbers into flat floats; dimension 0
// takes whatever the first entry has (1 to 4), otherwise exactly that many.
bool ReadRecords(const json& geometry, const char* key, uint32_t vertexCount, int& dimension,
                 std::vector<float>& out, std::string& path, std::string& error)
{
    const auto found = geometry.find(key);
    // A missing key is no error: out stays empty, which the caller later reads as "not given", and
    // dimension keeps its value.
    if (found == geometry.end())
        return true;
    const std::string field = std::string(".") + key;
    if (!found->is_array())
        return Fail(path, field, error, "expects an array with one entry per vertex");
    if (found->size() != vertexCount)
        return Fail(path, field, error,
                    "holds " + std::to_string(found->size()) + " entries for " + std::to_string(vertexCount) + " vertices");
    for (size_t i = 0; i < found->size(); ++i)
    {
        const json& entry = (*found)[i];
        const std::string at = field + "[" + std::to_string(i) + "]";
        // The first entry settles the size for the whole array. If "uv0" starts with [0, 1],
        // dimension becomes 2 and a later [0, 0, 1] is refused.
        if (dimension == 0 && entry.is_array() && entry.size() >= 1 && entry.size() <= 4)
            dimension = static_cast<int>(entry.size());
        if (!entry.is_array() || static_cast<int>(entry.size()) != dimension)
            return Fail(path, at, error, "expects " + std::to_string(dimension == 0 ? 2 : dimension) + " numbers");
        for (const json& number : entry)
        {
            if (!number.is_number())
                return Fail(path, at, error, "expects numbers");
            // The numbers go in back to back, so entry i starts at i * dimension. The casts to
            // vector types in BuildMeshGeometry rely on this.
            out.push_back(number.get<float>());
        }
    }
    return true;
}

bool ReadUnsigned(const json& value, uint32_t& out)
{
    // Parsed non-negative integers are unsigned, while a JSON value made in code from an int is
    // signed; both are taken. Negative numbers and floats such as 1.0 are refused.
    if (!value.is_number_unsigned() && !(value.is_number_integer() && value.get<int64_t>() >= 0))
        return false;
    const uint64_t number = value.get<uint64_t>();
    // Without this test 4294967296 would wrap to 0 in the cast and pass for a valid index.
    if (number > UINT32_MAX)
        return false;
    out = static_cast<uint32_t>(number);
    return true;
}
} // namespace

bool BuildMeshGeometry(Object& object, const json& geometry, std::string& path, std::string& error)
{
    // The cast is unchecked and rests on this builder being registered under the Mesh class ID.
    Mesh& mesh = static_cast<Mesh&>(object);
    if (!geometry.is_object())
        return Fail(path, "", error, "expects an object of vertex arrays and indices");
    // Unknown keys are refused, so a misspelt "normal" is reported instead of giving a mesh that
    // lacks its normals.
    for (const auto& entry : geometry.items())
    {
        static const char* const kKeys[] = {"vertices", "normals", "tangents", "colors", "uv0", "uv1",
                                            "uv2",      "uv3",     "indices",  "subMeshes", "compression"};
        if (std::find_if(std::begin(kKeys), std::end(kKeys), [&](const char* key) { return entry.key() == key; }) ==
            std::end(kKeys))
            return Fail(path, "." + entry.key(), error, "is no geometry key");
    }

    const auto vertices = geometry.find("vertices");
    if (vertices == geometry.end() || !vertices->is_array())
        return Fail(path, ".vertices", error, "expects an array of [x, y, z] positions");
    // Tested before the cast to 32 bits and before any array is read, so an oversized list costs
    // no copying.
    if (vertices->size() > Mesh::kMaxVertexCount)
        return Fail(path, ".vertices", error, "holds more than " + std::to_string(Mesh::kMaxVertexCount) + " vertices");
    const uint32_t vertexCount = static_cast<uint32_t>(vertices->size());

    // Passed by reference, but ReadRecords changes a dimension only when it is 0, so these stay
    // fixed.
    int positionSize = 3, normalSize = 3, tangentSize = 4, colorSize = 4;
    std::vector<float> positions, normals, tangents, colors;
    if (!ReadRecords(geometry, "vertices", vertexCount, positionSize, positions, path, error) ||
        !ReadRecords(geometry, "normals", vertexCount, normalSize, normals, path, error) ||
        !ReadRecords(geometry, "tangents", vertexCount, tangentSize, tangents, path, error) ||
        !ReadRecords(geometry, "colors", vertexCount, colorSize, colors, path, error))
        return false;
    // 0 lets each UV set choose its own size from its first entry, independent of the other sets.
    int uvSizes[4] = {0, 0, 0, 0};
    std::vector<float> uvs[4];
    for (int set = 0; set < 4; ++set)
    {
        const std::string key = "uv" + std::to_string(set);
        if (!ReadRecords(geometry, key.c_str(), vertexCount, uvSizes[set], uvs[set], path, error))
            return false;
    }

    std::vector<uint32_t> indices;
    if (const auto list = geometry.find("indices"); list != geometry.end())
    {
        if (!list->is_array())
            return Fail(path, ".indices", error, "expects an array of vertex indices");
        for (size_t i = 0; i < list->size(); ++i)
        {
            uint32_t index = 0;
            const std::string at = ".indices[" + std::to_string(i) + "]";
            if (!ReadUnsigned((*list)[i], index))
                return Fail(path, at, error, "expects a vertex index");
            // With 4 vertices the indices 0 to 3 pass. With no vertices every index is refused, so
            // the index list can only be empty.
            if (index >= vertexCount)
                return Fail(path, at, error,
                            "index " + std::to_string(index) + " is past the " + std::to_string(vertexCount) + " vertices");
            indices.push_back(index);
        }
    }

    struct Range
    {
        // First position in the index list, not a vertex number; the range covers start up to, but
        // not including, start + count.
        uint32_t start = 0;
        uint32_t count = 0;
        MeshTopology topology = kMeshTopologyTriangles;
    };
    // Holds at least one range in every case: an empty "subMeshes" is refused, and without the key
    // a single triangle range covers all indices, even when there are none.
    std::vector<Range> ranges;
    if (const auto subMeshes = geometry.find("subMeshes"); subMeshes != geometry.end())
    {
        if (!subMeshes->is_array() || subMeshes->empty())
            return Fail(path, ".subMeshes", error, "expects an array of {\"start\", \"count\", \"topology\"}");
        for (size_t s = 0; s < subMeshes->size(); ++s)
        {
            const json& entry = (*subMeshes)[s];
            const std::string at = ".subMeshes[" + std::to_string(s) + "]";
            Range range;
            // The contains tests must come first, as the library's operator[] on a const object
            // requires the key to exist.
            if (!entry.is_object() || !entry.contains("start") || !entry.contains("count") ||
                !ReadUnsigned(entry["start"], range.start) || !ReadUnsigned(entry["count"], range.count))
                return Fail(path, at, error, "expects {\"start\": n, \"count\": n, \"topology\": name}");
            // Added in 64 bits, since a start of 4294967295 with a count of 2 would wrap to 1 in
            // 32 bits and pass. A range may end exactly at the list's end: start 3 and count 3 fit
            // 6 indices.
            if (uint64_t(range.start) + range.count > indices.size())
                return Fail(path, at, error,
                            "indices " + std::to_string(range.start) + " to " +
                                std::to_string(uint64_t(range.start) + range.count) + " are past the " +
                                std::to_string(indices.size()) + " indices");
            if (const auto topology = entry.find("topology"); topology != entry.end())
            {
                // A topology that is not a string matches no name and gets the same error as an
                // unknown name. Without the key the range stays a triangle list.
                const auto known = std::find_if(std::begin(kTopologies), std::end(kTopologies),
                                                [&](const TopologyName& name)
                                                { return topology->is_string() && *topology == name.name; });
                if (known == std::end(kTopologies))
                    return Fail(path, at + ".topology", error,
                                "expects Triangles, TriangleStrip, Quads, Lines, LineStrip or Points");
                range.topology = known->topology;
            }
            ranges.push_back(range);
        }
    }
    else
        ranges.push_back(Range{0, static_cast<uint32_t>(indices.size()), kMeshTopologyTriangles});
    for (size_t s = 0; s < ranges.size(); ++s)
    {
        // Triangles need whole groups of 3 and quads of 4: a triangle range of 7 indices leaves 1
        // over and is refused. The other topologies get 1, which lets any count through, and a
        // count of 0 passes for all.
        const uint32_t per = ranges[s].topology == kMeshTopologyTriangles ? 3 : ranges[s].topology == kMeshTopologyQuads ? 4 : 1;
        // The path names the sub-mesh's count if the content gave ranges, and the index list if
        // the range was implied.
        if (ranges[s].count % per != 0)
            return Fail(path, geometry.contains("subMeshes") ? ".subMeshes[" + std::to_string(s) + "].count" : ".indices",
                        error, "takes a multiple of " + std::to_string(per) + " indices");
    }

    uint32_t compression = 0;
    if (const auto level = geometry.find("compression"); level != geometry.end())
    {
        if (!ReadUnsigned(*level, compression) || compression > 3)
            return Fail(path, ".compression", error, "expects 0 (plain) to 3 (smallest)");
    }

    // The mesh changes from here on, so checks of the content belong above this line.
    mesh.Clear(false);
    // Reads the flat floats as records of three: two vertices are x0 y0 z0 x1 y1 z1. This needs
    // the position size of 3 enforced above, just as tangents and colours need their 4.
    mesh.SetVertices(reinterpret_cast<const Vector3f*>(positions.data()), vertexCount);
    // Empty means that the key was not given or that there are no vertices; the channel is then
    // not set at all.
    if (!normals.empty())
        mesh.SetNormals(reinterpret_cast<const Vector3f*>(normals.data()), vertexCount);
    if (!tangents.empty())
        mesh.SetTangents(reinterpret_cast<const Vector4f*>(tangents.data()), vertexCount);
    if (!colors.empty())
        mesh.SetColors(reinterpret_cast<const ColorRGBA*>(colors.data()), vertexCount);
    for (int set = 0; set < 4; ++set)
        if (!uvs[set].empty())
            mesh.SetUV(set, uvs[set].data(), uvSizes[set], vertexCount);
    mesh.SetSubMeshCount(static_cast<uint32_t>(ranges.size()));
    // The start offset lies within the list because of the range check above. A refusal here
    // leaves the mesh partly filled, and the caller learns of it through the error.
    for (size_t s = 0; s < ranges.size(); ++s)
        if (!mesh.SetIndices(indices.data() + ranges[s].start, ranges[s].count, static_cast<uint32_t>(s),
                             ranges[s].topology, 0))
            return Fail(path, "", error, "the mesh refused the indices of sub-mesh " + std::to_string(s));
    // Comes after vertices and indices are in place, because the bounds are worked out from the
    // mesh's contents.
    mesh.RecalculateBounds();
    mesh.SetMeshCompression(static_cast<uint8_t>(compression));
    return true;
}

// Has to run before the first mesh with geometry is built, since it is what ties the key to
// BuildMeshGeometry.
void RegisterMeshGeometryBuilder()
{
    RegisterObjectBuilder(ClassIDs::Mesh, &BuildMeshGeometry, kGeometryKey);
}
} // namespace Nuvra::DataWriter
