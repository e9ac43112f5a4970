#pragma once
// NuvraView: the engine's root view. It draws nothing itself: it keeps the
// size last reported to the engine and the content orientation, reports
// every layout to the screen manager and decides when the main display's
// surface has to be rebuilt (a size change seen in a layout pass, rebuilt
// at the end of the rotation that caused it). Main thread only.

#include "Classes/UI/OrientationSupport.h"

#include <cstdint>

namespace Nuvra
{
class NuvraAppController;

class NuvraView
{
public:
    // Frame size in points and the pixels per point.
    NuvraView(NuvraAppController& controller, float width, float height, float scaleFactor);

    void onUpdateSurfaceSize(float width, float height);
    void layoutSubviews();
    void willRotateToOrientation(int32_t to, int32_t from);
    void didRotate();
    void recreateGLESSurface();
    int32_t contentOrientation() const { return m_CurOrientation; }

    // The bounds size in points; a window or a controller changes it.
    float GetBoundsWidth() const { return m_Geometry.m_Width; }
    float GetBoundsHeight() const { return m_Geometry.m_Height; }
    void SetBoundsSize(float width, float height);
    ViewGeometry& GetGeometry() { return m_Geometry; }
    float contentScaleFactor() const { return m_ScaleFactor; }
    void setContentScaleFactor(float scale) { m_ScaleFactor = scale; }
    bool NeedsRecreate() const { return m_RecreateView; }
    float GetSurfaceWidth() const { return m_SurfaceWidth; }
    float GetSurfaceHeight() const { return m_SurfaceHeight; }

private:
    NuvraAppController& m_Controller;
    ViewGeometry m_Geometry;
    float m_ScaleFactor;
    float m_SurfaceWidth = 0.0f; // points, as last reported
    float m_SurfaceHeight = 0.0f;
    int32_t m_CurOrientation = kOrientationUnknown;
    bool m_RecreateView = false;
};
} // namespace Nuvra
