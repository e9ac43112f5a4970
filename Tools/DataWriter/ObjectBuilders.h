#pragma once
// Object builders: classes whose content is not a list of stored field
// values take it under the object key "geometry" and build the object
// through its own operations (a mesh from vertex arrays and index lists)
// before the object's "fields" are applied over what the build stored.
//
//   RegisterObjectBuilder(ClassIDs::Mesh, &BuildMeshGeometry);
//   if (ObjectBuilder builder = FindObjectBuilder(classID)) ...

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>

namespace Nuvra
{
class Object;
}

namespace Nuvra::DataWriter
{
// Builds object from json; on failure false with path extended to the
// offending field ("geometry.subMeshes[1].count") and error saying why.
using ObjectBuilder = bool (*)(Object& object, const nlohmann::json& json, std::string& path, std::string& error);

// Replaces the class's builder (null: none).
void RegisterObjectBuilder(int32_t classID, ObjectBuilder builder);
ObjectBuilder FindObjectBuilder(int32_t classID);
} // namespace Nuvra::DataWriter
