// Legacy animation per frame: 1,000 Animation components, each cross-fading
// between two clips of 30 curves (position, rotation and scale of ten child
// transforms), advanced, blended and written through the component's
// update; against a hand-written loop that evaluates the same curves with
// the cached curve evaluation at the same times, blends them with the same
// fade weights into the same transforms and sends the same change notices.

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/Legacy/Animation.h"
#include "Runtime/Animation/PropertyBindings/LegacyCurveBinding.h"
#include "Runtime/Animation/PropertyBindings/PropertyBindingCache.h"
#include "Runtime/Animation/RegisterAnimationClasses.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Objects/Transform.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr int kComponents = 1000;
constexpr int kChildren = 10;
constexpr double kFrameSeconds = 1.0 / 60.0;
// Half a second at 1/60 second per frame makes a fade last about 30 frames in both benchmarks.
constexpr float kFadeSeconds = 0.5f;

// Builds one looping legacy clip with a position, a rotation and a scale curve per child. Both
// clips have keys at the same times and differ only in phase, which shifts the sine so that a
// blend of the two has something to mix.
AnimationClip* MakeClip(const char* name, float phase)
{
    auto* clip =
        static_cast<AnimationClip*>(ProduceObject(ClassIDs::AnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
    clip->SetName(name);
    clip->SetLegacy(true);
    clip->SetWrapMode(AnimationState::kWrapLoop);
    for (int c = 0; c < kChildren; ++c)
    {
        // The path must equal the child's name in LegacyScene, where the children hang directly
        // under the component's object.
        const std::string path = "Node" + std::to_string(c);
        Vector3Curve position;
        Vector3Curve scale;
        QuaternionCurve rotation;
        position.path = scale.path = rotation.path = path.c_str();
        // Nine keys, 0.25 seconds apart, cover 0 to 2 seconds; the last key lies on the clip's
        // end.
        for (int k = 0; k <= 8; ++k)
        {
            const float t = 0.25f * static_cast<float>(k);
            // For phase 1.5, child 0 and t = 0 this is sin(1.5), about 0.997; adding c gives each
            // child its own motion.
            const float s = std::sin(t * 3.0f + phase + static_cast<float>(c));
            position.curve.AddKey(KeyframeVec3(t, Vector3f(s, 0.5f * s, static_cast<float>(c))));
            scale.curve.AddKey(KeyframeVec3(t, Vector3f(1.0f + 0.1f * s, 1.0f, 1.0f)));
            // A turn of s radians about y needs the sine and cosine of half the angle, which also
            // makes each key a unit quaternion.
            const float half = 0.5f * s;
            rotation.curve.AddKey(KeyframeQuat(t, Quaternionf(0.0f, std::sin(half), 0.0f, std::cos(half))));
        }
        // The three lists grow together, so index c means the same child in each; the direct loop
        // depends on that when it fills its slots.
        clip->GetPositionCurves().push_back(position);
        clip->GetScaleCurves().push_back(scale);
        clip->GetRotationCurves().push_back(rotation);
    }
    clip->ClipWasModified(true);
    return clip;
}

class LegacyScene
{
public:
    LegacyScene()
    {
        // Another benchmark of this program may have set the runtime up.
        if (!GetClassRegistry().IsClassRegistered(ClassIDs::Animation))
        {
            RegisterEngineClasses();
            RegisterAnimationClasses();
            if (!HaveMessageHandler())
                CreateMessageHandler();
            GetClassRegistry().InitializeClasses();
            GetClassRegistry().CallClassInitializeCallbacks();
            BuildMessageTable();
        }
        if (PropertyBindingCache::Get() == nullptr)
            PropertyBindingCache::Create();
        if (TypeTreeCache::Get() == nullptr)
            TypeTreeCache::Create();
        m_ClipA = MakeClip("A", 0.0f);
        m_ClipB = MakeClip("B", 1.5f);
        for (int i = 0; i < kComponents; ++i)
        {
            GameObject* root = CreateGameObject("Root", "Transform", "Animation", nullptr);
            // Children are appended component by component, so child c of component i sits at i *
            // kChildren + c: child 3 of component 2 is entry 23.
            for (int c = 0; c < kChildren; ++c)
            {
                GameObject* child = CreateGameObject(("Node" + std::to_string(c)).c_str(), "Transform", nullptr);
                child->GetTransform().SetParent(&root->GetTransform());
                m_Transforms.push_back(&child->GetTransform());
            }
            auto* animation = root->QueryComponent<Animation>();
            // All components share the same two clips. The names given here are the ones Play and
            // CrossFade look for.
            animation->AddClip(m_ClipA, "A");
            animation->AddClip(m_ClipB, "B");
            // Clip A must be playing before the first frame, because the first cross-fade goes to
            // B.
            animation->Play("A", Animation::kPlayStopSameLayer);
            m_Animations.push_back(animation);
        }
    }

    AnimationClip* m_ClipA = nullptr;
    AnimationClip* m_ClipB = nullptr;
    std::vector<Animation*> m_Animations;
    std::vector<Transform*> m_Transforms; // kChildren per component, in component order
};

// The benchmark library may call a benchmark function several times while it settles the iteration
// count; the static scene keeps the setup to a single run.
LegacyScene& Scene()
{
    static LegacyScene scene;
    return scene;
}

void LegacyCrossFade_Animation(benchmark::State& state)
{
    LegacyScene& scene = Scene();
    double time = AnimationState::CurrentGlobalTime();
    bool toB = true;
    // Starting at the current time makes the first frame begin a fade to B at once, since time has
    // already moved on by one step when it is compared.
    double nextFade = time;
    for (auto _ : state)
    {
        time += kFrameSeconds;
        // Every fade's length, the components cross-fade to the other clip.
        const bool fadeNow = time >= nextFade;
        if (fadeNow)
            nextFade = time + kFadeSeconds;
        for (Animation* animation : scene.m_Animations)
        {
            if (fadeNow)
                animation->CrossFade(toB ? "B" : "A", kFadeSeconds, Animation::kPlayStopSameLayer);
            animation->UpdateAnimation(time);
        }
        if (fadeNow)
            toB = !toB;
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}

// The same work spelled out: two looping clips, each component's weights
// moving linearly over the fade, the curves evaluated through their caches.
void LegacyCrossFade_DirectLoop(benchmark::State& state)
{
    LegacyScene& scene = Scene();
    // The curves of one child, with index 0 for clip A and 1 for clip B. One set of slots serves
    // all components because they share the clips. The pointers lead into the clips' curve lists,
    // which must not grow while they are in use.
    struct Slot
    {
        AnimationCurveVec3* m_Position[2];
        AnimationCurveQuat* m_Rotation[2];
        AnimationCurveVec3* m_Scale[2];
    };
    std::vector<Slot> slots(kChildren);
    AnimationClip* clips[2] = {scene.m_ClipA, scene.m_ClipB};
    for (int c = 0; c < kChildren; ++c)
    {
        for (int k = 0; k < 2; ++k)
        {
            slots[c].m_Position[k] = &clips[k]->GetPositionCurves()[c].curve;
            slots[c].m_Rotation[k] = &clips[k]->GetRotationCurves()[c].curve;
            slots[c].m_Scale[k] = &clips[k]->GetScaleCurves()[c].curve;
        }
    }
    // Clip A's end time serves for both clips, which holds because MakeClip gives them the same
    // key times. It must not be zero, or fmod returns NaN.
    const float length = scene.m_ClipA->GetRange().second;
    double time = 0.0;
    double fadeStart = 0.0;
    // The run opens inside a fade from A to B: in the first frame w is (1/60) / 0.5, about 0.033,
    // and the weights are 0.967 and 0.033.
    int target = 1;
    double clipStart[2] = {0.0, 0.0};
    for (auto _ : state)
    {
        time += kFrameSeconds;
        if (time - fadeStart >= kFadeSeconds)
        {
            // At the switch w falls to 0 and the target flips, so the clip that had just reached
            // nearly full weight keeps it and the weights do not jump. The new target restarts
            // from its beginning while its weight is 0, which hides the restart.
            fadeStart = time;
            target = 1 - target;
            clipStart[target] = time;
        }
        const float w = static_cast<float>(std::min((time - fadeStart) / kFadeSeconds, 1.0));
        const float weights[2] = {target == 0 ? w : 1.0f - w, target == 1 ? w : 1.0f - w};
        float times[2];
        // Wraps the time since the clip's start into its length: 2.25 seconds into a clip of 2
        // seconds samples it at 0.25.
        for (int k = 0; k < 2; ++k)
            times[k] = static_cast<float>(std::fmod(time - clipStart[k], static_cast<double>(length)));
        for (int i = 0; i < kComponents; ++i)
        {
            for (int c = 0; c < kChildren; ++c)
            {
                const Slot& slot = slots[c];
                Transform& transform = *scene.m_Transforms[static_cast<size_t>(i) * kChildren + c];
                Vector3f position = EvaluateAnimationCurve(*slot.m_Position[0], times[0]) * weights[0] +
                                    EvaluateAnimationCurve(*slot.m_Position[1], times[1]) * weights[1];
                Vector3f scale = EvaluateAnimationCurve(*slot.m_Scale[0], times[0]) * weights[0] +
                                 EvaluateAnimationCurve(*slot.m_Scale[1], times[1]) * weights[1];
                const Quaternionf a = EvaluateAnimationCurve(*slot.m_Rotation[0], times[0]);
                Quaternionf b = EvaluateAnimationCurve(*slot.m_Rotation[1], times[1]);
                // A quaternion and its negative are the same rotation. Without the flip the blend
                // could go the long way round, or cancel out: (0, 0, 0, 1) and (0, 0, 0, -1) at
                // half weight each sum to zero.
                if (Dot(a, b) < 0.0f)
                    b = -b;
                // A weighted sum of unit quaternions is in general shorter than one, so it is
                // scaled back to a rotation.
                const Quaternionf rotation = Normalize(a * weights[0] + b * weights[1]);
                // These writes go straight into the transform's fields and bypass its setters, so
                // the transform type and the change notice have to follow by hand, after all three
                // values are in place.
                const_cast<Vector3f&>(transform.GetLocalPosition()) = position;
                const_cast<Vector3f&>(transform.GetLocalScale()) = scale;
                const_cast<Quaternionf&>(transform.GetLocalRotation()) = rotation;
                transform.RecalculateTransformType();
                transform.SendTransformChanged(kTransformChangeScaleAll);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}

BENCHMARK(LegacyCrossFade_Animation)->Name("LegacyCrossFade1000x30/animation");
BENCHMARK(LegacyCrossFade_DirectLoop)->Name("LegacyCrossFade1000x30/direct_loop");
} // namespace
} // namespace Nuvra
