// Realtime reflection probe updates on the recording device: when a probe's
// sliced update finishes, the quality level freezing the queue, reflection
// bounces, pooled render records and their release, the probe camera's
// set-up for box and card probes, the sky's sun while a probe renders, and
// a probe leaving the manager with steps still queued.

#include "Runtime/Camera/CubemapFiltering.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/ReflectionProbes.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Lighting/Skybox.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Player/CameraPlayerServices.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Tests/Runtime/Camera/CameraRenderTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// One source serves the blend, blur and copy shaders. The tests count recorded calls and look at
// state, not at pixels, so the three need no different programs.
const char* const kProbeUpdateCubeShader = "Shader \"Cube\" { SubShader { Pass {" NUVRA_TEST_PROGRAMS " } } }";

// Run inside each camera render, from its "OnPostRender".
std::function<void()> s_ProbeUpdatesInsideRender;
// The handler table takes a plain function, which cannot capture anything, so it forwards to the
// replaceable function above. While that is empty a render passes through untouched.
void ProbeUpdatesPostRender(Object&, int32_t, const MessageData&)
{
    if (s_ProbeUpdatesInsideRender)
        s_ProbeUpdatesInsideRender();
}

// Drives a manager of its own through Update or ProcessQueue and watches it from two sides: a hook
// inside the camera renders counts faces, and the device's recorded calls show the convolution and
// copy work.
class ReflectionProbeUpdatesTest : public CameraRenderTest
{
protected:
    void RegisterTestHandlers() override
    {
        CameraRenderTest::RegisterTestHandlers();
        RegisterMessageHandler(ClassIDs::Camera, kOnPostRender, &ProbeUpdatesPostRender, kMessageParameterNone);
    }
    // The base fixture comes first, as the rest needs its device and name map. The filter shaders,
    // the quality settings and the render settings are in place before the manager is made.
    void SetUp() override
    {
        CameraRenderTest::SetUp();
        InitializeBuiltinTextures();
        InstallCopyShader();
        AddToNameMap("Hidden/CubeBlend", kProbeUpdateCubeShader);
        AddToNameMap("Hidden/CubeBlur", kProbeUpdateCubeShader);
        AddToNameMap("Hidden/CubeCopy", kProbeUpdateCubeShader);

        m_PreviousQuality = GetQualitySettingsPtr();
        m_Quality = static_cast<QualitySettings*>(
            ProduceObject(ClassIDs::QualitySettings, 0, kMemBaseObject, kCreateObjectDefault));
        m_Quality->ResetToDefaults();
        // Comes after the reset to defaults, which would otherwise decide the flag.
        SetRealtime(true);
        SetManagerInTable(kQualitySettingsIndex, m_Quality);

        m_Settings = static_cast<RenderSettings*>(
            ProduceObject(ClassIDs::RenderSettings, 0, kMemBaseObject, kCreateObjectDefault));
        m_Settings->ResetToDefaults();
        SetManagerInTable(kRenderSettingsIndex, m_Settings);
        m_Manager = std::make_unique<ReflectionProbeManager>();
    }

    // The hook goes first because it may capture the fixture or a test's locals. The manager is
    // destroyed while both settings objects are still installed, and each table slot is changed
    // before the object it pointed to is destroyed.
    void TearDown() override
    {
        s_ProbeUpdatesInsideRender = nullptr;
        m_Manager.reset();
        ReleaseCubemapFilterMaterials();
        SetManagerInTable(kRenderSettingsIndex, nullptr);
        DestroySingleObject(m_Settings);
        SetManagerInTable(kQualitySettingsIndex, m_PreviousQuality);
        DestroySingleObject(m_Quality);
        CleanupBuiltinTextures();
        CameraRenderTest::TearDown();
    }

    // Changes the current level only, so a test must not switch quality levels after calling it.
    void SetRealtime(bool on) { m_Quality->GetLevels()[m_Quality->GetCurrentIndex()].realtimeReflectionProbes = on; }

