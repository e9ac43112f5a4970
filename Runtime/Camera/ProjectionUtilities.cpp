/*
 * Converts float rectangles to pixel viewports, loads orthographic projections into the device and
 * derives frustum planes from its matrices. The planes are computed from view and projection, so
 * the two scopes first put back the matrices they copied on construction and then recompute the
 * planes. Scopes nest: each one restores what it found.
 */
#include "Runtime/Camera/ProjectionUtilities.h"

#include "Runtime/GfxDevice/GfxDevice.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
// A far edge converted as an unsigned value: negative edges count as 0.
int32_t TruncateEdge(float edge)
{
    return edge > 0.0f ? static_cast<int32_t>(edge) : 0;
}

Matrix4x4f Identity()
{
    Matrix4x4f identity;
    identity.SetIdentity();
    return identity;
}
} // namespace

// Sizes come from the rounded edges, not from the rounded width: x 10.5 with width 20 gives a left
// edge of 11 and a right edge of 31, so the width stays 20.
RectInt RoundRectToPixels(const Rectf& rect)
{
    RectInt out;
    out.x = static_cast<int32_t>(std::floor(rect.x + 0.5f));
    out.y = static_cast<int32_t>(std::floor(rect.y + 0.5f));
    out.width = TruncateEdge(rect.x + rect.width + 0.5f) - out.x;
    out.height = TruncateEdge(rect.y + rect.height + 0.5f) - out.y;
    return out;
}

RectInt FlipRectForRenderTarget(const GfxDevice&, const RectInt& rect)
{
    return rect;
}

void SetViewportFromRect(GfxDevice& device, const Rectf& rect)
{
    device.SetViewport(FlipRectForRenderTarget(device, RoundRectToPixels(rect)));
}

void IntersectRects(Rectf& a, const Rectf& b)
{
    // The new corner is held in locals because the far edges below still need the old a.x and a.y.
    // Rectangles that do not overlap end with size 0, not a negative one.
    const float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    a.width = std::max(0.0f, std::min(a.x + a.width, b.x + b.width) - x);
    a.height = std::max(0.0f, std::min(a.y + a.height, b.y + b.height) - y);
    a.x = x;
    a.y = y;
}

void IntersectRects(RectInt& a, const RectInt& b)
{
    const int32_t x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    a.width = std::max(0, std::min(a.x + a.width, b.x + b.width) - x);
    a.height = std::max(0, std::min(a.y + a.height, b.y + b.height) - y);
    a.x = x;
    a.y = y;
}

Matrix4x4f OrthoFromRect(const Rectf& rect)
{
    Matrix4x4f m;
    m.SetOrtho(rect.x, rect.x + rect.width, rect.y, rect.y + rect.height, -1.0f, 100.0f);
    return m;
}

void SetupFullscreenOrthoProjection(bool, GfxDevice& device, float zNear, float zFar)
{
    Matrix4x4f projection;
    projection.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, zNear, zFar);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(Identity());
}

// Without setIdentityView the device's view matrix stays in force, so the rectangle is then in
// view units.
void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool setIdentityView, bool)
{
    device.SetProjectionMatrix(OrthoFromRect(rect));
    if (setIdentityView)
        device.SetViewMatrix(Identity());
}

// A point is inside when -w <= x <= w, and likewise for y and z, so each plane is the w row plus
// or minus another row: p = 1 gives w - x >= 0, the right side. Positive distances are therefore
// inside.
void ExtractFrustumPlanes(const Matrix4x4f& m, Plane out[6])
{
    static constexpr int kRows[6] = {0, 0, 1, 1, 2, 2};
    static constexpr float kSigns[6] = {1.0f, -1.0f, 1.0f, -1.0f, 1.0f, -1.0f};
    for (int p = 0; p < 6; ++p)
    {
        float v[4];
        for (int column = 0; column < 4; ++column)
            v[column] = m.Get(3, column) + kSigns[p] * m.Get(kRows[p], column);
        // Dividing all four values by the normal's length makes plane distances true lengths. A
        // zero normal is left as it is, which avoids a division by zero.
        const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (length > 0.0f)
            for (float& value : v)
                value /= length;
        out[p] = Plane(v[0], v[1], v[2], v[3]);
    }
}

void UpdateDeviceFrustumPlanes(GfxDevice& device)
{
    Plane planes[6];
    ExtractFrustumPlanes(device.GetDeviceProjectionMatrix() * device.GetViewMatrix(), planes);
    device.SetFrustumPlanes(planes);
}

DeviceMatricesScope::DeviceMatricesScope(GfxDevice& device)
    : m_Device(device), m_World(device.GetWorldMatrix()), m_View(device.GetViewMatrix()),
      m_Projection(device.GetProjectionMatrix())
{
}

DeviceMatricesScope::~DeviceMatricesScope()
{
    m_Device.SetProjectionMatrix(m_Projection);
    m_Device.SetViewMatrix(m_View);
    m_Device.SetWorldMatrix(m_World);
    // Comes last, because the planes are read back from the matrices just restored.
    UpdateDeviceFrustumPlanes(m_Device);
}

DeviceViewProjectionScope::DeviceViewProjectionScope(GfxDevice& device)
    : m_Device(device), m_View(device.GetViewMatrix()), m_Projection(device.GetProjectionMatrix())
{
}

DeviceViewProjectionScope::~DeviceViewProjectionScope()
{
    m_Device.SetProjectionMatrix(m_Projection);
    m_Device.SetViewMatrix(m_View);
    UpdateDeviceFrustumPlanes(m_Device);
}
} // namespace Nuvra
