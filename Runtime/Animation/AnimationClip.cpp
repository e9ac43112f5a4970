/*
 * Holds a clip's data behaviour: its time range, event firing, motion queries and serialization.
 * Loading runs through Transfer, which fills the curves, then the muscle clip and its bindings,
 * then the events; AwakeAfterLoad follows with the change notification. Edits by code reach the
 * same notification through ClipWasModified. The muscle clip pointer, its stored size, the chained
 * allocator behind it and the bindings form one unit, and ReleaseMuscleClip drops them together.
 * The cached range is derived from curves and events and is recomputed on the next GetRange after
 * a change.
 */
#include "Runtime/Animation/AnimationClip.h"

#include "Runtime/Animation/AnimationEventDispatch.h"
#include "Runtime/Animation/Motivo/HumanCurveNames.h"
#include "Runtime/Animation/Motivo/NameIdTable.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Crc32.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Serialize/RenamedFields.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace Nuvra
{
namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// An inverted, infinite range doubles as the "not computed" mark and as the neutral start for
// Widen: min and max against it yield the first span unchanged. Widening by (0.5, 2) gives (0.5,
// 2), and then by (0, 1) gives (0, 2).
constexpr AnimationClip::Range kRangeNotComputed{kInfinity, -kInfinity};
constexpr int32_t kAnimatorClassID = 95;
constexpr int32_t kTransformClassID = 4;
// The root-motion and root curves: the first fourteen humanoid curves.
constexpr int32_t kLastRootCurveIndex = 13;

// Global, set and cleared by the legacy animation class at start-up and
// clean-up on the main thread, read on the main thread only.
AnimationClip::ClipChangedCallback s_ClipChangedCallback = nullptr;

void Widen(AnimationClip::Range& range, float start, float stop)
{
    range.first = std::min(range.first, start);
    range.second = std::max(range.second, stop);
}

// The clip's bounds as the clip stores them: an "AABB" whose two vectors
// carry the vector-type meta flag (the shared AABB's own field list, which
// meshes and renderers store, leaves them plain).
struct ClipBounds
{
    static constexpr const char* kTypeName = "AABB";
    static constexpr uint32_t kMetaVectorValue = 0x200000;
    AABB& m_Box;

    // Both vectors are transferred through the reference, so a read lands directly in the clip's
    // own box.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Box.m_Center, "m_Center", kMetaVectorValue);
        transfer.Transfer(m_Box.m_Extent, "m_Extent", kMetaVectorValue);
    }
};

template <class Curves> void WidenByCurves(AnimationClip::Range& range, const Curves& curves)
{
    for (const auto& curve : curves)
    {
        const std::pair<float, float> span = curve.curve.GetRange();
        Widen(range, span.first, span.second);
    }
}
} // namespace

AnimationClip::AnimationClip(MemLabel label, ObjectCreationMode mode)
    : Motion(label, mode), m_CachedRange(kRangeNotComputed)
{
}

AnimationClip::~AnimationClip()
{
    // Only the muscle clip's storage is dealt with here; telling users and the legacy states is
    // the job of CleanupBeforeDestroy.
    ReleaseMuscleClip();
}

void AnimationClip::InitializeClass()
{
    RegisterAllowedFieldRename("AnimationClip", "m_UseCompression", "m_Compressed");
    RegisterAllowedFieldRename("AnimationClip", "m_MuscleClipInfo", "m_AnimationClipSettings");
}

void AnimationClip::SetClipChangedCallback(ClipChangedCallback callback)
{
    s_ClipChangedCallback = callback;
}

void AnimationClip::DataChanged()
{
    NotifyUsersOfModification();
    // The cache is dropped before the callback runs, so a callback that asks for the range or a
    // legacy clip's length gets values computed from the new data.
    m_CachedRange = kRangeNotComputed;
    if (s_ClipChangedCallback != nullptr)
        s_ClipChangedCallback(this, m_AnimationStates);
}

void AnimationClip::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    DataChanged();
}

void AnimationClip::CleanupBeforeDestroy()
{
    // A null clip marks a deletion, as opposed to the change sent by DataChanged. The call has to
    // come before the list is cleared, or the callback would find no states to act on.
    if (s_ClipChangedCallback != nullptr)
        s_ClipChangedCallback(nullptr, m_AnimationStates);
    m_AnimationStates.Clear();
    NotifyUsersOfDeletionAndClear();
    Super::CleanupBeforeDestroy();
}

