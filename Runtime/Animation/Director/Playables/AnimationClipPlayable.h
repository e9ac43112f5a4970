#pragma once
// AnimationClipPlayable: one clip in an animation tree. It keeps its own
// local time, advanced once per frame by the graph's delta, samples its
// clip into the output's values (and its root motion into the output's
// motion), and reports the window of clip time its events fire in.
//
//   auto* clip = CreateAnimationPlayable<AnimationClipPlayable>(allocator);
//   clip->m_Clip = animationClip;

#include "Runtime/Animation/Director/Playables/AnimationPlayable.h"
#include "Runtime/Animation/Motivo/ClipSampling.h"

#include <atomic>

namespace Nuvra
{
namespace Motivo
{
struct ClipMuscleConstant;
struct StateMachineMemory;
} // namespace Motivo

class AnimationClipPlayable : public AnimationPlayable
{
public:
    // Event flag bits.
    static constexpr int32_t kFirstFrame = 1;
    static constexpr int32_t kLimitToExit = 2;
    static constexpr int32_t kEventFlagsIdle = 128;

    // What the clip's bindings give the node: published by AllocateMemory.
    struct Memory
    {
        virtual ~Memory() = default;
        // Stored sequentially consistent, after the rest: a thread that sees
        // it sees the bindings and clip memory too.
        std::atomic<const Motivo::ClipMuscleConstant*> m_Constant{nullptr};
        const Motivo::AnimationSetClip* m_Bindings = nullptr;
        Motivo::ClipMemory* m_ClipMemory = nullptr;
    };

    AnimationClipPlayable() = default;
    ~AnimationClipPlayable() override;

    void PrepareFrame(const PlayableFrameInfo& info) override;
    void SetTime(double time) override;
    double GetTime() const override { return m_ClipTime; }
    void ReleaseHandle() override;

    void AllocateMemory(const EvaluationConstant& constant) override;
    void Evaluate(const EvaluationConstant& constant, const AnimationEvaluationInput& input,
                  Motivo::AnimationNodeOutput& output) override;
    // Clips without motion, human pose, additive reference or loop blend
    // are sampled and accumulated without a scratch value array.
    bool AccumulateInto(const EvaluationConstant& constant, const AnimationEvaluationInput& input,
                        Motivo::AnimationNodeOutput& output, Motivo::ValueArrayWeight& weights, float w) override;
    void CollectClips(dynamic_array<AnimationClip*>& clips) override;
    void CollectEvents(dynamic_array<AnimationEventWindow>& windows, float weight) override;
    void ReleaseBindings() override;
    Object* GetAsset() const override;
    void SetEventFlags(int32_t flags) override { m_EventFlags = flags; }

    const Memory& GetMemory() const { return m_Memory; }

    float m_ClipTime = 0.0f;
    float m_PreviousClipTime = 0.0f;
    float m_Speed = 1.0f;
    float m_CycleOffset = 0.0f;
    uint8_t m_Mirror = 0;
    uint8_t m_WriteDefaultValues = 1;
    int32_t m_PlaybackStage = 0; // 0 not started, 1 first non-zero advance, 2 running
    int32_t m_EventFlags = kEventFlagsIdle;
    const Motivo::StateMachineMemory* m_ExitInfo = nullptr;
    AnimationClipStateInfo m_StateInfo;
    AnimationClip* m_Clip = nullptr;
    float m_TimeScaleFactor = 1.0f;
    uint32_t m_LastFrame = 0;

private:
    void FreeClipMemory();
    void EvaluateNoClip(const EvaluationConstant& constant, const AnimationEvaluationInput& input,
                        Motivo::AnimationNodeOutput& output);

    Memory m_Memory;
    // The sampled curves, kept with the clip memory: sampling writes the
    // same curves every time, so the record needs no reset between frames.
    // Used only by the evaluating thread, as the clip memory is.
    Motivo::ClipOutput* m_Sampled = nullptr;
};
} // namespace Nuvra
