// The Metal device on the MetalKit stand-in: the kit's own checks, then the
// device's passes, state, constants, buffers and textures as the kit
// records them.
#include "Platform/MetalKit/MetalKit.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/GfxDevice/GraphicsServices.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Shaders/GpuProgramParameters.h"
#include "Runtime/Shaders/GpuProgramTypes.h"
#include "Runtime/Textures/Image.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>

namespace Nuvra::GfxDeviceMetalTestsFile
{
using namespace MetalKit;

// Counts entries, not occurrences, so an entry that holds the part twice still adds one. The match
// is a plain substring search, which is why callers add a trailing space or a slot number:
// "vertexBuffer 1 " does not match slot 10, and "draw triangle" does not match "drawIndexed
// triangle".
size_t CountContaining(const Device& device, const std::string& part)
{
    size_t count = 0;
    for (const CommandEntry& entry : device.GetCommands())
        count += entry.text.find(part) != std::string::npos ? 1 : 0;
    return count;
}

// --- The stand-in ---------------------------------------------------------------------

Ref<Texture> MakeTexture(Device* device, PixelFormat format, uint32_t width, uint32_t height, uint32_t levels = 1)
{
    // Fields not set here keep the descriptor's defaults. A caller that needs several samples or
    // another texture type has to fill a descriptor of its own.
    TextureDescriptor descriptor;
    descriptor.pixelFormat = format;
    descriptor.width = width;
    descriptor.height = height;
    descriptor.mipmapLevelCount = levels;
    return NewTexture(device, &descriptor);
}

TEST(MetalKitStandIn, RecordsAPassWithPipelineBuffersTextureSamplerAndIndexedDraw)
{
    Ref<Device> device = Device::Create("kit");
    Ref<CommandQueue> queue = NewCommandQueue(device.Get());
    Ref<CommandBuffer> commands = NewCommandBuffer(queue.Get());
    Ref<Texture> target = MakeTexture(device.Get(), MTLPixelFormatBGRA8Unorm, 4, 4);
    target->SetLabel("Target");
    Ref<RenderPassDescriptor> pass = NewDescriptor<RenderPassDescriptor>(ClassNamed("MTLRenderPassDescriptor"));
    ASSERT_TRUE(pass);
    RenderPassColorAttachment color;
    color.texture = target.Get();
    color.loadAction = kLoadActionClear;
    color.storeAction = kStoreActionStore;
    pass->SetColorAttachment(0, color);

    Ref<Library> library = NewLibraryWithSource(device.Get(), "vertex float4 xlatMtlMain() {}", nullptr);
    Ref<RenderPipelineDescriptor> pipelineDescriptor =
        NewDescriptor<RenderPipelineDescriptor>(ClassNamed("MTLRenderPipelineDescriptor"));
    // The function reference is a temporary that ends with this statement, so the descriptor must
    // take what it needs inside SetVertexFunction. The pipeline is built from it only three lines
    // later.
    pipelineDescriptor->SetVertexFunction(NewFunctionWithName(library.Get(), "xlatMtlMain").Get());
    pipelineDescriptor->colorAttachments[0].pixelFormat = MTLPixelFormatBGRA8Unorm;
    pipelineDescriptor->label = "Lit";
    Ref<RenderPipelineState> pipeline = NewRenderPipelineState(device.Get(), pipelineDescriptor.Get(), nullptr);
    Ref<Buffer> vertices = NewBuffer(device.Get(), 64);
    vertices->SetLabel("Vertices");
    // Twelve bytes are exactly six 16-bit indices (6 x 2), so the indexed draw below just fits. A
    // seventh index, or a start offset of 2, would run past the end.
    Ref<Buffer> indices = NewBuffer(device.Get(), 12);
    indices->SetLabel("Indices");
    SamplerDescriptor samplerDescriptor;
    samplerDescriptor.label = "Linear";
    Ref<SamplerState> sampler = NewSamplerState(device.Get(), &samplerDescriptor);

    Ref<RenderCommandEncoder> encoder = NewRenderCommandEncoder(commands.Get(), pass.Get());
    SetRenderPipelineState(encoder.Get(), pipeline.Get());
    SetVertexBuffer(encoder.Get(), vertices.Get(), 16, 1);
    SetVertexBuffer(encoder.Get(), indices.Get(), 0, 2);
    SetFragmentTexture(encoder.Get(), target.Get(), 0);
    SetFragmentSamplerState(encoder.Get(), sampler.Get(), 0);
    DrawIndexedPrimitives(encoder.Get(), kPrimitiveTypeTriangle, 6, kIndexTypeUInt16, indices.Get(), 0);
    EndEncoding(encoder.Get());
    Commit(commands.Get());

    // The whole log is compared as one string, so a changed order, an extra entry or a different
    // word fails the case. The commit line is built from Describe() because the command buffer's
    // own name is not a fixed text.
    EXPECT_EQ(device->GetCommandText(),
              "pass color0=Target load=clear store=store clear=(0, 0, 0, 0)\n"
              "pipeline Lit\n"
              "vertexBuffer 1 Vertices offset=16\n"
              "vertexBuffer 2 Indices offset=0\n"
              "fragmentTexture 0 Target\n"
              "fragmentSampler 0 Linear\n"
              "drawIndexed triangle count=6 uint16 Indices offset=0\n"
              "endPass\n"
              "commit " + commands->Describe() + "\n");
    EXPECT_EQ(device->GetInvalidCount(), 0u);
}

// Four calls are wrong and the last one is right, so a total of exactly 4 proves both that each
// fault is counted and that a correct draw is not. Three faults are also looked up by their text;
// the indexed draw is covered by the total alone.
TEST(MetalKitStandIn, CountsTheFourInvalidDrawAndBindCases)
{
    Ref<Device> device = Device::Create("kit");
    Ref<CommandBuffer> commands = NewCommandBuffer(NewCommandQueue(device.Get()).Get());
    Ref<Texture> target = MakeTexture(device.Get(), MTLPixelFormatBGRA8Unorm, 4, 4);
    auto pass = Ref<RenderPassDescriptor>::Adopt(new RenderPassDescriptor());
    RenderPassColorAttachment color;
    color.texture = target.Get();
    pass->SetColorAttachment(0, color);
    Ref<Library> library = NewLibraryWithSource(device.Get(), "xlatMtlMain", nullptr);
    RenderPipelineDescriptor descriptor;
    descriptor.SetVertexFunction(NewFunctionWithName(library.Get(), "xlatMtlMain").Get());
    descriptor.colorAttachments[0].pixelFormat = MTLPixelFormatRGBA16Float; // unlike the target
    Ref<RenderPipelineState> mismatched = NewRenderPipelineState(device.Get(), &descriptor, nullptr);
    // The same descriptor is changed and used again for the second pipeline. The first pipeline
    // must therefore have copied its formats when it was built; if it followed the descriptor, the
    // mismatch draw below would count as valid and the total would be 3.
    descriptor.colorAttachments[0].pixelFormat = MTLPixelFormatBGRA8Unorm;
    Ref<RenderPipelineState> matching = NewRenderPipelineState(device.Get(), &descriptor, nullptr);
    Ref<Buffer> small = NewBuffer(device.Get(), 8);

    Ref<RenderCommandEncoder> encoder = NewRenderCommandEncoder(commands.Get(), pass.Get());
    DrawPrimitives(encoder.Get(), kPrimitiveTypeTriangle, 0, 3); // no pipeline
    SetRenderPipelineState(encoder.Get(), mismatched.Get());
    DrawPrimitives(encoder.Get(), kPrimitiveTypeTriangle, 0, 3); // format unlike the pipeline's
    SetRenderPipelineState(encoder.Get(), matching.Get());
    // An offset equal to the length is already out of range: the buffer has 8 bytes, so the last
    // usable offset is 7. The refused bind adds one to the count and does not spoil the valid draw
    // at the end.
    SetVertexBuffer(encoder.Get(), small.Get(), 8, 1);             // offset past the buffer
    DrawIndexedPrimitives(encoder.Get(), kPrimitiveTypeTriangle, 6, kIndexTypeUInt16, small.Get(), 0); // 12 > 8
    DrawPrimitives(encoder.Get(), kPrimitiveTypeTriangle, 0, 3);   // fine
    EndEncoding(encoder.Get());

    EXPECT_EQ(device->GetInvalidCount(), 4u);
    EXPECT_EQ(CountContaining(*device, "no pipeline"), 1u);
    EXPECT_EQ(CountContaining(*device, "unlike the pipeline"), 1u);
    EXPECT_EQ(CountContaining(*device, "past the buffer"), 1u);
}

TEST(MetalKitStandIn, RunsCompletionHandlersInCommitOrderOrWhenAManualTestCompletes)
{
    Ref<Device> device = Device::Create("kit");
    Ref<CommandQueue> queue = NewCommandQueue(device.Get());
    std::vector<int> order;
    Ref<CommandBuffer> first = NewCommandBuffer(queue.Get());
    Ref<CommandBuffer> second = NewCommandBuffer(queue.Get());
    // The handlers hold a reference to the local vector, so they have to run before the test
    // returns. The first two run during the commits and the third inside CompleteNext, which
    // leaves none pending at the end.
    AddCompletedHandler(first.Get(), [&order] { order.push_back(1); });
    AddCompletedHandler(second.Get(), [&order] { order.push_back(2); });
    Commit(first.Get());
    Commit(second.Get());
    // Nothing waits between the commits and this check, so in the default mode a commit has
    // already run its handlers when it returns.
    EXPECT_EQ(order, (std::vector<int>{1, 2}));

    device->SetManualCompletion(true);
    Ref<CommandBuffer> third = NewCommandBuffer(queue.Get());
    AddCompletedHandler(third.Get(), [&order] { order.push_back(3); });
    Commit(third.Get());
    EXPECT_EQ(order.size(), 2u); // waiting for the test
    // CompleteNext finishes one waiting command buffer and answers whether there was one. The
    // first call runs the third handler, and the second finds nothing left and answers false.
    EXPECT_TRUE(device->CompleteNext());
    EXPECT_EQ(order.back(), 3);
    EXPECT_FALSE(device->CompleteNext());
}

TEST(MetalKitStandIn, RefusesRegionsLevelsSlicesAndPitchesOutsideATexture)
{
    Ref<Device> device = Device::Create("kit");
    Ref<Texture> texture = MakeTexture(device.Get(), MTLPixelFormatRGBA8Unorm, 4, 4, 2);
    // 64 bytes cover the largest region in the table, 4 x 4 texels of 4 bytes. The refusals
    // therefore come from the region, level, slice or pitch and not from a short source.
    const uint8_t pixels[64] = {1, 2, 3, 4};
    struct Case
    {
        Region region;
        uint32_t level;
        uint32_t slice;
        size_t rowBytes;
    };
    // Each row breaks a single rule. In the first, x 2 plus width 4 gives 6 in a texture 4 wide;
    // in the fourth, 4 texels of 4 bytes need a pitch of 16 and get 8. The texture has levels 0
    // and 1, so level 2 does not exist.
    const Case refused[] = {
        {{{2, 0, 0}, {4, 1, 1}}, 0, 0, 16}, // past the right edge
        {{{0, 0, 0}, {1, 1, 1}}, 2, 0, 4},  // no such level
        {{{0, 0, 0}, {1, 1, 1}}, 0, 1, 4},  // no such slice
        {{{0, 0, 0}, {4, 1, 1}}, 0, 0, 8},  // row pitch too small
        {{{0, 0, 0}, {4, 4, 1}}, 1, 0, 16}, // level 1 is 2 x 2
    };
    for (const Case& c : refused)
        EXPECT_FALSE(ReplaceRegion(texture.Get(), c.region, c.level, c.slice, pixels, c.rowBytes, 0));
    // Each refusal has to raise the invalid count exactly once, so the total equals the number of
    // rows. A row added to the table is counted without changing this line.
    EXPECT_EQ(device->GetInvalidCount(), std::size(refused));

    // A valid write keeps its bytes for a read.
    ASSERT_TRUE(ReplaceRegion(texture.Get(), {{1, 1, 0}, {1, 1, 1}}, 0, 0, pixels, 4, 0));
    uint8_t read[4] = {};
    ASSERT_TRUE(GetBytes(texture.Get(), read, 4, {{1, 1, 0}, {1, 1, 1}}, 0));
    EXPECT_EQ(std::memcmp(read, pixels, 4), 0);
}

// Mirrors the Objective-C rule that a message to nil does nothing and answers zero. Device code
// may then chain calls on a failed creation without a test at each step, as long as every wrapper
// keeps to this.
TEST(MetalKitStandIn, MessagesToNothingDoNothing)
{
    Ref<Device> device = Device::Create("kit");
    // Each message with a null receiver must answer neutrally and record nothing.
    EXPECT_FALSE(NewCommandQueue(nullptr));
    EXPECT_FALSE(NewCommandBuffer(nullptr));
    EXPECT_FALSE(NewBuffer(nullptr, 16));
    EXPECT_FALSE(NewTexture(nullptr, nullptr));
    EXPECT_FALSE(NewLibraryWithSource(nullptr, "x", nullptr));
    EXPECT_FALSE(NewFunctionWithName(nullptr, "x"));
    EXPECT_FALSE(NewRenderPipelineState(nullptr, nullptr, nullptr));
    EXPECT_FALSE(NewRenderCommandEncoder(nullptr, nullptr));
    EXPECT_FALSE(NewBlitCommandEncoder(nullptr));
    EXPECT_FALSE(NextDrawable(nullptr));
    EXPECT_EQ(GetLength(nullptr), 0u);
    EXPECT_EQ(GetContents(nullptr), nullptr);
    EXPECT_EQ(GetPixelFormat(nullptr), MTLPixelFormatInvalid);
    EXPECT_FALSE(ReplaceRegion(nullptr, {}, 0, 0, nullptr, 0, 0));
    SetRenderPipelineState(nullptr, nullptr);
    SetVertexBuffer(nullptr, nullptr, 0, 0);
    DrawPrimitives(nullptr, kPrimitiveTypeTriangle, 0, 3);
    DrawIndexedPrimitives(nullptr, kPrimitiveTypeTriangle, 3, kIndexTypeUInt16, nullptr, 0);
    // The cast gives the null pointer a type, so that overload resolution picks the function for
    // render encoders.
    EndEncoding(static_cast<RenderCommandEncoder*>(nullptr));
    Commit(nullptr);
    WaitUntilCompleted(nullptr);
    SetLabel(nullptr, "x");
    EXPECT_TRUE(device->GetCommands().empty());
    // An unknown or hidden class name answers none.
    EXPECT_EQ(ClassNamed("MTLNoSuchDescriptor"), nullptr);
    // The call names no device, so the setting belongs to the process and outlasts this test's
    // device. It has to be taken back before the test ends, or a later case would find the sampler
    // descriptor class missing.
    SetClassHidden("MTLSamplerDescriptor", true);
    EXPECT_EQ(ClassNamed("MTLSamplerDescriptor"), nullptr);
    SetClassHidden("MTLSamplerDescriptor", false);
    EXPECT_NE(ClassNamed("MTLSamplerDescriptor"), nullptr);
}

// --- The device -------------------------------------------------------------------------

class GfxDeviceMetalTest : public ::testing::Test
{
protected:
    // Brings the device to the state every fixture case starts from: an open frame, one vertex
    // buffer, both programs set and an empty log. The shell comes first because creation answers
    // null without one. A case that counts log entries relies on the two ClearCommands calls here.
    void SetUp() override
    {
        SetMetalShell(&m_Shell);
        RegisterGfxDeviceMetal();
        m_Device = static_cast<GfxDeviceMetal*>(CreateRealGfxDevice(kGfxRendererMetal));
        ASSERT_NE(m_Device, nullptr);
        // The device is published twice, as the real device and as the current one. TearDown
        // undoes both, the current pointer first.
        SetRealGfxDevice(m_Device);
        SetGfxDevice(m_Device);
        m_Kit = m_Shell.GetKitDevice();
        m_Device->StartFrame();
        m_Device->BeginFrame();
        m_Kit->ClearCommands();

        VertexChannelsLayout layout;
        layout.m_Channels[0] = {0, 0, 0, 3}; // position only
        m_Declaration = m_Device->GetVertexDeclaration(layout);
        m_Vertices = m_Device->CreateVertexBuffer();
        // Eight vertices of 12 bytes, three floats each, make 96 bytes. Draw uses three of them,
        // so a base vertex of up to 5 stays inside the buffer.
        std::vector<uint8_t> bytes(12 * 8, 0);
        m_Device->UpdateBuffer(m_Vertices, 0, 0, static_cast<uint32_t>(bytes.size()), bytes.data(), 0);

        // A vertex and fragment program without constants, so draws get a pipeline.
        const char source[] = "xlatMtlMain";
        // The length leaves out the terminating zero. The source is just the entry point's name,
        // which is enough for the kit to find the function in the text.
        m_VertexProgram = CreateGpuProgramForType(kGpuProgramMetalVS, source, sizeof(source) - 1, nullptr);
        m_FragmentProgram = CreateGpuProgramForType(kGpuProgramMetalFS, source, sizeof(source) - 1, nullptr);
        GpuProgram* programs[kShaderStageCount] = {m_VertexProgram, m_FragmentProgram};
        const GpuProgramParameters* parameters[kShaderStageCount] = {&m_NoParameters, &m_NoParameters};
        const uint8_t* streams[kShaderStageCount] = {kEmptyStream, kEmptyStream};
        m_Device->SetShadersThreadable(programs, parameters, streams);
        // The cases start on a fresh frame with the programs still set.
        m_Device->PresentFrame();
        // FinishFrame hands back the frame's command buffer without committing it, so the caller
        // has to. Without this commit the frame's work would stay pending when the next frame
        // starts.
        Commit(m_Device->FinishFrame().Get());
        m_Device->StartFrame();
        m_Device->BeginFrame();
        m_Kit->ClearCommands();
    }
    void TearDown() override
    {
        // The pointer is null when creation failed in SetUp, and also when a case has already run
        // this function itself and cleared the pointer. Without the test, the second run would use
        // a destroyed device.
        if (m_Device == nullptr)
            return;
        // The order matters: the buffer and programs go while the device still exists, then the
        // device, and the shell last because the device was built on it. One case destroys the
        // fragment program itself and leaves null here, so DestroyGpuProgram must accept null.
        m_Device->DeleteBuffer(m_Vertices);
        m_Device->DestroyGpuProgram(m_VertexProgram);
        m_Device->DestroyGpuProgram(m_FragmentProgram);
        SetGfxDevice(nullptr);
        DestroyRealGfxDevice();
        SetMetalShell(nullptr);
    }
    // Sends one DrawBuffers call without an index buffer. Bits in channels name the vertex
    // channels the draw asks for, with bit 0 as the position. All ranges are alike, three vertices
    // from the same base vertex, and the array holds two, so ranges must not exceed 2.
    void Draw(uint32_t channels = 1, uint32_t baseVertex = 0, int ranges = 1)
    {
        VertexStreamSource stream{m_Vertices, 12};
        DrawBuffersRange range[2];
        for (DrawBuffersRange& r : range)
        {
            r.m_VertexCount = 3;
            r.m_BaseVertex = baseVertex;
        }
        m_Device->DrawBuffers(nullptr, &stream, 1, range, ranges, m_Declaration, channels);
    }