    // Makes a realtime probe on a tracked game object and hands it to the fixture's manager. The
    // probe starts in the every-frame mode, so Update schedules it; a test that wants to schedule
    // by hand sets m_RefreshMode to 0 afterwards. It needs m_Manager, so tests that have dropped
    // it build their probe themselves.
    ReflectionProbe& AddProbe(int32_t timeSlicing, int32_t resolution = 16, bool hdr = false,
                              int32_t type = kReflectionProbeCube, const Vector3f& position = Vector3f())
    {
        GameObject* object = CreateGameObject("Probe", "Transform", nullptr);
        Track(object);
        object->GetTransform().SetPosition(position);
        // The reference stays valid when more probes are added, since a deque does not move its
        // elements when it grows at the end. The manager relies on that too, as its queued steps
        // point at the probe.
        ReflectionProbe& probe = m_Probes.emplace_back();
        probe.m_GameObject = object->GetInstanceID();
        probe.m_Mode = kReflectionProbeRealtime;
        probe.m_RefreshMode = 1;
        probe.m_TimeSlicing = timeSlicing;
        probe.m_Resolution = resolution;
        probe.m_HDR = hdr;
        probe.m_Type = type;
        m_Manager->AddProbe(probe);
        return probe;
    }

    // Faces the probe camera rendered since the last clear.
    size_t FacesRendered() const { return m_ProbeFaces; }
    // Sets the count back to zero and installs the hook, replacing an earlier one. A render counts
    // when its current camera is the manager's probe camera, so other cameras do not disturb the
    // number.
    void CountProbeFaces()
    {
        m_ProbeFaces = 0;
        s_ProbeUpdatesInsideRender = [this] {
            Camera* current = GetCameraRenderManager().GetCurrentCamera();
            if (current != nullptr && current == m_Manager->GetProbeCamera())
                ++m_ProbeFaces;
        };
    }
    // Quads drawn into mips below the top: the convolution's work.
    size_t MipQuads()
    {
        size_t count = 0;
        // Looks at the recorded target changes with a single target, taking one change as one
        // quad. "SetRenderTargets 1 2 4" reads as mip 2 and counts, while "SetRenderTargets 1 0 3"
        // is a top-level face and does not.
        for (const std::string& call : Matching("SetRenderTargets 1 "))
        {
            int targets = 0, mip = 0, face = 0;
            // A call whose text does not yield three numbers is passed over rather than counted
            // with the zeros the variables start with.
            if (std::sscanf(call.c_str(), "SetRenderTargets %d %d %d", &targets, &mip, &face) == 3 && mip > 0)
                ++count;
        }
        return count;
    }

    std::unique_ptr<ReflectionProbeManager> m_Manager;
    // Owns the probes for the whole test. TearDown destroys the manager before these go, so its
    // pointers to them do not outlive them.
    std::deque<ReflectionProbe> m_Probes;
    size_t m_ProbeFaces = 0;
    QualitySettings* m_Quality = nullptr;
    // What the table held before SetUp, put back by TearDown.
    QualitySettings* m_PreviousQuality = nullptr;
    RenderSettings* m_Settings = nullptr;
};

