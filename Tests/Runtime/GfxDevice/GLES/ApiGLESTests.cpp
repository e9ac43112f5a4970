// The API layer on Mesa's software rasteriser: the loader under
// "no-extensions", extension queries, draws, clears, shader and program
// checks. Suites ending in "Render" need a GL context and run in the default
// preset only.

#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/GfxDevice/GLES/CapsGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Tests/Runtime/GfxDevice/GLES/RenderHelpersGLES.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace Nuvra
{
namespace
{
// Compares whole names, so "glMapBuffer" does not match a longer entry such as "glMapBufferRange".
bool Contains(const std::vector<std::string>& names, const char* name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Stream extraction skips leading and repeated blanks, so the result holds no empty words. That
// matters because the level 2 extension string begins with a space: cutting at each space would
// put an empty name first, and the check on extensions.front() would ask for it.
std::vector<std::string> SplitWords(const std::string& text)
{
    std::istringstream words(text);
    std::vector<std::string> result;
    for (std::string word; words >> word;)
        result.push_back(word);
    return result;
}
} // namespace

#ifndef NDEBUG
// Built only without NDEBUG. EXPECT_DEATH runs the statement in a child process and searches its
// error output for the pattern, so "glClearDepth" also accepts a message naming glClearDepthf.
TEST(GLInterfaceGLESDeathTest, ACallThroughANullEntryStopsWithItsName)
{
    GLInterfaceGLES api; // nothing loaded
    EXPECT_DEATH(GLES_CALL(api, glClear)(GL_COLOR_BUFFER_BIT), "glClear is not loaded");
    EXPECT_DEATH(api.Clear(GL_DEPTH_BUFFER_BIT, 0, 0, 0, 0, 0, 1.0f), "glClearDepth");
}
#endif

// Uses no fixture, because a live GLESRenderContext would supply a working glue. The ASSERT on the
// failed context confirms that precondition first. LoadEntryPoints then has to leave the whole
// table null, and QueryExtension has to answer false without calling through it.
TEST(GLInterfaceGLESTests, NullGlueFailsTheContextAndLoadsNothing)
{
    ASSERT_FALSE(GetGLESContextGlue().CreateMasterContextGLES(3));
    GLInterfaceGLES api;
    api.LoadEntryPoints(2);
    EXPECT_EQ(api.GetNullEntryNames().size(), static_cast<size_t>(kGLESFunctionCount));
    EXPECT_FALSE(api.QueryExtension("GL_EXT_texture_norm16"));
}

// The context is a member, so it exists before SetUp and outlives the GLInterfaceGLES objects that
// the tests create as locals. A fatal failure in SetUp makes gtest skip the test body, so no body
// runs without a valid context.
class GLInterfaceGLESRender : public testing::Test
{
protected:
    GLESRenderContext m_Context{kRenderTestSize, kRenderTestSize};
    void SetUp() override { ASSERT_TRUE(m_Context.IsValid()); }
};

TEST_F(GLInterfaceGLESRender, NoExtensionsLoadsNothingExtensionGatedAndAnswersFalse)
{
    // The driver's extensions, asked without the option.
    GLInterfaceGLES reference;
    reference.LoadEntryPoints(2);
    const std::vector<std::string> extensions = SplitWords(reference.GetExtensionString());
    // Keeps the loop below from passing on nothing: with an empty list it would check no name. The
    // next line also shows that a listed name is answered with true when the option is absent.
    ASSERT_GT(extensions.size(), 20u);
    ASSERT_TRUE(reference.QueryExtension(extensions.front().c_str()));

    // In force before the second interface loads and until the test ends, so both the loading and
    // the queries below run under the option.
    ScopedCommandLine commandLine({"player", "-no-extensions"});
    GLInterfaceGLES api;
    api.LoadEntryPoints(2);
    for (const std::string& name : extensions)
        EXPECT_FALSE(api.QueryExtension(name.c_str())) << name;
    // Entries only extensions fill stay null.
    const std::vector<std::string> nulls = api.GetNullEntryNames();
    for (const char* name : {"glMapBuffer", "glTexPageCommitment", "glBlendBarrier"})
        EXPECT_TRUE(Contains(nulls, name)) << name;
}

TEST_F(GLInterfaceGLESRender, FramesDrawUnderNoExtensionsAndForceClamped)
{
    // A new interface is loaded for each option, after the command line is set, so no entry point
    // carries over from the previous round.
    for (const char* option : {"-no-extensions", "-force-clamped"})
    {
        SCOPED_TRACE(option);
        ScopedCommandLine commandLine({"player", option});
        GLInterfaceGLES api;
        InitAndReset(api, 2);
        const uint32_t program = BuildGreenProgram(api, 2);
        ASSERT_NE(program, 0u);
        // Every call of the frame goes through GLES_CALL, which stops on a
        // null entry in this build.
        DrawLeftHalfGreen(api, program);
        EXPECT_TRUE(ShowsLeftHalfGreen(m_Context));
        // DeleteProgram takes its argument by reference and overwrites it, so the const handle is
        // copied into a variable first.
        uint32_t name = program;
        api.DeleteProgram(name);
    }
}

// At level 1 the names are searched for in one string. "GL_OES_foo" is first found at offset 0,
// inside "GL_OES_foo_extended", where the next character is "_" and not a separator. The search
// ends there, so the exact name in third place is missed. The test pins this answer down; moving
// the short name to the front of the list would change it.
TEST_F(GLInterfaceGLESRender, Level1FindsOnlyTheFirstOccurrenceOfAName)
{
    GLInterfaceGLES api;
    api.LoadEntryPoints(1);
    // Declared before the driver object that is given it, so it is destroyed after that object.
    ScriptedDriverTable table;
    table.extensions = std::vector<std::string>{"GL_OES_foo_extended", "GL_EXT_bar", "GL_OES_foo"};
    ScopedScriptedDriver driver(api, table);
    EXPECT_FALSE(api.QueryExtension("GL_OES_foo")) << "first found as the prefix of a longer name";
    EXPECT_TRUE(api.QueryExtension("GL_EXT_bar"));
    EXPECT_TRUE(api.QueryExtension("GL_OES_foo_extended"));
    EXPECT_EQ(api.GetExtensionString(), "GL_OES_foo_extended GL_EXT_bar GL_OES_foo");
    // Changing the level on the loaded interface is enough to switch both QueryExtension and
    // GetExtensionString to the list form; nothing is loaded again.
    api.apiLevel = 2; // the list form compares names exactly
    EXPECT_TRUE(api.QueryExtension("GL_OES_foo"));
    EXPECT_FALSE(api.QueryExtension("GL_OES"));
    // The list form puts a space in front of each name, hence the leading one. Callers that split
    // this string have to tolerate an empty start.
    EXPECT_EQ(api.GetExtensionString(), " GL_OES_foo_extended GL_EXT_bar GL_OES_foo");
}

namespace
{
// An entry point is a plain function pointer and cannot carry state, so the recorded mode and the
// driver's function live in statics.
GLenum s_LastDrawMode = 0;
PFNGLDRAWARRAYSPROC s_DriverDrawArrays = nullptr;
// Forwards to the driver after noting the mode, so drawing still happens. The driver's pointer has
// to be saved before this function takes its place in the table; saved afterwards it would point
// here, and the call would recurse without end.
void GL_APIENTRY RecordDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    s_LastDrawMode = mode;
    s_DriverDrawArrays(mode, first, count);
}
} // namespace

// Goes through the whole path of a tessellated draw: compile four stages, link, bind with the
// tessellation flag, then ask for triangles and look at the pixels. The interface has to turn the
// topology into GL_PATCHES by itself.
TEST_F(GLInterfaceGLESRender, TessellationProgramsDrawPatches)
{
    GLInterfaceGLES api;
    InitAndReset(api, 2);
    // A driver without tessellation fails the test here instead of skipping it.
    ASSERT_TRUE(GetGraphicsCaps().hasTessellation);
    const char* vertexText = "#version 320 es\n"
                             "layout(location = 0) in vec2 position;\n"
                             "void main() { gl_Position = vec4(position, 0.0, 1.0); }\n";
    // With inner and outer levels of 1 each patch produces exactly one triangle, so the picture
    // depends on the three control points alone.
    const char* controlText = "#version 320 es\n"
                              "layout(vertices = 3) out;\n"
                              "void main() {\n"
                              "  gl_out[gl_InvocationID].gl_Position = gl_in[gl_InvocationID].gl_Position;\n"
                              "  gl_TessLevelInner[0] = 1.0;\n"
                              "  gl_TessLevelOuter[0] = 1.0; gl_TessLevelOuter[1] = 1.0; gl_TessLevelOuter[2] = 1.0;\n"
                              "}\n";
    // Weights the three corners by the barycentric coordinate. At the corner (1, 0, 0) the result
    // is gl_in[0] itself, so the generated triangle equals the input triangle.
    const char* evaluationText = "#version 320 es\n"
                                 "layout(triangles) in;\n"
                                 "void main() {\n"
                                 "  gl_Position = gl_TessCoord.x * gl_in[0].gl_Position +\n"
                                 "                gl_TessCoord.y * gl_in[1].gl_Position +\n"
                                 "                gl_TessCoord.z * gl_in[2].gl_Position;\n"
                                 "}\n";
    const char* fragmentText = "#version 320 es\n"
                               "precision mediump float;\n"
                               "out vec4 color;\n"
                               "void main() { color = vec4(0.0, 1.0, 0.0, 1.0); }\n";
    uint32_t stages[4] = {api.CreateShader(kGLESVertexShader, vertexText),
                          api.CreateShader(kGLESTessControlShader, controlText),
                          api.CreateShader(kGLESTessEvaluationShader, evaluationText),
                          api.CreateShader(kGLESFragmentShader, fragmentText)};
    // Iterates by reference because CheckShader may overwrite the handle: it becomes kGLESStale
    // when the compilation failed.
    for (uint32_t& stage : stages)
        ASSERT_TRUE(api.CheckShader(stage));
    // The arguments follow the pipeline order: vertex, control, evaluation, geometry, fragment. A
    // 0 stands for a stage that is not used, here geometry.
    uint32_t program = api.CreateProgram(stages[0], stages[1], stages[2], 0, stages[3]);
    api.LinkProgram(program);
    ASSERT_TRUE(api.CheckProgram(program));

    // Two patches of three vertices over the left half. Asked as triangles:
    // with tessellation stages GL accepts only patches, so a draw with the
    // topology itself would draw nothing.
    const float vertices[12] = {-1, -1, -1, 1, 0, -1, 0, -1, -1, 1, 0, 1};
    GLuint buffer = 0;
    GLES_CALL(api, glGenBuffers)(1, &buffer);
    // BindBuffer returns the GL target it bound to. The upload uses that value, so it reaches the
    // same binding whichever target was chosen.
    const uint32_t target = api.BindBuffer(buffer, kGLESArrayBuffer);
    GLES_CALL(api, glBufferData)(target, sizeof(vertices), vertices, GL_STATIC_DRAW);
    api.Clear(GL_COLOR_BUFFER_BIT, 1, 0, 0, 1, 0, 1);
    api.SetCullMode(0);
    // Has to agree with "vertices = 3" in the control shader. The six vertices drawn below then
    // make two patches.
    api.SetPatchVertices(3);
    // The 1 marks the program as tessellated, which makes later draws use patches. The programs
    // without tessellation stages are bound with 0 when they are drawn.
    api.BindProgram(program, 1);
    // Two floats per vertex and a stride of 8 bytes split the 12 floats into six positions.
    api.SetVertexAttrib(0, buffer, kGLESAttribFloat, 2, 0, 2 * sizeof(float), 0);
    GLES_CALL(api, glViewport)(0, 0, kRenderTestSize, kRenderTestSize);
    api.DrawArrays(kPrimitiveTriangles, 0, 6, 1);
    // Tells a draw that GL rejected from one that ran but put its pixels in the wrong place.
    EXPECT_EQ(GLES_CALL(api, glGetError)(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(ShowsLeftHalfGreen(m_Context));

    for (uint32_t& stage : stages)
        api.DeleteShader(stage);
    api.DeleteProgram(program);
    GLES_CALL(api, glDeleteBuffers)(1, &buffer);
}

// Checks the fallback in two ways. The counters show which entry point was called, and the pixels
// show that the offset was not applied by other means, such as a shifted attribute pointer.
TEST_F(GLInterfaceGLESRender, DrawElementsWithoutBaseVertexSupportIgnoresTheBaseVertex)
{
    GLInterfaceGLES api;
    InitAndReset(api, 2);
    const uint32_t program = BuildGreenProgram(api, 2);
    ASSERT_NE(program, 0u);
    // Changed after InitAndReset, so the draw below sees this value and not one set during
    // initialisation.
    GetGraphicsCaps().hasBaseVertex = false;

    // Vertices 0-3 cover the left half; 4-7 the whole target. With base
    // vertex 4 applied the whole target would turn green.
    const float vertices[16] = {-1, -1, -1, 1, 0, -1, 0, 1, -1, -1, -1, 1, 1, -1, 1, 1};
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    GLuint buffers[2] = {};
    GLES_CALL(api, glGenBuffers)(2, buffers);
    // Filling the vertex buffer through the copy target leaves the array and element bindings
    // alone. The buffer becomes a vertex source only when its name is passed to SetVertexAttrib.
    GLES_CALL(api, glBindBuffer)(GL_COPY_WRITE_BUFFER, buffers[0]);
    GLES_CALL(api, glBufferData)(GL_COPY_WRITE_BUFFER, sizeof(vertices), vertices, GL_STATIC_DRAW);
    // Bound through the interface, not directly, so that its own view of the element buffer and
    // the driver's agree when DrawElements runs.
    api.BindElementArrayBuffer(buffers[1]);
    GLES_CALL(api, glBufferData)(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
    api.Clear(GL_COLOR_BUFFER_BIT, 1, 0, 0, 1, 0, 1);
    api.BindProgram(program, 0);
    api.SetVertexAttrib(0, buffers[0], kGLESAttribFloat, 2, 0, 2 * sizeof(float), 0);
    GLES_CALL(api, glViewport)(0, 0, kRenderTestSize, kRenderTestSize);
    {
        // The inner block limits the counting to the single draw; reading back and deleting the
        // buffers come after it.
        CountingEntryTable counting(api);
        // Six indices from offset 0, base vertex 4, one instance. Index 0 has to fetch vertex 0;
        // with the base applied it would fetch vertex 4.
        api.DrawElements(kPrimitiveTriangles, 0, 6, 4, 1);
        EXPECT_EQ(counting.Count("glDrawElements"), 1);
        EXPECT_EQ(counting.Count("glDrawElementsBaseVertex"), 0);
    }
    EXPECT_TRUE(ShowsLeftHalfGreen(m_Context));
    GLES_CALL(api, glDeleteBuffers)(2, buffers);
}

TEST_F(GLInterfaceGLESRender, ClearWithMaskZeroMakesNoCallAndAColourClearFills)
{
    GLInterfaceGLES api;
    InitAndReset(api, 2);
    {
        CountingEntryTable counting(api);
        api.Clear(0, 0, 1, 0, 1, 0, 1);
        // The total covers the calls that set clear values as well as glClear, so an empty mask
        // must return before touching any state.
        EXPECT_EQ(counting.Total(), 0) << counting.Describe();
        api.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, 0, 0, 1, 1, 0, 1);
        // OpenGL ES has the float form of this call; the double form belongs to desktop GL.
        // Exactly one of the two may be used per clear.
        EXPECT_EQ(counting.Count("glClearDepthf"), 1);
        EXPECT_EQ(counting.Count("glClearDepth"), 0);
        EXPECT_EQ(counting.Count("glClear"), 1);
    }
    EXPECT_TRUE(ComparePixels(m_Context.ReadBackBuffer(), kRenderTestSize, kRenderTestSize,
                              [](int32_t, int32_t) { return RGBA8{0, 0, 255, 255}; }, 0, 0.0));
}

// GL only flags a program for deletion while it is current. For the driver to report program 0,
// DeleteProgram has to unbind it as well, not just delete it.
TEST_F(GLInterfaceGLESRender, DeletingTheCurrentProgramLeavesProgramZeroBound)
{
    GLInterfaceGLES api;
    InitAndReset(api, 2);
    uint32_t program = BuildGreenProgram(api, 2);
    ASSERT_NE(program, 0u);
    api.BindProgram(program, 1);
    api.DeleteProgram(program);
    EXPECT_EQ(program, kGLESStale);
    // Reads the interface's own record, while the next line asks the driver. Both have to change
    // together, or a later bind could be judged against an old value.
    EXPECT_EQ(api.GetBoundProgram(), 0u);
    EXPECT_EQ(api.GetInteger(GL_CURRENT_PROGRAM), 0);
    // The tessellation flag went with it: draws use the topology again.
    s_DriverDrawArrays = api.m_Functions.glDrawArrays;
    api.m_Functions.glDrawArrays = RecordDrawArrays;
    api.DrawArrays(kPrimitivePoints, 0, 1, 1);
    EXPECT_EQ(s_LastDrawMode, static_cast<GLenum>(GL_POINTS));
    // A variable is needed because the parameter is a reference. The value must still be 0
    // afterwards, not kGLESStale.
    uint32_t none = 0;
    api.DeleteProgram(none); // 0 and -1 are left alone
    EXPECT_EQ(none, 0u);
}

// The whole console output is compared, so order and wording are fixed. The driver's info log is
// not among the expected lines, which keeps the list independent of the driver's wording.
TEST_F(GLInterfaceGLESRender, ACompileFailurePrintsTheSourceAndTheStage)
{
    GLInterfaceGLES api;
    InitAndReset(api, 2);
    ConsoleCapture console;
    // Mixes both line endings and contains an empty line. In the expected output the carriage
    // returns and the empty line are gone, while the indent before "oops;" stays.
    uint32_t shader = api.CreateShader(kGLESFragmentShader, "#version 300 es\r\n\r\nvoid main() {\n  oops;\n}\n");
    EXPECT_FALSE(api.CheckShader(shader));
    EXPECT_EQ(shader, kGLESStale);
    const std::vector<std::string> expected = {"-------- Shader compilation failed", "#version 300 es",
                                               "void main() {",       "  oops;",
                                               "}",                   "-------- failed compiling:",
                                               "fragment evaluation shader"};
    EXPECT_EQ(console.Lines(), expected);
}

namespace
{
// Have to be filled from the function table before the two replacements below are installed, since
// these forward to them.
PFNGLGETSHADERIVPROC s_DriverGetShaderiv = nullptr;
PFNGLGETPROGRAMIVPROC s_DriverGetProgramiv = nullptr;
// A driver that gives no info logs.
void GL_APIENTRY NoShaderLog(GLuint shader, GLenum name, GLint* value)
{
    // Asks the driver first and then replaces only the log length. Other queries pass through
    // unchanged, so the compile status is still the driver's real answer.
    s_DriverGetShaderiv(shader, name, value);
    if (name == GL_INFO_LOG_LENGTH)
        *value = 0;
}
// The same for programs: the link status stays real and only the log length reads 0.
void GL_APIENTRY NoProgramLog(GLuint program, GLenum name, GLint* value)
{
    s_DriverGetProgramiv(program, name, value);
    if (name == GL_INFO_LOG_LENGTH)
        *value = 0;
}
} // namespace

// Produces one compile failure and one link failure under the replaced queries. Each must leave
// exactly one message, and the successful vertex shader between them must add none.
TEST_F(GLInterfaceGLESRender, FailuresWithoutInfoLogsSaySo)
{
    GLInterfaceGLES api;
    InitAndReset(api, 2);
    s_DriverGetShaderiv = api.m_Functions.glGetShaderiv;
    s_DriverGetProgramiv = api.m_Functions.glGetProgramiv;
    api.m_Functions.glGetShaderiv = NoShaderLog;
    api.m_Functions.glGetProgramiv = NoProgramLog;
    ConsoleCapture console;
    LogCapture log;

    uint32_t shader = api.CreateShader(kGLESVertexShader, "#version 300 es\nnot glsl\n");
    EXPECT_FALSE(api.CheckShader(shader));
    EXPECT_EQ(shader, kGLESStale);

    // Has to compile, so that the failure further down can come only from the link.
    uint32_t vertex = api.CreateShader(kGLESVertexShader, "#version 300 es\nvoid main() { gl_Position = vec4(0.0); }\n");
    ASSERT_TRUE(api.CheckShader(vertex));
    uint32_t program = api.CreateProgram(vertex, 0, 0, 0, 0); // no fragment stage: the link fails
    api.LinkProgram(program);
    EXPECT_FALSE(api.CheckProgram(program));
    EXPECT_EQ(program, kGLESStale);
    api.DeleteShader(vertex);

    const std::vector<LogCapture::Entry> entries = log.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].m_Message, "GLSL compilation failed, no infolog provided");
    EXPECT_EQ(entries[1].m_Message, "-------- GLSL link failed, no info log provided.");
}

// The program is bound between linking and checking, so it is the current one when CheckProgram
// finds the failure. That forces the check to reset the bound program as well as report the log.
TEST_F(GLInterfaceGLESRender, ALinkFailureLogsTheInfoLog)
{
    GLInterfaceGLES api;
    InitAndReset(api, 2);
    ConsoleCapture console;
    LogCapture log;
    uint32_t vertex = api.CreateShader(kGLESVertexShader, "#version 300 es\nvoid main() { gl_Position = vec4(0.0); }\n");
    ASSERT_TRUE(api.CheckShader(vertex));
    uint32_t program = api.CreateProgram(vertex, 0, 0, 0, 0);
    api.LinkProgram(program);
    api.BindProgram(program, 0);
    EXPECT_FALSE(api.CheckProgram(program));
    EXPECT_EQ(api.GetBoundProgram(), 0u) << "a failed program that was current is unbound";
    const std::vector<LogCapture::Entry> entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    const std::string& message = entries[0].m_Message;
    // A reverse search limited to position 0 can match only at the start, so this is a prefix
    // test.
    EXPECT_EQ(message.rfind("-------- GLSL link error: ", 0), 0u) << message;
    // The compared string is the message with an empty log. Being longer proves that driver text
    // stands in between, without fixing what it says.
    EXPECT_GT(message.size(), std::string("-------- GLSL link error: \n\n").size());
    EXPECT_EQ(message.substr(message.size() - 2), "\n\n");
    api.DeleteShader(vertex);
}

// The sink is set through the fixture's glue but the frame is presented through the global
// accessor. The count of 1 and the sink's pixels show that both lead to the same glue.
TEST_F(GLInterfaceGLESRender, PresentHandsTheFrameToTheSink)
{
    struct Sink final : GLESFrameSink
    {
        void OnFramePresented(int32_t width, int32_t height) override
        {
            m_Width = width;
            // Copies the pixels while the callback runs, so the comparison later works on the
            // frame as it was at presentation.
            m_Pixels = m_Context->ReadBackBuffer();
        }
        // A local struct cannot reach the members of the enclosing test, so it needs its own
        // pointer to the context.
        GLESRenderContext* m_Context = nullptr;
        int32_t m_Width = 0;
        std::vector<uint8_t> m_Pixels;
    } sink;
    sink.m_Context = &m_Context;
    GLInterfaceGLES api;
    InitAndReset(api, 2);
    api.Clear(GL_COLOR_BUFFER_BIT, 0, 1, 0, 1, 0, 1);
    m_Context.Glue().SetFrameSink(&sink);
    GetGLESContextGlue().PresentFrameGLES();
    EXPECT_EQ(m_Context.Glue().GetPresentedFrameCount(), 1);
    EXPECT_EQ(sink.m_Width, kRenderTestSize);
    EXPECT_TRUE(ComparePixels(sink.m_Pixels, kRenderTestSize, kRenderTestSize,
                              [](int32_t, int32_t) { return kRenderGreen; }, 0, 0.0));
    // The glue answers the current, master and main contexts as one.
    EXPECT_NE(GetGLESContextGlue().GetCurrentContextGLES(), nullptr);
    EXPECT_EQ(GetGLESContextGlue().GetMainContextGLES(), GetGLESContextGlue().GetCurrentContextGLES());
    // Comes after the pixel checks because no context is current from here on.
    // ActivateMainContextGLES makes the master context current again before the fixture is torn
    // down.
    GetGLESContextGlue().ClearCurrentContextGLES();
    EXPECT_EQ(GetGLESContextGlue().GetCurrentContextGLES(), nullptr);
    EXPECT_EQ(GetGLESContextGlue().ActivateMainContextGLES(), 1);
    EXPECT_EQ(GetGLESContextGlue().GetCurrentContextGLES(), GetGLESContextGlue().GetMasterContextGLES());
}
} // namespace Nuvra

