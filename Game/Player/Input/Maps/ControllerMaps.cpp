// Player 0's joystick maps across launches: written to the player
// preferences as the kit's own map texts, restored once at start-up or at
// the first joystick connection, and topped up with the maps the kit
// started with when a restored set leaves one of the game's actions
// without a binding.

#include "Game/Player/InputController.h"

#include "Game/Player/Input/ActionNames.h"
#include "Game/Player/Input/Maps/StoredMapKeys.h"
#include "Game/Progression/SaveStore.h"

#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/JoylineTypes.h"
#include "Kits/Joyline/KitControllers.h"
#include "Kits/Joyline/KitEvents.h"
#include "Kits/Joyline/KitMaps.h"
#include "Kits/Joyline/KitPlayer.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"

#include <string>
#include <vector>

namespace Game
{
using Nuvra::Joyline::kControllerJoystick;
using Nuvra::Vorpex::NewString;

namespace
{
// The category argument of the kit's save-data and clear calls: the maps
// of user-assignable categories only.
constexpr int32_t kUserAssignableMaps = 1;

Joyline::KitPlayer* Player0()
{
    return Joyline::JoylineKit::GetPlayer(0);
}

// The joystick maps among the player's save data. The save data lists the
// keyboard's and the mouse's maps too; loaded back as joystick maps they
// would only be refused, so they are never stored here.
std::vector<Joyline::ControllerMap*> JoystickMaps(Joyline::KitPlayer* player)
{
    std::vector<Joyline::ControllerMap*> maps;
    Joyline::PlayerSaveData* data = player != nullptr ? player->get_maps()->GetSaveData(kUserAssignableMaps) : nullptr;
    for (int32_t index = 0; data != nullptr && index < data->get_mapCount(); ++index)
    {
        Joyline::ControllerMap* map = data->GetMap(index);
        if (map != nullptr && map->get_controllerType() == kControllerJoystick)
            maps.push_back(map);
    }
    return maps;
}
} // namespace

void InputController::CacheDefaultMaps()
{
    if (defaultMapTexts != nullptr)
        return;
    const std::vector<Joyline::ControllerMap*> maps = JoystickMaps(Player0());
    if (maps.empty())
        return;
    defaultMapTexts = Nuvra::Vorpex::NewArray<System::String*>(static_cast<int32_t>(maps.size()));
    for (size_t index = 0; index < maps.size(); ++index)
        (*defaultMapTexts)[static_cast<int32_t>(index)] = maps[index]->ToText();
}

void InputController::ApplyDefaultMaps()
{
    Joyline::KitPlayer* player = Player0();
    if (player == nullptr || !player->get_controllers()->get_hasJoysticks())
        return;
    const int32_t joystickId = (*player->get_controllers()->get_joysticks())[0]->get_id();
    for (int32_t index = 0; defaultMapTexts != nullptr && index < defaultMapTexts->GetLength(); ++index)
        player->get_maps()->LoadMap(kControllerJoystick, joystickId, (*defaultMapTexts)[index]);
    player->get_maps()->SetAllMapsEnabled(true);
}

void InputController::ResetJoystickMaps()
{
    Joyline::KitPlayer* player = Player0();
    if (player == nullptr || !player->get_controllers()->get_hasJoysticks())
        return;
    // The kit's own data, not the cached texts: with nothing cached yet a
    // cache taken now would hold the very bindings being reset.
    const int32_t joystickId = (*player->get_controllers()->get_joysticks())[0]->get_id();
    player->get_maps()->ClearMaps(kControllerJoystick, kUserAssignableMaps);
    player->get_maps()->LoadDefaultMaps(kControllerJoystick, joystickId);
    player->get_maps()->SetAllMapsEnabled(true);
}

void InputController::SaveControllerMaps()
{
    const std::vector<Joyline::ControllerMap*> maps = JoystickMaps(Player0());
    SaveStore::SetInt(NewString(kStoredMapCountKey), static_cast<int32_t>(maps.size()), true);
    for (size_t index = 0; index < maps.size(); ++index)
        SaveStore::SetString(NewString(StoredMapKey(static_cast<int32_t>(index)).c_str()), maps[index]->ToText(), true);
    SaveStore::Save();
}

void InputController::LoadControllerMaps()
{
    if (savedMapsLoaded)
        return;
    Joyline::KitPlayer* player = Player0();
    if (player == nullptr || !player->get_controllers()->get_hasJoysticks())
        return;
    if (defaultMapTexts == nullptr || defaultMapTexts->GetLength() == 0)
        CacheDefaultMaps();
    const int32_t joystickId = (*player->get_controllers()->get_joysticks())[0]->get_id();
    player->get_maps()->ClearMaps(kControllerJoystick, kUserAssignableMaps);
    // The count comes from the preferences file, outside input: it only
    // bounds the walk over the texts that are there.
    const int32_t count = SaveStore::GetInt(NewString(kStoredMapCountKey), 0, true);
    const int32_t texts = CountStoredMapTexts(count);
    int32_t restored = 0;
    for (int32_t index = 0; index < texts; ++index)
    {
        System::String* text = SaveStore::GetString(NewString(StoredMapKey(index).c_str()), true);
        if (text == nullptr || text->GetLength() == 0)
            continue;
        restored += player->get_maps()->LoadMap(kControllerJoystick, joystickId, text) ? 1 : 0;
    }
    if (count > 0 || texts > 0)
    {
        player->get_maps()->SetAllMapsEnabled(true);
        savedMapsLoaded = true;
    }
    const bool unbound = HasUnboundAction();
    if (unbound)
        ApplyDefaultMaps();
    std::string line = "Controller maps: " + std::to_string(restored) + " stored joystick maps restored";
    if (unbound)
        line += "; the kit's first maps put back for an unbound action";
    NuvraEngine::Debug::Log(NewString(line.c_str()));
}

bool InputController::HasUnboundAction()
{
    Joyline::KitPlayer* player = Player0();
    if (player == nullptr)
        return false;
    for (int32_t action = 0; action <= ActionNames::kNoAction; ++action)
    {
        if (ActionNames::IsUnnamed(action))
            continue;
        if (player->get_maps()->GetFirstElementMapWithAction(GetActionName(action), false) == nullptr)
            return true;
    }
    return false;
}

void InputController::OnControllerConnected(Joyline::ControllerStatusEventArgs* args)
{
    Joyline::KitPlayer* player = Player0();
    if (args == nullptr || args->get_controllerType() != kControllerJoystick || player == nullptr)
        return;
    Joyline::PlayerControllers* own = player->get_controllers();
    own->RemoveControllersOfType(kControllerJoystick);
    own->AddController(args->get_controllerType(), args->get_controllerId(), true);
    player->get_maps()->SetAllMapsEnabled(true);
    if (!savedMapsLoaded)
        LoadControllerMaps();
}
} // namespace Game
