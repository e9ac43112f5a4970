/*
 * Turns one combined shader text into a linked GL program and then feeds that program its values.
 * The constructor cuts the text into per-stage sources, compiles and links them, and asks the
 * linked program for its blocks, uniforms and samplers, which it records in the caller's
 * GpuProgramParameters. ApplyGpuProgramGLES later walks a packed byte stream whose indices refer
 * to those same parameter lists, so the stream and the lists must agree in order. Attribute
 * locations have to be chosen before linking, while reflection and sampler setup need the program
 * linked and bound. The uniform cache is sized from the finished parameters and lets SetVector
 * skip uploads of unchanged values.
 */
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"

#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GLES/ApiGLES.h"
#include "Runtime/GfxDevice/GLES/CapsGLES.h"
#include "Runtime/GfxDevice/GLES/DataBufferGLES.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/GpuProgramParameters.h"
#include "Runtime/Shaders/GpuProgramTypes.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Nuvra
{
namespace
{
// Size of the buffer that receives names from GL, terminator included; GL cuts longer names to
// fit.
constexpr int32_t kMaxUniformNameLength = 1024;
// Longer arrays are reported and clamped, so no element past index 98 gets a parameter.
constexpr int32_t kMaxUniformArraySize = 99;
// The closing newline matters: the text that follows the define must start on a line of its own.
constexpr const char* kAdrenoDefine = "#define NUVRA_ADRENO_ES3 1\n";

// Pairs a uniform name as GLSL reports it with the name under which the engine registers it. The
// match is on the whole name, so the order of rows has no effect even where one name begins with
// another.
struct BuiltinUniformName
{
    const char* glsl;
    const char* engine;
};
const BuiltinUniformName kBuiltinGLSLUniformNames[] = {
    {"gl_ProjectionMatrix", "glstate_matrix_projection"},
    {"gl_ModelViewProjectionMatrix", "glstate_matrix_mvp"},
    {"gl_ModelViewMatrixTranspose", "glstate_matrix_transpose_modelview0"},
    {"gl_ModelViewMatrixInverseTranspose", "glstate_matrix_invtrans_modelview0"},
    {"gl_ModelViewMatrix", "glstate_matrix_modelview0"},
    {"_glesLightSource[0].diffuse", "nuvra_LightColor0"},
    {"_glesLightSource[1].diffuse", "nuvra_LightColor1"},
    {"_glesLightSource[2].diffuse", "nuvra_LightColor2"},
    {"_glesLightSource[3].diffuse", "nuvra_LightColor3"},
    {"_glesLightSource[0].position", "nuvra_LightPosition0"},
    {"_glesLightSource[1].position", "nuvra_LightPosition1"},
    {"_glesLightSource[2].position", "nuvra_LightPosition2"},
    {"_glesLightSource[3].position", "nuvra_LightPosition3"},
    {"_glesLightSource[0].spotDirection", "nuvra_SpotDirection0"},
    {"_glesLightSource[1].spotDirection", "nuvra_SpotDirection1"},
    {"_glesLightSource[2].spotDirection", "nuvra_SpotDirection2"},
    {"_glesLightSource[3].spotDirection", "nuvra_SpotDirection3"},
    {"_glesLightSource[0].atten", "nuvra_LightAtten0"},
    {"_glesLightSource[1].atten", "nuvra_LightAtten1"},
    {"_glesLightSource[2].atten", "nuvra_LightAtten2"},
    {"_glesLightSource[3].atten", "nuvra_LightAtten3"},
    {"_glesLightModel.ambient", "glstate_lightmodel_ambient"},
};
// Adding or removing a row means changing this count too.
static_assert(std::size(kBuiltinGLSLUniformNames) == 22);

// The fixed attribute locations: the GLSL compiler's legacy names and the
// translated ones, the channel each feeds and the vertex component.
struct AttributeBinding
{
    const char* legacyName;
    const char* translatedName;
    const char* channelName;
    // Also the bit tested in the channel slot mask when a free place for the tangent is sought.
    int32_t component;
    int32_t location; // -1: never bound
};
// Component 3 has no location, so from the first texture coordinate on the location is the
// component minus one: TexCoord2 has component 6 and location 5. The tangent code in
// BindVertexAttributeLocations relies on the same shift.
const AttributeBinding kAttributeBindings[12] = {
    {"_glesVertex", "in_POSITION0", "Vertex", 0, 0},
    {"_glesColor", "in_COLOR0", "Color", 1, 1},
    {"_glesNormal", "in_NORMAL0", "Normal", 2, 2},
    {"_gles_unused__", "_gles_unused__", "", 3, -1},
    {"_glesMultiTexCoord0", "in_TEXCOORD0", "TexCoord", 4, 3},
    {"_glesMultiTexCoord1", "in_TEXCOORD1", "TexCoord1", 5, 4},
    {"_glesMultiTexCoord2", "in_TEXCOORD2", "TexCoord2", 6, 5},
    {"_glesMultiTexCoord3", "in_TEXCOORD3", "TexCoord3", 7, 6},
    {"_glesMultiTexCoord4", "in_TEXCOORD4", "TexCoord4", 8, 7},
    {"_glesMultiTexCoord5", "in_TEXCOORD5", "TexCoord5", 9, 8},
    {"_glesMultiTexCoord6", "in_TEXCOORD6", "TexCoord6", 10, 9},
    {"_glesMultiTexCoord7", "in_TEXCOORD7", "TexCoord7", 11, 10},
};

bool Contains(const std::string& text, const char* name)
{
    return text.find(name) != std::string::npos;
}

// Counts without overlap, since each search resumes after the previous hit: "aa" is found once in
// "aaa". The name must not be empty, or the search would stay at the same position forever.
int32_t CountOccurrences(const std::string& text, const char* name)
{
    int32_t count = 0;
    const size_t length = std::strlen(name);
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + length))
        ++count;
    return count;
}

