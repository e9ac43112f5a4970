/*
 * Builds and combines the rotations, scales and inverses held in a column-major 3x3 matrix.
 * Setters overwrite the whole matrix and, like Scale and Transpose, return it so calls can be
 * chained. The two inversions return a success flag instead, and go through the 4x4 solver rather
 * than having one of their own. The from-to rotation is worked out in a free function that fills a
 * plain row-by-row array, which the member then copies in. Angles are radians, and directions
 * documented as unit are not normalised here.
 */
#include "Runtime/Core/Math/Matrix3x3.h"

#include "Runtime/Core/Math/Matrix4x4.h"

namespace Nuvra
{
namespace
{
// Thresholds of the from-to rotation, compared in double.
constexpr double kFromToParallel = 0.999999;
// For a unit from, the squared cross product with X is the squared sine of the angle between them,
// so this is about 0.001 rad.
constexpr double kFromToAxisTooShortSqr = 1e-6;
// Shortest view and side vectors a look rotation can be built from.
constexpr float kLookRotationMinLength = 1e-5f;
// Largest departure of the squared up axis from 1 that still counts as unit.
constexpr float kLookRotationUnitTolerance = 1e-6f;
} // namespace

Matrix3x3f& Matrix3x3f::SetIdentity()
{
    *this = Matrix3x3f();
    m_Data[0] = m_Data[4] = m_Data[8] = 1.0f;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetBasis(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    const Vector3f* axes[3] = {&x, &y, &z};
    for (int column = 0; column < 3; ++column)
    {
        Get(0, column) = axes[column]->x;
        Get(1, column) = axes[column]->y;
        Get(2, column) = axes[column]->z;
    }
    return *this;
}

Matrix3x3f& Matrix3x3f::SetScale(const Vector3f& scale)
{
    *this = Matrix3x3f();
    m_Data[0] = scale.x;
    m_Data[4] = scale.y;
    m_Data[8] = scale.z;
    return *this;
}

Matrix3x3f& Matrix3x3f::Scale(const Vector3f& scale)
{
    const float factors[3] = {scale.x, scale.y, scale.z};
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            Get(row, column) *= factors[column];
    return *this;
}

Matrix3x3f& Matrix3x3f::FromMatrix4x4(const Matrix4x4f& m)
{
    // Copied element by element because the column strides differ: 4 floats in the source, 3 here.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            Get(row, column) = m.Get(row, column);
    return *this;
}

Matrix3x3f& Matrix3x3f::Transpose()
{
    // Visits only the pairs above the diagonal; a full sweep would swap each pair twice and undo
    // itself.
    for (int row = 0; row < 3; ++row)
        for (int column = row + 1; column < 3; ++column)
        {
            const float t = Get(row, column);
            Get(row, column) = Get(column, row);
            Get(column, row) = t;
        }
    return *this;
}

bool Matrix3x3f::Invert()
{
    // The identity's last row and column keep the 3x3 block independent, so the inverse's upper
    // block is the inverse wanted. The solver accepts the same matrix as input and output, and on
    // failure it leaves zeros, which are copied back too. Only an exactly zero pivot fails; a
    // nearly singular matrix gives true and very large elements.
    Matrix4x4f m(*this);
    const bool ok = InvertMatrix4x4Full(m, m);
    FromMatrix4x4(m);
    return ok;
}

bool Matrix3x3f::InvertTranspose()
{
    const bool ok = Invert();
    Transpose();
    return ok;
}

Matrix3x3f& Matrix3x3f::SetAxisAngle(const Vector3f& axis, float angle)
{
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    // A quarter turn about Y has c = 0, s = 1, t = 1, so column 0 becomes (0, 0, -1): X turns to
    // -Z. An axis that is not unit length gives a matrix that is no longer a rotation.
    const float t = 1.0f - c;
    const float x = axis.x, y = axis.y, z = axis.z;
    const float txy = t * x * y, txz = t * x * z, tyz = t * y * z;
    const float sx = s * x, sy = s * y, sz = s * z;

    Get(0, 0) = c + t * x * x;
    Get(1, 0) = txy + sz;
    Get(2, 0) = txz - sy;
    Get(0, 1) = txy - sz;
    Get(1, 1) = c + t * y * y;
    Get(2, 1) = tyz + sx;
    Get(0, 2) = txz + sy;
    Get(1, 2) = tyz - sx;
    Get(2, 2) = c + t * z * z;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetFromToRotation(const Vector3f& from, const Vector3f& to)
{
    // Rows cannot be written straight into m_Data: read as columns they would form the transpose,
    // which is the opposite rotation.
    float rows[3][3];
    FromToRotationRows(from, to, rows);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            Get(row, column) = rows[row][column];
    return *this;
}

void MultiplyMatrices3x3(const Matrix3x3f& a, const Matrix3x3f& b, Matrix3x3f& out)
{
    Matrix3x3f result;
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            result.Get(row, column) = a.Get(row, 0) * b.Get(0, column) + a.Get(row, 1) * b.Get(1, column) +
                                      a.Get(row, 2) * b.Get(2, column);
    out = result;
}

void EulerToMatrix(const Vector3f& euler, Matrix3x3f& out)
{
    const float cx = std::cos(euler.x), sx = std::sin(euler.x);
    const float cy = std::cos(euler.y), sy = std::sin(euler.y);
    const float cz = std::cos(euler.z), sz = std::sin(euler.z);

    // R = Ry·Rx·Rz: Z first, then X, then Y.
    out.Get(0, 0) = cy * cz + sx * sy * sz;
    out.Get(1, 0) = cx * sz;
    out.Get(2, 0) = sx * cy * sz - sy * cz;
    out.Get(0, 1) = sx * sy * cz - cy * sz;
    out.Get(1, 1) = cx * cz;
    out.Get(2, 1) = sx * cy * cz + sy * sz;
    out.Get(0, 2) = cx * sy;
    // Depends on X alone. At euler.x = π/2, cx is 0 and element (0, 0) reduces to cos(y - z), so Y
    // and Z then turn about the same axis.
    out.Get(1, 2) = -sx;
    out.Get(2, 2) = cx * cy;
}

bool LookRotationToMatrix(const Vector3f& view, const Vector3f& up, Matrix3x3f& out)
{
    const float viewLength = Magnitude(view);
    if (viewLength < kLookRotationMinLength)
    {
        out.SetIdentity();
        return false;
    }
    const Vector3f z = view / viewLength;

    Vector3f x = Cross(up, z);
    const float xLength = Magnitude(x);
    // up is not normalised, so this length is |up| times the sine of its angle to z; a very short
    // up fails here just as a parallel one does.
    if (xLength < kLookRotationMinLength)
    {
        out.SetIdentity();
        return false;
    }
    x /= xLength;

    // z and x are perpendicular unit vectors, so y needs no normalising. For view +Z and up +Y, x
    // is +X and y is +Y.
    const Vector3f y = Cross(z, x);
    if (std::fabs(SqrMagnitude(y) - 1.0f) > kLookRotationUnitTolerance)
        return false;

    out.SetBasis(x, y, z);
    return true;
}

void FromToRotationRows(const Vector3f& from, const Vector3f& to, float rows[3][3])
{
    const float e = Dot(from, to);
    if (static_cast<double>(e) > kFromToParallel)
    {
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                rows[row][column] = row == column ? 1.0f : 0.0f;
        return;
    }

    if (static_cast<double>(e) < -kFromToParallel)
    {
        // Opposite vectors: a half turn about an axis orthogonal to from.
        Vector3f u = Cross(from, Vector3f(1.0f, 0.0f, 0.0f));
        // from lies almost along X, so crossing it with Y gives a usable length instead.
        if (static_cast<double>(SqrMagnitude(u)) < kFromToAxisTooShortSqr)
            u = Cross(from, Vector3f(0.0f, 1.0f, 0.0f));
        u = Normalize(u);
        // u, from and w are mutually perpendicular. The matrix keeps w and negates the other two,
        // a half turn about w. For from = X, u is Z and w is Y, giving the diagonal (-1, 1, -1).
        const Vector3f w = Cross(u, from);
        const float wv[3] = {w.x, w.y, w.z};
        const float fv[3] = {from.x, from.y, from.z};
        const float uv[3] = {u.x, u.y, u.z};
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                rows[row][column] = wv[row] * wv[column] - fv[row] * fv[column] - uv[row] * uv[column];
        return;
    }

    // e·I + h·v·vᵀ + K(v): the rotation about v = from × to.
    const Vector3f v = Cross(from, to);
    // Both near-parallel cases have returned, so v is not close to zero for unit inputs. From X to
    // Y, e = 0, v = (0, 0, 1) and h = 1, which gives the rows (0, -1, 0), (1, 0, 0), (0, 0, 1).
    const float h = (1.0f - e) / Dot(v, v);
    const float hvx = h * v.x, hvz = h * v.z;
    const float hvxy = hvx * v.y, hvxz = hvx * v.z, hvyz = hvz * v.y;
    rows[0][0] = e + hvx * v.x;
    rows[0][1] = hvxy - v.z;
    rows[0][2] = hvxz + v.y;
    rows[1][0] = hvxy + v.z;
    rows[1][1] = e + h * v.y * v.y;
    rows[1][2] = hvyz - v.x;
    rows[2][0] = hvxz - v.y;
    rows[2][1] = hvyz + v.x;
    rows[2][2] = e + hvz * v.z;
}
} // namespace Nuvra
