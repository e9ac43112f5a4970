#pragma once
// Collectible: the marker every copy the effect spawner makes carries. It
// says whether a pool made the copy (a copy that is not pooled is destroyed
// when despawned) and the index of its pool, and offers the three hooks the
// pool calls; the game's drops derive from it and reset themselves there.
//
//   class CoinDrop : public Collectible { void OnTakenFromPool() override { value = 1; } };
//
// Besides the two public fields it keeps the pool's own bookkeeping: whether
// the copy is free (queued) or out, and the entry that made it, so a return
// can tell a copy already queued, and a copy whose pool was removed, from
// one that may be queued.

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
class PoolEntry;

class Collectible : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(Collectible, NuvraEngine::ScriptBehaviour)
public:
    // Called by the pool, in this slot order; empty here.
    virtual void OnReturnedToPool() {}
    virtual void OnTakenFromPool() {}
    virtual void OnTakenFromPoolLate() {}

    bool get_IsPooled() { return IsPooled; }
    void set_IsPooled(bool value) { IsPooled = value; }
    int32_t get_PoolIndex() { return PoolIndex; }
    void set_PoolIndex(int32_t value) { PoolIndex = value; }

    System::String* get_Label() { return Label; }
    void set_Label(System::String* value) { Label = value; }

    // The kind of collectible whose objects push zones leave alone: such an
    // object is pushed as the projectile it also carries, if any.
    static constexpr int32_t kIgnoresPushes = 1;

    bool IsPooled;
    int32_t PoolIndex;
    // A text some drops write about themselves (which card they carry); the
    // room marks its record by it when it keeps what is lying in it.
    System::String* Label;
    // What sort of collectible this is (0: an ordinary one).
    int32_t Kind;
    // The pool's bookkeeping (never stored): queued or out, and the entry
    // whose queue the copy belongs to.
    bool isFree;
    PoolEntry* poolEntry;
};
} // namespace Game
