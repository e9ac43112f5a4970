#pragma once
// ScreenLogList: short feedback lines on screen, each a new entry under
// the list's anchor, stacked 50 units above the one before (the console's
// feedback lines). An entry leaves the list when its object is gone.
//
//   Obj<ScreenLogList>(ScreenLogList::get_Instance())->AddEntry(NewString("Time scale 0.5"));

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace NuvraEngine
{
class Transform;
}

namespace Game
{
class ScreenLogList : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ScreenLogList, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void Awake() { Instance = this; }
    void Update();
    // A new entry for the text, offset by (0, 50 × entries listed, 0).
    NuvraEngine::GameObject* AddEntry(System::String* text);

    static ScreenLogList* get_Instance() { return Instance; }

    NuvraEngine::Transform* anchor;
    System::Collections::Generic::List<NuvraEngine::GameObject*>* entries;

    static inline ScreenLogList* Instance = nullptr;
};
} // namespace Game
