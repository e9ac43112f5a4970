/*
 * Merges the curve bindings of a set of clips into one list of value slots and records, for each
 * clip, which of its curves feeds which slot. MergeClip collects the bindings in a BindingUnion
 * and notes whether each is constant or animated. The union is then sorted and every entry gets an
 * index within its kind, after which MapClipCurves fills the per-clip tables. All clips have to be
 * merged before the sort, and all indices given before the mapping. The results come from the
 * caller's allocator and go back through DestroyAnimationSetBindings.
 */
#include "Runtime/Animation/AnimationSetBindings.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Motivo/NameIdTable.h"
#include "Runtime/Animation/Motivo/ValueArrayOperations.h"
#include "Runtime/Animation/PropertyBindings/PropertyBindingCache.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Nuvra
{
using namespace Motivo;
using Motivo::memory::Allocator;

namespace
{
// Value kinds of a union entry. Object references are kept in the integer
// slots of the value array.
enum EntryType : uint32_t
{
    kEntryFloat = kFloatValueType,
    kEntryReference = kIntValueType,
    kEntryPosition = kPositionValueType,
    kEntryRotation = kQuaternionValueType,
    kEntryScale = kScaleValueType,
    // Marks an entry that got no slot. The other kinds reuse the value type numbers of the value
    // array.
    kEntryNone = 10,
};

// How a binding stands across the clips seen so far.
enum EntryState : uint32_t
{
    // The numbers matter: BindingValueOrder puts the higher state first, so animated must stay
    // above constant.
    kStateNotSeen = 0,
    kStateConstant = 2,
    kStateAnimated = 3,
};

// One distinct binding of all clips. m_Type and m_Index are set only after the sort, and an index
// of -1 means the binding has no slot.
struct UnionEntry
{
    // Copied from the first clip that has the binding. For a rotation, that clip's form,
    // quaternion or Euler, is therefore the one the result lists.
    GenericBinding m_Binding;
    uint32_t m_Type = kEntryNone;
    int32_t m_Index = -1;
    uint32_t m_State = kStateNotSeen;
    // Room for the longest transform value, a quaternion. Meaningful only while m_State is
    // kStateConstant.
    float m_Constant[4] = {};
};

bool IsTransformBinding(const GenericBinding& binding)
{
    return binding.classID == ClassIDs::Transform;
}

bool IsRotationAttribute(uint32_t attribute)
{
    return attribute == GenericBinding::kRotation || attribute == GenericBinding::kEulerRotation;
}

// Rotation and Euler rotation share one slot, so they hash and sort alike.
uint32_t FoldedAttribute(uint32_t attribute)
{
    return attribute == GenericBinding::kEulerRotation ? GenericBinding::kRotation : attribute;
}

bool IsMuscleBinding(const GenericBinding& binding)
{
    return binding.classID == ClassIDs::Animator &&
           binding.customType == PropertyBindingCache::kAnimatorMuscleCustomType;
}

// The union: entries in the order first seen, found through an
// open-addressing table of entry numbers (power-of-two size, grown when
// half full, probe steps 1, 2, 3 ...).
class BindingUnion
{
public:
    // The bucket count must be a power of two, because hashes are reduced with a mask of count
    // minus one. Doubling keeps it so.
    static constexpr size_t kMinimumBuckets = 32;
    static constexpr int32_t kEmpty = -1;

    BindingUnion() { ResetBuckets(kMinimumBuckets); }

    // The returned reference holds only until the next insertion, which may move the entries.
    UnionEntry& FindOrInsert(const GenericBinding& binding)
    {
        if (UnionEntry* found = Find(binding))
            return *found;
        // Keeps at least half of the buckets empty. With 32 buckets the 16th entry still fits, as
        // 16 * 2 is not above 32, and the 17th grows the table to 64.
        if ((m_Entries.size() + 1) * 2 > m_Buckets.size())
        {
            ResetBuckets(m_Buckets.size() * 2);
            // Stored entries are already distinct, so they are placed again by number without
            // being compared.
            for (size_t i = 0; i < m_Entries.size(); ++i)
                Place(int32_t(i));
        }
        UnionEntry& entry = m_Entries.emplace_back();
        entry.m_Binding = binding;
        Place(int32_t(m_Entries.size() - 1));
        return entry;
    }

    // Null when the binding is not in the union. The search ends at the first empty bucket, and
    // the load limit in FindOrInsert guarantees there is one.
    UnionEntry* Find(const GenericBinding& binding)
    {
        const size_t mask = m_Buckets.size() - 1;
        size_t bucket = Hash(binding) & mask;
        for (size_t step = 1;; ++step)
        {
            const int32_t index = m_Buckets[bucket];
            if (index == kEmpty)
                return nullptr;
            if (IsSameBinding(m_Entries[size_t(index)].m_Binding, binding))
                return &m_Entries[size_t(index)];
            // The growing step visits buckets 0, 1, 3, 6, 10 and so on from the home bucket. With
            // a power-of-two size this reaches every bucket.
            bucket = (bucket + step) & mask;
        }
    }

    dynamic_array<UnionEntry>& Entries() { return m_Entries; }

private:
    static uint32_t Hash(const GenericBinding& binding)
    {
        // May use only fields that are equal whenever IsSameBinding says two bindings are the
        // same. Bindings that differ just in class, script, reference flag or custom type share a
        // hash and are told apart by the comparison.
        return binding.path ^ (FoldedAttribute(binding.attribute) * 65537u);
    }

    void ResetBuckets(size_t count)
    {
        m_Buckets.clear();
        m_Buckets.resize(count);
        std::fill(m_Buckets.begin(), m_Buckets.end(), kEmpty);
    }

    // Must probe in exactly the same steps as Find, or a stored entry could not be found again.
    void Place(int32_t index)
    {
        const size_t mask = m_Buckets.size() - 1;
        size_t bucket = Hash(m_Entries[size_t(index)].m_Binding) & mask;
        for (size_t step = 1; m_Buckets[bucket] != kEmpty; ++step)
            bucket = (bucket + step) & mask;
        m_Buckets[bucket] = index;
    }

    dynamic_array<UnionEntry> m_Entries{kMemTempAlloc};
    // Entry numbers rather than pointers, so they stay valid when m_Entries grows.
    dynamic_array<int32_t> m_Buckets{kMemTempAlloc};
};

// The order of the value slots: animated before constant; transforms
// first, by kind (position, rotation, scale) and path; the others by class,
// reference flag, custom type, path, script and attribute.
bool BindingValueOrder(const UnionEntry& a, const UnionEntry& b)
{
    // State comes before everything else, which leaves the animated transforms as one run ahead of
    // the constant ones. The count of animated transforms relies on that.
    if (a.m_State != b.m_State)
        return a.m_State > b.m_State;
    const GenericBinding& x = a.m_Binding;
    const GenericBinding& y = b.m_Binding;
    const bool xTransform = IsTransformBinding(x);
    if (xTransform != IsTransformBinding(y))
        return xTransform;
    if (xTransform)
    {
        auto rank = [](uint32_t attribute)
        {
            switch (attribute)
            {
            case GenericBinding::kPosition:
                return 0;
            case GenericBinding::kRotation:
            case GenericBinding::kEulerRotation:
                return 1;
            case GenericBinding::kScale:
                return 2;
            default:
                return 3;
            }
        };
        // Quaternion and Euler rotations have the same rank, so they mix in one run ordered by
        // path.
        if (rank(x.attribute) != rank(y.attribute))
            return rank(x.attribute) < rank(y.attribute);
        return x.path < y.path;
    }
    if (x.classID != y.classID)
        return x.classID < y.classID;
    if (x.isPPtrCurve != y.isPPtrCurve)
        return x.isPPtrCurve < y.isPPtrCurve;
    if (x.customType != y.customType)
        return x.customType < y.customType;
    if (x.path != y.path)
        return x.path < y.path;
    if (x.script.GetInstanceID() != y.script.GetInstanceID())
        return x.script.GetInstanceID() < y.script.GetInstanceID();
    return FoldedAttribute(x.attribute) < FoldedAttribute(y.attribute);
}

// A clip that takes part: it exists and has a muscle clip.
struct ClipSource
{
    const ClipMuscleConstant* m_Muscle = nullptr;
    const Clip* m_Curves = nullptr;
    const dynamic_array<GenericBinding>* m_Bindings = nullptr;
};

// The entry's constant floats at curve s, when the clip stores them there.
bool ReadConstant(const Clip& curves, uint32_t s, uint32_t n, float* out)
{
    // Curves are numbered streamed first, then dense, then constant. With 10 streamed and 5 dense
    // curves the constants start at 15, so a three-float value at curve 17 is read from constant
    // positions 2 to 4. The sum is 64-bit so that it cannot wrap.
    const uint64_t k0 = uint64_t(curves.m_StreamedClip.curveCount) + curves.m_DenseClip.m_CurveCount;
    // The whole value must lie among the constants. One that starts earlier or runs past their end
    // is reported as not constant.
    if (s < k0 || s - k0 + n > curves.m_ConstantClip.data.size())
        return false;
    std::memcpy(out, curves.m_ConstantClip.data.data() + (s - k0), n * sizeof(float));
    return true;
}

// Adds one clip to the union. A binding stays constant only while every clip that has it stores
// the same floats; once animated it never goes back. A clip without the binding does not change
// its state.
void MergeClip(BindingUnion& bindings, const ClipSource& clip)
{
    // First curve of the current binding. Bindings own consecutive curves in list order, so
    // position, quaternion and float bindings start at 0, 3 and 7.
    uint32_t s = 0;
    for (const GenericBinding& binding : *clip.m_Bindings)
    {
        const uint32_t n = GetTransformValueCount(binding);
        UnionEntry& entry = bindings.FindOrInsert(binding);
        float values[4];
        // A rotation held as a quaternion in one clip and as Euler angles in
        // another has no one constant value.
        const bool sameForm =
            entry.m_State == kStateNotSeen || entry.m_Binding.attribute == binding.attribute;
        if (IsTransformBinding(binding) && sameForm && ReadConstant(*clip.m_Curves, s, n, values))
        {
            if (entry.m_State == kStateNotSeen)
            {
                entry.m_State = kStateConstant;
                std::memcpy(entry.m_Constant, values, n * sizeof(float));
            }
            else if (entry.m_State == kStateConstant &&
                     std::memcmp(entry.m_Constant, values, n * sizeof(float)) != 0)
            {
                entry.m_State = kStateAnimated;
            }
        }
        else
        {
            // Every binding that is not a transform lands here, even if its curve is constant, so
            // only transforms ever have constant slots.
            entry.m_State = kStateAnimated;
        }
        s += n;
    }
}

// Copies the list byte by byte, so T must allow that. An empty list allocates nothing and gives
// null, which goes with a count of 0.
template <class T> T* CopyToAllocator(const dynamic_array<T>& list, Allocator& allocator)
{
    if (list.empty())
        return nullptr;
    void* memory = allocator.Allocate(list.size() * sizeof(T), alignof(T));
    std::memcpy(memory, list.data(), list.size() * sizeof(T));
    return static_cast<T*>(memory);
}

int16_t* NewCurveIndices(uint32_t count, Allocator& allocator)
{
    if (count == 0)
        return nullptr;
    auto* indices = static_cast<int16_t*>(allocator.Allocate(uint64_t(count) * sizeof(int16_t), 2));
    // -1 says that the clip has no curve for that slot.
    std::fill_n(indices, count, int16_t(-1));
    return indices;
}

// Number of slots of each kind; while slots are handed out, also the next free index of that kind.
struct ValueCounts
{
    uint32_t m_Position = 0;
    uint32_t m_Rotation = 0;
    uint32_t m_Scale = 0;
    uint32_t m_Float = 0;
    uint32_t m_Reference = 0;
};

// Fills one clip's tables, which are indexed by slot and hold the clip's first curve for that
// slot. The counts must be final, since they size the tables and every m_Index has to be below its
// count.
void MapClipCurves(BindingUnion& bindings, const ClipSource& clip, const ValueCounts& counts,
                   AnimationSetClip& record, Allocator& allocator)
{
    record.m_PositionCurveIndices = NewCurveIndices(counts.m_Position, allocator);
    record.m_QuaternionCurveIndices = NewCurveIndices(counts.m_Rotation, allocator);
    // Rotation slots have three tables of equal length. A clip fills either the quaternion entry
    // or the Euler entry and its order, and the others stay -1.
    record.m_EulerCurveIndices = NewCurveIndices(counts.m_Rotation, allocator);
    record.m_EulerOrders = NewCurveIndices(counts.m_Rotation, allocator);
    record.m_ScaleCurveIndices = NewCurveIndices(counts.m_Scale, allocator);
    record.m_FloatCurveIndices = NewCurveIndices(counts.m_Float, allocator);
    record.m_ReferenceCurveIndices = NewCurveIndices(counts.m_Reference, allocator);

    // A binding whose curves the clip does not have (more bindings than
    // curves) or that the 16-bit indices cannot name stays unmapped.
    const uint32_t curveCount = GetClipCurveCount(*clip.m_Curves);
    uint32_t s = 0;
    // One past the last curve that belongs to a binding animated in the union.
    uint32_t q = 0;
    for (const GenericBinding& binding : *clip.m_Bindings)
    {
        const uint32_t n = GetTransformValueCount(binding);
        const UnionEntry* entry = bindings.Find(binding);
        const bool mapped =
            uint64_t(s) + n <= curveCount && s <= uint32_t(std::numeric_limits<int16_t>::max());
        // An index below 0 belongs to a muscle or to a transform of unknown kind, neither of which
        // has a slot.
        if (entry != nullptr && mapped && entry->m_Index >= 0)
        {
            const int16_t curve = int16_t(s);
            const uint32_t index = uint32_t(entry->m_Index);
            switch (entry->m_Type)
            {
            case kEntryFloat:
                record.m_FloatCurveIndices[index] = curve;
                break;
            case kEntryReference:
                record.m_ReferenceCurveIndices[index] = curve;
                break;
            case kEntryPosition:
                record.m_PositionCurveIndices[index] = curve;
                break;
            case kEntryScale:
                record.m_ScaleCurveIndices[index] = curve;
                break;
            case kEntryRotation:
                // The clip's own binding is asked, not the entry's, because the entry keeps the
                // form of the first clip and this clip may use the other.
                if (binding.attribute == GenericBinding::kEulerRotation)
                {
                    record.m_EulerCurveIndices[index] = curve;
                    // The order is kept per clip, as clips that share the slot may differ in it. A
                    // customType of 12 is stored as 2.
                    record.m_EulerOrders[index] = int16_t(int32_t(binding.customType) - 10);
                }
                else
                {
                    record.m_QuaternionCurveIndices[index] = curve;
                }
                break;
            default:
                break;
            }
        }
        // Advances for unmapped bindings too, otherwise every later binding would point at the
        // wrong curves.
        s += n;
        if (entry != nullptr && entry->m_State == kStateAnimated)
            q = s;
    }
    // Constant curves behind the last animated one need no evaluation unless the muscle clip
    // refers to them. With q at 7 and a highest index of 9, ten curves are counted, limited to
    // those the clip has.
    uint32_t evaluated = q;
    for (int32_t curve : clip.m_Muscle->m_IndexArray)
    {
        if (curve >= 0)
            evaluated = std::max(evaluated, uint32_t(curve) + 1);
    }
    record.m_CurveCount = int32_t(std::min(evaluated, curveCount));
}

// m_Index counts within one kind, so the type has to pick the array before the index means
// anything.
void SetMaskFlag(ValueArrayMask& mask, const ValueConstant& value, bool flag)
{
    switch (value.m_Type)
    {
    case kFloatValueType:
        mask.m_FloatValues[value.m_Index] = flag;
        break;
    case kIntValueType:
        mask.m_IntValues[value.m_Index] = flag;
        break;
    case kPositionValueType:
        mask.m_PositionValues[value.m_Index] = flag;
        break;
    case kQuaternionValueType:
        mask.m_QuaternionValues[value.m_Index] = flag;
        break;
    case kScaleValueType:
        mask.m_ScaleValues[value.m_Index] = flag;
        break;
    default:
        break;
    }
}

// Decides for each layer which values it may write. It reads the set's value constant, so that
// must already be in place, and m_LayerCount must not exceed the controller's layers.
void BuildLayerMasks(const ControllerConstant& controller, AnimationSet& set, Allocator& allocator)
{
    const ValueArrayConstant& values = *set.m_ValueConstant;
    for (uint32_t i = 0; i < set.m_LayerCount; ++i)
    {
        ValueArrayMask* mask = CreateValueArrayMask(values, allocator);
        set.m_LayerMasks[i] = mask;
        const LayerConstant* layer = controller.m_LayerArray[i].Get();
        const SkeletonMask* skeletonMask = layer != nullptr ? layer->m_SkeletonMask.Get() : nullptr;
        const uint32_t elementCount = skeletonMask != nullptr ? skeletonMask->m_Data.size() : 0;
        for (const ValueConstant& value : values.m_ValueArray)
        {
            // Floats are included in every layer. A layer that is missing, has no skeleton mask or
            // has an empty one includes all values.
            bool included = elementCount == 0 || value.m_Type == kFloatValueType;
            for (uint32_t e = 0; !included && e < elementCount; ++e)
            {
                const SkeletonMaskElement& element = skeletonMask->m_Data[e];
                // A transform is included when an element with its path hash has a weight above 0;
                // one that is listed with weight 0 or not listed is left out. A value with ID 0 is
                // included by any element of positive weight.
                included = element.m_Weight > 0.0f && (element.m_PathHash == value.m_ID || value.m_ID == 0);
            }
            SetMaskFlag(*mask, value, included);
        }
    }
}
} // namespace

// Number of curves a binding takes up in a clip. Merging, mapping and the packing of constants all
// step by it, so they stay in line with each other.
uint32_t GetTransformValueCount(const GenericBinding& binding)
{
    if (!IsTransformBinding(binding))
        return 1;
    switch (binding.attribute)
    {
    case GenericBinding::kPosition:
    case GenericBinding::kScale:
    case GenericBinding::kEulerRotation:
        return 3;
    case GenericBinding::kRotation:
        return 4;
    default:
        return 1;
    }
}

// Custom type is left out of the comparison for two rotations, so Euler curves of different
// orders, and quaternion curves, for one path meet in one slot.
bool IsSameBinding(const GenericBinding& a, const GenericBinding& b)
{
    if (a.path != b.path || a.script.GetInstanceID() != b.script.GetInstanceID() || a.classID != b.classID ||
        a.isPPtrCurve != b.isPPtrCurve || FoldedAttribute(a.attribute) != FoldedAttribute(b.attribute))
        return false;
    return (IsRotationAttribute(a.attribute) && IsRotationAttribute(b.attribute)) ||
           a.customType == b.customType;
}

// Clips may be null or lack a muscle clip; such a clip keeps its record but adds no bindings.
// Without parameters the parameter count is 0 and no parameter is bound.
AnimationSetBindings* CreateAnimationSetBindings(const dynamic_array<AnimationClip*>& clips,
                                                 uint32_t layerCount, const ValueArrayConstant* parameters,
                                                 Allocator& allocator)
{
    const uint32_t clipCount = uint32_t(clips.size());
    const uint32_t parameterCount = parameters != nullptr ? parameters->m_ValueArray.size() : 0;
    AnimationSet* set = CreateAnimationSet(clipCount, layerCount, parameterCount, allocator);
    set->m_ReferenceStride = int32_t(sizeof(PPtr<Object>));
    static_assert(sizeof(PPtr<Object>) == sizeof(int32_t), "a reference table entry is one instance ID");

    // The clips that take part, and their records.
    dynamic_array<ClipSource> sources(kMemTempAlloc);
    sources.resize(clipCount);
    for (uint32_t j = 0; j < clipCount; ++j)
    {
        AnimationClip* clip = clips[j];
        const ClipMuscleConstant* muscle = clip != nullptr ? clip->GetMuscleClip() : nullptr;
        if (muscle == nullptr || muscle->m_Clip.IsNull())
            continue;
        AnimationClipBindingConstant& stored = clip->GetBindingConstant();
        sources[j] = ClipSource{muscle, muscle->m_Clip.Get(), &stored.genericBindings};
        AnimationSetClip& record = set->m_Clips[j];
        // The record points into the clip, for the muscle data as well as the reference mapping
        // below. The clip must outlive the set, and its mapping must not be resized meanwhile.
        record.m_Clip = muscle;
        record.m_ReferenceMapping = reinterpret_cast<const uint8_t*>(stored.pptrCurveMapping.data());
        record.m_ReferenceMappingCount = uint32_t(stored.pptrCurveMapping.size());
        // One clip with motion curves is enough to set the flag for the whole set.
        set->m_HasRootMotionCurves = set->m_HasRootMotionCurves || ClipHasMotionCurves(*muscle);
    }

    BindingUnion bindings;
    for (const ClipSource& source : sources)
    {
        if (source.m_Muscle != nullptr)
            MergeClip(bindings, source);
    }

    // Slots in their fixed order, one running index per kind.
    dynamic_array<UnionEntry>& entries = bindings.Entries();
    // Entry numbers are sorted instead of the entries, because the union's buckets refer to
    // entries by position and MapClipCurves still searches through them.
    dynamic_array<uint32_t> order(kMemTempAlloc);
    order.resize(entries.size());
    for (uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return BindingValueOrder(entries[a], entries[b]); });

    ValueCounts counts;
    dynamic_array<GenericBinding> floatBindings(kMemTempAlloc);
    dynamic_array<GenericBinding> referenceBindings(kMemTempAlloc);
    dynamic_array<TransformCurveBinding> transformBindings(kMemTempAlloc);
    dynamic_array<float> constantValues(kMemTempAlloc);
    uint64_t animatedTransforms = 0;
    // Walks the entries in slot order and gives each the next index of its kind. The lists filled
    // here are in that same order, so an entry's index is also its place among the bindings of its
    // kind.
    for (uint32_t position : order)
    {
        UnionEntry& entry = entries[position];
        const GenericBinding& binding = entry.m_Binding;
        if (IsTransformBinding(binding))
        {
            switch (binding.attribute)
            {
            case GenericBinding::kPosition:
                entry.m_Type = kEntryPosition;
                entry.m_Index = int32_t(counts.m_Position++);
                break;
            case GenericBinding::kRotation:
            case GenericBinding::kEulerRotation:
                entry.m_Type = kEntryRotation;
                entry.m_Index = int32_t(counts.m_Rotation++);
                break;
            case GenericBinding::kScale:
                entry.m_Type = kEntryScale;
                entry.m_Index = int32_t(counts.m_Scale++);
                break;
            // Transform curves of no known kind do not occur in clip data;
            // they get no slot.
            default:
                // The index stays -1, which makes MapClipCurves leave the curves alone while still
                // stepping over them.
                continue;
            }
            transformBindings.push_back(TransformCurveBinding{binding.path, binding.attribute});
            // Animated transforms come first, so the size at the last one is their count. Two
            // animated positions followed by a constant scale give 2 animated of 3 bindings, and
            // three constant floats.
            if (entry.m_State == kStateAnimated)
                animatedTransforms = transformBindings.size();
            else
            {
                // Constants are packed without gaps, three or four floats each, in the order of
                // the transform bindings after the animated ones. A reader finds a value by adding
                // up the sizes before it.
                for (uint32_t i = 0; i < GetTransformValueCount(binding); ++i)
                    constantValues.push_back(entry.m_Constant[i]);
            }
        }
        else if (IsMuscleBinding(binding))
        {
            // Humanoid muscles are not generic values.
            continue;
        }
        else if (binding.isPPtrCurve != 0)
        {
            entry.m_Type = kEntryReference;
            entry.m_Index = int32_t(counts.m_Reference++);
            referenceBindings.push_back(binding);
        }
        else
        {
            entry.m_Type = kEntryFloat;
            entry.m_Index = int32_t(counts.m_Float++);
            floatBindings.push_back(binding);
        }
    }

    for (uint32_t j = 0; j < clipCount; ++j)
    {
        if (sources[j].m_Muscle != nullptr)
            MapClipCurves(bindings, sources[j], counts, set->m_Clips[j], allocator);
    }

    // The value constant: floats, references, then transforms.
    const uint32_t valueCount =
        uint32_t(floatBindings.size() + referenceBindings.size() + transformBindings.size());
    // The type given here is only a start; each element is overwritten below with its own type, ID
    // and index.
    ValueArrayConstant* constant = CreateValueArrayConstant(kFloatValueType, valueCount, allocator);
    uint32_t v = 0;
    for (uint32_t i = 0; i < floatBindings.size(); ++i)
        constant->m_ValueArray[v++] = ValueConstant{floatBindings[i].attribute, 0, kFloatValueType, i};
    for (uint32_t i = 0; i < referenceBindings.size(); ++i)
        constant->m_ValueArray[v++] = ValueConstant{referenceBindings[i].attribute, 0, kIntValueType, i};
    // Counts each kind again from 0. The transform list was filled in slot order, so these indices
    // equal the m_Index values that the clip tables were built with.
    ValueCounts running;
    for (const TransformCurveBinding& transform : transformBindings)
    {
        switch (transform.m_Kind)
        {
        case GenericBinding::kPosition:
            constant->m_ValueArray[v++] =
                ValueConstant{transform.m_PathHash, 0, kPositionValueType, running.m_Position++};
            break;
        case GenericBinding::kScale:
            constant->m_ValueArray[v++] =
                ValueConstant{transform.m_PathHash, 0, kScaleValueType, running.m_Scale++};
            break;
        // Both rotation forms arrive here, since transforms of unknown kind never entered the
        // list.
        default:
            constant->m_ValueArray[v++] =
                ValueConstant{transform.m_PathHash, 0, kQuaternionValueType, running.m_Rotation++};
            break;
        }
    }
    set->m_ValueConstant = constant;

    // Animator parameter curves drive the parameter of their name.
    for (uint32_t i = 0; parameters != nullptr && i < floatBindings.size(); ++i)
    {
        // A float binding of another class is passed over, even if its attribute equals a
        // parameter's ID.
        if (floatBindings[i].classID != ClassIDs::Animator)
            continue;
        const int32_t parameter = FindValueIndex(parameters, floatBindings[i].attribute);
        // If several float bindings match one parameter, the last in slot order stays.
        if (parameter >= 0)
            set->m_ParameterBindingIndices[parameter] = int32_t(i);
    }

    const int32_t gravity = FindValueIndex(constant, GetNameId(kNameIdGravityWeight));
    // FindValueIndex gives a position among the values of all kinds, while the set keeps the index
    // within the value's own kind, so it is looked up in the value found. -1 means no clip has
    // such a curve.
    set->m_GravityWeightIndex =
        gravity >= 0 ? int32_t(constant->m_ValueArray[uint32_t(gravity)].m_Index) : -1;

    AnimationSetBindings* result = NewBlobRecord<AnimationSetBindings>(allocator);
    result->m_FloatBindingCount = floatBindings.size();
    result->m_FloatBindings = CopyToAllocator(floatBindings, allocator);
    result->m_ReferenceBindingCount = referenceBindings.size();
    result->m_ReferenceBindings = CopyToAllocator(referenceBindings, allocator);
    result->m_AnimatedTransformCount = animatedTransforms;
    result->m_TransformBindingCount = transformBindings.size();
    result->m_TransformBindings = CopyToAllocator(transformBindings, allocator);
    result->m_ConstantValueCount = constantValues.size();
    result->m_ConstantValues = CopyToAllocator(constantValues, allocator);
    // The result takes over the set, which is destroyed along with it.
    result->m_AnimationSet = set;
    return result;
}

