// The OpenGL ES device's own rules on a real context: state objects,
// matrices and their uniforms, draw statistics and base-vertex emulation,
// resolve errors, texture names; the GLSL programs' text rewrites,
// attribute bindings, reflection and uniform cache; draw buffers and
// attribute set-up.

#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GLES/DataBufferGLES.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/GpuProgramTypes.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Textures/TextureFormat.h"
#include "Tests/Runtime/GfxDevice/GLES/DeviceHelpersGLES.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace Nuvra
{
namespace
{
// Used as a neutral vertex colour, and as the colour expected from the device's default vertex
// data.
constexpr RGBA8 kWhite{255, 255, 255, 255};

// Counts the entries that contain the text, not its occurrences, so an entry repeating it counts
// once. The entries are held in a local so that begin and end belong to the same vector.
size_t CountLogged(const LogCapture& log, const std::string& message)
{
    const std::vector<LogCapture::Entry> entries = log.Entries();
    return static_cast<size_t>(std::count_if(entries.begin(), entries.end(), [&](const LogCapture::Entry& entry) {
        return entry.m_Message.find(message) != std::string::npos;
    }));
}

// Counts occurrences that do not overlap: "aa" is found once in "aaa". The part must hold at least
// one character, since the search moves on by its length.
size_t CountText(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Looks the name up as a property id and returns the first parameter that carries it, or null when
// there is none. The pointer leads into the given parameters and is good for as long as they stay
// unchanged.
const GpuProgramParameters::ValueParameter* FindValue(const GpuProgramParameters& parameters, const char* name)
{
    const int32_t id = GetShaderPropertyId(name);
    for (const GpuProgramParameters::ValueParameter& parameter : parameters.GetValueParams())
        if (parameter.m_NameID == id)
            return &parameter;
    return nullptr;
}

// A vertex stage and fragment stage around the given declarations and
// bodies, at GLSL ES 3.00.
std::string ProgramText(const std::string& vertexDeclarations, const std::string& vertexBody,
                        const std::string& fragment = "layout(location = 0) out mediump vec4 o;\n"
                                                      "void main() { o = vec4(1.0); }\n")
{
    // Both stages share one text and are told apart by their #ifdef blocks, with the version line
    // first as GLSL demands. Declarations have to end in a line break, because main follows
    // directly: a trailing // comment would swallow it. The body lands inside main after
    // gl_Position, on the same line.
    return "#version 300 es\n#ifdef VERTEX\nin highp vec4 in_POSITION0;\n" + vertexDeclarations +
           "void main() { gl_Position = in_POSITION0; " + vertexBody + " }\n#endif\n#ifdef FRAGMENT\n" + fragment +
           "#endif\n";
}
} // namespace

// Fixture for the device rules, fixed at OpenGL ES 3. Cases may overwrite the global graphics caps
// to act out a weaker or stronger GPU; the values found after start-up are saved and put back at
// the end, so a change does not leak into the next test. Programs made here live until TearDown.
class DeviceGLESRender : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Context.IsValid());
        m_Device = std::make_unique<ScopedDeviceGLES>(3);
        ASSERT_NE(m_Device->Get(), nullptr);
        // Taken after the device has started, since start-up is what fills in the caps for this
        // context.
        m_SavedCaps = GetGraphicsCaps();
        Matrix4x4f identity;
        identity.SetIdentity();
        Device().SetProjectionMatrix(identity);
        Device().SetViewMatrix(identity);
        Device().SetRasterState(Device().CreateRasterState(GfxRasterState{0, 0, 0.0f}));
        m_Sheet = std::make_unique<ShaderPropertySheet>(kMemShader);
    }
    // Programs, then the device, then the caps: both are released while the values the test chose
    // are still in force, and the saved ones return last.
    void TearDown() override
    {
        m_Programs.clear();
        m_Device.reset();
        GetGraphicsCaps() = m_SavedCaps;
    }

    GfxDeviceGLES& Device() { return *m_Device->Get(); }
    // The table of GL entry points the device itself calls through, so a counting table laid over
    // it sees the device's calls.
    GLInterfaceGLES& Api() { return Device().GetApi(); }

    // Checks nothing, because several tests want a program that fails. Use Linked where the
    // program has to work. The reference stays valid as the list grows, since the list holds
    // pointers.
    TestProgram& Program(const std::string& text)
    {
        m_Programs.push_back(CreateTestProgram(Device(), kGpuProgramGLES3, text));
        return *m_Programs.back();
    }
    // Records a failure unless the text was compiled and linked to a GL program. The program is
    // also the last one in m_Programs, which is how the tests reach it for ApplyProgram.
    GlslGpuProgramGLES& Linked(const std::string& text)
    {
        TestProgram& program = Program(text);
        EXPECT_NE(program.program, nullptr);
        EXPECT_NE(program.GLSL()->GetProgram(), 0u);
        return *program.GLSL();
    }

    // First member, so it is destroyed last and GL objects held by the others can still be
    // released in it.
    GLESRenderContext m_Context{kDeviceTestSize, kDeviceTestSize, 3};
    std::unique_ptr<ScopedDeviceGLES> m_Device;
    GraphicsCaps m_SavedCaps;
    std::unique_ptr<ShaderPropertySheet> m_Sheet;
    std::vector<std::unique_ptr<TestProgram>> m_Programs;
};

// --- The device -------------------------------------------------------------------

