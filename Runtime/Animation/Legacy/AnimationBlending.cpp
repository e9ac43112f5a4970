// How a legacy Animation component connects its states' clip curves to the
// targets of its hierarchy, and how one sample combines all states into one
// value per target: layered, normalised blending of the blend states (one
// 32-bit mask per target picks the states to sample), additive states on
// top, then one change notice per animated transform.

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/Legacy/Animation.h"
#include "Runtime/Animation/Legacy/ScratchArray.h"
#include "Runtime/Animation/PropertyBindings/BoundPropertyValues.h"
#include "Runtime/Animation/PropertyBindings/LegacyBindingMap.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Objects/ObjectFreeCount.h"
#include "Runtime/Objects/Transform.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
// Part of every transform curve's binding key; float curves bring a class ID of their own instead.
constexpr int32_t kTransformClassID = 4;
constexpr float kDegreesToRadians = 0.017453292f;
// A quaternion sum shorter than this has no usable direction, so NormalizedOrIdentity answers
// identity instead of dividing by a length near zero.
constexpr float kMinRotationLength = 0.00001f;
// Handed to the transforms with their animated parts when they move bodies.
constexpr uint32_t kTransformChangeAnimatePhysics = 0x10;

// The curve tables hold untyped pointers. This tag exists only while binding, where CurveFitsKind
// uses it to make sure that the later static_cast, chosen from the target's kind alone, meets the
// right curve class.
enum CurveType
{
    kCurveQuaternion,
    kCurveVector3,
    kCurveFloat,
};

uint32_t KindOf(const LegacyBoundCurve& record)
{
    // m_TargetType carries more than the kind, so compare kinds only after this mask.
    return record.m_TargetType & kLegacyKindMask;
}

bool CurveFitsKind(CurveType type, uint32_t kind)
{
    // Euler targets take Vector3 curves although their result is written as a quaternion. The
    // default case relies on the enum order: every kind from kLegacyFloat upwards is sampled as a
    // float.
    switch (type)
    {
    case kCurveQuaternion: return kind == kLegacyLocalRotation;
    case kCurveVector3: return kind == kLegacyLocalPosition || kind == kLegacyLocalScale || kind == kLegacyLocalEuler;
    default: return kind >= kLegacyFloat;
    }
}

bool IsPropertyKindToAwake(uint32_t kind)
{
    return kind == kLegacyFloat || kind == kLegacyBool || kind == kLegacyGenericProperty;
}

template <class Curve> LegacyBindingKey KeyOf(Curve& curve, const char* attribute)
{
    // The key borrows the curve's path string rather than copying it, so it must not outlive the
    // clip's curve or a change to that string.
    LegacyBindingKey key;
    key.path = curve.path.c_str();
    key.classID = kTransformClassID;
    key.attribute = attribute;
    // The hash is the same for every rebind: each curve keeps it.
    if (curve.hash == 0)
    {
        // A stored hash of 0 means "not computed yet". A key that really hashes to 0 still works;
        // it is merely hashed again on each call.
        ComputeLegacyKeyHash(key);
        curve.hash = key.hash;
    }
    key.hash = curve.hash;
    return key;
}

LegacyBindingKey KeyOf(FloatCurve& curve)
{
    LegacyBindingKey key;
    key.path = curve.path.c_str();
    key.classID = curve.classID;
    key.attribute = curve.attribute.c_str();
    // The script is filled in before the hash is computed, so the key is complete when
    // ComputeLegacyKeyHash sees it.
    key.script = curve.script.Dereference();
    if (curve.hash == 0)
    {
        ComputeLegacyKeyHash(key);
        curve.hash = key.hash;
    }
    key.hash = curve.hash;
    return key;
}