// Slicing 1 spends one update per face and then two on convolution, 6 + 2 = 8. Slicing 0 renders
// the faces together, 1 + 2 = 3. Slicing 2 finishes within the first update.
TEST_F(ReflectionProbeUpdatesTest, EveryFrameProbesFinishAfterTheirSlicesAndAreNotScheduledTwice)
{
    // Six face renders and two convolution steps, one per update; all faces
    // at once; everything in the update that scheduled it.
    struct Case
    {
        int32_t m_TimeSlicing;
        int32_t m_FinishingUpdate;
    };
    for (const Case& c : {Case{1, 8}, Case{0, 3}, Case{2, 1}})
    {
        ReflectionProbe& probe = AddProbe(c.m_TimeSlicing);
        CountProbeFaces();
        // Scheduling again while it is queued adds nothing (nor does the
        // first update, which would have scheduled it).
        m_Manager->ScheduleProbe(probe, c.m_TimeSlicing);
        // Sliced steps and complete requests wait in separate queues, so the sum works for the
        // three cases alike.
        const size_t queued = m_Manager->GetSlicedQueue().size() + m_Manager->GetImmediateRequests().size();
        EXPECT_GT(queued, 0u);
        m_Manager->ScheduleProbe(probe, c.m_TimeSlicing);
        EXPECT_EQ(m_Manager->GetSlicedQueue().size() + m_Manager->GetImmediateRequests().size(), queued);
        int32_t finished = 0;
        // Zero means not finished yet. The loop stops at the first update that finds the probe
        // rendered, and its limit of 10 leaves room past the slowest case, 8.
        for (int32_t update = 1; update <= 10 && finished == 0; ++update)
        {
            m_Manager->Update();
            if (probe.m_Rendered)
                finished = update;
        }
        // Exactly six also shows that neither the second request nor the first update queued the
        // faces again.
        EXPECT_EQ(FacesRendered(), 6u) << "time slicing " << c.m_TimeSlicing;
        EXPECT_EQ(finished, c.m_FinishingUpdate) << "time slicing " << c.m_TimeSlicing;
        EXPECT_FALSE(probe.m_Scheduled);
        EXPECT_FALSE(probe.m_Pending);
        // The record is on loan during the update and has gone back to the pool once it finishes.
        EXPECT_EQ(probe.m_RenderRecord, nullptr);
        ASSERT_NE(probe.m_RealtimeRenderTexture, nullptr);
        EXPECT_EQ(probe.m_RealtimeRenderTexture->GetDimension(), kTexDimCube);
        // The finished cube is what the probe's shading entry now binds.
        EXPECT_EQ(probe.GetTexture(), probe.m_RealtimeRenderTexture->GetTextureID());
        // An every-frame probe left in the list would be scheduled again in the next case and add
        // its faces to that count.
        m_Manager->RemoveProbe(probe);
    }
}

// The every-frame mode still schedules the probe while the level has realtime probes off, but no
// step runs until the flag is back on.
TEST_F(ReflectionProbeUpdatesTest, TheQualityLevelFreezesTheQueueWithoutDroppingIt)
{
    ReflectionProbe& probe = AddProbe(0);
    CountProbeFaces();
    SetRealtime(false);
    for (int i = 0; i < 5; ++i)
        m_Manager->Update();
    EXPECT_FALSE(m_Manager->GetRealtimeProbesEnabled());
    // One step for the faces and two for the convolution. Five updates leave the number at three,
    // so the waiting probe was not queued again.
    EXPECT_EQ(m_Manager->GetSlicedQueue().size(), 3u);
    EXPECT_FALSE(probe.m_Rendered);
    EXPECT_EQ(FacesRendered(), 0u);

    SetRealtime(true);
    // Three updates for the three waiting steps: the queue picks up where it stood instead of
    // starting over.
    for (int i = 0; i < 3; ++i)
        m_Manager->Update();
    EXPECT_TRUE(probe.m_Rendered);
    EXPECT_EQ(FacesRendered(), 6u);
}

// A complete update repeats the faces and the convolution for each bounce, so 3 bounces give 6 * 3
// = 18 faces.
TEST_F(ReflectionProbeUpdatesTest, ACompleteUpdateRunsOncePerReflectionBounce)
{
    size_t convolutionQuadsPerBounce = 0;
    // One bounce has to come first, because its convolution count is the measure for the run with
    // three.
    for (int32_t bounces : {1, 3})
    {
        m_Settings->SetReflectionBounces(bounces);
        ReflectionProbe& probe = AddProbe(2);
        CountProbeFaces();
        // Drops the calls recorded so far, so that MipQuads sees this update alone.
        m_Kind->ClearRecordedCalls();
        m_Manager->Update();
        EXPECT_TRUE(probe.m_Rendered);
        EXPECT_EQ(FacesRendered(), 6u * bounces) << bounces;
        if (bounces == 1)
            convolutionQuadsPerBounce = MipQuads();
        else
            EXPECT_EQ(MipQuads(), convolutionQuadsPerBounce * bounces);
        m_Manager->RemoveProbe(probe);
    }
    // Without this, a convolution that drew nothing would pass the comparison above as 0 equals 0
    // * 3.
    EXPECT_GT(convolutionQuadsPerBounce, 0u);
}

