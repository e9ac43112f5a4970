#pragma once
// Meshes in content are given as geometry, built through the mesh's own
// operations and stored through its field list:
//
//   {"id": "cube", "class": "Mesh", "name": "Cube", "geometry": {
//      "vertices": [[x, y, z], ...],            // required, at most 65535
//      "normals": [[x, y, z], ...], "tangents": [[x, y, z, w], ...],
//      "colors": [[r, g, b, a], ...],            // 0..1 each
//      "uv0": [[u, v], ...], ... "uv3": [...],   // 1 to 4 numbers each, all alike
//      "indices": [0, 1, 2, ...],
//      "subMeshes": [{"start": 0, "count": 6, "topology": "Triangles"}],
//      "compression": 0}}                        // 0 plain, 1-3 quantised
//
// Without "subMeshes" every index forms one triangle list. Each per-vertex
// array holds one entry per vertex; an index past the vertices or a range
// past the index list fails the build with its field path.

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace Nuvra
{
class Object;
}

namespace Nuvra::DataWriter
{
bool BuildMeshGeometry(Object& object, const nlohmann::json& json, std::string& path, std::string& error);
// Registers BuildMeshGeometry as the meshes' object builder.
void RegisterMeshGeometryBuilder();
} // namespace Nuvra::DataWriter