// Calls visit(key, curve address, type) for every curve of the clip, in the
// order the keys are registered.
template <class Visit> void ForEachClipCurve(AnimationClip& clip, Visit&& visit)
{
    // visit also receives the number of keys as a fourth argument, so that BindStateCurves can
    // leave out empty curves. The addresses handed out point into the clip's own curves, and the
    // tables built from them hold only as long as those curves stay where they are.
    for (QuaternionCurve& curve : clip.GetRotationCurves())
        visit(KeyOf(curve, "m_LocalRotation"), &curve.curve, kCurveQuaternion, curve.curve.GetKeyCount());
    for (Vector3Curve& curve : clip.GetEulerCurves())
        visit(KeyOf(curve, "m_LocalEuler"), &curve.curve, kCurveVector3, curve.curve.GetKeyCount());
    for (Vector3Curve& curve : clip.GetPositionCurves())
        visit(KeyOf(curve, "m_LocalPosition"), &curve.curve, kCurveVector3, curve.curve.GetKeyCount());
    for (Vector3Curve& curve : clip.GetScaleCurves())
        visit(KeyOf(curve, "m_LocalScale"), &curve.curve, kCurveVector3, curve.curve.GetKeyCount());
    for (FloatCurve& curve : clip.GetFloatCurves())
        visit(KeyOf(curve), &curve.curve, kCurveFloat, curve.curve.GetKeyCount());
}

inline Vector3f SampleVector3(void* curve, float time)
{
    return EvaluateAnimationCurve(*static_cast<AnimationCurveVec3*>(curve), time);
}

inline float SampleFloat(void* curve, float time)
{
    return EvaluateAnimationCurve(*static_cast<AnimationCurve*>(curve), time);
}

// The rotation a curve of a rotation kind gives: quaternion curves as they
// are, Euler curves converted from degrees.
inline void SampleRotation(void* curve, uint32_t kind, float time, Quaternionf& out)
{
    if (kind == kLegacyLocalEuler)
        out = EulerToQuaternion(SampleVector3(curve, time) * kDegreesToRadians, kRotationOrderZXY);
    else
        EvaluateAnimationCurve(*static_cast<AnimationCurveQuat*>(curve), time, out);
}

inline Quaternionf SampleRotation(void* curve, uint32_t kind, float time)
{
    Quaternionf q;
    SampleRotation(curve, kind, time, q);
    return q;
}

// The first key's value, as a rotation for the rotation kinds.
Quaternionf ReferenceRotation(void* curve, uint32_t kind)
{
    // Key 0 must exist. That holds for curves taken from a state's table, because BindStateCurves
    // does not store curves without keys.
    if (kind == kLegacyLocalEuler)
        return EulerToQuaternion(static_cast<AnimationCurveVec3*>(curve)->GetKey(0).value * kDegreesToRadians,
                                 kRotationOrderZXY);
    return static_cast<AnimationCurveQuat*>(curve)->GetKey(0).value;
}

Quaternionf NormalizedOrIdentity(const Quaternionf& q)
{
    // Covers an empty sum and rotations that cancel each other out, both of which would otherwise
    // divide by about zero.
    const float length = Magnitude(q);
    return length < kMinRotationLength ? Quaternionf::Identity() : q * (1.0f / length);
}

// Room for the per-group and per-state bookkeeping of one weight pass.
struct WeightScratch
{
    // m_GroupOf is indexed by state, the other two by group. A new group starts at most once per
    // state after the first, so as many entries as there are states is enough for all three
    // arrays.
    float* m_GroupSums;
    int32_t* m_GroupOf;
    float* m_GroupScales;
};