void AnimationClip::SetName(const char* name)
{
    // The old name is kept in a string of its own so that it can be compared after the base class
    // has replaced it. Setting the same name again notifies nobody, and a rename leaves the cached
    // range alone because no curve data changed.
    const EngineString previous = GetName();
    Super::SetName(name);
    if (previous != GetName())
        NotifyUsersOfModification();
}

float AnimationClip::GetAverageDuration() const
{
    // Unlike GetLength, this ignores the legacy flag and has no fallback to the curves: without a
    // muscle clip the duration is 0.
    return m_MuscleClip != nullptr ? m_MuscleClip->m_StopTime - m_MuscleClip->m_StartTime : 0.0f;
}

float AnimationClip::GetAverageAngularSpeed() const
{
    return m_MuscleClip != nullptr ? m_MuscleClip->m_AverageAngularSpeed : 0.0f;
}

Vector3f AnimationClip::GetAverageSpeed() const
{
    if (m_MuscleClip == nullptr)
        return Vector3f(0.0f, 0.0f, 0.0f);
    return Vector3f(m_MuscleClip->m_AverageSpeed.x, m_MuscleClip->m_AverageSpeed.y,
                    m_MuscleClip->m_AverageSpeed.z);
}

float AnimationClip::GetApparentSpeed() const
{
    const Vector3f speed = GetAverageSpeed();
    const float length = std::sqrt(speed.x * speed.x + speed.y * speed.y + speed.z * speed.z);
    const double halfTurn = static_cast<double>(GetAverageAngularSpeed()) * 0.5;
    // Turning raises the result above the plain linear speed. With an average speed of (3, 0, 4)
    // and an angular speed of 2, the length is 5, halfTurn is 1 and the result is 5 * (1 + 1) =
    // 10; with no turning it is just 5.
    return static_cast<float>(static_cast<double>(length) * (1.0 + halfTurn * halfTurn));
}

bool AnimationClip::IsHumanMotion() const
{
    for (const FloatCurve& curve : m_FloatCurves)
    {
        if (curve.classID != kAnimatorClassID)
            continue;
        const uint32_t id = Crc32(curve.attribute.data(), curve.attribute.size());
        // Root curves, indices 0 to 13, also occur in clips that are not humanoid, so they prove
        // nothing; index 14 is the first that makes the clip human.
        if (Motivo::FindHumanCurveIndex(id) > kLastRootCurveIndex)
            return true;
    }
    // With a muscle clip, the stored bindings are tested as well, and here one animator binding is
    // enough, whatever its attribute.
    if (m_MuscleClip != nullptr)
    {
        for (const GenericBinding& binding : m_ClipBindingConstant.genericBindings)
        {
            if (binding.classID == kAnimatorClassID)
                return true;
        }
    }
    return false;
}

bool AnimationClip::IsLooping() const
{
    return m_MuscleClip != nullptr && m_MuscleClip->m_LoopTime;
}

dynamic_array<PPtr<AnimationClip>> AnimationClip::CollectAnimationClips()
{
    dynamic_array<PPtr<AnimationClip>> clips(kMemAnimation);
    clips.push_back(PPtr<AnimationClip>(this));
    return clips;
}

AnimationClip::Range AnimationClip::GetRange()
{
    // The inverted sentinel cannot be mistaken for a result, since a range with no spans is
    // replaced by (0, 1) before it is cached.
    if (m_CachedRange != kRangeNotComputed)
        return m_CachedRange;
    Range range = kRangeNotComputed;
    WidenByCurves(range, m_RotationCurves);
    WidenByCurves(range, m_EulerCurves);
    WidenByCurves(range, m_PositionCurves);
    WidenByCurves(range, m_ScaleCurves);
    WidenByCurves(range, m_FloatCurves);
    for (const PPtrCurve& curve : m_PPtrCurves)
    {
        // An empty list has no front or back to read, so such a curve adds nothing to the range.
        // For others, a last key at 2.0 s and a rate of 60 end the span at about 2.017 s.
        if (curve.curve.empty())
            continue;
        // The last reference holds for one frame.
        Widen(range, curve.curve.front().time, curve.curve.back().time + 1.0f / m_SampleRate);
    }
    // Only the first and last events are read, which relies on the list being sorted by time; the
    // event walk depends on the same order.
    if (!m_Events.empty())
        Widen(range, m_Events.front().time, m_Events.back().time);
    if (range == kRangeNotComputed)
        range = Range(0.0f, 1.0f);
    m_CachedRange = range;
    return range;
}

