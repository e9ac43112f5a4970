// The Animator's script face against what it wraps:
// - Animator.SetBool(name) through the managed API (the name converted,
//   hashed and handed to the animator seam) against the seam call with a
//   hash computed beforehand;
// - the animator's name hash of 16-character names, natively and through
//   the managed StringToHash, against the CRC-32 of the same bytes.

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Animation/AnimatorStringHash.h"
#include "Runtime/Animation/Bindings/AnimationBindings.h"
#include "Runtime/Animation/Bindings/AnimatorScripting.h"
#include "Runtime/Animation/RegisterAnimationClasses.h"
#include "Runtime/Core/Utilities/Crc32.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace Nuvra
{
namespace
{
// Eight names of 16 characters, cycled so no single name is all the cache sees.
constexpr const char* kNames[] = {"GroundedOnLedge1", "IsCrouchingLow02", "WeaponDrawnNow03",
                                  "ClimbingWallUp04", "SwimmingDeepIn05", "StunnedByBlast06",
                                  "AimingDownSite07", "SprintingFast008"};
// The loops step with (i + 1) & (kNameCount - 1), which works as a wrap just for a power of two:
// from 7 the next index is 8 & 7 = 0. The value must also match the number of entries in kNames,
// because the scene's constructor reads that many names and sizes its arrays by it.
constexpr int kNameCount = 8;

// Answers success for every parameter and counts, as a cheap animator would.
class CountingAnimator final : public AnimatorScripting
{
public:
    void SetApplyRootMotion(Behaviour&, bool) override {}
    void SetLayerWeight(Behaviour&, int32_t, float) override {}
    int32_t GetCurrentStateInfo(Behaviour&, int32_t, AnimatorStateInfo&) override { return kAnimatorSuccess; }
    float GetSpeed(Behaviour&) override { return 1.0f; }
    void SetSpeed(Behaviour&, float) override {}
    void Play(Behaviour&, int32_t, int32_t, float, float, float) override {}
    // Being noinline keeps this a real call with real arguments, so the compiler cannot fold the
    // counting into a timed loop even where it can tell which override runs.
    __attribute__((noinline)) int32_t SetBool(Behaviour&, int32_t hash, bool value) override
    {
        // The sum takes in both arguments, so neither can be dropped as unused. It is unsigned
        // because hashes cover the whole 32-bit range and the total wraps, which is defined for
        // unsigned arithmetic.
        m_Sum += static_cast<uint32_t>(hash) + (value ? 1u : 0u);
        return kAnimatorSuccess;
    }
    int32_t SetInteger(Behaviour&, int32_t, int32_t) override { return kAnimatorSuccess; }
    int32_t SetTrigger(Behaviour&, int32_t) override { return kAnimatorSuccess; }
    int32_t GetBool(Behaviour&, int32_t, bool& value) override
    {
        value = true;
        return kAnimatorSuccess;
    }
    void Update(Behaviour&, float) override {}

    uint32_t m_Sum = 0;
};

struct AnimatorScene
{
    // The steps build on each other: classes are registered before the game object is made from
    // them, the scripting side is started before managed objects and strings are allocated, and
    // the two halves are bound once both exist.
    AnimatorScene()
    {
        // Another benchmark of this program may have registered the classes.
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
        NuvraEngine::RegisterScriptingApiClasses();
        InstallAnimationBindings();
        StartScriptingRuntimeForDataFolder("/nonexistent/Data");
        const char* images[] = {NuvraEngine::kEngineImageName};
        OpenScriptAssemblies(images, 1);
        // A pointer to a member is handed out here, so the scene must keep its address and stay
        // alive while benchmarks run. Scene() ensures this by allocating it once and not deleting
        // it.
        SetAnimatorScripting(&m_Animator);
        GameObject* gameObject = CreateGameObject("Animated", "Transform", "Animation", nullptr);
        // The null ends the list of component names. Index 0 is the Transform and index 1 the
        // Animation, which is the Behaviour wanted here; the cast is unchecked, so a change to the
        // list must be matched in the index.
        m_Native = static_cast<Behaviour*>(&gameObject->GetComponentAtIndex(1));
        m_Managed =
            static_cast<NuvraEngine::Animator*>(Vorpex::AllocateObject(NuvraEngine::Animator::VorpexClass()));
        // The managed object needs its native partner before the first SetBool through m_Managed.
        BindScriptingWrapper(m_Managed, m_Native);
        for (int i = 0; i < kNameCount; ++i)
        {
            // String and hash at one index come from the same name, so both SetBool benchmarks
            // send the same parameters in the same order.
            m_Strings[i] = Vorpex::NewString(kNames[i]);
            m_Hashes[i] = AnimatorStringToHash(kNames[i]);
        }
    }

    CountingAnimator m_Animator;
    Behaviour* m_Native = nullptr;
    NuvraEngine::Animator* m_Managed = nullptr;
    // Reachable from static data, which the collector scans.
    System::String* m_Strings[kNameCount] = {};
    int32_t m_Hashes[kNameCount] = {};
};

AnimatorScene& Scene()
{
    // The first caller pays for the whole set-up, and since each benchmark calls this ahead of its
    // loop, that cost stays out of the timings. No destructor runs at exit.
    static AnimatorScene* s_Scene = new AnimatorScene();
    return *s_Scene;
}

void SetBool_Api(benchmark::State& state)
{
    AnimatorScene& scene = Scene();
    int i = 0;
    for (auto _ : state)
    {
        scene.m_Managed->SetBool(scene.m_Strings[i], true);
        i = (i + 1) & (kNameCount - 1);
    }
    // Using the sum after the loop makes the counting an observed result.
    benchmark::DoNotOptimize(scene.m_Animator.m_Sum);
}

void SetBool_PrecomputedHash(benchmark::State& state)
{
    AnimatorScene& scene = Scene();
    // The seam is looked up once, outside the loop, so what is timed is the virtual call and not
    // the lookup.
    AnimatorScripting& animators = GetAnimatorScripting();
    int i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(animators.SetBool(*scene.m_Native, scene.m_Hashes[i], true));
        i = (i + 1) & (kNameCount - 1);
    }
    benchmark::DoNotOptimize(scene.m_Animator.m_Sum);
}

void StringToHash_Native(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state)
    {
        const char* name = kNames[i];
        // Hiding the pointer from the optimiser stops it from treating the characters as known
        // constants and working out the hash at compile time.
        benchmark::DoNotOptimize(name);
        // The length is passed in, so no time goes into finding the terminator. It must stay equal
        // to the length of the names in kNames.
        benchmark::DoNotOptimize(AnimatorStringToHash(name, 16));
        i = (i + 1) & (kNameCount - 1);
    }
}

void StringToHash_Managed(benchmark::State& state)
{
    AnimatorScene& scene = Scene();
    int i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(NuvraEngine::Animator::StringToHash(scene.m_Strings[i]));
        i = (i + 1) & (kNameCount - 1);
    }
}

void StringToHash_Crc32(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state)
    {
        const char* name = kNames[i];
        benchmark::DoNotOptimize(name);
        // The loop has the same shape as StringToHash_Native, with the same hidden pointer and
        // length, so the two timings differ by the hash function alone.
        benchmark::DoNotOptimize(Crc32(name, 16));
        i = (i + 1) & (kNameCount - 1);
    }
}

BENCHMARK(SetBool_Api)->Name("AnimatorSetBool16/api");
BENCHMARK(SetBool_PrecomputedHash)->Name("AnimatorSetBool16/precomputed_hash");
BENCHMARK(StringToHash_Native)->Name("AnimatorStringToHash16/native");
BENCHMARK(StringToHash_Managed)->Name("AnimatorStringToHash16/managed");
BENCHMARK(StringToHash_Crc32)->Name("AnimatorStringToHash16/crc32");
} // namespace
} // namespace Nuvra
