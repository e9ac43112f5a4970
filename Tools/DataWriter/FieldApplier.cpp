/*
 * Walks a JSON value and a value tree together; the type-tree node of each value, not the JSON,
 * decides how the JSON is read. ApplyJsonToValue tests the node in a fixed order (reference,
 * string, array, leaf, container around an array, record) and calls itself for elements and
 * fields. References go through the caller's resolver, which yields an instance ID and a class to
 * check. The whole recursion shares one path string: a step appends its part and cuts it off again
 * only on success, so after a failure it still names the field at fault. Values applied before a
 * failure stay applied.
 */
#include "Tools/DataWriter/FieldApplier.h"

#include "Runtime/Core/Math/MathConstants.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Objects/ClassRegistry.h"

#include <nlohmann/json.hpp>

#include <cstring>

namespace Nuvra::DataWriter
{
namespace
{
using nlohmann::json;

// Wording for error messages. The library's three number types read the same to an author; binary
// and discarded values fall to the default.
const char* KindOf(const json& value)
{
    switch (value.type())
    {
    case json::value_t::null:
        return "null";
    case json::value_t::boolean:
        return "true/false";
    case json::value_t::string:
        return "a string";
    case json::value_t::array:
        return "an array";
    case json::value_t::object:
        return "an object";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
        return "a number";
    default:
        return "an unusable value";
    }
}

std::string TypeNameOf(const TypeTree& tree, uint32_t node)
{
    return TypeTreeIterator(&tree, node).GetTypeName();
}

// The result is false in every case, so a caller can fail with a single return. The path is left
// alone, since the recursion already holds it.
bool WrongKind(const TypeTree& tree, uint32_t node, const json& value, const char* expected, std::string& error)
{
    error = std::string("expects ") + expected + " for type \"" + TypeNameOf(tree, node) + "\", found " + KindOf(value);
    return false;
}

// Sets a leaf from a JSON scalar without converting between kinds: 1 is refused for a bool and
// true for a number. In the body the parameter hides the type alias json.
bool ApplyPrimitive(const TypeTree& tree, Value& value, const json& json, std::string& error)
{
    const PrimitiveKind kind = GetPrimitiveKind(tree, value.m_Node);
    const std::string typeName = TypeNameOf(tree, value.m_Node);
    switch (kind)
    {
    case PrimitiveKind::kBool:
        if (!json.is_boolean())
            return WrongKind(tree, value.m_Node, json, "true or false", error);
        value.m_Bits = json.get<bool>() ? 1 : 0;
        return true;
    case PrimitiveKind::kFloat:
    case PrimitiveKind::kDouble:
        if (!json.is_number())
            return WrongKind(tree, value.m_Node, json, "a number", error);
        SetFloatingValue(tree, value, json.get<double>());
        return true;
    case PrimitiveKind::kSigned:
    case PrimitiveKind::kUnsigned:
    {
        // True for signed and unsigned JSON integers alike. A number written as 3.0 is parsed as a
        // float and so is refused, although its value is whole.
        if (!json.is_number_integer())
            return WrongKind(tree, value.m_Node, json, "a whole number", error);
        bool fits = false;
        // The parser keeps non-negative integers as unsigned and negative ones as signed. Reading
        // each in its own type keeps the full range: 18446744073709551615 read as int64_t would
        // turn into -1.
        if (json.is_number_unsigned())
        {
            const uint64_t number = json.get<uint64_t>();
            // For a signed field the bound is tested before the cast, as 9223372036854775808 would
            // otherwise become a negative number. The setters then check the narrower stored type.
            fits = kind == PrimitiveKind::kUnsigned
                       ? SetUnsignedValue(tree, value, number)
                       : number <= static_cast<uint64_t>(INT64_MAX) && SetSignedValue(tree, value, static_cast<int64_t>(number));
        }
        else
        {
            const int64_t number = json.get<int64_t>();
            // The sign test comes first, because the cast would turn -1 into 18446744073709551615,
            // a value that a 64-bit unsigned field can hold.
            fits = kind == PrimitiveKind::kSigned ? SetSignedValue(tree, value, number)
                                                  : number >= 0 && SetUnsignedValue(tree, value, static_cast<uint64_t>(number));
        }
        if (!fits)
            error = json.dump() + " does not fit the field's stored type \"" + typeName + "\"";
        return fits;
    }
    case PrimitiveKind::kNone:
        break;
    }
    error = "a field of type \"" + typeName + "\" cannot be set from content";
    return false;
}

// Resolves the reference, checks the class of what it found and only then stores the ID, so a
// refused reference leaves the value as it was. Null clears the reference to instance ID 0.
bool ApplyReference(const TypeTree& tree, Value& value, const std::string& targetClass, const json& json,
                    ReferenceResolver& resolver, std::string& error)
{
    if (json.is_null())
    {
        SetReferenceInstanceID(tree, value, 0);
        return true;
    }
    // Exactly one key is allowed, so an object holding both "ref" and "asset" is refused instead
    // of one of them winning.
    if (!json.is_object() || json.size() != 1 ||
        (!json.contains("ref") && !json.contains("asset") && !json.contains("builtin")))
        return WrongKind(tree, value.m_Node, json,
                         "{\"ref\": id}, {\"asset\": \"path#id\"}, {\"builtin\": \"name\"} or null", error);
    int32_t instanceID = 0;
    int32_t classID = -1;
    if (!resolver.Resolve(json, instanceID, classID, error))
        return false;
    // A script field names its managed type after a "$" (PPtr<$GameObject>);
    // an engine class's managed type holds the engine object of that class.
    const bool managedField = !targetClass.empty() && targetClass[0] == '$';
    // The offset skips the "$", so "$GameObject" is looked up as "GameObject". A negative result
    // means that no engine class has the name; only a field with the "$" then goes on to the
    // script test, and any other refuses the object.
    const int32_t baseClassID = ClassIDFromName(targetClass.c_str() + (managedField ? 1 : 0));
    // A managed type that is no engine class is a script class: the field
    // holds a script object of that class or of one derived from it.
    const bool fits = baseClassID >= 0 ? IsDerivedFrom(classID, baseClassID)
                                       : managedField && resolver.IsScriptOfClass(instanceID, targetClass.substr(1));
    if (!fits)
    {
        error = std::string("refers to a ") + GetClassName(classID) + " where the field holds " + targetClass;
        return false;
    }
    SetReferenceInstanceID(tree, value, instanceID);
    return true;
}

// Tells whether a record may be written as a plain list of numbers. Bools do not count as numbers
// here, and one child that is itself a record or a string rules the short form out.
bool AllChildrenAreNumbers(const TypeTree& tree, const Value& value)
{
    if (value.m_Items.empty() || IsArrayNode(tree, value.m_Node))
        return false;
    for (const Value& item : value.m_Items)
    {
        const PrimitiveKind kind = GetPrimitiveKind(tree, item.m_Node);
        if (kind == PrimitiveKind::kNone || kind == PrimitiveKind::kBool)
            return false;
    }
    return true;
}

// The caller has made sure that json holds three entries. They are read in the order x, y, z and
// turned from degrees to radians, so 90 becomes about 1.5708, before the ZXY rotation order is
// applied.
bool ApplyEulerAngles(const TypeTree& tree, Value& value, const json& json, std::string& error)
{
    for (const auto& angle : json)
    {
        if (!angle.is_number())
            return WrongKind(tree, value.m_Node, angle, "three numbers (Euler angles in degrees)", error);
    }
    const float toRadians = kPI / 180.0f;
    const Vector3f euler(json[0].get<float>() * toRadians, json[1].get<float>() * toRadians,
                         json[2].get<float>() * toRadians);
    const Quaternionf rotation = EulerToQuaternion(euler, kRotationOrderZXY);
    const float parts[] = {rotation.x, rotation.y, rotation.z, rotation.w};
    const char* names[] = {"x", "y", "z", "w"};
    for (int index = 0; index < 4; ++index)
    {
        // The parts are found by name, so the order in which the type tree lists them does not
        // matter.
        Value* part = FindField(tree, value, names[index]);
        if (part == nullptr)
        {
            error = "the quaternion has no field \"" + std::string(names[index]) + "\"";
            return false;
        }
        SetFloatingValue(tree, *part, parts[index]);
    }
    return true;
}
} // namespace

bool ApplyJsonToValue(const TypeTree& tree, Value& value, const json& json, ReferenceResolver& resolver,
                      std::string& path, std::string& error)
{
    const uint32_t node = value.m_Node;
    // References are settled first: {"ref": id} is a JSON object too, and the record case below
    // would take "ref" for a field name.
    const std::string targetClass = GetReferenceTargetClass(tree, node);
    if (!targetClass.empty())
        return ApplyReference(tree, value, targetClass, json, resolver, error);

    if (IsStringNode(tree, node))
    {
        if (!json.is_string())
            return WrongKind(tree, node, json, "a string", error);
        SetStringValue(tree, value, json.get_ref<const std::string&>());
        return true;
    }

    if (IsArrayNode(tree, node))
    {
        if (!json.is_array())
            return WrongKind(tree, node, json, "an array", error);
        const uint32_t element = GetArrayElementNode(tree, node);
        value.m_Items.assign(json.size(), Value());
        // The length to cut the path back to. For "m_Children" it is 10, so "[0]" is gone before
        // "[1]" is appended.
        const size_t length = path.size();
        for (size_t index = 0; index < json.size(); ++index)
        {
            // Each element starts from zero, so a record element that names only some of its
            // fields has zeros in the rest, not leftovers of the element it replaces.
            value.m_Items[index] = MakeZeroValue(tree, element);
            path += "[" + std::to_string(index) + "]";
            if (!ApplyJsonToValue(tree, value.m_Items[index], json[index], resolver, path, error))
                return false;
            path.resize(length);
        }
        return true;
    }

    // Strings and arrays, which may be empty too, have returned above, so a value without items is
    // a leaf here.
    if (value.m_Items.empty())
        return ApplyPrimitive(tree, value, json, error);

    // A container field ("vector", "map") holds its one array node.
    if (value.m_Items.size() == 1 && IsArrayNode(tree, value.m_Items[0].m_Node))
        return ApplyJsonToValue(tree, value.m_Items[0], json, resolver, path, error);

    if (json.is_array())
    {
        // Three entries are tested before the general rule, which would refuse them for a record
        // of four numbers. Four entries take the general way and are stored as the raw parts, in
        // field order and without normalising.
        if (TypeNameOf(tree, node) == "Quaternionf" && json.size() == 3)
            return ApplyEulerAngles(tree, value, json, error);
        if (!AllChildrenAreNumbers(tree, value))
            return WrongKind(tree, node, json, "an object of fields", error);
        if (json.size() != value.m_Items.size())
        {
            error = "expects " + std::to_string(value.m_Items.size()) + " numbers for type \"" +
                    TypeNameOf(tree, node) + "\", found " + std::to_string(json.size());
            return false;
        }
        const size_t length = path.size();
        for (size_t index = 0; index < json.size(); ++index)
        {
            path += "[" + std::to_string(index) + "]";
            // The children are known to be numeric leaves, so no further recursion is needed.
            if (!ApplyPrimitive(tree, value.m_Items[index], json[index], error))
                return false;
            path.resize(length);
        }
        return true;
    }
    if (!json.is_object())
        return WrongKind(tree, node, json, "an object of fields", error);

    const size_t length = path.size();
    // Fields the JSON does not name keep their present value. The library holds keys sorted, so of
    // two bad fields the alphabetically first is reported, whichever the document gives first.
    for (auto field = json.begin(); field != json.end(); ++field)
    {
        // The dot is left out at the root: "m_Color" first, then "m_Color.r" one level down.
        path += (path.empty() ? "" : ".") + field.key();
        Value* child = FindField(tree, value, field.key().c_str());
        if (child == nullptr)
        {
            error = "type \"" + TypeNameOf(tree, node) + "\" has no field \"" + field.key() + "\"";
            return false;
        }
        if (!ApplyJsonToValue(tree, *child, field.value(), resolver, path, error))
            return false;
        path.resize(length);
    }
    return true;
}
} // namespace Nuvra::DataWriter
