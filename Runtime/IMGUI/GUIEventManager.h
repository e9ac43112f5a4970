#pragma once
// GUIEventManager: the process-wide queue through which input reaches the
// immediate-mode GUI. The input layer appends events, the GUI's per-frame
// pass offers each one to the GUI of its display and removes those the GUI
// used, and the player loop empties the queue near the end of the frame, so
// an event the GUI did not use is offered once only.
//
//   GUIEventManager& queue = *GetGUIEventManager();
//   queue.QueueEvent(event);                        // a copy; types 11 and 16 are dropped
//   for (int32_t i = 0; i < queue.GetCount(); ++i)
//       Offer(*queue.GetEvent(i));
//   queue.Clear();
//
// Main thread only: the input layer, the GUI pass and the player loop all
// run there, so the queue has no lock.

#include "Runtime/Core/Memory/STLAllocator.h"
#include "Runtime/IMGUI/InputEvent.h"

#include <cstdint>
#include <deque>

namespace Nuvra
{
class GUIEventManager
{
public:
    // Appends a copy at the back, unless the type (all 64 bits) is 11 or 16.
    void QueueEvent(const InputEvent& event);
    // Destroys every queued record.
    void Clear();
    int32_t GetCount() const { return static_cast<int32_t>(m_Events.size()); }
    // The record at position (0 is the front), valid until the queue
    // changes; null, with an error in the log, for a position outside the queue.
    InputEvent* GetEvent(int32_t position);
    // Removes and destroys the record at position; the ones behind move up.
    // A position outside the queue is logged and ignored.
    void RemoveEvent(int32_t position);
    // The record nearest the back that belongs to the display, or null.
    const InputEvent* FindLastEventForDisplay(int32_t displayIndex) const;

private:
    bool IsValidPosition(int32_t position, const char* operation) const;

    std::deque<InputEvent, STLAllocator<InputEvent, kMemInput>> m_Events;
};

// The process's queue: made (label "Input") by the runtime's initialisation
// pass and destroyed, with every record it still holds, by its clean-up
// pass; null outside that span.
GUIEventManager* GetGUIEventManager();
} // namespace Nuvra
