// NuvraEngine.AnimationCurve and Gradient: native values owned through the
// handle, evaluation, key storage and its errors, and the freeing.

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Math/Gradient.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "ScriptingAPI/Math/Gradient.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace Nuvra
{
namespace
{
using NuvraEngine::AnimationCurve;
using NuvraEngine::Keyframe;
using ScriptingTests::CatchManaged;

System::ArrayOf<Keyframe>* Keys(std::initializer_list<Keyframe> keys)
{
    System::ArrayOf<Keyframe>* array = Vorpex::NewArray<Keyframe>(static_cast<int32_t>(keys.size()));
    int32_t i = 0;
    for (const Keyframe& key : keys)
        (*array)[i++] = key;
    return array;
}

// The finaliser's work, done at the end of a test: the collector does not
// finalise what is still alive at exit, and the leak checker would see it.
void FreeNative(std::initializer_list<AnimationCurve*> curves)
{
    for (AnimationCurve* curve : curves)
        curve->Finalize();
}

std::vector<float> Times(AnimationCurve* curve)
{
    std::vector<float> times;
    System::ArrayOf<Keyframe>* keys = curve->get_keys();
    for (int32_t i = 0; i < keys->GetLength(); ++i)
        times.push_back((*keys)[i].time);
    return times;
}

TEST(ManagedAnimationCurve, EvaluatesEmptySingleAndLinearCurves)
{
    AnimationCurve* empty = Vorpex::New<AnimationCurve>();
    EXPECT_EQ(empty->Evaluate(0.5f), 0.0f);
    EXPECT_EQ(empty->get_length(), 0);
    EXPECT_EQ(empty->get_keys()->GetLength(), 0);

    AnimationCurve* single = AnimationCurve::New(Keys({Keyframe(1.0f, 4.0f)}));
    for (float time : {-10.0f, 1.0f, 3.0f})
        EXPECT_EQ(single->Evaluate(time), 4.0f) << time;

    AnimationCurve* linear = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(linear->Evaluate(0.5f), 0.5f);
    EXPECT_EQ(linear->Evaluate(2.0f), 1.0f);
    EXPECT_EQ(linear->Evaluate(-1.0f), 0.0f);
    EXPECT_EQ(linear->get_Item(0).outSlope, 1.0f);
    FreeNative({empty, single, linear});
}

TEST(ManagedAnimationCurve, SetKeysSortsDropsInvalidKeysAndTakesNullAsEmpty)
{
    AnimationCurve* curve = Vorpex::New<AnimationCurve>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    curve->set_keys(Keys({Keyframe(2.0f, 1.0f), Keyframe(3.0f, nan), Keyframe(1.0f, 0.0f)}));
    EXPECT_EQ(curve->get_length(), 2);
    EXPECT_EQ(Times(curve), (std::vector<float>{1.0f, 2.0f}));
    // Keys handed out are copies.
    (*curve->get_keys())[0].value = 9.0f;
    EXPECT_EQ(curve->get_Item(0).value, 0.0f);

    curve->set_keys(nullptr);
    EXPECT_EQ(curve->get_length(), 0);
    FreeNative({curve});
}

TEST(ManagedAnimationCurve, KeyIndexAndHandleErrors)
{
    AnimationCurve* curve = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    for (int32_t index : {2, -1})
    {
        const auto raised = CatchManaged([&] { (void)curve->get_Item(index); });
        EXPECT_EQ(raised.m_ClassName, "IndexOutOfRangeException") << index;
        EXPECT_EQ(raised.m_Message, "GetKey") << index;
    }
    Keyframe key;
    key.set_tangentMode(3);
    EXPECT_EQ(key.get_tangentMode(), 0);

    // A curve without its native value: every call raises "GetRef".
    AnimationCurve* bare = static_cast<AnimationCurve*>(Vorpex::AllocateObjectOrRaise(AnimationCurve::VorpexClass()));
    const auto raised = CatchManaged([&] { bare->Evaluate(0.0f); });
    EXPECT_EQ(raised.m_ClassName, "NullReferenceException");
    EXPECT_EQ(raised.m_Message, "GetRef");
    EXPECT_EQ(CatchManaged([&] { bare->get_length(); }).m_Message, "GetRef");
    EXPECT_EQ(CatchManaged([&] { bare->set_keys(nullptr); }).m_Message, "GetRef");
    FreeNative({curve});
}

TEST(ManagedAnimationCurve, CleanupFreesOnceAndLeavesNoDanglingHandle)
{
    // Regression: the handle used to stay set after freeing, so a second
    // Cleanup freed twice and later calls read freed memory.
    AnimationCurve* curve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    curve->Finalize();
    EXPECT_EQ(curve->m_NativeHandle, nullptr);
    curve->Finalize();
    EXPECT_EQ(CatchManaged([&] { curve->Evaluate(0.5f); }).m_Message, "GetRef");

    // A new gradient: white colour keys and opaque alpha keys at both ends.
    NuvraEngine::Gradient* gradient = Vorpex::New<NuvraEngine::Gradient>();
    ASSERT_NE(gradient->m_NativeHandle, nullptr);
    const Gradient& native = *static_cast<const Gradient*>(gradient->m_NativeHandle);
    EXPECT_EQ(native.m_NumColorKeys, 2);
    EXPECT_EQ(native.m_NumAlphaKeys, 2);
    EXPECT_EQ(native.m_ColorTimes[1], 65535);
    EXPECT_EQ(native.m_AlphaTimes[1], 65535);
    EXPECT_EQ(native.m_Keys[1].r, 255);
    EXPECT_EQ(native.m_Keys[1].a, 255);
    gradient->Finalize();
    EXPECT_EQ(gradient->m_NativeHandle, nullptr);
    gradient->Finalize();
}
} // namespace
} // namespace Nuvra
