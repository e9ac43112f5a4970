/*
 * Builds, reads and multiplies 4x4 matrices stored column by column. Indexed access passes through
 * CheckIndex and the kElements table, and GetColumn and SetRow are built on it, as are the hash
 * and both comparisons. The products name the fields directly, with the operand grouping written
 * out because regrouping float sums can change the last bits. TRS, Inverse and Transpose hand
 * references to internal calls, which relies on the layout asserted at the top matching the native
 * matrix.
 */
#include "ScriptingAPI/Math/Matrix4x4.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "ScriptingAPI/ApiStrings.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstddef>
#include <type_traits>

namespace NuvraEngine
{
static_assert(std::is_standard_layout_v<Matrix4x4> && sizeof(Matrix4x4) == sizeof(Nuvra::Matrix4x4f) &&
              sizeof(Matrix4x4) == 64);
// Pins the column order: m10 follows m00 at byte 4, and m01 starts the second column at byte 16.
static_assert(offsetof(Matrix4x4, m10) == 4 && offsetof(Matrix4x4, m01) == 16 && offsetof(Matrix4x4, m03) == 48 &&
              offsetof(Matrix4x4, m33) == 60);

namespace
{
using Nuvra::Vorpex::InternalCall;

// The elements in flat (column-major) order.
constexpr float Matrix4x4::* kElements[16] = {
    &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30, &Matrix4x4::m01, &Matrix4x4::m11,
    &Matrix4x4::m21, &Matrix4x4::m31, &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,
    &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33};

void CheckIndex(int32_t index)
{
    // Only the flat index is tested, so row 5, column 0 arrives as 5 and is accepted as m11.
    if (index < 0 || index >= 16)
        Nuvra::Vorpex::RaiseException(System::IndexOutOfRangeException::VorpexClass(),
                                      "Matrix4x4 has no element of that index.");
}

} // namespace

float Matrix4x4::get_Item(int32_t index) const
{
    CheckIndex(index);
    return this->*kElements[index];
}

void Matrix4x4::set_Item(int32_t index, float value)
{
    CheckIndex(index);
    this->*kElements[index] = value;
}

Vector4 Matrix4x4::GetColumn(int32_t i) const
{
    // Column i covers flat indices 4i to 4i + 3, so a column outside 0..3 fails the index check:
    // column 4 asks for 16.
    return Vector4(get_Item(4 * i), get_Item(4 * i + 1), get_Item(4 * i + 2), get_Item(4 * i + 3));
}

void Matrix4x4::SetRow(int32_t i, Vector4 v)
{
    // Neighbours in a row lie four apart: row 2 is stored at 2, 6, 10 and 14.
    set_Item(i, v.x);
    set_Item(i + 4, v.y);
    set_Item(i + 8, v.z);
    set_Item(i + 12, v.w);
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 v) const
{
    const float px = m03 + ((v.x * m00 + v.y * m01) + v.z * m02);
    const float py = m13 + ((v.x * m10 + v.y * m11) + v.z * m12);
    const float pz = m23 + ((v.x * m20 + v.y * m21) + v.z * m22);
    // The last row gives the homogeneous w. For an affine matrix, whose last row is (0, 0, 0, 1),
    // it is 1 and the divide changes nothing; a w of zero gives infinities or NaN.
    const float w = m33 + ((v.x * m30 + v.y * m31) + v.z * m32);
    const float k = 1.0f / w;
    return Vector3(px * k, py * k, pz * k);
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const
{
    // The fourth column is left out, so directions are rotated and scaled but not translated.
    return Vector3((v.x * m00 + v.y * m01) + v.z * m02, (v.x * m10 + v.y * m11) + v.z * m12,
                   (v.x * m20 + v.y * m21) + v.z * m22);
}

Matrix4x4 Matrix4x4::Scale(Vector3 v)
{
    // Value initialisation zeroes the off-diagonal elements, which are not assigned below.
    Matrix4x4 m{};
    m.m00 = v.x;
    m.m11 = v.y;
    m.m22 = v.z;
    m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::get_identity() { return Scale(Vector3(1.0f, 1.0f, 1.0f)); }

Matrix4x4 Matrix4x4::TRS(Vector3 pos, Quaternion q, Vector3 s)
{
    Matrix4x4 value{};
    // pos, q and s are this function's own copies, so they can bind to the non-const references
    // without exposing the caller's values.
    INTERNAL_CALL_TRS(pos, q, s, value);
    return value;
}

Matrix4x4 Matrix4x4::Inverse(Matrix4x4 m)
{
    Matrix4x4 value{};
    INTERNAL_CALL_Inverse(m, value);
    return value;
}

Matrix4x4 Matrix4x4::Transpose(Matrix4x4 m)
{
    Matrix4x4 value{};
    INTERNAL_CALL_Transpose(m, value);
    return value;
}

void Matrix4x4::INTERNAL_CALL_Inverse(Matrix4x4& m, Matrix4x4& value)
{
    InternalCall<"NuvraEngine.Matrix4x4::INTERNAL_CALL_Inverse", void(Matrix4x4&, Matrix4x4&)>::Invoke(m, value);
}

void Matrix4x4::INTERNAL_CALL_Transpose(Matrix4x4& m, Matrix4x4& value)
{
    InternalCall<"NuvraEngine.Matrix4x4::INTERNAL_CALL_Transpose", void(Matrix4x4&, Matrix4x4&)>::Invoke(m, value);
}

void Matrix4x4::INTERNAL_CALL_TRS(Vector3& pos, Quaternion& q, Vector3& s, Matrix4x4& value)
{
    InternalCall<"NuvraEngine.Matrix4x4::INTERNAL_CALL_TRS", void(Vector3&, Quaternion&, Vector3&, Matrix4x4&)>::Invoke(
        pos, q, s, value);
}

int32_t Matrix4x4::GetHashCode() const
{
    // The unequal shifts make column order count, so two matrices with swapped columns usually
    // hash differently.
    return GetColumn(0).GetHashCode() ^ (GetColumn(1).GetHashCode() << 2) ^ (GetColumn(2).GetHashCode() >> 2) ^
           (GetColumn(3).GetHashCode() >> 1);
}

bool Matrix4x4::Equals(System::Object* other) const
{
    const Matrix4x4* m = UnboxedAs<Matrix4x4>(other);
    if (m == nullptr)
        return false;
    // Columns are boxed because this goes through Vector4's object Equals, not its ==, so Equals
    // and operator== may disagree on nearly equal matrices.
    for (int32_t i = 0; i < 4; ++i)
        if (!GetColumn(i).Equals(Box(m->GetColumn(i))))
            return false;
    return true;
}

// The values are passed in row order, unlike the storage order, so the text reads as the matrix is
// written.
System::String* Matrix4x4::ToString() const
{
    // Row by row, one line per row.
    return FormatBoxed("{0:F5}\t{1:F5}\t{2:F5}\t{3:F5}\n{4:F5}\t{5:F5}\t{6:F5}\t{7:F5}\n"
                       "{8:F5}\t{9:F5}\t{10:F5}\t{11:F5}\n{12:F5}\t{13:F5}\t{14:F5}\t{15:F5}\n",
                       {BoxFloat(m00), BoxFloat(m01), BoxFloat(m02), BoxFloat(m03), BoxFloat(m10), BoxFloat(m11),
                        BoxFloat(m12), BoxFloat(m13), BoxFloat(m20), BoxFloat(m21), BoxFloat(m22), BoxFloat(m23),
                        BoxFloat(m30), BoxFloat(m31), BoxFloat(m32), BoxFloat(m33)});
}

Vector4 operator*(const Matrix4x4& lhs, Vector4 v)
{
    // w is carried through with no divide: v.w = 1 adds the translation column and v.w = 0 drops
    // it.
    return Vector4(((lhs.m00 * v.x + lhs.m01 * v.y) + lhs.m02 * v.z) + lhs.m03 * v.w,
                   ((lhs.m10 * v.x + lhs.m11 * v.y) + lhs.m12 * v.z) + lhs.m13 * v.w,
                   ((lhs.m20 * v.x + lhs.m21 * v.y) + lhs.m22 * v.z) + lhs.m23 * v.w,
                   ((lhs.m30 * v.x + lhs.m31 * v.y) + lhs.m32 * v.z) + lhs.m33 * v.w);
}

bool operator==(const Matrix4x4& lhs, const Matrix4x4& rhs)
{
    for (int32_t i = 0; i < 4; ++i)
        if (!(lhs.GetColumn(i) == rhs.GetColumn(i)))
            return false;
    return true;
}

bool operator!=(const Matrix4x4& lhs, const Matrix4x4& rhs) { return !(lhs == rhs); }

VORPEX_BEGIN_VALUE_TYPE(Matrix4x4, "NuvraEngine", "Matrix4x4", kEngineImageName,
                        kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m00, kFieldPublic)
    VORPEX_FIELD(m10, kFieldPublic)
    VORPEX_FIELD(m20, kFieldPublic)
    VORPEX_FIELD(m30, kFieldPublic)
    VORPEX_FIELD(m01, kFieldPublic)
    VORPEX_FIELD(m11, kFieldPublic)
    VORPEX_FIELD(m21, kFieldPublic)
    VORPEX_FIELD(m31, kFieldPublic)
    VORPEX_FIELD(m02, kFieldPublic)
    VORPEX_FIELD(m12, kFieldPublic)
    VORPEX_FIELD(m22, kFieldPublic)
    VORPEX_FIELD(m32, kFieldPublic)
    VORPEX_FIELD(m03, kFieldPublic)
    VORPEX_FIELD(m13, kFieldPublic)
    VORPEX_FIELD(m23, kFieldPublic)
    VORPEX_FIELD(m33, kFieldPublic)
    VORPEX_METHOD(GetHashCode)
    VORPEX_METHOD(Equals)
    VORPEX_METHOD(ToString)
VORPEX_END_CLASS()
} // namespace NuvraEngine
