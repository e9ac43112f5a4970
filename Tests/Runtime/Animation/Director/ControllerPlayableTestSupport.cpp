/*
 * Builds and tears down the world of one controller playable. Clips and trees are gathered on the
 * controller first, Start() turns the built blob into a playable, and each Step() moves the
 * fixture's own clock and frame count. Release() undoes all of it, so one fixture can serve
 * several cases.
 */
#include "Tests/Runtime/Animation/Director/ControllerPlayableTestSupport.h"

#include "Runtime/Animation/Director/Playables/AnimationLayerMixerPlayable.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Tests/Runtime/Animation/AnimationSetTestSupport.h"

namespace Nuvra::Testing
{
using namespace Motivo;

void ControllerPlayableTest::Reset()
{
    Release();
    m_Controller = static_cast<AnimatorController*>(
        ProduceObject(ClassIDs::AnimatorController, 0, kMemBaseObject, kCreateObjectDefault));
    m_Builder = std::make_unique<ControllerBuilder>(m_Controller->GetBlobAllocator());
    m_Machine = std::make_unique<StateMachineBuilder>(m_Controller->GetBlobAllocator());
    m_Time = 0.0;
    m_Frame = 0;
}

void ControllerPlayableTest::Release()
{
    // Still null when a test ends before Start().
    if (m_Playable != nullptr)
    {
        m_Playable->DestroyBehaviours();
        m_Playable->SetController(nullptr);
        // The tree came from m_Heap in Start(), so it is returned there, before the controller
        // goes.
        m_Playable->DestroyTree(m_Heap);
    }
    m_Playable = nullptr;
    m_Builder.reset();
    m_Machine.reset();
    if (m_Controller != nullptr)
        DestroySingleObject(m_Controller);
    m_Controller = nullptr;
    for (AnimationClip* clip : m_Clips)
        DestroySingleObject(clip);
    m_Clips.clear();
}

uint32_t ControllerPlayableTest::Clip(float length)
{
    AnimatorClipRecipe recipe;
    recipe.m_Constants = {1.0f};
    recipe.m_Bindings = {FloatBinding(ClassIDs::Animator, 7)};
    AnimationClip* clip = MakeAnimatorClip(recipe);
    const_cast<ClipMuscleConstant*>(clip->GetMuscleClip())->m_StopTime = length;
    m_Clips.push_back(clip);
    m_Controller->GetAnimationClipList().push_back(PPtr<AnimationClip>::FromInstanceID(clip->GetInstanceID()));
    // Both lists get one entry per call, so the first clip answers 0 and the second 1.
    return uint32_t(m_Clips.size() - 1);
}

BlendTreeConstant* ControllerPlayableTest::LeafTree(uint32_t clip)
{
    BlendTreeBuilder tree(m_Controller->GetBlobAllocator());
    tree.Leaf(clip);
    return tree.Build();
}

void ControllerPlayableTest::Start()
{
    m_Controller->SetControllerConstant(m_Builder->Build(), 0);
    m_Playable = CreateAnimationPlayable<AnimatorControllerPlayable>(m_Heap);
    m_Playable->SetController(m_Controller);
}

void ControllerPlayableTest::Step(float delta)
{
    PlayableFrameInfo info;
    // After Reset(), two calls of Step(0.25f) give frame 1 from 0 to 0.25, then frame 2 from 0.25
    // to 0.5.
    info.m_FrameCounter = ++m_Frame;
    info.m_PreviousTime = m_Time;
    m_Time += double(delta);
    info.m_Time = m_Time;
    m_Playable->PrepareFrame(info);
    m_Playable->AdvanceFirstEval();
}

AnimationPlayable* ControllerPlayableTest::LayerInput(int32_t layer) const
{
    AnimationLayerMixerPlayable* layers = m_Playable->GetLayerMixer();
    // Without a controller there is no layer mixer, so the answer is null.
    return layers != nullptr ? layers->GetAnimationInput(layer) : nullptr;
}
} // namespace Nuvra::Testing