// Text made only of blanks becomes empty, which CompileAndLink then treats as a stage that is not
// there.
void Trim(std::string& text)
{
    const char* blanks = " \n\t";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
    {
        text.clear();
        return;
    }
    const size_t last = text.find_last_not_of(blanks);
    text = text.substr(first, last - first + 1);
}

// Places the define after the leading directives, because a #version line has to stay ahead of
// everything but blanks and comments.
std::string InsertAdrenoDefine(const std::string& text)
{
    std::string head, tail;
    SplitLeadingDirectives(text, head, tail);
    return head + kAdrenoDefine + tail;
}

// Levels 1 to 4 count as ES; 0 and 5 do not, and their fragment sources go to the compiler as they
// are.
bool IsESLevel(int32_t level)
{
    return level >= 1 && level <= 4;
}

// The smaller of what the device reports and what the engine's own GLES layer allows. Locations
// run from 0 to one below this value.
int32_t AttributeLimit()
{
    return std::min(GetGraphicsCaps().maxVertexAttributes, kGLESMaxVertexAttributes);
}

// GL types of the value parameters: base type and column count.
bool GetVectorType(uint32_t type, int32_t& baseType, int32_t& columns)
{
    switch (type)
    {
    case GL_FLOAT: baseType = kShaderParamFloat; columns = 1; return true;
    case GL_FLOAT_VEC2: baseType = kShaderParamFloat; columns = 2; return true;
    case GL_FLOAT_VEC3: baseType = kShaderParamFloat; columns = 3; return true;
    case GL_FLOAT_VEC4: baseType = kShaderParamFloat; columns = 4; return true;
    case GL_INT: baseType = kShaderParamInt; columns = 1; return true;
    case GL_INT_VEC2: baseType = kShaderParamInt; columns = 2; return true;
    case GL_INT_VEC3: baseType = kShaderParamInt; columns = 3; return true;
    case GL_INT_VEC4: baseType = kShaderParamInt; columns = 4; return true;
    case GL_BOOL: baseType = kShaderParamBool; columns = 1; return true;
    case GL_BOOL_VEC2: baseType = kShaderParamBool; columns = 2; return true;
    case GL_BOOL_VEC3: baseType = kShaderParamBool; columns = 3; return true;
    case GL_BOOL_VEC4: baseType = kShaderParamBool; columns = 4; return true;
    // Unsigned values go to GL as integers, as the int ones do.
    case GL_UNSIGNED_INT: baseType = kShaderParamInt; columns = 1; return true;
    case GL_UNSIGNED_INT_VEC2: baseType = kShaderParamInt; columns = 2; return true;
    case GL_UNSIGNED_INT_VEC3: baseType = kShaderParamInt; columns = 3; return true;
    case GL_UNSIGNED_INT_VEC4: baseType = kShaderParamInt; columns = 4; return true;
    // Matrices and samplers end up here with both outputs untouched; FillProgramParameters tries
    // those types next.
    default: return false;
    }
}

// Shadow, signed and unsigned samplers share the dimension of their plain form. Types not listed,
// such as 2D array samplers, yield kTexDimNone, and the caller then gives them neither a texture
// unit nor a parameter.
int32_t GetSamplerDimension(uint32_t type)
{
    switch (type)
    {
    case GL_SAMPLER_2D:
    case GL_SAMPLER_2D_SHADOW:
    case GL_INT_SAMPLER_2D:
    case GL_UNSIGNED_INT_SAMPLER_2D:
        return kTexDim2D;
    case GL_SAMPLER_CUBE:
    case GL_SAMPLER_CUBE_SHADOW:
    case GL_INT_SAMPLER_CUBE:
    case GL_UNSIGNED_INT_SAMPLER_CUBE:
        return kTexDimCube;
    case GL_SAMPLER_3D:
    case GL_INT_SAMPLER_3D:
    case GL_UNSIGNED_INT_SAMPLER_3D:
        return kTexDim3D;
    default:
        return kTexDimNone;
    }
}
} // namespace

