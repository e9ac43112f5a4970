#pragma once
// A small animated hierarchy for the legacy animation tests: Root (with an
// Animation component) > Child > Leaf, clips of straight-line curves whose
// values the tests compute with Linear, and a time manager on a manual
// clock, so that states enabled between updates start at the test's time.
// Everything made is destroyed with the test.

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/Legacy/Animation.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/Runtime/Player/PlayerTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace Nuvra::Testing
{
inline Vector3f Linear(const Vector3f& from, const Vector3f& to, float length, float time)
{
    const float u = time / length;
    return from + (to - from) * u;
}

// A two-key curve whose slopes are the secant: exactly a straight line.
template <class Curve, class Value> void AddLine(Curve& curve, const Value& from, const Value& to, float length)
{
    typename std::remove_reference_t<decltype(curve.curve)>::Keyframe a(0.0f, from), b(length, to);
    const Value slope = (to - from) * (1.0f / length);
    a.inSlope = a.outSlope = b.inSlope = b.outSlope = slope;
    curve.curve.AddKey(a);
    curve.curve.AddKey(b);
}

class LegacyAnimationHierarchy : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_PreviousClock = SetPlayerClock(&m_Clock);
        m_TimeManager = MakeManager<TimeManager>();
        m_TimeManager->ResetToDefaults();
        m_TimeManager->ResetTime(true);
        m_TimeManager->SetMaximumDeltaTime(10.0f);
        SetManagerInTable(kTimeManagerIndex, m_TimeManager);
        // Past the first frame and the nominal one after it: from here the
        // frame time is the clock's.
        m_TimeManager->Update();
        m_Clock.Advance(1.0);
        m_TimeManager->Update();
        m_Root = CreateGameObject("Root", "Transform", "Animation", nullptr);
        m_Child = CreateGameObject("Child", "Transform", nullptr);
        m_Leaf = CreateGameObject("Leaf", "Transform", nullptr);
        m_Child->GetTransform().SetParent(&m_Root->GetTransform());
        m_Leaf->GetTransform().SetParent(&m_Child->GetTransform());
        m_RootID = m_Root->GetInstanceID();
        m_Time = AnimationState::CurrentGlobalTime();
    }
    void TearDown() override
    {
        if (Object* root = GetObjectIDMap().Find(m_RootID))
            DestroyObjectChecked(root, true);
        for (int32_t id : m_Clips)
        {
            if (Object* clip = GetObjectIDMap().Find(id))
                DestroySingleObject(clip);
        }
        m_Clips.clear();
        SetManagerInTable(kTimeManagerIndex, nullptr);
        DestroySingleObject(m_TimeManager);
        SetPlayerClock(m_PreviousClock);
    }

    Animation& Anim() { return *m_Root->QueryComponent<Animation>(); }
    Transform& Child() { return m_Child->GetTransform(); }
    Transform& Leaf() { return m_Leaf->GetTransform(); }

    AnimationClip* NewClip(const char* name, int32_t wrapMode = 0)
    {
        auto* clip = static_cast<AnimationClip*>(
            ProduceObject(ClassIDs::AnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
        clip->SetName(name);
        clip->SetLegacy(true);
        clip->SetWrapMode(wrapMode);
        m_Clips.push_back(clip->GetInstanceID());
        return clip;
    }
    // A clip moving path's position in a straight line over length seconds.
    AnimationClip* MoveClip(const char* name, const char* path, const Vector3f& from, const Vector3f& to,
                            float length, int32_t wrapMode = 0)
    {
        AnimationClip* clip = NewClip(name, wrapMode);
        AddPositionLine(*clip, path, from, to, length);
        return clip;
    }
    static void AddPositionLine(AnimationClip& clip, const char* path, const Vector3f& from, const Vector3f& to,
                                float length)
    {
        Vector3Curve curve;
        curve.path = path;
        AddLine(curve, from, to, length);
        clip.GetPositionCurves().push_back(curve);
        clip.ClipWasModified(true);
    }
    // Adds clips to the component and builds its states.
    void Attach(std::initializer_list<AnimationClip*> clips)
    {
        for (AnimationClip* clip : clips)
            Anim().AddClip(clip, clip->GetName());
        Anim().BuildStatesIfNeeded();
    }
    AnimationState& State(const char* name)
    {
        AnimationState* state = Anim().GetState(name);
        EXPECT_NE(state, nullptr) << name;
        return *state;
    }
    // Advances the component by dt seconds of global time.
    void Advance(double dt)
    {
        Tick(dt);
        Anim().UpdateAnimation(m_Time);
    }
    // Moves the global time on without updating anything.
    void Tick(double dt)
    {
        m_Clock.Advance(dt);
        m_TimeManager->Update();
        m_Time = AnimationState::CurrentGlobalTime();
    }

    GameObject* m_Root = nullptr;
    GameObject* m_Child = nullptr;
    GameObject* m_Leaf = nullptr;
    int32_t m_RootID = 0;
    std::vector<int32_t> m_Clips;
    double m_Time = 0.0;
    ManualPlayerClock m_Clock;
    PlayerClock* m_PreviousClock = nullptr;
    TimeManager* m_TimeManager = nullptr;
};
} // namespace Nuvra::Testing
