/*
 * Registers Collectible with the scripting runtime: the stored fields, the pool's private
 * bookkeeping, the flag and index accessors, and the three hooks, which are registered as virtual
 * because derived drops override them.
 */
#include "Game/World/Pool/Collectible.h"

#include "Game/World/Pool/PoolEntry.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

// isFree and poolEntry describe a place in the running spawner's queues, so they are kept out of
// serialization.
VORPEX_BEGIN_CLASS(Game::Collectible, "Game", "Collectible", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(IsPooled, kFieldPublic)
    VORPEX_FIELD(PoolIndex, kFieldPublic)
    VORPEX_FIELD(Label, kFieldPublic)
    VORPEX_FIELD(Kind, kFieldPublic)
    VORPEX_FIELD(isFree, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(poolEntry, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD_EX("OnReturnedToPool", &Self::OnReturnedToPool, kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("OnTakenFromPool", &Self::OnTakenFromPool, kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("OnTakenFromPoolLate", &Self::OnTakenFromPoolLate, kMethodPublic | kMethodVirtual)
    VORPEX_METHOD(get_IsPooled)
    VORPEX_METHOD(set_IsPooled)
    VORPEX_METHOD(get_PoolIndex)
    VORPEX_METHOD(set_PoolIndex)
VORPEX_END_CLASS()
