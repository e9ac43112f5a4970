#pragma once
// PersistentRoot: the component that keeps the first scene's manager
// object alive across scene loads and has the registry create the player
// characters. Only the first root survives: a root in a later scene
// destroys its own object at wake-up and spawns nothing. The persistent
// managers kept as prefabs come from the prefab root, which wakes before
// it (the players look them up).

#include "ScriptingAPI/Component.h"

namespace Game
{
class PersistentRoot : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PersistentRoot, NuvraEngine::ScriptBehaviour)
public:
    void Awake();

    // True from the first root's wake-up for the rest of the process.
    static inline bool exists = false;
};
} // namespace Game
