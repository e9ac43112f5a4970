#pragma once
// The remapping window's one way into the input kit: the few look-ups the
// kit's public classes do not answer in one call (a player by id, the
// player that owns the window's toggle action, a player's label, the map
// categories and layouts, the clock), each answering null, zero or empty
// while the kit is not ready, so every flow that starts from it stops.
// Everything else the window does goes through the kit objects these hand out.
//
//   if (Joyline::KitPlayer* player = RemapKitAdapter::PlayerById(request->playerId)) ...

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"

#include <cstdint>
#include <initializer_list>

namespace Joyline
{
class ControllerManager;
class JoystickController;
class KitController;
class KitPlayer;
class MapCategory;
class MapLayout;
} // namespace Joyline

namespace Game::Remap
{
class RemapKitAdapter
{
public:
    static bool IsReady();
    // The kit's players in its order (the system player is not among them).
    static int32_t PlayerCount();
    static Joyline::KitPlayer* PlayerAt(int32_t index);
    static Joyline::KitPlayer* PlayerById(int32_t id);
    // The player without id, whose toggle action opens the window. It is
    // given the keyboard (keeping every other holder) so its action reads
    // the keys.
    static Joyline::KitPlayer* SystemPlayer();
    // The descriptive name, or the name when that is empty.
    static System::String* PlayerLabel(Joyline::KitPlayer* player);
    // Null while the kit is not ready.
    static Joyline::ControllerManager* Controllers();
    static Joyline::KitController* Keyboard();
    static Joyline::KitController* Mouse();
    static int32_t CategoryCount();
    static Joyline::MapCategory* CategoryAt(int32_t index);
    static int32_t LayoutCount(int32_t controllerType);
    static Joyline::MapLayout* LayoutAt(int32_t controllerType, int32_t index);
    // The player's joystick with the id, or null.
    static Joyline::JoystickController* PlayerJoystick(Joyline::KitPlayer* player, int32_t joystickId);
    // Seconds of the clock the kit times key holds on: unscaled, so the
    // game's time scale and pause leave the dialogs' timers alone.
    static double Now();
    // Whether the current GUI event is the layout pass.
    static bool IsLayoutEvent();
};

// Whether a managed text is null or empty.
bool IsEmptyText(System::String* text);
// The concatenation of the parts (null parts count as empty).
System::String* JoinText(std::initializer_list<System::String*> parts);
System::String* Text(const char* utf8);
} // namespace Game::Remap