// Returns null when the GLSL name should be kept. The result points either to a table literal or
// into the name passed in, so in the second case it lives only as long as that name; the caller
// here copies it into a string at once.
const char* LookupBuiltinGLSLUniform(const char* name)
{
    for (const BuiltinUniformName& entry : kBuiltinGLSLUniformNames)
    {
        if (std::strcmp(entry.glsl, name) == 0)
            return entry.engine;
    }
    // The length of "hlslcc_zcmp". Dropping it registers a comparison sampler under the plain
    // texture name: "hlslcc_zcmp_ShadowMap" becomes "_ShadowMap".
    constexpr size_t kComparisonPrefixLength = 11;
    if (std::strncmp(name, "hlslcc_zcmp", kComparisonPrefixLength) == 0)
        return name + kComparisonPrefixLength;
    return nullptr;
}

// Cuts the text before the first character that is neither blank nor part of a line starting with
// '#'. Head plus tail gives back the exact input. For "#version 300 es\nvoid main()" the head is
// "#version 300 es\n" and the tail starts at "void". A comment also ends the head.
void SplitLeadingDirectives(const std::string& text, std::string& head, std::string& tail)
{
    size_t at = 0;
    while (at < text.size())
    {
        const char c = text[at];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f')
        {
            ++at;
        }
        else if (c == '#')
        {
            // Stops on the line end itself, which the next pass consumes as a blank, so the line
            // break stays in the head.
            const size_t end = text.find_first_of("\n\r", at);
            at = end == std::string::npos ? text.size() : end;
        }
        else
        {
            break;
        }
    }
    head = text.substr(0, at);
    tail = text.substr(at);
}

// Builds the program in one go and reports failure through the not-supported flag rather than by
// throwing. The parameters are filled only when compiling and linking succeed.
GlslGpuProgramGLES::GlslGpuProgramGLES(GLInterfaceGLES& api, const std::string& text,
                                       GpuProgramParameters& parameters, const char* shaderName)
    : m_Api(api)
{
    m_ProgramKind = kGpuProgramKindGLSL;
    m_Implementation = kGpuProgramKindGLSL;
    if (text.empty())
        return;
    // Assume failure first: each early return below leaves the program marked unsupported, and
    // only the last statement clears the mark. Empty text returns before this and leaves the flag
    // alone.
    SetNotSupported(true);

    // Each extraction takes what the previous one left; the rest is common.
    std::string rest = text;
    std::string next;
    const std::string vertex = ExtractDefineBlocks("VERTEX", rest, &next);
    rest.swap(next);
    const std::string fragment = ExtractDefineBlocks("FRAGMENT", rest, &next);
    rest.swap(next);
    const std::string geometry = ExtractDefineBlocks("GEOMETRY", rest, &next);
    rest.swap(next);
    const std::string domain = ExtractDefineBlocks("DOMAIN", rest, &next);
    rest.swap(next);
    const std::string hull = ExtractDefineBlocks("HULL", rest, &next);
    rest.swap(next);

    // Without its block a stage has no text of its own, so it gets none.
    if (!vertex.empty())
        m_StageTexts[kGlslSlotVertex] = rest + vertex;
    if (!fragment.empty())
        m_StageTexts[kGlslSlotFragment] = rest + fragment;
    // For the optional stages a block of one or two characters counts as absent, whereas the
    // vertex and fragment blocks only have to be non-empty.
    if (geometry.size() > 2)
        m_StageTexts[kGlslSlotGeometry] = rest + geometry;
    if (domain.size() > 2)
        m_StageTexts[kGlslSlotDomain] = rest + domain;
    if (hull.size() > 2)
        m_StageTexts[kGlslSlotHull] = rest + hull;
    for (std::string& stage : m_StageTexts)
        Trim(stage);

    const char* name = shaderName != nullptr && shaderName[0] != '\0' ? shaderName : "<unknown>";
    if (!CompileAndLink(name))
    {
        PrintConsole("Note: Creation of internal variant of shader '%s' failed.\n", name);
        return;
    }

    // The program has to be current before FillProgramParameters runs, because glUniform1i there
    // writes the sampler units into whichever program is in use.
    m_Api.BindProgram(m_Program, HasTessellation() ? 1 : 0);
    // The patch size is the hull stage's output vertex count, which CompileAndLink read from the
    // linked program.
    if (HasTessellation() && GetGraphicsCaps().hasTessellation)
        m_Api.SetPatchVertices(m_TessellationOutputVertices);
    FillProgramParameters(parameters);
    if (HasGfxDevice())
    {
        for (const GpuProgramParameters::ConstantBuffer& buffer : parameters.GetConstantBuffers())
            GetRealGfxDevice().RegisterConstantBuffer(buffer.m_NameID, buffer.m_Size);
    }
    parameters.MakeReady();
    // Runs after reflection because the cache size depends on the highest uniform location
    // recorded.
    BuildUniformCache(parameters);
    // Each recorded texture parameter has taken one unit, so their number is the number of units
    // needed. With 16 units available, 16 textures pass and a 17th leaves the shader unsupported.
    if (static_cast<int32_t>(parameters.GetTextureParams().size()) > GetGraphicsCaps().maxTextureUnits)
    {
        PrintConsole("Warning: Shader '%s' exceeds the number of texture image units, marking as unsupported.\n",
                     name);
        return;
    }
    SetNotSupported(false);
}

