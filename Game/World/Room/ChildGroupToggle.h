#pragma once
// ChildGroupToggle: its direct children, collected at start and hidden,
// shown or hidden together; the group spins about its own y axis.

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class ChildGroupToggle : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ChildGroupToggle, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void Start();
    void Update();
    void SetAllActive(bool active);
    void ShowAll() { SetAllActive(true); }
    void HideAll() { SetAllActive(false); }

    // Degrees per second.
    float spinSpeed;
    System::Collections::Generic::List<NuvraEngine::GameObject*>* children;
};
} // namespace Game
