// The module-interface registry and the player's shared utilities.

#include "Runtime/Player/ModuleInterfaces.h"

#include "Runtime/Core/Jobs/JobFence.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// The registry holds plain global pointers, so the check leaves each one null again. Otherwise a
// later test would find a pointer to a module that has gone out of scope.
template <class Interface, class Module>
void ExpectRegistersAndUnregisters(Interface* (*get)(), void (*set)(Interface*), Module& module, const char* name)
{
    EXPECT_EQ(get(), nullptr) << name << " before registration";
    set(&module);
    EXPECT_EQ(get(), &module) << name;
    set(nullptr);
    EXPECT_EQ(get(), nullptr) << name << " after clean-up";
}

template <class Interface>
void ExpectRegistersAndUnregisters(Interface* (*get)(), void (*set)(Interface*), const char* name)
{
    // An empty derived struct can be created only if the interface has a body for every virtual
    // method. An interface with pure virtual methods needs a hand-written module and the
    // four-argument form.
    struct Module : Interface
    {
    } module;
    ExpectRegistersAndUnregisters(get, set, module, name);
}

// The two animation interfaces have no neutral answers; their modules are
// not linked here.
struct StateProvider final : IAnimationStateNetworkProvider
{
    int32_t GetStateCount(Component&) override { return 0; }
    void WriteStates(Component&, NetworkAnimationStateRecord*, int32_t) override {}
    void ReadStates(Component&, const NetworkAnimationStateRecord*, int32_t) override {}
};
struct Animation final : IAnimation
{
    bool BindSkeletonBones(Component&, const uint32_t*, int32_t, uint16_t*) override { return false; }
    void RegisterCustomBinding(int32_t, int32_t, IAnimationBinding*) override {}
    JobFence& GetJobFence(Component&) override { return m_Fence; }
    // GetJobFence returns a reference, so the fence has to live as long as the module.
    JobFence m_Fence;
};

TEST(ModuleInterfaces, EveryGetterIsNullBeforeRegistrationAndAfterCleanup)
{
    StateProvider provider;
    ExpectRegistersAndUnregisters(&GetAnimationStateNetworkProvider, &SetAnimationStateNetworkProvider, provider,
                                  "state network");
    Animation animation;
    ExpectRegistersAndUnregisters(&GetMotivoAnimation, &SetMotivoAnimation, animation, "animation");
    ExpectRegistersAndUnregisters(&GetEnlightenRuntime, &SetEnlightenRuntime, "global illumination");
    ExpectRegistersAndUnregisters(&GetPhysics2DModule, &SetPhysics2DModule, "2D physics");
    ExpectRegistersAndUnregisters(&GetPhysicsModule, &SetPhysicsModule, "physics");
    ExpectRegistersAndUnregisters(&GetTextRenderingModule, &SetTextRenderingModule, "text");
    ExpectRegistersAndUnregisters(&GetPhysXRaycast, &SetPhysXRaycast, "raycast");
    ExpectRegistersAndUnregisters(&GetAudioModule, &SetAudioModule, "audio");
    ExpectRegistersAndUnregisters(&GetParticlesModule, &SetParticlesModule, "particles");
    ExpectRegistersAndUnregisters(&GetVRDevice, &SetVRDevice, "VR");
}

TEST(ModuleInterfaces, SystemLanguageCodes)
{
    struct Case
    {
        int32_t m_Language;
        const char* m_Code;
    };
    // 39 is the last language with a code. 40, 41 and negative values give an empty string, never
    // null, so the result can be used as a string without a check.
    for (const Case& c : {Case{0, "af"}, Case{10, "en"}, Case{26, "no"}, Case{31, "hr"}, Case{39, "vi"}, Case{40, ""},
                          Case{41, ""}, Case{-1, ""}})
        EXPECT_STREQ(SystemLanguageToCode(c.m_Language), c.m_Code) << c.m_Language;
    EXPECT_EQ(GetRuntimePlatform(), 8);
}

TEST(ModuleInterfaces, SafeReciprocalGivesOneForTinyNegativeAndBrokenSteps)
{
    struct Case
    {
        float m_Argument;
        float m_Expected;
    };
    // The limit lies between 0.00001, which gives 1, and 0.00002, which is inverted. Negative
    // steps also give 1, so -0.5 does not become -2. NaN compares false with everything and has to
    // end in the same fallback.
    for (const Case& c : {Case{0.25f, 4.0f}, Case{2.0f, 0.5f}, Case{0.00002f, 1.0f / 0.00002f}, Case{0.00001f, 1.0f},
                          Case{0.0f, 1.0f}, Case{-0.0f, 1.0f}, Case{-0.5f, 1.0f},
                          Case{std::numeric_limits<float>::quiet_NaN(), 1.0f},
                          Case{-std::numeric_limits<float>::infinity(), 1.0f}})
        EXPECT_EQ(SafeReciprocal(c.m_Argument), c.m_Expected) << c.m_Argument;
}

