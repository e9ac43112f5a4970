// Seekers and their paths: routes round obstacles, unreachable goals, a
// newer request cancelling an older one, a seeker destroyed mid-search,
// no active core, and path threads delivering what the main thread finds.

#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Tests/Kits/Waypath/Kit/WaypathKitFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace Nuvra::WaypathTests
{
namespace
{
using ::Waypath::OnPathDelegate;
using ::Waypath::PointToPointPath;
using ::Waypath::Seeker;
using ::Waypath::WaypathCore;
using MVector3 = NuvraEngine::Vector3;

struct Heard
{
    const char* by;
    PointToPointPath* path;
    bool onMainThread;
    int frame;
};
std::vector<Heard> s_Heard;
// The frame a crowd run is in, recorded with each completion.
int s_Frame = 0;

// A script object whose methods record the completions they are called with.
class PathListener : public System::Object
{
    VORPEX_CLASS(PathListener, System::Object)
    void OnSeekerPath(PointToPointPath* path) { s_Heard.push_back({"seeker", path, IsMainThread(), s_Frame}); }
    void OnOwnPath(PointToPointPath* path) { s_Heard.push_back({"path", path, IsMainThread(), s_Frame}); }
};
} // namespace
} // namespace Nuvra::WaypathTests

VORPEX_BEGIN_CLASS(Nuvra::WaypathTests::PathListener, "Tests", "PathListener", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(OnSeekerPath)
    VORPEX_METHOD(OnOwnPath)
VORPEX_END_CLASS()

namespace Nuvra::WaypathTests
{
namespace
{
OnPathDelegate* Listen(const char* method)
{
    PathListener* listener = Vorpex::New<PathListener>();
    return static_cast<OnPathDelegate*>(
        Vorpex::NewDelegate(OnPathDelegate::VorpexClass(), listener, PathListener::VorpexClass()->FindMethod(method, 1, 0)));
}

std::vector<MVector3> PointsOf(const PointToPointPath* path)
{
    std::vector<MVector3> points;
    if (path->points != nullptr)
        for (int32_t i = 0; i < path->points->GetCount(); ++i)
            points.push_back((*path->points)[i]);
    return points;
}

class SeekerPaths : public WaypathKitTest
{
protected:
    void SetUp() override
    {
        WaypathKitTest::SetUp();
        s_Heard.clear();
    }
    Seeker* ListeningSeeker()
    {
        Seeker* seeker = MakeSeeker();
        seeker->pathCallback = Listen("OnSeekerPath");
        return seeker;
    }
};

// A wall along x from -6 to 6 at z in [-0.5, 0.5] (cells z = 9 and 10 blocked
// for x from 4 to 15): the route from one side to the other goes round it.
TEST_F(SeekerPaths, ARouteGoesRoundTheWallFromNearTheStartToNearTheEnd)
{
    MakeFloor();
    MakeObstacle(Vector3f(0.0f, 0.5f, 0.0f), Vector3f(12.0f, 1.0f, 1.0f));
    WaypathCore* core = MakeCore({FloorGraph()});
    Seeker* seeker = ListeningSeeker();
    PointToPointPath* path =
        seeker->StartPath(PointToPointPath::Construct(MVector3(0.2f, 0, -3.1f), MVector3(-0.3f, 0, 3.2f), Listen("OnOwnPath")),
                          nullptr, -1);
    EXPECT_TRUE(s_Heard.empty()); // nothing before the fixed point
    FrameAt(core, 0.02f);

    // The seeker's callback, then the path's own, once each, with the path.
    ASSERT_EQ(s_Heard.size(), 2u);
    EXPECT_STREQ(s_Heard[0].by, "seeker");
    EXPECT_STREQ(s_Heard[1].by, "path");
    EXPECT_EQ(s_Heard[0].path, path);
    EXPECT_EQ(s_Heard[1].path, path);
    EXPECT_FALSE(path->error);
    const std::vector<MVector3> points = PointsOf(path);
    ASSERT_GE(points.size(), 3u);
    EXPECT_LE(std::hypot(points.front().x - 0.2f, points.front().z + 3.1f), 0.75f);
    EXPECT_LE(std::hypot(points.back().x + 0.3f, points.back().z - 3.2f), 0.75f);
    // Walk every segment finely: no sample enters the squares of the cells
    // blocked under the wall (x from -6 to 6, z from -1 to 1).
    for (size_t i = 0; i + 1 < points.size(); ++i)
        for (int step = 0; step <= 100; ++step)
        {
            const float t = static_cast<float>(step) / 100.0f;
            const float x = points[i].x + (points[i + 1].x - points[i].x) * t;
            const float z = points[i].z + (points[i + 1].z - points[i].z) * t;
            EXPECT_FALSE(std::fabs(z) < 1.0f && std::fabs(x) < 6.0f) << "segment " << i << " at " << x << "," << z;
        }
}

TEST_F(SeekerPaths, AnUnreachableGoalGivesNoPointsAndTheErrorFlagOnce)
{
    MakeFloor();
    // A ring of four walls round the cell at (7.5, 7.5).
    MakeObstacle(Vector3f(7.5f, 0.5f, 6.0f), Vector3f(4.0f, 1.0f, 1.0f));
    MakeObstacle(Vector3f(7.5f, 0.5f, 9.0f), Vector3f(4.0f, 1.0f, 1.0f));
    MakeObstacle(Vector3f(6.0f, 0.5f, 7.5f), Vector3f(1.0f, 1.0f, 4.0f));
    MakeObstacle(Vector3f(9.0f, 0.5f, 7.5f), Vector3f(1.0f, 1.0f, 4.0f));
    WaypathCore* core = MakeCore({FloorGraph()});
    Seeker* seeker = ListeningSeeker();
    PointToPointPath* path = seeker->StartPath(PointToPointPath::Construct(MVector3(-5, 0, -5), MVector3(7.5f, 0, 7.5f), nullptr), nullptr, -1);
    FrameAt(core, 0.02f);
    FrameAt(core, 0.04f);
    ASSERT_EQ(s_Heard.size(), 1u);
    EXPECT_TRUE(path->error);
    ASSERT_NE(path->points, nullptr);
    EXPECT_EQ(path->points->GetCount(), 0);
}

TEST_F(SeekerPaths, ASecondRequestBeforeTheFirstCompletesCancelsTheFirst)
{
    MakeFloor();
    WaypathCore* core = MakeCore({FloorGraph()});
    Seeker* seeker = ListeningSeeker();
    PointToPointPath* first = seeker->StartPath(PointToPointPath::Construct(MVector3(-5, 0, -5), MVector3(5, 0, 5), Listen("OnOwnPath")), nullptr, -1);
    PointToPointPath* second = seeker->StartPath(PointToPointPath::Construct(MVector3(-5, 0, 5), MVector3(5, 0, -5), nullptr), nullptr, -1);
    ASSERT_NE(first, second); // the first is still queued, so the pool had to make another
    FrameAt(core, 0.02f);
    FrameAt(core, 0.04f);
    ASSERT_EQ(s_Heard.size(), 1u);
    EXPECT_EQ(s_Heard[0].path, second);
    EXPECT_EQ(first->state, static_cast<int32_t>(::Waypath::PathState::Pooled));
    EXPECT_EQ(Waypath::PendingPathCount(), 0);
    // A caller that still holds the cancelled path and queues it again owns
    // it: the pool no longer hands it out.
    seeker->StartPath(first, nullptr, -1);
    EXPECT_NE(PointToPointPath::Construct(MVector3(0, 0, 0), MVector3(1, 0, 0), nullptr), first);
    FrameAt(core, 0.05f);
    ASSERT_EQ(s_Heard.size(), 2u);
    EXPECT_EQ(s_Heard[1].path, first);
    s_Heard.clear();
    PointToPointPath* delivered = first;

    // A delivered path goes back to the pool once the seeker's next one is
    // delivered; a list taken from it stays as it was.
    System::Collections::Generic::List<MVector3>* kept = delivered->points;
    const int32_t keptCount = kept->GetCount();
    PointToPointPath* third = seeker->StartPath(PointToPointPath::Construct(MVector3(0, 0, 0), MVector3(1, 0, 0), nullptr), nullptr, -1);
    FrameAt(core, 0.07f);
    EXPECT_EQ(delivered->state, static_cast<int32_t>(::Waypath::PathState::Pooled));
    EXPECT_EQ(third->state, static_cast<int32_t>(::Waypath::PathState::Delivered));
    PointToPointPath* reused = PointToPointPath::Construct(MVector3(0, 0, 0), MVector3(2, 0, 0), nullptr);
    EXPECT_EQ(reused, delivered);
    seeker->StartPath(reused, nullptr, -1);
    FrameAt(core, 0.09f);
    EXPECT_EQ(kept->GetCount(), keptCount);
}

// A seeker destroyed while its request is waiting must not be called back.
TEST_F(SeekerPaths, ASeekerDestroyedBeforeDeliveryIsNotCalledBackAndItsPathIsPooled)
{
    MakeFloor();
    WaypathCore* core = MakeCore({FloorGraph()});
    Seeker* seeker = ListeningSeeker();
    PointToPointPath* path = seeker->StartPath(PointToPointPath::Construct(MVector3(-5, 0, -5), MVector3(5, 0, 5), Listen("OnOwnPath")), nullptr, -1);
    DestroyObjectChecked(&GameObjectOf(seeker), true);
    const int32_t pooled = Waypath::PooledPathCount();
    FrameAt(core, 0.02f);
    EXPECT_TRUE(s_Heard.empty());
    EXPECT_EQ(path->state, static_cast<int32_t>(::Waypath::PathState::Pooled));
    EXPECT_EQ(Waypath::PooledPathCount(), pooled + 1);
}

TEST_F(SeekerPaths, WithNoActiveCoreNothingIsSearchedOrDelivered)
{
    MakeFloor();
    WaypathCore* core = MakeCore({FloorGraph()});
    Seeker* seeker = ListeningSeeker();
    PointToPointPath* queued = seeker->StartPath(PointToPointPath::Construct(MVector3(-5, 0, -5), MVector3(5, 0, 5), nullptr), nullptr, -1);
    const int32_t pooled = Waypath::PooledPathCount();
    GameObjectOf(core).SetActive(false);
    ASSERT_EQ(WaypathCore::active, nullptr);
    // The disabled core dropped its queued request into the pool.
    EXPECT_EQ(queued->state, static_cast<int32_t>(::Waypath::PathState::Pooled));
    EXPECT_EQ(Waypath::PooledPathCount(), pooled + 1);
    EXPECT_EQ(Waypath::PendingPathCount(), 0);
    LogCapture log;
    PointToPointPath* refused = seeker->StartPath(PointToPointPath::Construct(MVector3(-5, 0, -5), MVector3(5, 0, 5), nullptr), nullptr, -1);
    EXPECT_TRUE(refused->error);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries()[0].m_Message.find("no active path-finding core"), std::string::npos);
    FrameAt(core, 0.02f);
    EXPECT_TRUE(s_Heard.empty());
}

// 200 seekers, ten new requests a frame over 20 frames, on a floor with
// scattered obstacles: every seeker hears exactly one completion, on the
// main thread and on the frame a core without threads gives it, with the
// points that core finds.
struct CrowdPath
{
    std::vector<MVector3> points;
    int frame = 0;
};
std::map<Seeker*, CrowdPath> RunCrowd(WaypathKitTest& test, WaypathCore* core, const std::vector<Seeker*>& seekers,
                                      void (*frame)(WaypathKitTest&, WaypathCore*, float))
{
    s_Heard.clear();
    float time = 0.0f;
    for (size_t round = 0; round < 20; ++round)
    {
        s_Frame = static_cast<int>(round);
        for (size_t i = round * 10; i < round * 10 + 10; ++i)
        {
            const float a = static_cast<float>(i) * 0.37f;
            const MVector3 from(std::sin(a) * 8.0f, 0.0f, std::cos(a) * 8.0f);
            const MVector3 to(std::cos(a * 1.7f) * 8.0f, 0.0f, std::sin(a * 2.3f) * 8.0f);
            seekers[i]->StartPath(PointToPointPath::Construct(from, to, nullptr), nullptr, -1);
        }
        frame(test, core, time += 0.02f);
    }
    // Nothing may be left for later frames: the fixed point completes what
    // was queued before it.
    EXPECT_EQ(Waypath::PendingPathCount(), 0);
    std::map<Seeker*, CrowdPath> results;
    for (const Heard& heard : s_Heard)
    {
        EXPECT_TRUE(heard.onMainThread);
        EXPECT_TRUE(results.emplace(heard.path->seeker, CrowdPath{PointsOf(heard.path), heard.frame}).second)
            << "a second completion";
    }
    return results;
}

class SeekerCrowd : public SeekerPaths
{
public:
    static void Frame(WaypathKitTest& test, WaypathCore* core, float time)
    {
        static_cast<SeekerCrowd&>(test).FrameAt(core, time);
    }
};

TEST_F(SeekerCrowd, PathThreadsDeliverEachSeekersOneCompletionOnTheMainThreadAsWithoutThreads)
{
    MakeFloor();
    for (int i = 0; i < 12; ++i)
        MakeObstacle(Vector3f(static_cast<float>((i * 7) % 13 - 6), 0.5f, static_cast<float>((i * 5) % 11 - 5)),
                     Vector3f(1.0f, 1.0f, 1.0f));
    std::vector<Seeker*> seekers;
    for (int i = 0; i < 200; ++i)
        seekers.push_back(ListeningSeeker());

    WaypathCore* single = MakeCore({FloorGraph()}, 0);
    const auto expected = RunCrowd(*this, single, seekers, &SeekerCrowd::Frame);
    ASSERT_EQ(expected.size(), 200u);
    GameObjectOf(single).SetActive(false);

    WaypathCore* threaded = MakeCore({FloorGraph()}, 3);
    ASSERT_EQ(WaypathCore::active, threaded);
    const auto results = RunCrowd(*this, threaded, seekers, &SeekerCrowd::Frame);
    ASSERT_EQ(results.size(), 200u);
    for (const auto& [seeker, path] : results)
    {
        const CrowdPath& reference = expected.at(seeker);
        EXPECT_EQ(path.frame, reference.frame);
        ASSERT_EQ(path.points.size(), reference.points.size());
        for (size_t i = 0; i < path.points.size(); ++i)
        {
            EXPECT_EQ(path.points[i].x, reference.points[i].x);
            EXPECT_EQ(path.points[i].z, reference.points[i].z);
        }
    }
}
} // namespace
} // namespace Nuvra::WaypathTests
