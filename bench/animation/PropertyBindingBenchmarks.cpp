// Animated values written through bound records against the same writes
// done directly. 1,000 float fields (ten per transform of a 100-child
// hierarchy, bound by name through the class's type tree) written with
// SetBoundFloatValue, beside a plain loop storing the same values through
// the fields' addresses. 100 position/rotation/scale triples written through
// bound transform records (the bound target's liveness check, then the
// silent setters the legacy animation uses), beside the same setters
// called in a plain loop. A controller's 100 bound transforms (position,
// rotation and scale each) written by SetTransformValues and dispatched
// once, beside the transforms' own setters called in a plain loop with the
// same values.

#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/Motivo/ChainedAllocator.h"
#include "Runtime/Animation/Motivo/PathHash.h"
#include "Runtime/Animation/Motivo/ValueArrayOperations.h"
#include "Runtime/Animation/PropertyBindings/BoundPropertyValues.h"
#include "Runtime/Animation/PropertyBindings/ControllerBindings.h"
#include "Runtime/Animation/PropertyBindings/PropertyBindingCache.h"
#include "Runtime/Animation/RegisterAnimationClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/GenericBinding.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Objects/Transform.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr int kTransforms = 100;
// Ten floats per transform, so the 100 children give the 1,000 fields of the benchmark's name. The
// order fixes the layout of m_Floats: entry 10 * t + f is field f of child t.
const char* const kFields[] = {"m_LocalRotation.x", "m_LocalRotation.y", "m_LocalRotation.z", "m_LocalRotation.w",
                               "m_LocalPosition.x", "m_LocalPosition.y", "m_LocalPosition.z", "m_LocalScale.x",
                               "m_LocalScale.y",    "m_LocalScale.z"};
constexpr int kFieldCount = static_cast<int>(sizeof(kFields) / sizeof(kFields[0]));

// The hierarchy and bound records shared by all benchmarks here: one root with 100 direct
// children, ten float records and three transform records per child. Values written by one
// benchmark are still there when the next one starts.
class BindingScene
{
public:
    BindingScene()
    {
        RegisterEngineClasses();
        RegisterAnimationClasses();
        if (!HaveMessageHandler())
            CreateMessageHandler();
        // The classes are registered before they are initialized, and the message table and
        // binding cache are ready before the first object is created below.
        GetClassRegistry().InitializeClasses();
        GetClassRegistry().CallClassInitializeCallbacks();
        BuildMessageTable();
        PropertyBindingCache::Create();

        GameObject* root = CreateGameObject("Root", "Transform", nullptr);
        m_Root = &root->GetTransform();
        for (int i = 0; i < kTransforms; ++i)
        {
            const std::string name = "Node" + std::to_string(i);
            GameObject* child = CreateGameObject(name.c_str(), "Transform", nullptr);
            Transform& transform = child->GetTransform();
            transform.SetParent(&root->GetTransform());
            m_Transforms.push_back(&transform);
            for (const char* field : kFields)
            {
                // Binding takes two steps: the path, class and field name first become a generic
                // binding, which is then resolved against this very transform. The resolved record
                // is what the timed loops use, so no name lookup is measured.
                GenericBinding binding;
                PropertyBindingCache::Get()->CreateGenericBinding(name.c_str(), ClassIDs::Transform, 0, field, false,
                                                                  binding);
                BoundProperty bound;
                PropertyBindingCache::Get()->BindFloatProperty(binding, transform, bound);
                m_Floats.push_back(bound);
            }
            // These records are filled in by hand. The kinds match the switch in
            // TransformTriples_BoundRecords: 1 is position, 2 rotation and 3 scale. The instance
            // ID goes in beside the pointer, for the liveness check made before each write.
            for (int32_t kind = 1; kind <= 3; ++kind)
            {
                BoundProperty bound;
                bound.m_BindType = kind;
                bound.m_TargetObject = &transform;
                bound.m_TargetInstanceID = transform.GetInstanceID();
                m_Triples.push_back(bound);
            }
        }
    }