// Layered weights over states in sorted order (higher layers first).
// contributes[i] says whether state i takes part; weights[i] receives its
// final weight. The top layer takes what it needs (scaled down past 1),
// each lower layer what the ones above left, and the weights are then
// normalised to add up to 1 (or all set to 0).
void ComputeLayeredWeights(AnimationState* const* states, size_t count, const bool* contributes, float* weights,
                           const WeightScratch& scratch)
{
    // states[0] and groupSums[0] are touched right below, so an empty list has to leave first.
    if (count == 0)
        return;
    float* groupSums = scratch.m_GroupSums;
    int32_t* groupOf = scratch.m_GroupOf;
    float* groupScales = scratch.m_GroupScales;
    int32_t group = 0;
    groupSums[0] = 0.0f;
    int32_t previousLayer = states[0]->GetLayer();
    for (size_t i = 0; i < count; ++i)
    {
        const int32_t layer = states[i]->GetLayer();
        if (contributes[i])
        {
            // A layer change is seen at every state, contributing or not.
            if (layer != previousLayer)
                groupSums[++group] = 0.0f;
            groupSums[group] += states[i]->GetWeight();
            groupOf[i] = group;
            weights[i] = states[i]->GetWeight();
        }
        else
        {
            groupOf[i] = 0;
            weights[i] = 0.0f;
        }
        previousLayer = layer;
    }
    float remaining = 1.0f;
    for (int32_t g = 0; g <= group; ++g)
    {
        // With a top group summing to 0.25 and a lower one to 1, the scales are 1 and 0.75, giving
        // final weights of 0.25 and 0.75. With a top group of two states at weight 1 the sum is 2,
        // so each is scaled to 0.5 and nothing remains for the groups below.
        groupScales[g] = remaining / std::max(groupSums[g], 1.0f);
        remaining = remaining - groupSums[g] * remaining;
        // A group summing to more than 1 drives the rest negative, which would subtract the lower
        // groups. The negated test also turns a NaN into 0.
        if (!(remaining > 0.0f))
            remaining = 0.0f;
    }
    float sum = 0.0f;
    for (size_t i = 0; i < count; ++i)
    {
        weights[i] = contributes[i] ? weights[i] * groupScales[groupOf[i]] : 0.0f;
        sum += weights[i];
    }
    // A single state at weight 0.5 ends up at 1, so a lone state that is fading still has its full
    // effect on the target. At or below the threshold all weights become 0 rather than being blown
    // up by a tiny divisor.
    const float scale = sum > AnimationState::kMinBlendWeight ? 1.0f / sum : 0.0f;
    for (size_t i = 0; i < count; ++i)
        weights[i] *= scale;
}

// Writes the blend of the taking-part states into the record's target; the
// property kinds note their target so that it hears once per run.
struct BlendWriter
{
    // Only a reference is held, so a writer is meant for one immediate Write call on a record that
    // stays in place.
    LegacyBoundCurve& m_Record;
    uint32_t m_Kind;

    // The callback sets curve, time and weight only when it answers true; after false the values
    // of the previous state are still in them and must not be used.
    template <class Sample> void Write(size_t count, Sample&& sample)
    {
        // sample(i, curve&, time&, weight&) answers whether state i takes part.
        void* curve = nullptr;
        float time = 0.0f;
        float weight = 0.0f;
        switch (m_Kind)
        {
        case kLegacyLocalPosition:
        case kLegacyLocalScale:
        {
            Vector3f value(0.0f, 0.0f, 0.0f);
            for (size_t i = 0; i < count; ++i)
            {
                if (sample(i, curve, time, weight))
                    value = value + SampleVector3(curve, time) * weight;
            }
            *static_cast<Vector3f*>(m_Record.m_TargetPtr) = value;
            // The scale was written straight through the pointer, so the transform has to be told
            // to work out its type again.
            if (m_Kind == kLegacyLocalScale)
                static_cast<Transform*>(m_Record.m_TargetObject)->RecalculateTransformType();
            return;
        }
        case kLegacyLocalRotation:
        case kLegacyLocalEuler:
        {
            // Starting from all zeros makes the first dot product 0, which is not negative, so the
            // first sample keeps its sign and sets the side for those that follow.
            Quaternionf sum(0.0f, 0.0f, 0.0f, 0.0f);
            for (size_t i = 0; i < count; ++i)
            {
                if (!sample(i, curve, time, weight))
                    continue;
                Quaternionf q = SampleRotation(curve, m_Kind, time);
                // q and -q are one rotation: add it on the side of the sum.
                if (Dot(q, sum) < 0.0f)
                    q = -q;
                sum = sum + q * weight;
            }
            *static_cast<Quaternionf*>(m_Record.m_TargetPtr) = NormalizedOrIdentity(sum);
            return;
        }
        default:
        {
            float value = 0.0f;
            for (size_t i = 0; i < count; ++i)
            {
                if (sample(i, curve, time, weight))
                    value += SampleFloat(curve, time) * weight;
            }
            SetLegacyFloatValue(m_Record, value);
            return;
        }
        }
    }
};

