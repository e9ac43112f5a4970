#pragma once
// Rectangles to device viewports, full-screen and pixel-space projections,
// scopes that restore the device's matrices around temporary drawing, and
// the device's frustum planes kept in step with its view and projection.
//
//   {
//       DeviceMatricesScope keep(GetGfxDevice());
//       LoadPixelMatrix(Rectf{0, 0, 640, 480}, GetGfxDevice(), true, false);
//       ...                                // draw in pixels
//   }                                      // world, view, projection and planes are back

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

namespace Nuvra
{
class GfxDevice;

// Both edges rounded half up, so a rectangle moved by half a pixel keeps its size.
RectInt RoundRectToPixels(const Rectf& rect);
// Render targets are never stored flipped here: the rectangle stays.
RectInt FlipRectForRenderTarget(const GfxDevice& device, const RectInt& rect);
void SetViewportFromRect(GfxDevice& device, const Rectf& rect);
void IntersectRects(Rectf& a, const Rectf& b);
void IntersectRects(RectInt& a, const RectInt& b);
// Orthographic from x to x + width and y to y + height, near -1, far 100.
Matrix4x4f OrthoFromRect(const Rectf& rect);
// Projection over [0, 1] in x and y, identity view. No device here needs a
// half-texel offset, so noTexelOffset changes nothing.
void SetupFullscreenOrthoProjection(bool noTexelOffset, GfxDevice& device, float zNear, float zFar);
void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool setIdentityView, bool flip);
// The six planes (left, right, bottom, top, near, far) of a clip matrix, normalised.
void ExtractFrustumPlanes(const Matrix4x4f& clip, Plane out[6]);
void UpdateDeviceFrustumPlanes(GfxDevice& device);

class DeviceMatricesScope
{
public:
    explicit DeviceMatricesScope(GfxDevice& device);
    ~DeviceMatricesScope();
    DeviceMatricesScope(const DeviceMatricesScope&) = delete;
    DeviceMatricesScope& operator=(const DeviceMatricesScope&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_World, m_View, m_Projection;
};

class DeviceViewProjectionScope
{
public:
    explicit DeviceViewProjectionScope(GfxDevice& device);
    ~DeviceViewProjectionScope();
    DeviceViewProjectionScope(const DeviceViewProjectionScope&) = delete;
    DeviceViewProjectionScope& operator=(const DeviceViewProjectionScope&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_View, m_Projection;
};
} // namespace Nuvra
