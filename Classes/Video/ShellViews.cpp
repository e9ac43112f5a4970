/*
 * Holds the tree of shell views, the one presented controller and the host in file-level state.
 * Views point at each other without owning: a view sits in at most one list, its superview's or
 * s_RootSubviews, because adding it first removes it from where it was. Touches walk the tree
 * last-added first, while layout walks it in drawing order. The host supplies the root bounds that
 * size a presented controller's view.
 */
#include "Classes/Video/ShellViews.h"

#include "Classes/NuvraAppController.h"
#include "Runtime/Platform/TouchTracking.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
std::vector<ShellView*> s_RootSubviews;
ShellPresentedController* s_Presented = nullptr;
NuvraAppController* s_Host = nullptr;

void Erase(std::vector<ShellView*>& views, const ShellView* view)
{
    views.erase(std::remove(views.begin(), views.end(), view), views.end());
}

// Goes depth first, and the first HandleTouch that returns true ends the walk. Only the phase is
// passed on.
bool DeliverTo(ShellView* view, int32_t phase)
{
    // Later subviews lie over earlier ones and over their superview.
    const std::vector<ShellView*> subviews = view->GetSubviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
        if (DeliverTo(*it, phase))
            return true;
    return view->HandleTouch(phase);
}

void LayOut(ShellView* view)
{
    // The view is told before its list is copied, so subviews it adds in the callback are laid out
    // in this same pass.
    view->onNuvraUpdateViewLayout();
    const std::vector<ShellView*> subviews = view->GetSubviews();
    for (ShellView* each : subviews)
        LayOut(each);
}
} // namespace

// Unlinks in both directions, so neither a list nor a subview keeps a pointer to the dead view.
ShellView::~ShellView()
{
    RemoveFromSuperview();
    for (ShellView* each : m_Subviews)
        each->m_Superview = nullptr;
}

void ShellView::AddSubview(ShellView* view)
{
    if (view == nullptr || view == this)
        return;
    view->RemoveFromSuperview();
    view->m_Superview = this;
    m_Subviews.push_back(view);
}

void ShellView::RemoveFromSuperview()
{
    if (m_Superview != nullptr)
        Erase(m_Superview->m_Subviews, this);
    m_Superview = nullptr;
    if (m_InRoot)
        Erase(s_RootSubviews, this);
    m_InRoot = false;
}

// m_InRoot is set only on views placed directly in the root, so a nested view has to climb to an
// ancestor that carries it.
bool ShellView::IsInRootView() const
{
    for (const ShellView* view = this; view != nullptr; view = view->m_Superview)
        if (view->m_InRoot)
            return true;
    return false;
}

void ShellView::SetFrame(float x, float y, float width, float height)
{
    m_X = x;
    m_Y = y;
    m_Width = width;
    m_Height = height;
}

ShellPresentedController::~ShellPresentedController()
{
    if (s_Presented == this)
        s_Presented = nullptr;
}

void AddSubviewToRootView(ShellView* view)
{
    if (view == nullptr)
        return;
    view->RemoveFromSuperview();
    view->m_InRoot = true;
    s_RootSubviews.push_back(view);
}

const std::vector<ShellView*>& GetRootSubviews()
{
    return s_RootSubviews;
}

bool HasShellViews()
{
    return !s_RootSubviews.empty();
}

ShellPresentedController* GetTopMostPresentedController()
{
    return s_Presented;
}

// One controller at a time: a call made while another is up does nothing.
void PresentController(ShellPresentedController* controller)
{
    if (controller == nullptr || s_Presented != nullptr)
        return;
    s_Presented = controller;
    float width = 0.0f, height = 0.0f;
    GetRootViewBounds(width, height);
    if (ShellView* view = controller->GetView())
    {
        view->SetFrame(0.0f, 0.0f, width, height);
        AddSubviewToRootView(view);
    }
}

void DismissPresentedController()
{
    ShellPresentedController* controller = s_Presented;
    if (controller == nullptr || controller->m_BeingDismissed)
        return;
    // Makes a nested dismissal return early while GetView runs.
    controller->m_BeingDismissed = true;
    if (ShellView* view = controller->GetView())
        view->RemoveFromSuperview();
    // Cleared before DidDismiss, so that callback can present another controller. The controller
    // is not touched after it.
    s_Presented = nullptr;
    controller->m_BeingDismissed = false;
    controller->DidDismiss();
}

bool DeliverTouchToShellViews(const PlatformTouch& touch)
{
    const std::vector<ShellView*> roots = s_RootSubviews;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (DeliverTo(*it, touch.m_Phase))
            return true;
    return false;
}

void LayoutShellViews()
{
    const std::vector<ShellView*> roots = s_RootSubviews;
    for (ShellView* each : roots)
        LayOut(each);
}

void SetShellViewHost(NuvraAppController* host)
{
    s_Host = host;
}

NuvraAppController* GetShellViewHost()
{
    return s_Host;
}

void GetRootViewBounds(float& width, float& height)
{
    width = height = 0.0f;
    if (s_Host != nullptr && s_Host->nuvraView() != nullptr)
    {
        width = s_Host->nuvraView()->GetBoundsWidth();
        height = s_Host->nuvraView()->GetBoundsHeight();
    }
}
} // namespace Nuvra
