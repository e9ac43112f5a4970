/*
 * Describes stored values as constant tables: scalars are found by using the field kind as an
 * index, structs through a switch that returns a pointer to a constant row. The guided reader
 * tries the scalar table first, then the struct lookup, and handles the remaining kinds itself
 * when that gives null. Member offsets are bytes into the field's raw storage, so each table has
 * to match the value's layout in memory.
 */
#pragma once
// The stored layouts of script scalars and engine structs: type names,
// sizes, versions and members, shared by the type-tree generator (which
// describes them) and the guided reader (which finds them by name).

#include "Runtime/Scripting/Serialize/ScriptTransferCommands.h"
#include "Runtime/Serialize/TransferFlags.h"

#include <cstdint>

namespace Nuvra
{
inline constexpr uint32_t kVectorMetaFlag = 0x200000;
inline constexpr uint32_t kBitFieldMetaFlags = 0x400001;

struct ScriptScalarLayout
{
    const char* m_Type;
    int32_t m_Size;
    bool m_AlignAfter;
};
// The kind is the index, so rows must keep the order of the enum: kind 9 reads the last row, an
// 8-byte double. The guided reader converts through an 8-byte buffer, so no size here may exceed
// 8.
inline constexpr ScriptScalarLayout kScriptScalarLayouts[] = {
    {"SInt8", 1, true},  {"UInt8", 1, true},         {"SInt16", 2, true}, {"UInt16", 2, true},
    {"int", 4, false},   {"unsigned int", 4, false}, {"SInt64", 8, false}, {"UInt64", 8, false},
    {"float", 4, false}, {"double", 8, false},
};
static_assert(kScriptFieldSByte == 0 && kScriptFieldDouble == 9, "the scalar rows come first");

struct ScriptMemberLayout
{
    // The key looked up in the stored tree; a name the data lacks leaves that member's bytes
    // unchanged.
    const char* m_Name;
    const char* m_Type;
    int32_t m_Offset;
    int32_t m_Size;
    uint32_t m_Flags;
};
struct ScriptStructLayout
{
    const char* m_Type;
    int m_Version;
    uint32_t m_Flags;
    const ScriptMemberLayout* m_Members;
    // May be less than the length of the array, so that layouts can share a prefix of one member
    // table.
    int m_Count;
};

// Vector2 uses the first two rows, Vector3 three, Vector4 and Quaternion all four.
inline constexpr ScriptMemberLayout kScriptXYZWMembers[] = {{"x", "float", 0, 4, 0}, {"y", "float", 4, 4, 0}, {"z", "float", 8, 4, 0},
                                {"w", "float", 12, 4, 0}};
inline constexpr ScriptMemberLayout kScriptRectMembers[] = {{"x", "float", 0, 4, 0}, {"y", "float", 4, 4, 0},
                                       {"width", "float", 8, 4, 0}, {"height", "float", 12, 4, 0}};
inline constexpr ScriptMemberLayout kScriptColorMembers[] = {{"r", "float", 0, 4, kMetaReferenceField},
                                        {"g", "float", 4, 4, kMetaReferenceField},
                                        {"b", "float", 8, 4, kMetaReferenceField},
                                        {"a", "float", 12, 4, kMetaReferenceField}};
inline constexpr ScriptMemberLayout kScriptColor32Members[] = {{"rgba", "unsigned int", 0, 4, kMetaReferenceField}};
// ReadStruct recognises a layer mask by this array's address, so the mask layout must keep
// pointing here. Data of version 1 with bit 5 set is widened: 0x20 becomes 0xFFFF0020.
inline constexpr ScriptMemberLayout kScriptBitsMembers[] = {{"m_Bits", "unsigned int", 0, 4, kBitFieldMetaFlags}};
// The matrix's own layout: member e<row><column> of column-major storage.
inline constexpr ScriptMemberLayout kScriptMatrixMembers[] = {
    {"e00", "float", 0, 4, 0},  {"e01", "float", 16, 4, 0}, {"e02", "float", 32, 4, 0}, {"e03", "float", 48, 4, 0},
    {"e10", "float", 4, 4, 0},  {"e11", "float", 20, 4, 0}, {"e12", "float", 36, 4, 0}, {"e13", "float", 52, 4, 0},
    {"e20", "float", 8, 4, 0},  {"e21", "float", 24, 4, 0}, {"e22", "float", 40, 4, 0}, {"e23", "float", 56, 4, 0},
    {"e30", "float", 12, 4, 0}, {"e31", "float", 28, 4, 0}, {"e32", "float", 44, 4, 0}, {"e33", "float", 60, 4, 0},
};

// Also used directly for the two halves of a Bounds, at offsets 0 and 12.
inline constexpr ScriptStructLayout kScriptVector3Layout{"Vector3f", 1, kVectorMetaFlag, kScriptXYZWMembers, 3};

// The struct rows by kind; Bounds is two Vector3f.
inline const ScriptStructLayout* GetScriptStructLayout(ScriptFieldKind kind)
{
    // Static storage keeps the returned pointers valid after the call.
    static constexpr ScriptStructLayout kVector2{"Vector2f", 1, kVectorMetaFlag, kScriptXYZWMembers, 2};
    static constexpr ScriptStructLayout kVector4{"Vector4f", 1, kVectorMetaFlag, kScriptXYZWMembers, 4};
    static constexpr ScriptStructLayout kQuaternion{"Quaternionf", 1, kVectorMetaFlag, kScriptXYZWMembers, 4};
    static constexpr ScriptStructLayout kRect{"Rectf", 2, 0, kScriptRectMembers, 4};
    // Names run along rows while offsets run down columns: e12 lies at (2 * 4 + 1) * 4 = 36.
    static constexpr ScriptStructLayout kMatrix{"Matrix4x4f", 1, 0, kScriptMatrixMembers, 16};
    static constexpr ScriptStructLayout kColor{"ColorRGBA", 1, kVectorMetaFlag, kScriptColorMembers, 4};
    // Shares its type name with kColor but holds one packed member; data stored as four floats has
    // no "rgba", so the field keeps its value.
    static constexpr ScriptStructLayout kColor32{"ColorRGBA", 2, 0, kScriptColor32Members, 1};
    static constexpr ScriptStructLayout kLayerMask{"BitField", 2, 0, kScriptBitsMembers, 1};
    switch (kind)
    {
    case kScriptFieldVector2: return &kVector2;
    case kScriptFieldVector3: return &kScriptVector3Layout;
    case kScriptFieldVector4: return &kVector4;
    case kScriptFieldQuaternion: return &kQuaternion;
    case kScriptFieldRect: return &kRect;
    case kScriptFieldMatrix4x4: return &kMatrix;
    case kScriptFieldColor: return &kColor;
    case kScriptFieldColor32: return &kColor32;
    case kScriptFieldLayerMask: return &kLayerMask;
    // Scalars, strings, Bounds and object kinds end here; callers must test for null.
    default: return nullptr;
    }
}

} // namespace Nuvra