GlslGpuProgramGLES::~GlslGpuProgramGLES()
{
    for (uint32_t& shader : m_Shaders)
        m_Api.DeleteShader(shader);
    m_Api.DeleteProgram(m_Program);
}

// Refuses a shader that samples textures on hardware without vertex texture fetch. The test is a
// plain substring search, so longer names such as texture2DLod match as well. Returning true means
// only that a shader object was requested; its compile status is checked in CompileAndLink.
bool GlslGpuProgramGLES::CompileVertex(const std::string& text)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!GetGraphicsCapsGLES().hasVertexTextureFetch && (Contains(text, "texture2D") || Contains(text, "tex2D")))
    {
        ErrorString("GLES20: vprog textures are used, but not supported.\n");
        return false;
    }
    const std::string source = caps.isAdrenoGpu ? InsertAdrenoDefine(text) : text;
    m_Shaders[kGlslSlotVertex] = m_Api.CreateShader(kGLESVertexShader, source.c_str());
    return true;
}

// Prepares the source for ES compilers and stores the adjusted text back as the stage text. The
// argument may be that same stored string: the work is done on a copy, and the argument is no
// longer read once the slot is overwritten.
bool GlslGpuProgramGLES::CompileFragment(const std::string& text)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    std::string source = text;
    if (IsESLevel(m_Api.apiLevel))
    {
        std::string head, tail;
        SplitLeadingDirectives(text, head, tail);
        // GLSL ES has no default float precision in fragment shaders, so one is supplied when the
        // text sets neither highp nor mediump. It joins the end of the head, because #version and
        // #extension lines must come before ordinary statements.
        if (!Contains(text, "precision highp float") && !Contains(text, "precision mediump float"))
            head += caps.hasHighPrecisionFragment ? "precision highp float;\n" : "precision mediump float;\n";
        source = head + tail;
        // The text is split afresh here, so the define lands between the directives and the
        // precision line added above.
        if (caps.isAdrenoGpu)
            source = InsertAdrenoDefine(source);
    }
    m_StageTexts[kGlslSlotFragment] = source;
    m_Shaders[kGlslSlotFragment] = m_Api.CreateShader(kGLESFragmentShader, source.c_str());
    return true;
}

// Creates the stage shaders, checks them, links and then reads back what later drawing needs.
// Stage flags are set only after a successful link. Shaders created before a failure stay in
// m_Shaders for the destructor to release.
bool GlslGpuProgramGLES::CompileAndLink(const char*)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // This reference stays valid across CompileFragment, which rewrites only the fragment slot.
    const std::string& vertexText = m_StageTexts[kGlslSlotVertex];
    // Both stages are needed for a program: without either nothing links.
    if (vertexText.empty() || m_StageTexts[kGlslSlotFragment].empty())
        return false;
    if (!CompileVertex(vertexText))
        return false;
    CompileFragment(m_StageTexts[kGlslSlotFragment]);
    if (!m_StageTexts[kGlslSlotGeometry].empty() && caps.hasGeometryShaders)
        m_Shaders[kGlslSlotGeometry] =
            m_Api.CreateShader(kGLESGeometryShader, m_StageTexts[kGlslSlotGeometry].c_str());
    // Without tessellation support the hull and domain texts are ignored instead of failing the
    // shader; geometry text is treated the same way above.
    if (caps.hasTessellation)
    {
        if (!m_StageTexts[kGlslSlotHull].empty())
            m_Shaders[kGlslSlotHull] =
                m_Api.CreateShader(kGLESTessControlShader, m_StageTexts[kGlslSlotHull].c_str());
        if (!m_StageTexts[kGlslSlotDomain].empty())
            m_Shaders[kGlslSlotDomain] =
                m_Api.CreateShader(kGLESTessEvaluationShader, m_StageTexts[kGlslSlotDomain].c_str());
    }
    bool compiled = true;
    // Goes through every stage even after one has failed, so each broken shader is checked and not
    // just the first.
    for (uint32_t& shader : m_Shaders)
    {
        if (shader != 0 && !m_Api.CheckShader(shader))
            compiled = false;
    }
    if (!compiled)
        return false;

    // A slot may hold the kGLESStale marker instead of a real shader name; it is passed on as 0,
    // the value for a missing stage.
    auto name = [](uint32_t shader) { return shader == kGLESStale ? 0u : shader; };
    m_Program = m_Api.CreateProgram(name(m_Shaders[kGlslSlotVertex]), name(m_Shaders[kGlslSlotHull]),
                                    name(m_Shaders[kGlslSlotDomain]), name(m_Shaders[kGlslSlotGeometry]),
                                    name(m_Shaders[kGlslSlotFragment]));
    // Has to happen between creating and linking: GL applies glBindAttribLocation only at the next
    // link.
    BindVertexAttributeLocations(vertexText);
    m_Api.LinkProgram(m_Program);
    if (!m_Api.CheckProgram(m_Program))
    {
        m_Program = 0;
        return false;
    }

    m_StageFlags[kGlslSlotVertex] = 1;
    m_StageFlags[kGlslSlotFragment] = 1;
    m_StageFlags[kGlslSlotGeometry] = m_Shaders[kGlslSlotGeometry] != 0 ? 1 : 0;
    m_StageFlags[kGlslSlotHull] = m_Shaders[kGlslSlotHull] != 0 ? 1 : 0;
    m_StageFlags[kGlslSlotDomain] = m_Shaders[kGlslSlotDomain] != 0 ? 1 : 0;
    if (m_StageFlags[kGlslSlotHull] != 0)
        GLES_CALL(m_Api, glGetProgramiv)(m_Program, GL_TESS_CONTROL_OUTPUT_VERTICES, &m_TessellationOutputVertices);
    if (m_StageFlags[kGlslSlotGeometry] != 0)
    {
        GLint inputType = 0;
        GLES_CALL(m_Api, glGetProgramiv)(m_Program, GL_GEOMETRY_INPUT_TYPE, &inputType);
        switch (inputType)
        {
        case GL_POINTS: m_GeometryInputTopology = kPrimitivePoints; break;
        case GL_LINES: m_GeometryInputTopology = kPrimitiveLines; break;
        case GL_LINE_STRIP: m_GeometryInputTopology = kPrimitiveLineStrip; break;
        case GL_TRIANGLES: m_GeometryInputTopology = kPrimitiveTriangles; break;
        case GL_TRIANGLE_STRIP: m_GeometryInputTopology = kPrimitiveTriangleStrip; break;
        // Adjacency inputs are among those that arrive here. The link has already succeeded and
        // the flags are set, so the program is deleted and the flags are cleared to leave no
        // half-valid state.
        default:
            ErrorString("GLSL shader program has a geometry shader with unsupported primitive input type");
            m_Api.DeleteProgram(m_Program);
            m_Program = 0;
            std::fill(std::begin(m_StageFlags), std::end(m_StageFlags), 0);
            return false;
        }
    }
    return true;
}