TEST_F(DeviceGLESRender, StateObjectsAreMadeOncePerDescription)
{
    GfxBlendState blend;
    blend.m_SourceBlend = 5;
    // The comparison is by address: two calls with equal descriptions have to hand out the same
    // object.
    EXPECT_EQ(Device().CreateBlendState(blend), Device().CreateBlendState(blend));
    GfxBlendState other = blend;
    // A difference in a single field is enough to need another object.
    other.m_DestinationBlend = 10;
    EXPECT_NE(Device().CreateBlendState(blend), Device().CreateBlendState(other));
    EXPECT_EQ(Device().CreateDepthState(GfxDepthState{true, 2}), Device().CreateDepthState(GfxDepthState{true, 2}));
    EXPECT_NE(Device().CreateDepthState(GfxDepthState{true, 2}), Device().CreateDepthState(GfxDepthState{false, 2}));
    GfxStencilState stencil;
    stencil.m_StencilEnable = true;
    EXPECT_EQ(Device().CreateStencilState(stencil), Device().CreateStencilState(stencil));
    EXPECT_EQ(Device().CreateRasterState(GfxRasterState{1, 2, 0.5f}),
              Device().CreateRasterState(GfxRasterState{1, 2, 0.5f}));
}

TEST_F(DeviceGLESRender, ViewMatrixResetsTheWorldMatrix)
{
    Matrix4x4f world;
    world.SetTranslate(Vector3f(1, 2, 3));
    // Set before the view on purpose: the call that sets the view has to throw this translation
    // away.
    Device().SetWorldMatrix(world);
    Matrix4x4f view;
    view.SetTranslate(Vector3f(0, 0, -5));
    Device().SetViewMatrix(view);
    Matrix4x4f identity;
    identity.SetIdentity();
    // A byte comparison, stricter than comparing floats: -0 and 0 would count as different.
    EXPECT_EQ(std::memcmp(Device().GetWorldMatrix().m_Data, identity.m_Data, sizeof(identity.m_Data)), 0);
    // With the world matrix back at identity, the product of view and world is the view matrix
    // itself.
    EXPECT_EQ(std::memcmp(Device().GetWorldViewMatrix().m_Data, view.m_Data, sizeof(view.m_Data)), 0);
}

TEST_F(DeviceGLESRender, DrawsCountPrimitivesByTopology)
{
    Linked(ColorUniformProgramText(2));
    ApplyProgram(Device(), *m_Programs.back(), *m_Sheet);
    // All vertices sit at one point, so nothing visible is drawn; the test is about the counters.
    const std::vector<TestVertex> vertices(8, TestVertex{0, 0, 0, 0, 0, 0, 0, 0, 0});
    const std::vector<uint16_t> indices = {0, 1, 2, 3, 4, 5, 6, 7};
    TestMesh mesh(Device(), vertices, indices);
    // The expected counts follow the topology: 8 quad indices are 2 quads and so 4 triangles, 6
    // triangle indices make 2, 8 line vertices 4, a line strip of 5 has 4 segments and 3 points
    // are 3. A strip of 2 vertices makes no triangle, and the count must stop at 0 rather than go
    // below.
    struct Case
    {
        GfxPrimitiveType topology;
        bool indexed;
        uint32_t count;
        int32_t primitives;
    } cases[] = {
        {kPrimitiveQuads, true, 8, 4},        {kPrimitiveTriangleStrip, false, 2, 0},
        {kPrimitiveTriangles, true, 6, 2},    {kPrimitiveLines, false, 8, 4},
        {kPrimitiveLineStrip, true, 5, 4},    {kPrimitivePoints, false, 3, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.topology));
        // The counters keep running through the frame, so a copy is taken before the draw and the
        // difference is compared.
        const GfxDeviceStats::DrawCounters before = Device().GetFrameStats().GetDrawCounters();
        const VertexStreamSource stream{mesh.Vertices(), sizeof(TestVertex)};
        DrawBuffersRange range;
        range.m_Topology = c.topology;
        // An index count of 0 goes together with the null index buffer passed below for a draw
        // without indices. The vertex count is filled in for both kinds.
        range.m_IndexCount = c.indexed ? c.count : 0;
        range.m_VertexCount = c.count;
        Device().DrawBuffers(c.indexed ? mesh.Indices() : nullptr, &stream, 1, &range, 1, mesh.Declaration(), 0);
        const GfxDeviceStats::DrawCounters after = Device().GetFrameStats().GetDrawCounters();
        EXPECT_EQ(after.m_DrawCalls - before.m_DrawCalls, 1);
        // Despite its name, m_Triangles also counts lines and points.
        EXPECT_EQ(after.m_Triangles - before.m_Triangles, c.primitives);
        EXPECT_EQ(after.m_Vertices - before.m_Vertices, static_cast<int32_t>(c.count));
    }
}

TEST_F(DeviceGLESRender, WithoutBaseVertexDrawsAttributesFollowTheBaseVertex)
{
    // Makes the device act as on a GPU whose draw calls take no base vertex, whatever the real one
    // can do.
    GetGraphicsCaps().hasBaseVertex = false;
    Linked(VertexColorProgramText(2));
    ApplyProgram(Device(), *m_Programs.back(), *m_Sheet);
    TestMesh mesh(Device(), Quad(-1, -1, 1, 1, 0, kWhite), QuadIndices());
    const VertexStreamSource stream{mesh.Vertices(), sizeof(TestVertex)};
    // Sends two ranges in a single DrawBuffers call and returns how many times the attributes were
    // set up for them.
    auto setupsFor = [&](uint32_t firstBase, uint32_t secondBase) {
        DrawBuffersRange ranges[2];
        for (DrawBuffersRange& range : ranges)
        {
            range.m_IndexCount = 3;
            range.m_VertexCount = 4;
        }
        ranges[0].m_BaseVertex = firstBase;
        ranges[1].m_BaseVertex = secondBase;
        const int64_t before = Device().GetVertexInputSetupCount();
        Device().DrawBuffers(mesh.Indices(), &stream, 1, ranges, 2, mesh.Declaration(), 0);
        return Device().GetVertexInputSetupCount() - before;
    };
    // Equal base vertices share one set-up. With 0 and then 1 the pointers have to move between
    // the ranges, which makes two.
    EXPECT_EQ(setupsFor(1, 1), 1);
    EXPECT_EQ(setupsFor(0, 1), 2);
    // The emulation moves the attribute pointers by the base vertex.
    void* offset = nullptr;
    // The last range drawn had base vertex 1. While a vertex buffer is in use, GL reports the
    // pointer as a byte offset, so attribute 0 has to stand one whole vertex into the buffer.
    GLES_CALL(Api(), glGetVertexAttribPointerv)(0, GL_VERTEX_ATTRIB_ARRAY_POINTER, &offset);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(offset), sizeof(TestVertex));
}