namespace Nuvra
{
TEST_F(GLInterfaceGLESRender, DebugOutputPrintsDriverMessages)
{
    GLInterfaceGLES api;
    InitAndReset(api, 2);
    // The detection leaves debug output off; a build that wants it sets both words.
    GraphicsCaps& caps = GetGraphicsCaps();
    // Set after InitAndReset, whose detection would leave them off, and before SetupDebugOutput,
    // which is to see them.
    caps.hasDebugOutput = true;
    caps.hasKHRDebug = true;
    ConsoleCapture console;
    api.SetupDebugOutput();
    GLES_CALL(api, glEnable)(0xFFFF); // not a capability: the driver reports an error
    // The capabilities are global, so both are switched off again for later tests. This happens
    // before the first expectation, so a failed check cannot skip it.
    caps.hasDebugOutput = false;
    caps.hasKHRDebug = false;
    // Read soon after the faulty call, so the driver's message has to have arrived by now.
    const std::string text = console.Text();
    EXPECT_EQ(text.rfind("OPENGL DEBUG: OpenGL: error(high) ", 0), 0u) << text;
    // The suffix holds an empty text, the number 0 and another empty text.
    EXPECT_NE(text.find(" (:0, )\n"), std::string::npos) << "the call-site record stays zero-filled: " << text;
    // Reporting the message must not consume the error: it is still there for the next glGetError.
    EXPECT_EQ(GLES_CALL(api, glGetError)(), static_cast<GLenum>(GL_INVALID_ENUM));
}

// Builds its own glue instead of using the fixture, because creation is meant to fail. A failure
// must leave no half-made context behind and log one message naming the EGL call.
TEST(EGLContextGlueRender, AnImpossibleSurfaceIsAFailedContextNotACrash)
{
    // Set before the context is created, since Mesa looks at the variable when it chooses a
    // driver. It stays set for the rest of the process.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    EGLContextGlue glue(-4, -4);
    LogCapture log;
    EXPECT_FALSE(glue.CreateMasterContextGLES(3));
    EXPECT_EQ(glue.GetMasterContextGLES(), nullptr);
    EXPECT_EQ(glue.GetCurrentContextGLES(), nullptr);
    const std::vector<LogCapture::Entry> entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].m_Message.rfind("OpenGL ES context: eglCreatePbufferSurface failed", 0), 0u)
        << entries[0].m_Message;
    glue.PresentFrameGLES(); // nothing to present: no effect
    EXPECT_EQ(glue.GetPresentedFrameCount(), 0);
}
} // namespace Nuvra