// Gives attributes found in the vertex text fixed locations, and records in m_Channels which mesh
// channel feeds which component. Detection is by substring, and both the legacy and the translated
// spelling are tried. The tangent comes last because it takes a component the earlier bindings
// left free.
void GlslGpuProgramGLES::BindVertexAttributeLocations(const std::string& vertexText)
{
    const int32_t limit = AttributeLimit();
    for (const AttributeBinding& entry : kAttributeBindings)
    {
        if (entry.location < 0)
            continue;
        for (const char* name : {entry.legacyName, entry.translatedName})
        {
            if (!Contains(vertexText, name))
                continue;
            // With a limit of 8, TexCoord4 at location 7 still fits, while TexCoord5 at location 8
            // is reported and ends the binding.
            if (entry.location >= limit)
            {
                ErrorString("Shader uses too many vertex attributes for this platform");
                return;
            }
            GLES_CALL(m_Api, glBindAttribLocation)(m_Program, entry.location, name);
            const int channel = GetChannelIndexByName(entry.channelName);
            if (channel >= 0)
                m_Channels.Bind(channel, entry.component);
        }
    }

    // The internal tessellation position uses location 0 and component 0, the place the table
    // gives to the vertex position.
    if (CountOccurrences(vertexText, "INTERNALTESSPOS") >= 2)
    {
        m_Channels.Bind(0, 0);
        GLES_CALL(m_Api, glBindAttribLocation)(
            m_Program, 0, Contains(vertexText, "in_INTERNALTESSPOS0") ? "in_INTERNALTESSPOS0" : "_glesInternalTessPos");
    }

    // A single mention is the declaration the compiler always emits; the
    // tangent is bound only when the text also reads it.
    if (CountOccurrences(vertexText, "TANGENT") >= 2)
    {
        constexpr int kTangentChannel = 7;
        constexpr int kLastComponent = 27;
        // Takes the first free component from 6 up to 26. If the shader uses TexCoord and
        // TexCoord1 (components 4 and 5), the tangent gets component 6 and location 5; if
        // TexCoord2 is used too, it gets component 7 and location 6.
        for (int component = 6; component < kLastComponent; ++component)
        {
            if ((m_Channels.GetSlotMask() & (1u << component)) != 0)
                continue;
            m_Channels.Bind(kTangentChannel, component);
            GLES_CALL(m_Api, glBindAttribLocation)(m_Program, component - 1,
                                                   Contains(vertexText, "in_TANGENT0") ? "in_TANGENT0"
                                                                                      : "_glesTANGENT");
            break;
        }
    }
}