    // The drawable is 64 wide and 32 high. Several cases below depend on the height: the bottom
    // row of the back buffer is texel row 31.
    KitMetalShell m_Shell{64, 32};
    GfxDeviceMetal* m_Device = nullptr;
    Device* m_Kit = nullptr;
    VertexDeclaration* m_Declaration = nullptr;
    VertexBuffer* m_Vertices = nullptr;
    GpuProgram* m_VertexProgram = nullptr;
    GpuProgram* m_FragmentProgram = nullptr;
    // A member and not a local, because SetUp hands its address to the device and the draws that
    // use it come later.
    GpuProgramParameters m_NoParameters;
    // Own values: none; textures: 0; buffers: none.
    static constexpr uint8_t kEmptyStream[12] = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
};

TEST(GfxDeviceMetalCreation, NoShellDeviceMakesCreationReturnNull)
{
    KitMetalShell shell(16, 16);
    shell.DropDevice();
    SetMetalShell(&shell);
    // Creation must answer null in two separate situations: a shell that has no device to offer,
    // and no shell at all.
    EXPECT_EQ(CreateMetalGfxDevice(kGfxRendererMetal), nullptr);
    SetMetalShell(nullptr);
    EXPECT_EQ(CreateMetalGfxDevice(kGfxRendererMetal), nullptr);
}

TEST(GfxDeviceMetalCreation, WithoutTheSampleCountQueryEveryFormatReportsTwoAndFour)
{
    KitMetalShell shell(16, 16);
    // The query has to be switched off before the device is created, because the capabilities are
    // filled in during creation.
    shell.GetKitDevice()->SetRespondsToSampleCountQuery(false);
    SetMetalShell(&shell);
    GfxDevice* device = CreateMetalGfxDevice(kGfxRendererMetal);
    ASSERT_NE(device, nullptr);
    const GraphicsCaps& caps = GetGraphicsCaps();
    for (int i = 0; i < kRenderTextureFormatCount; ++i)
    {
        // Bit n stands for n samples, so the expected mask is 4 + 16 = 20. Every format gets the
        // same mask here, since without the query there is nothing to tell them apart.
        EXPECT_EQ(caps.renderTextureSampleCounts[i], (1 << 2) | (1 << 4));
        EXPECT_EQ(caps.depthTextureSampleCounts[i], (1 << 2) | (1 << 4));
    }
    EXPECT_EQ(caps.backBufferSampleCounts[0], (1 << 2) | (1 << 4));
    EXPECT_EQ(caps.vendorString, "Apple");
    EXPECT_EQ(CheckGPURequirements(caps, kGfxRendererMetal), "");
    // The device was made directly and was not set as the real device, so it is deleted here by
    // hand. It goes before the shell pointer is cleared and before the local shell ends.
    NUVRA_DELETE(device, kMemGfxDevice);
    SetMetalShell(nullptr);
}

TEST_F(GfxDeviceMetalTest, FirstBackBufferPassClearsToZeroDepthOneStencilZero)
{
    // The draw is what opens the pass: the device waits for the first draw or clear, and the log
    // holds no pass before it. The load actions can therefore still be chosen from the frame's
    // state at that moment.
    Draw();
    const std::string text = m_Kit->GetCommandText();
    EXPECT_NE(text.find("color0=Drawable load=clear store=store clear=(0, 0, 0, 0)"), std::string::npos) << text;
    EXPECT_NE(text.find("load=clear store=store clear=1"), std::string::npos) << text;
    EXPECT_NE(text.find("load=clear store=store clear=0"), std::string::npos) << text;
}

TEST_F(GfxDeviceMetalTest, DrawWithoutDeclarationDrawsNothingAndChangesNoState)
{
    VertexStreamSource stream{m_Vertices, 12};
    DrawBuffersRange range;
    range.m_VertexCount = 3;
    m_Device->DrawBuffers(nullptr, &stream, 1, &range, 1, nullptr, 1);
    EXPECT_TRUE(m_Kit->GetCommands().empty());
    // A null encoder shows that the call returned before it opened a pass. Opening one first would
    // use up the frame's clear and put entries in the log although nothing is drawn.
    EXPECT_EQ(m_Device->GetEncoder(), nullptr);
}

TEST_F(GfxDeviceMetalTest, MissingAttributeReadsTheDefaultOnesBuffer)
{
    // The mask is 1 + 8 = 9. The declaration from SetUp holds channel 0 alone, so channel 3 has no
    // data in the mesh and must be fed from somewhere else, since the pipeline still describes an
    // attribute for it.
    Draw(1u | 1u << 3); // position and a colour channel the mesh lacks
    EXPECT_EQ(CountContaining(*m_Kit, "vertexBuffer 5 DefaultAttributes offset=0"), 1u);
    RenderPipelineState* pipeline = m_Device->GetLastPipeline();
    ASSERT_NE(pipeline, nullptr);
    EXPECT_EQ(pipeline->attributes[3].bufferIndex, 5u);
    EXPECT_EQ(pipeline->attributes[3].format, kVertexFormatFloat4);
    // A constant step gives every vertex the same value from offset 0. The default buffer then
    // needs no entry per vertex and serves a mesh of any size.
    EXPECT_EQ(pipeline->layouts[5].stepFunction, kStepFunctionConstant);
}

TEST_F(GfxDeviceMetalTest, TwoRangesWithOneBaseVertexBindTheStreamsOnce)
{
    Draw(1, 2, 2);
    EXPECT_EQ(CountContaining(*m_Kit, "vertexBuffer 1 "), 1u);
    // The base vertex is applied as a byte offset on the stream: 2 vertices x 12 bytes = 24. Both
    // ranges share it, so the second draw finds the stream already bound at the right place.
    EXPECT_EQ(CountContaining(*m_Kit, "offset=24"), 1u);
    EXPECT_EQ(CountContaining(*m_Kit, "draw triangle"), 2u);
}

TEST_F(GfxDeviceMetalTest, WithoutDepthSurfaceOnlyTheStencilReferenceIsSet)
{
    RenderTargetSetup setup;
    // The setup gets a colour surface and no depth surface, and this is what the case turns on.
    // The depth-stencil object is then left out, but the reference value 3 is still sent.
    RenderSurfaceHandle color = m_Device->CreateRenderColorSurface(7, 8, 8, 1, 1, kTexDim2D, 0, 0);
    setup.m_Color[0] = color;
    setup.m_ColorCount = 1;
    m_Device->SetRenderTargets(setup);
    m_Device->SetStencilState(m_Device->CreateStencilState(GfxStencilState()), 3);
    Draw();
    EXPECT_EQ(CountContaining(*m_Kit, "depthStencil "), 0u);
    EXPECT_EQ(CountContaining(*m_Kit, "stencilRef 3"), 1u);
    // The back buffer is made the target again before the surface is destroyed, so that the device
    // does not keep a destroyed surface as its current target.
    m_Device->SetRenderTargets(RenderTargetSetup{{m_Device->GetBackBufferColorSurface()}});
    m_Device->DestroyRenderSurface(color);
}

TEST_F(GfxDeviceMetalTest, SameStateObjectsAgainMarkNothingDirty)
{
    const DeviceRasterState* raster = m_Device->CreateRasterState(GfxRasterState());
    const DeviceDepthState* depth = m_Device->CreateDepthState(GfxDepthState());
    const DeviceStencilState* stencil = m_Device->CreateStencilState(GfxStencilState());
    m_Device->SetRasterState(raster);
    m_Device->SetDepthState(depth);
    m_Device->SetStencilState(stencil, 0);
    Draw();
    // The first draw sends the full state and is cut from the log here. What follows shows only
    // what setting the same three objects again causes.
    m_Kit->ClearCommands();
    m_Device->SetRasterState(raster);
    m_Device->SetDepthState(depth);
    m_Device->SetStencilState(stencil, 0);
    Draw();
    EXPECT_EQ(CountContaining(*m_Kit, "cull "), 0u);
    EXPECT_EQ(CountContaining(*m_Kit, "stencilRef"), 0u);
    // This proves that the second draw took place. Without it, the two zero counts above would
    // also hold for a draw that was dropped.
    EXPECT_EQ(CountContaining(*m_Kit, "draw triangle"), 1u);
}

TEST_F(GfxDeviceMetalTest, StateCachesCanonicaliseAndLabel)
{
    GfxBlendState blend;
    // Two equal descriptions must give the same pointer. The setters can then compare pointers to
    // see whether a state changed, and the pipeline and depth-stencil caches can use them as keys.
    EXPECT_EQ(m_Device->CreateBlendState(blend), m_Device->CreateBlendState(blend));

    // An identity blend with a reduced mask still enables blending, with the mask.
    blend.m_RenderTargetWriteMask = 7;
    m_Device->SetBlendState(m_Device->CreateBlendState(blend));
    GfxDepthState depth;
    depth.m_DepthFunction = 0;
    m_Device->SetDepthState(m_Device->CreateDepthState(depth));
    GfxStencilState stencil;
    stencil.m_FrontFunction = 0;
    m_Device->SetStencilState(m_Device->CreateStencilState(stencil), 0);
    Draw();
    RenderPipelineState* pipeline = m_Device->GetLastPipeline();
    ASSERT_NE(pipeline, nullptr);
    EXPECT_TRUE(pipeline->colorAttachments[0].blendingEnabled);
    EXPECT_EQ(pipeline->colorAttachments[0].writeMask, 7u);
    const std::string text = m_Kit->GetCommandText();
    EXPECT_NE(text.find("depthStencil DepthState_#0"), std::string::npos) << text;
}

TEST_F(GfxDeviceMetalTest, SamplerAnisotropyIsCappedAndZeroLeavesTheDefault)
{
    const uint8_t pixels[16] = {};
    m_Device->UploadTexture2D(5, kTexDim2D, pixels, 16, 2, 2, 4, 1, 0, 0);
    // A request for 32 is cut to 16, the highest anisotropy Metal accepts. The second call passes
    // 0, which is below Metal's minimum of 1, so the descriptor's default of 1 has to stay.
    m_Device->SetTextureParams(5, kTexDim2D, 1, 0, 32, 0.0f, false, 0);
    SamplerState* capped = m_Device->GetSamplerForTexture(5);
    ASSERT_NE(capped, nullptr);
    EXPECT_EQ(capped->values.maxAnisotropy, 16u);
    // The label is made from the filter and wrap values given above, here 1 and 0. Other cases use
    // it to tell which parameters a sampler was built from.
    EXPECT_EQ(capped->GetLabel(), "Sampler_flt1_wrap0");
    m_Device->SetTextureParams(5, kTexDim2D, 1, 0, 0, 0.0f, false, 0);
    EXPECT_EQ(m_Device->GetSamplerForTexture(5)->values.maxAnisotropy, 1u);
}

TEST_F(GfxDeviceMetalTest, StaticUpdatesAllocateAndDynamicUpdatesCopyIntoFourCopies)
{
    const uint32_t before = m_Kit->GetBufferAllocationCount();
    const uint8_t bytes[96] = {9};
    m_Device->UpdateBuffer(m_Vertices, 0, 0, 96, bytes, 0); // static, same size
    // A static update takes a new buffer even at the same size, because the GPU may still be
    // reading the old one. The count therefore rises by one, although the vertex buffer already
    // had 96 bytes.
    EXPECT_EQ(m_Kit->GetBufferAllocationCount(), before + 1);

    m_Device->UpdateBuffer(m_Vertices, 1, 0, 96, bytes, 0); // becomes dynamic: four fresh copies
    const uint32_t dynamic = m_Kit->GetBufferAllocationCount();
    // One allocation from the static update and four from the change of mode make five. From then
    // on an update of the same size copies into the existing storage, and the count stays where it
    // is.
    EXPECT_EQ(dynamic, before + 5);
    m_Device->UpdateBuffer(m_Vertices, 1, 0, 96, bytes, 0); // same size and mode: copies only
    EXPECT_EQ(m_Kit->GetBufferAllocationCount(), dynamic);

    void* first = m_Device->BeginBufferWrite(m_Vertices, 0, 16);
    m_Device->EndBufferWrite(m_Vertices, 16);
    void* second = m_Device->BeginBufferWrite(m_Vertices, 0, 16);
    m_Device->EndBufferWrite(m_Vertices, 16);
    EXPECT_NE(first, nullptr);
    // Two writes in one frame reach the same copy, so both calls give the same address. The byte 9
    // from the last update is still readable there, which shows that a write begins on the current
    // contents.
    EXPECT_EQ(first, second); // one copy per frame
    EXPECT_EQ(static_cast<uint8_t*>(second)[0], 9);
    // A write past the storage gets no address instead of a wild pointer.
    EXPECT_EQ(m_Device->BeginBufferWrite(m_Vertices, 90, 16), nullptr);
}

TEST_F(GfxDeviceMetalTest, TextureUploadsFollowTheFormatAndMipRules)
{
    // Format 3 (RGB24) goes up as RGBA8, sRGB by the colour space.
    const uint8_t rgb[3 * 4] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
    // The two uploads differ in the id and in the last argument, the colour space: 1 gives the
    // sRGB format and 0 the linear one. The source has 3 bytes per texel and 2 x 2 texels, 12
    // bytes in all.
    m_Device->UploadTexture2D(1, kTexDim2D, rgb, sizeof(rgb), 2, 2, 3, 1, 0, 1);
    m_Device->UploadTexture2D(2, kTexDim2D, rgb, sizeof(rgb), 2, 2, 3, 1, 0, 0);
    ASSERT_NE(m_Device->GetTexture(1), nullptr);
    EXPECT_EQ(m_Device->GetTexture(1)->GetPixelFormat(), MTLPixelFormatRGBA8Unorm_sRGB);
    EXPECT_EQ(m_Device->GetTexture(2)->GetPixelFormat(), MTLPixelFormatRGBA8Unorm);
    uint8_t read[4] = {};
    // The pitch of 8 is two RGBA texels, the width of the whole texture, although a single texel
    // is read. The source had no alpha, so the fourth byte must have been filled in as 255.
    ASSERT_TRUE(GetBytes(m_Device->GetTexture(2), read, 8, {{0, 0, 0}, {1, 1, 1}}, 0));
    EXPECT_EQ(read[0], 10);
    EXPECT_EQ(read[2], 30);
    EXPECT_EQ(read[3], 255);

    // 2-bit PVRTC 1024 x 1024 with 11 levels keeps 7.
    std::vector<uint8_t> pvrtc(1024 * 1024, 0);
    // A full chain from 1024 down to 1 has 11 levels. Keeping 7 ends the chain at 1024 >> 6 = 16
    // texels, so the levels of 8 x 8 and below are dropped. At 2 bits per texel level 0 takes
    // 262144 bytes, so the 1 MiB source is long enough for the whole chain.
    m_Device->UploadTexture2D(3, kTexDim2D, pvrtc.data(), pvrtc.size(), 1024, 1024, 30, 11, 0, 0);
    ASSERT_NE(m_Device->GetTexture(3), nullptr);
    EXPECT_EQ(m_Device->GetTexture(3)->GetMipmapLevelCount(), 7u);

    // Width 0 does nothing.
    m_Device->UploadTexture2D(4, kTexDim2D, rgb, sizeof(rgb), 0, 2, 4, 1, 0, 0);
    EXPECT_EQ(m_Device->GetTexture(4), nullptr);
    EXPECT_EQ(m_Kit->GetInvalidCount(), 0u) << m_Kit->GetCommandText();
}

TEST_F(GfxDeviceMetalTest, CubeUploadsSixFacesPerLevel)
{
    // Six faces of 2 x 2 texels with 4 bytes each, 16 bytes per face. The first byte of each face
    // holds its number plus one, so a face uploaded to the wrong slice or read at the wrong offset
    // gives a different value.
    std::vector<uint8_t> faces(6 * 4 * 4);
    for (size_t face = 0; face < 6; ++face)
        faces[face * 16] = static_cast<uint8_t>(face + 1);
    m_Device->UploadTextureCube(6, faces.data(), faces.size(), 16, 2, 4, 1, 0, 0);
    Texture* cube = m_Device->GetTexture(6);
    ASSERT_NE(cube, nullptr);
    for (uint32_t face = 0; face < 6; ++face)
        EXPECT_EQ((*cube->GetLevelBytes(0, face))[0], face + 1);
}

TEST_F(GfxDeviceMetalTest, TheSameTextureTwiceSendsOneBindAndAnUnknownIdLeavesTheBinding)
{
    const uint8_t pixels[16] = {};
    m_Device->UploadTexture2D(5, kTexDim2D, pixels, 16, 2, 2, 4, 1, 0, 0);
    // Opens a pass before the log is cleared. The binds below then reach the open encoder at once
    // and can be counted without another draw.
    Draw();
    m_Kit->ClearCommands();
    const GfxTextureBinding binding{0, 0, 5};
    m_Device->SetTextures(kShaderFragment, 1, &binding);
    m_Device->SetTextures(kShaderFragment, 1, &binding);
    EXPECT_EQ(CountContaining(*m_Kit, "fragmentTexture 0"), 1u);
    const GfxTextureBinding unknown{0, 0, 99};
    m_Device->SetTextures(kShaderFragment, 1, &unknown);
    // Still one entry: id 99 was not uploaded, so the call sends nothing and does not unbind
    // texture 5 from the slot.
    EXPECT_EQ(CountContaining(*m_Kit, "fragmentTexture 0"), 1u);
}

TEST_F(GfxDeviceMetalTest, MultisampledColourSurfaceResolvesIntoASingleSampleTexture)
{
    // Eight samples are requested and four are used. A multisampled surface needs a second texture
    // with one sample and the same format, because the resolve writes into it.
    RenderSurfaceHandle color = m_Device->CreateRenderColorSurface(8, 8, 8, 8, 1, kTexDim2D, 0, 0);
    auto* metal = static_cast<RenderSurfaceMetal*>(color);
    ASSERT_NE(metal->m_Texture, nullptr);
    EXPECT_EQ(metal->m_Texture->GetSampleCount(), 4u);
    ASSERT_NE(metal->m_SecondTexture, nullptr);
    EXPECT_EQ(metal->m_SecondTexture->GetSampleCount(), 1u);
    EXPECT_EQ(metal->m_SecondTexture->GetPixelFormat(), metal->m_Texture->GetPixelFormat());

    RenderTargetSetup setup;
    setup.m_Color[0] = color;
    setup.m_ColorCount = 1;
    // A discarded multisampled target would lose the picture, since the resolve happens through
    // the store action. The device therefore has to put the resolve above the caller's choice.
    setup.m_ColorStoreActions[0] = 1; // don't care, yet it resolves
    m_Device->SetRenderTargets(setup);
    Draw();
    EXPECT_EQ(CountContaining(*m_Kit, "store=resolve resolve="), 1u) << m_Kit->GetCommandText();
    m_Device->DestroyRenderSurface(color);
}

TEST_F(GfxDeviceMetalTest, SetupDifferingOnlyInActionsKeepsThePassAndViewportCoversTheMip)
{
    Draw();
    RenderTargetSetup same;
    same.m_Color[0] = m_Device->GetActiveRenderColorSurface(0);
    same.m_Depth = m_Device->GetActiveRenderDepthSurface();
    same.m_ColorCount = 1;
    // Only the load action differs from the running setup. The encoder must survive, because
    // ending the pass for this would cost a store and a load of the attachments.
    same.m_ColorLoadActions[0] = 2;
    m_Device->SetRenderTargets(same);
    EXPECT_NE(m_Device->GetEncoder(), nullptr);

    RenderSurfaceHandle color = m_Device->CreateRenderColorSurface(9, 16, 8, 1, 1, kTexDim2D, 0, 2);
    RenderTargetSetup mip;
    mip.m_Color[0] = color;
    mip.m_ColorCount = 1;
    // Level 1 of a 16 x 8 surface is 8 x 4, and the viewport and scissor must follow the level and
    // not the surface. The null encoder shows that the old pass has ended while the new one still
    // waits for a draw.
    mip.m_MipLevel = 1;
    m_Device->SetRenderTargets(mip);
    EXPECT_EQ(m_Device->GetEncoder(), nullptr);
    EXPECT_EQ(m_Device->GetViewport(), (RectInt{0, 0, 8, 4}));
    EXPECT_EQ(m_Device->GetScissorRect(), (RectInt{0, 0, 8, 4}));
    m_Device->DestroyRenderSurface(color);
}

TEST_F(GfxDeviceMetalTest, ReadBackStartsANewPassOnANewCommandBuffer)
{
    const uint8_t texels[16] = {};
    m_Device->UploadTexture2D(5, kTexDim2D, texels, 16, 2, 2, 4, 1, 0, 0);
    const GfxTextureBinding binding{0, 0, 5};
    m_Device->SetTextures(kShaderFragment, 1, &binding);
    Draw();
    // The id tells the command buffers apart by number. A pointer comparison could mislead if the
    // new buffer were placed at the address of the old one.
    const uint32_t before = m_Device->GetCommandBuffer()->GetObjectID();
    uint8_t pixels[4 * 4 * 2] = {};
    EXPECT_TRUE(m_Device->CaptureScreenshot(0, 0, 4, 2, pixels));
    EXPECT_NE(CountContaining(*m_Kit, "commit"), 0u);
    m_Kit->ClearCommands();
    // A new encoder starts without any state, so the device has to send everything again although
    // no setter was called in between. The fragment texture counts too: it was set once before the
    // read-back and must be bound again from the device's own record.
    Draw();
    EXPECT_NE(m_Device->GetCommandBuffer()->GetObjectID(), before);
    EXPECT_EQ(CountContaining(*m_Kit, "pass "), 1u);
    EXPECT_EQ(CountContaining(*m_Kit, "pipeline "), 1u);
    EXPECT_EQ(CountContaining(*m_Kit, "depthStencil "), 1u);
    EXPECT_EQ(CountContaining(*m_Kit, "vertexBuffer 1 "), 1u);
    EXPECT_EQ(CountContaining(*m_Kit, "fragmentTexture 0 "), 1u);
}

// --- Programs and constants ---------------------------------------------------------

struct ProgramPair
{
    // The programs are plain pointers that the test has to destroy through the device. The
    // parameter objects sit beside them, so their addresses hold for as long as the device uses
    // the pair.
    GpuProgram* vertex;
    GpuProgram* fragment;
    GpuProgramParameters vertexParameters;
    GpuProgramParameters fragmentParameters;
};

TEST_F(GfxDeviceMetalTest, ProgramTypesBindTheirStageAndBooleansBecomeOne)
{
    const char source[] = "vertex float4 xlatMtlMain() {}";
    ProgramPair pair;
    pair.vertex = CreateGpuProgramForType(kGpuProgramMetalVS, source, sizeof(source) - 1, nullptr);
    pair.fragment = CreateGpuProgramForType(kGpuProgramMetalFS, source, sizeof(source) - 1, nullptr);
    ASSERT_NE(pair.vertex, nullptr);
    ASSERT_TRUE(pair.vertex->IsSupported());
    pair.vertexParameters.AddConstantBuffer(1, 64, 0);
    // The returned index ties the value below to this constant buffer. Passing it on places _Flag
    // at byte 0 of the buffer instead of in the program's own value list.
    const int32_t fragmentBuffer = pair.fragmentParameters.AddConstantBuffer(2, 16, 0);
    pair.fragmentParameters.AddValueParam("_Flag", 0, kShaderParamBool, 1, fragmentBuffer, nullptr);

    // A fragment stream: own list empty, one value in the buffer (0.5), no textures, no buffers.
    std::vector<uint8_t> stream;
    auto word = [&stream](int32_t value) {
        stream.insert(stream.end(), reinterpret_cast<uint8_t*>(&value), reinterpret_cast<uint8_t*>(&value) + 4);
    };
    // The words in order: -1 ends the program's own values, 0 opens the one entry of the constant
    // buffer, its 16 bytes follow, and -1 ends that list. Then come 0 textures and -1 for no
    // buffers. The reader walks the stream by these marks, so a missing word would shift
    // everything after it.
    word(-1);
    word(0);
    const float value[4] = {0.5f, 0, 0, 0};
    stream.insert(stream.end(), reinterpret_cast<const uint8_t*>(value), reinterpret_cast<const uint8_t*>(value) + 16);
    word(-1);
    word(0);
    word(-1);
    std::vector<uint8_t> vertexStream;
    // The second -1 is the empty list of the vertex program's one constant buffer. A stream has
    // one such list per constant buffer, which is why this one has four words and the fixture's
    // empty stream has three.
    for (int32_t w : {-1, -1, 0, -1})
        vertexStream.insert(vertexStream.end(), reinterpret_cast<uint8_t*>(&w), reinterpret_cast<uint8_t*>(&w) + 4);

    GpuProgram* programs[kShaderStageCount] = {pair.vertex, pair.fragment};
    const GpuProgramParameters* parameters[kShaderStageCount] = {&pair.vertexParameters, &pair.fragmentParameters};
    const uint8_t* buffers[kShaderStageCount] = {vertexStream.data(), stream.data()};
    m_Device->SetShadersThreadable(programs, parameters, buffers);
    // The value read here is the start of the current block, and the checks below use it as an
    // offset into the ring buffer.
    const uint32_t blockStart = m_Device->GetRingUsed();
    EXPECT_EQ(blockStart % GfxDeviceMetal::kBlockAlignment, 0u);
    // The fragment part starts after the vertex part (64 bytes, rounded to 256).
    EXPECT_EQ(GetContents(m_Device->GetRingBuffer())[blockStart + 256], 1);
    Draw();
    EXPECT_EQ(CountContaining(*m_Kit, "vertexBuffer 0 ConstBuffer_"), 1u) << m_Kit->GetCommandText();
    EXPECT_EQ(CountContaining(*m_Kit, "fragmentBuffer 0 ConstBuffer_"), 1u);

    // Two unchanged draws bind two 256-aligned blocks with equal contents.
    m_Kit->ClearCommands();
    Draw();
    const uint32_t secondBlock = m_Device->GetRingUsed();
    // An unchanged draw still gets a new block, because the GPU may not have read the first one
    // yet. The comparison covers 512 bytes, 256 for the vertex part and 256 for the fragment part,
    // so the old contents must have been carried over.
    EXPECT_NE(secondBlock, blockStart);
    EXPECT_EQ(secondBlock % GfxDeviceMetal::kBlockAlignment, 0u);
    const uint8_t* ring = GetContents(m_Device->GetRingBuffer());
    EXPECT_EQ(std::memcmp(ring + blockStart, ring + secondBlock, 512), 0);

    // A frame's first block starts at offset 0 of the next ring buffer.
    Buffer* previous = m_Device->GetRingBuffer();
    m_Device->PresentFrame();
    Commit(m_Device->FinishFrame().Get());
    m_Device->StartFrame();
    // The ring moves to the next buffer in StartFrame and not in PresentFrame or FinishFrame. The
    // buffer just used may still be read by the committed frame.
    EXPECT_NE(m_Device->GetRingBuffer(), previous);
    EXPECT_EQ(m_Device->GetRingUsed(), 0u);

    m_Device->DestroyGpuProgram(pair.vertex);
    m_Device->DestroyGpuProgram(pair.fragment);
    // Destroying a program that is in use has to take it off its stage as well. Otherwise the next
    // draw would build a pipeline from a program that is gone.
    EXPECT_FALSE(m_Device->IsShaderActive(kShaderVertex));
}

TEST_F(GfxDeviceMetalTest, RingBufferInFlightIsReplacedNotReused)
{
    // Committed command buffers now stay unfinished, as if the GPU were far behind. The ring must
    // then treat every buffer it has handed out as still in use.
    m_Kit->SetManualCompletion(true);
    std::vector<Buffer*> seen;
    std::vector<Ref<Buffer>> keep;
    // One frame more than there are slots brings the ring round to the second slot. With three
    // slots, for example, the frames would use slots 0, 1, 2, 0, and the last StartFrame would
    // arrive at slot 1, whose first buffer is seen[1].
    for (int frame = 0; frame < GfxDeviceMetal::kRingBufferCount + 1; ++frame)
    {
        seen.push_back(m_Device->GetRingBuffer());
        // The extra reference keeps each buffer alive, so its address cannot be given to a new
        // one. Without it, the pointer comparison below could find an equal address for a
        // different buffer.
        keep.push_back(Ref<Buffer>::Share(m_Device->GetRingBuffer()));
        Commit(m_Device->FinishFrame().Get());
        m_Device->StartFrame();
    }
    // Nothing completed: the slot the ring comes back to holds a new buffer.
    EXPECT_NE(m_Device->GetRingBuffer(), seen[1]);
    // Finishes the waiting work and restores the default mode before TearDown destroys the device.
    m_Kit->CompleteAll();
    m_Kit->SetManualCompletion(false);
}

TEST_F(GfxDeviceMetalTest, MissingEntryPointMarksTheProgramUnsupported)
{
    const char source[] = "fragment half4 other_main() {}";
    GpuProgram* program = CreateGpuProgramForType(kGpuProgramMetalFS, source, sizeof(source) - 1, nullptr);
    // A missing entry point does not make creation fail. The caller gets an object whose
    // IsSupported() is false, and it still has to destroy it.
    ASSERT_NE(program, nullptr);
    EXPECT_FALSE(program->IsSupported());
    m_Device->DestroyGpuProgram(program);
}
} // namespace Nuvra::GfxDeviceMetalTestsFile

