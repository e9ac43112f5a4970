/*
 * Turns the text keys of legacy animation curves into records that can be written without any
 * further name lookup. Binding walks the key map, finds each key's transform and target object,
 * and resolves the attribute to a kind plus an address, a material index or a generic binding.
 * Field offsets come from type trees, which a process-wide cache keeps by class ID. Writing a
 * float then checks that the target still lives and switches on the kind packed into the record.
 * Binding also reports which transforms and which of their parts are animated.
 */
#include "Runtime/Animation/PropertyBindings/LegacyCurveBinding.h"

#include "Runtime/Animation/PropertyBindings/BoundPropertyValues.h"
#include "Runtime/Animation/PropertyBindings/ObjectTypeTree.h"
#include "Runtime/Animation/PropertyBindings/PropertyBindingCache.h"
#include "Runtime/Animation/PropertyBindings/PropertyLayout.h"
#include "Runtime/Core/Callbacks/InitCleanupRegistry.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/SharedNameTable.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GenericBinding.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/ScriptBehaviour.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>

namespace Nuvra
{
namespace
{
constexpr int32_t kGameObjectClassID = 1;
constexpr int32_t kTransformClassID = 4;
constexpr int32_t kMaterialClassID = 21;
constexpr int32_t kRendererClassID = 25;
constexpr int32_t kLightClassID = 108;
constexpr int32_t kSkinnedMeshRendererClassID = 137;

// Owned here and null before startup and after cleanup, so callers of Get must expect null outside
// that span.
TypeTreeCache* s_TypeTreeCache = nullptr;

void CreateAtStartup(void*)
{
    TypeTreeCache::Create();
}

void DestroyAtCleanup(void*)
{
    TypeTreeCache::Destroy();
}

InitCleanupRegistration s_TypeTreeCacheRegistration(&CreateAtStartup, &DestroyAtCleanup, 0, nullptr);

bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Packs kind, property ID and component into one word without masking, so the ID must already have
// passed PackableShaderPropertyID. The component has to be the topmost field, because
// SetLegacyFloatValue reads it back with a shift alone.
uint32_t PackLegacyType(uint32_t kind, int32_t propertyID, uint32_t component)
{
    return kind | (static_cast<uint32_t>(propertyID) << kLegacyPropertyShift) | (component << kLegacyComponentShift);
}

// The shader property ID of name when it fits the packed type; IDs beyond
// 24 bits would be cut into another property's ID, so they are refused.
bool PackableShaderPropertyID(const std::string& name, int32_t& id)
{
    id = GetShaderPropertyId(name.c_str());
    return id >= 0 && static_cast<uint32_t>(id) <= kLegacyPropertyMask;
}

// A material attribute: "[index]." prefix optional, then a property name
// and an optional component suffix.
bool ResolveMaterialAttribute(const char* attribute, void*& address, uint32_t& type)
{
    long index = 0;
    const char* property = attribute;
    if (attribute[0] == '[')
    {
        // An opening bracket without a dot after it cannot name a property. The dot is searched
        // for before the suffix, so the one that ends the index is not mistaken for the start of a
        // component.
        const char* dot = std::strchr(attribute + 1, '.');
        if (dot == nullptr)
            return false;
        index = std::strtol(attribute + 1, nullptr, 10);
        property = dot + 1;
    }
    address = reinterpret_cast<void*>(static_cast<intptr_t>(index));
    const char* suffix = std::strchr(property, '.');
    int32_t id = kShaderPropertyNone;
    if (suffix == nullptr)
    {
        if (!PackableShaderPropertyID(property, id))
            return false;
        type = PackLegacyType(kLegacyMaterialFloat, id, 0);
        return true;
    }
    if (!PackableShaderPropertyID(std::string(property, static_cast<size_t>(suffix - property)), id))
        return false;
    const char letter = suffix[1];
    // Scale and offset share one four-part value, and the attribute's last letter picks the axis:
    // "_MainTex.scale.x" is component 0 and "_MainTex.scale.y" 1, while "_MainTex.offset.x" is 2
    // and "_MainTex.offset.y" 3.
    const char last = attribute[std::strlen(attribute) - 1];
    uint32_t component = 0;
    uint32_t kind = kLegacyMaterialVector;
    switch (letter)
    {
    case 'x': component = 0; break;
    case 'y': component = 1; break;
    case 'z': component = 2; break;
    case 'w': component = 3; break;
    case 'r':
        // "r" alone: a longer word starting with r names no component.
        if (suffix[2] != '\0')
        {
            address = nullptr;
            type = kLegacyUnresolved;
            return false;
        }
        component = 0;
        break;
    case 'g': component = 1; break;
    case 'b': component = 2; break;
    case 'a': component = 3; break;
    case 'o':
        kind = kLegacyMaterialScaleOffset;
        component = last == 'x' ? 2 : 3;
        break;
    case 's':
        kind = kLegacyMaterialScaleOffset;
        component = last == 'x' ? 0 : 1;
        break;
    default:
        address = nullptr;
        type = kLegacyUnresolved;
        return false;
    }
    type = PackLegacyType(kind, id, component);
    return true;
}

// Maps a field's serialized type to a kind by name. A UInt8 counts as a bool only when its node is
// flagged so; other types, plain integers included, stay unresolved and the curve is not bound.
uint32_t FieldKind(const TypeTree& tree, TypeTreeIterator node)
{
    const TypeTreeNode& data = node.GetNode();
    const char* typeName = node.GetTypeName();
    if (IsSameTypeName(typeName, "float"))
        return kLegacyFloat;
    if (IsSameTypeName(typeName, "bool"))
        return kLegacyBool;
    if (IsSameTypeName(typeName, "UInt8") && (data.m_MetaFlags & kMetaTreatAsBool) != 0)
        return kLegacyBool;
    if (IsSameTypeName(typeName, "PPtr<Material>"))
        return kLegacyMaterialReference;
    if (IsSameTypeName(typeName, "PPtr<Sprite>"))
        return kLegacySpriteReference;
    return kLegacyUnresolved;
}

// Finds a serialized field by path in the class's type tree and turns its byte offset into an
// address inside the live target. Outputs are reset first, so each failure leaves a null address
// and kLegacyUnresolved.
bool ResolveField(TypeTreeCache& typeTreeCache, int32_t classID, Object& target, const char* attribute,
                  void*& address, uint32_t& type)
{
    address = nullptr;
    type = kLegacyUnresolved;
    const TypeTree* tree = typeTreeCache.Find(classID);
    TypeTree* generated = nullptr;
    if (tree == nullptr)
    {
        // On a cache miss the tree is generated from the target itself. It has to outlive node,
        // which reads from it, so it is handed over or deleted only after address and type are
        // set.
        generated = NUVRA_NEW(TypeTree, kMemTypeTree)(kMemTypeTree);
        GenerateObjectTypeTree(target, *generated);
        tree = generated;
    }
    const TypeTreeIterator node = FindChildByPath(tree->Root(), attribute);
    if (node)
    {
        const int32_t offset = node.GetByteOffset();
        const uint32_t kind = offset != kNoByteOffset ? FieldKind(*tree, node) : kLegacyUnresolved;
        if (kind != kLegacyUnresolved)
        {
            uint8_t* base = reinterpret_cast<uint8_t*>(&target);
            // The flag bit in the offset chooses the base and is masked off before the addition:
            // flag | 0x18 means 0x18 bytes into the script's instance, plain 0x18 means 0x18 bytes
            // into the target. A target that is no script, or has no instance, leaves the field
            // unresolved.
            if ((static_cast<uint32_t>(offset) & kSecondRegionOffsetBit) != 0)
            {
                // Script fields live in the script's managed object.
                const ScriptBehaviour* behaviour = dynamic_cast<const ScriptBehaviour*>(&target);
                base = behaviour != nullptr ? reinterpret_cast<uint8_t*>(behaviour->GetInstance()) : nullptr;
            }
            if (base != nullptr)
            {
                address = base + (static_cast<uint32_t>(offset) & ~kSecondRegionOffsetBit);
                type = kind;
            }
        }
    }
    if (generated != nullptr)
    {
        // A script's tree depends on its script; every other serves its class ID.
        if (classID != ScriptBehaviour::kClassID)
            typeTreeCache.Insert(classID, generated);
        else
            NUVRA_DELETE(generated, kMemTypeTree);
    }
    return type != kLegacyUnresolved;
}

// Picks the object a record will hold. Material keys yield the game object's renderer, since the
// material itself is fetched at each write; script keys pass the script's instance ID, and 0
// stands for no script. The caller skips the key when the result is null.
Object* FindLegacyTarget(Transform& transform, const LegacyBindingKey& key)
{
    if (key.classID == kMaterialClassID)
        return transform.GetGameObject().QueryComponentDerivedFrom(kRendererClassID);
    if (key.classID == kGameObjectClassID)
        return &transform.GetGameObject();
    const int32_t scriptID = key.script != nullptr ? key.script->GetInstanceID() : 0;
    return FindBindingTarget(transform, key.classID, scriptID);
}

// Adds the animated parts to a mask shared by all keys of one bind. Matching by prefix lets
// "m_LocalEulerAngles" count as rotation too; a part already set skips its comparisons.
void MarkTransformParts(const char* attribute, uint32_t& parts)
{
    if ((parts & kLegacyAnimatesRotation) == 0 &&
        (StartsWith(attribute, "m_LocalRotation") || StartsWith(attribute, "m_LocalEuler")))
        parts |= kLegacyAnimatesRotation;
    if ((parts & kLegacyAnimatesPosition) == 0 && StartsWith(attribute, "m_LocalPosition"))
        parts |= kLegacyAnimatesPosition;
    if ((parts & kLegacyAnimatesScale) == 0 && StartsWith(attribute, "m_LocalScale"))
        parts |= kLegacyAnimatesScale;
}

// Pre-order: a marked transform is listed and its subtree skipped, since a
// change sent to it reaches everything below.
void CollectAnimatedTransforms(Transform& transform, const std::unordered_set<const Transform*>& marked,
                               dynamic_array<Transform*>& animated)
{
    // With A and its child A/B both marked, only A is listed; if only A/B is marked, the walk
    // passes through A and lists A/B.
    if (marked.count(&transform) != 0)
    {
        animated.push_back(&transform);
        return;
    }
    for (size_t index = 0; index < transform.GetChildrenCount(); ++index)
        CollectAnimatedTransforms(transform.GetChild(index), marked, animated);
}
} // namespace

// --- Type-tree cache ----------------------------------------------------------

TypeTreeCache* TypeTreeCache::Get()
{
    return s_TypeTreeCache;
}

// Calling it again while a cache exists keeps that cache and its trees.
void TypeTreeCache::Create()
{
    if (s_TypeTreeCache == nullptr)
        s_TypeTreeCache = NUVRA_NEW(TypeTreeCache, kMemAnimation)();
}

void TypeTreeCache::Destroy()
{
    if (s_TypeTreeCache == nullptr)
        return;
    NUVRA_DELETE(s_TypeTreeCache, kMemAnimation);
    s_TypeTreeCache = nullptr;
}

TypeTreeCache::~TypeTreeCache()
{
    for (auto& [classID, tree] : m_Trees)
        NUVRA_DELETE(tree, kMemTypeTree);
}

const TypeTree* TypeTreeCache::Find(int32_t classID) const
{
    const auto found = m_Trees.find(classID);
    return found != m_Trees.end() ? found->second : nullptr;
}

// Takes ownership of tree. A tree already stored for the class is deleted, so a pointer that Find
// returned for that class must not be kept across this call.
void TypeTreeCache::Insert(int32_t classID, TypeTree* tree)
{
    TypeTree*& slot = m_Trees[classID];
    if (slot != nullptr)
        NUVRA_DELETE(slot, kMemTypeTree);
    slot = tree;
}

// When both names come from the common-string table, comparing pointers settles it; otherwise the
// characters are compared. Null equals only null.
bool IsSameTypeName(const char* name, const char* text)
{
    if (name == nullptr || text == nullptr)
        return name == text;
    if (IsCommonString(name) && IsCommonString(text))
        return name == text;
    return std::strcmp(name, text) == 0;
}

// --- Resolution ---------------------------------------------------------------

bool ResolveLegacyTarget(TypeTreeCache& typeTreeCache, int32_t classID, Object& target, const char* attribute,
                         void*& address, uint32_t& type)
{
    // The caller has already bound this record through the binding cache, so there is no address
    // to find. It also means type must be initialised before the call.
    if (type == kLegacyGenericProperty)
        return true;
    if (classID == kGameObjectClassID && std::strcmp(attribute, "m_IsActive") == 0)
    {
        address = &target;
        type = kLegacyGameObjectActive;
        return true;
    }
    if (classID == kTransformClassID)
    {
        Transform& transform = static_cast<Transform&>(target);
        struct TransformField
        {
            const char* m_Name;
            const void* m_Address;
            uint32_t m_Kind;
        };
        // These names must match in full. Anything longer, such as "m_LocalPosition.x", falls
        // through to the type-tree lookup below.
        const TransformField fields[] = {
            {"m_LocalPosition", &transform.GetLocalPosition(), kLegacyLocalPosition},
            {"m_LocalScale", &transform.GetLocalScale(), kLegacyLocalScale},
            {"m_LocalRotation", &transform.GetLocalRotation(), kLegacyLocalRotation},
            // Euler curves write the same rotation.
            {"m_LocalEuler", &transform.GetLocalRotation(), kLegacyLocalEuler},
        };
        for (const TransformField& field : fields)
        {
            if (std::strcmp(attribute, field.m_Name) == 0)
            {
                address = const_cast<void*>(field.m_Address);
                type = field.m_Kind;
                return true;
            }
        }
        return ResolveField(typeTreeCache, classID, target, attribute, address, type);
    }
    if (classID == kMaterialClassID)
        return ResolveMaterialAttribute(attribute, address, type);
    return ResolveField(typeTreeCache, classID, target, attribute, address, type);
}

// Rebuilds every output for the current map. Indices in the map run from 0 to the key count minus
// 1 without gaps, so each live bucket fills its own record whatever order the buckets come in.
void BindLegacyCurves(TypeTreeCache& typeTreeCache, const LegacyBindingMap& map, Transform& root,
                      dynamic_array<LegacyBoundCurve>& boundCurves, dynamic_array<Transform*>& animatedTransforms,
                      uint32_t& animatedParts)
{
    boundCurves.resize(map.GetKeyCount());
    animatedTransforms.clear();
    animatedParts = 0;
    // A set, because position, rotation and scale curves of one transform are separate keys that
    // should mark it once.
    std::unordered_set<const Transform*> marked;
    PropertyBindingCache* cache = PropertyBindingCache::Get();

    for (size_t bucket = 0; bucket < map.GetBucketCount(); ++bucket)
    {
        const LegacyBindingKey& key = map.GetBucket(bucket);
        if (!LegacyBindingMap::IsLiveBucket(key))
            continue;
        LegacyBoundCurve& record = boundCurves[static_cast<size_t>(key.index)];
        // The state mask is the one value kept across a rebind; the rest is reset before anything
        // is looked up, so a key that fails below leaves no pointer from an earlier bind.
        const uint32_t stateMask = record.m_StateMask;
        record = LegacyBoundCurve();
        record.m_StateMask = stateMask;

        // An empty path names the root itself.
        Transform* transform =
            key.path[0] == '\0' ? &root : FindRelativeTransformWithPath(root, key.path, false);
        if (transform == nullptr)
            continue;

        uint32_t type = kLegacyUnresolved;
        void* address = nullptr;
        BoundProperty generic;
        Object* target = nullptr;
        // Lights and blend shapes are served by their modules' custom bindings.
        if (key.classID == kLightClassID || key.classID == kSkinnedMeshRendererClassID)
        {
            if (cache == nullptr)
                continue;
            GenericBinding binding;
            cache->CreateGenericBinding(key.path, key.classID, key.script != nullptr ? key.script->GetInstanceID() : 0,
                                        key.attribute, false, binding);
            if (cache->BindFloatProperty(binding, *transform, generic) == kUnboundValueTypeID)
                continue;
            target = generic.m_TargetObject;
            // Makes ResolveLegacyTarget return at once, leaving address null; writes then go
            // through the generic binding stored in the record.
            type = kLegacyGenericProperty;
        }
        else
        {
            target = FindLegacyTarget(*transform, key);
        }
        if (target == nullptr)
            continue;
        if (!ResolveLegacyTarget(typeTreeCache, key.classID, *target, key.attribute, address, type))
            continue;
        // Reached only once the attribute has resolved, so a transform curve that binds to nothing
        // neither marks its transform nor adds to the parts.
        if (key.classID == kTransformClassID)
        {
            marked.insert(transform);
            MarkTransformParts(key.attribute, animatedParts);
        }
        record.m_TargetPtr = address;
        record.m_TargetType = type;
        record.m_TargetObject = target;
        // The instance ID is stored beside the raw pointer so that the writer can check that the
        // object still exists before touching it.
        record.m_TargetInstanceID = target->GetInstanceID();
        record.m_GenericTarget = generic;
    }
    // Must follow the loop: buckets come in hash order, so a parent may be marked after its child,
    // and only the full set shows which subtrees to skip.
    CollectAnimatedTransforms(root, marked, animatedTransforms);
}

// --- Writing --------------------------------------------------------------------

bool SetLegacyFloatValue(LegacyBoundCurve& record, float value)
{
    const uint32_t kind = record.m_TargetType & kLegacyKindMask;
    if (kind == kLegacyUnresolved ||
        !IsBoundObjectAlive(record.m_TargetObject, record.m_TargetInstanceID, record.m_VerifiedAtFreeCount))
        return false;
    switch (kind)
    {
    case kLegacyFloat: std::memcpy(record.m_TargetPtr, &value, sizeof(value)); return true;
    case kLegacyBool: *static_cast<uint8_t*>(record.m_TargetPtr) = AnimatedFloatIsTrue(value) ? 1 : 0; return true;
    case kLegacyGameObjectActive:
        // Goes through SetActive instead of storing a byte, which is why the record's address is
        // the game object and not a field.
        static_cast<GameObject*>(record.m_TargetObject)->SetActive(AnimatedFloatIsTrue(value));
        return true;
    case kLegacyGenericProperty: SetBoundFloatValue(record.m_GenericTarget, value); return true;
    case kLegacyMaterialFloat:
    case kLegacyMaterialVector:
    case kLegacyMaterialScaleOffset:
    {
        Renderer& renderer = *static_cast<Renderer*>(record.m_TargetObject);
        const int32_t index = static_cast<int32_t>(reinterpret_cast<intptr_t>(record.m_TargetPtr));
        // The index came from the attribute's text and was not compared with the renderer at bind
        // time, and the material count can change later, so it is checked at each write.
        if (index < 0 || index >= renderer.GetMaterialCount())
            return false;
        Material* material = renderer.GetMaterialInstance(index);
        if (material == nullptr)
            return false;
        // Undoes PackLegacyType. For "_MainTex.offset.y" this yields the ID of "_MainTex" and
        // component 3, and the scale-offset branch below receives both.
        const int32_t id = static_cast<int32_t>((record.m_TargetType >> kLegacyPropertyShift) & kLegacyPropertyMask);
        const int component = static_cast<int>(record.m_TargetType >> kLegacyComponentShift);
        if (kind == kLegacyMaterialScaleOffset)
            material->SetTextureScaleAndOffsetComponent(id, component, value);
        else if (kind == kLegacyMaterialVector)
            material->SetColorComponent(id, component, value);
        else
            material->SetFloat(id, value);
        return true;
    }
    default: return false;
    }
}
} // namespace Nuvra
