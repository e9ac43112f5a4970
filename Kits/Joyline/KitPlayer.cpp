/*
 * Answers the game's questions about one player by looking the player up afresh in the shared kit
 * state instead of caching its record. The managed objects carry just the player id, plus two
 * helper objects on the player itself, so control goes from the id through Player() to a
 * PlayerRecord. Results go back as plain values or as new managed views that again hold ids.
 * Changes to controllers and maps are either written into the record or handed to KitState, which
 * gives out the ids. Record pointers stay inside a single call, because a restart of the kit
 * invalidates them.
 */
#include "Kits/Joyline/KitPlayer.h"

#include "Kits/Joyline/ElementPolling.h"
#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/KitAssignments.h"
#include "Kits/Joyline/KitCalibration.h"
#include "Kits/Joyline/KitState.h"
#include "Kits/Joyline/MapText.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Logging/LogAssert.h"

#include <algorithm>

namespace Joyline
{
using namespace Nuvra::Joyline;

namespace
{
// The player's record once this frame is evaluated; null while the kit is
// not ready.
PlayerRecord* Player(int32_t playerId)
{
    // The evaluation has to come before the lookup: the action states behind the returned record
    // belong to this frame only once it has run.
    JoylineKit::EnsureEvaluated();
    KitState& kit = GetKitState();
    return kit.IsReady() ? kit.FindPlayer(playerId) : nullptr;
}

// Null becomes an empty string here, so a caller that must tell null from empty tests the pointer
// first, as Action() does.
std::string Text(System::String* text)
{
    return text != nullptr ? std::string(Nuvra::Vorpex::StringToUtf8(text).c_str()) : std::string();
}

// Null covers a kit that is not ready, an unknown player, a null name and a name that no action
// has. The axis and button queries below turn it into 0 or false, so a misspelt action name reads
// as an action at rest.
const ActionState* Action(int32_t playerId, System::String* actionName)
{
    const PlayerRecord* player = Player(playerId);
    return player != nullptr && actionName != nullptr ? GetKitState().GetActionState(*player, Text(actionName))
                                                      : nullptr;
}

// A map whose category id is not in the kit data counts as not assignable, so filtered saves and
// clears pass over it.
bool InUserCategory(const MapRecord& map)
{
    const NamedRecord* category = GetKitState().GetData().FindMapCategory(map.m_CategoryId);
    return category != nullptr && category->m_UserAssignable;
}

// Resolves the action name to its id once, then walks maps and their bindings in stored order and
// stops at the first hit. A null controller means the maps of any controller.
ActionElementMap* FirstWithAction(int32_t playerId, const ControllerRef* controller, System::String* actionName,
                                  bool skipDisabledMaps)
{
    PlayerRecord* player = Player(playerId);
    const ActionRecord* action = player != nullptr && actionName != nullptr
                                     ? GetKitState().GetData().FindAction(Text(actionName))
                                     : nullptr;
    if (action == nullptr)
        return nullptr;
    for (const MapRecord& map : player->m_Maps)
    {
        // Only the map's own enabled flag is tested. A disabled binding inside an enabled map can
        // still be the answer, even with skipDisabledMaps.
        if ((skipDisabledMaps && !map.m_Enabled) ||
            (controller != nullptr && (map.m_ControllerType != controller->m_Type || map.m_ControllerId != controller->m_Id)))
            continue;
        for (const ElementMapRecord& binding : map.m_ElementMaps)
            if (binding.m_ActionId == action->m_Id)
                return ActionElementMap::Make(playerId, map.m_Id, binding.m_Id);
    }
    return nullptr;
}
// The ids whose map's controller the kit still knows: maps of a joystick
// that went away have nothing to file them under.
std::vector<int32_t> KnownControllerMaps(const PlayerRecord& player, const std::vector<int32_t>& ids)
{
    // Walking the player's maps rather than the ids keeps map order and drops ids the player no
    // longer has: with maps 4, 5, 6 and ids 6, 4, the result is 4, 6 when both controllers exist.
    std::vector<int32_t> known;
    for (const MapRecord& map : player.m_Maps)
        if (std::find(ids.begin(), ids.end(), map.m_Id) != ids.end() &&
            GetKitState().Exists({map.m_ControllerType, map.m_ControllerId}))
            known.push_back(map.m_Id);
    return known;
}

// Made straight into the managed array, which the collector traces.
System::ArrayOf<ControllerMapSaveRecord*>* SaveRecords(int32_t playerId, const std::vector<int32_t>& mapIds)
{
    // One slot per id, so an empty list gives an array of length 0 rather than null.
    auto* records = Nuvra::Vorpex::NewArray<ControllerMapSaveRecord*>(static_cast<int32_t>(mapIds.size()));
    for (size_t i = 0; i < mapIds.size(); ++i)
        (*records)[static_cast<int32_t>(i)] = ControllerMapSaveRecord::Make(playerId, mapIds[i]);
    return records;
}
} // namespace

// The id is stored without a check. An object made for an id the kit does not know has a null name
// and reads 0 on its axes. The helpers get the id as well, because they look the player up on
// their own.
KitPlayer* KitPlayer::Make(int32_t playerId)
{
    auto* player = Nuvra::Vorpex::New<KitPlayer>();
    player->playerId = playerId;
    player->controllers = Nuvra::Vorpex::New<PlayerControllers>();
    player->controllers->playerId = playerId;
    player->maps = Nuvra::Vorpex::New<PlayerMaps>();
    player->maps->playerId = playerId;
    return player;
}

System::String* KitPlayer::get_name() const
{
    const PlayerRecord* player = Player(playerId);
    return player != nullptr ? Nuvra::Vorpex::NewString(player->m_Name.c_str()) : nullptr;
}

// Decided from the id alone, so the answer is the same while the kit is stopped.
bool KitPlayer::get_isSystem() const
{
    return playerId == kSystemPlayerId;
}

float KitPlayer::GetAxis(System::String* actionName) const
{
    const ActionState* state = Action(playerId, actionName);
    return state != nullptr ? state->m_Value : 0.0f;
}

// The value from the evaluation before the current one; subtracting it from GetAxis gives the
// change between the two.
float KitPlayer::GetAxisPrev(System::String* actionName) const
{
    const ActionState* state = Action(playerId, actionName);
    return state != nullptr ? state->m_PreviousValue : 0.0f;
}

bool KitPlayer::GetButton(System::String* actionName) const
{
    const ActionState* state = Action(playerId, actionName);
    return state != nullptr && state->m_Held;
}

// True for the single evaluation in which the action goes from released to held. For held states
// no, yes, yes, no over four frames this is true in the second, and GetButtonUp is true in the
// fourth.
bool KitPlayer::GetButtonDown(System::String* actionName) const
{
    const ActionState* state = Action(playerId, actionName);
    return state != nullptr && state->m_Held && !state->m_PreviousHeld;
}

bool KitPlayer::GetButtonUp(System::String* actionName) const
{
    const ActionState* state = Action(playerId, actionName);
    return state != nullptr && !state->m_Held && state->m_PreviousHeld;
}

bool KitPlayer::IsActiveThisFrame() const
{
    const PlayerRecord* player = Player(playerId);
    return player != nullptr && player->m_Active;
}

PollingInfo* KitPlayer::PollControllerForFirstElementDown(int32_t controllerType, int32_t controllerId) const
{
    PlayerRecord* player = Player(playerId);
    // The failed answer still names the controller that was asked about, so the caller gets an
    // object to inspect rather than null.
    PollRecord none;
    none.m_ControllerType = controllerType;
    none.m_ControllerId = controllerId;
    if (player == nullptr || !KitState::Owns(*player, {controllerType, controllerId}))
        return PollingInfo::Make(none);
    return PollingInfo::Make(PollFirstElement(GetKitState(), controllerType, controllerId));
}

// PlayerMaps::GetSaveData filters on exactly 1, so the flag is spelled out as 1 or 0.
PlayerSaveData* KitPlayer::GetSaveData(bool userAssignableOnly) const
{
    return maps != nullptr ? maps->GetSaveData(userAssignableOnly ? 1 : 0) : nullptr;
}

bool PlayerControllers::get_hasMouse() const
{
    const PlayerRecord* player = Player(playerId);
    return player != nullptr && player->m_HasMouse;
}

// Giving the mouse takes it from the other players, the system player included, while taking it
// away changes this player alone and leaves the mouse with nobody. The mouse maps stay in both
// cases; evaluation skips them as long as the player does not own the mouse.
void PlayerControllers::set_hasMouse(bool value)
{
    if (PlayerRecord* player = Player(playerId))
    {
        if (value)
            GetKitState().AddController(*player, {kControllerMouse, 0}, true);
        else
            player->m_HasMouse = false;
    }
}

bool PlayerControllers::get_hasKeyboard() const
{
    // The keyboard is an entry with id 0 in the controller list, unlike the mouse, which is a flag
    // of the record.
    return ContainsController(kControllerKeyboard, 0);
}

int32_t PlayerControllers::get_joystickCount() const
{
    const PlayerRecord* player = Player(playerId);
    if (player == nullptr)
        return 0;
    return static_cast<int32_t>(std::count_if(player->m_Controllers.begin(), player->m_Controllers.end(),
                                              [](const ControllerRef& c) { return c.m_Type == kControllerJoystick; }));
}

System::ArrayOf<JoystickController*>* PlayerControllers::get_joysticks() const
{
    // The array needs its length before it can be filled, so the joysticks are counted first. The
    // later test of at against count keeps the writes inside that length.
    const int32_t count = get_joystickCount();
    auto* joysticks = Nuvra::Vorpex::NewArray<JoystickController*>(count);
    const PlayerRecord* player = Player(playerId);
    int32_t at = 0;
    // Both branches of the conditional yield a temporary, so this loop runs over a copy of the
    // controller list, which lives until the loop ends.
    for (const ControllerRef& controller : player != nullptr ? player->m_Controllers : std::vector<ControllerRef>())
        if (controller.m_Type == kControllerJoystick && at < count)
            (*joysticks)[at++] = static_cast<JoystickController*>(KitController::Make(kControllerJoystick, controller.m_Id));
    return joysticks;
}

bool PlayerControllers::AddController(int32_t controllerType, int32_t controllerId, bool takeFromOthers)
{
    PlayerRecord* player = Player(playerId);
    return player != nullptr && GetKitState().AddController(*player, {controllerType, controllerId}, takeFromOthers);
}

bool PlayerControllers::AddController(KitController* controller, bool takeFromOthers)
{
    return controller != nullptr && AddController(controller->type, controller->id, takeFromOthers);
}

bool PlayerControllers::RemoveController(int32_t controllerType, int32_t controllerId)
{
    PlayerRecord* player = Player(playerId);
    return player != nullptr && GetKitState().RemoveController(*player, {controllerType, controllerId});
}

// Maps of the removed controllers are kept in the player's record; only ownership ends.
void PlayerControllers::RemoveControllersOfType(int32_t controllerType)
{
    if (PlayerRecord* player = Player(playerId))
        GetKitState().RemoveControllersOfType(*player, controllerType);
}

bool PlayerControllers::ContainsController(int32_t controllerType, int32_t controllerId) const
{
    const PlayerRecord* player = Player(playerId);
    return player != nullptr && KitState::Owns(*player, {controllerType, controllerId});
}

CustomController* PlayerControllers::GetCustomControllerByTag(System::String* tag) const
{
    const PlayerRecord* player = Player(playerId);
    if (player == nullptr || tag == nullptr)
        return nullptr;
    const std::string wanted = Text(tag);
    // Controllers are tried in the order the player received them, so of two with the same tag the
    // earlier one is returned. The tag must match exactly, including case.
    for (const ControllerRef& controller : player->m_Controllers)
    {
        const CustomRecord* custom =
            controller.m_Type == kControllerCustom ? GetKitState().FindCustom(controller.m_Id) : nullptr;
        if (custom != nullptr && custom->m_Tag == wanted)
            return JoylineKit::GetCustomController(custom->m_Id);
    }
    return nullptr;
}

int32_t PlayerMaps::get_mapCount() const
{
    const PlayerRecord* player = Player(playerId);
    return player != nullptr ? static_cast<int32_t>(player->m_Maps.size()) : 0;
}

System::ArrayOf<ControllerMap*>* PlayerMaps::get_maps() const
{
    const PlayerRecord* player = Player(playerId);
    // Without a player the count is 0, so the loop below does not run and the null pointer is not
    // touched.
    const int32_t count = get_mapCount();
    auto* maps = Nuvra::Vorpex::NewArray<ControllerMap*>(count);
    for (int32_t i = 0; i < count; ++i)
        (*maps)[i] = ControllerMap::Make(playerId, player->m_Maps[static_cast<size_t>(i)].m_Id);
    return maps;
}

// All four ids must match. Where two maps share them, the one added first is found.
ControllerMap* PlayerMaps::GetMap(int32_t controllerType, int32_t controllerId, int32_t categoryId,
                                  int32_t layoutId) const
{
    if (const PlayerRecord* player = Player(playerId))
        for (const MapRecord& map : player->m_Maps)
            if (map.m_ControllerType == controllerType && map.m_ControllerId == controllerId &&
                map.m_CategoryId == categoryId && map.m_LayoutId == layoutId)
                return ControllerMap::Make(playerId, map.m_Id);
    return nullptr;
}

// Both names are resolved to ids and the other overload does the search, so an unknown category or
// layout ends in null just like a missing map.
ControllerMap* PlayerMaps::GetMap(int32_t controllerType, int32_t controllerId, System::String* categoryName,
                                  System::String* layoutName) const
{
    const KitData& data = GetKitState().GetData();
    const NamedRecord* category = data.FindMapCategory(Text(categoryName));
    const NamedRecord* layout = data.FindLayout(Text(layoutName));
    return category != nullptr && layout != nullptr ? GetMap(controllerType, controllerId, category->m_Id, layout->m_Id)
                                                    : nullptr;
}

// Builds a snapshot of ids, not of contents: the views in it read the player's maps later, by id.
// A map removed after this call therefore reads as empty in the save data. The answer is null only
// when the player cannot be found; a player without maps gets arrays of length 0.
PlayerSaveData* PlayerMaps::GetSaveData(int32_t userAssignableOnly) const
{
    const PlayerRecord* player = Player(playerId);
    if (player == nullptr)
        return nullptr;
    std::vector<int32_t> ids;
    for (const MapRecord& map : player->m_Maps)
        if (userAssignableOnly != 1 || InUserCategory(map))
            ids.push_back(map.m_Id);
    // Behaviours are not subject to the category filter, so they are included for either value of
    // userAssignableOnly.
    std::vector<int32_t> behaviorIds;
    for (const InputBehaviorRecord& behavior : player->m_Behaviors)
        behaviorIds.push_back(behavior.m_Id);
    auto* data = Nuvra::Vorpex::New<PlayerSaveData>();
    data->maps = Nuvra::Vorpex::NewArray<ControllerMap*>(static_cast<int32_t>(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i)
        (*data->maps)[static_cast<int32_t>(i)] = ControllerMap::Make(playerId, ids[i]);
    data->behaviors = Nuvra::Vorpex::NewArray<InputBehavior*>(static_cast<int32_t>(behaviorIds.size()));
    for (size_t i = 0; i < behaviorIds.size(); ++i)
    {
        auto* behavior = Nuvra::Vorpex::New<InputBehavior>();
        behavior->playerId = playerId;
        behavior->behaviorId = behaviorIds[i];
        (*data->behaviors)[static_cast<int32_t>(i)] = behavior;
    }
    // This array can be shorter than maps, so an index into one is not an index into the other.
    // With three maps of which one belongs to an unplugged joystick, maps has length 3 and
    // mapSaveRecords length 2.
    data->mapSaveRecords = SaveRecords(playerId, KnownControllerMaps(*player, ids));
    return data;
}

// Goes by controller type alone, so the maps of every joystick go when the type is joystick. With
// the filter on, maps outside user-assignable categories survive. Ids held by the game for removed
// maps then match nothing, as map ids are not reused.
void PlayerMaps::ClearMaps(int32_t controllerType, int32_t userAssignableOnly)
{
    PlayerRecord* player = Player(playerId);
    if (player == nullptr)
        return;
    player->m_Maps.erase(std::remove_if(player->m_Maps.begin(), player->m_Maps.end(),
                                        [&](const MapRecord& map) {
                                            return map.m_ControllerType == controllerType &&
                                                   (userAssignableOnly != 1 || InUserCategory(map));
                                        }),
                         player->m_Maps.end());
}

// The text is parsed into a local record and checked before the player is touched, which is why a
// failure leaves the player's maps as they were.
bool PlayerMaps::LoadMap(int32_t controllerType, int32_t controllerId, System::String* text)
{
    PlayerRecord* player = Player(playerId);
    if (player == nullptr)
        return false;
    KitState& kit = GetKitState();
    MapRecord map;
    std::string error;
    if (!ReadMapText(Text(text), kit.GetData(), map, error))
    {
        const std::string message = "Input kit: cannot load a controller map: " + error;
        ErrorString(message.c_str());
        return false;
    }
    // The type written in the text must agree with the caller's, since bindings refer to elements
    // by index and those mean something else on another type.
    if (map.m_ControllerType != controllerType)
    {
        ErrorString("Input kit: cannot load a controller map: its text is for another controller type");
        return false;
    }
    // The controller id of the caller replaces whatever the text gave, so a map saved for joystick
    // 2 can be loaded for joystick 5. AddMap then appends it under a fresh id. Existing maps with
    // the same category and layout stay in front of it, and GetMap finds those first.
    map.m_ControllerId = controllerId;
    kit.AddMap(*player, std::move(map));
    return true;
}

// A null array gives 0, and null or empty entries are passed over without an error. A text that
// fails does not stop the ones after it: of three texts with a faulty second, the answer is 2.
int32_t PlayerMaps::AddMapsFromTexts(int32_t controllerType, int32_t controllerId,
                                     System::ArrayOf<System::String*>* texts)
{
    int32_t loaded = 0;
    for (int32_t i = 0; texts != nullptr && i < texts->GetLength(); ++i)
        if ((*texts)[i] != nullptr && (*texts)[i]->GetLength() > 0)
            loaded += LoadMap(controllerType, controllerId, (*texts)[i]) ? 1 : 0;
    return loaded;
}

// Neither the controller id nor the enabled flag matters here; a disabled map of any controller of
// the type is enough.
bool PlayerMaps::HasMapInCategory(int32_t controllerType, int32_t categoryId) const
{
    const PlayerRecord* player = Player(playerId);
    return player != nullptr && std::any_of(player->m_Maps.begin(), player->m_Maps.end(), [&](const MapRecord& map) {
               return map.m_ControllerType == controllerType && map.m_CategoryId == categoryId;
           });
}

ControllerMap* PlayerMaps::GetFirstMapInCategory(int32_t controllerType, int32_t controllerId, int32_t categoryId) const
{
    if (const PlayerRecord* player = Player(playerId))
        for (const MapRecord& map : player->m_Maps)
            if (map.m_ControllerType == controllerType && map.m_ControllerId == controllerId &&
                map.m_CategoryId == categoryId)
                return ControllerMap::Make(playerId, map.m_Id);
    return nullptr;
}

System::ArrayOf<ControllerMapSaveRecord*>* PlayerMaps::GetJoystickMapSaveRecords(int32_t joystickId,
                                                                                 bool userAssignableOnly) const
{
    std::vector<int32_t> ids;
    const PlayerRecord* player = Player(playerId);
    if (player != nullptr)
        for (const MapRecord& map : player->m_Maps)
            if (map.m_ControllerType == kControllerJoystick && map.m_ControllerId == joystickId &&
                (!userAssignableOnly || InUserCategory(map)))
                ids.push_back(map.m_Id);
    // With no player the id list is still empty, so the caller gets an array of length 0, where
    // GetSaveData would answer null.
    return SaveRecords(playerId, player != nullptr ? KnownControllerMaps(*player, ids) : ids);
}

// The controller has to exist but need not belong to the player. Maps already present are kept, so
// clear them first when the defaults are to replace them.
void PlayerMaps::LoadDefaultMaps(int32_t controllerType, int32_t controllerId)
{
    KitState& kit = GetKitState();
    if (PlayerRecord* player = Player(playerId); player != nullptr && kit.Exists({controllerType, controllerId}))
        kit.AddDefaultMaps(*player, {controllerType, controllerId});
}

// Affects the maps the player has now. One added later brings the flag of its own record.
void PlayerMaps::SetAllMapsEnabled(bool enabled)
{
    if (PlayerRecord* player = Player(playerId))
        for (MapRecord& map : player->m_Maps)
            map.m_Enabled = enabled;
}

ActionElementMap* PlayerMaps::GetFirstElementMapWithAction(System::String* actionName, bool skipDisabledMaps) const
{
    return FirstWithAction(playerId, nullptr, actionName, skipDisabledMaps);
}

ActionElementMap* PlayerMaps::GetFirstElementMapWithAction(int32_t controllerType, int32_t controllerId,
                                                           System::String* actionName, bool skipDisabledMaps) const
{
    const ControllerRef controller{controllerType, controllerId};
    return FirstWithAction(playerId, &controller, actionName, skipDisabledMaps);
}
} // namespace Joyline

// The registered name is Player while the C++ class is KitPlayer, so a lookup by name has to use
// Player.
VORPEX_BEGIN_CLASS(Joyline::KitPlayer, "Joyline", "Player", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(playerId, kFieldPrivate)
    VORPEX_FIELD(controllers, kFieldPrivate)
    VORPEX_FIELD(maps, kFieldPrivate)
    VORPEX_METHOD(GetAxis)
    VORPEX_METHOD(GetButton)
    VORPEX_METHOD(GetButtonDown)
    VORPEX_METHOD(GetButtonUp)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Joyline::PlayerControllers, "Joyline", "PlayerControllers", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(playerId, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Joyline::PlayerMaps, "Joyline", "PlayerMaps", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(playerId, kFieldPrivate)
VORPEX_END_CLASS()