// Reads the linked program's interface into the parameter lists. Uniform blocks come first, so
// that a member's block index refers to a buffer already added. For a value outside a block the
// recorded index is a GL location; for a block member it is a byte offset.
void GlslGpuProgramGLES::FillProgramParameters(GpuProgramParameters& parameters)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    char name[kMaxUniformNameLength];

    if (caps.hasUniformBuffers)
    {
        GLint blockCount = 0;
        GLES_CALL(m_Api, glGetProgramiv)(m_Program, GL_ACTIVE_UNIFORM_BLOCKS, &blockCount);
        for (GLint block = 0; block < blockCount; ++block)
        {
            GLsizei length = 0;
            GLES_CALL(m_Api, glGetActiveUniformBlockName)(m_Program, block, sizeof(name), &length, name);
            GLint size = 0;
            GLES_CALL(m_Api, glGetActiveUniformBlockiv)(m_Program, block, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
            parameters.AddConstantBuffer(GetShaderPropertyId(name), size, block);
            // Each block is bound to the point equal to its own index, the same number just
            // recorded as the buffer's bind index.
            GLES_CALL(m_Api, glUniformBlockBinding)(m_Program, block, block);
        }
    }

    // Storage blocks become buffer parameters at their bindings; a material
    // buffer of the block's name is bound there.
    if (caps.hasComputeShaders && m_Api.m_Functions.glGetProgramInterfaceiv != nullptr)
    {
        GLint storageCount = 0;
        GLES_CALL(m_Api, glGetProgramInterfaceiv)(m_Program, GL_SHADER_STORAGE_BLOCK, GL_ACTIVE_RESOURCES,
                                                  &storageCount);
        for (GLint block = 0; block < storageCount; ++block)
        {
            GLsizei length = 0;
            GLES_CALL(m_Api, glGetProgramResourceName)(m_Program, GL_SHADER_STORAGE_BLOCK, block, sizeof(name),
                                                       &length, name);
            const GLenum property = GL_BUFFER_BINDING;
            GLint binding = -1;
            GLES_CALL(m_Api, glGetProgramResourceiv)(m_Program, GL_SHADER_STORAGE_BLOCK, block, 1, &property, 1,
                                                     nullptr, &binding);
            // The binding serves as the parameter's index, and ApplyGpuProgramGLES hands the index
            // of each buffer record straight to BindStorageBuffer.
            parameters.AddBufferParam(name, binding, nullptr);
        }
    }

    GLint uniformCount = 0;
    GLES_CALL(m_Api, glGetProgramiv)(m_Program, GL_ACTIVE_UNIFORMS, &uniformCount);
    int32_t textureUnit = 0;
    for (GLint index = 0; index < uniformCount; ++index)
    {
        GLsizei length = 0;
        GLint arraySize = 0;
        GLenum type = 0;
        GLES_CALL(m_Api, glGetActiveUniform)(m_Program, index, sizeof(name), &length, &arraySize, &type, name);
        if (std::strncmp(name, "gl_", 3) == 0)
            continue;
        GLint location = GLES_CALL(m_Api, glGetUniformLocation)(m_Program, name);
        GLint blockIndex = -1;
        // A block member has no location, so from here on the variable holds its byte offset
        // instead, and blockIndex tells the two cases apart. A uniform in no block keeps -1 for
        // both.
        if (location == -1 && caps.hasUniformBuffers)
        {
            const GLuint uniformIndex = static_cast<GLuint>(index);
            GLES_CALL(m_Api, glGetActiveUniformsiv)(m_Program, 1, &uniformIndex, GL_UNIFORM_OFFSET, &location);
            GLES_CALL(m_Api, glGetActiveUniformsiv)(m_Program, 1, &uniformIndex, GL_UNIFORM_BLOCK_INDEX,
                                                    &blockIndex);
        }

        std::string glslName(name, static_cast<size_t>(std::max<GLsizei>(length, 0)));
        bool endsInZero = false;
        const bool isArray = IsArrayUniformName(glslName.c_str(), glslName.size(), arraySize, &endsInZero);
        if (isArray)
        {
            if (arraySize > kMaxUniformArraySize)
            {
                ErrorString("GLSL: array sizes larger than 99 not supported");
                arraySize = kMaxUniformArraySize;
            }
            // Removes the "[0]" that GL adds to array names: "colors[0]" becomes "colors".
            if (endsInZero)
                glslName.resize(glslName.size() - 3);
        }
        const char* builtin = LookupBuiltinGLSLUniform(glslName.c_str());
        const std::string registered = builtin != nullptr ? builtin : glslName;

        int32_t baseType = 0;
        int32_t columns = 0;
        if (GetVectorType(type, baseType, columns))
        {
            const int32_t buffer = blockIndex >= 0 ? blockIndex : -1;
            parameters.AddValueParam(registered.c_str(), location, baseType, columns, buffer, nullptr);
            // An array is registered whole and then per element: "colors" with three elements
            // yields colors, colors0, colors1 and colors2.
            if (isArray && arraySize > 1)
            {
                for (int32_t element = 0; element < arraySize; ++element)
                {
                    const std::string elementName = registered + std::to_string(element);
                    // Inside a block, elements lie 16 bytes apart: from offset 32 they sit at 32,
                    // 48 and 64. Outside one, locations must not be computed this way, so GL is
                    // asked for each element by its GLSL name, since it does not know the engine's
                    // name.
                    GLint elementLocation = location + 16 * element;
                    if (location != -1 && blockIndex < 0)
                        elementLocation = GLES_CALL(m_Api, glGetUniformLocation)(
                            m_Program, (glslName + "[" + std::to_string(element) + "]").c_str());
                    parameters.AddValueParam(elementName.c_str(), elementLocation, baseType, columns, buffer,
                                             nullptr);
                }
            }
            continue;
        }
        if (type == GL_FLOAT_MAT3 || type == GL_FLOAT_MAT4)
        {
            const int32_t size = type == GL_FLOAT_MAT3 ? 3 : 4;
            const int32_t buffer = blockIndex >= 0 ? blockIndex : -1;
            // Unlike vector arrays, a matrix array is registered only through its elements and has
            // no entry under the base name.
            if (isArray && arraySize > 1)
            {
                for (int32_t element = 0; element < arraySize; ++element)
                {
                    const std::string elementName = registered + std::to_string(element);
                    GLint elementLocation = location + 64 * element;
                    if (blockIndex < 0)
                        elementLocation = GLES_CALL(m_Api, glGetUniformLocation)(
                            m_Program, (glslName + "[" + std::to_string(element) + "]").c_str());
                    parameters.AddMatrixParam(elementName.c_str(), elementLocation, kShaderParamFloat, size, size,
                                              buffer, nullptr);
                }
            }
            else
            {
                parameters.AddMatrixParam(registered.c_str(), location, kShaderParamFloat, size, size, buffer,
                                          nullptr);
            }
            continue;
        }
        const int32_t dimension = GetSamplerDimension(type);
        if (dimension != kTexDimNone)
        {
            // Units are handed out from 0 in the order GL lists the samplers. The sampler keeps
            // its unit from now on, so later texture changes only need to bind to that unit.
            GLES_CALL(m_Api, glUniform1i)(location, textureUnit);
            parameters.AddTextureParam(registered.c_str(), textureUnit, -1, dimension, nullptr);
            ++textureUnit;
        }
    }
}