TEST_F(DeviceGLESRender, ResolvesRefuseNonColourSurfacesAndMissingTextures)
{
    RenderSurfaceHandle color =
        Device().CreateRenderColorSurface(Device().AllocTextureId(), 16, 16, 1, 1, kTexDim2D, 0, 0);
    // Made with texture id 0, so there is no texture behind it for a resolve to write to; as a
    // destination it triggers the second message.
    RenderSurfaceHandle renderbuffer = Device().CreateRenderColorSurface(0, 16, 16, 1, 1, kTexDim2D, 0, 0);
    RenderSurfaceHandle depth = Device().CreateRenderDepthSurface(0, 16, 16, 1, kTexDim2D, 2, 0);
    ASSERT_NE(color, nullptr);
    ASSERT_NE(depth, nullptr);
    // Remembered because a refused resolve has to leave the framebuffer binding as it was.
    const uint32_t boundBefore = Api().GetBoundFramebuffer(0);
    // Starts after the surfaces are made, so the total of 2 checked below covers the two resolves
    // and nothing else.
    LogCapture log;
    Device().ResolveColorSurface(depth, color);
    EXPECT_EQ(CountLogged(log, "RenderTexture: Resolving non-color surfaces."), 1u);
    Device().ResolveColorSurface(color, renderbuffer);
    EXPECT_EQ(CountLogged(log, "RenderTexture: Resolving NULL buffers."), 1u);
    EXPECT_EQ(Api().GetBoundFramebuffer(0), boundBefore);
    EXPECT_EQ(log.Entries().size(), 2u);
    Device().DestroyRenderSurface(color);
    Device().DestroyRenderSurface(renderbuffer);
    Device().DestroyRenderSurface(depth);
}

TEST_F(DeviceGLESRender, TextureUploadedTwiceKeepsItsName)
{
    const TextureID texture = Device().AllocTextureId();
    const uint8_t texels[16] = {};
    Device().UploadTexture2D(texture, kTexDim2D, texels, 16, 2, 2, kTexFormatRGBA32, 1, 0, 0);
    const uint32_t first = Device().FindTextureRecord(texture)->name;
    // Same size and format again: the data is replaced within the existing GL texture, so a name
    // handed out earlier stays good.
    Device().UploadTexture2D(texture, kTexDim2D, texels, 16, 2, 2, kTexFormatRGBA32, 1, 0, 0);
    EXPECT_EQ(Device().FindTextureRecord(texture)->name, first);
    // The native pointer is the GL name widened to pointer size, not an address that can be read.
    EXPECT_EQ(Device().GetNativeTexturePointer(texture), reinterpret_cast<void*>(static_cast<uintptr_t>(first)));
    Device().DeleteTexture(texture);
    EXPECT_EQ(Device().FindTextureRecord(texture), nullptr);
}

// Texture data comes from files: a mip chain the bytes do not hold is cut
// to the levels they do, instead of the GL reading past the data.
TEST_F(DeviceGLESRender, ShortTextureDataUploadsOnlyTheLevelsItHolds)
{
    const std::vector<uint8_t> data(84, 0x7F); // 4x4, 2x2 and 1x1 RGBA32
    // The levels take 64, 16 and 4 bytes. 84 holds all three, 80 holds the first two and leaves
    // nothing for the 1 x 1 level, and 10 does not even fill the first.
    struct Case
    {
        size_t size;
        int32_t levels; // 0: nothing uploaded
    } cases[] = {{84, 3}, {80, 2}, {10, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.size);
        // A new capture per row, so the count starts at 0. Cutting the chain and refusing the
        // upload both log one message; a complete chain logs none.
        LogCapture log;
        const TextureID texture = Device().AllocTextureId();
        Device().UploadTexture2D(texture, kTexDim2D, data.data(), c.size, 4, 4, kTexFormatRGBA32, 3, 0, 0);
        const TextureRecordGLES* record = Device().FindTextureRecord(texture);
        EXPECT_EQ(log.Entries().size(), c.levels == 3 ? 0u : 1u);
        if (c.levels == 0)
        {
            // A refused upload leaves no record behind, so this row has no texture to delete.
            EXPECT_EQ(record, nullptr);
            continue;
        }
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->mipCount, c.levels);
        Device().DeleteTexture(texture);
    }
    // A volume counts its depth: 2 x 2 x 2 RGBA32 needs 32 bytes.
    LogCapture log;
    const TextureID volume = Device().AllocTextureId();
    // 16 bytes would be enough for one 2 x 2 slice, so a size check that left out the depth would
    // let this upload through.
    Device().UploadTexture3D(volume, data.data(), 16, 2, 2, 2, kTexFormatRGBA32, 1, 0);
    EXPECT_EQ(Device().FindTextureRecord(volume), nullptr);
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST_F(DeviceGLESRender, UnchangedMatricesSendNoMatrixUniform)
{
    Linked(VertexColorProgramText(2));
    ApplyProgram(Device(), *m_Programs.back(), *m_Sheet);
    TestMesh mesh(Device(), Quad(-1, -1, 1, 1, 0, kWhite), QuadIndices());
    // Starts after the program has been applied, so what it counts is sent by the draws: that is
    // where the matrix goes out.
    CountingEntryTable counting(Api());
    mesh.Draw();
    EXPECT_EQ(counting.Count("glUniformMatrix4fv"), 1);
    // Back to 0, so the next check sees the second draw alone. Nothing changed in between, so the
    // matrix must not be sent again.
    counting.Reset();
    mesh.Draw();
    EXPECT_EQ(counting.Count("glUniformMatrix4fv"), 0) << counting.Describe();
    Matrix4x4f world;
    world.SetTranslate(Vector3f(0.5f, 0, 0));
    // Changing the world matrix makes the value held by the program out of date; the next draw
    // sends it once more.
    Device().SetWorldMatrix(world);
    mesh.Draw();
    EXPECT_EQ(counting.Count("glUniformMatrix4fv"), 1);
}

