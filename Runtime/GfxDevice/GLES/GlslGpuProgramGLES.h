#pragma once
// GlslGpuProgramGLES: the OpenGL ES device's GPU program, one linked GL
// program built from a single GLSL text that holds every stage between
// "#ifdef VERTEX" / "#ifdef FRAGMENT" (and geometry, hull, domain) blocks.
// Construction splits, rewrites, binds the fixed attribute locations,
// compiles, links and reflects the program into GpuProgramParameters; the
// device then applies it with ApplyGpuProgramGLES before each draw, and a
// per-location cache keeps unchanged uniform values away from the driver.
//
//   GpuProgramParameters parameters;
//   auto* program = new GlslGpuProgramGLES(api, text, parameters, "Unlit");
//   if (program->IsSupported()) ApplyGpuProgramGLES(api, device, *program, parameters, values);

#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GpuProgram.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Nuvra
{
class GLInterfaceGLES;
class GfxDevice;
class GpuProgramParameters;
class UniformBufferSetGLES;

// The GPU program kind of GLSL programs.
constexpr int32_t kGpuProgramKindGLSL = 6;

// Stage slots of a GLSL program.
enum GlslStageSlot : int32_t
{
    kGlslSlotUnused = 0,
    kGlslSlotVertex = 1,
    kGlslSlotFragment = 2,
    kGlslSlotGeometry = 3,
    kGlslSlotHull = 4,
    kGlslSlotDomain = 5,
    kGlslSlotCount = 6,
};

// The engine property name of a uniform the GLSL compiler names itself
// (the fixed-function matrices and light records), or, for "hlslcc_zcmp"
// names, the sampler's own name; null otherwise.
const char* LookupBuiltinGLSLUniform(const char* name);

// Splits text at the leading white space and "#" lines: the head is
// everything up to the first other character.
void SplitLeadingDirectives(const std::string& text, std::string& head, std::string& tail);

class GlslGpuProgramGLES : public GpuProgram
{
public:
    // An empty text leaves an empty program (no GL objects, supported).
    // shaderName names the shader in messages (null: "<unknown>").
    GlslGpuProgramGLES(GLInterfaceGLES& api, const std::string& text, GpuProgramParameters& parameters,
                       const char* shaderName);
    ~GlslGpuProgramGLES() override;

    GlslGpuProgramGLES* GetGLES() { return this; }

    uint32_t GetProgram() const { return m_Program; }
    bool HasStage(int32_t slot) const { return m_StageFlags[slot] != 0; }
    bool HasTessellation() const { return m_StageFlags[kGlslSlotHull] != 0 || m_StageFlags[kGlslSlotDomain] != 0; }
    // The engine topology the geometry stage reads (meaningful with one).
    int32_t GetGeometryInputTopology() const { return m_GeometryInputTopology; }
    int32_t GetTessellationOutputVertices() const { return m_TessellationOutputVertices; }
    // Which vertex channel feeds which vertex component (attribute binding).
    const ChannelAssigns& GetChannels() const { return m_Channels; }
    // The texts the stages were compiled from, after the rewrites.
    const std::string& GetStageText(int32_t slot) const { return m_StageTexts[slot]; }

    // Sends a vector of 1-4 components to a location unless the cache holds
    // the same bits; int and bool values go as integers. Answers whether a
    // GL call was made.
    bool SetVector(int32_t location, int32_t components, const float* values, int32_t type);
    // Sends a 4x4 matrix (3x3 programs take its upper-left part).
    void SetMatrix(int32_t location, int32_t size, const float* values);
    GLInterfaceGLES& GetApi() { return m_Api; }

private:
    bool CompileAndLink(const char* shaderName);
    bool CompileVertex(const std::string& text);
    bool CompileFragment(const std::string& text);
    void BindVertexAttributeLocations(const std::string& vertexText);
    void FillProgramParameters(GpuProgramParameters& parameters);
    void BuildUniformCache(const GpuProgramParameters& parameters);

    GLInterfaceGLES& m_Api;
    ChannelAssigns m_Channels;
    uint32_t m_Shaders[kGlslSlotCount] = {};
    uint32_t m_Program = 0;
    uint8_t m_StageFlags[kGlslSlotCount] = {};
    int32_t m_GeometryInputTopology = 0;
    int32_t m_TessellationOutputVertices = 0;
    std::string m_StageTexts[kGlslSlotCount];
    std::vector<uint32_t> m_UniformCache; // four words per location
};

// Uploads a draw's values from a parameter buffer into the current
// program (the device makes it current first): the program's own value
// records, each constant buffer's records (into the shadow copies of
// constantBuffers), then the texture block (handed to the device's
// SetTextures), then the buffer records. Answers the end of what it read.
const uint8_t* ApplyGpuProgramGLES(GfxDevice& device, GlslGpuProgramGLES& program,
                                   const GpuProgramParameters& parameters, const uint8_t* values,
                                   UniformBufferSetGLES* constantBuffers);
} // namespace Nuvra
