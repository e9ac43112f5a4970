#pragma once
// UserDataStore: the base of a game's store for what the player changed in
// the kit (controller maps, input behaviours, joystick calibration). The
// kit calls the store when it starts (Load, when loadDataOnStart), when a
// joystick connects or is about to go, and whenever the game asks it to
// save or load; where the data lives is the derived store's business.
//
//   class PrefsStore : public Joyline::UserDataStore
//   {
//       void Load() override { ... }
//       void OnControllerConnected(Joyline::ControllerStatusEventArgs* args) override { ... }
//   };

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace System
{
class String;
template <class T>
class ArrayOf;
}

namespace Joyline
{
class ControllerStatusEventArgs;

class UserDataStore : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(UserDataStore, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    // Engine messages: the status events are heard while enabled; the data
    // is loaded at Start, once every Awake (the kit's manager's among them)
    // has run.
    void OnEnable();
    void OnDisable();
    void Start();

    virtual void Save() {}
    virtual void Load() {}
    virtual void OnControllerConnected(ControllerStatusEventArgs*) {}
    virtual void OnControllerPreDisconnect(ControllerStatusEventArgs*) {}
    virtual void OnControllerDisconnected(ControllerStatusEventArgs*) {}

    // The kit's event handlers, passing on to the hooks above.
    void HandleControllerConnected(ControllerStatusEventArgs* args) { OnControllerConnected(args); }
    void HandleControllerPreDisconnect(ControllerStatusEventArgs* args) { OnControllerPreDisconnect(args); }
    void HandleControllerDisconnected(ControllerStatusEventArgs* args) { OnControllerDisconnected(args); }

    // Rebuilds the player's maps of one controller in the user-assignable
    // categories from stored texts: when at least one text reads, those
    // maps replace the controller's; otherwise (no text, or none that
    // reads, each faulty one logged) its maps stay. Answers how many maps
    // were loaded.
    static int32_t RebuildControllerMaps(int32_t playerId, int32_t controllerType, int32_t controllerId,
                                         System::ArrayOf<System::String*>* texts);

    bool get_isEnabled() const { return isEnabled; }
    void set_isEnabled(bool value) { isEnabled = value; }
    bool get_loadDataOnStart() const { return loadDataOnStart; }
    void set_loadDataOnStart(bool value) { loadDataOnStart = value; }

    bool isEnabled;
    bool loadDataOnStart;

private:
    void Subscribe(bool add);
};
} // namespace Joyline
