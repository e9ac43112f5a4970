#pragma once
// AnimationClip: keyframed curves (transform rotation, Euler, position and
// scale curves, float curves of any animatable property, object-reference
// curves), events, sample rate, wrap mode and bounds and, for the
// animator, a muscle clip: the curves resampled into one read-only blob in
// the clip's own chained allocator, with the stored bindings that say what
// each of its curves drives.
//
//   AnimationClip* clip = ...;                    // loaded from a file
//   float length = clip->GetLength();
//   clip->FireAnimationEvents(&Dispatch, context, reverse, previousTime, time);
//   clip->ClipWasModified(true);                  // after changing its curves by code
//
// Every change of the data goes through AwakeAfterLoad or ClipWasModified:
// both tell the users and drop the cached range.

#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Runtime/Animation/CurveContainers.h"
#include "Runtime/Animation/GenericBinding.h"
#include "Runtime/Animation/Motion.h"
#include "Runtime/Animation/Motivo/ChainedAllocator.h"
#include "Runtime/Animation/Motivo/ClipMuscleConstant.h"
#include "Runtime/Core/Containers/IntrusiveList.h"
#include "Runtime/Core/Math/AABB.h"

#include <cstdint>
#include <utility>

namespace Nuvra
{
class AnimationState;
class Component;

class AnimationClip : public Motion
{
    NUVRA_DECLARE_OBJECT_CLASS(AnimationClip, Motion)
public:
    static constexpr int kVersion = 6;
    // Stored data up to this version names the root curves of generic
    // clips "MotionT.x" .. "MotionQ.w".
    static constexpr int kLastVersionWithMotionCurveNames = 4;
    // Stored data up to this version keeps the legacy flag as an int type.
    static constexpr int kLastVersionWithAnimationType = 5;
    // The transfer option that leaves the compressed rotations out.
    static constexpr uint32_t kTransferSkipCompressedCurves = 0x2000000;
    // Meta flag of the two compression settings.
    static constexpr uint32_t kMetaCompressionSetting = 0x10;
    static constexpr uint32_t kClipAllocatorBlockSize = 4096;
    // A stored muscle clip size beyond this is not trusted for the one
    // block reserved before the read: such a blob reads block by block.
    static constexpr uint32_t kMaxReservedMuscleClipSize = 16u * 1024u * 1024u;

    using Range = std::pair<float, float>;
    using Curves = dynamic_array<QuaternionCurve>;
    using Vector3Curves = dynamic_array<Vector3Curve>;
    using FloatCurves = dynamic_array<FloatCurve>;
    using PPtrCurves = dynamic_array<PPtrCurve>;
    using Events = dynamic_array<AnimationEvent>;
    // Called for each event passed; the event stays owned by the clip.
    using EventSink = void (*)(AnimationEvent& event, void* context);
    using ClipChangedCallback = void (*)(AnimationClip* clip, IntrusiveList<AnimationState>& states);

    AnimationClip(MemLabel label, ObjectCreationMode mode);

    // The allowed renames of stored fields.
    static void InitializeClass();
    // The one global callback told about clip changes and deletions (null
    // removes it).
    static void SetClipChangedCallback(ClipChangedCallback callback);

    void CleanupBeforeDestroy() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void SetName(const char* name) override;

    float GetAverageDuration() const override;
    float GetAverageAngularSpeed() const override;
    Vector3f GetAverageSpeed() const override;
    float GetApparentSpeed() const override;
    bool IsHumanMotion() const override;
    bool IsLooping() const override;
    bool IsLegacy() const override { return m_Legacy; }
    // The clip itself, as the one clip this motion plays.
    virtual dynamic_array<PPtr<AnimationClip>> CollectAnimationClips();

