/*
 * Runs the kit's life cycle and its once-per-frame evaluation, and hands kit data to game code as
 * managed objects. Start parses the data, starts the shared KitState and builds the managed
 * wrappers; Stop drops both. Queries that need current input call EnsureEvaluated, and the first
 * one in a frame runs Evaluate, which takes in device changes, runs game handlers and then
 * evaluates the actions. Handlers may stop the kit in the middle of this, so readiness is checked
 * again after game code has run.
 */
#include "Kits/Joyline/JoylineKit.h"

#include "Kits/Joyline/KitCalibration.h"
#include "Kits/Joyline/KitState.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Scripting/ManagedExceptionLog.h"
#include "ScriptingAPI/Platform/Time.h"

#include <cmath>
#include <limits>

namespace Nuvra::Joyline
{
namespace
{
// Null selects the engine's controllers. The pointer is borrowed: nothing here deletes the source,
// so it must stay alive until another one is set.
JoylineDeviceSource* s_Source = nullptr;
// Null means the engine's own frame count and time; a test can supply both to step the kit by
// hand.
int32_t (*s_FrameSource)() = nullptr;
double (*s_ClockSource)() = nullptr;
// The frame of the last evaluation; the lowest value means none yet.
int64_t s_EvaluatedFrame = std::numeric_limits<int64_t>::min();

// Built on first use and kept for the rest of the run, so its device keys survive while another
// source is installed.
JoylineDeviceSource& EngineSource()
{
    static EngineControllerSource source;
    return source;
}

int32_t TimeFrameCount()
{
    return NuvraEngine::Time::get_frameCount();
}
} // namespace

JoylineDeviceSource* CurrentDeviceSource()
{
    return s_Source != nullptr ? s_Source : &EngineSource();
}

// Hands back the previous source so that the caller can restore it; null goes back to the
// engine's. The joysticks the kit already knows are not touched until the next evaluation.
JoylineDeviceSource* SetDeviceSource(JoylineDeviceSource* source)
{
    JoylineDeviceSource* previous = s_Source;
    s_Source = source;
    return previous;
}

void SetFrameSource(int32_t (*frameSource)())
{
    s_FrameSource = frameSource;
}

void SetClockSource(double (*clockSource)())
{
    s_ClockSource = clockSource;
}

double CurrentClock()
{
    // Unscaled time goes on while the game's time scale is 0, so key tracking continues in a
    // paused game.
    return s_ClockSource != nullptr ? s_ClockSource() : static_cast<double>(NuvraEngine::Time::get_unscaledTime());
}

namespace
{
// Game code run by the evaluation: an exception it raises is logged and
// the evaluation goes on, so one faulty handler leaves the frame's input
// whole for every other reader.
template <class Call>
void RunGameCode(Call call)
{
    // Only managed exceptions are caught; any other C++ exception passes on to the caller.
    try
    {
        call();
    }
    catch (const Vorpex::ManagedException& raised)
    {
        LogManagedException(raised.GetException(), 0, "");
    }
}

// Without a subscriber the handler is null and no arguments are allocated. The name is copied into
// a managed string before the handler runs, so it may refer into a record that the handler causes
// to go away.
void Raise(::Joyline::ControllerStatusHandler* handler, int32_t type, int32_t id, const std::string& name)
{
    if (handler == nullptr)
        return;
    auto* args = Vorpex::New<::Joyline::ControllerStatusEventArgs>();
    args->controllerType = type;
    args->controllerId = id;
    args->name = Vorpex::NewString(name.c_str());
    RunGameCode([&] { handler->Invoke(args); });
}

// The actions come last, once devices, update handlers and custom controller callbacks have had
// their turn, so values supplied this frame count in this frame.
void Evaluate()
{
    using ::Joyline::JoylineKit;
    KitState& kit = GetKitState();
    JoylineDeviceSource* source = CurrentDeviceSource();
    // Devices that went away are announced before they leave the list, so
    // a handler can still read them; arrivals after they joined it.
    for (const JoystickChange& change : kit.RefreshDevices(source))
    {
        // The handler of the previous change may have stopped the kit, in which case the remaining
        // changes no longer apply.
        if (!kit.IsReady())
            return;
        if (change.m_Connected)
        {
            // The joystick needs its id before it can be announced, so it is added first and then
            // looked up for its name.
            const int32_t id = kit.AddJoystick(change.m_Report);
            Raise(JoylineKit::controllerConnected, kControllerJoystick, id, kit.FindJoystick(id)->m_Name);
            continue;
        }
        const JoystickRecord* joystick = kit.FindJoystick(change.m_JoystickId);
        // A copy, because the second event still needs the name after RemoveJoystick has dropped
        // the record.
        const std::string name = joystick != nullptr ? joystick->m_Name : std::string();
        Raise(JoylineKit::controllerPreDisconnect, kControllerJoystick, change.m_JoystickId, name);
        kit.RemoveJoystick(change.m_JoystickId);
        Raise(JoylineKit::controllerDisconnected, kControllerJoystick, change.m_JoystickId, name);
    }
    if (!kit.IsReady())
        return;
    // The delegate is read once into a local, so a handler that unsubscribes during the call does
    // not change what is being invoked.
    if (::Joyline::InputSourceUpdateHandler* update = JoylineKit::inputSourceUpdate)
        RunGameCode([update] { update->Invoke(); });
    // The array is looked at again on each pass because a callback may call Stop, which sets it to
    // null.
    for (int32_t i = 0; JoylineKit::customControllers != nullptr && i < JoylineKit::customControllers->GetLength(); ++i)
    {
        ::Joyline::CustomController* custom = (*JoylineKit::customControllers)[i];
        RunGameCode([custom] { custom->ReadCallbacks(); });
    }
    if (!kit.IsReady())
        return;
    kit.TrackKeys(CurrentClock());
    kit.EvaluateActions(source);
}
} // namespace
} // namespace Nuvra::Joyline