// The property target last written, told once its run of bound curves ends.
struct AwakeNotice
{
    // Only neighbouring records are merged: targets in the order A, A, B, A lead to notices for A,
    // B and A again. The last target stays pending until Flush, so every loop that calls Note has
    // to end with it.
    Object* m_Target = nullptr;

    void Note(const LegacyBoundCurve& record)
    {
        // Other kinds return without ending the current run, so a transform record between two
        // records of one component does not split its notice.
        if (!IsPropertyKindToAwake(KindOf(record)))
            return;
        if (m_Target != nullptr && m_Target != record.m_TargetObject)
            m_Target->AwakeAfterLoad(kAwakeDefault);
        m_Target = record.m_TargetObject;
    }
    void Flush()
    {
        if (m_Target != nullptr)
            m_Target->AwakeAfterLoad(kAwakeDefault);
        m_Target = nullptr;
    }
};
} // namespace

// One full sample. The steps depend on each other: validation may drop the bindings and mark them
// dirty, which the rebuild then repairs within the same call; sorting must precede the weights,
// which expect layers in order; additive states need the blended values already in the targets;
// and the transforms are notified once everything is written.
void Animation::SampleAndBlend()
{
    ValidateBoundTargets();
    if ((m_DirtyMask & AnimationState::kDirtyBindings) != 0)
        RebuildBindings();
    if ((m_DirtyMask & AnimationState::kDirtySort) != 0)
    {
        SortStates();
        m_DirtyMask &= ~AnimationState::kDirtySort;
        // Bit i of a record's mask stands for entry i of m_ActiveStates, so a new order makes the
        // masks meaningless. A count of 0 has PrepareActiveStates compute them again as soon as a
        // blend state is active.
        m_ActiveStateCount = 0;
    }
    // ClearBoundCurves leaves m_AnimatedTransforms as it was, so this return also keeps
    // NotifyAnimatedTransforms away from a list whose bindings are gone.
    if (m_BoundCurves.empty())
        return;
    // False means that the active states do not fit the 32-bit masks; the general path then
    // reaches the result without them.
    if (!PrepareActiveStates())
        BlendGeneral();
    else if (m_ActiveStateCount > 0)
        BlendMasked();
    BlendAdditive();
    NotifyAnimatedTransforms();
}

void Animation::ValidateBoundTargets()
{
    // Nothing freed since every target was last found alive: none can be gone.
    const uint64_t freed = GetObjectFreeCount();
    if (m_BoundTargetsVerifiedAt == freed)
        return;
    for (LegacyBoundCurve& record : m_BoundCurves)
    {
        // An unresolved record has no target whose life could be checked.
        if (KindOf(record) == kLegacyUnresolved)
            continue;
        if (!IsBoundObjectAlive(record.m_TargetObject, record.m_TargetInstanceID, record.m_VerifiedAtFreeCount))
        {
            // One dead target discards all records, not just its own. Returning before the count
            // is stored leaves the bindings marked as unverified.
            ClearBoundCurves();
            return;
        }
    }
    // Stores the count read before the loop, so an object freed in the meantime still shows up as
    // a difference next time.
    m_BoundTargetsVerifiedAt = freed;
}

void Animation::ClearBoundCurves()
{
    if (!m_BoundCurves.empty())
        m_BoundCurves = dynamic_array<LegacyBoundCurve>(kMemAnimation);
    m_BoundTargetsVerifiedAt = BoundProperty::kNeverVerified;
    // Clearing alone would leave the component without targets; this bit makes the next sample
    // bind again.
    m_DirtyMask |= AnimationState::kDirtyBindings;
}