// For clips without a controller: one layer, no parameters, and no layer masks built here.
AnimationSetBindings* CreateAnimationSetBindingsForClips(const dynamic_array<AnimationClip*>& clips,
                                                         Allocator& allocator)
{
    return CreateAnimationSetBindings(clips, 1, nullptr, allocator);
}

AnimationSetBindings* CreateAnimationSetBindingsForController(const ControllerConstant* controller,
                                                              const dynamic_array<PPtr<AnimationClip>>& clips,
                                                              Allocator& allocator)
{
    if (controller == nullptr)
        return nullptr;
    dynamic_array<AnimationClip*> resolved(kMemDynamicArray);
    resolved.reserve(clips.size());
    // A reference that does not resolve is kept as null, so that clip numbers still match the
    // controller's list.
    for (const PPtr<AnimationClip>& clip : clips)
        resolved.push_back(clip.Dereference());
    AnimationSetBindings* bindings = CreateAnimationSetBindings(resolved, controller->m_LayerArray.size(),
                                                                controller->m_Values.Get(), allocator);
    // Comes after the bindings are created, because the masks are sized and filled from the value
    // constant made there.
    BuildLayerMasks(*controller, *bindings->m_AnimationSet, allocator);
    return bindings;
}

// Must be given the allocator the bindings were created with. The record itself is freed last, as
// its pointers are read until then.
void DestroyAnimationSetBindings(AnimationSetBindings* bindings, Allocator& allocator)
{
    if (bindings == nullptr)
        return;
    allocator.Deallocate(bindings->m_FloatBindings);
    allocator.Deallocate(bindings->m_ReferenceBindings);
    allocator.Deallocate(bindings->m_TransformBindings);
    allocator.Deallocate(bindings->m_ConstantValues);
    DestroyAnimationSet(bindings->m_AnimationSet, allocator);
    allocator.Deallocate(bindings);
}
} // namespace Nuvra
