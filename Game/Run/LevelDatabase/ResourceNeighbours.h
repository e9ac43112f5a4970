#pragma once
// What the level database's resource counters ask of neighbours that are
// not built yet: the upgrade manager's unlimited-keys and charge-character
// damage upgrades, the floating resource popups, the achievement manager's
// meta-currency counter and the charge character's counter. The null
// answers are neutral (no upgrade active, counters at 0, popups dropped);
// statistics and sounds go to the progress tracker and the sound table.
//
//   GetResourceNeighbours().ShowResourceChange(0, -5, position);

#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
class ResourceNeighbours
{
public:
    virtual ~ResourceNeighbours() = default;
    // The designated unlimited-keys upgrade of the kind-3 collection.
    virtual bool IsUnlimitedKeysActive() { return false; }
    // That upgrade's enable flag: while it is active, a key drop becomes a
    // kind-2 drop only with the flag set, and nothing without.
    virtual bool IsUnlimitedKeysEnabled() { return false; }
    // The kind-3 collection's damage upgrade of the charge character (it
    // acts only while active).
    virtual void TriggerChargeCharacterDamageUpgrade() {}
    // A floating popup of the style code with the amount at a HUD position.
    virtual void ShowResourceChange(int32_t, int32_t, NuvraEngine::Vector3) {}
    // The meta-currency counter record: its count and its own add
    // operation (which keeps its own statistics and loss popup); by
    // default the achievement manager's record, 0 without a manager.
    virtual int32_t GetMetaCurrency();
    virtual void AddMetaCurrency(int32_t amount, bool showFeedback);
    // The charge character's counter and its own add operation.
    virtual int32_t GetCharacterCharge() { return 0; }
    virtual void AddCharacterCharge(int32_t) {}
    // The statistics and the sound table (the progress tracker's and the
    // audio manager's operations by default).
    virtual void AddToStat(System::String* statistic, int32_t amount);
    virtual void SetStat(System::String* statistic, int32_t value);
    virtual void PlaySound(System::String* name);
};
ResourceNeighbours& GetResourceNeighbours();
ResourceNeighbours* SetResourceNeighbours(ResourceNeighbours* neighbours);
} // namespace Game
