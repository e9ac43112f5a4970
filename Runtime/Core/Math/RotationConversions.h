#pragma once
// Conversions between rotation quaternions and rotation matrices, and the
// quaternion forms of the look-at and from-to rotations.
//
//   Matrix3x3f r;
//   QuaternionToMatrix3x3(rotation, r);
//   Quaternionf back;
//   MatrixToQuaternion(r, back);           // back == ±rotation
//   Quaternionf facing;
//   if (!LookRotationToQuaternion(direction, up, facing)) { /* keep the old rotation */ }

#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"

namespace Nuvra
{
namespace RotationDetail
{
// The rotation block as three columns, shared by both matrix sizes.
inline void QuaternionToColumns(const Quaternionf& q, float* c0, float* c1, float* c2)
{
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    c0[0] = 1.0f - (yy + zz);
    c0[1] = xy + wz;
    c0[2] = xz - wy;
    c1[0] = xy - wz;
    c1[1] = 1.0f - (xx + zz);
    c1[2] = yz + wx;
    c2[0] = xz + wy;
    c2[1] = yz - wx;
    c2[2] = 1.0f - (xx + yy);
}

// Works on the rotation block of either matrix size through Get(row, column).
template <class Matrix> inline void RotationBlockToQuaternion(const Matrix& m, Quaternionf& out)
{
    const float trace = m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2);
    if (trace > 0.0f)
    {
        float s = std::sqrt(trace + 1.0f);
        out.w = s * 0.5f;
        s = 0.5f / s;
        out.x = (m.Get(2, 1) - m.Get(1, 2)) * s;
        out.y = (m.Get(0, 2) - m.Get(2, 0)) * s;
        out.z = (m.Get(1, 0) - m.Get(0, 1)) * s;
    }
    else
    {
        // Start from the largest diagonal element for a well-conditioned root.
        constexpr int kNext[3] = {1, 2, 0};
        int i = m.Get(1, 1) > m.Get(0, 0) ? 1 : 0;
        if (m.Get(2, 2) > m.Get(i, i))
            i = 2;
        const int j = kNext[i];
        const int k = kNext[j];
        float s = std::sqrt(m.Get(i, i) - m.Get(j, j) - m.Get(k, k) + 1.0f);
        float xyz[3];
        xyz[i] = s * 0.5f;
        s = 0.5f / s;
        out.w = (m.Get(k, j) - m.Get(j, k)) * s;
        xyz[j] = (m.Get(j, i) + m.Get(i, j)) * s;
        xyz[k] = (m.Get(k, i) + m.Get(i, k)) * s;
        out.x = xyz[0];
        out.y = xyz[1];
        out.z = xyz[2];
    }
    out = Normalize(out);
}
} // namespace RotationDetail

// Rotation matrix of a unit quaternion (not normalised here).
inline void QuaternionToMatrix3x3(const Quaternionf& q, Matrix3x3f& out)
{
    RotationDetail::QuaternionToColumns(q, out.m_Data, out.m_Data + 3, out.m_Data + 6);
}

// As QuaternionToMatrix3x3, with zero translation and bottom row (0, 0, 0, 1).
inline void QuaternionToMatrix4x4(const Quaternionf& q, Matrix4x4f& out)
{
    RotationDetail::QuaternionToColumns(q, out.m_Data, out.m_Data + 4, out.m_Data + 8);
    out.m_Data[3] = out.m_Data[7] = out.m_Data[11] = 0.0f;
    out.m_Data[12] = out.m_Data[13] = out.m_Data[14] = 0.0f;
    out.m_Data[15] = 1.0f;
}

// Unit quaternion of a rotation matrix (the upper 3x3 for the 4x4 form).
inline void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& out)
{
    RotationDetail::RotationBlockToQuaternion(m, out);
}
inline void MatrixToQuaternion(const Matrix4x4f& m, Quaternionf& out)
{
    RotationDetail::RotationBlockToQuaternion(m, out);
}

// LookRotationToMatrix as a quaternion; false (out untouched) when it fails.
bool LookRotationToQuaternion(const Vector3f& view, const Vector3f& up, Quaternionf& out);
// The rotation taking from's direction onto to's; the identity when either is
// shorter than 1e-5.
Quaternionf FromToQuaternion(const Vector3f& from, const Vector3f& to);
} // namespace Nuvra
