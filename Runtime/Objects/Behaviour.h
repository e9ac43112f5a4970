#pragma once
// Behaviour: a component with an enabled switch. A behaviour takes part in
// the per-frame work (the update lists of BehaviourManager.h) exactly while
// it is enabled and its game object is active in the hierarchy; this class
// keeps that state and tells the subclass when to join and leave its lists.
//
//   class Mover : public Behaviour
//   {
//       void AddToManager() override { GetBehaviourManager().AddBehaviour(m_UpdateNode, 0); }
//       void RemoveFromManager() override { m_UpdateNode.RemoveFromList(); }
//       void Update() override { ... }
//       BehaviourListNode m_UpdateNode{this};
//   };
//
//   mover->SetEnabled(false);   // leaves the lists at once, also mid-walk
//   mover->SetEnabled(true);    // joins again; first called in the next walk
//
// The state is set up by AwakeAfterLoad (after loading, cloning or adding
// the component) and kept by SetEnabled and the game object's activation.
// Main thread only.

#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h" // completes the owner reference of Component

#include <cstdint>

namespace Nuvra
{
class Behaviour : public Component
{
    NUVRA_DECLARE_OBJECT_CLASS(Behaviour, Component)
public:
    Behaviour(MemLabel label, ObjectCreationMode mode);

    // The serialized switch.
    bool GetEnabled() const { return m_Enabled != 0; }
    // True while the behaviour is active and enabled, and so in its lists.
    bool IsAddedToManager() const { return m_Added != 0; }

    // The per-frame calls of the three manager kinds; no-ops here.
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    // Stores the switch and joins or leaves the lists as the game object's
    // activity allows; nothing when the switch already has that truth value.
    virtual void SetEnabled(bool enabled);

    // Joins or leaves the lists so that the behaviour is in them exactly
    // while active (the game object's state, given) and enabled.
    void UpdateEnabledState(bool active);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    // The game object went inactive: the behaviour leaves its lists.
    void Deactivate(DeactivateOperation operation) override;
    // Leaves the lists when destroyed without being deactivated first.
    void CleanupBeforeDestroy() override;

protected:
    ~Behaviour() override;

    // The subclass links its list nodes into the managers it needs.
    virtual void AddToManager() = 0;
    // The subclass unlinks its list nodes.
    virtual void RemoveFromManager() = 0;

private:
    uint8_t m_Enabled = 1;
    uint8_t m_Added = 0;
};
} // namespace Nuvra
