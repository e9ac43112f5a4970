/*
 * Keeps two sizes in points, the view's bounds and the size last reported to the engine, and acts
 * on their difference. A layout pass compares them, flags a rebuild if they differ, then reports
 * the bounds in pixels; didRotate later carries out the rebuild. The content orientation changes
 * by two routes: the engine's answer to a size report replaces it, and willRotateToOrientation
 * turns it.
 */
#include "Classes/UI/NuvraView.h"

#include "Classes/NuvraAppController.h"
#include "Classes/ShellEngine.h"
#include "Classes/ShellFlags.h"
#include "Classes/ShellPlatform.h"
#include "Classes/Video/ShellViews.h"
#include "Runtime/Platform/Accelerometer.h"

namespace Nuvra
{
NuvraView::NuvraView(NuvraAppController& controller, float width, float height, float scaleFactor)
    : m_Controller(controller), m_ScaleFactor(scaleFactor)
{
    m_Geometry.m_Width = width;
    m_Geometry.m_Height = height;
    // The constructor already reports to the engine, so the controller must be able to supply one
    // by now.
    onUpdateSurfaceSize(width, height);
}

void NuvraView::SetBoundsSize(float width, float height)
{
    m_Geometry.m_Width = width;
    m_Geometry.m_Height = height;
}

void NuvraView::onUpdateSurfaceSize(float width, float height)
{
    m_SurfaceWidth = width;
    m_SurfaceHeight = height;
    const uint32_t pixelWidth = static_cast<uint32_t>(width * m_ScaleFactor);
    const uint32_t pixelHeight = static_cast<uint32_t>(height * m_ScaleFactor);
    m_CurOrientation = m_Controller.GetEngine().ReportViewResize(static_cast<int32_t>(pixelWidth),
                                                                  static_cast<int32_t>(pixelHeight), m_CurOrientation);
    SetAccelerometerContentOrientation(m_CurOrientation);
}

void NuvraView::layoutSubviews()
{
    // Compare before reporting: onUpdateSurfaceSize overwrites the reported size, and afterwards
    // the two would match.
    if (m_SurfaceWidth != m_Geometry.m_Width || m_SurfaceHeight != m_Geometry.m_Height)
        m_RecreateView = true;
    onUpdateSurfaceSize(m_Geometry.m_Width, m_Geometry.m_Height);
    // The shell's views over the game (full-screen video) follow the new bounds.
    LayoutShellViews();
}

void NuvraView::willRotateToOrientation(int32_t to, int32_t from)
{
    to = ClampOrientation(to);
    from = ClampOrientation(from);
    // With no known starting orientation there is no turn to compute, so the target is taken as it
    // is. Otherwise content in 1, going from 1 to 3, turns by 90 degrees and becomes 3.
    if (from == kOrientationUnknown)
        m_CurOrientation = to;
    else
        m_CurOrientation = OrientationAfterTransform(m_CurOrientation, TransformBetween(from, to));
    SetAccelerometerContentOrientation(m_CurOrientation);
}

void NuvraView::didRotate()
{
    if (!m_RecreateView)
        return;
    recreateGLESSurface();
    if (engineReady && !m_Controller.GetEngine().IsPaused())
        m_Controller.RenderFrame();
}

void NuvraView::recreateGLESSurface()
{
    // The surface itself belongs to the display manager; the view only
    // asks for it and forgets the size change it saw.
    m_Controller.GetPlatform().RecreateMainSurface();
    m_Controller.RebuildMainSurface();
    m_RecreateView = false;
}
} // namespace Nuvra
