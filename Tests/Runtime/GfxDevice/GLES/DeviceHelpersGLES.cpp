/*
 * Brings up a complete OpenGL ES device for a test and supplies what is needed to draw with it.
 * ScopedDeviceGLES installs a fixed rendering API source, registers the device factory and lets
 * graphics start-up create the device; its destructor undoes this in reverse. The program texts go
 * through CreateTestProgram and ApplyProgram, which pack property values and make the program
 * current, and TestMesh then draws vertices laid out as TestVertexLayout says. Programs and meshes
 * hold objects of the device, so they must be gone before it is destroyed.
 */
#include "Tests/Runtime/GfxDevice/GLES/DeviceHelpersGLES.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsServices.h"
#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Shaders/GpuProgramTypes.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace Nuvra
{
// The flag lasts for the whole process, so later calls return at once. Both sets of classes are
// registered before InitializeClasses runs over the registry, and the manager table's class IDs
// are set up after that.
void RegisterGraphicsTestClassesOnce()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterEngineClasses();
    RegisterGraphicsClasses();
    GetClassRegistry().InitializeClasses();
    InitializeManagerTableClassIDs();
}

ScopedDeviceGLES::ScopedDeviceGLES(int32_t renderingAPI) : m_Source(renderingAPI)
{
    // The registry is global and the destructor leaves it in place, so a second device in the same
    // process finds it already there.
    if (!IsShaderPropertyRegistryCreated())
        CreateShaderPropertyRegistry();
    BuildBuiltinParamTables();
    // Must come before CreateGraphicsDevice, which is to find the fixed API when it chooses a
    // device. The former source is kept for the destructor.
    m_PreviousSource = SetRenderingAPISource(&m_Source);
    RegisterGfxDeviceGLES();
    m_Device = CreateGraphicsDevice(0);
}

ScopedDeviceGLES::~ScopedDeviceGLES()
{
    // The device goes first, while its source is still installed. The source must then be
    // replaced, as the global pointer would otherwise outlive m_Source, which is a member of this
    // object.
    Destroy();
    SetRenderingAPISource(m_PreviousSource);
}

// May be called early by a test and again by the destructor: m_Device is null after the first time
// and the second call returns at once.
void ScopedDeviceGLES::Destroy()
{
    if (m_Device == nullptr)
        return;
    // Render textures give their surfaces back while the device exists.
    if (HasGfxDevice() && &GetGfxDevice() == m_Device)
        GetRenderTextureStartup().ReleaseBeforeDeviceDestroyed();
    // The current-device pointer is cleared before the delete so that nothing can reach a
    // destroyed device through it. If another device has become current in the meantime, it is
    // left alone.
    if (HasGfxDevice() && &GetGfxDevice() == m_Device)
        SetGfxDevice(nullptr);
    NUVRA_DELETE(m_Device, kMemGfxDevice);
    m_Device = nullptr;
}

int32_t ProgramTypeForLevel(int32_t level)
{
    // Only level 1 is ES 2.0 and every other value counts as ES 3, the same split as in the
    // program texts, so a text and a type made for one level match.
    return level == 1 ? kGpuProgramGLES : kGpuProgramGLES3;
}

// Both stages share one string, divided by the VERTEX and FRAGMENT macros, so each stage is
// compiled with just its own macro defined. The colour goes from the vertex through a varying to
// the target unchanged, which lets tests compare pixels with vertex colours.
std::string VertexColorProgramText(int32_t level)
{
    if (level == 1)
        return "#ifdef VERTEX\n"
               "attribute vec4 _glesVertex;\n"
               "attribute vec4 _glesColor;\n"
               "uniform highp mat4 glstate_matrix_mvp;\n"
               "varying lowp vec4 xlv_COLOR;\n"
               "void main() { xlv_COLOR = _glesColor; gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
               "#endif\n"
               "#ifdef FRAGMENT\n"
               "varying lowp vec4 xlv_COLOR;\n"
               "void main() { gl_FragData[0] = xlv_COLOR; }\n"
               "#endif\n";
    // GLSL ES 3.00 demands the version directive on the first line, so nothing may be put before
    // it, not even the macro that selects the stage.
    return "#version 300 es\n"
           "#ifdef VERTEX\n"
           "in highp vec4 in_POSITION0;\n"
           "in lowp vec4 in_COLOR0;\n"
           "uniform highp mat4 glstate_matrix_mvp;\n"
           "out lowp vec4 vs_COLOR0;\n"
           "void main() { vs_COLOR0 = in_COLOR0; gl_Position = glstate_matrix_mvp * in_POSITION0; }\n"
           "#endif\n"
           "#ifdef FRAGMENT\n"
           "in lowp vec4 vs_COLOR0;\n"
           "layout(location = 0) out mediump vec4 SV_Target0;\n"
           "void main() { SV_Target0 = vs_COLOR0; }\n"
           "#endif\n";
}

