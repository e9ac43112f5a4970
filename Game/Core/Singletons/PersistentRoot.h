#pragma once
// PersistentRoot: the component that keeps the first scene's manager
// object alive across scene loads and has the registry create the player
// characters. Only the first root survives: a root in a later scene
// destroys its own object at wake-up and spawns nothing.
//
// The first root also makes one instance of each of its `Prefabs` (the
// persistent managers kept as Resources documents, such as the upgrade
// manager) under `Holder`, before the players, which look them up.

#include "Platform/Vorpex/ManagedArray.h"
#include "ScriptingAPI/Component.h"

namespace Game
{
class PersistentRoot : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PersistentRoot, NuvraEngine::ScriptBehaviour)
public:
    void Awake();

    NuvraEngine::GameObject* Holder;
    System::ArrayOf<NuvraEngine::GameObject*>* Prefabs;

    // True from the first root's wake-up for the rest of the process.
    static inline bool exists = false;

private:
    void InstantiatePrefabs();
};
} // namespace Game
