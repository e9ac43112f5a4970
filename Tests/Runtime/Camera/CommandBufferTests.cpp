// Command buffers replayed at a camera's event points on the recording
// device: the order of the points, the records' pass selection, target
// resolution, temporaries and the restoring of state on every exit,
// including streams whose records are cut short or out of range.

#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/Camera/ProjectionUtilities.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Tests/Runtime/Camera/CameraRenderTestSupport.h"

#include <cstring>

namespace Nuvra::Testing
{
namespace CommandBufferTestsLocal
{
// Builds command buffers, runs them on a device that records its calls, and judges them by the
// draws counted, the messages logged and the plugin events fired. A plugin event serves as a
// probe: its callback runs in the middle of a buffer, so it shows which records were reached and
// what the state was at that moment. The callback is a plain function, so it reaches the running
// test through this pointer, which the fixture sets in SetUp and clears in TearDown. Damaged
// streams are made by appending raw words behind the builder's records.
std::vector<int32_t>* s_PluginEvents = nullptr;
// Events that arrive while no fixture is active are dropped.
void RecordPluginEvent(int32_t eventID)
{
    if (s_PluginEvents != nullptr)
        s_PluginEvents->push_back(eventID);
}

// Keeps the text alone, in log order, so that a test can compare the whole list and an extra
// message fails it too.
std::vector<std::string> Messages(const LogCapture& log)
{
    std::vector<std::string> out;
    for (const LogCapture::Entry& entry : log.Entries())
        out.push_back(entry.m_Message);
    return out;
}

// Goes past the builder and writes four bytes a word, so a test can form records the builder would
// not write, such as an unknown kind or one that ends early.
void AppendWords(RenderingCommandBuffer& buffer, std::initializer_list<int32_t> words)
{
    for (int32_t word : words)
        buffer.GetStream().Append(&word, 4);
}

Matrix4x4f Identity()
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    return matrix;
}

// The three passes share the same programs, so a draw of all passes is told from a draw of one by
// its count.
const char* const kThreePassShaderText =
    "Shader \"T/ThreePass\" { SubShader { Pass {" NUVRA_TEST_PROGRAMS " } Pass {" NUVRA_TEST_PROGRAMS
    " } Pass {" NUVRA_TEST_PROGRAMS " } } }";
} // namespace CommandBufferTestsLocal

using namespace CommandBufferTestsLocal;

// Each buffer made here carries one reference owned by m_Buffers. A camera's or light's list adds
// its own, so releasing the fixture's reference does not depend on the buffer having been
// detached.
class CommandBufferTest : public CameraRenderTest
{
protected:
    void SetUp() override
    {
        CameraRenderTest::SetUp();
        s_PluginEvents = &m_PluginEvents;
    }
    // Temporaries are given back before the buffers that track them are released, and both before
    // the base fixture is taken down.
    void TearDown() override
    {
        s_PluginEvents = nullptr;
        for (RenderingCommandBuffer* buffer : m_Buffers)
        {
            RenderingCommandBuffer::ReleaseTemporaries(*buffer);
            buffer->Release(kMemNewDelete);
        }
        CameraRenderTest::TearDown();
    }
    // The reference stays valid until TearDown. The name matters to tests that look for it in the
    // logged messages.
    RenderingCommandBuffer& MakeBuffer(const char* name)
    {
        RenderingCommandBuffer* buffer = NUVRA_NEW(RenderingCommandBuffer, kMemNewDelete)(name);
        m_Buffers.push_back(buffer);
        return *buffer;
    }
    // Runs the buffer outside a camera render, so temporaries it has not released stay held until
    // ReleaseTemporaries.
    void Execute(RenderingCommandBuffer& buffer)
    {
        RenderingCommandBuffer::Execute(buffer, GlobalShaderState::Get());
    }
    Material* ThreePassMaterial()
    {
        Material* material = Material::CreateFromShader(MakeShader(kThreePassShaderText), 0);
        m_Objects.push_back(material);
        return material;
    }

    std::vector<int32_t> m_PluginEvents;
    std::vector<RenderingCommandBuffer*> m_Buffers;
};

