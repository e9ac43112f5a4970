#pragma once
// What the drops ask of neighbours that are not built yet: the player's two
// pickup counters, the card store, the trophy panel's script and the
// lifetime upgrade of the charge drop. The null answers grant nothing and
// leave a charge drop's lifetime as it is; tests install a recording fake.
//
//   GetDropNeighbours().AddPickupCounter(DropNeighbours::kFirstCounter);

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class DropNeighbours
{
public:
    static constexpr int32_t kFirstCounter = 0;
    static constexpr int32_t kSecondCounter = 1;

    virtual ~DropNeighbours() = default;
    // The player's first or second pickup counter and its running total
    // each grow by one.
    virtual void AddPickupCounter(int32_t /*counter*/) {}
    // The card store takes a card of the variant.
    virtual void AddStoreCard(int32_t /*variant*/) {}
    // The trophy panel's script on the opened panel runs the ending of the
    // variant (0..2).
    virtual void ShowTrophy(NuvraEngine::GameObject* /*panel*/, int32_t /*variant*/) {}
    // The lifetime upgrade of the player's primary collection: false while
    // it is not active, else its factor and offset.
    virtual bool GetChargeLifetimeUpgrade(float& /*factor*/, float& /*offset*/) { return false; }
};
DropNeighbours& GetDropNeighbours();
// Installs the neighbours (null: back to the null answers); answers the
// previous ones.
DropNeighbours* SetDropNeighbours(DropNeighbours* neighbours);
} // namespace Game