// Reserves four words per location up to the highest one a non-matrix value uses: a highest
// location of 7 gives 32 words. With no such values the highest stays -1 and the cache is empty.
// The fill pattern is a NaN as a float, so ordinary values differ from it and the first upload
// goes through.
void GlslGpuProgramGLES::BuildUniformCache(const GpuProgramParameters& parameters)
{
    int32_t highest = -1;
    for (const GpuProgramParameters::ValueParameter& parameter : parameters.GetValueParams())
    {
        if (parameter.m_IsMatrix == 0)
            highest = std::max(highest, parameter.m_Index);
    }
    m_UniformCache.assign(static_cast<size_t>(highest + 1) * 4, 0xFFFFFFFFu);
}

// Uploads one to four components to the current program and returns whether GL was called. False
// means a bad location or count, or a value equal to the cached one. The cache describes this
// program, so it must be bound when this is called.
bool GlslGpuProgramGLES::SetVector(int32_t location, int32_t components, const float* values, int32_t type)
{
    if (location < 0 || components < 1 || components > 4)
        return false;
    const size_t cell = static_cast<size_t>(location) * 4;
    // Locations beyond the cache are still uploaded, just every time.
    if (cell + 4 <= m_UniformCache.size())
    {
        uint32_t* cached = m_UniformCache.data() + cell;
        // Compares bits, not numbers, so 0.0 and -0.0 count as different. Only the components in
        // use are compared and stored.
        if (std::memcmp(cached, values, sizeof(float) * static_cast<size_t>(components)) == 0)
            return false;
        std::memcpy(cached, values, sizeof(float) * static_cast<size_t>(components));
    }
    if (type == kShaderParamInt || type == kShaderParamBool)
    {
        GLint integers[4];
        // Integers and booleans arrive as floats and are cut toward zero: 2.9 becomes 2 and -2.9
        // becomes -2.
        for (int32_t i = 0; i < components; ++i)
            integers[i] = static_cast<GLint>(std::trunc(values[i]));
        switch (components)
        {
        case 1: GLES_CALL(m_Api, glUniform1iv)(location, 1, integers); break;
        case 2: GLES_CALL(m_Api, glUniform2iv)(location, 1, integers); break;
        case 3: GLES_CALL(m_Api, glUniform3iv)(location, 1, integers); break;
        default: GLES_CALL(m_Api, glUniform4iv)(location, 1, integers); break;
        }
        return true;
    }
    switch (components)
    {
    case 1: GLES_CALL(m_Api, glUniform1fv)(location, 1, values); break;
    case 2: GLES_CALL(m_Api, glUniform2fv)(location, 1, values); break;
    case 3: GLES_CALL(m_Api, glUniform3fv)(location, 1, values); break;
    default: GLES_CALL(m_Api, glUniform4fv)(location, 1, values); break;
    }
    return true;
}