float AnimationClip::GetLength()
{
    // A legacy clip is measured by its keys even if it also holds a muscle clip. The fallback
    // returns the end of the range, not its width: keys from 1 s to 3 s give a length of 3.
    if (!IsLegacy() && m_MuscleClip != nullptr)
        return m_MuscleClip->m_StopTime - m_MuscleClip->m_StartTime;
    return GetRange().second;
}

const Motivo::ClipMuscleConstant* AnimationClip::GetMuscleClip() const
{
    // A record can exist with size 0, because TransferMuscleClip creates one even when nothing was
    // stored. Callers that play the clip must not see that default record, hence the test of both
    // fields.
    return m_MuscleClip != nullptr && m_MuscleClipSize != 0 ? m_MuscleClip : nullptr;
}

// Chooses one of four walks from the direction flag and the order of the two times; times that run
// against the direction mean that playback wrapped. Equal times fire nothing, so a full loop that
// lands exactly on its starting time is not told apart from standing still.
void AnimationClip::FireAnimationEvents(EventSink sink, void* context, bool reverse, float fromTime, float toTime)
{
    if (fromTime == toTime)
        return;
    // A handler may add or remove events: the walk covers the events there
    // were before the first call, and each index is checked against the
    // list as it is now, so a shrunk list ends the walk instead of being
    // read past its end.
    const size_t count = m_Events.size();
    // Returns false once the index has fallen off the list. The event is passed by reference into
    // the live list, so a sink that adds or removes events can invalidate that reference.
    auto fire = [&](size_t index) -> bool
    {
        if (index >= m_Events.size())
            return false;
        sink(m_Events[index], context);
        return true;
    };
    // Copies the time out before the sink runs, so later comparisons do not touch an element the
    // handler may have moved or removed.
    auto timeAt = [&](size_t index, float& time) -> bool
    {
        if (index >= m_Events.size())
            return false;
        time = m_Events[index].time;
        return true;
    };
    float time = 0.0f;
    // Forward play excludes the start and includes the end, so an event on the border between two
    // steps fires once. With events at 0.2, 0.5 and 0.8, the step 0.2 to 0.5 fires only 0.5, and
    // the step 0.5 to 0.8 only 0.8.
    if (!reverse && fromTime < toTime)
    {
        for (size_t i = 0; i < count && timeAt(i, time); ++i)
        {
            if (time > toTime)
                break;
            if (time > fromTime && !fire(i))
                break;
        }
    }
    else if (!reverse)
    {
        // Wrapped past the end: the rest of the clip, then its beginning.
        for (size_t i = 0; i < count && timeAt(i, time); ++i)
        {
            if (time > fromTime)
                fire(i);
        }
        for (size_t i = 0; i < count && timeAt(i, time); ++i)
        {
            if (time < toTime)
                fire(i);
        }
    }
    else if (toTime < fromTime)
    {
        for (size_t i = count; i-- > 0 && timeAt(i, time);)
        {
            // Reverse play mirrors the forward rule: the start is excluded and the end included.
            // Going from 0.8 down to 0.5 skips an event at 0.8 and fires one at 0.5.
            if (time >= fromTime)
                continue;
            if (time < toTime || !fire(i) || time == toTime)
                break;
        }
    }
    else
    {
        // Wrapped past the start: down to it, then down from the end.
        for (size_t i = count; i-- > 0;)
        {
            // The index check sits in the body here, not in the loop condition: when a handler
            // shrinks the list, a downward walk only skips the missing indices and goes on with
            // those that still exist.
            if (timeAt(i, time) && time < fromTime)
                fire(i);
        }
        for (size_t i = count; i-- > 0;)
        {
            if (timeAt(i, time) && time > toTime)
                fire(i);
        }
    }
}

void AnimationClip::FireAnimationEvents(Component& target, const AnimatorStateInfo* stateInfo,
                                        const AnimatorClipInfo* clipInfo, bool reverse, float fromTime, float toTime)
{
    // EventSink is a plain function pointer, so the lambda below cannot capture anything; the
    // arguments travel through the context pointer in this struct. It can live on the stack
    // because the walk finishes before this function returns.
    struct Sending
    {
        Component& m_Target;
        const AnimatorStateInfo* m_StateInfo;
        const AnimatorClipInfo* m_ClipInfo;
    } sending{target, stateInfo, clipInfo};
    FireAnimationEvents(
        [](AnimationEvent& event, void* context)
        {
            auto& to = *static_cast<Sending*>(context);
            FireAnimationEvent(event, to.m_Target, nullptr, to.m_StateInfo, to.m_ClipInfo);
        },
        &sending, reverse, fromTime, toTime);
}