// Samples _MainTex at the vertex's texture coordinate and ignores its colour. The attribute is a
// vec4 while TestVertexLayout supplies two components; OpenGL ES fills in the others and only xy
// is used.
std::string TexturedProgramText(int32_t level)
{
    if (level == 1)
        return "#ifdef VERTEX\n"
               "attribute vec4 _glesVertex;\n"
               "attribute vec4 _glesMultiTexCoord0;\n"
               "uniform highp mat4 glstate_matrix_mvp;\n"
               "varying highp vec2 xlv_TEXCOORD0;\n"
               "void main() { xlv_TEXCOORD0 = _glesMultiTexCoord0.xy; gl_Position = glstate_matrix_mvp * "
               "_glesVertex; }\n"
               "#endif\n"
               "#ifdef FRAGMENT\n"
               "uniform sampler2D _MainTex;\n"
               "varying highp vec2 xlv_TEXCOORD0;\n"
               "void main() { gl_FragData[0] = texture2D(_MainTex, xlv_TEXCOORD0); }\n"
               "#endif\n";
    return "#version 300 es\n"
           "#ifdef VERTEX\n"
           "in highp vec4 in_POSITION0;\n"
           "in highp vec4 in_TEXCOORD0;\n"
           "uniform highp mat4 glstate_matrix_mvp;\n"
           "out highp vec2 vs_TEXCOORD0;\n"
           "void main() { vs_TEXCOORD0 = in_TEXCOORD0.xy; gl_Position = glstate_matrix_mvp * in_POSITION0; }\n"
           "#endif\n"
           "#ifdef FRAGMENT\n"
           "uniform lowp sampler2D _MainTex;\n"
           "in highp vec2 vs_TEXCOORD0;\n"
           "layout(location = 0) out mediump vec4 SV_Target0;\n"
           "void main() { SV_Target0 = texture(_MainTex, vs_TEXCOORD0); }\n"
           "#endif\n";
}

// Position is the one vertex input; the colour comes from the uniform _Color, so a test sets it
// through the property sheet given to ApplyProgram.
std::string ColorUniformProgramText(int32_t level)
{
    if (level == 1)
        return "#ifdef VERTEX\n"
               "attribute vec4 _glesVertex;\n"
               "uniform highp mat4 glstate_matrix_mvp;\n"
               "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
               "#endif\n"
               "#ifdef FRAGMENT\n"
               "uniform lowp vec4 _Color;\n"
               "void main() { gl_FragData[0] = _Color; }\n"
               "#endif\n";
    return "#version 300 es\n"
           "#ifdef VERTEX\n"
           "in highp vec4 in_POSITION0;\n"
           "uniform highp mat4 glstate_matrix_mvp;\n"
           "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n"
           "#endif\n"
           "#ifdef FRAGMENT\n"
           "uniform lowp vec4 _Color;\n"
           "layout(location = 0) out mediump vec4 SV_Target0;\n"
           "void main() { SV_Target0 = _Color; }\n"
           "#endif\n";
}

// The result may hold a null program when creation fails, so callers check it before use. It lives
// on the heap because TestProgram cannot be copied and owns the program it deletes.
std::unique_ptr<TestProgram> CreateTestProgram(GfxDevice& device, int32_t type, const std::string& text)
{
    auto result = std::make_unique<TestProgram>();
    result->program = device.CreateGpuProgram(type, text.data(), text.size(), &result->output);
    return result;
}

