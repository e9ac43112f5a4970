#pragma once
// OtherBehaviourCondition: holds while another behaviour could start, by
// asking that behaviour's own start test (with whatever its conditions do
// when asked). Two behaviours whose conditions name each other would ask
// each other without end; a test that is already being asked further up
// answers false instead, and the loop is reported once.

#include "Game/Enemies/Conditions/BehaviourCondition.h"

namespace Game
{
class OtherBehaviourCondition : public BehaviourCondition
{
    VORPEX_CLASS(OtherBehaviourCondition, BehaviourCondition)
public:
    static constexpr const char* kName = "Other behaviour";

    System::String* get_Name() override;
    bool Evaluate(EnemyBehaviour* behaviour) override;

    EnemyBehaviour* other;
    // Run-time: set while this clone's question is on the call chain.
    bool asking;
    bool loopReported;
};
} // namespace Game
