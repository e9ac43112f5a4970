// The controller's view handling: the root view, the choice of root view
// controller and the switch between controllers when the orientation
// request changes.

#include "Classes/NotificationCenter.h"
#include "Classes/NuvraAppController.h"
#include "Classes/ShellAssert.h"
#include "Classes/ShellEngine.h"
#include "Classes/ShellFlags.h"
#include "Classes/ShellInfo.h"
#include "Classes/ShellPlatform.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
// A screen whose shorter side reaches this many points is a tablet's.
constexpr float kTabletShortSide = 768.0f;
constexpr const char* kLoadingIndicatorStyleKey = "Nuvra_LoadingActivityIndicatorStyle";

// Every other value, the unknown orientation included, is laid out as portrait.
bool IsLandscape(int32_t orientation)
{
    return orientation == kOrientationLandscapeLeft || orientation == kOrientationLandscapeRight;
}
} // namespace

std::unique_ptr<NuvraView> NuvraAppController::createNuvraView()
{
    const ShellScreen screen = m_Platform.GetMainScreen();
    return std::make_unique<NuvraView>(*this, screen.m_Width, screen.m_Height, screen.m_Scale);
}

// Controllers for fixed orientations are made on first use and kept in their slot, so switching
// back reuses the same object. The array owns them; callers get a plain pointer, or null when a
// check on the orientation fails.
NuvraViewControllerBase* NuvraAppController::createRootViewControllerForOrientation(int32_t orientation)
{
    if (!SHELL_ASSERT(orientation != kOrientationUnknown, "Bad UIInterfaceOrientation provided"))
        return nullptr;
    if (!SHELL_ASSERT(orientation >= kOrientationPortrait && orientation <= kOrientationLandscapeRight,
                      "bad UIInterfaceOrientation provided"))
        return nullptr;
    std::unique_ptr<NuvraViewControllerBase>& entry = m_ViewControllerForOrientation[orientation];
    if (entry == nullptr)
        entry = std::make_unique<NuvraViewControllerBase>(*this, orientation);
    return entry.get();
}

NuvraViewControllerBase* NuvraAppController::createRootViewController()
{
    NuvraViewControllerBase* controller = nullptr;
    if (m_Engine.IsAutorotating())
    {
        // Slot 0 holds the autorotating controller. orientInterface and checkOrientationRequest
        // compare the root controller with this slot to tell whether autorotation is in force.
        if (m_ViewControllerForOrientation[0] == nullptr)
            m_ViewControllerForOrientation[0] = std::make_unique<NuvraViewControllerBase>(*this, kOrientationUnknown);
        controller = m_ViewControllerForOrientation[0].get();
    }
    else
    {
        controller = createRootViewControllerForOrientation(ClampOrientation(m_Engine.GetTargetOrientation()));
    }
    // The first controller made also settles the current orientation; once that is known, later
    // changes come through interfaceWillChangeOrientationTo.
    if (controller != nullptr && m_CurOrientation == kOrientationUnknown)
        updateAppOrientation(ClampOrientation(controller->interfaceOrientation()));
    return controller;
}

void NuvraAppController::willStartWithViewController(NuvraViewControllerBase* controller)
{
    m_NuvraView->setContentScaleFactor(m_Platform.GetMainScreen().m_Scale);
    controller->view = m_NuvraView.get();
}

void NuvraAppController::willTransitionToViewController(NuvraViewControllerBase* to, NuvraViewControllerBase* from)
{
    // Detach before attaching: when both arguments are the same controller, the reverse order
    // would leave it without its view.
    if (from != nullptr)
        from->view = nullptr;
    to->view = m_NuvraView.get();
}

void NuvraAppController::FitRootViewToOrientation(int32_t orientation)
{
    // The window lays the root view out for its controller's orientation:
    // landscape content gets the long side across.
    const float width = m_NuvraView->GetBoundsWidth();
    const float height = m_NuvraView->GetBoundsHeight();
    // Sorting the sides first makes the result independent of the present bounds: 768 x 1024
    // becomes 1024 x 768 for landscape, and a second call changes nothing.
    const float longSide = std::max(width, height);
    const float shortSide = std::min(width, height);
    if (IsLandscape(orientation))
        m_NuvraView->SetBoundsSize(longSide, shortSide);
    else
        m_NuvraView->SetBoundsSize(shortSide, longSide);
}

void NuvraAppController::transitionToViewController(NuvraViewControllerBase* controller)
{
    // With no controller the present root stays in place, still holding the view.
    if (controller == nullptr)
        return;
    NuvraViewControllerBase* previous = m_RootController;
    willTransitionToViewController(controller, previous);
    m_RootController = controller;
    FitRootViewToOrientation(controller->interfaceOrientation());
    // The window's new root controller appears, the old one goes.
    if (previous != nullptr && previous != controller)
        previous->viewWillDisappear(false);
    // Passing the current root again skips the disappear calls, but it still gets its appear and
    // layout calls. The window's root changes between the "will" and "did" calls.
    controller->viewWillAppear(false);
    m_WindowRootController = controller;
    if (previous != nullptr && previous != controller)
        previous->viewDidDisappear(false);
    controller->viewDidAppear(false);
    m_NuvraView->layoutSubviews();
    controller->viewDidLayoutSubviews();
}

