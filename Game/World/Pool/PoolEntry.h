#pragma once
// PoolEntry: one pool of the effect spawner, configured in the scene (or
// added on demand): the prefab it copies, how many copies a level's
// pre-warm makes and for which level (0: every level), and whether it was
// added at run time, so that clearing the pools removes it again.

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <cstdint>

namespace Game
{
class PoolEntry : public System::Object
{
    VORPEX_CLASS(PoolEntry, System::Object)
public:
    NuvraEngine::GameObject* prefab;
    int32_t count;
    int32_t level;
    bool addedAtRuntime;
};
} // namespace Game
