#pragma once
// The HUD's show and hide: SetActive on an object, or on a component's
// object, when it is alive. Prefab references the HUD may leave empty stay
// untouched rather than raising every frame.

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game::HudVisibility
{
inline bool Alive(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}

inline void Show(NuvraEngine::GameObject* object, bool shown)
{
    if (Alive(object))
        object->SetActive(shown);
}

inline void Show(NuvraEngine::Component* component, bool shown)
{
    if (Alive(component))
        component->get_gameObject()->SetActive(shown);
}
} // namespace Game::HudVisibility