TEST_F(CommandBufferTest, EachCameraEventRunsOncePerRenderInFrameOrder)
{
    CommandBufferEventLists& lists = m_Camera->GetCommandBufferLists();
    // Attached in reverse so that list order cannot pass for frame order.
    for (int32_t event = kCameraEventCount - 1; event >= 0; --event)
    {
        RenderingCommandBuffer& buffer = MakeBuffer("Events");
        // Each buffer reports the number of the event it is attached to, so the recorded list is
        // directly the order of the points.
        RenderingCommandBufferBuilder(buffer).CallPluginEvent(&RecordPluginEvent, event);
        ASSERT_TRUE(lists.AddCommandBuffer(event, &buffer));
    }
    RenderFrame();
    // A forward camera clearing to a colour, with no depth textures asked for.
    EXPECT_EQ(m_PluginEvents, (std::vector<int32_t>{10, 11, 12, 13, 16, 17, 18, 19, 20}));

    // With the depth texture asked for, its two events run first.
    m_PluginEvents.clear();
    m_Camera->SetDepthTextureMode(1);
    RenderFrame();
    // Guards the two element reads below. Only the first two events are checked here, not the rest
    // of the frame.
    ASSERT_GE(m_PluginEvents.size(), 2u);
    EXPECT_EQ(m_PluginEvents[0], 0);
    EXPECT_EQ(m_PluginEvents[1], 1);
    // Valid events run from 0 to kCameraEventCount - 1, so the count itself is the first value to
    // be refused.
    EXPECT_FALSE(lists.AddCommandBuffer(kCameraEventCount, &MakeBuffer("Out of range")));
}

TEST_F(CommandBufferTest, EmptyStreamTouchesNothingAndPassSelectionDrawsInOrder)
{
    RenderingCommandBuffer& empty = MakeBuffer("Empty");
    m_Kind->ClearRecordedCalls();
    Execute(empty);
    // Even the saving and restoring of state around the records must not reach the device when
    // there are none.
    EXPECT_TRUE(m_Kind->GetRecordedCalls().empty());

    Material* material = ThreePassMaterial();
    ASSERT_EQ(material->GetPassCount(), 3);
    Mesh& mesh = MakeCube();
    RenderingCommandBuffer& all = MakeBuffer("All passes");
    // Pass -1 means every pass, hence three draws from one record.
    RenderingCommandBufferBuilder(all).DrawMesh(Identity(), mesh.GetInstanceID(), material->GetInstanceID(),
                                                0, -1, nullptr);
    m_Kind->ClearRecordedCalls();
    Execute(all);
    EXPECT_EQ(Draws(), 3u);

    RenderingCommandBuffer& bad = MakeBuffer("Bad pass");
    // Passes run from 0 to 2, so 3 is the first invalid index. The buffer is executed twice but
    // the message is expected once: the second run has to stay silent.
    RenderingCommandBufferBuilder(bad).DrawMesh(Identity(), mesh.GetInstanceID(), material->GetInstanceID(),
                                                0, 3, nullptr);
    LogCapture log;
    m_Kind->ClearRecordedCalls();
    Execute(bad);
    Execute(bad);
    EXPECT_EQ(Messages(log), std::vector<std::string>{"RenderingCommandBuffer: invalid pass index 3 in DrawMesh"});
    EXPECT_EQ(Draws(), 0u);

    // A renderer's draw takes its world matrix and runs every pass too.
    MeshRenderer& renderer = MakeRenderer("Drawn", &mesh, Vector3f(3.0f, 0.0f, 0.0f));
    RenderingCommandBuffer& byRenderer = MakeBuffer("Renderer");
    // The second record names instance ID 0, which is no renderer. It must add no draws, leaving 3
    // rather than 6.
    RenderingCommandBufferBuilder(byRenderer)
        .DrawRenderer(renderer.GetInstanceID(), material->GetInstanceID(), 0, -1)
        .DrawRenderer(0, material->GetInstanceID(), 0, -1);
    m_Kind->ClearRecordedCalls();
    Execute(byRenderer);
    EXPECT_EQ(Draws(), 3u);
    // Element 12 is the x translation. The renderer stands at x 3, so a world matrix left behind
    // would read 3 here.
    EXPECT_EQ(GetGfxDevice().GetWorldMatrix().m_Data[12], 0.0f) << "the device's world comes back";
}

