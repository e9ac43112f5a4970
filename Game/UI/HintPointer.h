#pragma once
// HintPointer: a pointer shown next to a HUD element to draw the eye to
// it. Toggle(true) puts one copy of the pointer prefab at the anchor,
// Toggle(false) removes it; SetShown stores the wanted state (hiding also
// removes the copy) and refreshes the looks that follow it.
//
//   pointer->Toggle(true);      // one pointer, however often it is asked
//   pointer->SetShown(false);   // and gone again

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class HintPointer : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(HintPointer, NuvraEngine::ScriptBehaviour)
public:
    void SetShown(bool value);
    void Toggle(bool on);
    bool get_IsShown() { return shown; }
    NuvraEngine::GameObject* get_Instance() { return instance; }

    NuvraEngine::GameObject* pointerPrefab;
    NuvraEngine::Transform* anchor;
    // Shown exactly while the pointer is wanted (may be none).
    NuvraEngine::GameObject* shownObject;
    bool shown;
    NuvraEngine::GameObject* instance;

private:
    void RemoveInstance();
};
} // namespace Game
