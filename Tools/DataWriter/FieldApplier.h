#pragma once
// Applying a content document's field values to an object's value tree.
// Each JSON value is checked against the type-tree node it lands on:
//
//   numbers      -> numeric fields, range-checked against the stored type
//                   (enums are given by number)
//   true/false   -> "bool" fields
//   "text"       -> strings
//   [a, b, ...]  -> arrays (replacing every element), and records of plain
//                   numbers in field order (vectors, colours); three numbers
//                   for a quaternion are Euler angles in degrees
//   {"name": v}  -> records, field by field
//   {"ref": "id"} / {"asset": "path#id"} / null -> object references
//   {"builtin": "Unlit-Texture.shader"}         -> a row of the built-in resources file
//
// A mismatch stops at the first field with its path ("m_Children[2]").

#include "Tools/DataWriter/ValueTree.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>

namespace Nuvra::DataWriter
{
class ReferenceResolver
{
public:
    // The instance ID and class of the object the reference value names;
    // false with a message when it names none.
    virtual bool Resolve(const nlohmann::json& reference, int32_t& instanceID, int32_t& classID,
                         std::string& error) = 0;
    // Whether the object is a script object whose managed class is the
    // class of that name or derives from it (fields of script classes name
    // their managed type).
    virtual bool IsScriptOfClass(int32_t instanceID, const std::string& managedClass) { return false; }

protected:
    ~ReferenceResolver() = default;
};

// Applies json to value (a value of node value.m_Node); path is the value's
// field path, extended in the error's field path on failure.
bool ApplyJsonToValue(const TypeTree& tree, Value& value, const nlohmann::json& json, ReferenceResolver& resolver,
                      std::string& path, std::string& error);
} // namespace Nuvra::DataWriter
