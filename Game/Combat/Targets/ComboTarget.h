#pragma once
// ComboTarget: the component of an object that combo attacks may aim at
// (the registry lists such objects); it says whether it is ready to be
// aimed at now.
//
//   if (target->GetComponent<ComboTarget>()->get_IsReady()) ...

#include "ScriptingAPI/Component.h"

namespace Game
{
class ComboTarget : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ComboTarget, NuvraEngine::ScriptBehaviour)
public:
    bool get_IsReady() { return ready; }
    void set_IsReady(bool value) { ready = value; }

    bool ready;
};
} // namespace Game