// --- Faults built soundly -----------------------------------------------------------

namespace Nuvra::GfxDeviceMetalTestsFile
{
TEST_F(GfxDeviceMetalTest, DestroyingAProgramPurgesThePipelinesThatNameIt)
{
    // Guards a stale pipeline reaching a new program made at a freed one's address.
    Draw();
    const size_t cached = m_Device->GetPipelineCacheSize();
    // The cache must hold something here, or the zero checked after the destruction would prove
    // nothing.
    ASSERT_GT(cached, 0u);
    m_Device->DestroyGpuProgram(m_FragmentProgram);
    // Cleared so that TearDown does not destroy the same program a second time.
    m_FragmentProgram = nullptr;
    EXPECT_EQ(m_Device->GetPipelineCacheSize(), 0u);
}

TEST_F(GfxDeviceMetalTest, ABlockLargerThanARingBufferGetsABufferOfItsOwn)
{
    GpuProgramParameters huge;
    huge.AddConstantBuffer(1, 600000, 0);
    // Four words: no own values, an empty list for the one constant buffer, no textures and no
    // buffers. The block's size comes from the parameters and not from the stream.
    const uint8_t stream[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    GpuProgram* programs[kShaderStageCount] = {m_VertexProgram, m_FragmentProgram};
    const GpuProgramParameters* parameters[kShaderStageCount] = {&huge, &m_NoParameters};
    const uint8_t* streams[kShaderStageCount] = {stream, kEmptyStream};
    m_Device->SetShadersThreadable(programs, parameters, streams);
    Draw();
    EXPECT_EQ(CountContaining(*m_Kit, "vertexBuffer 0 ConstBuffer_Oversized_"), 1u) << m_Kit->GetCommandText();
    // The kit counts a bind whose offset lies past the buffer as invalid. A zero here shows that
    // the block was not bound at an offset outside a ring buffer.
    EXPECT_EQ(m_Kit->GetInvalidCount(), 0u);
    // The next ordinary block goes back to the ring.
    const GpuProgramParameters* ordinary[kShaderStageCount] = {&m_NoParameters, &m_NoParameters};
    // Without the block its stream has no list for it.
    const uint8_t* ordinaryStreams[kShaderStageCount] = {kEmptyStream, kEmptyStream};
    // New programs' parameters without the large block let the next one fit the ring again. The
    // zero below shows that the separate buffer does not stay in use once it is not needed.
    m_Device->SetShadersThreadable(programs, ordinary, ordinaryStreams);
    m_Kit->ClearCommands();
    Draw();
    EXPECT_EQ(CountContaining(*m_Kit, "ConstBuffer_Oversized"), 0u);
}

TEST_F(GfxDeviceMetalTest, BufferWriteWithoutStorageAnswersNoAddress)
{
    VertexBuffer* empty = m_Device->CreateVertexBuffer();
    m_Device->SetBufferName(empty, "Empty");
    // The buffer was created but not updated, so it has no storage yet. Begin answers null, and
    // the matching End with 0 bytes must cope with that.
    EXPECT_EQ(m_Device->BeginBufferWrite(empty, 0, 16), nullptr);
    m_Device->EndBufferWrite(empty, 0);
    m_Device->DeleteBuffer(empty);
}

TEST_F(GfxDeviceMetalTest, GrabBetweenFormatsConvertsOrLeavesTheDestination)
{
    Draw(); // opens the back-buffer pass (BGRA8)
    RenderSurfaceHandle half = m_Device->CreateRenderColorSurface(11, 4, 4, 1, 1, kTexDim2D, 2, 0);  // RGBA16Float
    RenderSurfaceHandle r32 = m_Device->CreateRenderColorSurface(12, 4, 4, 1, 1, kTexDim2D, 19, 0);  // R32Uint
    Texture* back = static_cast<RenderSurfaceMetal*>(m_Device->GetActiveRenderColorSurface(0))->m_Texture;
    ASSERT_NE(back, nullptr);
    const uint8_t white[4] = {255, 255, 255, 255};
    // Texel row 31 is the bottom row of the 32 high back buffer. The grab counts y from the
    // bottom, so this texel is its corner at 0, 0.
    ASSERT_TRUE(ReplaceRegion(back, {{0, 31, 0}, {1, 1, 1}}, 0, 0, white, 4, 0));

    m_Device->GrabIntoRenderTexture(half, nullptr, 0, 0, 4, 4);
    uint16_t pixel[4] = {};
    // The white texel arrives in row 3, the bottom row of the 4 x 4 destination. The pitch of 32
    // is four texels of 8 bytes, because each of the four channels is now a 16-bit half.
    ASSERT_TRUE(GetBytes(static_cast<RenderSurfaceMetal*>(half)->m_Texture, pixel, 32, {{0, 3, 0}, {1, 1, 1}}, 0));
    EXPECT_EQ(pixel[0], 0x3C00); // 1.0 as a half

    Draw(); // the grab closed the pass; a new one opens
    m_Device->GrabIntoRenderTexture(r32, nullptr, 0, 0, 4, 4);
    // The array starts as ones so that a zero afterwards has to come from the texture. No
    // conversion to this format takes place: the destination keeps its zeros and the kit counts no
    // invalid request.
    uint32_t untouched[4] = {1, 1, 1, 1};
    ASSERT_TRUE(GetBytes(static_cast<RenderSurfaceMetal*>(r32)->m_Texture, untouched, 16, {{0, 0, 0}, {4, 1, 1}}, 0));
    EXPECT_EQ(untouched[0], 0u);
    EXPECT_EQ(m_Kit->GetInvalidCount(), 0u) << m_Kit->GetCommandText();
    m_Device->DestroyRenderSurface(half);
    m_Device->DestroyRenderSurface(r32);
}
} // namespace Nuvra::GfxDeviceMetalTestsFile

// --- Passes, read-backs and built-in matrices ------------------------------------------

namespace Nuvra::GfxDeviceMetalTestsFile
{
TEST_F(GfxDeviceMetalTest, CubeFaceMinusOneRendersIntoSliceZeroAndMultisampledDepthIsNotStored)
{
    RenderSurfaceHandle cube = m_Device->CreateRenderColorSurface(13, 8, 8, 1, 1, kTexDimCube, 0, 0);
    RenderSurfaceHandle depth = m_Device->CreateRenderDepthSurface(14, 8, 8, 4, kTexDim2D, 1, 0);
    RenderTargetSetup setup;
    setup.m_Color[0] = cube;
    setup.m_ColorCount = 1;
    // A face of -1 means that no face is chosen. Passed on as it stands, it would become a huge
    // slice number once made unsigned, so it has to turn into slice 0.
    setup.m_CubemapFace = -1;
    m_Device->SetRenderTargets(setup);
    Draw();
    EXPECT_EQ(CountContaining(*m_Kit, "level=0 slice="), 0u) << m_Kit->GetCommandText(); // slice 0 is not printed
    m_Device->SetRenderTargets(RenderTargetSetup{{m_Device->GetBackBufferColorSurface()}});

    RenderSurfaceHandle color = m_Device->CreateRenderColorSurface(15, 8, 8, 4, 1, kTexDim2D, 0, 0);
    RenderTargetSetup multisampled;
    multisampled.m_Color[0] = color;
    multisampled.m_Depth = depth;
    multisampled.m_ColorCount = 1;
    // Cuts the cube pass from the log, so that the search below finds the depth attachment of the
    // multisampled pass.
    m_Kit->ClearCommands();
    m_Device->SetRenderTargets(multisampled);
    Draw();
    const std::string text = m_Kit->GetCommandText();
    const size_t depthAt = text.find(" depth=");
    ASSERT_NE(depthAt, std::string::npos) << text;
    // The search for the store action starts at the depth attachment, because the colour
    // attachment comes earlier in the line with a store action of its own. The length 14 is
    // exactly "store=dontcare".
    EXPECT_EQ(text.compare(text.find("store=", depthAt), 14, "store=dontcare"), 0) << text;
    EXPECT_EQ(m_Kit->GetInvalidCount(), 0u) << text;
    m_Device->SetRenderTargets(RenderTargetSetup{{m_Device->GetBackBufferColorSurface()}});
    for (RenderSurfaceHandle surface : {cube, depth, color})
        m_Device->DestroyRenderSurface(surface);
}

TEST_F(GfxDeviceMetalTest, ScreenshotReadsTheRegionWithItsOriginAtTheBottom)
{
    Draw();
    Texture* back = static_cast<RenderSurfaceMetal*>(m_Device->GetBackBufferColorSurface())->m_Texture;
    ASSERT_NE(back, nullptr);
    // BGRA bytes: blue 1 at the bottom-left texel, blue 2 on the row above it.
    const uint8_t bottom[4] = {1, 0, 0, 255};
    const uint8_t above[4] = {2, 0, 0, 255};
    // Texture rows count from the top, so row 31 is the bottom of the 32 high back buffer and row
    // 30 lies just above it. The two blue values differ, so a picture that came out upside down
    // would fail.
    ASSERT_TRUE(ReplaceRegion(back, {{0, 31, 0}, {1, 1, 1}}, 0, 0, bottom, 4, 0));
    ASSERT_TRUE(ReplaceRegion(back, {{0, 30, 0}, {1, 1, 1}}, 0, 0, above, 4, 0));
    uint8_t pixels[2 * 2 * 4] = {};
    ASSERT_TRUE(m_Device->CaptureScreenshot(0, 0, 2, 2, pixels));
    // RGBA rows from the bottom: row 0 holds the bottom texel.
    EXPECT_EQ(pixels[2], 1);
    // A row is 2 texels x 4 bytes = 8 bytes, so index 10 is the third byte of the second row. Blue
    // is byte 0 in the BGRA texture and byte 2 in the RGBA result, so the check also proves that
    // red and blue were swapped.
    EXPECT_EQ(pixels[2 * 4 + 2], 2);
}

TEST_F(GfxDeviceMetalTest, AnUploadedTextureKeepsItsBytes)
{
    // All 64 bytes are different: they are multiples of 7 cut to 8 bits, and 7 shares no factor
    // with 256. A swapped row or channel therefore cannot pass unnoticed.
    uint8_t rgba[4 * 4 * 4];
    for (size_t i = 0; i < sizeof(rgba); ++i)
        rgba[i] = static_cast<uint8_t>(i * 7);
    m_Device->UploadTexture2D(21, kTexDim2D, rgba, sizeof(rgba), 4, 4, 4, 1, 0, 0);
    auto* texture = static_cast<Texture*>(m_Device->GetNativeTexturePointer(21));
    ASSERT_NE(texture, nullptr);
    uint8_t read[sizeof(rgba)] = {};
    ASSERT_TRUE(GetBytes(texture, read, 16, {{0, 0, 0}, {4, 4, 1}}, 0));
    EXPECT_EQ(std::memcmp(read, rgba, sizeof(rgba)), 0);
    m_Device->DeleteTexture(21);
    // The device must forget the id on deletion. The pointer held above may be dangling from here
    // on and is not used again.
    EXPECT_EQ(m_Device->GetNativeTexturePointer(21), nullptr);
}

TEST_F(GfxDeviceMetalTest, BuiltinMatricesAreWrittenOnlyWhereAProgramReadsThem)
{
    GpuProgramParameters reading, notReading;
    const int32_t buffer = reading.AddConstantBuffer(1, 128, 0);
    // The matrix sits at byte 64 of a 128-byte block, so it fills the second half. The fragment
    // block has the same size and declares no matrix, which makes it the counterexample.
    reading.AddMatrixParam("_Object2World", 64, kShaderParamFloat, 4, 4, buffer, nullptr);
    notReading.AddConstantBuffer(2, 128, 0);
    const uint8_t stream[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    GpuProgram* programs[kShaderStageCount] = {m_VertexProgram, m_FragmentProgram};
    const GpuProgramParameters* parameters[kShaderStageCount] = {&reading, &notReading};
    const uint8_t* streams[kShaderStageCount] = {stream, stream};
    m_Device->SetShadersThreadable(programs, parameters, streams);
    Matrix4x4f world;
    world.SetTranslate(Vector3f(3.0f, 4.0f, 5.0f));
    m_Device->SetWorldMatrix(world);
    const uint32_t block = m_Device->GetRingUsed();
    uint8_t* ring = GetContents(m_Device->GetRingBuffer());
    // Marks the whole coming block, 256 bytes for the vertex part and 256 for the fragment part,
    // before the draw writes to it. A byte that still holds 0xAB afterwards was not touched.
    std::memset(ring + block, 0xAB, 512);
    Draw();
    Matrix4x4f written;
    std::memcpy(&written, ring + block + 64, 64);
    EXPECT_EQ(std::memcmp(&written, &world, 64), 0);
    // The vertex part's first 64 bytes and the whole fragment part stay as they were.
    for (uint32_t offset : {0u, 63u, 256u, 383u})
        EXPECT_EQ(ring[block + offset], 0xAB) << offset;
}
} // namespace Nuvra::GfxDeviceMetalTestsFile

namespace Nuvra::GfxDeviceMetalTestsFile
{
TEST_F(GfxDeviceMetalTest, FinalBlitDrawsTheSourceOntoTheScreenWithItsOwnPipeline)
{
    RenderSurfaceHandle offscreen = m_Device->CreateRenderColorSurface(30, 16, 16, 1, 1, kTexDim2D, 0, 0);
    Draw(); // a pass is open: the blit ends it first
    FinalBlitMetal blit;
    auto* screen = static_cast<RenderSurfaceMetal*>(m_Device->GetBackBufferColorSurface());
    // PrepareFinalBlit has to come before the draw, since it builds the pipeline for the screen
    // surface that is passed in. The log is cleared after it, so the text checked below comes from
    // the draw alone.
    ASSERT_TRUE(blit.PrepareFinalBlit(*m_Device, screen));
    ASSERT_NE(blit.GetPipeline(), nullptr);
    EXPECT_EQ(blit.GetPipeline()->GetLabel(), "Final Blit");
    EXPECT_EQ(blit.GetPipeline()->vertexFunction, "vprog");
    EXPECT_EQ(blit.GetPipeline()->fragmentFunction, "fshader");
    m_Kit->ClearCommands();
    blit.DrawFinalBlit(*m_Device, 30);
    const std::string text = m_Kit->GetCommandText();
    // One search string covers several entries and so fixes their order: the open pass ends, a new
    // one starts on the drawable and the blit's own state follows. The pass does not load the old
    // picture, so whatever the blit fails to cover is undefined.
    EXPECT_NE(text.find("endPass\npass color0=Drawable load=dontcare store=store\npipeline Final Blit\ncull none\n"),
              std::string::npos)
        << text;
    // Six 16-bit indices are two triangles, which make up the rectangle of the blit.
    EXPECT_NE(text.find("drawIndexed triangle count=6 uint16"), std::string::npos) << text;
    EXPECT_EQ(m_Kit->GetInvalidCount(), 0u) << text;
    m_Device->DestroyRenderSurface(offscreen);
}
} // namespace Nuvra::GfxDeviceMetalTestsFile

// --- The same frame through the recording device ----------------------------------------

namespace Nuvra::GfxDeviceMetalTestsFile
{
// Per draw: the texture bound to fragment unit 0 and whether blending is on.
struct DrawSummary
{
    std::string texture;
    bool blended;
    // The defaulted comparison lets two whole vectors of summaries be compared in one check below.
    bool operator==(const DrawSummary&) const = default;
};

// A frame of three draws with two textures and two blend states, the same
// calls on any device.
void RunScriptedFrame(GfxDevice& device, VertexDeclaration* declaration, VertexBuffer* vertices,
                      const DeviceBlendState* opaque, const DeviceBlendState* blended, GpuProgram* const* programs,
                      const GpuProgramParameters* const* parameters, const uint8_t* const* streams)
{
    // A device that offers a threadable interface takes its shaders there, and one without it
    // takes them through the main-thread call. The rest of the frame is the same code for both, so
    // a difference in the results comes from the device.
    if (GfxThreadableDevice* threadable = device.GetThreadableDevice())
        threadable->SetShadersThreadable(programs, parameters, streams);
    else
        device.SetShadersMainThread(programs, parameters, streams);
    const VertexStreamSource stream{vertices, 12};
    DrawBuffersRange range;
    range.m_VertexCount = 3;
    const struct
    {
        TextureID texture;
        const DeviceBlendState* blend;
    } draws[] = {{41, opaque}, {42, blended}, {41, opaque}};
    for (const auto& draw : draws)
    {
        const GfxTextureBinding binding{0, 0, draw.texture};
        device.SetTextures(kShaderFragment, 1, &binding);
        device.SetBlendState(draw.blend);
        device.DrawBuffers(nullptr, &stream, 1, &range, 1, declaration, 1);
    }
}

TEST_F(GfxDeviceMetalTest, AScriptedFrameMatchesTheRecordingDeviceDrawForDraw)
{
    const uint8_t pixels[16] = {};
    const uint8_t vertices[96] = {}; // the vertex buffer's bytes
    GfxBlendState alpha;
    alpha.m_SourceBlend = 5;      // source alpha
    alpha.m_DestinationBlend = 10; // one minus source alpha
    const GpuProgramParameters* parameters[kShaderStageCount] = {&m_NoParameters, &m_NoParameters};
    const uint8_t* streams[kShaderStageCount] = {kEmptyStream, kEmptyStream};

    // The recording device.
    RecordingGfxDevice* recording = CreateRecordingGfxDevice();
    for (TextureID id : {41u, 42u})
        recording->UploadTexture2D(id, kTexDim2D, pixels, 16, 2, 2, 4, 1, 0, 0);
    VertexChannelsLayout layout;
    layout.m_Channels[0] = {0, 0, 0, 3};
    VertexBuffer* recordingVertices = recording->CreateVertexBuffer();
    recording->UpdateBuffer(recordingVertices, 0, 0, 96, vertices, 0);
    const DeviceBlendState* recordingOpaque = recording->CreateBlendState(GfxBlendState());
    const DeviceBlendState* recordingBlended = recording->CreateBlendState(alpha);
    GpuProgram* noPrograms[kShaderStageCount] = {};
    recording->SetRecording(true);
    RunScriptedFrame(*recording, recording->GetVertexDeclaration(layout), recordingVertices, recordingOpaque,
                     recordingBlended, noPrograms, parameters, streams);
    std::vector<DrawSummary> expected;
    std::string texture;
    bool blendOn = false;
    char opaqueText[32], blendedText[32];
    // The recording device writes a blend state as its address, so the two expected texts are made
    // with %p from the pointers themselves. Comparing whole texts then tells which of the two
    // states a call set.
    std::snprintf(opaqueText, sizeof(opaqueText), "SetBlendState %p", static_cast<const void*>(recordingOpaque));
    std::snprintf(blendedText, sizeof(blendedText), "SetBlendState %p", static_cast<const void*>(recordingBlended));
    for (const std::string& call : recording->GetRecordedCalls())
    {
        // The prefix is 15 characters long, and the rest of the text is the texture's id. "Tex" is
        // put in front to give the same name that the Metal textures get below, so the two lists
        // can be compared directly.
        if (call.rfind("SetTexture 1 0 ", 0) == 0)
            texture = "Tex" + call.substr(15);
        else if (call == opaqueText || call == blendedText)
            blendOn = call == blendedText;
        else if (call.rfind("DrawBuffers", 0) == 0)
            expected.push_back({texture, blendOn});
    }
    recording->DeleteBuffer(recordingVertices);
    NUVRA_DELETE(recording, kMemGfxDevice);

    // The Metal device, its textures named after their ids.
    for (TextureID id : {41u, 42u})
    {
        m_Device->UploadTexture2D(id, kTexDim2D, pixels, 16, 2, 2, 4, 1, 0, 0);
        m_Device->SetTextureName(id, ("Tex" + std::to_string(id)).c_str());
    }
    GpuProgram* programs[kShaderStageCount] = {m_VertexProgram, m_FragmentProgram};
    m_Kit->ClearCommands();
    RunScriptedFrame(*m_Device, m_Declaration, m_Vertices, m_Device->CreateBlendState(GfxBlendState()),
                     m_Device->CreateBlendState(alpha), programs, parameters, streams);
    std::vector<DrawSummary> actual;
    texture.clear();
    blendOn = false;
    // State calls are folded into the next draw: the loop remembers the last texture and blend
    // entry and stores both when a draw appears. Bindings and pipelines are logged on change, so
    // the remembered values have to carry over from draw to draw.
    for (const CommandEntry& entry : m_Kit->GetCommands())
    {
        // The prefix has 18 characters, and what follows is the texture's label. On this device
        // blending is part of the pipeline, so it is read from " blend" in the pipeline's entry
        // and not from a blend call.
        if (entry.text.rfind("fragmentTexture 0 ", 0) == 0)
            texture = entry.text.substr(18);
        else if (entry.text.rfind("pipeline ", 0) == 0)
            blendOn = entry.text.find(" blend") != std::string::npos;
        else if (entry.text.rfind("draw ", 0) == 0)
            actual.push_back({texture, blendOn});
    }
    // Fixes the number of draws first. Two empty lists would also be equal and would let the
    // comparison pass without having compared anything.
    ASSERT_EQ(expected.size(), 3u);
    EXPECT_EQ(actual, expected) << m_Kit->GetCommandText();
    EXPECT_EQ(m_Kit->GetInvalidCount(), 0u);
}
} // namespace Nuvra::GfxDeviceMetalTestsFile

namespace Nuvra::GfxDeviceMetalTestsFile
{
TEST_F(GfxDeviceMetalTest, ADepthSurfaceWithoutDepthAsksForNoTexture)
{
    // Guards an invalid texture request (a refusal in the kit) for "no depth".
    RenderSurfaceHandle depth = m_Device->CreateRenderDepthSurface(0, 8, 8, 1, kTexDim2D, 0, 0);
    // The surface itself is still created, only without a texture, so the caller gets a handle
    // that it can pass on and has to destroy like any other.
    EXPECT_EQ(static_cast<RenderSurfaceMetal*>(depth)->m_Texture, nullptr);
    EXPECT_EQ(m_Kit->GetInvalidCount(), 0u) << m_Kit->GetCommandText();
    m_Device->DestroyRenderSurface(depth);
}

TEST_F(GfxDeviceMetalTest, TwoDrawsAfterAnOversizedBlockBindTwoBuffers)
{
    // Guards the oversized block bound for one draw being rewritten for the next.
    GpuProgramParameters huge;
    huge.AddConstantBuffer(1, 600000, 0);
    const uint8_t stream[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    GpuProgram* programs[kShaderStageCount] = {m_VertexProgram, m_FragmentProgram};
    const GpuProgramParameters* parameters[kShaderStageCount] = {&huge, &m_NoParameters};
    const uint8_t* streams[kShaderStageCount] = {stream, kEmptyStream};
    m_Device->SetShadersThreadable(programs, parameters, streams);
    Draw();
    Draw();
    std::vector<std::string> binds;
    // Collects the full text of each bind, buffer name and offset included. The two draws must
    // differ in it: the command buffer still refers to the first draw's block when the second draw
    // is prepared, so that memory may not be written again.
    for (const CommandEntry& entry : m_Kit->GetCommands())
        if (entry.text.rfind("vertexBuffer 0 ", 0) == 0)
            binds.push_back(entry.text);
    ASSERT_EQ(binds.size(), 2u);
    EXPECT_NE(binds[0], binds[1]);
}
} // namespace Nuvra::GfxDeviceMetalTestsFile

namespace Nuvra::GfxDeviceMetalTestsFile
{
TEST_F(GfxDeviceMetalTest, UploadsShorterThanTheirLevelsAreRefused)
{
    // Guards reading past an asset's data: the device reads every level it uploads.
    const uint8_t pixels[16] = {};
    struct Case
    {
        const char* what;
        std::function<void()> upload;
        TextureID id;
    };
    // Each upload passes 16 bytes and needs more. The 2D texture takes 16 for level 0 and 4 for
    // level 1, 20 in all; the cube takes 6 x 16 = 96; the 3D texture takes 2 x 2 x 2 x 4 = 32.
    const Case cases[] = {
        {"2D with two levels in one level's bytes",
         [&] { m_Device->UploadTexture2D(51, kTexDim2D, pixels, 16, 2, 2, 4, 2, 0, 0); }, 51},
        {"cube whose faces exceed the total",
         [&] { m_Device->UploadTextureCube(52, pixels, 16, 16, 2, 4, 1, 0, 0); }, 52},
        {"3D deeper than its bytes", [&] { m_Device->UploadTexture3D(53, pixels, 16, 2, 2, 2, 4, 1, 0); }, 53},
    };
    for (const Case& c : cases)
    {
        c.upload();
        // A refused upload must not leave an empty texture behind. The id stays unknown, and
        // GetTexture answers null for it.
        EXPECT_EQ(m_Device->GetTexture(c.id), nullptr) << c.what;
    }
    // A sub-upload larger than its bytes leaves the texture as it was.
    m_Device->UploadTexture2D(54, kTexDim2D, pixels, 16, 2, 2, 4, 1, 0, 0);
    const uint8_t ones[4] = {1, 1, 1, 1};
    // The region needs 2 x 2 x 4 = 16 bytes and only 4 are given. The read buffer below starts
    // with nines, so reading a zero shows that the texture still has the bytes of its first
    // upload.
    m_Device->UploadTextureSubData2D(54, ones, 4, 0, 0, 0, 2, 2, 4, 0);
    uint8_t read[4] = {9, 9, 9, 9};
    ASSERT_TRUE(GetBytes(m_Device->GetTexture(54), read, 8, {{0, 0, 0}, {1, 1, 1}}, 0));
    EXPECT_EQ(read[0], 0);
    EXPECT_EQ(m_Kit->GetInvalidCount(), 0u) << m_Kit->GetCommandText();
}

TEST_F(GfxDeviceMetalTest, DrawsWithoutStreamsOrRangesDoNotCrash)
{
    DrawBuffersRange range;
    range.m_VertexCount = 3;
    m_Device->DrawBuffers(nullptr, nullptr, 2, &range, 1, m_Declaration, 1);
    m_Device->DrawBuffers(nullptr, nullptr, 0, nullptr, 3, m_Declaration, 1);
    // The first call claims two streams without passing an array, yet it has one range and draws.
    // The second claims three ranges without an array and draws nothing, which leaves one draw in
    // the log.
    EXPECT_EQ(CountContaining(*m_Kit, "draw triangle"), 1u);
}
} // namespace Nuvra::GfxDeviceMetalTestsFile

namespace Nuvra::GfxDeviceMetalTestsFile
{
TEST_F(GfxDeviceMetalTest, RasterStateSetsCullWindingAndTheSummedDepthBias)
{
    struct Case
    {
        int32_t cull;
        bool invertedWinding;
        bool invertCulling;
        bool invertProjection;
        const char* cullText;
        const char* winding;
    };
    // With culling on, the winding is counterclockwise when (invertedWinding == invertCulling)
    // equals invertProjection, and clockwise otherwise. In the first row the two flags are equal,
    // which gives true, and the projection is false, so the result is clockwise. The second row
    // inverts the projection and flips it.
    const Case cases[] = {
        {2, false, false, false, "cull back", "winding cw"},     // (equal) == false: clockwise
        {2, false, false, true, "cull back", "winding ccw"},     // (equal) == true
        {1, true, false, true, "cull front", "winding cw"},      // (unequal) != true
        {0, false, false, true, "cull none", "winding cw"},      // culling off: always clockwise
    };
    for (const Case& c : cases)
    {
        GfxRasterState raster;
        raster.m_CullMode = c.cull;
        raster.m_DepthBias = 2;
        raster.m_SlopeScaledDepthBias = 0.5f;
        m_Device->SetRasterState(m_Device->CreateRasterState(raster));
        m_Device->SetInvertedWinding(c.invertedWinding);
        m_Device->SetInvertCulling(c.invertCulling);
        m_Device->SetInvertProjection(c.invertProjection);
        m_Device->SetGlobalDepthBias(1.0f, 0.25f);
        m_Kit->ClearCommands();
        Draw();
        const std::string text = m_Kit->GetCommandText();
        // The state's own bias and the global bias are added: 2 + 1 = 3 and 0.5 + 0.25 = 0.75,
        // with a clamp of 0 at the end. The three entries have to follow each other directly in
        // this order.
        EXPECT_NE(text.find(std::string(c.cullText) + "\n" + c.winding + "\ndepthBias 3 0.75 0\n"), std::string::npos)
            << c.cullText << " " << c.winding << "\n" << text;
    }
}
} // namespace Nuvra::GfxDeviceMetalTestsFile

namespace Nuvra::GfxDeviceMetalTestsFile
{
TEST(GfxDeviceMetalCreation, TheFirstFrameViewportCoversTheDrawable)
{
    // Guards the first frame's set-up taking the size before any drawable existed.
    KitMetalShell shell(40, 20);
    SetMetalShell(&shell);
    auto* device = static_cast<GfxDeviceMetal*>(CreateMetalGfxDevice(kGfxRendererMetal));
    ASSERT_NE(device, nullptr);
    // StartFrame and BeginFrame have to run before the viewport is read. This test uses a device
    // of its own because the fixture has already gone through a first frame when its cases start.
    device->StartFrame();
    device->BeginFrame();
    EXPECT_EQ(device->GetViewport(), (RectInt{0, 0, 40, 20}));
    device->Clear(kGfxClearAll, ColorRGBA(1, 0, 0, 1), 1.0f, 0);
    // The clear opens the pass, and only then does the viewport reach the log. The two last
    // numbers are the depth range from 0 to 1.
    EXPECT_NE(shell.GetKitDevice()->GetCommandText().find("viewport 0 0 40 20 0 1"), std::string::npos)
        << shell.GetKitDevice()->GetCommandText();
    NUVRA_DELETE(device, kMemGfxDevice);
    SetMetalShell(nullptr);
}
} // namespace Nuvra::GfxDeviceMetalTestsFile

namespace Nuvra::GfxDeviceMetalTestsFile
{
TEST_F(GfxDeviceMetalTest, BytesUploadedIntoATargetReadBackThroughTheDevice)
{
    RenderSurfaceHandle target = m_Device->CreateRenderColorSurface(60, 4, 4, 1, 1, kTexDim2D, 7, 0); // RGBA8
    uint8_t rows[4 * 4 * 4];
    for (size_t i = 0; i < sizeof(rows); ++i)
        rows[i] = static_cast<uint8_t>(i);
    // The upload names id 60, the id the colour surface was created with. Surface and texture
    // share it, so the bytes land in the target itself.
    m_Device->UploadTextureSubData2D(60, rows, sizeof(rows), 0, 0, 0, 4, 4, kTexFormatRGBA32, 0);
    RenderTargetSetup setup;
    setup.m_Color[0] = target;
    setup.m_ColorCount = 1;
    m_Device->SetRenderTargets(setup);
    // Opens a pass on the target, so the read-back has to end it and commit first. The kit records
    // draws without writing texels, so the uploaded bytes are still there to compare.
    Draw();
    uint8_t pixels[sizeof(rows)] = {};
    ImageRef image(4, 4, 16, kTexFormatRGBA32, pixels);
    ASSERT_TRUE(m_Device->ReadbackImage(image, 0, 0, 4, 4, 0, 0));
    // The image's rows run from the bottom: its row 0 is the texture's last row.
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(std::memcmp(pixels + row * 16, rows + (3 - row) * 16, 16), 0) << row;
    m_Device->SetRenderTargets(RenderTargetSetup{{m_Device->GetBackBufferColorSurface()}});
    m_Device->DestroyRenderSurface(target);
}
} // namespace Nuvra::GfxDeviceMetalTestsFile

namespace Nuvra::GfxDeviceMetalTestsFile
{
TEST_F(GfxDeviceMetalTest, ShellSurfacesAreWrappedAndTheirTexturesRegistered)
{
    MetalSurfaceDesc desc;
    desc.width = 32;
    desc.height = 16;
    desc.samples = 8;
    RenderSurfaceMetal* color = CreateRenderSurfaceMetal(*m_Device, true, desc);
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->m_Samples, 4); // clamped to 1-4
    EXPECT_EQ(color->m_Width, 32);
    Ref<Texture> texture = MakeTexture(m_Kit, MTLPixelFormatBGRA8Unorm, 32, 16);
    // Registration chooses a new id and ties the texture to it. The id must be given back through
    // UnregisterNativeTexture, as is done below, because freeing the surface is a separate step.
    const TextureID id = RegisterSurfaceTexture(*m_Device, color, texture.Get());
    EXPECT_NE(id, 0u);
    EXPECT_EQ(m_Device->GetNativeTexturePointer(id), texture.Get());