// Takes 16 floats whatever the size, and uploads on every call since matrices are not cached.
void GlslGpuProgramGLES::SetMatrix(int32_t location, int32_t size, const float* values)
{
    if (size == 3)
    {
        // Keeps the first three values of each group of four, skipping indices 3, 7 and 11,
        // because glUniformMatrix3fv expects nine tightly packed floats.
        const float upper[9] = {values[0], values[1], values[2], values[4], values[5],
                                values[6], values[8], values[9], values[10]};
        GLES_CALL(m_Api, glUniformMatrix3fv)(location, 1, GL_FALSE, upper);
        return;
    }
    GLES_CALL(m_Api, glUniformMatrix4fv)(location, 1, GL_FALSE, values);
}

// Replays a value stream in fixed order: the program's own values, one list per constant buffer,
// the texture bindings, then the buffer records. The value and buffer lists end with -1. The
// program must already be bound. The return value points just past the consumed data, so every
// record has to be stepped over even when it has no effect.
const uint8_t* ApplyGpuProgramGLES(GfxDevice& device, GlslGpuProgramGLES& program,
                                   const GpuProgramParameters& parameters, const uint8_t* values,
                                   UniformBufferSetGLES* constantBuffers)
{
    constexpr int32_t kListEnd = -1;
    constexpr size_t kVectorBytes = 16;
    constexpr size_t kMatrixBytes = 64;
    // Copies through memcpy because the stream position need not be aligned for an int32_t, and
    // moves the shared position forward by four bytes.
    auto readWord = [&values]() {
        int32_t word;
        std::memcpy(&word, values, sizeof(word));
        values += sizeof(word);
        return word;
    };

    // The program's own values.
    const std::vector<GpuProgramParameters::ValueParameter>& own = parameters.GetValueParams();
    for (int32_t index = readWord(); index != kListEnd; index = readWord())
    {
        const GpuProgramParameters::ValueParameter& parameter = own[static_cast<size_t>(index)];
        alignas(16) float data[16];
        if (parameter.m_IsMatrix != 0)
        {
            std::memcpy(data, values, kMatrixBytes);
            values += kMatrixBytes;
            program.SetMatrix(parameter.m_Index, parameter.m_ColCount == 3 ? 3 : 4, data);
        }
        else
        {
            // A vector takes 16 bytes in the stream whatever its column count, so a single float
            // record is 4 + 16 = 20 bytes long, and a matrix record is 4 + 64 = 68.
            std::memcpy(data, values, kVectorBytes);
            values += kVectorBytes;
            program.SetVector(parameter.m_Index, parameter.m_ColCount, data, parameter.m_Type);
        }
    }

    // Each constant buffer's values go into its shadow copy at their offsets.
    for (const GpuProgramParameters::ConstantBuffer& buffer : parameters.GetConstantBuffers())
    {
        const int32_t entry =
            constantBuffers != nullptr ? constantBuffers->FindBuffer(buffer.m_NameID, buffer.m_BindIndex, buffer.m_Size)
                                       : -1;
        // Runs even when no buffer entry was found, since the list must still be read to its end
        // marker for the next section to start at the right byte.
        for (int32_t index = readWord(); index != kListEnd; index = readWord())
        {
            const GpuProgramParameters::ValueParameter& parameter = buffer.m_ValueParams[static_cast<size_t>(index)];
            const size_t bytes = parameter.m_IsMatrix != 0 ? kMatrixBytes : kVectorBytes;
            if (entry >= 0)
            {
                // Vectors write only their real size, because a neighbour may share the same 16
                // bytes: a three-component value at offset 0 writes 12 bytes and leaves a float at
                // offset 12 intact.
                const int32_t written = parameter.m_IsMatrix != 0 ? static_cast<int32_t>(kMatrixBytes)
                                                                  : 4 * std::max<int32_t>(parameter.m_ColCount, 1);
                constantBuffers->SetData(entry, parameter.m_Index, values, written);
            }
            values += bytes;
        }
    }

    values = ApplyTextureBindings(values, device, kShaderFragment);

    // Buffer records: the binding (the records are indexed by it here) and
    // the compute buffer read at it.
    auto* gles = dynamic_cast<GfxDeviceGLES*>(&device);
    // On a device that is not a GfxDeviceGLES the cast gives null, and the records are read but
    // not bound.
    for (int32_t index = readWord(); index != kListEnd; index = readWord())
    {
        const auto buffer = static_cast<ComputeBufferID>(readWord());
        // A buffer ID of 0 makes no call, so whatever is bound at that index stays there.
        if (gles != nullptr && buffer != 0)
            gles->BindStorageBuffer(buffer, index, -1, true, false);
    }
    return values;
}
} // namespace Nuvra