TEST_F(DeviceGLESRender, TopologyOtherThanTheGeometryStageExpectsLogsOnce)
{
    // Set before the program is created, as the geometry block is to be taken up for this device.
    GetGraphicsCaps().hasGeometryShaders = true;
    const std::string text = "#version 320 es\n"
                             "#ifdef VERTEX\nin highp vec4 in_POSITION0;\n"
                             "void main() { gl_Position = in_POSITION0; }\n#endif\n"
                             "#ifdef GEOMETRY\nlayout(triangles) in;\nlayout(triangle_strip, max_vertices = 3) out;\n"
                             "void main() { for (int i = 0; i < 3; ++i) { gl_Position = gl_in[i].gl_Position; "
                             "EmitVertex(); } EndPrimitive(); }\n#endif\n"
                             "#ifdef FRAGMENT\nlayout(location = 0) out mediump vec4 o;\n"
                             "void main() { o = vec4(1.0); }\n#endif\n";
    GlslGpuProgramGLES& program = Linked(text);
    ASSERT_TRUE(program.HasStage(kGlslSlotGeometry));
    // The topology is the one declared by layout(triangles) in the text.
    EXPECT_EQ(program.GetGeometryInputTopology(), kPrimitiveTriangles);
    ApplyProgram(Device(), *m_Programs.back(), *m_Sheet);
    TestMesh mesh(Device(), Quad(-1, -1, 1, 1, 0, kWhite), QuadIndices());
    LogCapture log;
    // The matching draw comes first and has to stay silent, so the message counted below belongs
    // to the point draws.
    mesh.Draw(kPrimitiveTriangles);
    EXPECT_EQ(log.Entries().size(), 0u);
    // Drawn twice with the wrong topology: the message must appear once and not for each draw, or
    // it would flood the log in every frame.
    mesh.Draw(kPrimitivePoints);
    mesh.Draw(kPrimitivePoints);
    EXPECT_EQ(CountLogged(log, "The given primitive topology does not match with the topology expected by the "
                               "geometry shader"),
              1u);
}

// --- GLSL programs -------------------------------------------------------------------------

TEST_F(DeviceGLESRender, TextWithoutStageBlocksLinksNothing)
{
    ConsoleCapture console;
    TestProgram& program = Program("#version 300 es\nuniform highp vec4 c;\nvoid main() {}\n");
    // The failure shows in the state of the object and not as a null pointer: it exists, is
    // unsupported and has GL program 0.
    ASSERT_NE(program.program, nullptr);
    EXPECT_FALSE(program.program->IsSupported());
    EXPECT_EQ(program.GLSL()->GetProgram(), 0u);
    // Compared as a whole, so further output during the creation would fail the test as well.
    EXPECT_EQ(console.Text(), "Note: Creation of internal variant of shader '<unknown>' failed.\n");
}

TEST_F(DeviceGLESRender, EmptyTextMakesAnEmptySupportedProgram)
{
    TestProgram& program = Program("");
    ASSERT_NE(program.program, nullptr);
    // Unlike text that lacks stage blocks, empty text counts as supported. GL program 0 alone is
    // therefore no sign of a failure.
    EXPECT_TRUE(program.program->IsSupported());
    EXPECT_EQ(program.GLSL()->GetProgram(), 0u);
}

TEST_F(DeviceGLESRender, GeometryBlockOfTwoCharactersIsIgnored)
{
    // Switched on so that the stage is left out because of its text and not because the device
    // lacks geometry shaders.
    GetGraphicsCaps().hasGeometryShaders = true;
    std::string text = ProgramText("", "");
    // What remains between the #ifdef and #endif lines is a semicolon and a line break, the two
    // characters of the test's name.
    text += "#ifdef GEOMETRY\n;\n#endif\n";
    GlslGpuProgramGLES& program = Linked(text);
    EXPECT_TRUE(program.GetStageText(kGlslSlotGeometry).empty());
    EXPECT_FALSE(program.HasStage(kGlslSlotGeometry));
    EXPECT_TRUE(program.IsSupported());
}

TEST_F(DeviceGLESRender, FragmentTextGetsAPrecisionLineOnlyWhenItHasNone)
{
    const std::string declared = "precision mediump float;\nlayout(location = 0) out vec4 o;\n"
                                 "void main() { o = vec4(1.0); }\n";
    GlslGpuProgramGLES& withOwn = Linked(ProgramText("", "", declared));
    // Counts the word in the final stage text: 1 is the line the source brought along, 2 would
    // mean another was added.
    EXPECT_EQ(CountText(withOwn.GetStageText(kGlslSlotFragment), "precision"), 1u);

    GlslGpuProgramGLES& without = Linked(ProgramText("", ""));
    // The added precision depends on the GPU: highp where fragment shaders support it, mediump
    // otherwise.
    const std::string added =
        GetGraphicsCaps().hasHighPrecisionFragment ? "precision highp float;\n" : "precision mediump float;\n";
    // After the "#version" line, before the first declaration.
    const std::string& text = without.GetStageText(kGlslSlotFragment);
    // Searching backwards from position 0 can match at the very start and nowhere else, so this
    // tests for a prefix. GLSL requires the version line to come first, which is why the added
    // line goes behind it.
    EXPECT_EQ(text.rfind("#version 300 es\n", 0), 0u) << text;
    ASSERT_NE(text.find(added), std::string::npos) << text;
    EXPECT_LT(text.find(added), text.find("layout")) << text;
}