namespace Nuvra
{
TEST_F(GLInterfaceGLESRender, ObjectLabelsRoundTripThroughTheDriver)
{
    GLInterfaceGLES api;
    InitAndReset(api, 2);
    ASSERT_TRUE(GetGraphicsCaps().hasObjectLabels) << "llvmpipe lists GL_EXT_debug_label";
    // Label support without KHR_debug means the round trip goes by way of the EXT_debug_label
    // functions.
    ASSERT_FALSE(GetGraphicsCaps().hasKHRDebug);
    GLuint buffer = 0;
    GLES_CALL(api, glGenBuffers)(1, &buffer);
    api.BindBuffer(buffer, kGLESArrayBuffer); // a buffer object exists once bound
    api.SetObjectLabel(kGLESLabelBuffer, buffer, 8, "vertices");
    char text[32] = {};
    int32_t length = 0;
    api.GetObjectLabel(kGLESLabelBuffer, buffer, sizeof(text), &length, text);
    // The reported length leaves out the terminator: "vertices" has 8 characters, and the buffer
    // holds 9 bytes of text.
    EXPECT_EQ(length, 8);
    EXPECT_STREQ(text, "vertices");
    EXPECT_EQ(GLES_CALL(api, glGetError)(), static_cast<GLenum>(GL_NO_ERROR));
    GLES_CALL(api, glDeleteBuffers)(1, &buffer);
}

TEST_F(GLInterfaceGLESRender, FramebufferBitsOfTheBackBuffer)
{
    GLInterfaceGLES api;
    InitAndReset(api, 2);
    GetGraphicsCaps().hasStencil = true;
    // Left uninitialised, so the comparison holds only if the call writes all ten entries,
    // including the zeros.
    int32_t bits[10];
    api.GetFramebufferBits(bits);
    const int32_t expected[10] = {8, 8, 8, 8, 24, 8, 0, 0, 0, 0};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(bits[i], expected[i]) << i;
    // The array still holds 8 in entry 5 from the first call. The second call therefore has to
    // store a 0 there; skipping the entry would fail.
    GetGraphicsCaps().hasStencil = false;
    api.GetFramebufferBits(bits);
    EXPECT_EQ(bits[5], 0) << "stencil bits are asked only with stencil";
}

// The flag counts during InitAndReset, so it is set before and cleared right after, which also
// keeps it from later tests. The restoring behaviour below continues with the flag off.
TEST_F(GLInterfaceGLESRender, TheArrayBufferRebindWrapperRestoresTheArrayBinding)
{
    GetGraphicsCaps().rebindArrayBufferQuirk = true;
    GLInterfaceGLES api;
    InitAndReset(api, 2);
    GetGraphicsCaps().rebindArrayBufferQuirk = false;
    GLuint buffers[2] = {};
    GLES_CALL(api, glGenBuffers)(2, buffers);
    // Binds the buffer, then 0, then the buffer again, so the value to restore is the one from the
    // last bind and not the 0 in between.
    GLES_CALL(api, glBindBuffer)(GL_ARRAY_BUFFER, buffers[0]);
    GLES_CALL(api, glBindBuffer)(GL_ARRAY_BUFFER, 0);
    GLES_CALL(api, glBindBuffer)(GL_ARRAY_BUFFER, buffers[0]);
    api.BindElementArrayBuffer(buffers[1]);
    // Asks the driver, not a cached value: binding the element buffer must leave buffers[0] on the
    // array target.
    EXPECT_EQ(api.GetInteger(GL_ARRAY_BUFFER_BINDING), static_cast<int32_t>(buffers[0]));
    EXPECT_EQ(api.GetInteger(GL_ELEMENT_ARRAY_BUFFER_BINDING), static_cast<int32_t>(buffers[1]));
    // ResetState forgets the remembered buffer.
    api.ResetState(GetGLESContextGlue().GetCurrentContextGLES());
    api.BindElementArrayBuffer(buffers[1]);
    // If the remembered buffer had survived the reset, this bind would have brought buffers[0]
    // back to the array target.
    EXPECT_EQ(api.GetInteger(GL_ARRAY_BUFFER_BINDING), 0);
    GLES_CALL(api, glDeleteBuffers)(2, buffers);
}
} // namespace Nuvra
