// Trails: the ribbon's vertices and colour sampling, and the trail
// renderer's recording, expiry, bounds and autodestruction under a manual
// clock, its strip sizes, and its stored field list.

#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Meshes/TrailRenderer.h"
#include "Runtime/Meshes/TrailRibbon.h"
#include "Runtime/Objects/DelayedCall.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/Meshes/RendererTestSupport.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Nuvra
{
namespace
{
// With both matrices set to identity, view space and world space coincide, so a test can work out
// the expected vertices by hand from its positions. The caller must still point m_Output at room
// for two vertices per position.
TrailRibbonJob IdentityJob()
{
    TrailRibbonJob job;
    job.m_View.SetIdentity();
    job.m_InverseView.SetIdentity();
    return job;
}

uint32_t Pack(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    return ColorRGBA32(r, g, b, a).GetUInt32();
}

// All three time getters return the same m_Time, so a test controls recording and expiry whichever
// of them the renderer reads. Time moves only when a test writes the field.
class ManualClock final : public TimeManagerInterface
{
public:
    double GetFixedTime() const override { return m_Time; }
    double GetFrameTime() const override { return m_Time; }
    double GetActiveTime() const override { return m_Time; }
    int32_t GetFrameCount() const override { return 0; }
    double m_Time = 0.0;
};

// Records the vertex count of every trail job.
class JobRecordingDevice final : public RecordingGfxDevice
{
public:
    // The counts are noted before the job is forwarded unchanged, so the base device still does
    // its own work. Counts pile up over calls, while m_Topology keeps only the latest one.
    void ScheduleDynamicVBOGeometryJob(GeometryJobFunction function, GeometryJobData* jobs, int32_t count,
                                       GfxPrimitiveType topology, DynamicVBOChunkHandle& chunk) override
    {
        for (int32_t i = 0; i < count; ++i)
            m_VertexCounts.push_back(jobs[i].m_VertexCount);
        m_Topology = topology;
        RecordingGfxDevice::ScheduleDynamicVBOGeometryJob(function, jobs, count, topology, chunk);
    }
    std::vector<uint32_t> m_VertexCounts;
    GfxPrimitiveType m_Topology = kPrimitiveTriangles;
};

// Puts a manual clock behind the global time interface for the length of each test. The clock is a
// member of the fixture, so the previous interface has to be back in place before the fixture goes
// away.
class TrailRendererTest : public Testing::RendererTest
{
protected:
    void RegisterTestHandlers() override { TrailRenderer::InitializeClass(); }
    void SetUp() override
    {
        Testing::RendererTest::SetUp();
        m_PreviousClock = SetTimeManagerInterface(&m_Clock);
    }
    void TearDown() override
    {
        // The clock is given back first, then the base fixture tears down, and the class cleanup
        // runs last, when the test's objects are no longer in use.
        SetTimeManagerInterface(m_PreviousClock);
        Testing::RendererTest::TearDown();
        TrailRenderer::CleanupClass();
    }

    TrailRenderer& MakeTrail()
    {
        GameObject* gameObject = CreateGameObject("Trail", "Transform", "TrailRenderer", nullptr);
        Track(gameObject);
        auto& trail = *gameObject->QueryComponent<TrailRenderer>();
        // Defaults are applied explicitly, so each test starts from the same widths, colours and
        // lifetime and changes only what it is about.
        trail.ResetToDefaults();
        return trail;
    }

    // Moves the trail's object and runs the frame's renderer update.
    void Step(TrailRenderer& trail, const Vector3f& position, double time)
    {
        // Time and position are both set before the update, because the update records the
        // object's position together with the current time.
        m_Clock.m_Time = time;
        trail.GetGameObject().GetTransform().SetPosition(position);
        UpdateRenderers(true);
    }

    ManualClock m_Clock;
    TimeManagerInterface* m_PreviousClock = nullptr;
};
} // namespace

TEST(TrailRibbon, TwoPositionsGiveFourVerticesAcrossTheViewWithTheFirstDirection)
{
    TrailRibbonJob job = IdentityJob();
    job.m_StartWidth = 2.0f;
    job.m_EndWidth = 0.0f;
    TrailVertex out[4];
    job.m_Output = out;
    // Seen from the origin looking down -z, the trail runs along x at z -5.
    const Vector3f positions[2] = {Vector3f(1, 0, -5), Vector3f(0, 0, -5)};
    // Each position yields a pair of vertices, one on either side of the trail, so two positions
    // fill exactly the four elements of out.
    BuildTrailRibbon(job, positions, 2);
    // p x d = (1, 0, -5) x (1, 0, 0) = (0, -5, 0): unit (0, -1) times half width 1.
    EXPECT_FLOAT_EQ(out[0].m_Position.y, 1.0f);
    // The pair lies symmetrically about the position: the first vertex is the position minus the
    // side vector, the second the position plus it. A start width of 2 therefore gives y = 1 and y
    // = -1.
    EXPECT_FLOAT_EQ(out[1].m_Position.y, -1.0f);
    EXPECT_FLOAT_EQ(out[0].m_Position.x, 1.0f);
    EXPECT_FLOAT_EQ(out[0].m_Position.z, -5.0f);
    // U runs along the trail from 0 at the first position to 1 at the last. V tells the two sides
    // apart, 1 on the first vertex of a pair and 0 on the second.
    EXPECT_EQ(out[0].m_U, 0.0f);
    EXPECT_EQ(out[0].m_V, 1.0f);
    EXPECT_EQ(out[1].m_V, 0.0f);
    // The last pair reuses the first direction; its half width is 0 here.
    EXPECT_EQ(out[2].m_U, 1.0f);
    EXPECT_FLOAT_EQ(out[2].m_Position.y, 0.0f);
    EXPECT_FLOAT_EQ(out[3].m_Position.y, 0.0f);
}

TEST(TrailRibbon, ATrailSeenEndOnHasAZeroSide)
{
    TrailRibbonJob job = IdentityJob();
    TrailVertex out[4];
    job.m_Output = out;
    // Both points lie on the view axis, so position and direction are parallel and their cross
    // product is zero. Normalising it must give zero and not NaN, which would fail the comparisons
    // below; each pair then collapses onto the trail's centre line.
    const Vector3f positions[2] = {Vector3f(0, 0, -5), Vector3f(0, 0, -10)};
    BuildTrailRibbon(job, positions, 2);
    for (const TrailVertex& v : out)
    {
        EXPECT_EQ(v.m_Position.x, 0.0f);
        EXPECT_EQ(v.m_Position.y, 0.0f);
    }
}

TEST(TrailRibbon, ColourKeysAreSampledInSteppedFractions)
{
    // The position along the keys is a fixed-point number with 16 fraction bits: the whole part
    // picks key k and the upper 8 fraction bits are the weight f. For 262143, which is 4 * 65536 -
    // 1, that gives k = 3 and f = 255. The expected words fit a weight of f / 256 with the
    // remainder dropped: 255 * 255 / 256 gives 254 and 128 * 255 / 256 gives 127.
    const uint32_t keys[5] = {Pack(0, 0, 0, 0), Pack(0, 0, 0, 0), Pack(255, 255, 255, 255), Pack(0, 0, 0, 0),
                              Pack(255, 128, 0, 255)};
    // t = 1: k = 3, f = 255, key 4 never reached exactly.
    EXPECT_EQ(SampleTrailColorKeys(keys, 262143), Pack(254, 127, 0, 254));
    // t = 0.5: k = 1, f = 255, just short of key 2.
    EXPECT_EQ(SampleTrailColorKeys(keys, 131071), Pack(254, 254, 254, 254));
    // A zero fraction returns the key itself, with no rounding loss.
    EXPECT_EQ(SampleTrailColorKeys(keys, 0), keys[0]);
    EXPECT_EQ(SampleTrailColorKeys(keys, 2u << 16), keys[2]);
}

TEST_F(TrailRendererTest, ALifetimeOfZeroExpiresEveryPointAtTheNextUpdate)
{
    TrailRenderer& trail = MakeTrail();
    trail.SetTime(0.0f);
    Step(trail, Vector3f(0, 0, 0), 1.0);
    EXPECT_EQ(trail.GetPointCount(), 1);
    // Expiry needs the current time to be strictly later than the recorded time plus the lifetime.
    // Here 1.0 + 0 is not before 1.0, so both points stay.
    Step(trail, Vector3f(5, 0, 0), 1.0);
    EXPECT_EQ(trail.GetPointCount(), 2) << "not yet: now equals the time it was recorded";
    m_Clock.m_Time = 1.01;
    // This update runs without a move. Both points expire, and none is recorded in their place.
    UpdateRenderers(true);
    EXPECT_EQ(trail.GetPointCount(), 0);
}

TEST_F(TrailRendererTest, AStoppedTrailShrinksFromItsOldestEndWhileItsBoxKeepsItsSize)
{
    TrailRenderer& trail = MakeTrail();
    trail.SetTime(1.0f);
    trail.SetWidths(1.0f, 0.5f);
    // Records x = 10, 11, 12 and 13 at times 0.0, 0.1, 0.2 and 0.3.
    for (int i = 0; i < 4; ++i)
        Step(trail, Vector3f(10.0f + i, 0, 0), 0.1 * i);
    ASSERT_EQ(trail.GetPointCount(), 4);
    const Vector3f low = trail.GetBoundsMin(), high = trail.GetBoundsMax();
    // The box starts at the first point, not at the origin.
    EXPECT_FLOAT_EQ(low.x, 9.5f);
    // The box is padded by half the start width, which is also the larger width here: 13 + 0.5 at
    // the far end, 10 - 0.5 at the near end and -0.5 in y.
    EXPECT_FLOAT_EQ(high.x, 13.5f);
    EXPECT_FLOAT_EQ(low.y, -0.5f);

    m_Clock.m_Time = 1.15; // past 0.0 + 1 and 0.1 + 1
    UpdateRenderers(true);
    ASSERT_EQ(trail.GetPointCount(), 2);
    // Index 0 is the newest point and higher indices are older. The two left were recorded at 0.2
    // and 0.3, so they live until 1.2 and 1.3.
    EXPECT_EQ(trail.GetPoint(1).m_Position.x, 12.0f) << "the oldest left";
    EXPECT_EQ(trail.GetPoint(0).m_Position.x, 13.0f);
    // The box still covers x = 10 and 11 although those points are gone; expiry alone does not
    // recompute it.
    EXPECT_EQ(trail.GetBoundsMin().x, low.x);
    EXPECT_EQ(trail.GetBoundsMax().x, high.x);
}

TEST_F(TrailRendererTest, ANearPointIsNotRecordedButTheStripReachesTheObject)
{
    JobRecordingDevice device;
    GfxDevice* previous = &GetGfxDevice();
    // The device is a local, so the previous one must be restored before the test returns. Up to
    // that point the test uses only EXPECT checks, because a failing ASSERT would return early and
    // leave the global pointing at a dead object.
    SetGfxDevice(&device);
    TrailRenderer& trail = MakeTrail();
    trail.SetMinVertexDistance(1.0f);
    Step(trail, Vector3f(0, 0, 0), 0.0);
    Step(trail, Vector3f(2, 0, 0), 0.1);
    Step(trail, Vector3f(4, 0, 0), 0.2);
    Step(trail, Vector3f(4.5f, 0, 0), 0.3);
    EXPECT_EQ(trail.GetPointCount(), 3) << "0.5 from the newest point is nearer than 1";

    GameObject* cameraObject = CreateGameObject("Camera", "Transform", "Camera", nullptr);
    Track(cameraObject);
    Camera* camera = cameraObject->QueryComponent<Camera>();
    BaseRenderer* renderers[] = {&trail};
    TrailRenderer::PrepareTrails(renderers, 1, camera);
    // Three stored points and the object's own position: 4 strip points, 8 vertices.
    EXPECT_EQ(device.m_VertexCounts, (std::vector<uint32_t>{8}));
    EXPECT_EQ(device.m_Topology, kPrimitiveTriangleStrip);
    SetGfxDevice(previous);
}

TEST_F(TrailRendererTest, AutodestructEndsOnlyATrailThatOnceHeldTwoPoints)
{
    auto* calls = static_cast<DelayedCallManager*>(
        ProduceObject(ClassIDs::DelayedCallManager, 0, kMemBaseObject, kCreateObjectDefault));
    // The test installs its own delayed call manager and runs it after each renderer update, so
    // that a destruction queued during an update has taken place before the object is looked up.
    SetManagerInTable(kDelayedCallManagerIndex, calls);
    struct Case
    {
        int points;
        bool destroyed;
    };
    for (const Case& c : {Case{1, false}, Case{2, true}})
    {
        SCOPED_TRACE(c.points);
        TrailRenderer& trail = MakeTrail();
        trail.SetTime(0.5f);
        trail.SetAutodestruct(true);
        // The id is taken while the object exists. Afterwards the trail reference may dangle, so
        // the final check goes through the id map only.
        const int32_t id = trail.GetGameObject().GetInstanceID();
        for (int i = 0; i < c.points; ++i)
            Step(trail, Vector3f(static_cast<float>(i) * 3.0f, 0, 0), 0.1 * i);
        // Long after: every point has expired.
        for (double time : {2.0, 3.0})
        {
            // Two rounds make the outcome independent of whether the end is requested by the
            // update that empties the trail or by the one after it.
            m_Clock.m_Time = time;
            UpdateRenderers(true);
            calls->Update(kRunDynamicFrameRate);
        }
        EXPECT_EQ(FindInObjectIDMap(id) == nullptr, c.destroyed);
    }
    // The table slot is cleared before the manager is destroyed, so it never points at a dead
    // object.
    SetManagerInTable(kDelayedCallManagerIndex, nullptr);
    DestroySingleObject(calls);
}

TEST_F(TrailRendererTest, TheFieldListRoundTripsWithItsFiveColourWords)
{
    TrailRenderer& source = MakeTrail();
    source.SetTime(2.5f);
    source.SetWidths(0.75f, 0.25f);
    source.SetColor(2, ColorRGBA32(1, 2, 3, 4));
    source.SetMinVertexDistance(0.3f);
    dynamic_array<uint8_t> bytes(kMemSerialization);
    {
        MemoryCacheWriter provider(bytes);
        BinaryStreamWriter writer;
        writer.GetCachedWriter().Open(&provider);
        source.VirtualTransferWrite(writer);
        // Finish has to succeed before the bytes are used, since the writer buffers its output.
        ASSERT_TRUE(writer.GetCachedWriter().Finish());
    }
    TrailRenderer& read = MakeTrail();
    MemoryCacheReader provider(bytes);
    BinaryStreamReader reader(kTransferNoFlags, kMemSerialization);
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    read.VirtualTransferRead(reader);
    // Close must report the full size, which shows that the reader consumed exactly as many bytes
    // as the writer produced.
    EXPECT_EQ(reader.GetCachedReader().Close(), bytes.size());
    EXPECT_EQ(read.GetTime(), 2.5f);
    EXPECT_EQ(read.GetEndWidth(), 0.25f);
    EXPECT_EQ(read.GetColor(2), ColorRGBA32(1, 2, 3, 4));
    // Colour 4 was not set on the source, so it carries the default: white with zero alpha.
    EXPECT_EQ(read.GetColor(4), ColorRGBA32(255, 255, 255, 0));

    const std::vector<std::string> tree = DescribeTree(GenerateTree(source, "TrailRenderer"));
    std::vector<std::string> colours;
    for (const std::string& line : tree)
        if (line.find("m_Color[") != std::string::npos || line.find(" rgba ") != std::string::npos ||
            line.find(" m_Colors ") != std::string::npos)
            colours.push_back(line);
    // One line for m_Colors, then two for each of the five colours, the element and its rgba word:
    // 1 + 5 * 2 = 11. The size of 20 in the first line is five words of 4 bytes.
    ASSERT_EQ(colours.size(), 11u);
    EXPECT_EQ(colours[0], "1 Gradient m_Colors 20 0 1 0x800");
    EXPECT_EQ(colours[1], "2 ColorRGBA m_Color[0] 4 0 2 0x800");
    EXPECT_EQ(colours[2], "3 unsigned int rgba 4 0 1 0x801");
}
} // namespace Nuvra
