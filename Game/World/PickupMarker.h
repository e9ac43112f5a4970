#pragma once
// PickupMarker: the script of the object DeployableUpgrade deploys. It
// takes its tuning from the slot-table entry the upgrade hands it, raises
// the upgrade's out flag while it is enabled, and goes when told to.
//
//   marker->CopyTuning(slots->deployableEntry);
//   marker->Remove();

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Collider;
}

namespace Game
{
class LeveledUpgrade;

class PickupMarker : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PickupMarker, NuvraEngine::ScriptBehaviour)
public:
    void OnEnable() { RaiseUpgradeFlag(); }
    void OnDisable() { ClearUpgradeFlag(); }
    // The out flag of the kind-2 collection's deployable upgrade.
    void RaiseUpgradeFlag();
    void ClearUpgradeFlag();
    // Keeps the entry the marker's tuning comes from; the values themselves
    // are read from it by the marker's own behaviour.
    void CopyTuning(LeveledUpgrade* entry) { tuning = entry; }
    LeveledUpgrade* get_Tuning() { return tuning; }
    void Remove();
    void OnTriggerEnter(NuvraEngine::Collider* other);

    LeveledUpgrade* tuning;
};
} // namespace Game