void NuvraAppController::interfaceWillChangeOrientationTo(int32_t orientation)
{
    // Saved before the overwrite because the view is told both the new and the old orientation.
    const int32_t previous = m_CurOrientation;
    m_CurOrientation = orientation;
    m_NuvraView->willRotateToOrientation(orientation, previous);
}

void NuvraAppController::interfaceDidChangeOrientationFrom(int32_t)
{
    m_NuvraView->didRotate();
}

// Sets the orientation without switching controllers; the view gets the full rotation sequence,
// with unknown as the orientation it came from.
void NuvraAppController::updateAppOrientation(int32_t orientation)
{
    m_CurOrientation = orientation;
    m_NuvraView->willRotateToOrientation(orientation, kOrientationUnknown);
    m_NuvraView->didRotate();
}

// Needs the view to exist already. The root controller must be chosen before the view is attached
// and fitted, and the splash takes its orientation from that controller. The appear calls wait
// until showGameUI.
void NuvraAppController::createUI()
{
    if (!SHELL_ASSERT(m_NuvraView != nullptr, "_nuvraView should be inited at this point"))
        return;
    m_RootController = createRootViewController();
    if (!SHELL_ASSERT(m_RootController != nullptr, "_rootController should be inited at this point"))
        return;
    willStartWithViewController(m_RootController);
    FitRootViewToOrientation(m_RootController->interfaceOrientation());
    PresentSplash();
}

void NuvraAppController::PresentSplash()
{
    const ShellScreen screen = m_Platform.GetMainScreen();
    // The shorter side decides, so rotation does not matter: 1024 x 768 gives 768 and a tablet,
    // 896 x 414 gives 414 and a phone.
    const int32_t idiom = std::min(screen.m_Width, screen.m_Height) >= kTabletShortSide ? kIdiomTablet : kIdiomPhone;
    const SplashResourceFinder find = BundleFolderFinder(m_BundlePath);
    m_Splash = PresentLaunchSplash(SplashEnvironmentFor(GetShellInfo(), screen, idiom),
                                   m_RootController->interfaceOrientation(), find);
    const ShellInfo& info = GetShellInfo();
    // GetInt answers 0 for an absent key, so Has is asked first; -1 then stands apart from a style
    // of 0 written in the file.
    StartLoadingIndicator(m_Splash, info.Has(kLoadingIndicatorStyleKey) ? info.GetInt(kLoadingIndicatorStyleKey) : -1);
    // The platform receives the address of the member, not of a local, so it outlives this call;
    // showGameUI reports null once the splash is removed.
    m_Platform.SplashChanged(&m_Splash);
}

void NuvraAppController::showGameUI()
{
    // Does nothing until createUI has set a root controller, so engineReady stays false until
    // then.
    if (m_NuvraView == nullptr || m_RootController == nullptr)
        return;
    if (m_Splash.m_Shown)
    {
        RemoveLaunchSplash(m_Splash);
        m_Platform.SplashChanged(nullptr);
    }
    m_NuvraView->recreateGLESSurface();
    m_RootController->viewWillAppear(false);
    m_WindowRootController = m_RootController;
    m_RootController->viewDidAppear(false);
    m_NuvraView->layoutSubviews();
    // From here on orientInterface finishes pending rendering before it rotates.
    engineReady = true;
    // The first frame is drawn but not shown.
    skipPresent = true;
    // The flag is raised around this one frame only. A paused engine draws no hidden frame, but
    // the flag is lowered all the same before the repaint.
    if (!m_Engine.IsPaused())
        RenderFrame();
    skipPresent = false;
    repaint();
}

void NuvraAppController::orientInterface(int32_t orientation)
{
    NuvraViewControllerBase* autorotating = m_ViewControllerForOrientation[0].get();
    // An unchanged orientation is ignored only when the root is already a fixed controller.
    // Leaving autorotation while in portrait, for a portrait request, still has to replace the
    // autorotating controller with the portrait one.
    if (orientation == m_CurOrientation && (m_RootController != autorotating || autorotating == nullptr))
        return;
    if (engineReady)
        m_Engine.FinishRendering();
    // The keyboard is told before anything moves and again after the view has finished rotating,
    // so the whole switch falls between the two calls.
    GetKeyboard().StartReorientation();
    const int32_t previous = m_CurOrientation;
    interfaceWillChangeOrientationTo(orientation);
    transitionToViewController(createRootViewControllerForOrientation(orientation));
    interfaceDidChangeOrientationFrom(previous);
    GetKeyboard().FinishReorientation();
}

void NuvraAppController::checkOrientationRequest()
{
    if (m_NuvraView == nullptr)
        return;
    if (m_Engine.IsAutorotating())
    {
        // Once the autorotating controller is the root, repeated requests stop here; otherwise
        // each would run the whole transition and its appear calls again.
        if (m_RootController != nullptr && m_RootController == m_ViewControllerForOrientation[0].get())
            return;
        transitionToViewController(createRootViewController());
        return;
    }
    orientNuvra(ClampOrientation(m_Engine.GetTargetOrientation()));
}

void NuvraAppController::PostViewControllerNotification(const char* name)
{
    // The root controller is read at the time of the post, so after a transition the notification
    // carries the new one.
    GetNotificationCenter().Post(name, m_RootController);
}
} // namespace Nuvra