namespace CommandBufferTestsLocal
{
// The texture whose settings the callback below samples. It must be set before a buffer with that
// callback runs, since the callback does not check it.
RenderTexture* s_Watched = nullptr;
std::vector<int32_t> s_FilterModes;
std::vector<int32_t> s_SamplingModes;
void RecordFilterMode(int32_t)
{
    s_FilterModes.push_back(s_Watched->GetSettings().m_FilterMode);
    s_SamplingModes.push_back(s_Watched->GetShadowSamplingMode());
}
} // namespace CommandBufferTestsLocal

TEST_F(CommandBufferTest, ShadowmapSamplingChangesOnlyShadowMapsAndRestoresTheirFilter)
{
    // Filtering of the shadow-map format is not forced to point on this device.
    GetGraphicsCaps().hasHalfFloatLinear = true;
    RenderTexture* shadowmap = MakeTexture(16, 16);
    // The colour format is what sets the two textures apart; both start with filter mode 1.
    shadowmap->SetColorFormat(3);
    shadowmap->SetFilterMode(1);
    RenderTexture* plain = MakeTexture(16, 16);
    plain->SetFilterMode(1);
    for (RenderTexture* texture : {shadowmap, plain})
    {
        s_Watched = texture;
        s_FilterModes.clear();
        s_SamplingModes.clear();
        const int32_t samplingBefore = texture->GetShadowSamplingMode();
        RenderingCommandBuffer& buffer = MakeBuffer("Sampling");
        // The callback comes second in the stream, so it samples the texture after the change and
        // before Execute restores it.
        RenderingCommandBufferBuilder(buffer)
            .SetShadowmapSampling(RenderTargetRef::Texture(texture->GetInstanceID()), 1)
            .CallPluginEvent(&RecordFilterMode, 0);
        Execute(buffer);
        // Point filtering while the buffer runs, for shadow maps only.
        EXPECT_EQ(s_FilterModes, std::vector<int32_t>{texture == shadowmap ? 0 : 1});
        EXPECT_EQ(s_SamplingModes, std::vector<int32_t>{texture == shadowmap ? 1 : samplingBefore});
        // The shadow map went from 1 to 0 during the run and has to be back at 1; the plain
        // texture was at 1 throughout.
        EXPECT_EQ(texture->GetSettings().m_FilterMode, 1);
        // The shadow map's sampling goes back to 0; the other texture keeps its own.
        EXPECT_EQ(texture->GetShadowSamplingMode(), texture == shadowmap ? 0 : samplingBefore);
    }
    s_Watched = nullptr;
}

TEST_F(CommandBufferTest, UnknownKindStopsTheBufferAndRestoresTargetsMatricesAndStencil)
{
    RenderTexture* texture = MakeTexture(32, 32);
    ASSERT_TRUE(texture->Create());
    RenderingCommandBuffer& buffer = MakeBuffer("Broken");
    // This record is kind 4, the previous command in the message below. It also moves the active
    // target, so there is something to restore when the buffer stops.
    RenderingCommandBufferBuilder(buffer).SetRenderTarget(RenderTargetRef::Texture(texture->GetInstanceID()));
    AppendWords(buffer, {16});
    // A well-formed record after the unknown one, which must not run: the size of an unknown
    // record is not known, so nothing after it can be located.
    RenderingCommandBufferBuilder(buffer).CallPluginEvent(&RecordPluginEvent, 7);

    GfxDevice& device = GetGfxDevice();
    Matrix4x4f view = Identity();
    // A translation of 5 is easy to tell from an identity matrix left on the device.
    view.m_Data[12] = 5.0f;
    device.SetViewMatrix(view);
    GlobalShaderState::Get().m_StencilEnable = 0;
    ASSERT_EQ(RenderTexture::GetActive(), nullptr);
    LogCapture log;
    Execute(buffer);
    EXPECT_EQ(Messages(log),
              std::vector<std::string>{"Unknown RenderingCommandBuffer command: 16 (previous command: 4) in Broken"});
    EXPECT_TRUE(m_PluginEvents.empty());
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_EQ(device.GetViewMatrix().m_Data[12], 5.0f);
    EXPECT_EQ(GlobalShaderState::Get().m_StencilEnable, 0);
    // The shader state is global and outlives this test, so it is put back to 1 by hand.
    GlobalShaderState::Get().m_StencilEnable = 1;

    // As the first record, the previous kind reads 16.
    RenderingCommandBuffer& first = MakeBuffer("First");
    AppendWords(first, {21});
    log.Clear();
    Execute(first);
    EXPECT_EQ(Messages(log),
              std::vector<std::string>{"Unknown RenderingCommandBuffer command: 21 (previous command: 16) in First"});
}