    // A surface without a texture keeps only its size.
    RenderSurfaceMetal* empty = InitRenderSurfaceMetal(*m_Device, nullptr, false, kTexDimCube, 77, 0x40, desc);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->m_TextureID, 0u);
    EXPECT_EQ(empty->m_Samples, 1);
    EXPECT_EQ(empty->m_Dimension, kTexDim2D);
    EXPECT_EQ(empty->m_CreateFlags, 0x40u);
    EXPECT_EQ(RegisterSurfaceTexture(*m_Device, empty, nullptr), 0u);
    m_Device->UnregisterNativeTexture(id);
    m_Device->FreeRenderSurface(color);
    m_Device->FreeRenderSurface(empty);
}
} // namespace Nuvra::GfxDeviceMetalTestsFile

namespace Nuvra::GfxDeviceMetalTestsFile
{
TEST_F(GfxDeviceMetalTest, ADepthClearInsideAPassLoadsTheColourAndClearsOnlyDepth)
{
    // Guards a depth-only clear also clearing colour through the frame's clear load action.
    Draw();
    m_Kit->ClearCommands();
    // Metal clears through the load action of a pass, so a clear in the middle of a frame has to
    // end the running pass and open another. The colour must be loaded there, or the earlier draw
    // would be lost. The red passed here has no effect, since the flag asks for depth alone.
    m_Device->Clear(kGfxClearDepth, ColorRGBA(1, 0, 0, 1), 0.5f, 0);
    const std::string text = m_Kit->GetCommandText();
    EXPECT_NE(text.find("endPass\npass color0=Drawable load=load store=store depth="), std::string::npos) << text;
    EXPECT_NE(text.find("load=clear store=store clear=0.5"), std::string::npos) << text;
    EXPECT_EQ(m_Kit->GetInvalidCount(), 0u);
}
} // namespace Nuvra::GfxDeviceMetalTestsFile

namespace Nuvra::GfxDeviceMetalTestsFile
{
TEST_F(GfxDeviceMetalTest, AReuploadAtAnotherSizeGetsANewTextureWithTheSameSampler)
{
    // Guards a resized texture's upload being refused by the old, smaller texture.
    const uint8_t small[2 * 2 * 4] = {};
    uint8_t large[4 * 4 * 4];
    std::memset(large, 7, sizeof(large));
    m_Device->UploadTexture2D(61, kTexDim2D, small, sizeof(small), 2, 2, 4, 1, 0, 0);
    // Filter 2 and wrap 1 are set before the size changes. The label checked at the end is built
    // from these two values and shows that the settings outlived the texture they were first given
    // for.
    m_Device->SetTextureParams(61, kTexDim2D, 2, 1, 0, 0.0f, false, 0);
    Texture* before = m_Device->GetTexture(61);
    m_Device->UploadTexture2D(61, kTexDim2D, small, sizeof(small), 2, 2, 4, 1, 0, 0);
    EXPECT_EQ(m_Device->GetTexture(61), before); // same size: reused
    m_Device->UploadTexture2D(61, kTexDim2D, large, sizeof(large), 4, 4, 4, 1, 0, 0);
    // The texture must be fetched again after the upload. The old pointer belongs to the 2 x 2
    // texture, which has been replaced and may be gone.
    Texture* after = m_Device->GetTexture(61);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->GetWidth(), 4u);
    EXPECT_EQ((*after->GetLevelBytes(0, 0))[0], 7);
    EXPECT_EQ(m_Device->GetSamplerForTexture(61)->GetLabel(), "Sampler_flt2_wrap1");
    EXPECT_EQ(m_Kit->GetInvalidCount(), 0u) << m_Kit->GetCommandText();
}
} // namespace Nuvra::GfxDeviceMetalTestsFile

