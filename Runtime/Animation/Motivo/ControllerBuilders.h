#pragma once
// Builders of blend trees, state machines and controllers: the data
// writer makes a controller document's blob with them, and the state
// machine tests and benchmarks their fixtures. Records are made in the
// allocator given (a chained allocator, as an asset's blob); arrays are
// laid out by Build.
//
//   BlendTreeBuilder tree(allocator);
//   tree.Node1D(kSpeed, {1, 2}, {0.0f, 1.0f});    // node 0: the root
//   tree.Leaf(0);                                 // node 1: clip 0
//   tree.Leaf(1);                                 // node 2: clip 1
//   StateMachineBuilder machine(allocator);
//   StateConstant& idle = machine.State(kIdleHash, tree.Build());
//   machine.Transition(0, 1).m_HasExitTime = true;
//   ControllerBuilder controller(allocator);
//   controller.Float(kSpeed, 0.5f);
//   controller.Layer(controller.Machine(machine.Build()));
//   ControllerConstant* constant = controller.Build();

#include "Runtime/Animation/Motivo/ControllerConstant.h"

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace Nuvra::Motivo
{
class BlendTreeBuilder
{
public:
    explicit BlendTreeBuilder(memory::Allocator& allocator) : m_Allocator(allocator) {}

    // Each call appends the next node and answers it.
    // timeFactor scales the clip's length in the state's duration (and
    // divides its speed); 1 plays the clip as it is, whatever its length.
    BlendTreeNodeConstant& Leaf(uint32_t clip, float timeFactor = 1.0f);
    BlendTreeNodeConstant& Node1D(uint32_t parameter, const std::vector<uint32_t>& children,
                                          const std::vector<float>& thresholds);
    // Types 1 to 3. Magnitudes, pair vectors and factors are derived from
    // the positions; every child lists every other child as a neighbour.
    BlendTreeNodeConstant& Node2D(uint32_t type, uint32_t x, uint32_t y, std::initializer_list<uint32_t> children,
                                          std::initializer_list<Vector2f> positions);
    BlendTreeNodeConstant& Direct(std::initializer_list<uint32_t> children,
                                          std::initializer_list<uint32_t> parameters, bool normalized);
    BlendTreeConstant* Build();

private:
    BlendTreeNodeConstant& Next();

    memory::Allocator& m_Allocator;
    std::vector<BlendTreeNodeConstant*> m_Nodes;
};

class StateMachineBuilder
{
public:
    static constexpr uint32_t kAnyState = 0xFFFFFFFFu;

    explicit StateMachineBuilder(memory::Allocator& allocator, uint32_t motionSets = 1)
        : m_Allocator(allocator), m_MotionSetCount(motionSets)
    {
    }

    // A state whose motion set i plays trees[i] (null: none); name, path and
    // full path hash are nameID, nameID + 1 and nameID + 2.
    StateConstant& State(uint32_t nameID, const std::vector<BlendTreeConstant*>& trees);
    // A transition out of a state (or out of any state) to a destination.
    TransitionConstant& Transition(uint32_t from, uint32_t destination);
    void Condition(TransitionConstant& transition, uint32_t mode, uint32_t parameter, float threshold = 0.0f);
    uint32_t Selector(bool entry, uint32_t fullPathID); // answers its destination (30000 + index)
    void SelectorTransition(uint32_t selector, uint32_t destination,
                            std::initializer_list<std::pair<uint32_t, uint32_t>> conditions); // (mode, parameter)
    StateMachineConstant* Build(uint32_t defaultState = 0);

private:
    struct StateEntry
    {
        StateConstant* m_State;
        std::vector<BlendTreeConstant*> m_Trees;
        std::vector<TransitionConstant*> m_Transitions;
    };
    struct SelectorEntry
    {
        SelectorStateConstant* m_Selector;
        std::vector<SelectorTransitionConstant*> m_Transitions;
    };
    struct ConditionEntry
    {
        const void* m_Owner;
        ConditionConstant* m_Condition;
    };

    memory::Allocator& m_Allocator;
    uint32_t m_MotionSetCount;
    std::vector<StateEntry> m_States;
    std::vector<TransitionConstant*> m_AnyState;
    std::vector<SelectorEntry> m_Selectors;
    std::vector<ConditionEntry> m_Conditions;
};

class ControllerBuilder
{
public:
    explicit ControllerBuilder(memory::Allocator& allocator) : m_Allocator(allocator) {}

    void Float(uint32_t id, float value);
    void Int(uint32_t id, int32_t value);
    void Bool(uint32_t id, bool value);
    void Trigger(uint32_t id);
    // Answers the state machine's index.
    uint32_t Machine(StateMachineConstant* machine);
    LayerConstant& Layer(uint32_t machine, uint32_t motionSet = 0, float weight = 1.0f);
    ControllerConstant* Build();

private:
    struct Parameter
    {
        uint32_t m_ID;
        uint32_t m_Type;
        float m_Float;
        int32_t m_Int;
        bool m_Bool;
    };

    memory::Allocator& m_Allocator;
    std::vector<Parameter> m_Parameters;
    std::vector<StateMachineConstant*> m_Machines;
    std::vector<LayerConstant*> m_Layers;
};
} // namespace Nuvra::Motivo