// Records are shared by probes that agree in resolution and HDR. Two alike probes run one after
// the other and manage with one record, while a different size or HDR setting needs its own.
TEST_F(ReflectionProbeUpdatesTest, ProbesRenderingAlikeShareOnePooledRecordInTurn)
{
    ReflectionProbe& first = AddProbe(0, 16);
    ReflectionProbe& second = AddProbe(0, 16);
    // Both are queued in the first update; each takes the record while its
    // steps run and returns it when it finishes.
    for (int i = 0; i < 6; ++i)
        m_Manager->Update();
    EXPECT_TRUE(first.m_Rendered);
    EXPECT_TRUE(second.m_Rendered);
    EXPECT_EQ(m_Manager->GetRenderRecordCount(), 1u);

    ReflectionProbe& larger = AddProbe(2, 32);
    ReflectionProbe& hdr = AddProbe(2, 16, true);
    m_Manager->Update();
    EXPECT_TRUE(larger.m_Rendered);
    EXPECT_TRUE(hdr.m_Rendered);
    // The shared record at 16, one for resolution 32 and one for HDR at 16.
    EXPECT_EQ(m_Manager->GetRenderRecordCount(), 3u);

    // A record in use survives the release; the free ones go with their textures.
    m_Manager->Update();
    // The first probe was scheduled again after it finished, as its mode asks, and is now between
    // two of its steps, so it holds the shared record.
    ASSERT_NE(first.m_RenderRecord, nullptr);
    RenderTexture* busy = first.m_RenderRecord->m_Target;
    // The ID is taken before the release, so looking it up afterwards tells whether the texture
    // object is still alive.
    const int32_t busyID = busy->GetInstanceID();
    m_Manager->ReleaseFreeRenderRecords(true);
    EXPECT_EQ(m_Manager->GetRenderRecordCount(), 1u);
    EXPECT_EQ(ResolveInstanceId(busyID), busy);
}

// Uses the manager installed for the player, not the fixture's, because the scene callback reaches
// the installed one.
TEST_F(ReflectionProbeUpdatesTest, ASceneChangeReleasesTheInstalledManagersFreeRecords)
{
    InstallReflectionProbeManager();
    CreateDefaultReflectionTarget();
    ReflectionProbeManager* installed = GetReflectionProbeManager();
    ASSERT_NE(installed, nullptr);
    // From here AddProbe of the fixture cannot be used, so the probe is a local added to the
    // installed manager directly. TearDown's reset of an empty pointer does nothing.
    m_Manager.reset();
    GameObject* object = CreateGameObject("Probe", "Transform", nullptr);
    Track(object);
    ReflectionProbe probe;
    probe.m_GameObject = object->GetInstanceID();
    probe.m_Mode = kReflectionProbeRealtime;
    probe.m_Resolution = 16;
    installed->AddProbe(probe);
    // Slicing 2 makes a complete request, so one ProcessQueue renders it to the end and the record
    // is free again when the scene changes.
    installed->ScheduleProbe(probe, 2);
    installed->ProcessQueue();
    ASSERT_TRUE(probe.m_Rendered);
    ASSERT_EQ(installed->GetRenderRecordCount(), 1u);

    // Collected before the callback, since the check is on the difference between the two lists
    // and not on a fixed number of textures.
    dynamic_array<Object*> before(kMemTempAlloc);
    FindAllObjectsOfClass(ClassIDs::RenderTexture, before, true);
    GetGlobalCallbacks().m_ActiveSceneChanged.Invoke(nullptr, nullptr);
    EXPECT_EQ(installed->GetRenderRecordCount(), 0u);
    dynamic_array<Object*> after(kMemTempAlloc);
    FindAllObjectsOfClass(ClassIDs::RenderTexture, after, true);
    // The target and the convolution's work texture are destroyed.
    EXPECT_EQ(before.size() - after.size(), 2u);
    // The probe is a local and has to leave the list before the next call, which also takes the
    // installed manager away.
    installed->RemoveProbe(probe);
    DestroyDefaultReflectionTarget();
    EXPECT_EQ(GetReflectionProbeManager(), nullptr);
}

