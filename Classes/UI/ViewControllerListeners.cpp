/*
 * Connects one owner's optional callbacks to the notification centre through a table that pairs
 * each notification name with the listener field answering it. Registering and unregistering walk
 * the same table, so a new event needs one row here and both directions follow.
 */
#include "Classes/UI/ViewControllerListeners.h"

#include "Classes/NotificationCenter.h"
#include "Classes/UI/NuvraViewControllerBase.h"

namespace Nuvra
{
namespace
{
struct ListenerSlot
{
    const char* m_Name;
    ViewControllerListener::Callback ViewControllerListener::* m_Member;
};
constexpr ListenerSlot kSlots[] = {
    {kNuvraViewDidLayoutSubviews, &ViewControllerListener::m_ViewDidLayoutSubviews},
    {kNuvraViewDidDisappear, &ViewControllerListener::m_ViewDidDisappear},
    {kNuvraViewWillDisappear, &ViewControllerListener::m_ViewWillDisappear},
    {kNuvraViewDidAppear, &ViewControllerListener::m_ViewDidAppear},
    {kNuvraViewWillAppear, &ViewControllerListener::m_ViewWillAppear},
    {kNuvraInterfaceWillChangeOrientation, &ViewControllerListener::m_InterfaceWillChangeOrientation},
    {kNuvraInterfaceDidChangeOrientation, &ViewControllerListener::m_InterfaceDidChangeOrientation},
};
} // namespace

void RegisterViewControllerListener(const void* owner, const ViewControllerListener& listener)
{
    NotificationCenter& center = GetNotificationCenter();
    for (const ListenerSlot& slot : kSlots)
    {
        // An empty std::function tests false, so events the owner left unset get no observer.
        if (listener.*slot.m_Member)
            center.AddObserver(owner, slot.m_Name, listener.*slot.m_Member);
    }
}

// Removal goes name by name, so observers the same owner added for other notifications stay.
void UnregisterViewControllerListener(const void* owner)
{
    NotificationCenter& center = GetNotificationCenter();
    for (const ListenerSlot& slot : kSlots)
        center.RemoveObserver(owner, slot.m_Name);
}
} // namespace Nuvra
