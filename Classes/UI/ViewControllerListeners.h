#pragma once
// Shell objects that follow the root view controllers' events (ad banners,
// full-screen video) register as listeners: one callback per event they
// answer, each registered for its notification alone.
//
//   ViewControllerListener listener;
//   listener.m_InterfaceDidChangeOrientation = [](const void*) { ... };
//   RegisterViewControllerListener(&owner, listener);
//   UnregisterViewControllerListener(&owner);

#include <functional>

namespace Nuvra
{
struct ViewControllerListener
{
    using Callback = std::function<void(const void* rootController)>;
    Callback m_ViewDidLayoutSubviews;
    Callback m_ViewDidDisappear;
    Callback m_ViewWillDisappear;
    Callback m_ViewDidAppear;
    Callback m_ViewWillAppear;
    Callback m_InterfaceWillChangeOrientation;
    Callback m_InterfaceDidChangeOrientation;
};

void RegisterViewControllerListener(const void* owner, const ViewControllerListener& listener);
// Removes the owner from all seven notifications; registering none is no error.
void UnregisterViewControllerListener(const void* owner);
} // namespace Nuvra
