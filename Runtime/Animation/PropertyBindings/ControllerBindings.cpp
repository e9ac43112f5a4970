/*
 * Connects the curves of an animation set to a hierarchy's objects, records the values those
 * objects hold as defaults, and later writes evaluated value arrays back through the same records.
 * One creator targets live transforms. The other resolves transform curves to skeleton nodes,
 * takes defaults from the avatar's pose and makes no transform targets. Transform values are
 * stored per kind, so each walk over the bindings must count indices in the same order, even past
 * records without a target. A destroy callback clears records in place, and teardown unregisters
 * it before freeing them.
 */
#include "Runtime/Animation/PropertyBindings/ControllerBindings.h"

#include "Runtime/Animation/Motivo/ControllerMemory.h"
#include "Runtime/Animation/Motivo/PathHash.h"
#include "Runtime/Animation/Motivo/ValueArrayOperations.h"
#include "Runtime/Animation/Motivo/XformMath.h"
#include "Runtime/Animation/PropertyBindings/AnimatedTransformWrites.h"
#include "Runtime/Animation/PropertyBindings/AvatarTransformBindings.h"
#include "Runtime/Animation/PropertyBindings/BoundPropertyValues.h"
#include "Runtime/Animation/PropertyBindings/PropertyBindingCache.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectEventCallbacks.h"
#include "Runtime/Objects/Transform.h"

#include <cmath>

namespace Nuvra
{
using namespace Motivo;

namespace
{
// A constant transform value further than this from the scene's is kept.
constexpr float kConstantTolerance = 1e-5f;
constexpr float kDegreesPerRadian = 57.295776f;

// Value indices within each kind; rotations and Euler rotations share one.
struct KindCounters
{
    // Bindings of kinds position, rotation, position, Euler, scale get indices 0, 0, 1, 1, 0. A
    // caller must advance the counter for each binding in order, including those it then skips.
    int32_t m_Position = 0;
    int32_t m_Rotation = 0;
    int32_t m_Scale = 0;

