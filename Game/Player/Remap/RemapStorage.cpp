// The window's bindings across launches: each player's controller maps and
// input behaviours and each joystick's calibration, exported by the kit as
// text and kept in the player preferences under keys built only from what
// identifies them (the player's name, the controller type's name, the map
// category and layout, the hardware identifier text and, for joysticks, the
// hardware type GUID), never from kit ids, which change from run to run.

#include "Game/Player/Remap/ControlRemapWindow.h"

#include "Game/Player/Remap/RemapKitAdapter.h"
#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/KitCalibration.h"
#include "Kits/Joyline/KitControllers.h"
#include "Kits/Joyline/KitPlayer.h"
#include "ScriptingAPI/Platform/PlayerPrefs.h"

#include <string>

namespace Game::Remap
{
namespace
{
using NuvraEngine::PlayerPrefs;

// The twelve fixed texts of the keys.
constexpr const char* kBaseText = "ControlRemap";
// These texts are part of the stored format. Changing one makes every entry saved under the old
// text unreachable, because loading looks up the exact key and finds nothing.
constexpr const char* kPlayerText = "|player:";
constexpr const char* kBehaviourText = "|behaviour";
constexpr const char* kIdSeparator = "|id:";
constexpr const char* kMapText = "|map";
constexpr const char* kTypeSeparator = "|type:";
constexpr const char* kCategorySeparator = "|category:";
constexpr const char* kLayoutSeparator = "|layout:";
constexpr const char* kHardwareSeparator = "|hardware:";
constexpr const char* kGuidSeparator = "|guid:";
constexpr const char* kCalibrationText = "|calibration";
constexpr const char* kCalibrationTypeSeparator = "|calibrationType:";

// A null managed string becomes an empty one, so a key can still be built when the kit gives no
// name or identifier.
std::string Utf8(System::String* text)
{
    return text != nullptr ? std::string(Nuvra::Vorpex::StringToUtf8(text).c_str()) : std::string();
}

// Starts the keys of behaviours and maps. A player named P1 gives "ControlRemap|player:P1", so
// entries follow the name, and a renamed player starts without stored bindings.
std::string PlayerPrefix(Joyline::KitPlayer* player)
{
    return std::string(kBaseText) + kPlayerText + Utf8(player->get_name());
}

std::string BehaviourKey(Joyline::KitPlayer* player, int32_t behaviourId)
{
    return PlayerPrefix(player) + kBehaviourText + kIdSeparator + std::to_string(behaviourId);
}

// guid is null for every controller but a joystick.
std::string MapKey(Joyline::KitPlayer* player, System::String* typeName, int32_t categoryId, int32_t layoutId,
                   System::String* hardwareText, System::String* guid)
{
    // The field order is fixed for saving and loading alike. Player P1, type T, category 0, layout
    // 1 and hardware H give "ControlRemap|player:P1|map|type:T|category:0|layout:1|hardware:H",
    // and a joystick adds "|guid:" and its GUID.
    std::string key = PlayerPrefix(player) + kMapText + kTypeSeparator + Utf8(typeName) + kCategorySeparator +
                      std::to_string(categoryId) + kLayoutSeparator + std::to_string(layoutId) + kHardwareSeparator +
                      Utf8(hardwareText);
    if (guid != nullptr)
        key += kGuidSeparator + Utf8(guid);
    return key;
}

// No player goes into this key, so a joystick has one calibration whoever holds it. Two joysticks
// reporting the same type name, hardware text and GUID share one entry.
std::string CalibrationKey(Joyline::CalibrationSaveRecord* record)
{
    return std::string(kBaseText) + kCalibrationText + kCalibrationTypeSeparator +
           Utf8(record->get_controllerTypeName()) + kHardwareSeparator + Utf8(record->get_hardwareIdentifierText()) +
           kGuidSeparator + Utf8(record->get_hardwareTypeGuid());
}

// A key that was never stored gives an empty text, so callers test for emptiness and need no
// separate check for a missing entry.
System::String* Stored(const std::string& key)
{
    System::String* managedKey = Text(key.c_str());
    return PlayerPrefs::HasKey(managedKey) ? PlayerPrefs::GetString(managedKey) : Text("");
}

void Store(const std::string& key, System::String* text)
{
    // A null text leaves the earlier entry in place; an empty text is not null and does overwrite
    // it.
    if (text != nullptr)
        PlayerPrefs::SetString(Text(key.c_str()), text);
}

// An empty vector gives an array of length zero, not null.
System::ArrayOf<System::String*>* ToManaged(const std::vector<std::string>& texts)
{
    auto* array = Nuvra::Vorpex::NewArray<System::String*>(static_cast<int32_t>(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i)
        (*array)[static_cast<int32_t>(i)] = Text(texts[i].c_str());
    return array;
}

void ImportStoredCalibration(Joyline::JoystickController* joystick)
{
    // The key is built from the save record and not from the joystick itself, so reading and
    // writing go through the same three fields. Without a record there is no key, and the joystick
    // keeps the calibration it has.
    if (Joyline::CalibrationSaveRecord* record = joystick->GetCalibrationSaveRecord())
        joystick->ImportCalibrationText(Stored(CalibrationKey(record)));
}

void StoreCalibration(Joyline::JoystickController* joystick)
{
    if (Joyline::CalibrationSaveRecord* record = joystick->GetCalibrationSaveRecord())
        Store(CalibrationKey(record), record->get_text());
}

// Must build the same key as LoadMapTexts, which takes the type name and hardware text from the
// controller instead of the record. If the two ever differ, saved maps are no longer found.
void StoreMapRecord(Joyline::KitPlayer* player, Joyline::ControllerMapSaveRecord* record)
{
    // A missing record and a record without a map are both passed over, so callers can hand in
    // array elements unchecked.
    Joyline::ControllerMap* map = record != nullptr ? record->get_map() : nullptr;
    if (map == nullptr)
        return;
    // The GUID is asked for only on a joystick record; the null given otherwise leaves the GUID
    // part out of the key, as LoadMapTexts does for a keyboard or mouse.
    Store(MapKey(player, record->get_controllerTypeName(), map->get_categoryId(), map->get_layoutId(),
                 record->get_hardwareIdentifierText(),
                 record->get_isJoystickRecord() ? record->get_joystickHardwareTypeGuid() : nullptr),
          map->ToText());
}

// Each player of the kit holding the joystick, with its view of it.
template <class Each>
void ForEachHolder(int32_t joystickId, Each each)
{
    // More than one player may hold the same joystick, so the loop doesn't stop at the first match
    // and the callback can run several times.
    for (int32_t index = 0; index < RemapKitAdapter::PlayerCount(); ++index)
    {
        Joyline::KitPlayer* player = RemapKitAdapter::PlayerAt(index);
        if (Joyline::JoystickController* joystick = RemapKitAdapter::PlayerJoystick(player, joystickId))
            each(player, joystick);
    }
}

// Walks the kit's own joystick list, so a joystick that no player holds is reached too. With no
// controller manager or no list the callback never runs.
template <class Each>
void ForEachKitJoystick(Each each)
{
    Joyline::ControllerManager* controllers = RemapKitAdapter::Controllers();
    System::ArrayOf<Joyline::JoystickController*>* joysticks =
        controllers != nullptr ? controllers->get_joysticks() : nullptr;
    for (int32_t i = 0; joysticks != nullptr && i < joysticks->GetLength(); ++i)
        each((*joysticks)[i]);
}
} // namespace

// Tries each category with each layout of the controller type and returns the texts found. With 3
// categories and 2 layouts that is up to 6 lookups, ordered by category and then layout. The
// result says nothing about which pair a text came from.
std::vector<std::string> ControlRemapWindow::LoadMapTexts(Joyline::KitPlayer* player, bool userAssignableOnly,
                                                          int32_t controllerType, Joyline::KitController* controller)
{
    std::vector<std::string> texts;
    if (player == nullptr || controller == nullptr)
        return texts;
    // The cast relies on the caller: controllerType must be kJoystick only when controller really
    // is a joystick.
    System::String* guid =
        controllerType == kJoystick ? static_cast<Joyline::JoystickController*>(controller)->get_hardwareTypeGuid()
                                    : nullptr;
    // The ids come from the kit's present categories and layouts, so an entry saved for one that
    // no longer exists stays in the preferences unread.
    for (int32_t c = 0; c < RemapKitAdapter::CategoryCount(); ++c)
    {
        Joyline::MapCategory* category = RemapKitAdapter::CategoryAt(c);
        if (userAssignableOnly && !category->get_userAssignable())
            continue;
        for (int32_t l = 0; l < RemapKitAdapter::LayoutCount(controllerType); ++l)
        {
            Joyline::MapLayout* layout = RemapKitAdapter::LayoutAt(controllerType, l);
            System::String* text = Stored(MapKey(player, controller->get_typeName(), category->get_id(),
                                                 layout->get_id(), controller->get_hardwareIdentifierText(), guid));
            // Empty means nothing stored, so an empty result tells the callers to leave the
            // current maps alone.
            if (!IsEmptyText(text))
                texts.push_back(Utf8(text));
        }
    }
    return texts;
}

// Applies the stored entries player by player, then the calibrations. Texts are read before any
// map is cleared, because whether a type is cleared depends on whether something was found for it.
void ControlRemapWindow::LoadAllMaps()
{
    if (!RemapKitAdapter::IsReady())
        return;
    for (int32_t index = 0; index < RemapKitAdapter::PlayerCount(); ++index)
    {
        Joyline::KitPlayer* player = RemapKitAdapter::PlayerAt(index);
        System::ArrayOf<Joyline::InputBehavior*>* behaviours = Joyline::JoylineKit::GetInputBehaviors(player->get_id());
        for (int32_t b = 0; behaviours != nullptr && b < behaviours->GetLength(); ++b)
        {
            // Behaviours are changed in place, one by one; one without a stored text keeps its
            // present settings.
            System::String* text = Stored(BehaviourKey(player, (*behaviours)[b]->get_id()));
            if (!IsEmptyText(text))
                (*behaviours)[b]->ImportText(text);
        }
        // Behaviours need no controllers and are already loaded here; only the maps of this player
        // are skipped.
        if (RemapKitAdapter::Controllers() == nullptr)
            continue;
        Joyline::PlayerMaps* maps = player->get_maps();
        const std::vector<std::string> keyboard = LoadMapTexts(player, true, kKeyboard, RemapKitAdapter::Keyboard());
        const std::vector<std::string> mouse = LoadMapTexts(player, true, kMouse, RemapKitAdapter::Mouse());
        System::ArrayOf<Joyline::JoystickController*>* joysticks = player->get_controllers()->get_joysticks();
        std::vector<std::vector<std::string>> perJoystick;
        bool anyJoystickText = false;
        for (int32_t j = 0; joysticks != nullptr && j < joysticks->GetLength(); ++j)
        {
            // One entry is pushed per joystick, even an empty one, so index j means the same
            // joystick in perJoystick and in the kit's array. The adding loop below depends on
            // that.
            perJoystick.push_back(LoadMapTexts(player, true, kJoystick, (*joysticks)[j]));
            anyJoystickText = anyJoystickText || !perJoystick.back().empty();
        }
        // Only a controller type with stored maps loses its defaults.
        if (!keyboard.empty())
        {
            maps->ClearMaps(kKeyboard, 1);
            maps->AddMapsFromTexts(kKeyboard, 0, ToManaged(keyboard));
        }
        if (anyJoystickText)
        {
            maps->ClearMaps(kJoystick, 1);
            // The joystick array can't be null here: anyJoystickText becomes true only inside the
            // loop that walked it.
            for (size_t j = 0; j < perJoystick.size(); ++j)
                maps->AddMapsFromTexts(kJoystick, (*joysticks)[static_cast<int32_t>(j)]->get_id(),
                                       ToManaged(perJoystick[j]));
        }
        if (!mouse.empty())
        {
            maps->ClearMaps(kMouse, 1);
            maps->AddMapsFromTexts(kMouse, 0, ToManaged(mouse));
        }
    }
    // Runs once after the players, since calibration belongs to the joystick and not to a player.
    ForEachKitJoystick(&ImportStoredCalibration);
}

// Writes the counterpart of what LoadAllMaps reads. Everything is put into the preferences first
// and flushed by one Save at the end, so a new kind of entry must be stored before that call.
void ControlRemapWindow::SaveAllMaps()
{
    if (!RemapKitAdapter::IsReady())
        return;
    for (int32_t index = 0; index < RemapKitAdapter::PlayerCount(); ++index)
    {
        Joyline::KitPlayer* player = RemapKitAdapter::PlayerAt(index);
        Joyline::PlayerSaveData* data = player->GetSaveData(true);
        // A player without save data is skipped, and the others are still saved.
        if (data == nullptr)
            continue;
        for (int32_t b = 0; b < data->get_behaviorCount(); ++b)
        {
            Joyline::InputBehavior* behaviour = data->GetBehavior(b);
            Store(BehaviourKey(player, behaviour->get_id()), behaviour->ToText());
        }
        for (int32_t r = 0; r < data->get_mapSaveRecordCount(); ++r)
            StoreMapRecord(player, data->GetMapSaveRecord(r));
    }
    ForEachKitJoystick(&StoreCalibration);
    PlayerPrefs::Save();
}

// Reloads one joystick for every player holding it, for use when the rest of the bindings should
// not be read again.
void ControlRemapWindow::LoadJoystickMaps(int32_t joystickId)
{
    if (!RemapKitAdapter::IsReady())
        return;
    ForEachHolder(joystickId, [&](Joyline::KitPlayer* player, Joyline::JoystickController* joystick) {
        const std::vector<std::string> texts = LoadMapTexts(player, true, kJoystick, joystick);
        // Ends the work for this player only; ForEachHolder goes on with the next holder.
        if (texts.empty())
            return;
        player->get_maps()->ClearMaps(kJoystick, 1);
        player->get_maps()->AddMapsFromTexts(kJoystick, joystickId, ToManaged(texts));
        ImportStoredCalibration(joystick);
    });
}

void ControlRemapWindow::SaveJoystickMaps(int32_t joystickId)
{
    if (!RemapKitAdapter::IsReady())
        return;
    ForEachHolder(joystickId, [&](Joyline::KitPlayer* player, Joyline::JoystickController* joystick) {
        System::ArrayOf<Joyline::ControllerMapSaveRecord*>* records =
            player->get_maps()->GetJoystickMapSaveRecords(joystickId, true);
        // The records go through StoreMapRecord as in SaveAllMaps, so both ways of saving write
        // the same keys and either can be loaded by either load method.
        for (int32_t r = 0; records != nullptr && r < records->GetLength(); ++r)
            StoreMapRecord(player, (*records)[r]);
        StoreCalibration(joystick);
    });
    // Stored now, written with the next flush.
    ForEachKitJoystick(&StoreCalibration);
}
} // namespace Game::Remap