void AnimationClip::ClearCurves()
{
    m_RotationCurves.clear();
    m_EulerCurves.clear();
    m_PositionCurves.clear();
    m_ScaleCurves.clear();
    m_FloatCurves.clear();
    m_PPtrCurves.clear();
    ClipWasModified(true);
}

// Pass true when the curves changed, since the muscle clip is resampled from them and would be
// stale. Pass false to keep it, for example after installing a new one with SetMuscleClip. Users
// are told in both cases.
void AnimationClip::ClipWasModified(bool releaseMuscleClip)
{
    if (releaseMuscleClip)
        ReleaseMuscleClip();
    DataChanged();
}

void AnimationClip::ReleaseMuscleClip()
{
    // The record lives in the chained allocator, so the pointer has to go together with the reset
    // or it would dangle. The bindings go too, because they describe the curves of that record. No
    // user is notified here; ClipWasModified adds that step.
    m_MuscleClip = nullptr;
    m_MuscleClipSize = 0;
    m_ClipAllocator.Reset();
    // Moving empty arrays in frees the storage, not only the elements.
    m_ClipBindingConstant.genericBindings = dynamic_array<GenericBinding>(kMemDynamicArray);
    m_ClipBindingConstant.pptrCurveMapping = dynamic_array<PPtr<Object>>(kMemDynamicArray);
}

void AnimationClip::SetMuscleClip(Motivo::ClipMuscleConstant* constant, uint32_t size)
{
    // Just stores the pair: nothing is notified and an earlier record is not released. A size of 0
    // would hide the record from GetMuscleClip.
    m_MuscleClip = constant;
    m_MuscleClipSize = size;
}

void AnimationClip::CompressRotationCurves(dynamic_array<CompressedAnimationCurve>& out) const
{
    Nuvra::CompressRotationCurves(m_RotationCurves.data(), m_RotationCurves.size(), GetName(), GetInstanceID(), out);
}

void AnimationClip::DecompressRotationCurves(const dynamic_array<CompressedAnimationCurve>& in)
{
    Nuvra::DecompressRotationCurves(in, m_RotationCurves);
}

void AnimationClip::RenameOldMotionCurves()
{
    // The two tables are parallel: the index found in the first selects the replacement in the
    // second, so "MotionQ.x" at index 3 becomes "RootQ.x". Entries must be added to both at the
    // same position.
    static const char* const kOldNames[] = {"MotionT.x", "MotionT.y", "MotionT.z", "MotionQ.x",
                                            "MotionQ.y", "MotionQ.z", "MotionQ.w"};
    static const char* const kNewNames[] = {"RootT.x", "RootT.y", "RootT.z", "RootQ.x",
                                            "RootQ.y", "RootQ.z", "RootQ.w"};
    for (FloatCurve& curve : m_FloatCurves)
    {
        if (curve.classID != kAnimatorClassID)
            continue;
        for (size_t i = 0; i < std::size(kOldNames); ++i)
        {
            if (curve.attribute == kOldNames[i])
            {
                curve.attribute = kNewNames[i];
                break;
            }
        }
    }
}

// Builds one binding per animated property from a value array that holds one entry per component.
// The first component's type decides the kind and how many entries to step over. Eight values made
// of a position (3), a rotation (4) and a single float (1) thus give three bindings.
void AnimationClip::AppendBindingsFromMuscleClip()
{
    if (m_MuscleClip == nullptr || m_MuscleClip->m_Clip.IsNull() || m_MuscleClip->m_Clip->m_Binding.IsNull())
        return;
    const Motivo::ValueArrayConstant& values = *m_MuscleClip->m_Clip->m_Binding;
    const uint32_t positionX = Motivo::GetNameId(Motivo::kNameIdPositionX);
    const uint32_t quaternionX = Motivo::GetNameId(Motivo::kNameIdQuaternionX);
    const uint32_t scaleX = Motivo::GetNameId(Motivo::kNameIdScaleX);
    for (size_t i = 0; i < values.m_ValueArray.size();)
    {
        const Motivo::ValueConstant& value = values.m_ValueArray[i];
        GenericBinding& binding = m_ClipBindingConstant.genericBindings.emplace_back();
        if (value.m_TypeID == positionX || value.m_TypeID == quaternionX || value.m_TypeID == scaleX)
        {
            // For transform values the id names the path, and the type gives the attribute; for
            // other values, below, the id is the attribute itself and the path keeps its default.
            binding.path = value.m_ID;
            binding.classID = kTransformClassID;
            if (value.m_TypeID == positionX)
            {
                binding.attribute = GenericBinding::kPosition;
                i += 3;
            }
            else if (value.m_TypeID == quaternionX)
            {
                binding.attribute = GenericBinding::kRotation;
                i += 4;
            }
            else
            {
                binding.attribute = GenericBinding::kScale;
                i += 3;
            }
        }
        else
        {
            binding.attribute = value.m_ID;
            binding.classID = kAnimatorClassID;
            i += 1;
        }
    }
}