// The callbacks are plain function pointers without a user argument, so they can record only into
// a global.
std::vector<int32_t> g_DeviceEvents;

void RecordDeviceEvent(int32_t event)
{
    g_DeviceEvents.push_back(event);
}
void RecordDeviceEventTwice(int32_t event)
{
    // The factor of 10 tells the two functions apart in the record and so shows their order.
    g_DeviceEvents.push_back(event * 10);
}

TEST(ModuleInterfaces, DeviceEventsRecordTheTypeOnInitialisationAndReachEveryFunctionInOrder)
{
    g_DeviceEvents.clear();
    GetGfxDeviceEventCallbacks().Register(&RecordDeviceEvent);
    GetGfxDeviceEventCallbacks().Register(&RecordDeviceEventTwice);
    DispatchGfxDeviceEvent(11, 2);
    EXPECT_NE(GetCurrentGfxDeviceType(), 11) << "only the initialisation event records the type";
    DispatchGfxDeviceEvent(11, kGfxDeviceEventInitialize);
    EXPECT_EQ(GetCurrentGfxDeviceType(), 11);
    // Event 2 gives 2 and then 20, in the order of registration. The initialisation event is 0, so
    // both functions record 0 for it.
    EXPECT_EQ(g_DeviceEvents, (std::vector<int32_t>{2, 20, 0, 0}));
    // The callback list is global, so functions left in it would also run for events sent by later
    // tests.
    GetGfxDeviceEventCallbacks().Unregister(&RecordDeviceEvent);
    GetGfxDeviceEventCallbacks().Unregister(&RecordDeviceEventTwice);
}

RaycastSegment Segment(Vector3f start, Vector3f end)
{
    RaycastSegment segment;
    segment.m_Start = start;
    segment.m_End = end;
    return segment;
}

TEST(ModuleInterfaces, SegmentBounds)
{
    // No segments give an inverted box, with minimum at plus and maximum at minus infinity, so the
    // first point added to it sets both ends.
    const MinMaxAABB empty = BoundsOfSegments(nullptr, 0);
    EXPECT_EQ(empty.m_Min, Vector3f(MinMaxAABB::kInfinity, MinMaxAABB::kInfinity, MinMaxAABB::kInfinity));
    EXPECT_EQ(empty.m_Max, Vector3f(-MinMaxAABB::kInfinity, -MinMaxAABB::kInfinity, -MinMaxAABB::kInfinity));

    const RaycastSegment segments[] = {Segment({1, 2, 3}, {-1, 5, 0}), Segment({4, -2, 1}, {0, 0, 9})};
    const MinMaxAABB bounds = BoundsOfSegments(segments, 2);
    // Either end of a segment may hold the smaller value. Over the four points x runs from -1 to
    // 4, y from -2 to 5 and z from 0 to 9.
    EXPECT_EQ(bounds.m_Min, Vector3f(-1, -2, 0));
    EXPECT_EQ(bounds.m_Max, Vector3f(4, 5, 9));

    // The segment's box spans x 0..4 (centre 2, half-extent 2), y and z 0.
    const RaycastSegment segment = Segment({4, 0, 0}, {0, 0, 0});
    const AABB touching(Vector3f(5, 0, 0), Vector3f(1, 1, 1)); // half-extents sum to the distance
    // The centres are 3.5 apart in x and the half-extents sum to 3, so the boxes miss. The box
    // above matches in x but is 3 away in y with a sum of only 1: one separated axis is enough.
    const AABB apart(Vector3f(5.5f, 0, 0), Vector3f(1, 1, 1));
    const AABB above(Vector3f(2, 3, 0), Vector3f(1, 1, 1));
    EXPECT_TRUE(SegmentBoundsOverlapAny(segment, &touching, 1));
    EXPECT_FALSE(SegmentBoundsOverlapAny(segment, &apart, 1));
    EXPECT_FALSE(SegmentBoundsOverlapAny(segment, &above, 1));
    // The only hit stands last, so the search must go on past two misses, and with a count of 2 it
    // must not look at it.
    const AABB boxes[] = {apart, above, touching};
    EXPECT_TRUE(SegmentBoundsOverlapAny(segment, boxes, 3));
    EXPECT_FALSE(SegmentBoundsOverlapAny(segment, boxes, 2));
}
} // namespace
} // namespace Nuvra::Testing