void Animation::RegisterClipCurves(LegacyBindingMap& map, AnimationClip& clip)
{
    // Curves without keys are registered too. BindStateCurves later stores nothing for them, so
    // such a curve can account for a record that this clip never drives.
    ForEachClipCurve(clip, [&](const LegacyBindingKey& key, void*, CurveType, int) { map.Insert(key); });
}

void Animation::BindStateCurves(const LegacyBindingMap& map, AnimationState& state)
{
    // Slot n of the table belongs to record n of m_BoundCurves. At least one slot is allocated, so
    // the request is never for zero bytes.
    const size_t slots = std::max<size_t>(map.GetKeyCount(), 1);
    auto** table = static_cast<void**>(NUVRA_MALLOC(kMemAnimation, slots * sizeof(void*)));
    // The allocation is uninitialised, and a null slot is how the blend passes learn that a state
    // does not animate a target.
    std::fill(table, table + slots, nullptr);
    // Handed over before the clip is looked at, so a state without a clip also gets a table, with
    // every slot null. The local pointer is still used to fill it.
    state.SetOwnedCurveTable(table);
    if (AnimationClip* clip = state.GetClip())
    {
        ForEachClipCurve(*clip, [&](const LegacyBindingKey& key, void* curve, CurveType type, int keyCount) {
            // Additive blending reads key 0 as its reference, so a curve without keys must never
            // reach the table.
            if (keyCount == 0)
                return;
            const LegacyBindingKey* stored = map.Find(key);
            if (stored == nullptr)
                return;
            // A float curve named like a transform field (or the other way
            // round) must not be sampled as the other type.
            const LegacyBoundCurve& record = m_BoundCurves[static_cast<size_t>(stored->index)];
            // If two curves of a clip lead to the same slot, the one visited later wins. A curve
            // of the wrong type leaves the slot as it is.
            if (CurveFitsKind(type, KindOf(record)))
                table[stored->index] = curve;
        });
    }
}

void Animation::RebuildBindings()
{
    LegacyBindingMap map;
    GameObject* gameObject = GetGameObjectPtr();
    Transform* root = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
    TypeTreeCache* typeTrees = TypeTreeCache::Get();
    if (root != nullptr && typeTrees != nullptr)
    {
        // All clips are registered before any table is built, because the table size and the slot
        // indices come from the finished map.
        for (AnimationState* state : m_States)
        {
            if (AnimationClip* clip = state->GetClip())
                RegisterClipCurves(map, *clip);
        }
        m_BoundCurves.clear();
        // Must fill m_BoundCurves in the order of the map's key indices, since BindStateCurves
        // uses a key's index to pick its record.
        BindLegacyCurves(*typeTrees, map, *root, m_BoundCurves, m_AnimatedTransforms, m_AnimatedTransformParts);
        // The records are new, so an earlier verification says nothing about their targets.
        m_BoundTargetsVerifiedAt = BoundProperty::kNeverVerified;
        for (AnimationState* state : m_States)
            BindStateCurves(map, *state);
    }
    // The new records have no state masks yet; resetting the count gets them computed for the next
    // active blend states.
    m_ActiveStateCount = 0;
    m_DirtyMask &= ~AnimationState::kDirtyBindings;
}

