/*
 * Connects a game's data store to the kit's controller events and turns stored map texts back into
 * a player's live maps. Enabling subscribes three handlers, which pass each event on to virtual
 * hooks; disabling removes them. Start calls the virtual Load once the kit is ready.
 * RebuildControllerMaps stands apart from that cycle: it is static, and works on the player
 * records of the evaluated kit.
 */
#include "Kits/Joyline/UserDataStore.h"

#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/KitEvents.h"
#include "Kits/Joyline/KitState.h"
#include "Kits/Joyline/MapText.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Joyline
{
using namespace Nuvra::Joyline;

void UserDataStore::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    isEnabled = true;
    loadDataOnStart = true;
}

void UserDataStore::Subscribe(bool add)
{
    // Methods are looked up by name with one parameter, so the strings below must match the
    // VORPEX_METHOD entries at the end of the file. The Handle methods are bound, not the hooks;
    // they call the virtual hooks, which is how a derived store's override is reached.
    const auto handler = [this](const char* method) {
        return static_cast<ControllerStatusHandler*>(Nuvra::Vorpex::NewDelegate(
            ControllerStatusHandler::VorpexClass(), this,
            UserDataStore::VorpexClass()->FindMethod(method, 1, Nuvra::Vorpex::kFindMethodInstanceOnly)));
    };
    // A removal matches on target and method, so fresh delegates undo the
    // ones an earlier OnEnable added.
    if (add)
    {
        JoylineKit::add_ControllerConnected(handler("HandleControllerConnected"));
        JoylineKit::add_ControllerPreDisconnect(handler("HandleControllerPreDisconnect"));
        JoylineKit::add_ControllerDisconnected(handler("HandleControllerDisconnected"));
        return;
    }
    JoylineKit::remove_ControllerConnected(handler("HandleControllerConnected"));
    JoylineKit::remove_ControllerPreDisconnect(handler("HandleControllerPreDisconnect"));
    JoylineKit::remove_ControllerDisconnected(handler("HandleControllerDisconnected"));
}

void UserDataStore::OnEnable()
{
    Subscribe(true);
}

void UserDataStore::OnDisable()
{
    Subscribe(false);
}

void UserDataStore::Start()
{
    // Both flags and a ready kit are needed, and the test is made once: a kit that becomes ready
    // later does not set off a Load from here. The event subscription does not look at isEnabled.
    if (isEnabled && loadDataOnStart && JoylineKit::get_isReady())
        Load();
}

int32_t UserDataStore::RebuildControllerMaps(int32_t playerId, int32_t controllerType, int32_t controllerId,
                                             System::ArrayOf<System::String*>* texts)
{
    KitState* kit = EvaluatedKit();
    PlayerRecord* player = kit != nullptr ? kit->FindPlayer(playerId) : nullptr;
    // Without a kit, a known player or an existing controller the answer is 0 and no text is read.
    if (player == nullptr || !kit->Exists({controllerType, controllerId}))
        return 0;
    const KitData& data = kit->GetData();
    const auto userAssignable = [&data](int32_t categoryId) {
        const NamedRecord* category = data.FindMapCategory(categoryId);
        return category != nullptr && category->m_UserAssignable;
    };
    // Every text is read before anything changes, so a set with no usable
    // text leaves the controller's maps as they are.
    std::vector<MapRecord> maps;
    // A null array gives no rounds, and null or empty entries are passed over without a log line.
    // A faulty text costs only itself; the rest are still read.
    for (int32_t index = 0; texts != nullptr && index < texts->GetLength(); ++index)
    {
        System::String* text = (*texts)[index];
        if (text == nullptr || text->GetLength() == 0)
            continue;
        MapRecord map;
        std::string error;
        if (!ReadMapText(Nuvra::Vorpex::StringToUtf8(text).c_str(), data, map, error))
        {
            const std::string message = "Input kit: a stored controller map was not loaded: " + error;
            ErrorString(message.c_str());
            continue;
        }
        // A text can be well formed and still not belong here. The category test matches the one
        // in the erase below, so a stored text can't add a map to a category whose old maps would
        // stay.
        if (map.m_ControllerType != controllerType || !userAssignable(map.m_CategoryId))
        {
            ErrorString("Input kit: a stored controller map was not loaded: it is for another controller or a fixed category");
            continue;
        }
        // The text carries no controller id and reads back as 0. The real id must be set before
        // AddMap, or a later rebuild would not recognise the map as this controller's.
        map.m_ControllerId = controllerId;
        maps.push_back(std::move(map));
    }
    if (maps.empty())
        return 0;
    // Only this controller's maps in user-assignable categories go; fixed categories and the
    // player's other controllers keep theirs. With one null, one faulty and two good texts, the
    // old maps are erased, two are added and the answer is 2.
    std::erase_if(player->m_Maps, [&](const MapRecord& map) {
        return map.m_ControllerType == controllerType && map.m_ControllerId == controllerId &&
               userAssignable(map.m_CategoryId);
    });
    for (MapRecord& map : maps)
        kit->AddMap(*player, std::move(map));
    return static_cast<int32_t>(maps.size());
}
} // namespace Joyline

VORPEX_BEGIN_CLASS(Joyline::UserDataStore, "Joyline", "UserDataStore", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(isEnabled, kFieldPublic)
    VORPEX_FIELD(loadDataOnStart, kFieldPublic)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(HandleControllerConnected)
    VORPEX_METHOD(HandleControllerPreDisconnect)
    VORPEX_METHOD(HandleControllerDisconnected)
VORPEX_END_CLASS()