// One camera serves both probe kinds. The box probe's values are read back after its render, then
// the card probe turns the same camera orthographic.
TEST_F(ReflectionProbeUpdatesTest, TheProbeCameraTakesTheProbesSettingsForTheRender)
{
    ReflectionProbe& box = AddProbe(2, 16, false, kReflectionProbeCube, Vector3f(1, 2, 3));
    // Taken out of the every-frame mode, so the requests below are what renders it.
    box.m_RefreshMode = 0;
    box.m_BackgroundColor = ColorRGBA(0.5f, 0.25f, 1.0f, 0.0f);
    box.m_ShadowDistance = -5.0f;
    box.m_NearClip = 0.5f;
    box.m_FarClip = 40.0f;
    box.m_CullingMask = 0x10;
    box.m_OcclusionCulling = false;
    m_Quality->SetShadowDistance(70.0f);

    Camera* camera = m_Manager->GetProbeCamera();
    ASSERT_NE(camera, nullptr);
    // A second request returns the same camera instead of making another.
    EXPECT_EQ(m_Manager->GetProbeCamera(), camera);
    EXPECT_FALSE(camera->GetEnabled());
    EXPECT_EQ(camera->GetGameObject().GetHideFlags(), 61u);
    EXPECT_STREQ(camera->GetGameObject().GetName(), "Reflection Probes Camera");

    // The shadow distance the render sees, through the sky's draw inside it.
    float seenShadowDistance = -1.0f;
    // Starts from -1, so a hook that did not run cannot be mistaken for the expected 0. It
    // captures a local by reference and is cleared right after the render.
    s_ProbeUpdatesInsideRender = [&] { seenShadowDistance = m_Quality->GetShadowDistance(); };
    m_Manager->ScheduleProbe(box, 2);
    m_Manager->ProcessQueue();
    s_ProbeUpdatesInsideRender = nullptr;
    ASSERT_TRUE(box.m_Rendered);
    // The probe's distance of -5 arrives as 0 during the render, and the quality level's own 70 is
    // back in place afterwards.
    EXPECT_EQ(seenShadowDistance, 0.0f);
    EXPECT_EQ(m_Quality->GetShadowDistance(), 70.0f);

    const ColorRGBA background = camera->GetBackgroundColor();
    // The colour passes through bytes: 0.5 * 255 = 127.5 becomes 128, and 0.25 * 255 = 63.75
    // becomes 64. Alpha comes out as 1 although the probe has 0.
    EXPECT_EQ(background.r, 128.0f / 255.0f);
    EXPECT_EQ(background.g, 64.0f / 255.0f);
    EXPECT_EQ(background.b, 1.0f);
    EXPECT_EQ(background.a, 1.0f);
    EXPECT_EQ(camera->GetNear(), 0.5f);
    EXPECT_EQ(camera->GetFar(), 40.0f);
    EXPECT_EQ(camera->GetCullingMask(), 0x10u);
    EXPECT_FALSE(camera->GetOcclusionCulling());
    EXPECT_FALSE(camera->GetOrthographic());
    EXPECT_EQ(camera->GetAspect(), 1.0f);
    const Vector3f at = camera->GetGameObject().GetTransform().GetPosition();
    EXPECT_EQ(at.x, 1.0f);
    EXPECT_EQ(at.y, 2.0f);
    EXPECT_EQ(at.z, 3.0f);

    // A card probe scaled 4 x 2: an orthographic camera in front of it.
    ReflectionProbe& card = AddProbe(2, 16, false, kReflectionProbeCard, Vector3f(0, 0, 0));
    card.m_RefreshMode = 0;
    card.m_NearClip = 0.5f;
    PPtr<GameObject>::FromInstanceID(card.m_GameObject)->GetTransform().SetLocalScale(Vector3f(4, 2, 1));
    // Slicing 0 again takes three steps, so this ProcessQueue does the render and the two further
    // down finish it. Between them the record can be looked at while the probe still holds it.
    m_Manager->ScheduleProbe(card, 0);
    m_Manager->ProcessQueue();
    ASSERT_NE(card.m_RenderRecord, nullptr);
    ASSERT_NE(card.m_RenderRecord->m_Target, nullptr);
    // A card is a flat picture, so its record has a 2D target where a box probe has a cube.
    EXPECT_EQ(card.m_RenderRecord->m_Target->GetDimension(), kTexDim2D);
    RenderTexture* const activeBefore = RenderTexture::GetActive();
    // The render has been recorded by now; clearing leaves the calls of the last two steps for the
    // count below.
    m_Kind->ClearRecordedCalls();
    m_Manager->ProcessQueue();
    m_Manager->ProcessQueue();
    EXPECT_TRUE(card.m_Rendered);
    // Its flat render is copied into its own 2D texture (the one quad the
    // convolution-free steps draw), and the active target is put back.
    ASSERT_NE(card.m_RealtimeRenderTexture, nullptr);
    EXPECT_EQ(card.m_RealtimeRenderTexture->GetDimension(), kTexDim2D);
    EXPECT_EQ(CountCalls("SetShaders"), 1u);
    EXPECT_EQ(RenderTexture::GetActive(), activeBefore);
    EXPECT_TRUE(camera->GetOrthographic());
    EXPECT_EQ(camera->GetOrthographicSize(), 2.0f);
    // The card's width over its height, 4 / 2. A box probe's camera keeps an aspect of 1, as its
    // faces are square.
    EXPECT_EQ(camera->GetAspect(), 2.0f);
    const Vector3f cardAt = camera->GetGameObject().GetTransform().GetPosition();
    // The card lies at z = 0, so the camera stands 0.5 in front of it, the same value as the near
    // clip.
    EXPECT_NEAR(cardAt.z, 0.5f, 1e-5f);
    // It looks back at the card, along the card's negative forward axis.
    const Vector3f looking = camera->GetGameObject().GetTransform().TransformDirection(Vector3f(0, 0, 1));
    EXPECT_NEAR(looking.z, -1.0f, 1e-5f);
    // The camera has let go of the record's target, which another probe may use next.
    EXPECT_FALSE(camera->HasTargetTexture());
}