TEST_F(DeviceGLESRender, TangentIsBoundOnlyWhenTheTextReadsIt)
{
    // The name appears in a comment alone, which must not be enough to bind the tangent: bit 7 of
    // the channel mask, its channel, stays clear.
    GlslGpuProgramGLES& once = Linked(ProgramText("// TANGENT unused\n", ""));
    EXPECT_EQ(once.GetChannels().GetChannelMask() & (1u << 7), 0u);

    // The body really uses the input. Otherwise the linker could drop it, and GL would report
    // location -1 for it.
    GlslGpuProgramGLES& read =
        Linked(ProgramText("in highp vec4 in_TANGENT0;\n", "gl_PointSize = in_TANGENT0.x;"));
    ASSERT_NE(read.GetChannels().GetChannelMask() & (1u << 7), 0u);
    // The first free component from 6 up, at location component - 1.
    EXPECT_EQ(read.GetChannels().GetChannelForSlot(6), 7);
    // The tangent's channel 7 sits at component 6, and 6 - 1 gives location 5.
    EXPECT_EQ(GLES_CALL(Api(), glGetAttribLocation)(read.GetProgram(), "in_TANGENT0"), 5);
}

TEST_F(DeviceGLESRender, UniformArraysRegisterEveryElement)
{
    // An array of 12 is registered whole without a message; one of 150 stops after 99 elements, c0
    // to c98, and logs one error.
    struct Case
    {
        int32_t declared;
        int32_t registered;
        size_t errors;
    } cases[] = {{12, 12, 0}, {150, 99, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.declared);
        LogCapture log;
        const std::string decl = "uniform highp vec4 c[" + std::to_string(c.declared) + "];\n";
        // The index depends on a vertex input, so the compiler cannot tell which elements are read
        // and has to keep the whole array active.
        TestProgram& program = Program(ProgramText(decl, "gl_PointSize = c[int(in_POSITION0.x)].x;"));
        ASSERT_NE(program.GLSL()->GetProgram(), 0u);
        const GpuProgramParameters& parameters = program.output.m_Parameters;
        EXPECT_EQ(CountLogged(log, "GLSL: array sizes larger than 99 not supported"), c.errors);
        // The array is also registered under its bare name, next to the names with a number such
        // as c0 and c1.
        ASSERT_NE(FindValue(parameters, "c"), nullptr);
        for (int32_t i = 0; i < c.registered; ++i)
            EXPECT_NE(FindValue(parameters, ("c" + std::to_string(i)).c_str()), nullptr) << i;
        // The element just past the registered ones, c12 or c99, must be absent.
        EXPECT_EQ(FindValue(parameters, ("c" + std::to_string(c.registered)).c_str()), nullptr);
        // The parameter is named c10 while GL calls the element c[10]; the index stored with it
        // has to be that element's own location.
        EXPECT_EQ(FindValue(parameters, "c10")->m_Index,
                  GLES_CALL(Api(), glGetUniformLocation)(program.GLSL()->GetProgram(), "c[10]"));
    }
}

TEST_F(DeviceGLESRender, SameVectorTwiceIsSentOnce)
{
    TestProgram& program = Program(ColorUniformProgramText(2));
    m_Sheet->SetVector(GetShaderPropertyId("_Color"), Vector4f(0.25f, 0.5f, 0.75f, 1.0f), 0);
    // In place before the program is first applied, so the first upload is counted too. The second
    // call finds the same value in the program's cache and sends nothing.
    CountingEntryTable counting(Api());
    ApplyProgram(Device(), program, *m_Sheet);
    ApplyProgram(Device(), program, *m_Sheet);
    EXPECT_EQ(counting.Count("glUniform4fv"), 1);
    // One component differs, which is enough to send the whole vector again. The counter was not
    // reset, so the total becomes 2.
    m_Sheet->SetVector(GetShaderPropertyId("_Color"), Vector4f(0.25f, 0.5f, 0.75f, 0.5f), 0);
    ApplyProgram(Device(), program, *m_Sheet);
    EXPECT_EQ(counting.Count("glUniform4fv"), 2);
}

TEST_F(DeviceGLESRender, MoreTexturesThanUnitsMarksTheProgramUnsupported)
{
    // Lowered before the program is created, when its textures are counted. Both samplers are read
    // in the shader, so both stay active and exceed the limit of 1.
    GetGraphicsCaps().maxTextureUnits = 1;
    ConsoleCapture console;
    const std::string fragment = "uniform lowp sampler2D a;\nuniform lowp sampler2D b;\n"
                                 "layout(location = 0) out mediump vec4 o;\n"
                                 "void main() { o = texture(a, vec2(0.0)) + texture(b, vec2(0.0)); }\n";
    TestProgram& program = Program(ProgramText("", "", fragment));
    // The real GPU has units enough, so linking succeeds; it is the device's own check that marks
    // the program unsupported.
    EXPECT_NE(program.GLSL()->GetProgram(), 0u);
    EXPECT_FALSE(program.program->IsSupported());
    EXPECT_EQ(console.Text(),
              "Warning: Shader '<unknown>' exceeds the number of texture image units, marking as unsupported.\n");
}