    // The running index of kind, then advanced; -1 for an unknown kind.
    int32_t Next(uint32_t kind)
    {
        switch (kind)
        {
        case GenericBinding::kPosition: return m_Position++;
        case GenericBinding::kRotation:
        case GenericBinding::kEulerRotation: return m_Rotation++;
        case GenericBinding::kScale: return m_Scale++;
        default: return -1;
        }
    }
};

uint32_t ConstantFloatCount(uint32_t kind)
{
    // A quaternion takes four floats, while Euler angles, positions and scales take three. This
    // must agree with the number of floats DefaultFromTRS writes for the kind.
    return kind == GenericBinding::kRotation ? 4 : 3;
}

bool IsExactlyRectTransform(const Transform* transform)
{
    // Compares the class itself, so a class derived from it does not count. Null gives false.
    return transform != nullptr && transform->GetClassID() == ClassIDs::RectTransform;
}

// The first collected transform (and its entry) with the path hash.
const BindingTransform* FindByPath(const dynamic_array<BindingTransform>& list, uint32_t path)
{
    // The list is in pre-order, so of several transforms with one path the earliest is found.
    for (const BindingTransform& entry : list)
    {
        if (entry.m_PathHash == path)
            return &entry;
    }
    return nullptr;
}

// An index of -1 is not special here: it matches the first entry that stands for no node.
const BindingTransform* FindByIndex(const dynamic_array<BindingTransform>& list, int32_t index)
{
    for (const BindingTransform& entry : list)
    {
        if (entry.m_SkeletonIndex == index)
            return &entry;
    }
    return nullptr;
}

// A transform kind's default value as floats, in the layout the set keeps
// its constants in.
void DefaultFromTRS(uint32_t kind, const float4& t, const float4& q, const float4& s, float* out)
{
    switch (kind)
    {
    case GenericBinding::kPosition: out[0] = t.x; out[1] = t.y; out[2] = t.z; break;
    case GenericBinding::kRotation: out[0] = q.x; out[1] = q.y; out[2] = q.z; out[3] = q.w; break;
    case GenericBinding::kScale: out[0] = s.x; out[1] = s.y; out[2] = s.z; break;
    default:
    {
        // Angles come back in radians and the set keeps degrees, so 1.5708 becomes about 90.
        const Vector3f euler = QuaternionToEuler(Quaternionf(q.x, q.y, q.z, q.w), kRotationOrderZXY);
        out[0] = euler.x * kDegreesPerRadian;
        out[1] = euler.y * kDegreesPerRadian;
        out[2] = euler.z * kDegreesPerRadian;
        break;
    }
    }
}

// Bindings from the result on are dropped: constants equal to what the
// scene holds. A constant before the last differing one is kept even when
// it equals its default, so the kept values stay one leading run.
template <class DefaultOf>
uint64_t CountTransformBindingsToKeep(const AnimationSetBindings& set, DefaultOf defaultOf)
{
    // Animated bindings lead the array and are kept without a test, so the count starts after
    // them. With 3 animated bindings and 4 constants (indices 3 to 6), a difference at index 5
    // gives 6: bindings 3 and 4 stay although equal, and 6 is dropped.
    uint64_t keep = set.m_AnimatedTransformCount;
    uint64_t offset = 0;
    for (uint64_t i = set.m_AnimatedTransformCount; i < set.m_TransformBindingCount; ++i)
    {
        const uint32_t kind = set.m_TransformBindings[i].m_Kind;
        const uint32_t n = ConstantFloatCount(kind);
        float value[4];
        // A binding without a default to compare does not raise the count. It survives if a later
        // constant differs.
        if (defaultOf(i, value))
        {
            // Constants the set does not have cannot be compared: keep.
            if (offset + n > set.m_ConstantValueCount)
                keep = i + 1;
            else
            {
                for (uint32_t c = 0; c < n; ++c)
                {
                    // Rotations are compared by component, so a quaternion and its negation count
                    // as different although they turn alike. That keeps a binding more than
                    // strictly needed but changes no result.
                    if (std::fabs(value[c] - set.m_ConstantValues[offset + c]) > kConstantTolerance)
                        keep = i + 1;
                }
            }
        }
        // The constants are packed, so the offset moves on even when nothing was compared.
        // Constants of kinds position, rotation, position, scale start at 0, 3, 7 and 10.
        offset += n;
    }
    return keep;
}

BoundProperty* NewTargets(uint64_t count, memory::Allocator& allocator)
{
    // A count of 0 yields null, which is why teardown tests the arrays before freeing them.
    if (count == 0)
        return nullptr;
    BoundProperty* targets =
        static_cast<BoundProperty*>(allocator.Allocate(sizeof(BoundProperty) * count, alignof(BoundProperty)));
    // The allocator returns raw memory, so the records are constructed in place before anything
    // reads or assigns them.
    for (uint64_t i = 0; i < count; ++i)
        new (&targets[i]) BoundProperty();
    return targets;
}

void OnBoundObjectDestroyed(void* userData, Object* object, ObjectEventKind kind)
{
    if (kind != kObjectEventDestroyed)
        return;
    ControllerBindings& bindings = *static_cast<ControllerBindings*>(userData);
    // A transform target keeps its kind: the writers count value indices
    // by kind over every target, so a record without one would shift the
    // values of all later targets of that kind onto the wrong transforms.
    for (uint64_t i = 0; i < bindings.m_TransformTargetCount; ++i)
    {
        BoundProperty& target = bindings.m_TransformTargets[i];
        // The scan goes on after a match, since one transform may be the target of its position,
        // rotation and scale records at once.
        if (target.m_TargetObject == object)
        {
            const int32_t kind = target.m_BindType;
            target = BoundProperty();
            target.m_BindType = kind;
        }
    }
    // Float and reference values are addressed by record position rather than counted by kind, so
    // these records can be reset whole without shifting later ones.
    for (auto [targets, count] : {std::pair{bindings.m_FloatTargets, bindings.m_FloatTargetCount},
                                  std::pair{bindings.m_ReferenceTargets, bindings.m_ReferenceTargetCount}})
    {
        for (uint64_t i = 0; i < count; ++i)
        {
            if (targets[i].m_TargetObject == object)
                targets[i] = BoundProperty();
        }
    }
}

// Registration and teardown both go through this walk, so they cover the same records.
template <class Function> void ForEachTarget(ControllerBindings& bindings, Function function)
{
    for (uint64_t i = 0; i < bindings.m_TransformTargetCount; ++i)
        function(bindings.m_TransformTargets[i]);
    for (uint64_t i = 0; i < bindings.m_FloatTargetCount; ++i)
        function(bindings.m_FloatTargets[i]);
    for (uint64_t i = 0; i < bindings.m_ReferenceTargetCount; ++i)
        function(bindings.m_ReferenceTargets[i]);
}

void RegisterDestroyCallbacks(ControllerBindings& bindings)
{
    ForEachTarget(bindings, [&](BoundProperty& target) {
        // One object is often the target of several records. The check keeps it to a single
        // registration, and records without a target are passed over.
        if (target.m_TargetObject != nullptr &&
            !HasObjectEventCallback(target.m_TargetObject, &OnBoundObjectDestroyed, &bindings))
            AddObjectEventCallback(target.m_TargetObject, &OnBoundObjectDestroyed, &bindings);
    });
}

// Float and reference targets bound through the transform found for each.
template <class FindTransform>
void BindPropertyTargets(ControllerBindings& bindings, const AnimationSetBindings& set, FindTransform findTransform,
                         memory::Allocator& allocator)
{
    // Without a cache, or without a transform for a path, the record stays as constructed. It
    // still takes up its slot, so value i continues to belong to record i.
    PropertyBindingCache* cache = PropertyBindingCache::Get();
    bindings.m_FloatTargetCount = set.m_FloatBindingCount;
    bindings.m_FloatTargets = NewTargets(set.m_FloatBindingCount, allocator);
    for (uint64_t i = 0; i < set.m_FloatBindingCount; ++i)
    {
        Transform* transform = findTransform(set.m_FloatBindings[i]);
        if (transform != nullptr && cache != nullptr)
            cache->BindFloatProperty(set.m_FloatBindings[i], *transform, bindings.m_FloatTargets[i]);
    }
    bindings.m_ReferenceTargetCount = set.m_ReferenceBindingCount;
    bindings.m_ReferenceTargets = NewTargets(set.m_ReferenceBindingCount, allocator);
    for (uint64_t i = 0; i < set.m_ReferenceBindingCount; ++i)
    {
        Transform* transform = findTransform(set.m_ReferenceBindings[i]);
        if (transform != nullptr && cache != nullptr)
            cache->BindReferenceProperty(set.m_ReferenceBindings[i], *transform, bindings.m_ReferenceTargets[i]);
    }
}

BindingValues* MakeBindingValues(const AnimationSetBindings& set, const AvatarConstant& avatar,
                                 const ControllerConstant* controller, uint64_t kept, memory::Allocator& allocator)
{
    const AnimationSet* animationSet = set.m_AnimationSet;
    const ValueArrayConstant* setValues = animationSet != nullptr ? animationSet->m_ValueConstant : nullptr;
    // Static, so that a pointer kept to the empty array would stay valid after this call returns.
    static const ValueArrayConstant kNoValues;
    const ValueArrayConstant& values = setValues != nullptr ? *setValues : kNoValues;
    // Dropped transform bindings are taken off the set's value total. With 10 values, 6 transform
    // bindings and 4 kept, the count is 4 + 10 - 6 = 8.
    const uint64_t count = kept + values.m_ValueArray.size() - set.m_TransformBindingCount;
    return CreateBindingValues(controller, animationSet, values, uint32_t(count), avatar, allocator);
}

// Per kept transform binding, its skeleton node (-1 none): value slots of
// the node's position, rotation and scale.
template <class NodeOf> void MapSkeletonValueIndices(ControllerBindings& bindings, uint64_t kept,
                                                     const AnimationSetBindings& set, NodeOf nodeOf)
{
    BindingValues& values = *bindings.m_BindingValues;
    KindCounters counters;
    for (uint64_t i = 0; i < kept; ++i)
    {
        const uint32_t kind = set.m_TransformBindings[i].m_Kind;
        // Advanced before the skip test below. Otherwise a binding without a node would shift the
        // later indices of its kind.
        const int32_t index = counters.Next(kind);
        const int32_t node = nodeOf(i);
        // The cast follows the test for a negative node, and the count bounds the write into the
        // binding table.
        if (index < 0 || node < 0 || uint32_t(node) >= values.m_SkeletonBindingCount)
            continue;
        TransformBinding& binding = values.m_SkeletonBindings[node];
        // Position curves on nodes 2 and 5, in that order, give node 2 position index 0 and node 5
        // position index 1. If two bindings name the same node and kind, the later index stays.
        // Quaternion and Euler rotations fall to the last branch and share one field.
        if (kind == GenericBinding::kPosition)
            binding.m_PositionIndex = uint32_t(index);
        else if (kind == GenericBinding::kScale)
            binding.m_ScaleIndex = uint32_t(index);
        else
            binding.m_RotationIndex = uint32_t(index);
    }
}

// Float and reference defaults from the bound properties, then the
// parameters' defaults for values that drive a controller parameter.
void ReadPropertyDefaults(ControllerBindings& bindings)
{
    const BindingValues& binding = *bindings.m_BindingValues;
    ValueArray& defaults = *binding.m_DefaultValueArray;
    // Record and value share the index i, and the loop ends at the shorter of the two arrays.
    for (uint64_t i = 0; i < bindings.m_FloatTargetCount && i < defaults.m_FloatCount; ++i)
    {
        // An unbound record leaves the default that the array already holds.
        if (bindings.m_FloatTargets[i].m_BindType != BoundProperty::kBindUnbound)
            defaults.m_FloatValues[uint32_t(i)] = GetBoundFloatValue(bindings.m_FloatTargets[i]);
    }
    for (uint64_t i = 0; i < bindings.m_ReferenceTargetCount && i < defaults.m_IntCount; ++i)
    {
        if (bindings.m_ReferenceTargets[i].m_BindType != BoundProperty::kBindUnbound)
            defaults.m_IntValues[uint32_t(i)] = GetBoundReferenceValue(bindings.m_ReferenceTargets[i]);
    }
    const ControllerConstant* controller = binding.m_ControllerConstant;
    const AnimationSet* set = binding.m_AnimationSet;
    // The copy reads the parameter indices in step with the controller's values, so it is done
    // when the tables exist and both counts agree. Otherwise the defaults read above stand.
    if (controller == nullptr || set == nullptr || controller->m_Values.IsNull() ||
        controller->m_DefaultValues.IsNull() || set->m_ParameterBindingIndices == nullptr ||
        set->m_ParameterCount != controller->m_Values->m_ValueArray.size())
        return;
    // Comes after the property reads, so that a parameter's default replaces the scene's value
    // where both supply one.
    CopyParameterDefaults(*controller->m_Values, *controller->m_DefaultValues, *binding.m_ValueConstant, defaults,
                          set->m_ParameterBindingIndices);
}

// The unit rotations of a value array, normalised four at a time as a
// write walks its rotation indices upwards; each is the single form's
// result, so a transform gets the same bits either way.
class NormalizedRotations
{
public:
    // Keeps a reference, so the array must outlive this object. Its rotations must not change
    // during use either, or a cached block would be stale.
    explicit NormalizedRotations(const ValueArray& values) : m_Values(values) {}