namespace Nuvra::GfxDeviceMetalTestsFile
{
class SelectMetalAPI final : public RenderingAPISource
{
public:
    // The value 4 leads CreateGraphicsDevice to the Metal device, which the renderer check in the
    // test below confirms.
    int32_t GetSelectedRenderingAPI() const override { return 4; }
};

TEST(GfxDeviceMetalCreation, BehindAnUnthreadedDeviceClientTheDrawsReachTheKit)
{
    KitMetalShell shell(16, 16);
    SetMetalShell(&shell);
    RegisterGfxDeviceMetal();
    SelectMetalAPI api;
    // The source is a local object registered for the whole process, so the previous one is kept
    // and put back at the end. Otherwise a later creation would call an object that no longer
    // exists.
    RenderingAPISource* previous = SetRenderingAPISource(&api);
    const char* arguments[] = {"test", "-gfxclient"};
    SetupCommandLine(2, arguments);
    GfxDevice* client = CreateGraphicsDevice(0);
    // The command line is shared by the process. It is emptied right after the creation that reads
    // it, so that no later test gets a client as well.
    SetupCommandLine(0, nullptr);
    ASSERT_NE(client, nullptr);
    ASSERT_EQ(GetRealGfxDevicePointer()->GetRenderer(), kGfxRendererMetal);
    EXPECT_NE(client, GetRealGfxDevicePointer()); // the client stands in front

    // Comes before BeginFrame, so that the frame already has a back buffer to draw into.
    SetMainRenderSurfaceMetal();
    client->BeginFrame();
    const char source[] = "xlatMtlMain";
    GpuProgram* vertex = CreateGpuProgramForType(kGpuProgramMetalVS, source, sizeof(source) - 1, nullptr);
    GpuProgram* fragment = CreateGpuProgramForType(kGpuProgramMetalFS, source, sizeof(source) - 1, nullptr);
    ASSERT_NE(vertex, nullptr);
    GpuProgramParameters none;
    const uint8_t empty[12] = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    GpuProgram* programs[kShaderStageCount] = {vertex, fragment};
    const GpuProgramParameters* parameters[kShaderStageCount] = {&none, &none};
    const uint8_t* streams[kShaderStageCount] = {empty, empty};
    client->SetShadersMainThread(programs, parameters, streams);
    VertexChannelsLayout layout;
    layout.m_Channels[0] = {0, 0, 0, 3};
    VertexBuffer* vertices = client->CreateVertexBuffer();
    // Three vertices of 12 bytes are 36 bytes, exactly what the draw reads.
    const uint8_t bytes[36] = {};
    client->UpdateBuffer(vertices, 0, 0, sizeof(bytes), bytes, 0);
    const VertexStreamSource stream{vertices, 12};
    DrawBuffersRange range;
    range.m_VertexCount = 3;
    for (int i = 0; i < 2; ++i)
        client->DrawBuffers(nullptr, &stream, 1, &range, 1, client->GetVertexDeclaration(layout), 1);
    // The log is read only after this call, which finishes the work handed to the client. Two
    // draws sent through the client must arrive as two draws in the kit, with their start and
    // count unchanged.
    client->FinishRendering();
    Device* kit = shell.GetKitDevice();
    EXPECT_EQ(CountContaining(*kit, "draw triangle start=0 count=3"), 2u) << kit->GetCommandText();
    EXPECT_EQ(kit->GetInvalidCount(), 0u) << kit->GetCommandText();

    client->DeleteBuffer(vertices);
    client->DestroyGpuProgram(vertex);
    client->DestroyGpuProgram(fragment);
    // The order is fixed: the resources first, then the render textures made at start-up, then the
    // client and after it the real device it stands in front of. The shell goes last, since the
    // real device was built on it.
    GetRenderTextureStartup().ReleaseBeforeDeviceDestroyed();
    SetGfxDevice(nullptr);
    NUVRA_DELETE(client, kMemGfxDevice);
    DestroyRealGfxDevice();
    SetRenderingAPISource(previous);
    SetMetalShell(nullptr);
}
} // namespace Nuvra::GfxDeviceMetalTestsFile

