#pragma once
// StatEvent: one note the run leaves for its results screen (a level, a
// special or an item unlocked), kept in the tracker's stat-event queue until
// the results take it. The key says what was unlocked, the value which one.
// Taken events go back to the tracker, which reuses them.
//
//   tracker->QueueStatEvent(NewString(StatEvent::kItemKey), 3);
//   while (StatEvent* e = tracker->TakeStatEvent()) { ...; tracker->ReleaseEvent(e); }

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
class StatEvent : public System::Object
{
    VORPEX_CLASS(StatEvent, System::Object)
public:
    static constexpr const char* kLevelKey = "unlock_level";
    static constexpr const char* kSpecialKey = "unlock_special";
    static constexpr const char* kItemKey = "unlock_item";

    System::String* key;
    int32_t value;
};
} // namespace Game
