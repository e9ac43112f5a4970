#pragma once
// The flow controller's callback types and how it raises them: FlowEvent
// takes nothing (screen size, language, the return to the menu), FocusEvent
// one bool (the focus changes). Raising an event without members does
// nothing; members run in the order they were added.

#include "Platform/Vorpex/Delegate.h"

namespace Game
{
class FlowEvent : public System::MulticastDelegate
{
    VORPEX_CLASS(FlowEvent, System::MulticastDelegate)
};

class FocusEvent : public System::MulticastDelegate
{
    VORPEX_CLASS(FocusEvent, System::MulticastDelegate)
};

void Raise(System::Delegate* event);
void Raise(System::Delegate* event, bool value);
} // namespace Game