namespace Nuvra::GfxDeviceMetalTestsFile
{
TEST(GfxDeviceMetalMessages, CreationCompilationAndPipelineFailuresPrintTheirTexts)
{
    KitMetalShell shell(16, 8, "Kit GPU");
    SetMetalShell(&shell);
    ConsoleCapture console;
    GfxDevice* device = CreateMetalGfxDevice(kGfxRendererMetal);
    ASSERT_NE(device, nullptr);
    EXPECT_NE(console.Text().find("Init: screen size 16x8\n"), std::string::npos) << console.Text();
    EXPECT_NE(console.Text().find("Initializing Metal device caps: Kit GPU\n"), std::string::npos) << console.Text();

    // A function the text does not hold, then a failing compile that prints the source.
    console.Clear();
    // The length 25 is the exact number of characters in the text. The text compiles but does not
    // contain the entry point, so the message names the missing function instead of a compile
    // error.
    GpuProgramMetal missing(kGpuProgramMetalFS, "fragment half4 other() {}", 25);
    EXPECT_NE(console.Text().find("Metal: Failed to get shader entry point 'xlatMtlMain'\n"), std::string::npos)
        << console.Text();
    console.Clear();
    // The switch covers just this one constructor. Left on, it would also make later compilations
    // on this device fail.
    shell.GetKitDevice()->SetFailCompilation(true);
    GpuProgramMetal failed(kGpuProgramMetalVS, "line one\n\nline three", 20);
    shell.GetKitDevice()->SetFailCompilation(false);
    EXPECT_FALSE(failed.IsSupported());
    // A blank line separates the compiler's message from the source. The source's own empty line
    // between its two text lines is not printed, so the line numbers of a compiler message may not
    // match the printed text.
    EXPECT_EQ(console.Lines(), (std::vector<std::string>{"Compilation failed", "the compiler was told to fail", "",
                                                          "line one", "line three"}));

    // A pipeline without a vertex function fails once and is cached as nil.
    auto& metal = *static_cast<GfxDeviceMetal*>(device);
    metal.StartFrame();
    metal.BeginFrame();
    GpuProgram* programs[kShaderStageCount] = {};
    GpuProgramParameters none;
    const GpuProgramParameters* parameters[kShaderStageCount] = {&none, &none};
    const uint8_t* streams[kShaderStageCount] = {};
    // Neither stage has a program, so the draw finds no vertex function and the pipeline cannot be
    // built.
    metal.SetShadersThreadable(programs, parameters, streams);
    VertexChannelsLayout layout;
    layout.m_Channels[0] = {0, 0, 0, 3};
    DrawBuffersRange range;
    range.m_VertexCount = 3;
    console.Clear();
    for (int i = 0; i < 2; ++i)
        metal.DrawBuffers(nullptr, nullptr, 0, &range, 1, metal.GetVertexDeclaration(layout), 1);
    EXPECT_EQ(console.Text(), "Metal: Error creating pipeline state: No vertex function\n"
                              "a render pipeline needs a vertex function\n");
    // Two draws print the message once and leave one cache entry. The failure is stored under its
    // key like a success, so a broken material does not try to build its pipeline again and print
    // the same lines with every draw.
    EXPECT_EQ(metal.GetPipelineCacheSize(), 1u);
    NUVRA_DELETE(device, kMemGfxDevice);
    SetMetalShell(nullptr);
}
} // namespace Nuvra::GfxDeviceMetalTestsFile

