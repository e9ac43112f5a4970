/*
 * Builds the requests of the remapping window, keeps them in a growing first-in, first-out array
 * and registers their classes and fields with the managed runtime. Each Make allocates its object,
 * calls Begin to give it a fresh id and the waiting state, and then fills in the fields of its own
 * kind. The queue holds the requests from there on: a dialog's answer finds its request by id, and
 * the head leaves once it has been dealt with. The id counter is shared by all kinds and is not
 * reset when the queue is cleared.
 */
#include "Game/Player/Remap/RemapRequest.h"

#include "Kits/Joyline/KitAssignments.h"
#include "Kits/Joyline/KitCalibration.h"
#include "Kits/Joyline/KitPlayer.h"
#include "Platform/Vorpex/ObjectAllocation.h"

namespace Game::Remap
{
// NextId returns the value before raising it, so the first request gets 0. Zero is therefore a
// real id and cannot stand for "no request".
int32_t RemapRequest::s_NextId = 0;

// Sets all the base fields, and every Make calls it before its own. The state must start as
// kWaiting, because the processors read anything else as the dialog's reply.
void RemapRequest::Begin(int32_t requestKind)
{
    id = NextId();
    kind = requestKind;
    state = kWaiting;
    response = 0;
}

// Keeps ids and not objects, so the player is looked up afresh when the request is processed. The
// assign flag chooses between giving the joystick and taking it away.
JoystickAssignRequest* JoystickAssignRequest::Make(int32_t playerId, int32_t joystickId, bool assign)
{
    auto* request = Nuvra::Vorpex::New<JoystickAssignRequest>();
    request->Begin(kJoystickAssign);
    request->playerId = playerId;
    request->joystickId = joystickId;
    request->assign = assign;
    return request;
}

// The parameters come in a different order from the fields: change stands before elementMapId here
// but after invert in the class. Most are plain int32_t, so a swapped argument would compile
// without complaint.
ElementBindRequest* ElementBindRequest::Make(int32_t playerId, int32_t controllerId, int32_t controllerType,
                                             Joyline::ControllerMap* map, int32_t change, int32_t elementMapId,
                                             int32_t actionId, int32_t pole, int32_t actionType, bool wholeAxis,
                                             bool invert)
{
    auto* request = Nuvra::Vorpex::New<ElementBindRequest>();
    request->Begin(kElementBind);
    request->playerId = playerId;
    request->controllerId = controllerId;
    request->controllerType = controllerType;
    request->map = map;
    request->change = change;
    request->elementMapId = elementMapId;
    request->actionId = actionId;
    request->pole = pole;
    request->actionType = actionType;
    request->wholeAxis = wholeAxis;
    request->invert = invert;
    // Nothing has been picked yet; the listening dialog fills in these two. GetAxisRange and
    // GetElementText both accept a null polled.
    request->polled = nullptr;
    request->modifierFlags = 0;
    return request;
}

// Going through Make gives the copy its own id and the waiting state. If an edit request with id 7
// has been answered, its kReplace copy might be id 8 and unanswered, so the next step opens its
// own dialog and does not act on the old reply.
ElementBindRequest* ElementBindRequest::Copy(ElementBindRequest* other, int32_t change)
{
    ElementBindRequest* request =
        Make(other->playerId, other->controllerId, other->controllerType, other->map, change, other->elementMapId,
             other->actionId, other->pole, other->actionType, other->wholeAxis, other->invert);
    // Make has just cleared these, so they are carried over afterwards. The conflict step needs
    // them: it does not poll again.
    request->polled = other->polled;
    request->modifierFlags = other->modifierFlags;
    return request;
}

// Carries the joystick's name along with its id, so the text is at hand without looking the
// joystick up.
JoystickIdentifyRequest* JoystickIdentifyRequest::Make(int32_t joystickId, System::String* joystickName)
{
    auto* request = Nuvra::Vorpex::New<JoystickIdentifyRequest>();
    request->Begin(kJoystickIdentify);
    request->joystickId = joystickId;
    request->joystickName = joystickName;
    return request;
}

// Starts with pickedAxis at -1 and recording off. Unlike the joystick requests it holds the
// player, joystick and calibration map themselves, not ids.
AxisCalibrationRequest* AxisCalibrationRequest::Make(Joyline::KitPlayer* player, Joyline::JoystickController* joystick,
                                                     Joyline::CalibrationMap* calibrationMap)
{
    auto* request = Nuvra::Vorpex::New<AxisCalibrationRequest>();
    request->Begin(kAxisCalibration);
    request->pickedAxis = -1;
    request->recording = false;
    request->player = player;
    request->joystick = joystick;
    request->calibrationMap = calibrationMap;
    return request;
}

// Appends at the back, making room first when the array is missing or full. The capacity starts at
// 4 and doubles, so the fifth request moves the queue to 8 slots and the ninth to 16.
void RemapRequestQueue::Add(RemapRequest* request)
{
    if (items == nullptr || count == items->GetLength())
    {
        const int32_t capacity = items == nullptr ? 4 : items->GetLength() * 2;
        auto* grown = Nuvra::Vorpex::NewArray<RemapRequest*>(capacity);
        for (int32_t i = 0; i < count; ++i)
            (*grown)[i] = (*items)[i];
        // Swapped in only after the waiting requests have been copied, in their order.
        items = grown;
    }
    (*items)[count++] = request;
}

// Does nothing on an empty queue. Otherwise the rest move up one slot, so A, B, C becomes B, C
// with a count of 2.
void RemapRequestQueue::RemoveHead()
{
    if (count == 0)
        return;
    // The shift leaves the last request in two slots; the old last slot is then set to null, so
    // the array holds no reference beyond count.
    for (int32_t i = 1; i < count; ++i)
        (*items)[i - 1] = (*items)[i];
    (*items)[--count] = nullptr;
}

// Drops the references but keeps the array for reuse. It also works before the first Add, when the
// count is zero and the array is not touched.
void RemapRequestQueue::Clear()
{
    for (int32_t i = 0; i < count; ++i)
        (*items)[i] = nullptr;
    count = 0;
}

// Looks only at the first count slots, which are never null. A dialog result whose request has
// been cleared away gets null here and is ignored by OnDialogResult.
RemapRequest* RemapRequestQueue::Find(int32_t requestId) const
{
    for (int32_t i = 0; i < count; ++i)
        if ((*items)[i]->id == requestId)
            return (*items)[i];
    return nullptr;
}
} // namespace Game::Remap

// These blocks tell the runtime about each class and its fields, listed in the order the header
// declares them. The instance fields are all marked as not serialized, and s_NextId is registered
// as static.
VORPEX_BEGIN_CLASS(Game::Remap::RemapRequest, "Game", "RemapRequest", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(id, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(kind, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(state, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(response, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(s_NextId, kFieldPrivate | kFieldStatic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::Remap::JoystickAssignRequest, "Game", "JoystickAssignRequest",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(playerId, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(joystickId, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(assign, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::Remap::ElementBindRequest, "Game", "ElementBindRequest", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(playerId, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(controllerId, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(controllerType, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(map, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(elementMapId, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(actionId, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(pole, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(actionType, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(wholeAxis, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(invert, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(change, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(polled, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(modifierFlags, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::Remap::JoystickIdentifyRequest, "Game", "JoystickIdentifyRequest",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(joystickId, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(joystickName, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::Remap::AxisCalibrationRequest, "Game", "AxisCalibrationRequest",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(pickedAxis, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(recording, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(player, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(joystick, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(calibrationMap, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::Remap::RemapRequestQueue, "Game", "RemapRequestQueue", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(items, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(count, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