TEST_F(CommandBufferTest, DamagedRecordsStopTheBufferInsteadOfReadingPastThem)
{
    struct Case
    {
        const char* m_Name;
        std::vector<int32_t> m_Words;
        int32_t m_Kind;
    };
    // One word for the kind and twenty for its fields; the last holds the length of the property
    // block, here negative.
    std::vector<int32_t> negativeBlock(21, 0);
    negativeBlock[0] = kRenderCommandDrawMesh;
    negativeBlock[20] = -5;
    std::vector<int32_t> hugeBlock = negativeBlock;
    // 1 << 20 is 1048576, far more than the stream has left after the record.
    hugeBlock[20] = 1 << 20;
    std::vector<int32_t> nineTargets(31, 0);
    nineTargets[0] = kRenderCommandSetRenderTargetMulti;
    // A target count of 9 is more than the record may carry, so it must be refused before the
    // targets are read.
    nineTargets[1] = 9;
    const std::vector<Case> cases = {
        {"Cut", {kRenderCommandDrawMesh, 0, 0}, kRenderCommandDrawMesh},
        {"Negative", negativeBlock, kRenderCommandDrawMesh},
        {"Huge", hugeBlock, kRenderCommandDrawMesh},
        {"Nine", nineTargets, kRenderCommandSetRenderTargetMulti},
    };
    for (const Case& c : cases)
    {
        RenderingCommandBuffer& buffer = MakeBuffer(c.m_Name);
        // A good record in front, kind 10, shows up as the previous command and proves that the
        // stop comes at the damaged record and not earlier.
        RenderingCommandBufferBuilder(buffer).SetGlobalFloat(GetShaderPropertyId("_Before"), 1.0f);
        for (int32_t word : c.m_Words)
            AppendWords(buffer, {word});
        // The cut record has three words and must stay at the end of the stream: anything appended
        // would be read as its missing fields. The longer cases get an event behind them that must
        // not fire.
        if (c.m_Words.size() > 3)
            RenderingCommandBufferBuilder(buffer).CallPluginEvent(&RecordPluginEvent, 1);
        LogCapture log;
        Execute(buffer);
        // Damage is reported like an unknown kind, with the record's own kind in the message, and
        // exactly once for each buffer.
        EXPECT_EQ(Messages(log), std::vector<std::string>{"Unknown RenderingCommandBuffer command: " +
                                                          std::to_string(c.m_Kind) + " (previous command: 10) in " +
                                                          c.m_Name})
            << c.m_Name;
        EXPECT_TRUE(m_PluginEvents.empty()) << c.m_Name;
    }
}