// Two fields share the rotation data, and m_Compressed decides which one carries it, so that flag
// must be transferred before this call. The field not in use still goes through as an empty list,
// keeping the field order the same; only the skip option leaves the compressed field out.
template <class TransferFunction> void AnimationClip::TransferRotationCurves(TransferFunction& transfer)
{
    Curves noRotations(kMemAnimation);
    dynamic_array<CompressedAnimationCurve> compressed(kMemAnimation);
    const bool skipCompressed = m_Compressed && (transfer.GetFlags() & kTransferSkipCompressedCurves) != 0;
    if constexpr (TransferFunction::kIsTypeTreeGenerator)
    {
        // The tree's shape does not depend on the clip's contents.
        transfer.Transfer(noRotations, "m_RotationCurves", kMetaReferenceField);
        if (!skipCompressed)
            transfer.Transfer(compressed, "m_CompressedRotationCurves", kMetaReferenceField);
        return;
    }
    else if constexpr (TransferFunction::kIsRemapper)
    {
        // Rotation curves hold no references.
        return;
    }
    else
    {
        if (!m_Compressed)
        {
            transfer.Transfer(m_RotationCurves, "m_RotationCurves", kMetaReferenceField);
            // The local list keeps the layout complete: written, it is empty; read, its contents
            // are discarded.
            transfer.Transfer(compressed, "m_CompressedRotationCurves", kMetaReferenceField);
            return;
        }
        // A throwaway list stands in here, so writing a compressed clip does not store its
        // rotations twice and reading does not overwrite m_RotationCurves with an empty list.
        transfer.Transfer(noRotations, "m_RotationCurves", kMetaReferenceField);
        if (skipCompressed)
            return;
        if constexpr (TransferFunction::IsWriting())
        {
            CompressRotationCurves(compressed);
            transfer.Transfer(compressed, "m_CompressedRotationCurves", kMetaReferenceField);
        }
        else
        {
            transfer.Transfer(compressed, "m_CompressedRotationCurves", kMetaReferenceField);
            // A guided read may find no compressed field in the data. Decompressing the untouched
            // empty list would then replace the rotations the clip holds, so the step is skipped.
            bool stored = true;
            if constexpr (TransferFunction::kIsGuidedReader)
                stored = transfer.LastFieldWasRead();
            if (stored)
                DecompressRotationCurves(compressed);
        }
    }
}

template <class TransferFunction> void AnimationClip::TransferMuscleClip(TransferFunction& transfer)
{
    // While this is set, the blob's arrays are placed in the clip's allocator and share the
    // record's lifetime. It must be cleared on each way out, including the early return, so that
    // later fields do not allocate there.
    transfer.SetBlobAllocator(&m_ClipAllocator);
    transfer.Transfer(m_MuscleClipSize, "m_MuscleClipSize");
    if constexpr (TransferFunction::kIsTypeTreeGenerator)
    {
        // The generator needs only the layout, so a temporary record serves and the clip's own is
        // left alone.
        Motivo::ClipMuscleConstant layout;
        transfer.Transfer(layout, "m_MuscleClip");
    }
    else
    {
        // A record already held is transferred in place. Otherwise one is created, also when
        // writing, so the field is present even for a clip without a muscle clip.
        if (m_MuscleClip == nullptr)
        {
            // The stored size has just been transferred, which is why it precedes the record: it
            // lets one block be reserved for the whole blob. A refusal costs only that single
            // block; the read carries on after the warning.
            if (!m_ClipAllocator.ReserveStoredSize(m_MuscleClipSize, kMaxReservedMuscleClipSize))
                NUVRA_LOG_AT("Muscle clip size is implausibly large; the clip is read block by block",
                             kLogModeWarning, GetInstanceID());
            m_MuscleClip = NewBlobRecord<Motivo::ClipMuscleConstant>(m_ClipAllocator);
            if (m_MuscleClip == nullptr)
            {
                ErrorStringObject("Out of memory for the muscle clip", GetInstanceID());
                transfer.SetBlobAllocator(nullptr);
                return;
            }
        }
        transfer.Transfer(*m_MuscleClip, "m_MuscleClip");
    }
    transfer.SetBlobAllocator(nullptr);
}