// --- Statistics, back-buffer surfaces, the system version ------------------------------

namespace Nuvra::GfxDeviceMetalTestsFile
{
TEST_F(GfxDeviceMetalTest, DrawsBatchesUploadsAndTargetChangesAreCounted)
{
    // A copy taken before the case acts. SetUp has already made an upload of its own, so the
    // checks compare differences and not absolute values.
    const GfxDeviceStats::DrawCounters before = m_Device->GetFrameStats().GetDrawCounters();
    Draw(1, 0, 2); // one call over two ranges: two draws, one batch
    Draw();
    IndexBuffer* indices = m_Device->CreateIndexBuffer();
    const uint8_t bytes[96] = {};
    m_Device->UpdateBuffer(indices, 0, 0, 12, bytes, 0);
    m_Device->UpdateBuffer(m_Vertices, 0, 0, 96, bytes, 0);
    m_Device->UpdateBuffer(m_Vertices, 1, 0, 96, nullptr, 0); // storage only: no upload
    // A write counts the buffer's whole size, also when it is refused.
    m_Device->BeginBufferWrite(m_Vertices, 0, 16);
    m_Device->EndBufferWrite(m_Vertices, 16);
    // The range would end at 8 + 16 = 24 in a buffer of 12 bytes, so it is refused. It still
    // counts as an upload of 12 bytes, which is why the index totals below are 2 uploads and 12 +
    // 12 bytes.
    EXPECT_EQ(m_Device->BeginBufferWrite(indices, 8, 16), nullptr);

    RenderSurfaceHandle color = m_Device->CreateRenderColorSurface(7, 8, 8, 1, 1, kTexDim2D, 0, 0);
    RenderTargetSetup setup;
    setup.m_Color[0] = color;
    setup.m_ColorCount = 1;
    m_Device->SetRenderTargets(setup);
    setup.m_ColorLoadActions[0] = 2; // actions alone are no change
    m_Device->SetRenderTargets(setup);
    m_Device->SetRenderTargets(RenderTargetSetup{{m_Device->GetBackBufferColorSurface()}});

    const GfxDeviceStats::DrawCounters after = m_Device->GetFrameStats().GetDrawCounters();
    // Draws are counted per range, 2 + 1 = 3, and batches per call, 1 + 1 = 2. Each range has
    // three vertices and so one triangle, 3 in all.
    EXPECT_EQ(after.m_DrawCalls - before.m_DrawCalls, 3);
    EXPECT_EQ(after.m_Batches - before.m_Batches, 2);
    EXPECT_EQ(after.m_Triangles - before.m_Triangles, 3);
    EXPECT_EQ(after.m_VertexBufferUploads - before.m_VertexBufferUploads, 2);
    EXPECT_EQ(after.m_VertexBufferUploadBytes - before.m_VertexBufferUploadBytes, 96 + 96);
    EXPECT_EQ(after.m_IndexBufferUploads - before.m_IndexBufferUploads, 2);
    EXPECT_EQ(after.m_IndexBufferUploadBytes - before.m_IndexBufferUploadBytes, 12 + 12);
    // Two of the three calls count: the change to the new surface and the change back. The one in
    // between names the same surface with another load action.
    EXPECT_EQ(after.m_RenderTargetChanges - before.m_RenderTargetChanges, 2);

    m_Device->ResetFrameStats();
    EXPECT_EQ(m_Device->GetFrameStats().GetDrawCounters(), GfxDeviceStats::DrawCounters());
    m_Device->DeleteBuffer(indices);
    m_Device->DestroyRenderSurface(color);
}

TEST_F(GfxDeviceMetalTest, RecreatedShellSurfacesBecomeTheBackBuffer)
{
    Ref<Texture> texture = MakeTexture(m_Kit, MTLPixelFormatBGRA8Unorm, 40, 20);
    MetalSurfaceDesc desc;
    desc.width = 40;
    desc.height = 20;
    RenderSurfaceMetal* shellColor = CreateRenderSurfaceMetal(*m_Device, true, desc);
    ASSERT_NE(shellColor, nullptr);
    shellColor->m_Texture = texture.Get();
    // The surface is given a counted reference of its own, because destroying it releases the
    // texture. Without this line the local reference would be released one time too many.
    Retain(texture.Get());
    RenderSurfaceHandle backColor = m_Device->GetBackBufferColorSurface();
    RenderSurfaceHandle backDepth = m_Device->GetBackBufferDepthSurface();
    const int32_t depthWidth = static_cast<RenderSurfaceMetal*>(backDepth)->m_Width;

    SetMetalBackBufferSurfaces(shellColor, nullptr);
    // The device keeps its own records, now describing the shell's surface;
    // a null surface leaves its record as it was.
    EXPECT_EQ(m_Device->GetBackBufferColorSurface(), backColor);
    const auto* color = static_cast<RenderSurfaceMetal*>(backColor);
    EXPECT_EQ(color->m_Width, 40);
    EXPECT_EQ(color->m_Height, 20);
    EXPECT_EQ(color->m_Texture, texture.Get());
    EXPECT_EQ(color->m_BackBuffer, 1);
    EXPECT_EQ(static_cast<RenderSurfaceMetal*>(backDepth)->m_Width, depthWidth);
    RenderSurfaceHandle shellHandle = shellColor;
    m_Device->DestroyRenderSurface(shellHandle);

    // Without a device the call does nothing.
    SetRealGfxDevice(nullptr);
    SetMetalBackBufferSurfaces(backColor, backDepth);
    // Puts the real device back after the call without one, so that TearDown finds and destroys
    // it.
    SetRealGfxDevice(m_Device);
}

TEST_F(GfxDeviceMetalTest, StencilFacesAreExchangedUnderInvertedProjectionBefore8_1)
{
    struct Case
    {
        int32_t major;
        int32_t minor;
        bool invert;
        bool exchanged;
    };
    // The faces change places only if the projection is inverted and the system is older than 8.1.
    // Version 8.1 itself keeps the order, and 8.0 without inversion keeps it too.
    const Case cases[] = {
        {17, 0, false, false}, {17, 0, true, false}, {8, 1, true, false}, {8, 0, false, false},
        {8, 0, true, true},    {7, 1, true, true},
    };
    GfxStencilState stencil;
    stencil.m_StencilEnable = true;
    stencil.m_FrontFunction = 3;
    stencil.m_BackFunction = 6;
    for (const Case& c : cases)
    {
        m_Shell.SetSystemVersion(c.major, c.minor);
        m_Device->SetInvertProjection(c.invert);
        // A fresh stencil object per case, so each draw misses the cache.
        GfxStencilState own = stencil;
        // The row's index, 0 to 5, becomes the read mask, so no two descriptions are equal. The
        // loop variable has to be a reference into the array, because the index is the distance
        // between its address and the start.
        own.m_ReadMask = static_cast<uint8_t>(&c - cases);
        m_Device->SetStencilState(m_Device->CreateStencilState(own), 0);
        Draw();
        DepthStencilState* built = m_Device->GetLastDepthStencilState();
        ASSERT_NE(built, nullptr);
        ASSERT_TRUE(built->hasFrontStencil && built->hasBackStencil);
        const CompareFunction front = kCompareEqual; // engine function 3
        const CompareFunction back = kCompareNotEqual; // engine function 6
        // The front face was described with function 3 and the back with 6. After an exchange the
        // front must hold the back's comparison, and the next check tests the reverse, so a copy
        // in one direction alone would fail.
        EXPECT_EQ(built->front.stencilCompareFunction, c.exchanged ? back : front) << c.major << "." << c.minor;
        EXPECT_EQ(built->back.stencilCompareFunction, c.exchanged ? front : back) << c.major << "." << c.minor;
    }
    m_Device->SetInvertProjection(false);
}
} // namespace Nuvra::GfxDeviceMetalTestsFile