namespace Joyline
{
using namespace Nuvra::Joyline;

// Start fills the first four fields and Stop clears them. The event fields are left alone by both,
// so subscriptions made before Start hold and outlast a restart.
ControllerManager* JoylineKit::controllerManager;
System::ArrayOf<KitPlayer*>* JoylineKit::players;
KitPlayer* JoylineKit::systemPlayer;
System::ArrayOf<CustomController*>* JoylineKit::customControllers;
ControllerStatusHandler* JoylineKit::controllerConnected;
ControllerStatusHandler* JoylineKit::controllerPreDisconnect;
ControllerStatusHandler* JoylineKit::controllerDisconnected;
InputSourceUpdateHandler* JoylineKit::inputSourceUpdate;

bool JoylineKit::get_isReady()
{
    return GetKitState().IsReady();
}

ControllerManager* JoylineKit::get_controllers()
{
    return get_isReady() ? controllerManager : nullptr;
}

int32_t JoylineKit::get_playerCount()
{
    return get_isReady() && players != nullptr ? players->GetLength() : 0;
}

// Takes a position in the player list, not a player id. Before Start the count is 0, so every
// index gives null.
KitPlayer* JoylineKit::GetPlayer(int32_t index)
{
    return index >= 0 && index < get_playerCount() ? (*players)[index] : nullptr;
}

KitPlayer* JoylineKit::get_systemPlayer()
{
    return get_isReady() ? systemPlayer : nullptr;
}

namespace
{
// Each call builds a new object, so two lookups of one action give different pointers; compare
// them by id. An unknown action arrives as a null record and stays null.
KitAction* MakeAction(const ActionRecord* record)
{
    if (record == nullptr)
        return nullptr;
    auto* action = Nuvra::Vorpex::New<KitAction>();
    action->id = record->m_Id;
    action->name = Nuvra::Vorpex::NewString(record->m_Name.c_str());
    action->descriptiveName = Nuvra::Vorpex::NewString(record->m_DescriptiveName.c_str());
    action->type = record->m_Type;
    action->categoryId = record->m_CategoryId;
    return action;
}

// Works on the event field by reference. Removing the last handler leaves null, which Raise takes
// as nobody listening.
void Combine(ControllerStatusHandler*& event, ControllerStatusHandler* handler, bool add)
{
    System::Delegate* result = add ? System::Delegate::Combine(event, handler) : System::Delegate::Remove(event, handler);
    event = static_cast<ControllerStatusHandler*>(result);
}
} // namespace

KitAction* JoylineKit::GetAction(System::String* name)
{
    // The UTF-8 text is copied into a string within this expression, while the temporary that owns
    // it still exists.
    return get_isReady() && name != nullptr
               ? MakeAction(GetKitState().GetData().FindAction(std::string(Nuvra::Vorpex::StringToUtf8(name).c_str())))
               : nullptr;
}

KitAction* JoylineKit::GetActionById(int32_t id)
{
    return get_isReady() ? MakeAction(GetKitState().GetData().FindAction(id)) : nullptr;
}

namespace
{
MapCategory* MakeCategory(const NamedRecord& record)
{
    auto* category = Nuvra::Vorpex::New<MapCategory>();
    category->id = record.m_Id;
    category->name = Nuvra::Vorpex::NewString(record.m_Name.c_str());
    category->userAssignable = record.m_UserAssignable;
    return category;
}
} // namespace

// Null means the kit is not running, while data without categories gives an empty array. The
// objects are copies, so changing one does not change the kit's data.
System::ArrayOf<MapCategory*>* JoylineKit::GetMapCategories()
{
    if (!get_isReady())
        return nullptr;
    const auto& records = GetKitState().GetData().m_MapCategories;
    auto* categories = Nuvra::Vorpex::NewArray<MapCategory*>(static_cast<int32_t>(records.size()));
    for (size_t i = 0; i < records.size(); ++i)
        (*categories)[static_cast<int32_t>(i)] = MakeCategory(records[i]);
    return categories;
}

MapCategory* JoylineKit::GetMapCategory(int32_t id)
{
    const NamedRecord* record = get_isReady() ? GetKitState().GetData().FindMapCategory(id) : nullptr;
    return record != nullptr ? MakeCategory(*record) : nullptr;
}

// The controller type is checked but does not filter: each valid type gets the full list of
// layouts.
System::ArrayOf<MapLayout*>* JoylineKit::GetMapLayouts(int32_t controllerType)
{
    if (!get_isReady() || !IsControllerType(controllerType))
        return nullptr;
    const auto& records = GetKitState().GetData().m_Layouts;
    auto* layouts = Nuvra::Vorpex::NewArray<MapLayout*>(static_cast<int32_t>(records.size()));
    for (size_t i = 0; i < records.size(); ++i)
    {
        auto* layout = Nuvra::Vorpex::New<MapLayout>();
        layout->id = records[i].m_Id;
        layout->name = Nuvra::Vorpex::NewString(records[i].m_Name.c_str());
        (*layouts)[static_cast<int32_t>(i)] = layout;
    }
    return layouts;
}

// The comparison is exact, including case, and the first match wins. The answer -1 stands for an
// unknown name, a null name and a stopped kit alike.
int32_t JoylineKit::GetActionCategoryId(System::String* name)
{
    if (!get_isReady() || name == nullptr)
        return -1;
    const std::string wanted = Nuvra::Vorpex::StringToUtf8(name).c_str();
    for (const NamedRecord& category : GetKitState().GetData().m_ActionCategories)
        if (category.m_Name == wanted)
            return category.m_Id;
    return -1;
}

System::ArrayOf<KitAction*>* JoylineKit::GetActionsInCategory(int32_t categoryId)
{
    if (!get_isReady())
        return nullptr;
    // The ids are collected first because the managed array needs its length up front. A category
    // without actions, or an unknown one, gives an empty array rather than null.
    std::vector<int32_t> ids;
    for (const ActionRecord& action : GetKitState().GetData().m_Actions)
        if (action.m_CategoryId == categoryId)
            ids.push_back(action.m_Id);
    auto* actions = Nuvra::Vorpex::NewArray<KitAction*>(static_cast<int32_t>(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i)
        (*actions)[static_cast<int32_t>(i)] = GetActionById(ids[i]);
    return actions;
}

System::ArrayOf<InputBehavior*>* JoylineKit::GetInputBehaviors(int32_t playerId)
{
    EnsureEvaluated();
    // Readiness is tested after the evaluation, since a handler run by it may have stopped the
    // kit. An unknown player or a stopped kit ends in an empty array, not null.
    const PlayerRecord* player = get_isReady() ? GetKitState().FindPlayer(playerId) : nullptr;
    std::vector<int32_t> ids;
    for (const InputBehaviorRecord& behavior : player != nullptr ? player->m_Behaviors : std::vector<InputBehaviorRecord>())
        ids.push_back(behavior.m_Id);
    auto* behaviors = Nuvra::Vorpex::NewArray<InputBehavior*>(static_cast<int32_t>(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i)
    {
        // The object carries only the two ids, not the settings themselves.
        auto* behavior = Nuvra::Vorpex::New<InputBehavior>();
        behavior->playerId = playerId;
        behavior->behaviorId = ids[i];
        (*behaviors)[static_cast<int32_t>(i)] = behavior;
    }
    return behaviors;
}

bool JoylineKit::get_identificationNeeded()
{
    EnsureEvaluated();
    return get_isReady() && GetKitState().IdentificationNeeded();
}

bool JoylineKit::IdentifyJoystickFromPress(int32_t joystickId, float threshold, bool useCalibration)
{
    EnsureEvaluated();
    // A NaN or infinite threshold answers false without asking the kit.
    return get_isReady() && std::isfinite(threshold) &&
           GetKitState().IdentifyJoystickFromPress(joystickId, threshold, useCalibration, CurrentDeviceSource());
}

void JoylineKit::add_ControllerConnected(ControllerStatusHandler* handler) { Combine(controllerConnected, handler, true); }
void JoylineKit::remove_ControllerConnected(ControllerStatusHandler* handler) { Combine(controllerConnected, handler, false); }
void JoylineKit::add_ControllerPreDisconnect(ControllerStatusHandler* handler) { Combine(controllerPreDisconnect, handler, true); }
void JoylineKit::remove_ControllerPreDisconnect(ControllerStatusHandler* handler) { Combine(controllerPreDisconnect, handler, false); }
void JoylineKit::add_ControllerDisconnected(ControllerStatusHandler* handler) { Combine(controllerDisconnected, handler, true); }
void JoylineKit::remove_ControllerDisconnected(ControllerStatusHandler* handler) { Combine(controllerDisconnected, handler, false); }

void JoylineKit::add_InputSourceUpdate(InputSourceUpdateHandler* handler)
{
    // Written out here because Combine above takes only the controller status delegate type.
    inputSourceUpdate = static_cast<InputSourceUpdateHandler*>(System::Delegate::Combine(inputSourceUpdate, handler));
}

void JoylineKit::remove_InputSourceUpdate(InputSourceUpdateHandler* handler)
{
    inputSourceUpdate = static_cast<InputSourceUpdateHandler*>(System::Delegate::Remove(inputSourceUpdate, handler));
}

// False means the kit was already running and nothing changed. Text that fails to parse is logged
// and the kit starts with empty data, so true does not prove that the text was good.
bool JoylineKit::Start(System::String* dataText)
{
    KitState& kit = GetKitState();
    if (kit.IsReady())
        return false;
    KitData data;
    std::string error;
    const std::string text = dataText != nullptr ? std::string(Nuvra::Vorpex::StringToUtf8(dataText).c_str()) : "";
    if (!data.Parse(text, error))
    {
        ErrorString(error.c_str());
        // A failed parse may have filled part of the data, so a fresh object replaces it.
        data = KitData();
    }
    kit.Start(std::move(data));
    // Without this reset, a kit stopped and started again within frame 120 would take that frame
    // as done and skip its first evaluation.
    s_EvaluatedFrame = std::numeric_limits<int64_t>::min();
    controllerManager = Nuvra::Vorpex::New<ControllerManager>();
    players = Nuvra::Vorpex::NewArray<KitPlayer*>(kit.GetPlayerCount());
    // The wrappers hold ids rather than records, and their order follows the kit's player index,
    // which GetPlayer relies on.
    for (int32_t i = 0; i < kit.GetPlayerCount(); ++i)
        (*players)[i] = KitPlayer::Make(kit.GetPlayerByIndex(i)->m_Id);
    systemPlayer = KitPlayer::Make(kSystemPlayerId);
    const auto& customs = kit.GetCustomControllers();
    customControllers = Nuvra::Vorpex::NewArray<CustomController*>(static_cast<int32_t>(customs.size()));
    for (size_t i = 0; i < customs.size(); ++i)
    {
        auto* custom = Nuvra::Vorpex::New<CustomController>();
        custom->type = kControllerCustom;
        custom->id = customs[i].m_Id;
        (*customControllers)[static_cast<int32_t>(i)] = custom;
    }
    return true;
}

// The frame stamp is left as it is, because Start resets it.
void JoylineKit::Stop()
{
    GetKitState().Stop();
    controllerManager = nullptr;
    players = nullptr;
    systemPlayer = nullptr;
    customControllers = nullptr;
}

// Evaluate has no other caller, so a frame in which nobody comes through here is not evaluated.
// Three queries in frame 120 cause one evaluation, on the first of them.
void JoylineKit::EnsureEvaluated()
{
    if (!get_isReady())
        return;
    // Widened to 64 bits so that no 32-bit frame number can equal the "none yet" value. The test
    // is for a different frame, not a later one, so a frame source that steps back also triggers
    // an evaluation.
    const int64_t frame = s_FrameSource != nullptr ? s_FrameSource() : TimeFrameCount();
    if (frame == s_EvaluatedFrame)
        return;
    // Stamped first: handlers that query the kit during the evaluation see
    // it as done for this frame instead of starting it again.
    s_EvaluatedFrame = frame;
    Evaluate();
}

} // namespace Joyline

namespace Nuvra::Joyline
{
// Readiness is asked after the evaluation because a handler may have called Stop; the caller then
// gets null instead of a stopped kit.
KitState* EvaluatedKit()
{
    ::Joyline::JoylineKit::EnsureEvaluated();
    KitState& kit = GetKitState();
    return kit.IsReady() ? &kit : nullptr;
}
} // namespace Nuvra::Joyline

namespace Joyline
{
// Searches by id, not by position. No readiness check is needed, as the array is null before Start
// and after Stop.
CustomController* JoylineKit::GetCustomController(int32_t id)
{
    for (int32_t i = 0; customControllers != nullptr && i < customControllers->GetLength(); ++i)
        if ((*customControllers)[i]->id == id)
            return (*customControllers)[i];
    return nullptr;
}
} // namespace Joyline

VORPEX_BEGIN_CLASS(Joyline::JoylineKit, "Joyline", "JoylineKit", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(controllerManager, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(players, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(systemPlayer, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(customControllers, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(controllerConnected, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(controllerPreDisconnect, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(controllerDisconnected, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(inputSourceUpdate, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD(get_isReady)
    VORPEX_METHOD(get_controllers)
    VORPEX_METHOD(get_playerCount)
    VORPEX_METHOD(GetPlayer)
VORPEX_END_CLASS()