TEST_F(DeviceGLESRender, TooManyAttributesAreReportedAndTheProgramStillLinks)
{
    // Leaves locations 0 to 2. The first texture coordinate belongs to component 4, which means
    // location 3, just past the end.
    GetGraphicsCaps().maxVertexAttributes = 3;
    LogCapture log;
    GlslGpuProgramGLES& program =
        Linked(ProgramText("in highp vec4 in_TEXCOORD0;\n", "gl_PointSize = in_TEXCOORD0.x;"));
    EXPECT_EQ(CountLogged(log, "Shader uses too many vertex attributes for this platform"), 1u);
    // Bit 4 stays clear: the attribute that did not fit is left out of the channels, while the
    // rest of the program remains usable.
    EXPECT_EQ(program.GetChannels().GetSlotMask() & (1u << 4), 0u);
}

// --- Draw buffers and attribute set-up -----------------------------------------------------

TEST_F(DeviceGLESRender, BufferWriteOfSizeZeroReachesTheEnd)
{
    VertexBuffer* buffer = Device().CreateVertexBuffer();
    std::vector<uint8_t> initial(64, 0);
    Device().UpdateBuffer(buffer, kBufferUsageDynamic, 0, 64, initial.data(), 0);
    // Size 0 asks for everything from the offset on: 64 - 16 = 48 bytes.
    auto* write = static_cast<uint8_t*>(Device().BeginBufferWrite(buffer, 16, 0));
    ASSERT_NE(write, nullptr);
    // Values from 1 to 48, none of them 0, so written bytes can be told from the zeros the buffer
    // began with.
    for (int i = 0; i < 48; ++i)
        write[i] = static_cast<uint8_t>(i + 1);
    // The end call is given the number of bytes really written, not the 0 passed at the start.
    Device().EndBufferWrite(buffer, 48);
    const uint32_t name = GetGLBufferOf(buffer);
    // Reads through a GL mapping of the whole buffer, so the check does not depend on the write
    // path under test. Byte 15 lies just before the written range and must still be 0; byte 63 is
    // the last one and holds 48.
    auto* read = static_cast<const uint8_t*>(Api().MapBufferRange(name, kGLESArrayBuffer, 0, 64, GL_MAP_READ_BIT));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read[15], 0);
    EXPECT_EQ(read[16], 1);
    EXPECT_EQ(read[63], 48);
    // Unmapped before the buffer is handed back to the device for deletion.
    Api().UnmapBuffer(name, kGLESArrayBuffer);
    Device().DeleteBuffer(buffer);
}

TEST_F(DeviceGLESRender, DynamicBufferInFlightIsSwappedForAFreshOne)
{
    VertexBuffer* buffer = Device().CreateVertexBuffer();
    // No data is passed: this gives the buffer its size of 256 bytes and leaves the contents open.
    Device().UpdateBuffer(buffer, kBufferUsageDynamic, 0, 256, nullptr, 0);
    // Rewrites the whole buffer and returns the GL name behind it afterwards, since a swap shows
    // as a changed name on the same VertexBuffer.
    auto writeOnce = [&] {
        void* pointer = Device().BeginBufferWrite(buffer, 0, 256);
        EXPECT_NE(pointer, nullptr);
        Device().EndBufferWrite(buffer, 256);
        return GetGLBufferOf(buffer);
    };
    const uint32_t first = writeOnce();
    EXPECT_EQ(writeOnce(), first); // the GPU has not read it
    MarkBufferUsedGLES(buffer);    // drawn from this frame
    // Writing into storage a draw may still be reading would make the GPU wait or change what it
    // draws, so the buffer must now have another name.
    EXPECT_NE(writeOnce(), first);
    Device().DeleteBuffer(buffer);
}

TEST_F(DeviceGLESRender, AttributesPastTheDeviceLimitAreReported)
{
    TestMesh mesh(Device(), Quad(-1, -1, 1, 1, 0, kWhite), QuadIndices());
    // Lowered after the mesh is made; locations 0 to 7 remain for the call under test.
    GetGraphicsCaps().maxVertexAttributes = 8;
    // Filled in by hand, as no program is involved: the attribute set-up is called directly
    // instead of through a draw.
    ChannelAssigns channels;
    channels.Bind(0, 0);
    channels.Bind(3, 11); // texture coordinate 7: location 10
    const VertexStreamSource stream{mesh.Vertices(), sizeof(TestVertex)};
    ConsoleCapture console;
    SetupVertexAttributesGLES(Api(), Device(), channels, *static_cast<VertexDeclarationGLES*>(mesh.Declaration()),
                              &stream, 0, 1, 0);
    // The exact text shows that one warning was printed: the position at location 0 fits and gives
    // none.
    EXPECT_EQ(console.Text(), "Warning: Exceeds maximum vertex attributes.\n");
}

TEST_F(DeviceGLESRender, MissingStreamTakesTheDefaultVertexData)
{
    Device().Clear(kGfxClearColor, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
    Linked(VertexColorProgramText(2));
    ApplyProgram(Device(), *m_Programs.back(), *m_Sheet);
    // Positions in stream 0; the colour channel names stream 1, one past the
    // streams given, so the device's default (white) data feeds it.
    TestMesh mesh(Device(), Quad(-1, -1, 1, 1, 0, RGBA8{255, 0, 0, 255}), QuadIndices());
    // A changed copy of the usual layout. The position still comes from the mesh, whose own vertex
    // colours are red, so white pixels prove that stream 0 was not used for the colour.
    VertexChannelsLayout layout = TestVertexLayout();
    layout.m_Channels[2] = ChannelInfo{1, 0, 2, 4};
    VertexDeclaration* declaration = Device().GetVertexDeclaration(layout);
    const VertexStreamSource stream{mesh.Vertices(), sizeof(TestVertex)};
    DrawBuffersRange range;
    range.m_IndexCount = 6;
    range.m_VertexCount = 4;
    // Passes a single stream although the declaration refers to two, which is the situation under
    // test.
    Device().DrawBuffers(mesh.Indices(), &stream, 1, &range, 1, declaration, 0);
    const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
    EXPECT_TRUE(WriteRenderPNG(pixels, kDeviceTestSize, kDeviceTestSize));
    // Tolerance 0: the default data has to arrive as exactly full white.
    EXPECT_TRUE(ComparePixels(pixels, kDeviceTestSize, kDeviceTestSize, [](int32_t, int32_t) { return kWhite; }, 0,
                              0.0));
}
} // namespace Nuvra