    MathSimd::Float4 At(uint32_t index)
    {
        // Rounds down to a multiple of four: index 6 lies in block 4, lane 2. The caller has
        // already checked the index against the rotation count.
        const uint32_t block = index & ~3u;
        // A last block with fewer than four rotations takes the single form, as loading it whole
        // would read past the array. With 10 rotations, indices 8 and 9 go this way because 8 + 4
        // exceeds 10. The sum is made in 64 bits, so it cannot wrap.
        if (uint64_t(block) + 4 > m_Values.m_QuaternionCount)
            return QuaternionNormalizeOrIdentity(m_Values.m_QuaternionValues[index].Get());
        // One block is cached. Any order of indices gives correct results, but ascending order
        // does the four-wide work once per block.
        if (block != m_Block)
        {
            for (uint32_t lane = 0; lane < 4; ++lane)
                m_Four[lane] = m_Values.m_QuaternionValues[block + lane].Get();
            QuaternionNormalizeOrIdentity4(m_Four);
            m_Block = block;
        }
        return m_Four[index - block];
    }

private:
    // Not a multiple of four, so it cannot equal a real block and the first lookup always loads.
    static constexpr uint32_t kNoBlock = ~0u;
    const ValueArray& m_Values;
    uint32_t m_Block = kNoBlock;
    MathSimd::Float4 m_Four[4];
};

// The template flag selects the setters at compile time, which keeps that choice out of the loop
// over all targets. Both forms take the same values.
template <bool kChangeTested> void WriteTransform(Transform& transform, uint32_t kind, const ValueArray& values,
                                                  int32_t index, NormalizedRotations* rotations = nullptr)
{
    switch (kind)
    {
    case GenericBinding::kPosition:
    {
        // The cast also rejects a negative index, since -1 becomes 4294967295. A transform without
        // a value keeps what it has.
        if (uint32_t(index) >= values.m_PositionCount)
            return;
        const float4& p = values.m_PositionValues[uint32_t(index)];
        if constexpr (kChangeTested)
            transform.SetLocalPositionSilently(Vector3f(p.x, p.y, p.z));
        else
            StoreAnimatedLocalPosition(transform, Vector3f(p.x, p.y, p.z));
        return;
    }
    // Both rotation kinds read quaternions from the same array. By this point an Euler curve's
    // value is expected in quaternion form, not as angles.
    case GenericBinding::kRotation:
    case GenericBinding::kEulerRotation:
    {
        if (uint32_t(index) >= values.m_QuaternionCount)
            return;
        // Root writes pass no cache, since they need a single rotation.
        const float4 q(rotations != nullptr
                           ? rotations->At(uint32_t(index))
                           : QuaternionNormalizeOrIdentity(values.m_QuaternionValues[uint32_t(index)].Get()));
        if constexpr (kChangeTested)
            transform.SetLocalRotationSilently(Quaternionf(q.x, q.y, q.z, q.w));
        else
            StoreAnimatedLocalRotation(transform, Quaternionf(q.x, q.y, q.z, q.w));
        return;
    }
    case GenericBinding::kScale:
    {
        if (uint32_t(index) >= values.m_ScaleCount)
            return;
        const float4& s = values.m_ScaleValues[uint32_t(index)];
        if constexpr (kChangeTested)
            transform.SetLocalScaleSilently(Vector3f(s.x, s.y, s.z));
        else
            StoreAnimatedLocalScale(transform, Vector3f(s.x, s.y, s.z));
        return;
    }
    default: return;
    }
}

// Takes the choice of setters at run time for the root's single writes. A negative index means the
// root has no binding of this kind.
void WriteTransform(bool changeTested, Transform& transform, uint32_t kind, const ValueArray& values, int32_t index)
{
    if (index < 0)
        return;
    if (changeTested)
        WriteTransform<true>(transform, kind, values, index);
    else
        WriteTransform<false>(transform, kind, values, index);
}

// Runs of consecutive changes to one object end in one awake call.
class PendingAwake
{
public:
    void Changed(Object* object)
    {
        // Changes to A, A, B, A make three calls, for A, B and A: a run is merged, but an object
        // that returns later is awakened again. Keeping an object's records next to each other
        // saves calls.
        if (object != m_Pending && m_Pending != nullptr)
            SendAwakeFromAnimation(*m_Pending);
        m_Pending = object;
    }
    // Sends the last run, which no later change would flush. It fires when the owner's scope ends,
    // after the final write.
    ~PendingAwake()
    {
        if (m_Pending != nullptr)
            SendAwakeFromAnimation(*m_Pending);
    }

private:
    Object* m_Pending = nullptr;
};
} // namespace

ControllerBindings* CreateControllerBindings(const AnimationSetBindings& set, Transform& root,
                                             const AvatarConstant& avatar, const ControllerConstant* controller,
                                             bool allowConstantDropping, memory::Allocator& allocator)
{
    dynamic_array<BindingTransform> list(kMemTempAlloc);
    // The entries carry skeleton nodes, which the human bone test and the node mapping below both
    // use.
    CollectBindingTransforms(root, kEmptyPathState, list, avatar, true);

    // The target of every transform binding; human bones of a humanoid are
    // the humanoid pose's, never a generic curve's.
    const uint64_t bindingCount = set.m_TransformBindingCount;
    // Holds pointers into list, so list must not grow from here on.
    dynamic_array<const BindingTransform*> targets(kMemTempAlloc);
    targets.resize(bindingCount);
    const bool humanoid = IsHumanoid(avatar);
    const BlobArray<int32_t>& toHuman = avatar.m_HumanSkeletonReverseIndexArray;
    for (uint64_t i = 0; i < bindingCount; ++i)
    {
        const BindingTransform* entry = FindByPath(list, set.m_TransformBindings[i].m_PathHash);
        // A human bone loses its target, but its binding keeps its place in the order. The bounds
        // test covers an avatar whose reverse table is shorter than its skeleton.
        if (entry != nullptr && humanoid && entry->m_SkeletonIndex >= 0 &&
            uint32_t(entry->m_SkeletonIndex) < toHuman.size() && toHuman[uint32_t(entry->m_SkeletonIndex)] != -1)
            entry = nullptr;
        targets[i] = entry;
    }

    uint64_t kept = bindingCount;
    if (allowConstantDropping)
    {
        // Compares the trailing constants with what the scene's transforms hold at this moment. A
        // binding without a target, human bones included, has nothing to compare.
        kept = CountTransformBindingsToKeep(set, [&](uint64_t i, float* out) {
            if (targets[i] == nullptr)
                return false;
            const Transform& t = *targets[i]->m_Transform;
            const Vector3f& p = t.GetLocalPosition();
            const Quaternionf& q = t.GetLocalRotation();
            const Vector3f& s = t.GetLocalScale();
            DefaultFromTRS(set.m_TransformBindings[i].m_Kind, float4(p.x, p.y, p.z, 0.0f), float4(q.x, q.y, q.z, q.w),
                           float4(s.x, s.y, s.z, 1.0f), out);
            return true;
        });
    }

    ControllerBindings* bindings = NewBlobRecord<ControllerBindings>(allocator);
    // Set when no constant binding survived, so that the kept bindings are exactly the animated
    // ones. With 5 animated bindings of 8, keeping 5 gives 1 and keeping 6 gives 0. A set without
    // constants gives 1 when dropping is allowed.
    bindings->m_LimitClipCurves = allowConstantDropping && kept == set.m_AnimatedTransformCount ? 1 : 0;
    bindings->m_TransformTargetCount = kept;
    bindings->m_TransformTargets = NewTargets(kept, allocator);
    // The root counts even if no curve targets it, because this flag also selects the setters used
    // for the root.
    bindings->m_HasRectTransform = IsExactlyRectTransform(&root) ? 1 : 0;
    KindCounters counters;
    for (uint64_t i = 0; i < kept; ++i)
    {
        const uint32_t kind = set.m_TransformBindings[i].m_Kind;
        BoundProperty& target = bindings->m_TransformTargets[i];
        // The kind is stored before the target is known, because the writers count by it even when
        // the record has no transform.
        target.m_BindType = int32_t(kind);
        const int32_t index = counters.Next(kind);
        Transform* transform = targets[i] != nullptr ? targets[i]->m_Transform : nullptr;
        target.m_TargetObject = transform;
        if (transform == nullptr)
            continue;
        target.m_TargetInstanceID = transform->GetInstanceID();
        if (IsExactlyRectTransform(transform))
            bindings->m_HasRectTransform = 1;
        // Any bound transform reports both position and rotation, whatever its curve animates.
        // Scale is added when a scale curve has a target.
        bindings->m_TransformChangeMask |= kTransformChangePosition | kTransformChangeRotation;
        if (kind == GenericBinding::kScale)
            bindings->m_TransformChangeMask |= kTransformChangeScale;
        // Remembers where the root's values lie, so that SetRootTransformValues can write them
        // without walking all targets.
        if (transform == &root)
        {
            if (kind == GenericBinding::kPosition)
                bindings->m_RootPositionIndex = index;
            else if (kind == GenericBinding::kScale)
                bindings->m_RootScaleIndex = index;
            else
                bindings->m_RootRotationIndex = index;
        }
    }

    // Searches the whole hierarchy rather than the filtered targets, so a property on a human
    // bone's object can still be bound.
    BindPropertyTargets(*bindings, set, [&](const GenericBinding& binding) -> Transform* {
        const BindingTransform* entry = FindByPath(list, binding.path);
        return entry != nullptr ? entry->m_Transform : nullptr;
    }, allocator);
    // Has to exist before the index mapping and the defaults, which both write into it.
    bindings->m_BindingValues = MakeBindingValues(set, avatar, controller, kept, allocator);
    MapSkeletonValueIndices(*bindings, kept, set,
                            [&](uint64_t i) { return targets[i] != nullptr ? targets[i]->m_SkeletonIndex : -1; });
    // Runs once all three target arrays are filled, as it registers for the objects found in them.
    RegisterDestroyCallbacks(*bindings);

    // Defaults: what the bound transforms hold now.
    ValueArray& defaults = *bindings->m_BindingValues->m_DefaultValueArray;
    // A second walk over the same kept records in the same order, so it arrives at the indices
    // assigned above.
    KindCounters defaultCounters;
    for (uint64_t i = 0; i < kept; ++i)
    {
        const BoundProperty& target = bindings->m_TransformTargets[i];
        // Advanced before the null test, to stay in step with records that have no target. An
        // unknown kind's -1 turns into a huge index and matches no branch below.
        const uint32_t index = uint32_t(defaultCounters.Next(uint32_t(target.m_BindType)));
        const Transform* t = static_cast<const Transform*>(target.m_TargetObject);
        if (t == nullptr)
            continue;
        const Vector3f& p = t->GetLocalPosition();
        const Quaternionf& q = t->GetLocalRotation();
        const Vector3f& s = t->GetLocalScale();
        // The unused fourth component is 0 for positions and 1 for scales, the same as in the
        // comparison values above.
        if (target.m_BindType == int32_t(GenericBinding::kPosition) && index < defaults.m_PositionCount)
            defaults.m_PositionValues[index] = float4(p.x, p.y, p.z, 0.0f);
        else if (target.m_BindType == int32_t(GenericBinding::kScale) && index < defaults.m_ScaleCount)
            defaults.m_ScaleValues[index] = float4(s.x, s.y, s.z, 1.0f);
        else if ((target.m_BindType == int32_t(GenericBinding::kRotation) ||
                  target.m_BindType == int32_t(GenericBinding::kEulerRotation)) &&
                 index < defaults.m_QuaternionCount)
            defaults.m_QuaternionValues[index] = float4(q.x, q.y, q.z, q.w);
    }
    ReadPropertyDefaults(*bindings);
    return bindings;
}

ControllerBindings* CreateOptimizedControllerBindings(const AnimationSetBindings& set, Transform& root,
                                                      const AvatarConstant& avatar,
                                                      const ControllerConstant* controller,
                                                      const AvatarTransformBindings& avatarBindings,
                                                      bool allowConstantDropping, memory::Allocator& allocator)
{
    dynamic_array<BindingTransform> list(kMemTempAlloc);
    // Here an entry's index is its position in the avatar's name list. Matching it against
    // skeleton nodes further down relies on entry i of that list naming node i.
    CollectBindingTransforms(root, kEmptyPathState, list, avatar, false);

    const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    const SkeletonPose* pose = avatar.m_AvatarSkeletonPose.Get();
    const uint32_t nodeCount = AvatarSkeletonNodeCount(avatar);
    // Kept apart from the node count, because the pose is a separate asset table and may be
    // shorter than the skeleton.
    const uint32_t poseCount = pose != nullptr ? pose->m_X.size() : 0;
    auto nodeOfPath = [&](uint32_t path) { return skeleton != nullptr ? SkeletonFindNode(*skeleton, path) : -1; };

    uint64_t kept = set.m_TransformBindingCount;
    if (allowConstantDropping)
    {
        // The reference is the avatar's stored pose rather than the scene, since curves in this
        // variant animate nodes and not transforms.
        kept = CountTransformBindingsToKeep(set, [&](uint64_t i, float* out) {
            const int32_t node = nodeOfPath(set.m_TransformBindings[i].m_PathHash);
            if (node < 0 || uint32_t(node) >= poseCount)
                return false;
            const xform& x = pose->m_X[uint32_t(node)];
            DefaultFromTRS(set.m_TransformBindings[i].m_Kind, x.t, x.q, x.s, out);
            return true;
        });
    }

    // No transform targets are made here, so SetTransformValues has nothing to walk for such a
    // record. The transform curves act through the skeleton indices mapped below.
    ControllerBindings* bindings = NewBlobRecord<ControllerBindings>(allocator);
    bindings->m_LimitClipCurves = allowConstantDropping && kept == set.m_AnimatedTransformCount ? 1 : 0;

    // Scale is written to a node that a scale curve animates and to the
    // nodes below it, except to human bones, which the humanoid pose owns.
    dynamic_array<uint8_t> scaled(kMemTempAlloc);
    scaled.resize(nodeCount);
    // Covers all bindings and not just the kept ones, so a scale constant that was dropped still
    // marks its node.
    for (uint64_t i = 0; i < set.m_TransformBindingCount; ++i)
    {
        if (set.m_TransformBindings[i].m_Kind != GenericBinding::kScale)
            continue;
        const int32_t node = nodeOfPath(set.m_TransformBindings[i].m_PathHash);
        if (node >= 0 && uint32_t(node) < nodeCount)
            scaled[uint32_t(node)] = 1;
    }
    const bool humanoid = IsHumanoid(avatar);
    const BlobArray<int32_t>& toHuman = avatar.m_HumanSkeletonReverseIndexArray;
    // One forward pass is enough if parents come before children, as a parent's flag is then final
    // when its child reads it. Node 0 has no parent and keeps its own mark. In a chain 0, 1, 2, 3
    // with scale on 1 and a human bone at 2, node 1 stays marked and 2 is cleared. Node 3 then
    // inherits nothing and is marked only by a curve of its own.
    for (uint32_t node = 1; node < nodeCount; ++node)
    {
        const int32_t parent = SkeletonParent(*skeleton, int32_t(node));
        if (humanoid && node < toHuman.size() && toHuman[node] != -1)
            scaled[node] = 0;
        else if (parent >= 0 && scaled[uint32_t(parent)] == 1)
            scaled[node] = 1;
    }
    // The flags run parallel to the exposed transforms of avatarBindings, so they match that
    // record alone and must be rebuilt along with it.
    bindings->m_ExposedScaleFlagCount = avatarBindings.m_ExposedTransformCount;
    bindings->m_ExposedScaleFlags = memory::NewZeroedArray<uint8_t>(avatarBindings.m_ExposedTransformCount, allocator);
    for (uint64_t j = 0; j < avatarBindings.m_ExposedTransformCount; ++j)
    {
        // Uses the child's own node, not its driving node. A child kept just for its mesh's root
        // bone has index -1 and gets flag 0.
        const int32_t node = avatarBindings.m_ExposedTransforms[j].m_SkeletonIndex;
        bindings->m_ExposedScaleFlags[j] = node >= 0 && uint32_t(node) < nodeCount ? scaled[uint32_t(node)] : 0;
    }

    // A path that names no node looks for a transform whose index is -1
    // as well, so it binds to the first transform that is no node. Stored
    // content may rely on that, so it stays.
    BindPropertyTargets(*bindings, set, [&](const GenericBinding& binding) -> Transform* {
        const BindingTransform* entry = FindByIndex(list, nodeOfPath(binding.path));
        return entry != nullptr ? entry->m_Transform : nullptr;
    }, allocator);
    bindings->m_BindingValues = MakeBindingValues(set, avatar, controller, kept, allocator);
    MapSkeletonValueIndices(*bindings, kept, set,
                            [&](uint64_t i) { return nodeOfPath(set.m_TransformBindings[i].m_PathHash); });
    RegisterDestroyCallbacks(*bindings);

    // The conversion goes through the skeleton's nodes, so it needs a pose at least as long. When
    // a condition fails, the transform defaults stay as CreateBindingValues left them.
    if (skeleton != nullptr && pose != nullptr && poseCount >= nodeCount &&
        bindings->m_BindingValues->m_SkeletonBindings != nullptr)
        SkeletonPoseToValueArray(*skeleton, *pose, bindings->m_BindingValues->m_SkeletonBindings,
                                 *bindings->m_BindingValues->m_DefaultValueArray);
    // Reads live objects, because float and reference targets are bound to real transforms in this
    // variant too.
    ReadPropertyDefaults(*bindings);
    return bindings;
}

void DestroyControllerBindings(ControllerBindings* bindings, memory::Allocator& allocator)
{
    if (bindings == nullptr)
        return;
    // Comes first, because the callback holds the record's address and the targets are read from
    // arrays freed below. Targets cleared by a destroyed object are passed over.
    ForEachTarget(*bindings, [&](BoundProperty& target) {
        if (target.m_TargetObject != nullptr)
            RemoveObjectEventCallback(target.m_TargetObject, &OnBoundObjectDestroyed, bindings);
    });
    DestroyBindingValues(bindings->m_BindingValues, allocator);
    for (BoundProperty* targets : {bindings->m_ReferenceTargets, bindings->m_TransformTargets, bindings->m_FloatTargets})
    {
        if (targets != nullptr)
            allocator.Deallocate(targets);
    }
    if (bindings->m_ExposedScaleFlags != nullptr)
        allocator.Deallocate(bindings->m_ExposedScaleFlags);
    allocator.Deallocate(bindings);
}

void SetGenericFloatValues(const ControllerBindings& bindings, const ValueArray& values)
{
    // Declared outside the loop so that a run can span records. Its destructor sends the last
    // awake when the function returns.
    PendingAwake pending;
    for (uint64_t i = 0; i < bindings.m_FloatTargetCount && i < values.m_FloatCount; ++i)
    {
        const BoundProperty& target = bindings.m_FloatTargets[i];
        if (target.m_BindType == BoundProperty::kBindUnbound)
            continue;
        // False covers an unchanged value, a dead target and the kinds that report no change, and
        // none of these gets an awake call.
        if (!SetBoundFloatValue(target, values.m_FloatValues[uint32_t(i)]))
            continue;
        // A rect transform's animated layout fields move it.
        if (IsDerivedFrom(target.m_TargetObject->GetClassID(), ClassIDs::RectTransform))
            static_cast<Transform*>(target.m_TargetObject)->AddPendingChangeBits(kTransformChangePosition);
        // The write above succeeded, so the target was alive and could be dereferenced. The change
        // bits are left pending, as nothing here dispatches them.
        pending.Changed(target.m_TargetObject);
    }
}

void SetGenericReferenceValues(const ControllerBindings& bindings, const ValueArray& values)
{
    PendingAwake pending;
    // Reference values are instance IDs and travel in the integer array, with record i taking
    // value i.
    for (uint64_t i = 0; i < bindings.m_ReferenceTargetCount && i < values.m_IntCount; ++i)
    {
        const BoundProperty& target = bindings.m_ReferenceTargets[i];
        if (target.m_BindType == BoundProperty::kBindUnbound)
            continue;
        if (SetBoundReferenceValue(target, values.m_IntValues[uint32_t(i)]))
            pending.Changed(target.m_TargetObject);
    }
}

namespace
{
template <bool kChangeTested>
void WriteTransformTargets(const ControllerBindings& bindings, const ValueArray& values, const Transform* skip)
{
    KindCounters counters;
    // The indices rise along this walk, so each full block of four rotations is normalised once.
    NormalizedRotations rotations(values);
    for (uint64_t i = 0; i < bindings.m_TransformTargetCount; ++i)
    {
        const BoundProperty& target = bindings.m_TransformTargets[i];
        const uint32_t kind = uint32_t(target.m_BindType);
        // Counted before the skip test. If the first position target is the skipped transform, the
        // second must still read position 1, not 0.
        const int32_t index = counters.Next(kind);
        Transform* transform = static_cast<Transform*>(target.m_TargetObject);
        if (transform == nullptr || transform == skip || index < 0)
            continue;
        WriteTransform<kChangeTested>(*transform, kind, values, index, &rotations);
    }
}
} // namespace

void SetTransformValues(const ControllerBindings& bindings, const ValueArray& values, const Transform* skip)
{
    // Decided once per call for all targets: a single rect transform among them moves the whole
    // walk to the change-testing setters. A null skip leaves nothing out, and pending changes are
    // not sent from here.
    if (bindings.m_HasRectTransform != 0)
        WriteTransformTargets<true>(bindings, values, skip);
    else
        WriteTransformTargets<false>(bindings, values, skip);
}

bool HasRootTransformValues(const ControllerBindings& bindings, bool rootMotionApplied)
{
    // Scale counts even when root motion was applied, since SetRootTransformValues writes it in
    // that case too. A root with just a position curve gives true without root motion and false
    // with it.
    if (bindings.m_RootScaleIndex != -1)
        return true;
    return !rootMotionApplied && (bindings.m_RootPositionIndex != -1 || bindings.m_RootRotationIndex != -1);
}

void SetRootTransformValues(const ControllerBindings& bindings, const ValueArray& values, Transform& root,
                            bool rootMotionApplied)
{
    const bool changeTested = bindings.m_HasRectTransform != 0;
    // Root motion has already moved the root, so writing the curve's position and rotation would
    // overwrite that movement.
    if (!rootMotionApplied)
    {
        WriteTransform(changeTested, root, GenericBinding::kPosition, values, bindings.m_RootPositionIndex);
        // The plain rotation kind serves Euler curves as well, because both kinds share one index
        // and one array.
        WriteTransform(changeTested, root, GenericBinding::kRotation, values, bindings.m_RootRotationIndex);
    }
    WriteTransform(changeTested, root, GenericBinding::kScale, values, bindings.m_RootScaleIndex);
    // Sent after all the writes, so position, rotation and scale go out together. It is called
    // even if no value was written here.
    root.SendPendingChanges();
}
} // namespace Nuvra
