#pragma once
// The shell's views over the game view: what full-screen video puts in the
// root view (a movie's view, a cancel-on-touch view, a presented player
// view controller). Each view has a frame in the root view's points, an
// optional background colour and picture, and subviews drawn after it. The
// frame driver draws them while one is up (the engine is paused then), and
// touches reach the top-most view first: a view that takes a touch keeps it
// from the game.
//
//   ShellView* movie = ...;
//   AddSubviewToRootView(movie);      // drawn and touched from now on
//   movie->RemoveFromSuperview();
//
// The host is the application controller: it answers the root view's
// bounds, the run loop and the engine's pause. Main thread only.

#include "Kits/Video/Media/MoviePlayerController.h"

#include <cstdint>
#include <vector>

namespace Nuvra
{
class NuvraAppController;
struct PlatformTouch;

// How a picture fills its view.
inline constexpr int32_t kPictureScaleNone = 0;
inline constexpr int32_t kPictureScaleAspectFit = 1;
inline constexpr int32_t kPictureScaleAspectFill = 2;
inline constexpr int32_t kPictureScaleFill = 3;

class ShellView
{
public:
    ShellView() = default;
    // Leaves its superview; its subviews are left without one.
    virtual ~ShellView();
    ShellView(const ShellView&) = delete;
    ShellView& operator=(const ShellView&) = delete;

    void AddSubview(ShellView* view);
    void RemoveFromSuperview();
    ShellView* GetSuperview() const { return m_Superview; }
    const std::vector<ShellView*>& GetSubviews() const { return m_Subviews; }
    bool IsInRootView() const;

    void SetFrame(float x, float y, float width, float height);
    float m_X = 0.0f, m_Y = 0.0f, m_Width = 0.0f, m_Height = 0.0f;
    // Alpha 0: nothing drawn behind the picture.
    Media::MediaColor m_BackgroundColor{0.0f, 0.0f, 0.0f, 0.0f};

    // The picture shown, rows top-down RGBA, or null.
    virtual const uint8_t* CurrentPicture(uint32_t& width, uint32_t& height)
    {
        (void)width;
        (void)height;
        return nullptr;
    }
    virtual int32_t GetPictureScaling() const { return kPictureScaleAspectFit; }
    // A touch over the view (phase as the touch tracking's); true when taken.
    virtual bool HandleTouch(int32_t phase)
    {
        (void)phase;
        return m_TakesTouches;
    }
    // Sent to every view on each layout of the root view.
    virtual void onNuvraUpdateViewLayout() {}
    bool m_TakesTouches = true;

private:
    friend void AddSubviewToRootView(ShellView* view);
    ShellView* m_Superview = nullptr;
    bool m_InRoot = false;
    std::vector<ShellView*> m_Subviews;
};

// A controller shown over the root view controller (the player view controller).
class ShellPresentedController
{
public:
    virtual ~ShellPresentedController();
    virtual ShellView* GetView() = 0;
    // Told when the controller has been dismissed.
    virtual void DidDismiss() {}
    bool m_BeingPresented = false;
    bool m_BeingDismissed = false;
};

void AddSubviewToRootView(ShellView* view);
const std::vector<ShellView*>& GetRootSubviews();
// Any view up: the frame driver draws them.
bool HasShellViews();

// The presented controller (null: the root view controller is top-most).
ShellPresentedController* GetTopMostPresentedController();
void PresentController(ShellPresentedController* controller);
void DismissPresentedController();

// True when a shell view took the touch (the game must not see it).
bool DeliverTouchToShellViews(const PlatformTouch& touch);
// Every view's onNuvraUpdateViewLayout, in drawing order.
void LayoutShellViews();

void SetShellViewHost(NuvraAppController* host);
NuvraAppController* GetShellViewHost();
// The root view's bounds in points (0 without a host or root view).
void GetRootViewBounds(float& width, float& height);
} // namespace Nuvra
