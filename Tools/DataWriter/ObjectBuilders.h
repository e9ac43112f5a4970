#pragma once
// Object builders: classes whose content is not a list of stored field
// values take it under an object key of their own and build the object
// through its own operations (a mesh from vertex arrays and index lists
// under "geometry", a shader from its text file under "source") before the
// object's "fields" are applied over what the build stored.
//
//   RegisterObjectBuilder(ClassIDs::Mesh, &BuildMeshGeometry, kGeometryKey);
//   if (ObjectBuilder builder = FindObjectBuilder(classID, &key)) ...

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

constexpr const char* kGeometryKey = "geometry";
constexpr const char* kSourceKey = "source";

// Replaces the class's builder (null: none) and the object key it reads.
void RegisterObjectBuilder(int32_t classID, ObjectBuilder builder, const char* key);
// The class's builder and (when key is given) its key; null when none.
ObjectBuilder FindObjectBuilder(int32_t classID, const char** key = nullptr);
} // namespace Nuvra::DataWriter
