/*
 * Gives the remapping code a narrow, mostly null-tolerant way into the input kit, along with a few
 * text helpers. Lookups ask the kit afresh on each call and keep no state here, so a result
 * reflects the kit at that moment. A missing list counts as empty and a failed lookup gives null,
 * which callers have to check.
 */
#include "Game/Player/Remap/RemapKitAdapter.h"

#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/KitCalibration.h"
#include "Kits/Joyline/KitControllers.h"
#include "Kits/Joyline/KitPlayer.h"
#include "ScriptingAPI/GUI/Event.h"

#include <string>

namespace Game::Remap
{
using Joyline::JoylineKit;

bool RemapKitAdapter::IsReady()
{
    return JoylineKit::get_isReady();
}

int32_t RemapKitAdapter::PlayerCount()
{
    return JoylineKit::get_playerCount();
}

Joyline::KitPlayer* RemapKitAdapter::PlayerAt(int32_t index)
{
    return JoylineKit::GetPlayer(index);
}

// A player's id need not equal its index, so the players are searched one by one. An unknown id
// gives null.
Joyline::KitPlayer* RemapKitAdapter::PlayerById(int32_t id)
{
    for (int32_t index = 0; index < PlayerCount(); ++index)
    {
        Joyline::KitPlayer* player = PlayerAt(index);
        if (player != nullptr && player->get_id() == id)
            return player;
    }
    return nullptr;
}

Joyline::KitPlayer* RemapKitAdapter::SystemPlayer()
{
    Joyline::KitPlayer* player = JoylineKit::get_isReady() ? JoylineKit::get_systemPlayer() : nullptr;
    // Asking for the system player has a side effect: if it has no keyboard, it is given one,
    // using the same 0, 0 pair as the keyboard lookup below. The window's toggle action is read on
    // this player.
    if (player != nullptr && !player->get_controllers()->get_hasKeyboard())
        player->get_controllers()->AddController(0, 0, false);
    return player;
}

System::String* RemapKitAdapter::PlayerLabel(Joyline::KitPlayer* player)
{
    // The kit names its players once; that name is also their descriptive one.
    return player != nullptr ? player->get_name() : Text("");
}

Joyline::ControllerManager* RemapKitAdapter::Controllers()
{
    return JoylineKit::get_controllers();
}

Joyline::KitController* RemapKitAdapter::Keyboard()
{
    Joyline::ControllerManager* controllers = Controllers();
    // The first argument selects the kind of controller, 0 here and 1 for the mouse; the second is
    // 0 for both.
    return controllers != nullptr ? controllers->GetController(0, 0) : nullptr;
}

Joyline::KitController* RemapKitAdapter::Mouse()
{
    Joyline::ControllerManager* controllers = Controllers();
    return controllers != nullptr ? controllers->GetController(1, 0) : nullptr;
}

int32_t RemapKitAdapter::CategoryCount()
{
    System::ArrayOf<Joyline::MapCategory*>* categories = JoylineKit::GetMapCategories();
    return categories != nullptr ? categories->GetLength() : 0;
}

Joyline::MapCategory* RemapKitAdapter::CategoryAt(int32_t index)
{
    System::ArrayOf<Joyline::MapCategory*>* categories = JoylineKit::GetMapCategories();
    // An index outside the list gives null, so with three categories 0 to 2 are valid and 3 or -1
    // are not.
    return categories != nullptr && index >= 0 && index < categories->GetLength() ? (*categories)[index] : nullptr;
}

int32_t RemapKitAdapter::LayoutCount(int32_t controllerType)
{
    System::ArrayOf<Joyline::MapLayout*>* layouts = JoylineKit::GetMapLayouts(controllerType);
    return layouts != nullptr ? layouts->GetLength() : 0;
}

Joyline::MapLayout* RemapKitAdapter::LayoutAt(int32_t controllerType, int32_t index)
{
    System::ArrayOf<Joyline::MapLayout*>* layouts = JoylineKit::GetMapLayouts(controllerType);
    return layouts != nullptr && index >= 0 && index < layouts->GetLength() ? (*layouts)[index] : nullptr;
}

Joyline::JoystickController* RemapKitAdapter::PlayerJoystick(Joyline::KitPlayer* player, int32_t joystickId)
{
    if (player == nullptr)
        return nullptr;
    System::ArrayOf<Joyline::JoystickController*>* joysticks = player->get_controllers()->get_joysticks();
    // Searches only the joysticks this player holds, so a connected joystick that belongs to
    // someone else gives null.
    for (int32_t i = 0; joysticks != nullptr && i < joysticks->GetLength(); ++i)
        if ((*joysticks)[i]->get_id() == joystickId)
            return (*joysticks)[i];
    return nullptr;
}

double RemapKitAdapter::Now()
{
    // Returned in double precision; the dialog narrows it to float for its timers.
    return Nuvra::Joyline::CurrentClock();
}

bool RemapKitAdapter::IsLayoutEvent()
{
    NuvraEngine::Event* current = NuvraEngine::Event::get_current();
    // Without a current event the answer is false, so a call from outside a GUI pass counts as no
    // layout pass.
    return current != nullptr && current->get_type() == NuvraEngine::EventType::Layout;
}

bool IsEmptyText(System::String* text)
{
    return text == nullptr || text->GetLength() == 0;
}

// Null parts are skipped, so a missing name leaves a gap instead of failing. "Raw: " and "0.50"
// become "Raw: 0.50", and an empty list gives an empty string, not null.
System::String* JoinText(std::initializer_list<System::String*> parts)
{
    std::string joined;
    for (System::String* part : parts)
        if (part != nullptr)
            joined += Nuvra::Vorpex::StringToUtf8(part).c_str();
    return Nuvra::Vorpex::NewString(joined.c_str());
}

System::String* Text(const char* utf8)
{
    // Every call creates a new managed string, so compare such texts by content and not by
    // pointer.
    return Nuvra::Vorpex::NewString(utf8);
}
} // namespace Game::Remap
