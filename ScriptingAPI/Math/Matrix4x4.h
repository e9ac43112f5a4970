#pragma once
// NuvraEngine.Matrix4x4: the scripting API's 4x4 float matrix, stored column
// by column (m00, m10, m20, m30, m01, ...) exactly as the engine's
// Matrix4x4f, so it crosses into native code as 64 bytes. Element (row,
// column) is at flat index row + column * 4; vectors are columns multiplied
// on the right. Products are computed here; inverse, transpose and the TRS
// construction are internal calls.
//
//   Matrix4x4 world = Matrix4x4::TRS(position, rotation, scale);
//   Vector3 p = world.MultiplyPoint3x4(localPoint);

#include "ScriptingAPI/Math/Quaternion.h"

namespace NuvraEngine
{
struct Matrix4x4
{
    VORPEX_VALUE_TYPE(Matrix4x4)

    float m00, m10, m20, m30;
    float m01, m11, m21, m31;
    float m02, m12, m22, m32;
    float m03, m13, m23, m33;

    float get_Item(int32_t row, int32_t column) const { return get_Item(row + column * 4); }
    void set_Item(int32_t row, int32_t column, float value) { set_Item(row + column * 4, value); }
    // Flat index 0..15; any other raises IndexOutOfRangeException.
    float get_Item(int32_t index) const;
    void set_Item(int32_t index, float value);
    Vector4 GetColumn(int32_t i) const;
    // May store some elements before raising for a row outside 0..3.
    void SetRow(int32_t i, Vector4 v);
    Vector3 MultiplyPoint(Vector3 v) const;
    Vector3 MultiplyPoint3x4(Vector3 v) const
    {
        return Vector3(m03 + ((v.x * m00 + v.y * m01) + v.z * m02), m13 + ((v.x * m10 + v.y * m11) + v.z * m12),
                       m23 + ((v.x * m20 + v.y * m21) + v.z * m22));
    }
    Vector3 MultiplyVector(Vector3 v) const;
    static Matrix4x4 Scale(Vector3 v);
    static Matrix4x4 get_identity();
    static Matrix4x4 TRS(Vector3 pos, Quaternion q, Vector3 s);
    void SetTRS(Vector3 pos, Quaternion q, Vector3 s) { *this = TRS(pos, q, s); }
    // All zeros for a singular matrix.
    static Matrix4x4 Inverse(Matrix4x4 m);
    Matrix4x4 get_inverse() const { return Inverse(*this); }
    static Matrix4x4 Transpose(Matrix4x4 m);
    Matrix4x4 get_transpose() const { return Transpose(*this); }

    int32_t GetHashCode() const;
    bool Equals(System::Object* other) const;
    System::String* ToString() const;

    static void INTERNAL_CALL_Inverse(Matrix4x4& m, Matrix4x4& value);
    static void INTERNAL_CALL_Transpose(Matrix4x4& m, Matrix4x4& value);
    static void INTERNAL_CALL_TRS(Vector3& pos, Quaternion& q, Vector3& s, Matrix4x4& value);
};
VORPEX_MANAGED_NAME(Matrix4x4, "NuvraEngine.Matrix4x4")

// Element (r, c) is ((l.r0 * r.0c + l.r1 * r.1c) + l.r2 * r.2c) + l.r3 * r.3c.
inline Matrix4x4 operator*(const Matrix4x4& l, const Matrix4x4& r)
{
    Matrix4x4 o;
    o.m00 = ((l.m00 * r.m00 + l.m01 * r.m10) + l.m02 * r.m20) + l.m03 * r.m30;
    o.m10 = ((l.m10 * r.m00 + l.m11 * r.m10) + l.m12 * r.m20) + l.m13 * r.m30;
    o.m20 = ((l.m20 * r.m00 + l.m21 * r.m10) + l.m22 * r.m20) + l.m23 * r.m30;
    o.m30 = ((l.m30 * r.m00 + l.m31 * r.m10) + l.m32 * r.m20) + l.m33 * r.m30;
    o.m01 = ((l.m00 * r.m01 + l.m01 * r.m11) + l.m02 * r.m21) + l.m03 * r.m31;
    o.m11 = ((l.m10 * r.m01 + l.m11 * r.m11) + l.m12 * r.m21) + l.m13 * r.m31;
    o.m21 = ((l.m20 * r.m01 + l.m21 * r.m11) + l.m22 * r.m21) + l.m23 * r.m31;
    o.m31 = ((l.m30 * r.m01 + l.m31 * r.m11) + l.m32 * r.m21) + l.m33 * r.m31;
    o.m02 = ((l.m00 * r.m02 + l.m01 * r.m12) + l.m02 * r.m22) + l.m03 * r.m32;
    o.m12 = ((l.m10 * r.m02 + l.m11 * r.m12) + l.m12 * r.m22) + l.m13 * r.m32;
    o.m22 = ((l.m20 * r.m02 + l.m21 * r.m12) + l.m22 * r.m22) + l.m23 * r.m32;
    o.m32 = ((l.m30 * r.m02 + l.m31 * r.m12) + l.m32 * r.m22) + l.m33 * r.m32;
    o.m03 = ((l.m00 * r.m03 + l.m01 * r.m13) + l.m02 * r.m23) + l.m03 * r.m33;
    o.m13 = ((l.m10 * r.m03 + l.m11 * r.m13) + l.m12 * r.m23) + l.m13 * r.m33;
    o.m23 = ((l.m20 * r.m03 + l.m21 * r.m13) + l.m22 * r.m23) + l.m23 * r.m33;
    o.m33 = ((l.m30 * r.m03 + l.m31 * r.m13) + l.m32 * r.m23) + l.m33 * r.m33;
    return o;
}
Vector4 operator*(const Matrix4x4& lhs, Vector4 v);
// Column by column, approximately (Vector4's ==).
bool operator==(const Matrix4x4& lhs, const Matrix4x4& rhs);
bool operator!=(const Matrix4x4& lhs, const Matrix4x4& rhs);
} // namespace NuvraEngine