// Sets the sky's sun parameters before, during and after a probe render, and reads the light
// colour each time.
TEST_F(ReflectionProbeUpdatesTest, TheSkyHasNoSunColourWhileAProbeRenders)
{
    GameObject* sunObject = CreateGameObject("Sun", "Transform", "Light", nullptr);
    Track(sunObject);
    Light* sun = sunObject->QueryComponent<Light>();
    sun->SetType(kLightDirectional);
    sun->SetColor(ColorRGBA(1.0f, 0.5f, 0.25f, 1.0f));
    m_Settings->SetSun(sun);
    const int colourIndex = FindBuiltinVector("_LightColor0");
    // The index goes straight into the vector array below, so a name that was not found has to end
    // the test here.
    ASSERT_GE(colourIndex, 0);
    // Looks the value up anew on each call, so it shows what the latest SetSkySunParams stored.
    auto colour = [&] { return GetGfxDevice().GetBuiltinParamValues().m_Vectors[colourIndex]; };

    SetSkySunParams();
    // Shows that the sun does give a colour outside a probe render; otherwise the zeros below
    // would prove nothing.
    EXPECT_GT(colour().x, 0.0f);

    ReflectionProbe& probe = AddProbe(2);
    probe.m_RefreshMode = 0;
    std::vector<float> seen;
    // Runs within the probe's renders, where the count of probes being rendered is raised, and
    // notes the red each call leaves behind.
    s_ProbeUpdatesInsideRender = [&] {
        SetSkySunParams();
        seen.push_back(colour().x);
    };
    m_Manager->ScheduleProbe(probe, 2);
    m_Manager->ProcessQueue();
    s_ProbeUpdatesInsideRender = nullptr;
    // The loop after this would pass on an empty list, so at least one render must have been seen.
    ASSERT_FALSE(seen.empty());
    for (float red : seen)
        EXPECT_EQ(red, 0.0f);
    // The count is back at zero after the render, and the next call brings the sun's colour back.
    EXPECT_EQ(GetReflectionProbeRenderingCount(), 0);
    SetSkySunParams();
    EXPECT_GT(colour().x, 0.0f);
    // The sun's object belongs to the fixture's tracking and is destroyed later, so the settings
    // give it up first.
    m_Settings->SetSun(nullptr);
}

