#pragma once
// The remapping window's requests: every change that needs the user's
// confirmation, a choice or a new input is queued as one and answered
// through the window's one dialog. Ids come from one counter for the whole
// run, so a dialog's answer can never reach a request of an earlier
// opening of the window.
//
//   window->EnqueueRequest(JoystickAssignRequest::Make(player->get_id(), joystick->get_id(), true));

#include "Game/Player/Remap/RemapTypes.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace Joyline
{
class CalibrationMap;
class ControllerMap;
class JoystickController;
class KitPlayer;
class PollingInfo;
} // namespace Joyline

namespace Game::Remap
{
class RemapRequest : public System::Object
{
    VORPEX_CLASS(RemapRequest, System::Object)
    // Takes the next id; the request starts waiting.
    void Begin(int32_t requestKind);
    static int32_t NextId() { return s_NextId++; }

    void Answer(int32_t value)
    {
        state = kAnswered;
        response = value;
    }
    void MarkCancelled() { state = kCancelled; }
    int32_t get_id() const { return id; }
    int32_t get_kind() const { return kind; }
    int32_t get_state() const { return state; }
    void set_state(int32_t value) { state = value; }
    int32_t get_response() const { return response; }
    void set_response(int32_t value) { response = value; }

    int32_t id;
    int32_t kind;
    int32_t state;
    int32_t response;
    static int32_t s_NextId;
};

class JoystickAssignRequest : public RemapRequest
{
    VORPEX_CLASS(JoystickAssignRequest, RemapRequest)
    static JoystickAssignRequest* Make(int32_t playerId, int32_t joystickId, bool assign);

    int32_t playerId;
    int32_t joystickId;
    bool assign;
};

class ElementBindRequest : public RemapRequest
{
    VORPEX_CLASS(ElementBindRequest, RemapRequest)
    static ElementBindRequest* Make(int32_t playerId, int32_t controllerId, int32_t controllerType,
                                    Joyline::ControllerMap* map, int32_t change, int32_t elementMapId,
                                    int32_t actionId, int32_t pole, int32_t actionType, bool wholeAxis, bool invert);
    // Every field of the other, the polled element and modifiers included,
    // with a new id, waiting, and the change given.
    static ElementBindRequest* Copy(ElementBindRequest* other, int32_t change);

    int32_t playerId;
    int32_t controllerId;
    int32_t controllerType;
    Joyline::ControllerMap* map;
    int32_t elementMapId;
    int32_t actionId;
    int32_t pole;
    int32_t actionType;
    bool wholeAxis;
    bool invert;
    int32_t change;
    Joyline::PollingInfo* polled;
    int32_t modifierFlags;
};

class JoystickIdentifyRequest : public RemapRequest
{
    VORPEX_CLASS(JoystickIdentifyRequest, RemapRequest)
    static JoystickIdentifyRequest* Make(int32_t joystickId, System::String* joystickName);

    int32_t joystickId;
    System::String* joystickName;
};

class AxisCalibrationRequest : public RemapRequest
{
    VORPEX_CLASS(AxisCalibrationRequest, RemapRequest)
    static AxisCalibrationRequest* Make(Joyline::KitPlayer* player, Joyline::JoystickController* joystick,
                                        Joyline::CalibrationMap* calibrationMap);

    int32_t pickedAxis;
    bool recording;
    Joyline::KitPlayer* player;
    Joyline::JoystickController* joystick;
    Joyline::CalibrationMap* calibrationMap;
};

// First in, first out; the head is looked at and removed only when its
// processor is done with it.
class RemapRequestQueue : public System::Object
{
    VORPEX_CLASS(RemapRequestQueue, System::Object)
    void Add(RemapRequest* request);
    // Null while empty.
    RemapRequest* Head() const { return count > 0 ? (*items)[0] : nullptr; }
    void RemoveHead();
    void Clear();
    int32_t get_Count() const { return count; }
    // The first request with the id, from the front; null for none.
    RemapRequest* Find(int32_t requestId) const;

    System::ArrayOf<RemapRequest*>* items;
    int32_t count;
};
} // namespace Game::Remap
