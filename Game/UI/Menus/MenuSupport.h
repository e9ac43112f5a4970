#pragma once
// Small helpers the menu panels share: texts, save-store flags, checked
// element reads and the UI manager's panel calls by name.

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/SystemExceptions.h"

#include <cstdint>
#include <string>

namespace Kite
{
class KiteTweener;
class ToolkitPanel;
} // namespace Kite

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class PlayerCharacter;
}

namespace Game::MenuSupport
{
inline System::String* Text(const std::string& text)
{
    return Nuvra::Vorpex::NewString(text.c_str());
}

std::string Utf8(System::String* text);

// A save-store flag (an int read as a bool, the preferences path off).
bool GetFlag(const std::string& key, bool fallback);
void SetFlag(const std::string& key, bool value);
int32_t GetStoredInt(const char* key, int32_t fallback);
void SetStoredInt(const char* key, int32_t value);

// The element at index, or the runtime's index error; never a read past the array.
template <class T>
T At(System::ArrayOf<T>* array, int32_t index)
{
    if (array == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), "The list is missing.");
    if (index < 0 || index >= array->GetLength())
        Nuvra::Vorpex::RaiseException(System::IndexOutOfRangeException::VorpexClass(),
                                      "Index was outside the bounds of the array.");
    return (*array)[index];
}

// A plain managed record that must be there, or the runtime's null-reference error.
template <class T>
T* Required(T* record)
{
    if (record == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(),
                                      "Object reference not set to an instance of an object");
    return record;
}

// The registry's player of that character, or the runtime's missing-key error.
PlayerCharacter* PlayerOf(int32_t character);

void SetActive(NuvraEngine::GameObject* object, bool active);
// The same for an optional part of a prefab: a missing object is skipped.
void SetActiveIfAny(NuvraEngine::GameObject* object, bool active);
// Play forward (or in reverse), reset to the beginning, play again that way:
// the tween restarted from its start whatever state it was in.
void RestartTween(Kite::KiteTweener* tween, bool forward);
void PlaySound(const char* name);

// The UI manager's calls by panel name; null without a manager.
Kite::ToolkitPanel* GetOrCreatePanel(const char* name);
Kite::ToolkitPanel* FindAndActivatePanel(const char* name);
Kite::ToolkitPanel* InstantiatePanel(const char* name);
void DestroyPanel(const char* name);
bool TryStartScreenTransition();
bool ControllerActive();
// Keys reach the menus through the selection: when nothing that navigates
// is selected (the event camera's fall-through root holds it after a
// press on nothing), the active key navigation under root that starts
// selected takes it.
void SelectStartingNavigation(NuvraEngine::GameObject* root);
// The desktop's Return clicks the button under root that was selected up
// to this frame: the event camera's own press on Return moves the
// selection to its fall-through root before the release could click.
// Call once a frame from the panel's Update.
void SubmitSelectedOnReturn(NuvraEngine::GameObject* root, NuvraEngine::GameObject*& remembered);
} // namespace Game::MenuSupport