bool Animation::PrepareActiveStates()
{
    // Collects the contributing blend states in sorted order and gives each a bit in the records'
    // masks. Additive states are left out because BlendAdditive handles them separately. True
    // means that BlendMasked can be used.
    int32_t count = 0;
    bool changed = false;
    size_t lastStored = 0;
    for (size_t i = 0; i < m_States.size(); ++i)
    {
        AnimationState* state = m_States[i];
        if (!state->ContributesToSample() || state->GetBlendMode() != AnimationState::kBlend)
            continue;
        // A 33rd candidate has no bit left in the mask.
        if (count == kMaxActiveStates)
            return false;
        changed = changed || m_ActiveStates[count] != state;
        m_ActiveStates[count++] = state;
        lastStored = i;
    }
    // A full cache followed by any other state (candidate or not) takes the general path.
    if (count == kMaxActiveStates && lastStored + 1 < m_States.size())
        return false;
    if (!changed && count == m_ActiveStateCount)
        return true;
    m_ActiveStateCount = count;
    for (LegacyBoundCurve& record : m_BoundCurves)
    {
        // The record's position is also its slot in every state's curve table.
        const size_t slot = static_cast<size_t>(&record - m_BoundCurves.data());
        uint32_t mask = 0;
        for (int32_t i = 0; i < count; ++i)
        {
            // If states 0 and 2 have a curve for this slot, the mask becomes binary 101. The shift
            // stays below 32 because kMaxActiveStates equals the width of the mask; raising that
            // limit needs a wider mask type.
            if (m_ActiveStates[i]->GetCurveTable() != nullptr && m_ActiveStates[i]->GetCurveTable()[slot] != nullptr)
                mask |= 1u << i;
        }
        record.m_StateMask = mask;
    }
    return true;
}

void Animation::BlendMasked()
{
    const size_t count = static_cast<size_t>(m_ActiveStateCount);
    // Fixed arrays on the stack suffice, as PrepareActiveStates never accepts more than
    // kMaxActiveStates.
    float weights[kMaxActiveStates] = {};
    bool contributes[kMaxActiveStates] = {};
    float groupSums[kMaxActiveStates];
    int32_t groupOf[kMaxActiveStates];
    float groupScales[kMaxActiveStates];
    const WeightScratch scratch{groupSums, groupOf, groupScales};
    // What each cached state samples from, read once for all targets.
    void** tables[kMaxActiveStates];
    float times[kMaxActiveStates];
    for (size_t i = 0; i < count; ++i)
    {
        tables[i] = m_ActiveStates[i]->GetCurveTable();
        times[i] = m_ActiveStates[i]->GetWrappedTime();
    }
    uint32_t weightsMask = 0;
    bool weightsValid = false;
    AwakeNotice notice;
    for (size_t slot = 0; slot < m_BoundCurves.size(); ++slot)
    {
        LegacyBoundCurve& record = m_BoundCurves[slot];
        const uint32_t mask = record.m_StateMask;
        const uint32_t kind = KindOf(record);
        // No active blend state has a curve for this target, so it keeps its present value.
        if (mask == 0 || kind == kLegacyUnresolved)
            continue;
        // Within one pass the weights depend only on which states take part, so neighbouring
        // records with the same mask share one computation. A skeleton driven throughout by the
        // same clips may need it just once.
        if (!weightsValid || mask != weightsMask)
        {
            for (size_t i = 0; i < count; ++i)
                contributes[i] = (mask & (1u << i)) != 0;
            ComputeLayeredWeights(m_ActiveStates, count, contributes, weights, scratch);
            weightsMask = mask;
            weightsValid = true;
        }
        switch (kind)
        {
        case kLegacyLocalPosition:
        case kLegacyLocalScale:
        {
            Vector3f value(0.0f, 0.0f, 0.0f);
            // Visits the set bits from the lowest up: for binary 101 the first round yields state
            // 0 and leaves 100, the second yields state 2 and leaves 0. The loop condition also
            // keeps __builtin_ctz from seeing 0, for which its result is undefined.
            for (uint32_t bits = mask; bits != 0; bits &= bits - 1)
            {
                const int i = __builtin_ctz(bits);
                value = value + SampleVector3(tables[i][slot], times[i]) * weights[i];
            }
            *static_cast<Vector3f*>(record.m_TargetPtr) = value;
            if (kind == kLegacyLocalScale)
                static_cast<Transform*>(record.m_TargetObject)->RecalculateTransformType();
            break;
        }
        case kLegacyLocalRotation:
        case kLegacyLocalEuler:
        {
            // Kept in four scalars: the sum stays in registers between samples.
            float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
            for (uint32_t bits = mask; bits != 0; bits &= bits - 1)
            {
                const int i = __builtin_ctz(bits);
                Quaternionf q;
                SampleRotation(tables[i][slot], kind, times[i], q);
                // q and -q are one rotation: add it on the side of the sum.
                const float dot = q.x * x + q.y * y + q.z * z + q.w * w;
                // Negating the weight has the same effect as negating the quaternion. Two states
                // at 0.5 that hold q and -q then add up to q; without the flip they would cancel
                // to zero.
                const float factor = dot < 0.0f ? -weights[i] : weights[i];
                x += q.x * factor;
                y += q.y * factor;
                z += q.z * factor;
                w += q.w * factor;
            }
            *static_cast<Quaternionf*>(record.m_TargetPtr) = NormalizedOrIdentity(Quaternionf(x, y, z, w));
            break;
        }
        default:
        {
            float value = 0.0f;
            for (uint32_t bits = mask; bits != 0; bits &= bits - 1)
            {
                const int i = __builtin_ctz(bits);
                value += SampleFloat(tables[i][slot], times[i]) * weights[i];
            }
            SetLegacyFloatValue(record, value);
            // Noted after the write, so the component already holds the new value when it is told.
            notice.Note(record);
            break;
        }
        }
    }
    notice.Flush();
}