template <class TransferFunction> void AnimationClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::kIsRemapper)
    {
        // Remapping visits only object references, so plain values such as the sample rate, the
        // bounds and the muscle clip are passed over.
        transfer.Transfer(m_FloatCurves, "m_FloatCurves", kMetaReferenceField);
        transfer.Transfer(m_PPtrCurves, "m_PPtrCurves", kMetaReferenceField);
        transfer.Transfer(m_ClipBindingConstant, "m_ClipBindingConstant");
        transfer.Transfer(m_Events, "m_Events", kMetaReferenceField);
        return;
    }
    else
    {
        transfer.SetVersion(kVersion);
        transfer.Transfer(m_Legacy, "m_Legacy");
        transfer.Transfer(m_Compressed, "m_Compressed", kMetaCompressionSetting);
        transfer.Transfer(m_UseHighQualityCurve, "m_UseHighQualityCurve", kMetaCompressionSetting);
        // Three bools precede this point; aligning puts the curve data that follows back on an
        // aligned offset.
        transfer.Align();
        TransferRotationCurves(transfer);
        transfer.Transfer(m_EulerCurves, "m_EulerCurves", kMetaReferenceField);
        transfer.Transfer(m_PositionCurves, "m_PositionCurves", kMetaReferenceField);
        transfer.Transfer(m_ScaleCurves, "m_ScaleCurves", kMetaReferenceField);
        transfer.Transfer(m_FloatCurves, "m_FloatCurves", kMetaReferenceField);
        transfer.Transfer(m_PPtrCurves, "m_PPtrCurves", kMetaReferenceField);
        transfer.Transfer(m_SampleRate, "m_SampleRate");
        transfer.Transfer(m_WrapMode, "m_WrapMode");
        ClipBounds bounds{m_Bounds};
        transfer.Transfer(bounds, "m_Bounds");
        if constexpr (TransferFunction::kIsGuidedReader)
        {
            // This runs before the muscle clip is transferred, so for a newly loaded clip the
            // human test sees the float curves alone. Human clips keep their motion curve names;
            // only generic ones are renamed.
            if (transfer.IsStoredVersionAtMost(kLastVersionWithMotionCurveNames) && !IsHumanMotion())
                RenameOldMotionCurves();
            // Version 4 data passes both tests, version 5 only this one. Just type 1 maps to
            // legacy, and it is also the starting value.
            if (transfer.IsStoredVersionAtMost(kLastVersionWithAnimationType))
            {
                int32_t animationType = 1;
                transfer.Transfer(animationType, "m_AnimationType");
                m_Legacy = animationType == 1;
            }
        }
        TransferMuscleClip(transfer);
        transfer.Transfer(m_ClipBindingConstant, "m_ClipBindingConstant");
        // Bindings are rebuilt from the muscle clip only for data that holds
        // none (older data without the field, or an empty list): appended
        // after stored ones they would double them, and an extra animator
        // binding would make a generic clip a human motion.
        if constexpr (TransferFunction::kIsGuidedReader)
            if (!transfer.LastFieldWasRead() || m_ClipBindingConstant.genericBindings.empty())
                AppendBindingsFromMuscleClip();
        // Comes after the bindings are in place, so dropping a muscle clip that fails validation
        // also drops the bindings read or rebuilt for it.
        if constexpr (TransferFunction::IsReading())
        {
            // Counts that do not match the data would size the players'
            // buffers: such a muscle clip is dropped, the curves stay. A
            // clip stored without one (size 0) carries a default record
            // that nothing plays.
            if (GetMuscleClip() != nullptr && !Motivo::ValidateClipMuscleConstant(*m_MuscleClip))
                ReleaseMuscleClip();
        }
        transfer.Transfer(m_Events, "m_Events", kMetaReferenceField);
    }
}

NUVRA_IMPLEMENT_OBJECT_CLASS(AnimationClip)
} // namespace Nuvra
