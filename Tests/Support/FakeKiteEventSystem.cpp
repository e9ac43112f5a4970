/*
 * Keeps a selection behind a strong GC handle and logs the name of each notification before
 * sending it on. Changing the selection tells the old object first and the new one last, both
 * through Notify.
 */
#include "Tests/Support/FakeKiteEventSystem.h"

#include "Platform/Vorpex/GCHandle.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/TypeMapping.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Nuvra
{
FakeKiteEventSystem::FakeKiteEventSystem() : m_Previous(::Kite::SetKiteEventSystem(this)) {}

FakeKiteEventSystem::~FakeKiteEventSystem()
{
    ::Kite::SetKiteEventSystem(m_Previous);
    // Zero means no handle; a strong handle left unfreed would keep its object alive.
    if (m_Selected != 0)
        Vorpex::GCHandleFree(m_Selected);
}

NuvraEngine::GameObject* FakeKiteEventSystem::GetSelectedObject()
{
    return m_Selected != 0 ? static_cast<NuvraEngine::GameObject*>(Vorpex::GCHandleTarget(m_Selected)) : nullptr;
}

void FakeKiteEventSystem::SetSelectedObject(NuvraEngine::GameObject* selected, ::Kite::KiteControlScheme scheme)
{
    NuvraEngine::GameObject* previous = GetSelectedObject();
    // Selecting the same object again sends nothing and also leaves the scheme unchanged.
    if (previous == selected)
        return;
    m_Scheme = scheme;
    bool value = false;
    // The old object hears OnSelect(false) while it is still the selected one; the new object
    // hears OnSelect(true) once its handle is in place.
    if (previous != nullptr)
        Notify(previous, "OnSelect", Vorpex::BoxValue(Vorpex::ClassOf<bool>(), &value));
    if (m_Selected != 0)
        Vorpex::GCHandleFree(m_Selected);
    m_Selected = selected != nullptr ? Vorpex::GCHandleNew(selected, Vorpex::GCHandleKind::kStrong) : 0;
    value = true;
    if (selected != nullptr)
        Notify(selected, "OnSelect", Vorpex::BoxValue(Vorpex::ClassOf<bool>(), &value));
}

void FakeKiteEventSystem::Notify(NuvraEngine::GameObject* target, const char* message, System::Object* argument)
{
    m_Notified.push_back(message != nullptr ? message : "");
    ::Kite::SendKiteNotification(target, message, argument);
}
} // namespace Nuvra