void ApplyProgram(GfxDevice& device, TestProgram& program, const ShaderPropertySheet& sheet)
{
    std::vector<uint8_t> values;
    // Packs the sheet's values into one byte block in the layout that the program's parameters
    // describe. The vector must stay alive until the device call below has returned, since only
    // its address is passed.
    program.output.m_Parameters.PrepareValues(&sheet, nullptr, values, 0, nullptr, nullptr);
    // One program serves all stages: it goes into slot 0 and the remaining slots are null by
    // initialization. The parameter and value arrays follow the same indexing.
    GpuProgram* programs[kShaderStageCount] = {program.program};
    const GpuProgramParameters* parameters[kShaderStageCount] = {&program.output.m_Parameters};
    const uint8_t* buffers[kShaderStageCount] = {values.data()};
    // As a pass is applied: a threadable device takes the packed values
    // itself, any other (a device client) through its main-thread entry.
    if (GfxThreadableDevice* threadable = device.GetThreadableDevice())
        threadable->SetShadersThreadable(programs, parameters, buffers);
    else
        device.SetShadersMainThread(programs, parameters, buffers);
}

// The offsets must match TestVertex: three floats end at byte 12, four colour bytes at 16 and two
// floats at 24, the stride. Channels not set here stay zeroed.
VertexChannelsLayout TestVertexLayout()
{
    VertexChannelsLayout layout{};
    layout.m_Channels[0] = ChannelInfo{0, 0, 0, 3};  // position
    layout.m_Channels[2] = ChannelInfo{0, 12, 2, 4}; // colour
    layout.m_Channels[3] = ChannelInfo{0, 16, 0, 2}; // texture coordinate 0
    return layout;
}

TestMesh::TestMesh(GfxDevice& device, const std::vector<TestVertex>& vertices, const std::vector<uint16_t>& indices)
    : m_Device(device), m_IndexCount(static_cast<uint32_t>(indices.size()))
{
    m_Vertices = device.CreateVertexBuffer();
    m_Indices = device.CreateIndexBuffer();
    // The device is given both the element count and the size in bytes; a quad is 4 vertices and 4
    // * 24 = 96 bytes.
    device.UpdateBuffer(m_Vertices, 0, static_cast<int32_t>(vertices.size()),
                        static_cast<uint32_t>(vertices.size() * sizeof(TestVertex)), vertices.data(), 0);
    device.UpdateBuffer(m_Indices, 0, static_cast<int32_t>(indices.size()),
                        static_cast<uint32_t>(indices.size() * sizeof(uint16_t)), indices.data(), 0);
    m_Declaration = device.GetVertexDeclaration(TestVertexLayout());
}

// Only the two buffers are given back. The declaration was obtained from the device by layout and
// is not this mesh's to delete. The device is held by reference and must still exist here.
TestMesh::~TestMesh()
{
    m_Device.DeleteBuffer(m_Vertices);
    m_Device.DeleteBuffer(m_Indices);
}

// Draws one range over all indices from a single stream, whose stride is the size of TestVertex,
// with the declaration made in the constructor.
void TestMesh::Draw(int32_t topology)
{
    const VertexStreamSource stream{m_Vertices, sizeof(TestVertex)};
    DrawBuffersRange range;
    range.m_Topology = static_cast<GfxPrimitiveType>(topology);
    range.m_IndexCount = m_IndexCount;
    range.m_VertexCount = 4;
    m_Device.DrawBuffers(m_Indices, &stream, 1, &range, 1, m_Declaration, 0);
}

// The corners go around the quad: (x0, y0), (x1, y0), (x1, y1), (x0, y1). QuadIndices depends on
// this order. Texture coordinates run from 0 to uvScale, so a scale of 2 reaches past the
// texture's edge and exercises the wrap mode.
std::vector<TestVertex> Quad(float x0, float y0, float x1, float y1, float z, RGBA8 color, float uvScale)
{
    return {
        {x0, y0, z, color.r, color.g, color.b, color.a, 0.0f, 0.0f},
        {x1, y0, z, color.r, color.g, color.b, color.a, uvScale, 0.0f},
        {x1, y1, z, color.r, color.g, color.b, color.a, uvScale, uvScale},
        {x0, y1, z, color.r, color.g, color.b, color.a, 0.0f, uvScale},
    };
}

std::vector<uint16_t> QuadIndices()
{
    // Two triangles that share the diagonal from corner 0 to corner 2 and wind the same way.
    return {0, 1, 2, 0, 2, 3};
}
} // namespace Nuvra
