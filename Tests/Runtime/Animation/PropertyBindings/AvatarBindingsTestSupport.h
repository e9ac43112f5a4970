#pragma once
// Hierarchies and animation sets for the avatar and controller binding
// tests: game objects made under a root by path, and an AnimationSetBindings
// written by hand in the layout the set builder gives (floats, references,
// then transforms; animated transforms before constant ones).
//
//   HierarchyBuilder scene;
//   Transform& hips = scene.Add("Hips");
//   HandBuiltSet set;
//   set.AddTransform("Hips", GenericBinding::kPosition);
//   AnimationSetBindings& bindings = set.Build();

#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/Motivo/ChainedAllocator.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

#include <string>
#include <vector>

namespace Nuvra::Testing
{
// Game objects below one root; all destroyed with the builder.
class HierarchyBuilder
{
public:
    explicit HierarchyBuilder(const char* rootComponent = "Transform");
    ~HierarchyBuilder();
    HierarchyBuilder(const HierarchyBuilder&) = delete;
    HierarchyBuilder& operator=(const HierarchyBuilder&) = delete;

    Transform& Root();
    // A child named name under parent (the root when null).
    Transform& Add(const char* name, Transform* parent = nullptr, const char* component = "Transform",
                   const char* extra = nullptr);

private:
    int32_t m_RootID = 0;
};

// The path hash of a slash-joined path ("" is the root).
uint32_t PathHashOf(const char* path);

class HandBuiltSet
{
public:
    // Transform bindings in the order added: the animated ones must come
    // before the constant ones, whose floats follow in the same order.
    void AddTransform(const char* path, uint32_t kind);
    void AddConstantTransform(const char* path, uint32_t kind, std::vector<float> values);
    void AddFloat(const GenericBinding& binding);
    void AddReference(const GenericBinding& binding);
    // Per controller parameter, the float binding that drives it (-1 none).
    void SetParameterLinks(std::vector<int32_t> links) { m_ParameterLinks = std::move(links); }
    AnimationSetBindings& Build();

private:
    Motivo::memory::ChainedAllocator m_Allocator;
    std::vector<TransformCurveBinding> m_Transforms;
    uint64_t m_Animated = 0;
    std::vector<float> m_Constants;
    std::vector<GenericBinding> m_Floats;
    std::vector<GenericBinding> m_References;
    std::vector<int32_t> m_ParameterLinks;
    AnimationSetBindings m_Set;
};
} // namespace Nuvra::Testing