// Removes one probe in the middle of its faces while another waits behind it in the same queue.
TEST_F(ReflectionProbeUpdatesTest, ARemovedProbeLeavesNoQueuedStepsAndReturnsItsRecord)
{
    ReflectionProbe& leaving = AddProbe(1);
    ReflectionProbe& staying = AddProbe(0);
    m_Manager->Update();
    m_Manager->Update();
    ASSERT_NE(leaving.m_RenderRecord, nullptr);
    // Kept aside because removal clears the probe's own pointer, while the record itself stays
    // with the manager.
    ReflectionProbeRenderRecord* record = leaving.m_RenderRecord;
    m_Manager->RemoveProbe(leaving);
    EXPECT_TRUE(record->m_Free);
    EXPECT_EQ(leaving.m_RenderRecord, nullptr);
    EXPECT_FALSE(leaving.m_Scheduled);
    for (const ReflectionProbeUpdateStep& step : m_Manager->GetSlicedQueue())
        EXPECT_NE(step.m_Probe, &leaving);
    // A probe not in the list is never queued.
    m_Manager->ScheduleProbe(leaving, 2);
    m_Manager->ScheduleProbe(leaving, 0);
    EXPECT_TRUE(m_Manager->GetImmediateRequests().empty());
    for (const ReflectionProbeUpdateStep& step : m_Manager->GetSlicedQueue())
        EXPECT_NE(step.m_Probe, &leaving);
    // The rest of the queue runs on.
    for (int i = 0; i < 8 && !staying.m_Rendered; ++i)
        m_Manager->Update();
    EXPECT_TRUE(staying.m_Rendered);
}
// A probe is not owned by the manager, so it can carry pointers from an old one. AddProbe has to
// clear them before the new manager works with it.
TEST_F(ReflectionProbeUpdatesTest, AProbeOutlivingItsManagerRendersAfreshInTheNextOne)
{
    ReflectionProbe& probe = AddProbe(0);
    // One of three steps, which leaves the probe scheduled and holding a record of the manager
    // about to go.
    m_Manager->Update();
    ASSERT_NE(probe.m_RenderRecord, nullptr);
    // The manager goes mid-update (render settings cleaned up), then a new one.
    m_Manager = std::make_unique<ReflectionProbeManager>();
    m_Manager->AddProbe(probe);
    EXPECT_EQ(probe.m_RenderRecord, nullptr);
    EXPECT_FALSE(probe.m_Scheduled);
    // Exactly the three steps of a full update, so nothing is carried over from the one that was
    // cut short.
    for (int i = 0; i < 3; ++i)
        m_Manager->Update();
    EXPECT_TRUE(probe.m_Rendered);
    ASSERT_NE(probe.m_RealtimeRenderTexture, nullptr);
    // The instance ID is kept instead of the pointer, because the texture is gone by the time it
    // is checked.
    const int32_t first = probe.m_RealtimeTexture;

    // Its finished cube went with the old manager: the next one makes another.
    m_Manager = std::make_unique<ReflectionProbeManager>();
    EXPECT_EQ(ResolveInstanceId(first), nullptr);
    m_Manager->AddProbe(probe);
    // Adding the probe drops the pointer to the destroyed cube, so the next update makes a new one
    // instead of drawing into it.
    EXPECT_EQ(probe.m_RealtimeRenderTexture, nullptr);
    for (int i = 0; i < 3; ++i)
        m_Manager->Update();
    ASSERT_NE(probe.m_RealtimeRenderTexture, nullptr);
    EXPECT_NE(probe.m_RealtimeTexture, first);
    EXPECT_EQ(probe.GetTexture(), probe.m_RealtimeRenderTexture->GetTextureID());
}