    // (start, stop) in seconds: the span of every curve's keys (an
    // object-reference curve holds its last key one frame) and of the
    // events; (0, 1) for a clip with neither.
    Range GetRange();
    float GetLength();
    // The muscle clip, when one with a stored size is held.
    const Motivo::ClipMuscleConstant* GetMuscleClip() const;
    // The record as read, also without a stored size: what a content
    // document gave before its clip is derived. Null when none was read.
    const Motivo::ClipMuscleConstant* GetReadMuscleClip() const { return m_MuscleClip; }
    // Calls sink for each event passed between two clip times, in playing
    // order, including a wrap past the clip's end (forward) or start.
    void FireAnimationEvents(EventSink sink, void* context, bool reverse, float fromTime, float toTime);
    // The same walk, each event dispatched to the target's script
    // components as an animator sends it.
    void FireAnimationEvents(Component& target, const AnimatorStateInfo* stateInfo, const AnimatorClipInfo* clipInfo,
                             bool reverse, float fromTime, float toTime);

    // Empties the six curve lists (the events stay) and releases the muscle clip.
    void ClearCurves();
    void ClipWasModified(bool releaseMuscleClip);
    void ReleaseMuscleClip();

    void CompressRotationCurves(dynamic_array<CompressedAnimationCurve>& out) const;
    void DecompressRotationCurves(const dynamic_array<CompressedAnimationCurve>& in);

    float GetSampleRate() const { return m_SampleRate; }
    void SetSampleRate(float rate) { m_SampleRate = rate; }
    int32_t GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int32_t mode) { m_WrapMode = mode; }
    void SetLegacy(bool legacy) { m_Legacy = legacy; }
    bool IsCompressed() const { return m_Compressed; }
    void SetCompressed(bool compressed) { m_Compressed = compressed; }
    bool GetUseHighQualityCurve() const { return m_UseHighQualityCurve; }
    const AABB& GetBounds() const { return m_Bounds; }
    void SetBounds(const AABB& bounds) { m_Bounds = bounds; }
    uint32_t GetMuscleClipSize() const { return m_MuscleClipSize; }
    Events& GetEvents() { return m_Events; }
    Curves& GetRotationCurves() { return m_RotationCurves; }
    Vector3Curves& GetEulerCurves() { return m_EulerCurves; }
    Vector3Curves& GetPositionCurves() { return m_PositionCurves; }
    Vector3Curves& GetScaleCurves() { return m_ScaleCurves; }
    FloatCurves& GetFloatCurves() { return m_FloatCurves; }
    PPtrCurves& GetPPtrCurves() { return m_PPtrCurves; }
    AnimationClipBindingConstant& GetBindingConstant() { return m_ClipBindingConstant; }
    // The legacy states playing this clip link their nodes here.
    IntrusiveList<AnimationState>& GetAnimationStates() { return m_AnimationStates; }
    // Takes ownership of a muscle clip built in this clip's allocator.
    void SetMuscleClip(Motivo::ClipMuscleConstant* constant, uint32_t size);
    Motivo::memory::ChainedAllocator& GetClipAllocator() { return m_ClipAllocator; }

protected:
    ~AnimationClip() override;

private:
    // The steps every change of the data ends with.
    void DataChanged();
    template <class TransferFunction> void TransferRotationCurves(TransferFunction& transfer);
    template <class TransferFunction> void TransferMuscleClip(TransferFunction& transfer);
    // Guided reads of old data.
    void RenameOldMotionCurves();
    void AppendBindingsFromMuscleClip();

    Motivo::memory::ChainedAllocator m_ClipAllocator{kClipAllocatorBlockSize};
    IntrusiveList<AnimationState> m_AnimationStates;
    float m_SampleRate = 60.0f;
    bool m_Compressed = false;
    bool m_UseHighQualityCurve = true;
    int32_t m_WrapMode = 0;
    Curves m_RotationCurves{kMemAnimation};
    Vector3Curves m_EulerCurves{kMemAnimation};
    Vector3Curves m_PositionCurves{kMemAnimation};
    Vector3Curves m_ScaleCurves{kMemAnimation};
    FloatCurves m_FloatCurves{kMemAnimation};
    PPtrCurves m_PPtrCurves{kMemAnimation};
    Events m_Events{kMemAnimation};
    bool m_Legacy = false;
    Motivo::ClipMuscleConstant* m_MuscleClip = nullptr;
    uint32_t m_MuscleClipSize = 0;
    AnimationClipBindingConstant m_ClipBindingConstant;
    Range m_CachedRange;
    AABB m_Bounds;
};
} // namespace Nuvra
