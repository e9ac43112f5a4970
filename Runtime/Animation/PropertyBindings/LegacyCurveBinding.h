#pragma once
// Legacy curve binding: resolves every key of a LegacyBindingMap against
// the legacy Animation component's hierarchy into a LegacyBoundCurve that
// says where the value goes and how, and writes floats through such
// records. Transforms (kinds 1-4) are written by the legacy animation
// itself; fields, game objects, lights and renderer material properties
// through SetLegacyFloatValue.
//
//   dynamic_array<LegacyBoundCurve> curves(kMemAnimation);
//   dynamic_array<Transform*> animated(kMemAnimation);
//   uint32_t parts = 0;
//   BindLegacyCurves(TypeTreeCache::Get(), map, root, curves, animated, parts);
//   SetLegacyFloatValue(curves[index], 0.5f);
//
// Nothing here logs: a key that does not resolve keeps a cleared record
// (kind 0), which every writer skips. Main thread only.

#include "Runtime/Animation/PropertyBindings/LegacyBindingMap.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/AnimationBinding.h"

#include <cstdint>
#include <map>

namespace Nuvra
{
class Object;
class Transform;
class TypeTree;

// Bits 0-3 of LegacyBoundCurve::m_TargetType.
enum LegacyTargetKind : uint32_t
{
    kLegacyUnresolved = 0,
    kLegacyLocalPosition = 1,
    kLegacyLocalRotation = 2,
    kLegacyLocalScale = 3,
    kLegacyLocalEuler = 4,
    kLegacyFloat = 5,
    kLegacyBool = 6,
    kLegacyBlendShape = 7,
    kLegacyGameObjectActive = 8,
    kLegacyGenericProperty = 9,
    kLegacyMaterialReference = 10,
    kLegacySpriteReference = 11,
    kLegacyMaterialFloat = 12,
    kLegacyMaterialVector = 13,
    kLegacyMaterialScaleOffset = 14,
};
constexpr uint32_t kLegacyKindMask = 0xF;
// Material kinds keep the shader property ID in bits 4-27, the component in 28-31.
constexpr uint32_t kLegacyPropertyShift = 4;
constexpr uint32_t kLegacyPropertyMask = 0x00FFFFFF;
constexpr uint32_t kLegacyComponentShift = 28;

// The animated-parts bits of transforms.
constexpr uint32_t kLegacyAnimatesPosition = 1;
constexpr uint32_t kLegacyAnimatesRotation = 2;
constexpr uint32_t kLegacyAnimatesScale = 8;

struct LegacyBoundCurve
{
    int32_t m_TargetInstanceID = 0;
    // The target value's address, or for material kinds the material index.
    void* m_TargetPtr = nullptr;
    uint32_t m_TargetType = kLegacyUnresolved;
    // Owned by the legacy animation's states; never touched here.
    uint32_t m_StateMask = 0;
    Object* m_TargetObject = nullptr;
    // Light properties bound through the generic binding.
    BoundProperty m_GenericTarget;
    // The object free count when the target was last known alive.
    uint64_t m_VerifiedAtFreeCount = BoundProperty::kNeverVerified;
};

// Type trees by class ID, generated from the first target bound under each
// class ID and kept until clean-up (script trees depend on the script and
// are never kept). Made at the runtime's start-up.
class TypeTreeCache
{
public:
    // The process-wide cache; null before start-up and after clean-up.
    static TypeTreeCache* Get();
    static void Create();
    static void Destroy();

    TypeTreeCache() = default;
    ~TypeTreeCache();
    TypeTreeCache(const TypeTreeCache&) = delete;
    TypeTreeCache& operator=(const TypeTreeCache&) = delete;

    const TypeTree* Find(int32_t classID) const;
    // Takes ownership of tree (label TypeTree).
    void Insert(int32_t classID, TypeTree* tree);
    size_t GetCount() const { return m_Trees.size(); }

private:
    std::map<int32_t, TypeTree*> m_Trees;
};

// Compares a type-tree name with a text: names of the common string table
// only as the same entry, other texts by content, null by pointer.
bool IsSameTypeName(const char* name, const char* text);

void BindLegacyCurves(TypeTreeCache& typeTreeCache, const LegacyBindingMap& map, Transform& root,
                      dynamic_array<LegacyBoundCurve>& boundCurves, dynamic_array<Transform*>& animatedTransforms,
                      uint32_t& animatedParts);

// Where attribute of target (of the key's class) lives: true with address
// and type set; a type of kLegacyGenericProperty passed in stays as it is.
bool ResolveLegacyTarget(TypeTreeCache& typeTreeCache, int32_t classID, Object& target, const char* attribute,
                         void*& address, uint32_t& type);

// Writes value through record; true when written. A target destroyed since
// binding is skipped.
bool SetLegacyFloatValue(LegacyBoundCurve& record, float value);
} // namespace Nuvra
