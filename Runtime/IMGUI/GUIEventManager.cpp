/*
 * Keeps queued input events in arrival order in one deferred static that runtime initialisation
 * creates. Reading and removing by position share one bounds check that logs an error, so a bad
 * position leaves the queue unchanged.
 */
#include "Runtime/IMGUI/GUIEventManager.h"

#include "Runtime/Core/Callbacks/DeferredStatic.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"

namespace Nuvra
{
namespace
{
DeferredStatic<GUIEventManager> s_GUIEventManager("Input", "GUIEventManager", kMemInput,
                                                  kDeferredStaticCreateAtRuntimeInit, 0);
} // namespace

void GUIEventManager::QueueEvent(const InputEvent& event)
{
    if (event.m_Type == InputEvent::kTypeNotFilledIn || event.m_Type == InputEvent::kTypeNeverQueued)
        return;
    m_Events.push_back(event);
}

void GUIEventManager::Clear() { m_Events.clear(); }

bool GUIEventManager::IsValidPosition(int32_t position, const char* operation) const
{
    // With 3 events queued, positions 0 to 2 pass; 3 and -1 are logged and refused.
    if (position >= 0 && position < GetCount())
        return true;
    ErrorString(FormatString("GUIEventManager::%s: position %d is outside the queue of %d events", operation,
                             position, GetCount())
                    .c_str());
    return false;
}

InputEvent* GUIEventManager::GetEvent(int32_t position)
{
    if (!IsValidPosition(position, "GetEvent"))
        return nullptr;
    return &m_Events[static_cast<size_t>(position)];
}

void GUIEventManager::RemoveEvent(int32_t position)
{
    if (!IsValidPosition(position, "RemoveEvent"))
        return;
    m_Events.erase(m_Events.begin() + position);
}

const InputEvent* GUIEventManager::FindLastEventForDisplay(int32_t displayIndex) const
{
    // Walks from the newest record, so the first match is the latest: with displays 0, 1, 0
    // queued, display 0 gives the third record and display 2 gives null.
    for (auto it = m_Events.rbegin(); it != m_Events.rend(); ++it)
    {
        if (it->m_DisplayIndex == displayIndex)
            return &*it;
    }
    return nullptr;
}

GUIEventManager* GetGUIEventManager() { return s_GUIEventManager.Get(); }
} // namespace Nuvra
