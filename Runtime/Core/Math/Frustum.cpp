/*
 * Maps the clip-space cube to world-space corners, cuts slices between the near and far faces, and
 * fits spheres around the result. The functions share one corner order: corner i lies on the near
 * face and corner i + 4 is its partner on the far face. The bounding sphere reads four of those
 * corners and falls back on the sphere through four points only when two cheaper spheres fail.
 */
#include "Runtime/Core/Math/Frustum.h"

#include "Runtime/Core/Math/Matrix4x4.h"

#include <cmath>

namespace Nuvra
{
namespace
{
constexpr float kMinProjectedW = 1e-7f;

constexpr float kClipCorners[8][3] = {
    {-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1},
};

// The 4x4 determinant of the matrix whose row i is rows[i].
double Determinant(const double rows[4][4])
{
    Matrix4x4f m;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            m.Get(row, column) = static_cast<float>(rows[row][column]);
    return m.GetDeterminant();
}
} // namespace

void ExtractFrustumCorners(const Matrix4x4f& clipToWorld, Vector3f out[8])
{
    for (int i = 0; i < kFrustumCornerCount; ++i)
    {
        const float x = kClipCorners[i][0], y = kClipCorners[i][1], z = kClipCorners[i][2];
        // The matrix is column-major: m[12] to m[14] hold the translation, and m[3], m[7], m[11]
        // and m[15] form the row that gives w.
        const float* m = clipToWorld.m_Data;
        const Vector3f p(m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
                         m[2] * x + m[6] * y + m[10] * z + m[14]);
        const float w = m[3] * x + m[7] * y + m[11] * z + m[15];
        out[i] = std::fabs(w) > kMinProjectedW ? p / w : Vector3f();
    }
}

void InterpolateFrustumCorners(const Vector3f corners[8], Vector3f out[8], float nearT, float farT)
{
    for (int i = 0; i < 4; ++i)
    {
        // Both corners are copied before either write, so out may be the same array as corners.
        // The factors are not clamped; values outside 0 to 1 extrapolate along the edge.
        const Vector3f nearCorner = corners[i];
        const Vector3f farCorner = corners[i + 4];
        out[i] = nearCorner * (1.0f - nearT) + farCorner * nearT;
        out[i + 4] = nearCorner * (1.0f - farT) + farCorner * farT;
    }
}

void CalculateSpotLightPyramid(const Matrix4x4f& lightToWorld, Vector3f out[5], float range, float cotangent)
{
    // Half the width of the far face: range 10 with cotangent 2 gives 5, a face 10 wide when the
    // matrix axes have unit length.
    const float h = range / cotangent;
    const Vector3f position = lightToWorld.GetPosition();
    const Vector3f x = lightToWorld.GetAxisX() * h;
    const Vector3f y = lightToWorld.GetAxisY() * h;
    const Vector3f z = lightToWorld.GetAxisZ() * range;
    out[0] = position;
    out[1] = position - x - y + z;
    out[2] = position + x - y + z;
    out[3] = position + x + y + z;
    out[4] = position - x + y + z;
}

void CalculateFrustumBoundingSphere(const Vector3f corners[8], Vector3f& outCenter, float& outRadius)
{
    // Corners 0 and 3 span a near edge, 5 and 7 a far diagonal. These segments are skew, so the
    // points are not coplanar unless the frustum is flat.
    const Vector3f p0 = corners[0], p1 = corners[3], p2 = corners[5], p3 = corners[7];

    // The sphere on one diagonal pair, when it holds the other two points.
    auto tryDiameter = [&](const Vector3f& a, const Vector3f& b, const Vector3f& c, const Vector3f& d)
    {
        const Vector3f center = (a + b) * 0.5f;
        const float radius = Magnitude(b - a) * 0.5f;
        const float sqrRadius = radius * radius;
        if (SqrMagnitude(c - center) <= sqrRadius && SqrMagnitude(d - center) <= sqrRadius)
        {
            outCenter = center;
            outRadius = radius;
            return true;
        }
        return false;
    };
    // The outputs are written only by the attempt that succeeds, and the second runs only if the
    // first fails.
    if (tryDiameter(p2, p3, p0, p1) || tryDiameter(p0, p1, p2, p3))
        return;
    CircumscribedSphere(p0, p1, p2, p3, outCenter, outRadius);
}

void CircumscribedSphere(const Vector3f& p0, const Vector3f& p1, const Vector3f& p2, const Vector3f& p3,
                         Vector3f& outCenter, float& outRadius)
{
    const Vector3f p[4] = {p0, p1, p2, p3};
    double a[4][4], bx[4][4], by[4][4], bz[4][4], k[4][4];
    for (int i = 0; i < 4; ++i)
    {
        const double x = p[i].x, y = p[i].y, z = p[i].z;
        const double sqr = x * x + y * y + z * z;
        const double rowA[4] = {x, y, z, 1.0}, rowBx[4] = {sqr, y, z, 1.0}, rowBy[4] = {x, sqr, z, 1.0},
                     rowBz[4] = {x, y, sqr, 1.0}, rowK[4] = {sqr, x, y, z};
        for (int j = 0; j < 4; ++j)
        {
            a[i][j] = rowA[j];
            bx[i][j] = rowBx[j];
            by[i][j] = rowBy[j];
            bz[i][j] = rowBz[j];
            k[i][j] = rowK[j];
        }
    }
    const double detA = Determinant(a);
    // Cramer's rule on 2c·p + (r² − |c|²) = |p|²: the squared length replaces one coordinate
    // column per centre component, and 0.5 removes the factor 2. Points (±1, 0, 0), (0, 1, 0), (0,
    // 0, 1) give centre 0 and radius 1.
    const double scale = 0.5 / detA;
    const double cx = Determinant(bx) * scale, cy = Determinant(by) * scale, cz = Determinant(bz) * scale;
    outCenter = Vector3f(static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(cz));
    outRadius = static_cast<float>(std::sqrt(cx * cx + cy * cy + cz * cz - Determinant(k) / detA));
}
} // namespace Nuvra