void Animation::BlendGeneral()
{
    // Goes through all states for each record and computes the weights anew each time. That costs
    // more than the masked path but sets no limit on the number of states.
    const size_t count = m_States.size();
    ScratchArray<float> weights(count);
    ScratchArray<bool> contributes(count);
    ScratchArray<float> groupSums(count);
    ScratchArray<int32_t> groupOf(count);
    ScratchArray<float> groupScales(count);
    const WeightScratch scratch{groupSums.data(), groupOf.data(), groupScales.data()};
    AwakeNotice notice;
    for (size_t slot = 0; slot < m_BoundCurves.size(); ++slot)
    {
        LegacyBoundCurve& record = m_BoundCurves[slot];
        const uint32_t kind = KindOf(record);
        if (kind == kLegacyUnresolved)
            continue;
        bool any = false;
        for (size_t i = 0; i < count; ++i)
        {
            const AnimationState& state = *m_States[i];
            // Applies the same conditions that PrepareActiveStates and the masks express together:
            // active, of blend mode, and with a curve for this slot.
            contributes[i] = state.ContributesToSample() && state.GetBlendMode() == AnimationState::kBlend &&
                             state.GetCurveTable() != nullptr && state.GetCurveTable()[slot] != nullptr;
            any = any || contributes[i];
        }
        ComputeLayeredWeights(m_States.data(), count, contributes.data(), weights.data(), scratch);
        bool takesPart = false;
        for (size_t i = 0; i < count; ++i)
            takesPart = takesPart || (contributes[i] && weights[i] > AnimationState::kMinBlendWeight);
        // Without any state of real weight the target is left alone; writing would set it to zero
        // or to the identity rotation.
        if (!any || !takesPart)
            continue;
        // The lambda repeats the weight test, so states whose share is negligible are not even
        // sampled.
        BlendWriter{record, kind}.Write(count, [&](size_t i, void*& curve, float& time, float& weight) {
            if (!contributes[i] || !(weights[i] > AnimationState::kMinBlendWeight))
                return false;
            curve = m_States[i]->GetCurveTable()[slot];
            time = m_States[i]->GetWrappedTime();
            weight = weights[i];
            return true;
        });
        notice.Note(record);
    }
    notice.Flush();
}

