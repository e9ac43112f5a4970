/*
 * Makes throwaway scenes and hand-written animation set bindings for the binding tests. The
 * hierarchy builder keeps just its root's instance ID and looks the object up again for each use.
 * The set gathers curves in vectors, and Build copies them into its own allocator's memory next to
 * a value table with one entry per curve. Add calls and parameter links therefore have to come
 * before Build, because a later one does not reach the arrays already copied.
 */
#include "Tests/Runtime/Animation/PropertyBindings/AvatarBindingsTestSupport.h"

#include "Runtime/Animation/Motivo/PathHash.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ObjectIDMap.h"

#include <cstring>

namespace Nuvra::Testing
{
HierarchyBuilder::HierarchyBuilder(const char* rootComponent)
{
    m_RootID = CreateGameObject("Root", rootComponent, nullptr)->GetInstanceID();
}

HierarchyBuilder::~HierarchyBuilder()
{
    // A null lookup means there is no root left to destroy, for instance when a test has already
    // destroyed it.
    if (Object* root = GetObjectIDMap().Find(m_RootID))
        DestroyObjectChecked(root, true);
}

Transform& HierarchyBuilder::Root()
{
    // The lookup result is used unchecked, so the root must still be alive when this or a
    // parentless Add is called.
    return static_cast<GameObject*>(GetObjectIDMap().Find(m_RootID))->GetTransform();
}

Transform& HierarchyBuilder::Add(const char* name, Transform* parent, const char* component, const char* extra)
{
    GameObject* child = extra != nullptr ? CreateGameObject(name, component, extra, nullptr)
                                         : CreateGameObject(name, component, nullptr);
    child->GetTransform().SetParent(parent != nullptr ? parent : &Root());
    return child->GetTransform();
}

uint32_t PathHashOf(const char* path)
{
    return Motivo::PathHashFromState(path[0] == '\0' ? Motivo::kEmptyPathState
                                                     : Motivo::AppendPathHash(Motivo::kEmptyPathState, path));
}

void HandBuiltSet::AddTransform(const char* path, uint32_t kind)
{
    m_Transforms.push_back(TransformCurveBinding{PathHashOf(path), kind});
    // Takes the total so far, not a count of animated curves: an animated curve added after a
    // constant one would count the constant as animated too.
    m_Animated = m_Transforms.size();
}

void HandBuiltSet::AddConstantTransform(const char* path, uint32_t kind, std::vector<float> values)
{
    // Leaves m_Animated alone, which is what marks this curve as constant.
    m_Transforms.push_back(TransformCurveBinding{PathHashOf(path), kind});
    // The floats are flattened without a length per curve, so a reader has to step by kind: a
    // position then a rotation give 3 + 4 = 7 floats.
    m_Constants.insert(m_Constants.end(), values.begin(), values.end());
}

void HandBuiltSet::AddFloat(const GenericBinding& binding)
{
    m_Floats.push_back(binding);
}

void HandBuiltSet::AddReference(const GenericBinding& binding)
{
    m_References.push_back(binding);
}

namespace
{
template <class T> T* CopyOut(const std::vector<T>& items, Motivo::memory::Allocator& allocator)
{
    if (items.empty())
        return nullptr;
    // Raw memory filled by a byte copy, so T must be trivially copyable.
    T* copy = static_cast<T*>(allocator.Allocate(sizeof(T) * items.size(), alignof(T)));
    std::memcpy(static_cast<void*>(copy), items.data(), sizeof(T) * items.size());
    return copy;
}
} // namespace

AnimationSetBindings& HandBuiltSet::Build()
{
    using namespace Motivo;
    const uint32_t count = uint32_t(m_Floats.size() + m_References.size() + m_Transforms.size());
    ValueArrayConstant* constant = CreateValueArrayConstant(kFloatValueType, count, m_Allocator);
    uint32_t v = 0;
    // The last field is an index within the value's own type and restarts for each type, while v
    // runs on through all the loops: two floats and one reference get 0, 1, then 0.
    for (uint32_t i = 0; i < m_Floats.size(); ++i)
        constant->m_ValueArray[v++] = ValueConstant{m_Floats[i].attribute, 0, kFloatValueType, i};
    for (uint32_t i = 0; i < m_References.size(); ++i)
        constant->m_ValueArray[v++] = ValueConstant{m_References[i].attribute, 0, kIntValueType, i};
    // Position, Euler, position, quaternion give position indices 0 and 1 and rotation indices 0
    // and 1, since any kind but position and scale takes a rotation slot.
    uint32_t positions = 0;
    uint32_t rotations = 0;
    uint32_t scales = 0;
    for (const TransformCurveBinding& transform : m_Transforms)
    {
        if (transform.m_Kind == GenericBinding::kPosition)
            constant->m_ValueArray[v++] = ValueConstant{transform.m_PathHash, 0, kPositionValueType, positions++};
        else if (transform.m_Kind == GenericBinding::kScale)
            constant->m_ValueArray[v++] = ValueConstant{transform.m_PathHash, 0, kScaleValueType, scales++};
        else
            constant->m_ValueArray[v++] = ValueConstant{transform.m_PathHash, 0, kQuaternionValueType, rotations++};
    }
    AnimationSet* set = CreateAnimationSet(0, 1, uint32_t(m_ParameterLinks.size()), m_Allocator);
    set->m_ValueConstant = constant;
    for (size_t i = 0; i < m_ParameterLinks.size(); ++i)
        set->m_ParameterBindingIndices[i] = m_ParameterLinks[i];

    m_Set.m_FloatBindingCount = m_Floats.size();
    m_Set.m_FloatBindings = CopyOut(m_Floats, m_Allocator);
    m_Set.m_ReferenceBindingCount = m_References.size();
    m_Set.m_ReferenceBindings = CopyOut(m_References, m_Allocator);
    m_Set.m_AnimatedTransformCount = m_Animated;
    m_Set.m_TransformBindingCount = m_Transforms.size();
    m_Set.m_TransformBindings = CopyOut(m_Transforms, m_Allocator);
    m_Set.m_ConstantValueCount = m_Constants.size();
    m_Set.m_ConstantValues = CopyOut(m_Constants, m_Allocator);
    m_Set.m_AnimationSet = set;
    // A reference to a member, so this object must outlive every use of the result.
    return m_Set;
}
} // namespace Nuvra::Testing
