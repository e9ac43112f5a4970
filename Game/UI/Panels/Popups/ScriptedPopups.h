#pragma once
// The small popups scripted scenes drive: a popup that only carries a
// flag its zone raises, the step popup a guided step shows (closing it
// hides its element and takes the camera's lean back) and the dialogue
// popup whose pages are shown one at a time.
//
//   dialogue->ShowPage(0);   // page 0 shown, every other page hidden

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class FlagPopup : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(FlagPopup, NuvraEngine::ScriptBehaviour)
public:
    bool get_Flag() { return flag; }
    void SetFlag(bool value) { flag = value; }

    bool flag;
};

class StepPopup : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(StepPopup, NuvraEngine::ScriptBehaviour)
public:
    void Close();

    NuvraEngine::GameObject* element;
};

class DialoguePopup : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(DialoguePopup, NuvraEngine::ScriptBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<NuvraEngine::GameObject*>;

    void ManagedConstructor() override;
    // Out of range shows no page.
    void ShowPage(int32_t page);
    int32_t get_Page() { return page; }

    ObjectList* pages;
    int32_t page;
};
} // namespace Game