void Animation::BlendAdditive()
{
    // Sized for the case that every state is additive; only the first count entries are set.
    ScratchArray<AnimationState*> additive(m_States.size());
    size_t count = 0;
    for (AnimationState* state : m_States)
    {
        if (state->GetBlendMode() == AnimationState::kAdditive && state->ContributesToSample())
            additive[count++] = state;
    }
    if (count == 0)
        return;
    for (size_t slot = 0; slot < m_BoundCurves.size(); ++slot)
    {
        LegacyBoundCurve& record = m_BoundCurves[slot];
        const uint32_t kind = KindOf(record);
        // Only the transform kinds take additive states; floats and other properties are left out.
        // The range test relies on the position, scale, rotation and Euler kinds being
        // consecutive, and the else branch below treats whatever is neither position nor scale as
        // a rotation.
        if (kind < kLegacyLocalPosition || kind > kLegacyLocalEuler)
            continue;
        bool any = false;
        if (kind == kLegacyLocalPosition || kind == kLegacyLocalScale)
        {
            Vector3f value = *static_cast<Vector3f*>(record.m_TargetPtr);
            for (size_t i = 0; i < count; ++i)
            {
                void* curve = additive[i]->GetCurveTable() != nullptr ? additive[i]->GetCurveTable()[slot] : nullptr;
                if (curve == nullptr)
                    continue;
                // Additive weights are neither normalised nor shared between layers, just clamped
                // to 0..1, so several states can each add their full offset.
                const float factor = std::min(std::max(additive[i]->GetWeight(), 0.0f), 1.0f);
                const Vector3f reference = static_cast<AnimationCurveVec3*>(curve)->GetKey(0).value;
                // Adds the distance from the first key, not the sampled value: with a first key of
                // 1, a sample of 3 and a weight of 0.5 the target moves by 1. At the pose of the
                // first key the state adds nothing.
                value = value + (SampleVector3(curve, additive[i]->GetWrappedTime()) - reference) * factor;
                any = true;
            }
            if (!any)
                continue;
            *static_cast<Vector3f*>(record.m_TargetPtr) = value;
            if (kind == kLegacyLocalScale)
                static_cast<Transform*>(record.m_TargetObject)->RecalculateTransformType();
        }
        else
        {
            Quaternionf rotation = *static_cast<Quaternionf*>(record.m_TargetPtr);
            for (size_t i = 0; i < count; ++i)
            {
                void* curve = additive[i]->GetCurveTable() != nullptr ? additive[i]->GetCurveTable()[slot] : nullptr;
                if (curve == nullptr)
                    continue;
                const float f = std::min(std::max(additive[i]->GetWeight(), 0.0f), 1.0f);
                const Quaternionf sample = SampleRotation(curve, kind, additive[i]->GetWrappedTime());
                // The turn that leads from the first key to the sample. For unit quaternions the
                // conjugate is the inverse.
                Quaternionf d = Conjugate(ReferenceRotation(curve, kind)) * sample;
                // q and -q are the same turn, but the step below moves from the identity, whose w
                // is 1; a negative w would take it the long way round.
                if (d.w < 0.0f)
                    d = -d;
                // Blends from the identity to d and normalises: f = 0 gives no turn, f = 1 the
                // whole of d. For 90 degrees about x, d is (0.707, 0, 0, 0.707); f = 0.5 gives
                // (0.354, 0, 0, 0.854), normalised to (0.383, 0, 0, 0.924), which is 45 degrees.
                d = NormalizedOrIdentity(Quaternionf(d.x * f, d.y * f, d.z * f, (d.w - 1.0f) * f + 1.0f));
                // Multiplied on the right, so the offset turns about the axes of the pose reached
                // so far. Rotations do not commute, so the order of the additive states affects
                // the result.
                rotation = rotation * d;
                any = true;
            }
            // Normalising again removes the length error that repeated products build up.
            if (any)
                *static_cast<Quaternionf*>(record.m_TargetPtr) = NormalizedOrIdentity(rotation);
        }
    }
}

void Animation::NotifyAnimatedTransforms()
{
    // One mask serves all animated transforms, so each hears of the same parts whichever of them
    // its own curves drive. The physics bit is added only when the component animates physics.
    const uint32_t mask = m_AnimatedTransformParts | (m_AnimatePhysics ? kTransformChangeAnimatePhysics : 0u);
    for (Transform* transform : m_AnimatedTransforms)
        transform->SendTransformChanged(mask);
}
} // namespace Nuvra