// --- The texture-entry pool -------------------------------------------------------------

#include "Runtime/GfxDevice/Metal/TextureEntryPool.h"

namespace Nuvra::GfxDeviceMetalTestsFile
{
TEST(TextureEntryPool, FillsABlockOfDistinctSlotsBeforeChainingANewOne)
{
    TextureEntryPool pool;
    std::vector<uint8_t*> slots;
    for (int i = 0; i < TextureEntryPool::kEntriesPerBlock; ++i)
        slots.push_back(static_cast<uint8_t*>(pool.Allocate()));
    ASSERT_EQ(pool.GetBlockCount(), 1u);
    const TextureEntryPool::Block* first = pool.GetFirstBlock();
    // Handed out in order from the block's start, 16 bytes apart, none twice.
    for (int i = 0; i < TextureEntryPool::kEntriesPerBlock; ++i)
        EXPECT_EQ(slots[i], &first->entries[i][0]) << i;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(slots[0]) % 16, 0u);
    EXPECT_EQ(pool.GetFreeCount(), 0u);

    void* next = pool.Allocate();
    EXPECT_EQ(pool.GetBlockCount(), 2u);
    // A full block is not replaced: the new one is linked behind it and becomes the block that
    // serves allocations. One of its 255 slots is taken at once, which leaves 254 free.
    EXPECT_EQ(pool.GetAllocationBlock(), first->next);
    EXPECT_EQ(next, &first->next->entries[0][0]);
    EXPECT_EQ(pool.GetFreeCount(), 254u);
}

TEST(TextureEntryPool, FreedSlotsAreReusedOnlyOnceTheAllocationBlockIsFull)
{
    TextureEntryPool pool;
    std::vector<void*> slots;
    // With 255 slots per block, 256 allocations fill the first block and take one slot of the
    // second. The second is therefore the allocation block when the two slots of the first are
    // freed.
    for (int i = 0; i < 256; ++i)
        slots.push_back(pool.Allocate());
    const TextureEntryPool::Block* first = pool.GetFirstBlock();
    EXPECT_TRUE(pool.Free(slots[10]));
    EXPECT_TRUE(pool.Free(slots[20]));
    EXPECT_EQ(pool.GetFreeBlock(), first);
    // The second block still has room, so it keeps serving.
    EXPECT_EQ(pool.Allocate(), &first->next->entries[1][0]);
    // Takes entries 2 to 254 of the second block; entries 0 and 1 are already in use. Only when it
    // is full does the pool turn to the block that has freed slots.
    for (int i = 2; i < TextureEntryPool::kEntriesPerBlock; ++i)
        pool.Allocate();
    // Now the first block with room: its last freed slot first.
    EXPECT_EQ(pool.Allocate(), slots[20]);
    EXPECT_EQ(pool.Allocate(), slots[10]);
    EXPECT_EQ(pool.GetBlockCount(), 2u);
    EXPECT_NE(pool.Allocate(), nullptr);
    EXPECT_EQ(pool.GetBlockCount(), 3u);
}

TEST(TextureEntryPool, RefusesPointersThatAreNoLiveSlotAndCleanUpFreesEveryBlock)
{
    TextureEntryPool pool;
    auto* a = static_cast<uint8_t*>(pool.Allocate());
    uint8_t outside[16] = {};
    const struct
    {
        const char* what;
        // The last pointer lies within the block but 4 bytes into a slot, so a test of the block's
        // address range is not enough: the distance must also be a multiple of 16. The free count
        // of 254 afterwards shows that no refusal changed anything.
        void* pointer;
    } refused[] = {{"null", nullptr}, {"outside every block", outside}, {"inside a slot", a + 4}};
    for (const auto& c : refused)
        EXPECT_FALSE(pool.Free(c.pointer)) << c.what;
    EXPECT_EQ(pool.GetFreeCount(), 254u);
    EXPECT_TRUE(pool.Free(a));
    EXPECT_FALSE(pool.Free(a)) << "a second free would hand the slot to two owners";
    EXPECT_EQ(pool.GetFreeCount(), 255u);
    EXPECT_EQ(pool.Allocate(), a);
    // The freed slot goes to one caller, and the following allocation must get another one. If the
    // refused second free had been recorded, both calls would return the same address.
    EXPECT_NE(pool.Allocate(), a);

    // Every slot handed out before becomes invalid with this call. The pool forgets its blocks and
    // the pointers to them, and the next allocation makes a new first block.
    pool.FreeAllBlocks();
    EXPECT_EQ(pool.GetBlockCount(), 0u);
    EXPECT_EQ(pool.GetFirstBlock(), nullptr);
    EXPECT_EQ(pool.GetAllocationBlock(), nullptr);
    EXPECT_EQ(pool.GetFreeBlock(), nullptr);
    EXPECT_NE(pool.Allocate(), nullptr) << "the pool starts again after a clean-up";
}

TEST_F(GfxDeviceMetalTest, TextureEntriesComeFromTheProcessPoolAndGoBackOnDelete)
{
    TextureEntryPool& pool = GetTextureEntryPool();
    // Slots in use are all slots minus the free ones. The pool is shared by the whole process and
    // may hold entries of others, so the case compares with the value from its start and not with
    // zero.
    auto used = [&pool] { return pool.GetBlockCount() * TextureEntryPool::kEntriesPerBlock - pool.GetFreeCount(); };
    const size_t before = used();
    Ref<Texture> texture = MakeTexture(m_Kit, MTLPixelFormatRGBA8Unorm, 4, 4);
    const TextureID first = m_Device->AllocTextureId();
    const TextureID second = m_Device->AllocTextureId();
    m_Device->RegisterNativeTexture(first, texture.Get());
    m_Device->RegisterNativeTexture(second, texture.Get());
    m_Device->RegisterNativeTexture(second, texture.Get()); // again: the same entry
    // Three registrations take two entries, because the second id is registered twice. Both ids
    // share one texture, so entries are counted by id and not by texture.
    EXPECT_EQ(used(), before + 2);
    m_Device->SetTextureParams(second, kTexDim2D, 2, 1, 0, 0.0f, false, 0);
    EXPECT_EQ(m_Device->GetTexture(second), texture.Get());
    ASSERT_NE(m_Device->GetSamplerForTexture(second), nullptr);
    EXPECT_EQ(m_Device->GetSamplerForTexture(second)->values.label, "Sampler_flt2_wrap1");

    m_Device->DeleteTexture(first);
    EXPECT_EQ(used(), before + 1);
    EXPECT_EQ(m_Device->GetTexture(first), nullptr);
    EXPECT_EQ(m_Device->GetTexture(second), texture.Get());
    m_Device->DeleteTexture(first); // unknown now: nothing changes
    EXPECT_EQ(used(), before + 1);

    // A device going away returns what it still holds (its one texture
    // among them), so fewer entries are in use than before the case.
    TearDown();
    // The test framework calls TearDown again after the case. The null pointer makes that second
    // call return at once.
    m_Device = nullptr;
    EXPECT_LE(used(), before);
}
} // namespace Nuvra::GfxDeviceMetalTestsFile
