/*
 * Answers what the root controller supports and prefers, and carries a rotation through in a fixed
 * order. A device turn becomes a new orientation, is checked against the supported mask, and then
 * passes through the keyboard, the application controller and the view. The appear, disappear and
 * layout events are passed on as notifications. The status-bar answers come from one cache shared
 * by all controllers.
 */
#include "Classes/UI/NuvraViewControllerBase.h"

#include "Classes/NotificationCenter.h"
#include "Classes/NuvraAppController.h"
#include "Classes/ShellAssert.h"
#include "Classes/ShellEngine.h"
#include "Classes/ShellInfo.h"
#include "Classes/UI/NuvraView.h"

#include <string>

namespace Nuvra
{
namespace
{
// Each value has its own computed flag, so a key is read on the first request for it. Later
// requests repeat that answer until ResetStatusBarCache clears both flags.
struct StatusBarCache
{
    bool m_Hidden = true;
    bool m_HiddenComputed = false;
    int64_t m_Style = 0;
    bool m_StyleComputed = false;
};
StatusBarCache s_StatusBar;

constexpr int64_t kStatusBarStyleDefault = 0;
constexpr int64_t kStatusBarStyleLightContent = 1;
} // namespace

void ResetStatusBarCache()
{
    s_StatusBar = StatusBarCache{};
}

NuvraViewControllerBase::NuvraViewControllerBase(NuvraAppController& controller, int32_t fixedOrientation)
    : m_Controller(controller), m_FixedOrientation(fixedOrientation),
      m_InterfaceOrientation(fixedOrientation != kOrientationUnknown ? fixedOrientation : kOrientationPortrait)
{
}

// A fixed controller answers a single bit without asking the engine. The auto-rotating one builds
// its mask from the engine's current permissions at each call: with 1 and 3 allowed it is 2 + 8 =
// 10. Adding is the same as OR here because no bit comes up twice.
int32_t NuvraViewControllerBase::supportedInterfaceOrientations() const
{
    if (!IsAutorotating())
        return SupportedOrientationBit(m_FixedOrientation);
    ShellEngine& engine = m_Controller.GetEngine();
    SHELL_ASSERT(engine.IsAutorotating(), "NuvraDefaultViewController should be used only if nuvra is set to autorotate");
    int32_t mask = 0;
    for (int32_t orientation = kOrientationPortrait; orientation <= kOrientationLandscapeRight; ++orientation)
    {
        if (engine.IsOrientationAllowed(orientation))
            mask += SupportedOrientationBit(orientation);
    }
    return mask;
}

bool NuvraViewControllerBase::prefersStatusBarHidden() const
{
    if (!s_StatusBar.m_HiddenComputed)
    {
        const ShellInfo& info = GetShellInfo();
        // A missing key means hidden, so the default has to be chosen before GetBool is asked.
        s_StatusBar.m_Hidden = info.Has("UIStatusBarHidden") ? info.GetBool("UIStatusBarHidden") : true;
        s_StatusBar.m_HiddenComputed = true;
    }
    return s_StatusBar.m_Hidden;
}

int64_t NuvraViewControllerBase::preferredStatusBarStyle() const
{
    if (!s_StatusBar.m_StyleComputed)
    {
        const std::string style = GetShellInfo().GetString("UIStatusBarStyle");
        s_StatusBar.m_Style = style == "UIStatusBarStyleBlackOpaque" || style == "UIStatusBarStyleBlackTranslucent"
                                  ? kStatusBarStyleLightContent
                                  : kStatusBarStyleDefault;
        s_StatusBar.m_StyleComputed = true;
    }
    return s_StatusBar.m_Style;
}

void NuvraViewControllerBase::viewDidLayoutSubviews()
{
    m_Controller.PostViewControllerNotification(kNuvraViewDidLayoutSubviews);
}

void NuvraViewControllerBase::viewWillAppear(bool)
{
    // The fixed orientation is handed over before the notification is posted, so observers run
    // after the update.
    if (!IsAutorotating())
        m_Controller.updateAppOrientation(m_FixedOrientation);
    m_Controller.PostViewControllerNotification(kNuvraViewWillAppear);
}

void NuvraViewControllerBase::viewDidAppear(bool)
{
    m_Controller.PostViewControllerNotification(kNuvraViewDidAppear);
}

void NuvraViewControllerBase::viewWillDisappear(bool)
{
    m_Controller.PostViewControllerNotification(kNuvraViewWillDisappear);
}

void NuvraViewControllerBase::viewDidDisappear(bool)
{
    m_Controller.PostViewControllerNotification(kNuvraViewDidDisappear);
}

void NuvraViewControllerBase::viewWillTransitionToSize(float width, float height, const AffineTransform* targetTransform)
{
    const int32_t current = ClampOrientation(m_InterfaceOrientation);
    // Without a coordinator the transform is all zero: no turn.
    const AffineTransform turn = targetTransform != nullptr ? *targetTransform : AffineTransform{0, 0, 0, 0, 0, 0};
    // An all-zero transform gives an angle of 0, so next equals current. Such a pure size change
    // still goes through all the steps below when the orientation is supported.
    const int32_t next = OrientationAfterTransform(current, turn);
    // Refusing here, before the first change, leaves keyboard, bounds and orientation as they
    // were. A controller fixed to 1 has mask 2; a quarter turn leads to 3, whose bit is 8, and 2 &
    // 8 is 0.
    if ((supportedInterfaceOrientations() & SupportedOrientationBit(ClampOrientation(next))) == 0)
        return;
    m_Controller.GetKeyboard().StartReorientation();
    m_Controller.interfaceWillChangeOrientationTo(ClampOrientation(next));
    m_InterfaceOrientation = ClampOrientation(next);
    // The bounds must be set before layoutSubviews, which compares them with the last reported
    // size to detect that the surface needs rebuilding.
    if (view != nullptr)
        view->SetBoundsSize(width, height);
    // The transition's completion: the new layout, then the rotation's end.
    if (view != nullptr)
        view->layoutSubviews();
    m_Controller.interfaceDidChangeOrientationFrom(current);
    m_Controller.GetKeyboard().FinishReorientation();
}
} // namespace Nuvra