TEST_F(CommandBufferTest, TargetReferencesResolveBuiltinsAndTemporariesOrWarn)
{
    // The built-in camera target is looked up on the current camera, so one has to be set before
    // Execute.
    GetCameraRenderManager().SetCurrentCamera(m_Camera);
    RenderingCommandBuffer& buffer = MakeBuffer("Targets");
    // The first reference resolves and the other three fail. Three warnings from one run show that
    // an unresolved target, unlike a damaged record, does not stop the buffer. The last ID belongs
    // to no registered property, so its name prints as <noninit>.
    RenderingCommandBufferBuilder(buffer)
        .SetRenderTarget(RenderTargetRef::Builtin(kBuiltinTargetCameraTarget))
        .SetRenderTarget(RenderTargetRef::Builtin(3))
        .SetRenderTarget(RenderTargetRef::Temporary(GetShaderPropertyId("_Missing")))
        .SetRenderTarget(RenderTargetRef::Temporary(999999));
    LogCapture log;
    Execute(buffer);
    EXPECT_EQ(Messages(log),
              (std::vector<std::string>{
                  "CommandBuffer: built-in render texture type 3 not found while executing Targets (SetRenderTarget)",
                  "CommandBuffer: temporary render texture _Missing not found while executing Targets "
                  "(SetRenderTarget)",
                  "CommandBuffer: temporary render texture <noninit> not found while executing Targets "
                  "(SetRenderTarget)"}));
    // The camera's target on a screen camera is the back buffer.
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
}

TEST_F(CommandBufferTest, SameNamedTemporariesReleaseTheFirstAndTheCameraReleasesTheRest)
{
    const int32_t name = GetShaderPropertyId("_Temp");
    RenderingCommandBuffer& buffer = MakeBuffer("Temps");
    // Both textures go under one name, and the release takes the older, 16 wide, leaving the one
    // 32 wide.
    RenderingCommandBufferBuilder(buffer)
        .GetTemporaryRT(name, 16, 16, 0, 0, 1, 0, 1)
        .GetTemporaryRT(name, 32, 32, 0, 0, 1, 0, 1)
        .ReleaseTemporaryRT(name);
    ASSERT_TRUE(m_Camera->GetCommandBufferLists().AddCommandBuffer(kCameraEventAfterForwardOpaque, &buffer));
    const size_t before = HandedOut();
    // Executed on its own, the second texture is still held.
    Execute(buffer);
    // Has to hold before element 0 is read.
    ASSERT_EQ(buffer.GetTemporaries().size(), 1u);
    EXPECT_EQ(buffer.GetTemporaries()[0].m_Texture->GetWidth(), 32);
    EXPECT_EQ(HandedOut(), before + 1);
    RenderingCommandBuffer::ReleaseTemporaries(buffer);
    EXPECT_EQ(HandedOut(), before);
    // Inside a camera render, the camera gives the rest back when it finishes.
    RenderFrame();
    EXPECT_TRUE(buffer.GetTemporaries().empty());
    EXPECT_EQ(HandedOut(), before);
}

TEST_F(CommandBufferTest, CopiedListsHoldCopiesOfEveryBuffer)
{
    RenderingCommandBuffer& buffer = MakeBuffer("Shared");
    RenderingCommandBufferBuilder(buffer).SetGlobalFloat(GetShaderPropertyId("_X"), 2.0f);
    CommandBufferEventLists lights(kLightEventCount);
    ASSERT_TRUE(lights.AddCommandBuffer(kLightEventAfterShadowMap, &buffer));
    // One reference from MakeBuffer and one from the list.
    EXPECT_EQ(buffer.GetRefCount(), 2);
    {
        CommandBufferEventLists copy(lights);
        ASSERT_EQ(copy.GetList(kLightEventAfterShadowMap).size(), 1u);
        const RenderingCommandBuffer* copied = copy.GetList(kLightEventAfterShadowMap)[0];
        EXPECT_NE(copied, &buffer);
        EXPECT_EQ(copied->GetName(), "Shared");
        // The sizes must agree first, or the comparison below could read past the shorter stream.
        ASSERT_EQ(copied->GetStream().GetSize(), buffer.GetStream().GetSize());
        EXPECT_EQ(std::memcmp(copied->GetStream().GetData(), buffer.GetStream().GetData(),
                              buffer.GetStream().GetSize()),
                  0);
        // The copied list holds a buffer of its own, so the original gained no reference.
        EXPECT_EQ(buffer.GetRefCount(), 2);
    }
    lights.RemoveAllCommandBuffers();
    // Only the fixture's reference is left. The copy was destroyed above; had it dropped a
    // reference to the original, the count would be lower here.
    EXPECT_EQ(buffer.GetRefCount(), 1);
    EXPECT_TRUE(lights.IsEmpty(kLightEventAfterShadowMap));
}
} // namespace Nuvra::Testing
