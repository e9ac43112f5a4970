#include "Runtime/Lighting/Shadows/ShadowCullingPlanes.h"

#include <cmath>
#include <initializer_list>

namespace Nuvra
{
namespace
{
enum FrustumPlane
{
    kLeft = 0,
    kRight = 1,
    kBottom = 2,
    kTop = 3,
    kNear = 4,
    kFar = 5,
};

// The sides in the order their shared edges run round the frustum.
constexpr int kSideCycle[4] = {kLeft, kBottom, kRight, kTop};

// Clip-space x and y of the side plane's edge shared with the next side in
// the cycle: left-bottom, bottom-right, right-top, top-left.
constexpr float kEdgeX[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
constexpr float kEdgeY[4] = {-1.0f, -1.0f, 1.0f, 1.0f};

Vector3f ClipToWorld(const Matrix4x4f& m, float x, float y, float z)
{
    const float wx = m.Get(0, 0) * x + m.Get(0, 1) * y + m.Get(0, 2) * z + m.Get(0, 3);
    const float wy = m.Get(1, 0) * x + m.Get(1, 1) * y + m.Get(1, 2) * z + m.Get(1, 3);
    const float wz = m.Get(2, 0) * x + m.Get(2, 1) * y + m.Get(2, 2) * z + m.Get(2, 3);
    const float ww = m.Get(3, 0) * x + m.Get(3, 1) * y + m.Get(3, 2) * z + m.Get(3, 3);
    const float inv = std::fabs(ww) > 1e-30f ? 1.0f / ww : 1.0f;
    return Vector3f(wx * inv, wy * inv, wz * inv);
}

struct Corners
{
    Vector3f nearCorner[4];
    Vector3f farCorner[4];
    Vector3f centre;
};

Corners FrustumCorners(bool orthographic, const Matrix4x4f& clipToWorld, const Vector3f& eye, float nearScale,
                       float farScale)
{
    Corners c;
    Vector3f sum(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < 4; ++i)
    {
        const Vector3f n = ClipToWorld(clipToWorld, kEdgeX[i], kEdgeY[i], -1.0f);
        const Vector3f f = ClipToWorld(clipToWorld, kEdgeX[i], kEdgeY[i], 1.0f);
        if (orthographic)
        {
            // Parallel rays: the scales move the corners along the view from
            // the near plane rather than from the eye.
            c.nearCorner[i] = n;
            c.farCorner[i] = n + (f - n) * farScale;
        }
        else
        {
            c.nearCorner[i] = eye + (n - eye) * nearScale;
            c.farCorner[i] = eye + (f - eye) * farScale;
        }
        sum = sum + c.nearCorner[i] + c.farCorner[i];
    }
    c.centre = sum * 0.125f;
    return c;
}

class PlaneList
{
public:
    explicit PlaneList(Plane* out) : m_Out(out) {}
    bool Full() const { return m_Count >= kMaxLightCullingPlanes; }
    void Add(const Plane& plane)
    {
        if (!Full())
            m_Out[m_Count++] = plane;
    }
    int Count() const { return m_Count; }

private:
    Plane* m_Out;
    int m_Count = 0;
};

// The plane through the edge a-b holding the light (its direction or its
// position), facing the frustum's inside. A degenerate edge gives none.
bool PlaneThroughEdge(const Vector3f& a, const Vector3f& b, LightType type, const Vector3f& lightVector,
                      const Vector3f& inside, Plane& out)
{
    const Vector3f along = type == kLightDirectional ? lightVector : lightVector - a;
    Vector3f normal = Cross(b - a, along);
    const float length = Magnitude(normal);
    if (!(length > 1e-12f))
        return false;
    normal = normal * (1.0f / length);
    float distance = -Dot(normal, a);
    if (Dot(normal, inside) + distance < 0.0f)
    {
        normal = -normal;
        distance = -distance;
    }
    out = Plane(normal, distance);
    return true;
}
} // namespace

int BuildLightCullingPlanes(bool orthographic, const Plane frustum[6], const Matrix4x4f& clipToWorld,
                            const Vector3f& eye, LightType type, const Vector3f& lightVector, Plane* out,
                            const bool skip[6], float nearScale, float farScale)
{
    PlaneList planes(out);
    bool facing[6] = {};
    bool usable[6] = {};
    for (int i = 0; i < 6; ++i)
    {
        Plane plane = frustum[i];
        if (type == kLightDirectional)
        {
            const float d = Dot(plane.m_Normal, lightVector);
            usable[i] = true;
            facing[i] = d < 0.0f;
            if (facing[i] && !skip[i])
                planes.Add(plane);
            continue;
        }
        const float d = plane.GetDistanceToPoint(lightVector);
        if (!(d > -0.01f))
        {
            usable[i] = true;
            continue;
        }
        facing[i] = true;
        usable[i] = d >= 0.01f;
        if (d < 0.0f)
            plane.m_Distance -= d;
        if (!skip[i])
            planes.Add(plane);
    }

    const Corners corners = FrustumCorners(orthographic, clipToWorld, eye, nearScale, farScale);
    // Side silhouettes: the edge a side shares with the next side in the cycle.
    for (int k = 0; k < 4 && !planes.Full(); ++k)
    {
        const int side = kSideCycle[k];
        const int next = kSideCycle[(k + 1) % 4];
        if (skip[side] || facing[side] == facing[next] || !usable[side] || !usable[next])
            continue;
        Plane plane;
        if (PlaneThroughEdge(corners.nearCorner[k], corners.farCorner[k], type, lightVector, corners.centre, plane))
            planes.Add(plane);
    }
    // Near and far silhouettes: the edge a cap shares with each side, which
    // runs between the side's corners with the previous and the next side.
    for (const int cap : {static_cast<int>(kNear), static_cast<int>(kFar)})
    {
        if (skip[cap])
            continue;
        const Vector3f* capCorners = cap == kNear ? corners.nearCorner : corners.farCorner;
        for (int k = 0; k < 4 && !planes.Full(); ++k)
        {
            const int side = kSideCycle[k];
            if (facing[cap] == facing[side] || !usable[cap] || !usable[side])
                continue;
            Plane plane;
            if (PlaneThroughEdge(capCorners[(k + 3) % 4], capCorners[k], type, lightVector, corners.centre, plane))
                planes.Add(plane);
        }
    }
    return planes.Count();
}
} // namespace Nuvra
