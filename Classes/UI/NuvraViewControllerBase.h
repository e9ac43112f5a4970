#pragma once
// The root view controllers: one that follows the engine's allowed
// orientations and four fixed to one orientation each. They hold the root
// view while they are root, read the status-bar keys of the information
// file, broadcast their appear, disappear and layout events, and turn a
// device rotation into the application controller's orientation change.

#include "Classes/UI/OrientationSupport.h"

#include <cstdint>

namespace Nuvra
{
class NuvraAppController;
class NuvraView;

// Notification names; each value is its own name.
inline constexpr const char* kNuvraViewDidLayoutSubviews = "kNuvraViewDidLayoutSubviews";
inline constexpr const char* kNuvraViewDidDisappear = "kNuvraViewDidDisappear";
inline constexpr const char* kNuvraViewWillDisappear = "kNuvraViewWillDisappear";
inline constexpr const char* kNuvraViewDidAppear = "kNuvraViewDidAppear";
inline constexpr const char* kNuvraViewWillAppear = "kNuvraViewWillAppear";
inline constexpr const char* kNuvraInterfaceWillChangeOrientation = "kNuvraInterfaceWillChangeOrientation";
inline constexpr const char* kNuvraInterfaceDidChangeOrientation = "kNuvraInterfaceDidChangeOrientation";

class NuvraViewControllerBase
{
public:
    // fixedOrientation 0: the auto-rotating controller.
    NuvraViewControllerBase(NuvraAppController& controller, int32_t fixedOrientation);
    virtual ~NuvraViewControllerBase() = default;

    bool IsAutorotating() const { return m_FixedOrientation == kOrientationUnknown; }
    // The mask of supported orientations (bit 1 << v).
    int32_t supportedInterfaceOrientations() const;
    int32_t interfaceOrientation() const { return m_InterfaceOrientation; }
    bool shouldAutorotate() const { return true; }
    bool prefersStatusBarHidden() const;
    int64_t preferredStatusBarStyle() const;

    void viewDidLayoutSubviews();
    void viewWillAppear(bool animated);
    void viewDidAppear(bool animated);
    void viewWillDisappear(bool animated);
    void viewDidDisappear(bool animated);

    // The rotation handler: the device turns the interface by the target
    // transform (null: no coordinator, no turn).
    void viewWillTransitionToSize(float width, float height, const AffineTransform* targetTransform);

    NuvraView* view = nullptr;

private:
    NuvraAppController& m_Controller;
    int32_t m_FixedOrientation;
    int32_t m_InterfaceOrientation;
};

// The controller's process-wide status-bar reading is computed once;
// tests start it again.
void ResetStatusBarCache();
} // namespace Nuvra
