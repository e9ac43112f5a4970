#pragma once
// The player's callback type for events that pass nothing (the end of the
// run after the player's death). Members run in the order they were added.

#include "Platform/Vorpex/Delegate.h"

namespace Game
{
class PlayerEvent : public System::MulticastDelegate
{
    VORPEX_CLASS(PlayerEvent, System::MulticastDelegate)
};

// The shared empty handler the player's run-end event starts with.
PlayerEvent* EmptyRunEndHandler();
} // namespace Game
