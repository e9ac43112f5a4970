#pragma once
// PanelToggleLink: opens and closes a panel together with a companion
// object that belongs with it (a backdrop, a pointer to the panel).

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class LinkedPanel;

class PanelToggleLink : public System::Object
{
    VORPEX_CLASS(PanelToggleLink, System::Object)
public:
    void ShowBoth();
    void HideBoth();

    LinkedPanel* panel;
    NuvraEngine::GameObject* companion;
};
} // namespace Game