    std::vector<BoundProperty> m_Floats;
    std::vector<BoundProperty> m_Triples;
    std::vector<Transform*> m_Transforms;
    Transform* m_Root = nullptr;
};

BindingScene& Scene()
{
    static BindingScene scene;
    return scene;
}

// The value of field i in frame f: changes every frame so every write stores.
float ValueAt(int i, int frame)
{
    // Field 250 gets 1.25 in odd frames and 0.25 in even ones. Only the lowest bit of frame
    // counts, so the values stay below 2 however long the run is.
    return 0.001f * static_cast<float>(i) + static_cast<float>(frame & 1);
}

void BoundFloats_SetBoundFloatValue(benchmark::State& state)
{
    BindingScene& scene = Scene();
    int frame = 0;
    for (auto _ : state)
    {
        ++frame;
        // Writers collect which values changed, to awake their objects once.
        int changed = 0;
        for (size_t i = 0; i < scene.m_Floats.size(); ++i)
            changed += SetBoundFloatValue(scene.m_Floats[i], ValueAt(static_cast<int>(i), frame)) ? 1 : 0;
        // Using the count keeps the compiler from dropping the result of each write.
        benchmark::DoNotOptimize(changed);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.m_Floats.size()));
}

// The same fields, stored through their addresses taken once.
void BoundFloats_DirectFields(benchmark::State& state)
{
    BindingScene& scene = Scene();
    std::vector<float*> fields;
    // The cast needs records bound to plain float fields, as those in m_Floats are. Collecting the
    // addresses before the loop leaves only the stores to be timed.
    for (const BoundProperty& bound : scene.m_Floats)
        fields.push_back(static_cast<float*>(bound.m_TargetPtr));
    int frame = 0;
    for (auto _ : state)
    {
        ++frame;
        for (size_t i = 0; i < fields.size(); ++i)
            *fields[i] = ValueAt(static_cast<int>(i), frame);
        // Makes the compiler assume that memory is read here; otherwise it could drop a frame's
        // stores as overwritten by the next frame's.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(fields.size()));
}

Vector3f PositionAt(int i, int frame)
{
    // x tells the transforms apart, and y switches between 0 and 1 so that the position differs
    // from the previous frame's.
    return Vector3f(static_cast<float>(i), static_cast<float>(frame & 1), 0.0f);
}
Quaternionf RotationAt(int frame)
{
    // Both are unit quaternions about y, as 0.36 + 0.64 = 1, so no normalizing is needed before
    // they are set.
    return (frame & 1) != 0 ? Quaternionf(0.0f, 0.6f, 0.0f, 0.8f) : Quaternionf(0.0f, 0.8f, 0.0f, 0.6f);
}
Vector3f ScaleAt(int frame)
{
    return (frame & 1) != 0 ? Vector3f(1.0f, 1.0f, 1.0f) : Vector3f(2.0f, 2.0f, 2.0f);
}

void TransformTriples_BoundRecords(benchmark::State& state)
{
    BindingScene& scene = Scene();
    int frame = 0;
    for (auto _ : state)
    {
        ++frame;
        for (size_t i = 0; i < scene.m_Triples.size(); ++i)
        {
            const BoundProperty& bound = scene.m_Triples[i];
            // A record whose target is gone is skipped before its pointer is used; the cast below
            // is valid only for a living transform.
            if (!IsBoundTargetAlive(bound))
                continue;
            Transform& transform = *static_cast<Transform*>(bound.m_TargetObject);
            switch (bound.m_BindType)
            {
            // The three records of a transform lie next to each other, so i / 3 is its index:
            // record 7 is the rotation of transform 2. The position thus equals the one the direct
            // loop writes for the same transform.
            case 1: transform.SetLocalPositionSilently(PositionAt(static_cast<int>(i / 3), frame)); break;
            case 2: transform.SetLocalRotationSilently(RotationAt(frame)); break;
            default: transform.SetLocalScaleSilently(ScaleAt(frame)); break;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.m_Triples.size()));
}

void TransformTriples_DirectSetters(benchmark::State& state)
{
    BindingScene& scene = Scene();
    int frame = 0;
    for (auto _ : state)
    {
        ++frame;
        for (size_t i = 0; i < scene.m_Transforms.size(); ++i)
        {
            Transform& transform = *scene.m_Transforms[i];
            transform.SetLocalPositionSilently(PositionAt(static_cast<int>(i), frame));
            transform.SetLocalRotationSilently(RotationAt(frame));
            transform.SetLocalScaleSilently(ScaleAt(frame));
        }
    }
    // Three writes per transform, which makes the item count the same as the 300 bound records of
    // the paired benchmark.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.m_Transforms.size() * 3));
}

// An animation set of a position, a rotation and a scale per child, bound
// to the scene, and two frames of values.
struct ControllerScene
{
    ControllerScene()
    {
        using namespace Motivo;
        // Calling Scene first makes sure that the classes are registered and the hierarchy exists
        // before anything is bound to it.
        BindingScene& scene = Scene();
        const uint32_t count = kTransforms * 3;
        for (int i = 0; i < kTransforms; ++i)
        {
            const std::string name = "Node" + std::to_string(i);
            // The hash starts from the empty path and takes in the child's name alone, so the path
            // is relative to the root; the name must be spelled as in BindingScene.
            const uint32_t path = PathHashFromState(AppendPathHash(kEmptyPathState, name.c_str()));
            for (uint32_t kind : {GenericBinding::kPosition, GenericBinding::kRotation, GenericBinding::kScale})
                m_Bindings.push_back(TransformCurveBinding{path, kind});
        }
        ValueArrayConstant* constant = CreateValueArrayConstant(kFloatValueType, count, m_Allocator);
        // One running index per kind, because positions, rotations and scales are stored in
        // separate arrays. kind - 1 selects the counter, so the kinds must be 1 to 3. Binding 4 is
        // the rotation of child 1 and gets quaternion index 1.
        uint32_t next[3] = {0, 0, 0};
        for (uint32_t v = 0; v < count; ++v)
        {
            const uint32_t kind = m_Bindings[v].m_Kind;
            const uint32_t type = kind == GenericBinding::kPosition   ? kPositionValueType
                                  : kind == GenericBinding::kRotation ? kQuaternionValueType
                                                                      : kScaleValueType;
            constant->m_ValueArray[v] = ValueConstant{m_Bindings[v].m_PathHash, 0, type, next[kind - 1]++};
        }
        m_AnimationSet = CreateAnimationSet(0, 1, 0, m_Allocator);
        m_AnimationSet->m_ValueConstant = constant;
        // Both counts are the full 300, since the set holds nothing but transform bindings.
        m_Set.m_AnimatedTransformCount = count;
        m_Set.m_TransformBindingCount = count;
        // The set keeps a pointer into the vector's storage, so m_Bindings must not grow after
        // this line.
        m_Set.m_TransformBindings = m_Bindings.data();
        m_Set.m_AnimationSet = m_AnimationSet;
        m_Avatar = NewBlobRecord<AvatarConstant>(m_Allocator);
        m_Controller = CreateControllerBindings(m_Set, *scene.m_Root, *m_Avatar, nullptr, false, m_Allocator);
        // Both frames' values are prepared here, so the timed loop only picks one of the two
        // arrays.
        for (int frame = 0; frame < 2; ++frame)
        {
            m_Values[frame] = CreateValueArray(*constant, m_Allocator);
            for (int i = 0; i < kTransforms; ++i)
            {
                const Vector3f p = PositionAt(i, frame);
                const Quaternionf q = RotationAt(frame);
                const Vector3f s = ScaleAt(frame);
                // The index is the child's number. That agrees with the indices handed out above,
                // because the bindings were added child by child and each kind was counted from
                // zero.
                m_Values[frame]->m_PositionValues[uint32_t(i)] = float4(p.x, p.y, p.z, 0.0f);
                m_Values[frame]->m_QuaternionValues[uint32_t(i)] = float4(q.x, q.y, q.z, q.w);
                m_Values[frame]->m_ScaleValues[uint32_t(i)] = float4(s.x, s.y, s.z, 1.0f);
            }
        }
    }

    // The records behind the pointers below are created through this allocator and are not
    // released one by one here. Declared first, it is destroyed after the other members.
    Motivo::memory::ChainedAllocator m_Allocator;
    std::vector<TransformCurveBinding> m_Bindings;
    Motivo::AnimationSet* m_AnimationSet = nullptr;
    AnimationSetBindings m_Set;
    Motivo::AvatarConstant* m_Avatar = nullptr;
    ControllerBindings* m_Controller = nullptr;
    Motivo::ValueArray* m_Values[2] = {};
};

ControllerScene& Controller()
{
    static ControllerScene controller;
    return controller;
}

// The writes alone; their change bits wait for the caller's dispatch.
void ControllerTransforms_SetTransformValues(benchmark::State& state)
{
    ControllerScene& controller = Controller();
    Transform& root = *Scene().m_Root;
    int frame = 0;
    for (auto _ : state)
    {
        ++frame;
        // Alternating between the two arrays makes the values differ from those of the previous
        // frame.
        SetTransformValues(*controller.m_Controller, *controller.m_Values[frame & 1], &root);
    }
    // Runs after the timed loop, so its cost is not measured, and the change bits do not wait on
    // in the scene that the other benchmarks share.
    root.SendPendingChanges();
    state.SetItemsProcessed(state.iterations() * kTransforms * 3);
}

// The writes and the one dispatch that the setters' own notifications
// stand for.
void ControllerTransforms_SetTransformValuesAndDispatch(benchmark::State& state)
{
    ControllerScene& controller = Controller();
    Transform& root = *Scene().m_Root;
    int frame = 0;
    for (auto _ : state)
    {
        ++frame;
        SetTransformValues(*controller.m_Controller, *controller.m_Values[frame & 1], &root);
        // Inside the loop, so each frame pays for one dispatch from the root that covers all 300
        // writes.
        root.SendPendingChanges();
    }
    state.SetItemsProcessed(state.iterations() * kTransforms * 3);
}

// The counterpart with notifications: unlike the silent setters of the triples benchmarks, these
// setters announce their own changes, so no dispatch follows.
void ControllerTransforms_TransformSetters(benchmark::State& state)
{
    BindingScene& scene = Scene();
    int frame = 0;
    for (auto _ : state)
    {
        ++frame;
        for (size_t i = 0; i < scene.m_Transforms.size(); ++i)
        {
            Transform& transform = *scene.m_Transforms[i];
            transform.SetLocalPosition(PositionAt(static_cast<int>(i), frame & 1));
            transform.SetLocalRotation(RotationAt(frame & 1));
            transform.SetLocalScale(ScaleAt(frame & 1));
        }
    }
    state.SetItemsProcessed(state.iterations() * kTransforms * 3);
}

// The part of a name before the slash marks the benchmarks to be compared with each other; the
// controller group has three, with a single direct loop as the reference for both of the others.
BENCHMARK(BoundFloats_SetBoundFloatValue)->Name("BoundFloatFields1000/bound_property");
BENCHMARK(BoundFloats_DirectFields)->Name("BoundFloatFields1000/direct_loop");
BENCHMARK(TransformTriples_BoundRecords)->Name("BoundTransformTriples100/bound_property");
BENCHMARK(TransformTriples_DirectSetters)->Name("BoundTransformTriples100/direct_loop");
BENCHMARK(ControllerTransforms_SetTransformValues)->Name("ControllerTransformValues100/set_transform_values");
BENCHMARK(ControllerTransforms_SetTransformValuesAndDispatch)
    ->Name("ControllerTransformValues100/set_transform_values_and_dispatch");
BENCHMARK(ControllerTransforms_TransformSetters)->Name("ControllerTransformValues100/direct_loop");
} // namespace
} // namespace Nuvra
