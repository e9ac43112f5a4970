#pragma once
// UpdateManager: a fourth update list that calls Behaviour::Update like
// BehaviourManager. It is created, updated and destroyed with the others;
// no behaviour of this program joins it.
//
//   GetUpdateManager().Update();

#include "Runtime/Objects/BehaviourManager.h"

namespace Nuvra
{
class UpdateManager final : public BaseBehaviourManager
{
public:
    void Update() override;
};

// The global update manager (see InitializeBehaviourManagers).
UpdateManager& GetUpdateManager();
} // namespace Nuvra
