/*
 * Keeps the whole running state of the input kit: the players with their maps and action states,
 * the known joysticks and custom controllers, and the last controller used. Start builds it from
 * the kit data and Stop empties it. RefreshDevices only reports which joysticks came or went, and
 * AddJoystick and RemoveJoystick carry such a change out. EvaluateActions then reads devices
 * through the enabled maps of owned controllers and leaves a value, a held flag and their previous
 * versions per action. Records sit in vectors, so a pointer from a Find method is good only until
 * its list changes, while ids stay valid to look up.
 */
#include "Kits/Joyline/KitState.h"

#include "Kits/Joyline/ElementNames.h"
#include "Kits/Joyline/ElementPolling.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Platform/Input.h"

#include <algorithm>
#include <cmath>

namespace Nuvra::Joyline
{
namespace
{

// Length of the valid UTF-8 sequence at text[at], 0 when it is not one.
size_t ValidSequenceLength(const std::string& text, size_t at)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // The high bits of the lead byte give the length: 0xC3 shifted right by 5 is 0x6, so two
    // bytes. A continuation byte such as 0xA9 fits no pattern and gives 0.
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // The size test must come before the reads below, which would otherwise run past the end of a
    // cut-off name. Leads 0xC0 and 0xC1 could only begin overlong forms, and those above 0xF4 lie
    // beyond the last code point.
    if (length == 0 || at + length > text.size() || (length == 2 && lead < 0xC2) || (length == 4 && lead > 0xF4))
        return 0;
    for (size_t i = 1; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
    // Overlong three-byte forms and surrogates are not valid text either.
    if (length == 3 && ((lead == 0xE0 && byte(at + 1) < 0xA0) || (lead == 0xED && byte(at + 1) >= 0xA0)))
        return 0;
    // The same for four bytes: 0xF0 followed by less than 0x90 is overlong, and 0xF4 followed by
    // 0x90 or more is past U+10FFFF.
    if (length == 4 && ((lead == 0xF0 && byte(at + 1) < 0x90) || (lead == 0xF4 && byte(at + 1) >= 0x90)))
        return 0;
    return length;
}

// XORs in each byte before multiplying, with unsigned wrap-around as part of the hash. Bytes are
// taken as unsigned so that characters above 0x7F hash alike whether or not char is signed.
uint64_t Fnv1a(const std::string& text, uint64_t hash)
{
    for (unsigned char c : text)
    {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

float ShapeAxis(float raw, const ElementMapRecord& binding)
{
    float value = raw;
    if (binding.m_AxisRange == kAxisRangePositive)
        value = std::max(raw, 0.0f);
    else if (binding.m_AxisRange == kAxisRangeNegative)
        value = std::max(-raw, 0.0f);
    return binding.m_Invert ? -value : value;
}

// An index outside the list yields a zero value instead of an error, because a map may name
// elements that the connected device lacks. The negative test comes before the cast, which would
// turn -1 into a huge index.
template <class Values>
auto ValueAt(const Values& values, int32_t index) -> typename Values::value_type
{
    return index >= 0 && static_cast<size_t>(index) < values.size() ? values[static_cast<size_t>(index)]
                                                                    : typename Values::value_type{};
}
} // namespace

// Copies whole characters until the next one would pass the byte limit, so the result does not end
// in half a character. Each invalid byte becomes one question mark: the bytes A, 0xFF, B give
// "A?B".
std::string BoundedDeviceName(const std::string& name)
{
    std::string bounded;
    for (size_t at = 0; at < name.size();)
    {
        const size_t length = ValidSequenceLength(name, at);
        const size_t take = length == 0 ? 1 : length;
        if (bounded.size() + take > static_cast<size_t>(kMaxJoystickNameBytes))
            break;
        // An embedded NUL is valid UTF-8 but would end the name early wherever it is read as a C
        // string, so it is replaced too.
        if (length == 0 || name[at] == '\0')
            bounded += '?';
        else
            bounded.append(name, at, length);
        at += take;
    }
    return bounded.empty() ? "Joystick" : bounded;
}

std::array<uint8_t, kHardwareIdentifierBytes> HardwareIdentifier(const std::string& profile, const std::string& name)
{
    // Two independent 64-bit hashes of "profile\nname" make the 16 bytes.
    const std::string text = profile + "\n" + name;
    const uint64_t halves[2] = {Fnv1a(text, 0xcbf29ce484222325ULL), Fnv1a(text, 0x84222325cbf29ce4ULL)};
    std::array<uint8_t, kHardwareIdentifierBytes> identifier{};
    // Bytes are taken from the low end of each half by shifting, which makes the result
    // independent of the machine's byte order. Byte 9, for example, is halves[1] shifted right by
    // 8.
    for (size_t i = 0; i < identifier.size(); ++i)
        identifier[i] = static_cast<uint8_t>(halves[i / 8] >> (8 * (i % 8)));
    return identifier;
}

std::string HardwareIdentifierText(const std::array<uint8_t, kHardwareIdentifierBytes>& identifier)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < identifier.size(); ++i)
    {
        // Dashes before bytes 4, 6, 8 and 10 group the 32 digits as 8-4-4-4-12, in the order the
        // bytes are stored.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += kDigits[identifier[i] >> 4];
        text += kDigits[identifier[i] & 0xF];
    }
    return text;
}

// The one instance is made on the first call and shared by all callers.
KitState& GetKitState()
{
    static KitState state;
    return state;
}

// Entry i of a player's m_Actions belongs to entry i of m_Data.m_Actions, so m_Data must be in
// place before this runs. The player also gets one default behaviour, which ReadElement uses to
// shape its axes.
void KitState::MakePlayer(PlayerRecord& player, int32_t id, const std::string& name)
{
    player = PlayerRecord();
    player.m_Id = id;
    player.m_Name = name;
    player.m_Actions.assign(m_Data.m_Actions.size(), ActionState());
    player.m_Behaviors.assign(1, InputBehaviorRecord());
}

void KitState::Start(KitData data)
{
    // Starting twice is a restart: the old players, devices and maps go before the new data comes
    // in.
    Stop();
    m_Data = std::move(data);
    // Player 0 does not come from the data, so the defined players follow from index 1: two
    // definitions make three entries. The list gets its full size here, before references to its
    // entries are passed on.
    m_Players.resize(1 + m_Data.m_Players.size());
    MakePlayer(m_Players[0], 0, "Player0");
    for (size_t i = 0; i < m_Data.m_Players.size(); ++i)
        MakePlayer(m_Players[i + 1], m_Data.m_Players[i].m_Id, m_Data.m_Players[i].m_Name);
    MakePlayer(m_SystemPlayer, kSystemPlayerId, "System");
    // Player 0 holds the keyboard and the mouse from the start.
    AddController(m_Players[0], {kControllerKeyboard, 0}, false);
    // The keyboard gets its default maps inside AddController, but the mouse is a mere flag there
    // and returns without maps, so they are added by hand.
    m_Players[0].m_HasMouse = true;
    AddDefaultMaps(m_Players[0], {kControllerMouse, 0});
    for (const CustomControllerRecord& definition : m_Data.m_CustomControllers)
    {
        CustomRecord custom;
        custom.m_Id = m_NextCustomId++;
        custom.m_PlayerId = definition.m_PlayerId;
        custom.m_Tag = definition.m_Tag;
        custom.m_AxisCount = definition.m_AxisCount;
        custom.m_ButtonCount = definition.m_ButtonCount;
        custom.m_Axes.assign(static_cast<size_t>(custom.m_AxisCount), 0.0f);
        custom.m_Buttons.assign(static_cast<size_t>(custom.m_ButtonCount), 0);
        // The controller must be in the list before AddController runs, which refuses controllers
        // that Exists cannot find and reads the tag from this list to choose default maps.
        m_Customs.push_back(custom);
        if (PlayerRecord* owner = FindPlayer(definition.m_PlayerId))
            AddController(*owner, {kControllerCustom, custom.m_Id}, false);
    }
    m_Ready = true;
}

void KitState::Stop()
{
    // Joystick ids keep counting: an id is never given twice in a run.
    m_Ready = false;
    // The counters for custom controllers, maps and element maps are left alone as well, so an id
    // kept from before a restart does not match a new record.
    m_Data = KitData();
    m_Players.clear();
    m_SystemPlayer = PlayerRecord();
    m_Joysticks.clear();
    m_Customs.clear();
    m_LastActiveJoystickId = -1;
    m_LastActiveController = ControllerRef();
    // -1 marks a key that is up.
    m_KeyDownSince.fill(-1.0);
}

PlayerRecord* KitState::GetPlayerByIndex(int32_t index)
{
    return index >= 0 && index < GetPlayerCount() ? &m_Players[static_cast<size_t>(index)] : nullptr;
}

PlayerRecord* KitState::FindPlayer(int32_t id)
{
    // The system player is a member and not an entry of m_Players, so Stop cannot make it
    // disappear from a list; m_Ready decides instead. The other players need no such test because
    // their list is empty after Stop.
    if (id == kSystemPlayerId)
        return m_Ready ? &m_SystemPlayer : nullptr;
    for (PlayerRecord& player : m_Players)
        if (player.m_Id == id)
            return &player;
    return nullptr;
}

JoystickRecord* KitState::FindJoystick(int32_t id)
{
    for (JoystickRecord& joystick : m_Joysticks)
        if (joystick.m_Id == id)
            return &joystick;
    return nullptr;
}

CustomRecord* KitState::FindCustom(int32_t id)
{
    for (CustomRecord& custom : m_Customs)
        if (custom.m_Id == id)
            return &custom;
    return nullptr;
}

// There is one keyboard and one mouse, each with id 0, and they count as existing whether or not
// anything is plugged in. Joysticks and custom controllers exist while they are in their lists.
bool KitState::Exists(const ControllerRef& controller) const
{
    switch (controller.m_Type)
    {
    case kControllerKeyboard:
    case kControllerMouse: return controller.m_Id == 0;
    case kControllerJoystick: return const_cast<KitState*>(this)->FindJoystick(controller.m_Id) != nullptr;
    case kControllerCustom: return const_cast<KitState*>(this)->FindCustom(controller.m_Id) != nullptr;
    default: return false;
    }
}

std::string KitState::HardwareText(const ControllerRef& controller)
{
    // This test is what allows the lookups below to be dereferenced without a null check.
    if (!Exists(controller))
        return std::string();
    switch (controller.m_Type)
    {
    case kControllerKeyboard: return "Keyboard";
    case kControllerMouse: return "Mouse";
    case kControllerJoystick: return FindJoystick(controller.m_Id)->m_Name;
    default: return FindCustom(controller.m_Id)->m_Tag;
    }
}

// Compares the devices reported now with the joysticks known so far, by key, and changes neither
// list. With known keys 1 and 2 and reports for 2 and 3, it answers the removal of 1 and then the
// addition of 3. Without a source every known joystick is reported as gone.
std::vector<JoystickChange> KitState::RefreshDevices(JoylineDeviceSource* source)
{
    std::vector<JoystickChange> changes;
    std::vector<DeviceReport> reports;
    if (source != nullptr)
    {
        source->Refresh();
        for (int32_t index = 0, count = source->GetDeviceCount(); index < count; ++index)
        {
            DeviceReport report;
            // A device whose report fails is left out, so a joystick already known under its key
            // is treated as removed.
            if (source->GetDevice(index, report))
                reports.push_back(std::move(report));
        }
    }
    for (const JoystickRecord& joystick : m_Joysticks)
    {
        const bool present = std::any_of(reports.begin(), reports.end(),
                                         [&](const DeviceReport& report) { return report.m_Key == joystick.m_Key; });
        if (!present)
            changes.push_back({false, joystick.m_Key, joystick.m_Id, {}});
    }
    for (const DeviceReport& report : reports)
    {
        const bool known = std::any_of(m_Joysticks.begin(), m_Joysticks.end(),
                                       [&](const JoystickRecord& joystick) { return joystick.m_Key == report.m_Key; });
        // The id stays 0 because AddJoystick hands out the real one.
        if (!known)
            changes.push_back({true, report.m_Key, 0, report});
    }
    return changes;
}

int32_t KitState::AddJoystick(const DeviceReport& report)
{
    JoystickRecord joystick;
    joystick.m_Id = m_NextJoystickId++;
    joystick.m_Key = report.m_Key;
    joystick.m_Name = BoundedDeviceName(report.m_Name);
    // Hashes the name as reported, not the bounded one, so two long names that are shortened to
    // the same text still get separate identifiers.
    joystick.m_HardwareIdentifier = HardwareIdentifier(report.m_Profile, report.m_Name);
    // The clamped counts also size the arrays below; the reading loops run to these counts and
    // index the arrays without a further check.
    joystick.m_AxisCount = std::clamp(report.m_AxisCount, 0, kMaxDeviceAxes);
    joystick.m_ButtonCount = std::clamp(report.m_ButtonCount, 0, kMaxDeviceButtons);
    joystick.m_Axes.assign(static_cast<size_t>(joystick.m_AxisCount), 0.0f);
    joystick.m_Buttons.assign(static_cast<size_t>(joystick.m_ButtonCount), 0);
    joystick.m_Calibration.assign(static_cast<size_t>(joystick.m_AxisCount), AxisCalibration());
    m_Joysticks.push_back(joystick);
    // The joystick goes to the first player who has none, and never by itself to the system
    // player. With two players, the first pad goes to player 0, the second to the next player, and
    // a third stays without an owner until someone is given it.
    for (PlayerRecord& player : m_Players)
    {
        const bool hasJoystick = std::any_of(player.m_Controllers.begin(), player.m_Controllers.end(),
                                             [](const ControllerRef& c) { return c.m_Type == kControllerJoystick; });
        if (!hasJoystick)
        {
            AddController(player, {kControllerJoystick, joystick.m_Id}, false);
            break;
        }
    }
    return joystick.m_Id;
}

// Takes the joystick from its holders but leaves their maps, still carrying the old id.
// AddController looks for exactly these maps when the player gets another joystick.
void KitState::RemoveJoystick(int32_t id)
{
    for (PlayerRecord& player : m_Players)
        RemoveController(player, {kControllerJoystick, id});
    RemoveController(m_SystemPlayer, {kControllerJoystick, id});
    m_Joysticks.erase(std::remove_if(m_Joysticks.begin(), m_Joysticks.end(),
                                     [id](const JoystickRecord& joystick) { return joystick.m_Id == id; }),
                      m_Joysticks.end());
    if (m_LastActiveJoystickId == id)
        m_LastActiveJoystickId = -1;
}

bool KitState::Owns(const PlayerRecord& player, const ControllerRef& controller)
{
    if (controller.m_Type == kControllerMouse)
        return player.m_HasMouse && controller.m_Id == 0;
    return std::find(player.m_Controllers.begin(), player.m_Controllers.end(), controller) != player.m_Controllers.end();
}

// A joystick can be shared when it was added without takeFromOthers; the first holder in player
// order is answered then, and the system player comes last.
PlayerRecord* KitState::OwnerOfJoystick(int32_t id)
{
    for (PlayerRecord& player : m_Players)
        if (Owns(player, {kControllerJoystick, id}))
            return &player;
    return Owns(m_SystemPlayer, {kControllerJoystick, id}) ? &m_SystemPlayer : nullptr;
}

bool KitState::AddController(PlayerRecord& player, const ControllerRef& controller, bool takeFromOthers)
{
    if (!Exists(controller))
        return false;
    // Runs before the ownership test below, so calling this for a controller the player already
    // holds still takes it from everyone else.
    if (takeFromOthers)
    {
        for (PlayerRecord& other : m_Players)
            if (&other != &player)
                RemoveController(other, controller);
        if (&m_SystemPlayer != &player)
            RemoveController(m_SystemPlayer, controller);
    }
    if (controller.m_Type == kControllerMouse)
    {
        player.m_HasMouse = true;
        return true;
    }
    // Returning here keeps the default maps from being added a second time.
    if (Owns(player, controller))
        return true;
    player.m_Controllers.push_back(controller);
    if (controller.m_Type != kControllerJoystick)
    {
        AddDefaultMaps(player, controller);
        return true;
    }
    // Joystick maps whose joystick the player no longer holds move to the
    // new one, so a player keeps its bindings across a change of pad.
    bool tookOver = false;
    for (MapRecord& map : player.m_Maps)
    {
        if (map.m_ControllerType != kControllerJoystick)
            continue;
        // The joystick is already in the list at this point, so Owns alone would not catch maps
        // that carry its own id from an earlier time. Example: a player loses joystick 3 and gets
        // 7, and the maps for 3 become maps for 7. If the player still holds 3, its maps stay and
        // 7 gets the defaults.
        if (!Owns(player, {kControllerJoystick, map.m_ControllerId}) || map.m_ControllerId == controller.m_Id)
        {
            map.m_ControllerId = controller.m_Id;
            tookOver = true;
        }
    }
    if (!tookOver)
        AddDefaultMaps(player, controller);
    return true;
}

// Answers whether the player had the controller. Its maps remain and are skipped in evaluation
// while it is not owned.
bool KitState::RemoveController(PlayerRecord& player, const ControllerRef& controller)
{
    if (controller.m_Type == kControllerMouse)
    {
        const bool had = player.m_HasMouse;
        player.m_HasMouse = false;
        return had;
    }
    const auto it = std::find(player.m_Controllers.begin(), player.m_Controllers.end(), controller);
    if (it == player.m_Controllers.end())
        return false;
    player.m_Controllers.erase(it);
    return true;
}

void KitState::RemoveControllersOfType(PlayerRecord& player, int32_t type)
{
    if (type == kControllerMouse)
        player.m_HasMouse = false;
    player.m_Controllers.erase(std::remove_if(player.m_Controllers.begin(), player.m_Controllers.end(),
                                              [type](const ControllerRef& c) { return c.m_Type == type; }),
                               player.m_Controllers.end());
}

// Overwrites any ids the record came with, so templates and loaded texts can be added repeatedly.
// Element map ids come from one counter for all maps and so differ between maps too. The append
// may move the player's maps in memory, which ends earlier MapRecord pointers.
int32_t KitState::AddMap(PlayerRecord& player, MapRecord map)
{
    map.m_Id = m_NextMapId++;
    for (ElementMapRecord& binding : map.m_ElementMaps)
        binding.m_Id = m_NextElementMapId++;
    player.m_Maps.push_back(std::move(map));
    return player.m_Maps.back().m_Id;
}

void KitState::AddDefaultMaps(PlayerRecord& player, const ControllerRef& controller)
{
    const CustomRecord* custom = controller.m_Type == kControllerCustom ? FindCustom(controller.m_Id) : nullptr;
    for (const DefaultMapRecord& defaults : m_Data.m_DefaultMaps)
    {
        // Custom controllers share one type, so the tag decides which defaults fit; for the other
        // types it is not looked at.
        if (defaults.m_Map.m_ControllerType != controller.m_Type || (custom != nullptr && defaults.m_Tag != custom->m_Tag))
            continue;
        // Works on a copy, because the same default serves further controllers. Nothing checks for
        // maps already there: a second call adds a second set.
        MapRecord map = defaults.m_Map;
        map.m_ControllerId = controller.m_Id;
        AddMap(player, std::move(map));
    }
}

MapRecord* KitState::FindMap(PlayerRecord& player, int32_t mapId)
{
    for (MapRecord& map : player.m_Maps)
        if (map.m_Id == mapId)
            return &map;
    return nullptr;
}

// The append may move the map's bindings, so pointers from FindElementMap must be fetched again
// afterwards.
int32_t KitState::AddElementMap(MapRecord& map, ElementMapRecord binding)
{
    binding.m_Id = m_NextElementMapId++;
    map.m_ElementMaps.push_back(binding);
    return binding.m_Id;
}

ElementMapRecord* KitState::FindElementMap(PlayerRecord& player, int32_t mapId, int32_t elementMapId)
{
    MapRecord* map = FindMap(player, mapId);
    if (map == nullptr)
        return nullptr;
    for (ElementMapRecord& binding : map->m_ElementMaps)
        if (binding.m_Id == elementMapId)
            return &binding;
    return nullptr;
}

void KitState::ReadJoysticks(JoylineDeviceSource* source)
{
    for (JoystickRecord& joystick : m_Joysticks)
    {
        bool used = false;
        for (int32_t axis = 0; axis < joystick.m_AxisCount; ++axis)
        {
            float value = source != nullptr ? source->GetAxis(joystick.m_Key, axis) : 0.0f;
            // Calibration comes first, so the dead zone is measured on the corrected value. The
            // rest is not rescaled: with a dead zone of 0.2, 0.15 becomes 0 and 0.25 stays 0.25.
            value = joystick.m_Calibration[static_cast<size_t>(axis)].Apply(value);
            if (std::fabs(value) < joystick.m_DeadZone)
                value = 0.0f;
            // Use is a stick leaving its rest range, as a button going down.
            float& current = joystick.m_Axes[static_cast<size_t>(axis)];
            // Has to run before current is overwritten, as it still holds the last reading. A
            // stick held over counts as use once, not in each evaluation.
            used |= std::fabs(value) >= kButtonHeldThreshold && std::fabs(current) < kButtonHeldThreshold;
            current = value;
        }
        for (int32_t button = 0; button < joystick.m_ButtonCount; ++button)
        {
            const bool pressed = source != nullptr && source->GetButton(joystick.m_Key, button);
            uint8_t& previous = joystick.m_Buttons[static_cast<size_t>(button)];
            used |= pressed && previous == 0;
            previous = pressed ? 1 : 0;
        }
        if (used)
        {
            m_LastActiveJoystickId = joystick.m_Id;
            m_LastActiveController = {kControllerJoystick, joystick.m_Id};
        }
    }
}

// Gives one binding's contribution, with 0 for anything out of range or missing. wentActive is
// only ever raised, never cleared, so one flag gathers all bindings of a map. Joysticks leave it
// alone because ReadJoysticks has already recorded their use.
float KitState::ReadElement(const PlayerRecord& player, const ControllerRef& controller,
                            const ElementMapRecord& binding, bool& wentActive)
{
    const bool axis = binding.m_ElementType == kElementAxis;
    const int32_t index = binding.m_ElementIndex;
    float raw = 0.0f;
    bool pressed = false;
    switch (controller.m_Type)
    {
    case kControllerKeyboard:
        if (!axis && index >= kFirstKeyCode && index <= kLastKeyCode && ModifiersHeld(binding.m_ModifierFlags))
        {
            pressed = NuvraEngine::Input::GetKeyInt(index);
            wentActive |= NuvraEngine::Input::GetKeyDownInt(index);
        }
        break;
    case kControllerMouse:
        if (axis && index >= 0 && index < kMouseAxisCount)
        {
            // Clamped before the player's behaviour shapes it, so a fast mouse movement enters the
            // shaping as at most 1 in either direction.
            raw = std::clamp(NuvraEngine::Input::GetAxis(Vorpex::NewString(MouseAxisInputName(index))), -1.0f, 1.0f);
            raw = player.m_Behaviors.empty() ? raw : player.m_Behaviors.front().ShapeMouseAxis(index, raw);
            wentActive |= raw != 0.0f;
        }
        else if (!axis && index >= 0 && index < kMouseButtonCount)
        {
            pressed = NuvraEngine::Input::GetMouseButton(index);
            wentActive |= NuvraEngine::Input::GetMouseButtonDown(index);
        }
        break;
    case kControllerJoystick:
        if (const JoystickRecord* joystick = FindJoystick(controller.m_Id))
        {
            // Elements beyond what the device reports read as rest.
            raw = axis ? ValueAt(joystick->m_Axes, index) : 0.0f;
            raw = player.m_Behaviors.empty() ? raw : player.m_Behaviors.front().ShapeJoystickAxis(raw);
            pressed = !axis && ValueAt(joystick->m_Buttons, index) != 0;
        }
        break;
    case kControllerCustom:
        if (const CustomRecord* custom = FindCustom(controller.m_Id))
        {
            raw = axis ? ValueAt(custom->m_Axes, index) : 0.0f;
            pressed = !axis && ValueAt(custom->m_Buttons, index) != 0;
        }
        break;
    default: break;
    }
    const float value = axis ? ShapeAxis(raw, binding) : (pressed ? 1.0f : 0.0f);
    // The pole turns a button into one direction of an axis: a pressed key with the negative pole
    // gives -1. On an inverted axis the two signs cancel, so raw 0.5 ends as 0.5.
    return binding.m_Pole == kPoleNegative ? -value : value;
}

// Meant to run once per frame: a second run would copy the new states over the previous ones, and
// the pressed and released edges would be lost. Joysticks are read first because the bindings take
// their values from the stored readings.
void KitState::EvaluateActions(JoylineDeviceSource* source)
{
    ReadJoysticks(source);
    const auto evaluate = [&](PlayerRecord& player) {
        for (ActionState& state : player.m_Actions)
        {
            state.m_PreviousValue = state.m_Value;
            state.m_PreviousHeld = state.m_Held;
            state.m_Value = 0.0f;
        }
        for (const MapRecord& map : player.m_Maps)
        {
            const ControllerRef controller{map.m_ControllerType, map.m_ControllerId};
            // Maps of controllers the player no longer holds stay in the list and are passed over
            // here.
            if (!map.m_Enabled || !Owns(player, controller))
                continue;
            bool wentActive = false;
            for (const ElementMapRecord& binding : map.m_ElementMaps)
            {
                if (!binding.m_Enabled)
                    continue;
                const float value = ReadElement(player, controller, binding, wentActive);
                for (size_t a = 0; a < m_Data.m_Actions.size(); ++a)
                {
                    // Of several elements on one action the strongest wins.
                    if (m_Data.m_Actions[a].m_Id == binding.m_ActionId &&
                        std::fabs(value) > std::fabs(player.m_Actions[a].m_Value))
                        player.m_Actions[a].m_Value = value;
                }
            }
            // Comes after ReadJoysticks, so a key or mouse used in the same frame as a joystick
            // becomes the last active controller.
            if (wentActive && (controller.m_Type == kControllerKeyboard || controller.m_Type == kControllerMouse))
                m_LastActiveController = controller;
        }
        player.m_Active = false;
        for (ActionState& state : player.m_Actions)
        {
            // Also uses the size alone, so an axis pushed fully negative counts as held.
            state.m_Held = std::fabs(state.m_Value) >= kButtonHeldThreshold;
            player.m_Active |= state.m_Value != state.m_PreviousValue || state.m_Held != state.m_PreviousHeld;
        }
    };
    for (PlayerRecord& player : m_Players)
        evaluate(player);
    evaluate(m_SystemPlayer);
}

// Remembers when each key went down and leaves that time alone while the key stays down. Times
// must not be negative, since a value below 0 means the key is up.
void KitState::TrackKeys(double now)
{
    for (int32_t code = kFirstKeyCode; code <= kLastKeyCode; ++code)
    {
        double& since = m_KeyDownSince[static_cast<size_t>(code)];
        if (!NuvraEngine::Input::GetKeyInt(code))
            since = -1.0;
        else if (since < 0.0)
            since = now;
    }
}

// A key first seen down at 10.0 and asked about at 10.5 gives 0.5. Keys that are up, codes out of
// range and a time before the press give 0.
float KitState::KeyHeldSeconds(int32_t keyCode, double now) const
{
    if (keyCode < kFirstKeyCode || keyCode > kLastKeyCode)
        return 0.0f;
    const double since = m_KeyDownSince[static_cast<size_t>(keyCode)];
    return since < 0.0 || now < since ? 0.0f : static_cast<float>(now - since);
}

// Reads the source directly instead of the stored readings, so it does not wait for an evaluation
// and ignores the dead zone. The threshold has to be above 0, as an axis at rest reaches 0.
bool KitState::IdentifyJoystickFromPress(int32_t id, float threshold, bool useCalibration, JoylineDeviceSource* source)
{
    JoystickRecord* joystick = FindJoystick(id);
    if (joystick == nullptr || source == nullptr)
        return false;
    bool pressed = false;
    for (int32_t button = 0; button < joystick->m_ButtonCount && !pressed; ++button)
        pressed = source->GetButton(joystick->m_Key, button);
    for (int32_t axis = 0; axis < joystick->m_AxisCount && !pressed; ++axis)
    {
        float value = source->GetAxis(joystick->m_Key, axis);
        value = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
        if (useCalibration)
            value = joystick->m_Calibration[static_cast<size_t>(axis)].Apply(value);
        pressed = std::fabs(value) >= threshold;
    }
    if (pressed)
        joystick->m_Identified = true;
    return pressed;
}

// Compares each pair of joysticks once. Two pads with equal name and identifier cannot be told
// apart, so the answer stays true until both have been identified by a press; one of them is not
// enough.
bool KitState::IdentificationNeeded() const
{
    for (size_t a = 0; a < m_Joysticks.size(); ++a)
        for (size_t b = a + 1; b < m_Joysticks.size(); ++b)
            if (m_Joysticks[a].m_Name == m_Joysticks[b].m_Name &&
                m_Joysticks[a].m_HardwareIdentifier == m_Joysticks[b].m_HardwareIdentifier &&
                (!m_Joysticks[a].m_Identified || !m_Joysticks[b].m_Identified))
                return true;
    return false;
}

// The name must match exactly, and the first action bearing it wins. The index found in the data
// is used on the player's states, and both sizes bound the loop, so a player record without states
// gives null.
const ActionState* KitState::GetActionState(const PlayerRecord& player, const std::string& actionName) const
{
    for (size_t a = 0; a < m_Data.m_Actions.size() && a < player.m_Actions.size(); ++a)
        if (m_Data.m_Actions[a].m_Name == actionName)
            return &player.m_Actions[a];
    return nullptr;
}
} // namespace Nuvra::Joyline
