#pragma once
// A controller playable over an AnimatorController built in the test, with
// clips of known lengths, stepped frame by frame as the director steps it.
//
//   Builder() and Machine() fill the controller's blob, Start() makes the
//   playable over it; Step(0.25f) runs a frame; Reset() starts over with a
//   new controller (for tables of cases that each need their own).

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Director/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animation/Director/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Animation/Motivo/ControllerMemory.h"
#include "Runtime/Animation/Motivo/ControllerWorkspace.h"
#include "Runtime/Animation/Motivo/MotivoAllocator.h"
#include "Tests/Support/StateMachineFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Nuvra::Testing
{
class ControllerPlayableTest : public ::testing::Test
{
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Release(); }
    void Reset();
    void Release();

    // A clip lasting length seconds, appended to the controller's list;
    // answers its index there.
    uint32_t Clip(float length = 1.0f);
    // A one-leaf tree playing clip index clip.
    Motivo::BlendTreeConstant* LeafTree(uint32_t clip);
    // The controller from the builder's blob, and the playable over it.
    void Start();
    void Step(float delta);

    ControllerBuilder& Builder() { return *m_Builder; }
    StateMachineBuilder& Machine() { return *m_Machine; }
    const Motivo::StateMachineMemory& Memory(int32_t layer = 0) const
    {
        return *m_Playable->GetStateMachineMemory(layer);
    }
    const Motivo::StateMachineOutput& Output(uint32_t machine = 0) const
    {
        return *m_Playable->GetMemory().m_ControllerWorkspace->m_StateMachineOutputs[machine];
    }
    // The motion-set mixer of a layer (input layer of the layer mixer).
    AnimationPlayable* LayerInput(int32_t layer = 0) const;

    AnimatorController* m_Controller = nullptr;
    std::unique_ptr<ControllerBuilder> m_Builder;
    std::unique_ptr<StateMachineBuilder> m_Machine;
    Motivo::memory::MotivoAllocator m_Heap{kMemAnimation};
    AnimatorControllerPlayable* m_Playable = nullptr;
    std::vector<AnimationClip*> m_Clips;
    double m_Time = 0.0;
    uint32_t m_Frame = 0;
};
} // namespace Nuvra::Testing
