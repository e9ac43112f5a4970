#pragma once
// 3x3 float matrix, column-major: element (row r, column c) is m_Data[3c + r].
// Used for rotations, normal matrices and the rotation block of transforms.
//
//   Matrix3x3f r;
//   r.SetAxisAngle(Vector3f(0, 1, 0), kPI * 0.5f);
//   Vector3f turned = r.MultiplyVector3(v);
//   Matrix3x3f normalMatrix = Matrix3x3f(worldMatrix);
//   normalMatrix.InvertTranspose();

#include "Runtime/Core/Math/Vector3.h"

namespace Nuvra
{
struct Matrix4x4f;

struct Matrix3x3f
{
    float m_Data[9] = {};

    constexpr Matrix3x3f() = default;
    // The upper 3x3 of a 4x4 matrix (same as FromMatrix4x4).
    explicit Matrix3x3f(const Matrix4x4f& m) { FromMatrix4x4(m); }

    float& Get(int row, int column) { return m_Data[row + column * 3]; }
    const float& Get(int row, int column) const { return m_Data[row + column * 3]; }
    Vector3f GetColumn(int column) const
    {
        return Vector3f(m_Data[column * 3], m_Data[column * 3 + 1], m_Data[column * 3 + 2]);
    }

    Matrix3x3f& SetIdentity();
    // Columns 0-2 = x, y, z.
    Matrix3x3f& SetBasis(const Vector3f& x, const Vector3f& y, const Vector3f& z);
    Matrix3x3f& SetScale(const Vector3f& scale);
    // Post-multiplies by a scale: columns times scale.x, scale.y, scale.z.
    Matrix3x3f& Scale(const Vector3f& scale);
    Matrix3x3f& FromMatrix4x4(const Matrix4x4f& m);
    Matrix3x3f& Transpose();
    // Inverts in place; a singular matrix becomes all zeros and gives false.
    bool Invert();
    // Invert, then transpose (the normal matrix); returns Invert's result.
    bool InvertTranspose();
    // Rotation by angle (radians) about a unit axis.
    Matrix3x3f& SetAxisAngle(const Vector3f& axis, float angle);
    // The rotation that maps the unit vector from onto the unit vector to.
    Matrix3x3f& SetFromToRotation(const Vector3f& from, const Vector3f& to);

    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[3] * v.y + m_Data[6] * v.z,
                        m_Data[1] * v.x + m_Data[4] * v.y + m_Data[7] * v.z,
                        m_Data[2] * v.x + m_Data[5] * v.y + m_Data[8] * v.z);
    }
};

// out = a * b (b applied first). out may alias a or b.
void MultiplyMatrices3x3(const Matrix3x3f& a, const Matrix3x3f& b, Matrix3x3f& out);

// Rotation from Euler angles in radians: Z by e.z first, then X, then Y.
void EulerToMatrix(const Vector3f& euler, Matrix3x3f& out);
// Basis whose Z axis looks along view with Y as close to up as possible.
// A zero view or a view parallel to up gives the identity and false; if the
// basis cannot be made orthonormal out is left unchanged and false returned.
bool LookRotationToMatrix(const Vector3f& view, const Vector3f& up, Matrix3x3f& out);
// The rotation taking the unit vector from onto the unit vector to, written
// row by row: rows[r][c] is row r, column c.
void FromToRotationRows(const Vector3f& from, const Vector3f& to, float rows[3][3]);
} // namespace Nuvra