// --- Render surfaces, clears and texture bindings ------------------------------------------

namespace Nuvra
{
// Adds render targets to the device fixture: helpers that make a colour surface, switch the target
// and compare the whole back buffer with one colour. Set-up, the order of release and the restored
// caps come from the base class.
class DeviceSurfacesGLESRender : public DeviceGLESRender
{
protected:
    // A 16 x 16 ARGB32 colour surface over a new texture.
    RenderSurfaceHandle MakeColorSurface()
    {
        // The caller owns the surface and ends it with DestroyRenderSurface, which takes the
        // texture allocated here along.
        RenderSurfaceHandle surface =
            Device().CreateRenderColorSurface(Device().AllocTextureId(), 16, 16, 1, 1, kTexDim2D, 0, 0);
        EXPECT_NE(surface, nullptr);
        EXPECT_EQ(surface->m_CreateFlags & kSurfaceCreateFailed, 0u);
        return surface;
    }
    // Binds one colour surface, with its depth surface, as the target of the clears and draws that
    // follow.
    void SetTarget(RenderSurfaceHandle color, RenderSurfaceHandle depth)
    {
        RenderTargetSetup setup;
        setup.m_Color[0] = color;
        setup.m_Depth = depth;
        setup.m_ColorCount = 1;
        Device().SetRenderTargets(setup);
    }
    // Asks the device for its back buffer surfaces at each call, so it also picks up surfaces
    // adopted since the last one.
    void SetBackBuffer() { SetTarget(Device().GetBackBufferColorSurface(), Device().GetBackBufferDepthSurface()); }
    // Draws the whole back buffer with the texture.
    void DrawTextured(TextureID texture)
    {
        m_Sheet->SetTextureIdAndDimension(GetShaderPropertyId("_MainTex"), texture, kTexDim2D);
        if (m_Textured == nullptr)
            m_Textured = &Program(TexturedProgramText(2));
        ApplyProgram(Device(), *m_Textured, *m_Sheet);
        TestMesh mesh(Device(), Quad(-1, -1, 1, 1, 0, kWhite), QuadIndices());
        mesh.Draw();
    }
    // Allows a difference of 1 per channel for rounding, but no pixel may miss it.
    testing::AssertionResult ShowsEverywhere(RGBA8 color)
    {
        const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
        EXPECT_TRUE(WriteRenderPNG(pixels, kDeviceTestSize, kDeviceTestSize));
        return ComparePixels(pixels, kDeviceTestSize, kDeviceTestSize, [&](int32_t, int32_t) { return color; }, 1,
                             0.0);
    }
    TestProgram* m_Textured = nullptr;
};

TEST_F(DeviceSurfacesGLESRender, DepthClearWritesEvenWhenTheStateDoesNot)
{
    constexpr int8_t kLess = 2;
    Device().Clear(kGfxClearColor | kGfxClearDepth, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
    Device().SetDepthState(Device().CreateDepthState(GfxDepthState{true, kLess}));
    TestProgram& program = Program(VertexColorProgramText(2));
    ApplyProgram(Device(), program, *m_Sheet);
    {
        // Leaves the nearer depth of 0.25 over the whole target: z = -0.5 maps from the range -1
        // to 1 onto 0 to 1.
        TestMesh nearer(Device(), Quad(-1, -1, 1, 1, -0.5f, RGBA8{0, 0, 255, 255}), QuadIndices());
        nearer.Draw();
    }
    // Depth writes off, then a depth clear: the farther quad must pass.
    Device().SetDepthState(Device().CreateDepthState(GfxDepthState{false, kLess}));
    // A GL depth clear obeys the depth write mask, so the device has to open the mask for it.
    // Otherwise 0.25 would stay in the buffer and the farther quad, at 0.75, would fail the less
    // test.
    Device().Clear(kGfxClearColor | kGfxClearDepth, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
    // Set again so that the draw runs with this state whatever the clear did to the GL mask.
    Device().SetDepthState(Device().CreateDepthState(GfxDepthState{false, kLess}));
    ApplyProgram(Device(), program, *m_Sheet);
    TestMesh farther(Device(), Quad(-1, -1, 1, 1, 0.5f, RGBA8{255, 255, 0, 255}), QuadIndices());
    farther.Draw();
    EXPECT_TRUE(ShowsEverywhere(RGBA8{255, 255, 0, 255}));
}

TEST_F(DeviceSurfacesGLESRender, WindingFlagsChooseTheCulledFaces)
{
    // Counter-clockwise on screen; back faces culled. With both flags equal
    // the front face is clockwise, so this triangle is culled; one flag set
    // makes it a front face.
    Device().SetRasterState(Device().CreateRasterState(GfxRasterState{2, 0, 0.0f}));
    TestProgram& program = Program(VertexColorProgramText(2));
    // Covers the lower right half of the target. All corners are red, so the red channel of one
    // inner pixel tells whether it was drawn.
    const std::vector<TestVertex> vertices = {
        {-1, -1, 0, 255, 0, 0, 255, 0, 0}, {1, -1, 0, 255, 0, 0, 255, 0, 0}, {1, 1, 0, 255, 0, 0, 255, 0, 0}};
    // The two flags cancel each other out: the triangle is drawn when exactly one of them is set.
    struct Case
    {
        bool invertedWinding;
        bool invertCulling;
        bool drawn;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.invertedWinding << c.invertCulling);
        // Cleared in every round, or red left by a drawn row would make a culled one look drawn.
        Device().Clear(kGfxClearColor, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
        // Both flags are set before the draw, as they decide which winding counts as the front
        // when the raster state is put into effect.
        Device().SetInvertedWinding(c.invertedWinding);
        Device().SetInvertCulling(c.invertCulling);
        ApplyProgram(Device(), program, *m_Sheet);
        TestMesh mesh(Device(), vertices, {0, 1, 2});
        mesh.Draw();
        const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
        // A pixel well inside the triangle (lower right).
        const size_t inside = (static_cast<size_t>(4) * kDeviceTestSize + 28) * 4;
        EXPECT_EQ(pixels[inside], c.drawn ? 255 : 0);
    }
}

TEST_F(DeviceSurfacesGLESRender, StencilMaskLimitsALaterDraw)
{
    // Clears the stencil buffer to 0 as well, so pixels the first quad misses cannot equal 1
    // later.
    Device().Clear(kGfxClearAll, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
    TestProgram& program = Program(VertexColorProgramText(2));
    // The left half writes 1 into the stencil buffer and no colour.
    GfxStencilState write;
    write.m_StencilEnable = true;
    // Front and back are set alike, so the result does not depend on the winding of the quad. The
    // value written is the reference 1 given to SetStencilState.
    write.m_FrontPass = write.m_BackPass = 2; // replace
    GfxBlendState noColor;
    // A write mask of 0 keeps the quad out of the colour buffer; it leaves its mark in the stencil
    // buffer alone.
    noColor.m_RenderTargetWriteMask = 0;
    Device().SetStencilState(Device().CreateStencilState(write), 1);
    Device().SetBlendState(Device().CreateBlendState(noColor));
    ApplyProgram(Device(), program, *m_Sheet);
    {
        TestMesh left(Device(), Quad(-1, -1, 0, 1, 0, kWhite), QuadIndices());
        left.Draw();
    }
    // Then a green quad over everything where the stencil equals 1.
    GfxStencilState test;
    test.m_StencilEnable = true;
    test.m_FrontFunction = test.m_BackFunction = 3; // equal
    Device().SetStencilState(Device().CreateStencilState(test), 1);
    // Back to a default blend state. With the mask of 0 still in force, the green quad would pass
    // the stencil test and yet not show.
    Device().SetBlendState(Device().CreateBlendState(GfxBlendState{}));
    TestMesh all(Device(), Quad(-1, -1, 1, 1, 0, RGBA8{0, 255, 0, 255}), QuadIndices());
    all.Draw();
    const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
    EXPECT_TRUE(WriteRenderPNG(pixels, kDeviceTestSize, kDeviceTestSize));
    // The first quad reached from -1 to 0, which is columns 0 to 15 of 32; the right half must
    // still show the cleared black.
    EXPECT_TRUE(ComparePixels(pixels, kDeviceTestSize, kDeviceTestSize,
                              [](int32_t x, int32_t) { return x < 16 ? RGBA8{0, 255, 0, 255} : RGBA8{0, 0, 0, 255}; },
                              0, 0.0));
}

TEST_F(DeviceSurfacesGLESRender, DestroyingASurfaceDeletesItsTexture)
{
    RenderSurfaceHandle surface = MakeColorSurface();
    // The id and, below, the GL name are copied out first: destroying the surface clears the
    // handle and removes the record they come from.
    const TextureID id = surface->m_TextureID;
    const TextureRecordGLES* record = Device().FindTextureRecord(id);
    ASSERT_NE(record, nullptr);
    const uint32_t name = record->name;
    auto isTexture = reinterpret_cast<decltype(&::glIsTexture)>(m_Context.Glue().GetProcAddressGLES("glIsTexture"));
    // Confirms that the texture exists now, so that its absence afterwards means it was deleted.
    ASSERT_TRUE(isTexture(name));
    Device().DestroyRenderSurface(surface);
    // The handle is passed by reference and set to null, so the caller is not left with a dangling
    // one.
    EXPECT_EQ(surface, nullptr);
    EXPECT_FALSE(isTexture(name));
    EXPECT_EQ(Device().FindTextureRecord(id), nullptr);
    // An id without a record gives a null native pointer.
    EXPECT_EQ(Device().GetNativeTexturePointer(id), nullptr);
}

TEST_F(DeviceSurfacesGLESRender, AdoptedBackBufferSurfacesSizeTheTarget)
{
    RenderSurfaceHandle color = Device().AllocRenderSurface(true);
    RenderSurfaceHandle depth = Device().AllocRenderSurface(false);
    // Starts from the description of the current back buffer, so that only the size set below
    // differs.
    Device().CopyRenderSurfaceDesc(color, Device().GetBackBufferColorSurface());
    Device().CopyRenderSurfaceDesc(depth, Device().GetBackBufferDepthSurface());
    for (RenderSurfaceHandle surface : {color, depth})
    {
        // The size is stored twice, in the common part of the record and in its GL part, and both
        // are changed so that they agree. The handles are pointers, so the loop changes the
        // surfaces themselves.
        surface->m_Width = 16;
        surface->m_Height = 8;
        static_cast<RenderSurfaceRecordGLES*>(surface)->gles.width = 16;
        static_cast<RenderSurfaceRecordGLES*>(surface)->gles.height = 8;
    }
    Device().SetBackBufferSurfaces(color, depth);
    EXPECT_EQ(Device().GetBackBufferColorSurface()->m_Width, 16);
    // Binding the back buffer again is what takes up the new size: the viewport becomes the whole
    // adopted surface, 16 x 8, instead of the context's 32 x 32.
    SetBackBuffer();
    EXPECT_EQ(Device().GetViewport(), (RectInt{0, 0, 16, 8}));
    Device().FreeRenderSurface(color);
    Device().FreeRenderSurface(depth);
}
} // namespace Nuvra
