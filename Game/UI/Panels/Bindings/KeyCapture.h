#pragma once
// KeyCapture: the keyboard and mouse bindings of the game's actions. Each
// action name holds a pair of key codes (primary, secondary; 0 unbound),
// built from the defaults the scene's component lists and overlaid with the
// player's saved primary keys. A key belongs to one action only: binding it
// takes it from whichever action had it. The primary keys are saved as one
// JSON object in the save store; the secondary keys always come from the
// defaults. The player's keyboard actions read the bindings through
// KeyBindingTable once the component woke.
//
//   KeyCapture::AssignKey(KeyCapture::current, NewString("MoveUp"), 105);
//   KeyCapture::SaveBindings();
//   if (KeyCapture::IsHeld(NewString("MoveUp"))) ...

#include "Game/Core/Singletons/OrderedMap.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>
#include <string>

namespace Game
{
class JsonObjectNode;

class KeyBindingPair : public System::Object
{
    VORPEX_CLASS(KeyBindingPair, System::Object)
public:
    static KeyBindingPair* New(int32_t primary, int32_t secondary = 0);

    bool IsHeld();
    bool WasPressed();
    bool WasReleased();

    int32_t primary;
    int32_t secondary;
};

// One serialized row of the defaults: an action and its two default keys.
class KeyBindingDefault : public System::Object
{
    VORPEX_CLASS(KeyBindingDefault, System::Object)
public:
    System::String* actionName;
    int32_t primary;
    int32_t secondary;
};

// The serialized holder of the default rows (empty at first).
class KeyBindingDefaults : public System::Object
{
    VORPEX_CLASS(KeyBindingDefaults, System::Object)
public:
    void ManagedConstructor() override;

    System::Collections::Generic::List<KeyBindingDefault*>* rows;
};

class KeyCapture : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(KeyCapture, NuvraEngine::ScriptBehaviour)
public:
    using Bindings = OrderedMap<System::String*, KeyBindingPair*>;

    // Escape is the way out of every capture: it can never be bound.
    static constexpr int32_t kEscape = 27;
    static constexpr const char* kBindingsKey = "keyBindings";
    static constexpr const char* kMemberSuffix = "_key";
    static constexpr const char* kUnknownPrefix = "KeyCapture: no binding named ";
    static constexpr const char* kUnknownSuffix = ".";
    // Released codes polled when the event names no key: the shift keys,
    // then the mouse buttons from the second on.
    static constexpr int32_t kPolledCodes[] = {304, 303, 324, 325, 326, 327, 328, 329};
    // The engine's key codes run from 0 to this.
    static constexpr int32_t kLastKeyCode = 569;

    void ManagedConstructor() override;
    void Awake();

    // The defaults as new pairs (never shared with the defaults themselves).
    static Bindings* CopyDefaults();
    // The defaults in force, then the saved primary keys; the saved node, or
    // null when nothing readable was saved.
    static JsonObjectNode* LoadBindings();
    // Applies one saved key text; false (and nothing changed) for a text
    // that names no key code.
    static bool ApplyStoredKey(Bindings* bindings, System::String* action, System::String* text);
    // Gives the key to the action, taking it from every other pair first;
    // false for Escape.
    static bool AssignKey(Bindings* bindings, System::String* action, int32_t code);
    static void SaveBindings();
    static void SetBindings(Bindings* bindings);
    static void ResetToDefaults();

    // The key just released (during the GUI event pass): the event's own key
    // code, or else the first polled code released this frame.
    static bool TryGetPressedKey(int32_t& code);
    static int32_t GetPrimaryKey(System::String* action);
    static bool IsHeld(System::String* action);
    static bool WasPressed(System::String* action);
    static bool WasReleased(System::String* action);
    // True once a component woke: the bindings in force are these.
    static bool IsAwake() { return awake; }

    // The key enumeration's name of a code ("Space"; a code without a name
    // is written as its number) and back; false for a text naming no code.
    static std::string KeyName(int32_t code);
    static bool ParseKeyName(const std::string& text, int32_t& code);

    // Serialized.
    KeyBindingDefaults* defaultList;

    // Class-wide.
    static inline Bindings* defaults = nullptr;
    static inline Bindings* current = nullptr;
    static inline bool awake = false;

private:
    static KeyBindingPair* Find(System::String* action);
};
} // namespace Game
