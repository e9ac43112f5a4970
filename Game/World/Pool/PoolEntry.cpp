/*
 * Registers PoolEntry as a serializable class with four public fields, so that the spawner's entry
 * lists can be stored with the scene.
 */
#include "Game/World/Pool/PoolEntry.h"

#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

VORPEX_BEGIN_CLASS(Game::PoolEntry, "Game", "PoolEntry", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(prefab, kFieldPublic)
    VORPEX_FIELD(count, kFieldPublic)
    VORPEX_FIELD(level, kFieldPublic)
    VORPEX_FIELD(addedAtRuntime, kFieldPublic)
VORPEX_END_CLASS()