// Follows a probe through the player's own frame step: it is added, indexed, rendered and then
// chosen for a renderer, with no call to Update here.
TEST_F(ReflectionProbeUpdatesTest, ThePlayerLoopsCameraFrameIndexesRendersAndBindsAProbeAddedByCode)
{
    InstallReflectionProbeManager();
    CreateDefaultReflectionTarget();
    ReflectionProbeManager* installed = GetReflectionProbeManager();
    ASSERT_NE(installed, nullptr);
    m_Manager.reset();
    GameObject* object = CreateGameObject("Probe", "Transform", nullptr);
    Track(object);
    ReflectionProbe probe;
    probe.m_GameObject = object->GetInstanceID();
    probe.m_Mode = kReflectionProbeRealtime;
    probe.m_RefreshMode = 1;
    // A complete update, so a single frame is enough to finish the cube.
    probe.m_TimeSlicing = 2;
    probe.m_Resolution = 16;
    probe.m_BoxSize = Vector3f(4, 4, 4);
    installed->AddProbe(probe);
    // Adding does not index the probe; it has no place in the array until the frame step runs.
    EXPECT_EQ(probe.m_ArrayIndex, -1);

    // A renderer of no game object: the fixture's tracking destroys game
    // objects, so this one is destroyed at the end of the case.
    Renderer* renderer = static_cast<Renderer*>(ProduceObject(ClassIDs::MeshRenderer, 0, kMemBaseObject, kCreateObjectDefault));
    renderer->SetReflectionProbeUsage(kReflectionProbesBlend);
    // Reaches from 0 to 1 in x and half a unit either way in y and z, well within the probe's box
    // of 2 units to each side.
    const AABB inside(Vector3f(0.5f, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));

    // One frame's camera step: the off-screen cameras, then the probes.
    CameraLoopNeighbours().PrepareCameraFrame();
    EXPECT_EQ(probe.m_ArrayIndex, 0);
    ASSERT_TRUE(probe.m_Rendered);
    ASSERT_NE(probe.m_RealtimeRenderTexture, nullptr);
    ReflectionProbeBlendData blend;
    installed->ComputeRendererBlendData(*renderer, inside, installed->GetDefaultBlendData(), blend);
    // The renderer gets the freshly rendered cube, and a blend of 1 gives this probe the full
    // weight over the default reflection.
    EXPECT_EQ(blend.m_Probes[0].m_Texture, probe.m_RealtimeRenderTexture->GetTextureID());
    EXPECT_EQ(blend.m_Blend, 1.0f);

    // The probe leaves while its manager still exists, as destroying the default target takes the
    // installed manager with it.
    installed->RemoveProbe(probe);
    DestroyDefaultReflectionTarget();
    // Without a manager the frame's probe step does nothing.
    CameraLoopNeighbours().PrepareCameraFrame();
    DestroySingleObject(renderer);
}
} // namespace
} // namespace Nuvra::Testing
