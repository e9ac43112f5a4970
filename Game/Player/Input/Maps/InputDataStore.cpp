/*
 * Moves input settings as text between the kit's live objects and the player preferences. The
 * public calls and the two controller handlers first make sure the store is enabled, then find the
 * player or controller and pass it to private helpers that come in save and load pairs. The two
 * halves of a pair share no state but the key: both must build exactly the same string, or a
 * stored text is never found again. Write and Read are the only way to the stored strings here,
 * and restored maps go back to the kit through the inherited RebuildControllerMaps.
 */
#include "Game/Player/Input/Maps/InputDataStore.h"

#include "Game/Player/Input/Maps/KitPlayerLookup.h"

#include "Kits/Joyline/InputBehavior.h"
#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/JoylineTypes.h"
#include "Kits/Joyline/KitCalibration.h"
#include "Kits/Joyline/KitControllers.h"
#include "Kits/Joyline/KitEvents.h"
#include "Kits/Joyline/KitMaps.h"
#include "Kits/Joyline/KitPlayer.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Platform/PlayerPrefs.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <vector>

namespace Game
{
using Nuvra::Joyline::kControllerJoystick;
using Nuvra::Joyline::kControllerKeyboard;
using Nuvra::Joyline::kControllerMouse;
using Nuvra::Vorpex::NewString;

namespace
{
// Null becomes an empty string, so a missing name or identifier leaves an empty part in a key
// instead of stopping the save or load.
std::string Utf8(System::String* text)
{
    return text != nullptr ? std::string(Nuvra::Vorpex::StringToUtf8(text).c_str()) : std::string();
}

void Write(const std::string& key, System::String* value)
{
    // Nothing to store leaves any earlier text under this key as it was.
    if (value == nullptr)
        return;
    // A refused write is only logged with its key; the callers get no result and carry on with the
    // remaining items.
    if (!NuvraEngine::PlayerPrefs::TrySetSetString(NewString(key.c_str()), value))
        NuvraEngine::Debug::LogWarning(NewString(("Input data store: the preferences refused " + key).c_str()));
}

// LoadBehaviors and LoadMaps take null and empty alike as nothing stored, so they don't depend on
// which of the two a missing key gives.
System::String* Read(const std::string& key)
{
    return NuvraEngine::PlayerPrefs::GetString(NewString(key.c_str()));
}

// The joysticks the kit knows now, by id (the list may change while a
// handler runs, so the ids are taken first).
std::vector<int32_t> JoystickIds()
{
    std::vector<int32_t> ids;
    Joyline::ControllerManager* manager = Joyline::JoylineKit::get_controllers();
    // Without a controller manager the list stays empty, and Save and Load then simply skip the
    // calibrations.
    for (int32_t index = 0; manager != nullptr && index < manager->get_joystickCount(); ++index)
        ids.push_back(manager->GetJoystickAt(index)->get_id());
    return ids;
}
} // namespace

void InputDataStore::ManagedConstructor()
{
    UserDataStore::ManagedConstructor();
    // Part of every stored key: after a change of prefix, texts saved under the old one are no
    // longer found.
    keyPrefix = NewString("NuvraInput");
}

// The public save and load calls go through here before they touch the kit, naming themselves for
// the log. The two controller handlers test isEnabled directly instead, so a disabled store
// doesn't log an error for each joystick that comes or goes.
bool InputDataStore::CheckEnabled(const char* operation) const
{
    if (isEnabled)
        return true;
    const std::string message = std::string("Input data store: ") + operation + " refused, the store is disabled";
    NuvraEngine::Debug::LogError(NewString(message.c_str()));
    return false;
}

// --- Keys ---------------------------------------------------------------

std::string InputDataStore::PlayerKey(Joyline::KitPlayer* player) const
{
    // Players are told apart by name, not by id, so a renamed player starts without stored
    // settings.
    return Utf8(keyPrefix) + "|player=" + Utf8(player->get_name());
}

std::string InputDataStore::BehaviorKey(Joyline::KitPlayer* player, int32_t behaviorId) const
{
    // With the default prefix, a player named P1 and behaviour 3 give
    // "NuvraInput|player=P1|behavior=3".
    return PlayerKey(player) + "|behavior=" + std::to_string(behaviorId);
}

// The spelling and order of the parts are the storage format; changing either orphans what is
// already saved. SaveMaps fills the parts from the kit's save records, LoadMaps from the
// controller and the lists of categories and layouts. Category 1 and layout 0 for a player P1 give
// "NuvraInput|player=P1|map|type=...|category=1|layout=0|hardware=...".
std::string InputDataStore::MapKey(Joyline::KitPlayer* player, System::String* typeName, int32_t categoryId,
                                   int32_t layoutId, System::String* hardwareText, System::String* guid) const
{
    std::string key = PlayerKey(player) + "|map|type=" + Utf8(typeName) + "|category=" + std::to_string(categoryId) +
                      "|layout=" + std::to_string(layoutId) + "|hardware=" + Utf8(hardwareText);
    // Only null drops this part; an empty GUID would still add "|guid=" and make a different key.
    // LoadMaps passes null for the keyboard and the mouse.
    if (guid != nullptr)
        key += "|guid=" + Utf8(guid);
    return key;
}

// No player in this key: a joystick has one calibration, shared by whoever uses it. Unlike in
// MapKey the GUID part is always written, with nothing after the equals sign when the GUID is
// null.
std::string InputDataStore::CalibrationKey(System::String* typeName, System::String* hardwareText,
                                           System::String* guid) const
{
    return Utf8(keyPrefix) + "|calibration|type=" + Utf8(typeName) + "|hardware=" + Utf8(hardwareText) +
           "|guid=" + Utf8(guid);
}

// --- Saving ---------------------------------------------------------------

void InputDataStore::SaveBehaviors(Joyline::KitPlayer* player, int32_t onlyId)
{
    System::ArrayOf<Joyline::InputBehavior*>* behaviors = Joyline::JoylineKit::GetInputBehaviors(player->get_id());
    for (int32_t index = 0; behaviors != nullptr && index < behaviors->GetLength(); ++index)
    {
        Joyline::InputBehavior* behavior = (*behaviors)[index];
        // A negative onlyId selects every behaviour; an id that matches none writes nothing.
        if (onlyId < 0 || behavior->get_id() == onlyId)
            Write(BehaviorKey(player, behavior->get_id()), behavior->ToText());
    }
}

// The player must not be null. A null controller means the maps of all the player's controllers.
void InputDataStore::SaveMaps(Joyline::KitPlayer* player, Joyline::KitController* only)
{
    Joyline::PlayerSaveData* data = player->GetSaveData(true);
    for (int32_t index = 0; data != nullptr && index < data->get_mapSaveRecordCount(); ++index)
    {
        Joyline::ControllerMapSaveRecord* record = data->GetMapSaveRecord(index);
        Joyline::ControllerMap* map = record != nullptr ? record->get_map() : nullptr;
        if (map == nullptr)
            continue;
        // Type and id must both match, since an id is not unique across types: the keyboard and
        // the mouse are both loaded with id 0.
        if (only != nullptr && (map->get_controllerType() != only->get_type() || map->get_controllerId() != only->get_id()))
            continue;
        Write(MapKey(player, record->get_controllerTypeName(), map->get_categoryId(), map->get_layoutId(),
                     record->get_hardwareIdentifierText(), record->get_joystickHardwareTypeGuid()),
              map->ToText());
    }
}

void InputDataStore::SaveCalibration(int32_t joystickId)
{
    Joyline::ControllerManager* manager = Joyline::JoylineKit::get_controllers();
    Joyline::JoystickController* joystick = manager != nullptr ? manager->GetJoystick(joystickId) : nullptr;
    Joyline::CalibrationSaveRecord* record = joystick != nullptr ? joystick->GetCalibrationSaveRecord() : nullptr;
    // An unknown joystick or one without a record writes nothing, and its earlier calibration text
    // stays.
    if (record == nullptr)
        return;
    Write(CalibrationKey(record->get_controllerTypeName(), record->get_hardwareIdentifierText(),
                         record->get_hardwareTypeGuid()),
          record->get_text());
}

void InputDataStore::SavePlayerMapsAndBehaviors(Joyline::KitPlayer* player)
{
    // -1 and null switch the two filters off: all behaviours, then the maps of all controllers.
    SaveBehaviors(player, -1);
    SaveMaps(player, nullptr);
}

void InputDataStore::Save()
{
    if (!CheckEnabled("Save"))
        return;
    for (int32_t index = 0; index < Joyline::JoylineKit::get_playerCount(); ++index)
        SavePlayerMapsAndBehaviors(Joyline::JoylineKit::GetPlayer(index));
    // Once per joystick and outside the player loop, because calibration keys hold no player.
    for (int32_t id : JoystickIds())
        SaveCalibration(id);
    // The one write to disk: the per-item saves leave it to this.
    NuvraEngine::PlayerPrefs::Save();
}

void InputDataStore::SaveControllerData(int32_t playerId, int32_t controllerType, int32_t controllerId)
{
    if (!CheckEnabled("SaveControllerData"))
        return;
    Joyline::KitPlayer* player = FindKitPlayer(playerId);
    Joyline::ControllerManager* manager = Joyline::JoylineKit::get_controllers();
    Joyline::KitController* controller = manager != nullptr ? manager->GetController(controllerType, controllerId) : nullptr;
    // Both must be found: with an unknown player not even the joystick's calibration is saved,
    // though that needs no player.
    if (player == nullptr || controller == nullptr)
        return;
    SaveMaps(player, controller);
    if (controllerType == kControllerJoystick)
        SaveCalibration(controllerId);
}

// Without a player there are no maps to pick, so only a joystick's calibration is left to save;
// for other types the call does nothing.
void InputDataStore::SaveControllerData(int32_t controllerType, int32_t controllerId)
{
    if (CheckEnabled("SaveControllerData") && controllerType == kControllerJoystick)
        SaveCalibration(controllerId);
}

void InputDataStore::SavePlayerData(int32_t playerId)
{
    if (!CheckEnabled("SavePlayerData"))
        return;
    if (Joyline::KitPlayer* player = FindKitPlayer(playerId))
        SavePlayerMapsAndBehaviors(player);
}

void InputDataStore::SaveInputBehavior(int32_t playerId, int32_t behaviorId)
{
    if (!CheckEnabled("SaveInputBehavior"))
        return;
    // Negative ids are stopped here because SaveBehaviors would read one as "all behaviours".
    if (Joyline::KitPlayer* player = FindKitPlayer(playerId); player != nullptr && behaviorId >= 0)
        SaveBehaviors(player, behaviorId);
}

// --- Loading --------------------------------------------------------------

void InputDataStore::LoadBehaviors(Joyline::KitPlayer* player, int32_t onlyId)
{
    System::ArrayOf<Joyline::InputBehavior*>* behaviors = Joyline::JoylineKit::GetInputBehaviors(player->get_id());
    for (int32_t index = 0; behaviors != nullptr && index < behaviors->GetLength(); ++index)
    {
        Joyline::InputBehavior* behavior = (*behaviors)[index];
        if (onlyId >= 0 && behavior->get_id() != onlyId)
            continue;
        System::String* text = Read(BehaviorKey(player, behavior->get_id()));
        // A behaviour without a stored text keeps its present settings.
        if (text != nullptr && text->GetLength() > 0)
            behavior->ImportText(text);
    }
}

void InputDataStore::LoadMaps(Joyline::KitPlayer* player, int32_t controllerType, int32_t controllerId)
{
    Joyline::ControllerManager* manager = Joyline::JoylineKit::get_controllers();
    Joyline::KitController* controller = manager != nullptr ? manager->GetController(controllerType, controllerId) : nullptr;
    if (controller == nullptr)
        return;
    System::String* guid = nullptr;
    // The cast relies on the lookup above having asked for this very type.
    if (controllerType == kControllerJoystick)
        guid = static_cast<Joyline::JoystickController*>(controller)->get_hardwareTypeGuid();
    System::String* typeName = controller->get_typeName();
    System::String* hardwareText = controller->get_hardwareIdentifierText();
    // Stored keys can't be listed, so every pairing of an assignable category with a layout of
    // this controller type is tried: 3 such categories and 2 layouts make 6 reads. This also finds
    // maps the player doesn't hold at the moment.
    System::ArrayOf<Joyline::MapCategory*>* categories = Joyline::JoylineKit::GetMapCategories();
    System::ArrayOf<Joyline::MapLayout*>* layouts = Joyline::JoylineKit::GetMapLayouts(controllerType);
    std::vector<System::String*> texts;
    for (int32_t c = 0; categories != nullptr && c < categories->GetLength(); ++c)
    {
        if (!(*categories)[c]->get_userAssignable())
            continue;
        for (int32_t l = 0; layouts != nullptr && l < layouts->GetLength(); ++l)
        {
            System::String* text = Read(MapKey(player, typeName, (*categories)[c]->get_id(), (*layouts)[l]->get_id(),
                                               hardwareText, guid));
            if (text != nullptr && text->GetLength() > 0)
                texts.push_back(text);
        }
    }
    // Nothing stored keeps the kit's default maps.
    if (texts.empty())
        return;
    // The texts are gathered in a vector first because the managed array needs its length up
    // front; the kit then gets the controller's whole set in one call.
    auto* array = Nuvra::Vorpex::NewArray<System::String*>(static_cast<int32_t>(texts.size()));
    for (size_t index = 0; index < texts.size(); ++index)
        (*array)[static_cast<int32_t>(index)] = texts[index];
    RebuildControllerMaps(player->get_id(), controllerType, controllerId, array);
}

void InputDataStore::LoadCalibration(int32_t joystickId)
{
    Joyline::ControllerManager* manager = Joyline::JoylineKit::get_controllers();
    Joyline::JoystickController* joystick = manager != nullptr ? manager->GetJoystick(joystickId) : nullptr;
    if (joystick == nullptr)
        return;
    // These parts come from the joystick itself, while SaveCalibration takes them from its record;
    // the two must agree.
    System::String* text = Read(CalibrationKey(joystick->get_typeName(), joystick->get_hardwareIdentifierText(),
                                               joystick->get_hardwareTypeGuid()));
    joystick->ImportCalibrationText(text);
}

void InputDataStore::LoadPlayerMapsAndBehaviors(Joyline::KitPlayer* player)
{
    LoadBehaviors(player, -1);
    LoadMaps(player, kControllerKeyboard, 0);
    LoadMaps(player, kControllerMouse, 0);
    System::ArrayOf<Joyline::JoystickController*>* joysticks = player->get_controllers()->get_joysticks();
    // Ids are copied before the first LoadMaps, so no maps are rebuilt while the player's joystick
    // list is being walked.
    std::vector<int32_t> ids;
    for (int32_t index = 0; joysticks != nullptr && index < joysticks->GetLength(); ++index)
        ids.push_back((*joysticks)[index]->get_id());
    for (int32_t id : ids)
        LoadMaps(player, kControllerJoystick, id);
}

void InputDataStore::Load()
{
    if (!CheckEnabled("Load"))
        return;
    for (int32_t index = 0; index < Joyline::JoylineKit::get_playerCount(); ++index)
        LoadPlayerMapsAndBehaviors(Joyline::JoylineKit::GetPlayer(index));
    for (int32_t id : JoystickIds())
        LoadCalibration(id);
}

void InputDataStore::LoadControllerData(int32_t playerId, int32_t controllerType, int32_t controllerId)
{
    if (!CheckEnabled("LoadControllerData"))
        return;
    Joyline::KitPlayer* player = FindKitPlayer(playerId);
    if (player == nullptr)
        return;
    // LoadMaps returns quietly for a controller that isn't there, and the calibration is looked up
    // on its own afterwards.
    LoadMaps(player, controllerType, controllerId);
    if (controllerType == kControllerJoystick)
        LoadCalibration(controllerId);
}

void InputDataStore::LoadControllerData(int32_t controllerType, int32_t controllerId)
{
    if (CheckEnabled("LoadControllerData") && controllerType == kControllerJoystick)
        LoadCalibration(controllerId);
}

void InputDataStore::LoadPlayerData(int32_t playerId)
{
    if (!CheckEnabled("LoadPlayerData"))
        return;
    if (Joyline::KitPlayer* player = FindKitPlayer(playerId))
        LoadPlayerMapsAndBehaviors(player);
}

void InputDataStore::LoadInputBehavior(int32_t playerId, int32_t behaviorId)
{
    if (!CheckEnabled("LoadInputBehavior"))
        return;
    // Same guard as in SaveInputBehavior: a negative id would load every behaviour.
    if (Joyline::KitPlayer* player = FindKitPlayer(playerId); player != nullptr && behaviorId >= 0)
        LoadBehaviors(player, behaviorId);
}

// --- The kit's calls ----------------------------------------------------------

void InputDataStore::OnControllerConnected(Joyline::ControllerStatusEventArgs* args)
{
    if (!isEnabled || args == nullptr || args->get_controllerType() != kControllerJoystick)
        return;
    const int32_t id = args->get_controllerId();
    for (int32_t index = 0; index < Joyline::JoylineKit::get_playerCount(); ++index)
    {
        Joyline::KitPlayer* player = Joyline::JoylineKit::GetPlayer(index);
        // Only players who already hold the joystick get its maps; the calibration follows once,
        // after the loop.
        if (player->get_controllers()->ContainsController(kControllerJoystick, id))
            LoadMaps(player, kControllerJoystick, id);
    }
    LoadCalibration(id);
}

void InputDataStore::OnControllerPreDisconnect(Joyline::ControllerStatusEventArgs* args)
{
    if (!isEnabled || args == nullptr || args->get_controllerType() != kControllerJoystick)
        return;
    const int32_t id = args->get_controllerId();
    Joyline::ControllerManager* manager = Joyline::JoylineKit::get_controllers();
    // The joystick must still be known to the kit here: SaveMaps compares against its type and id,
    // and SaveCalibration looks it up again.
    Joyline::KitController* controller = manager != nullptr ? manager->GetController(kControllerJoystick, id) : nullptr;
    if (controller == nullptr)
        return;
    for (int32_t index = 0; index < Joyline::JoylineKit::get_playerCount(); ++index)
    {
        Joyline::KitPlayer* player = Joyline::JoylineKit::GetPlayer(index);
        if (player->get_controllers()->ContainsController(kControllerJoystick, id))
            SaveMaps(player, controller);
    }
    SaveCalibration(id);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::InputDataStore, "Game", "InputDataStore", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(keyPrefix, kFieldPublic)
    VORPEX_METHOD(Save)
    VORPEX_METHOD(Load)
VORPEX_END_CLASS()
