#pragma once
// GLInterfaceGLES: the one object through which the OpenGL ES device and the
// rest of the GLES layer issue GL calls. It owns the entry-point table
// (loaded by name, with extension and vendor alternatives), the translation
// tables, the debug-output record and the state cache that keeps redundant
// binds and enables away from the driver.
//
//   GLInterfaceGLES api;
//   api.Init(2);                               // context current; fills caps
//   api.ResetState(GetGLESContextGlue().GetCurrentContextGLES());
//   api.BindProgram(program, 0);
//   GLES_CALL(api, glViewport)(0, 0, width, height);
//
// Entries stay null when the driver lacks them; capability flags keep
// callers away. In assertion builds GLES_CALL stops with the entry's name
// when it is null.

#include "Runtime/GfxDevice/GLES/ApiTranslateGLES.h"
#include "Runtime/GfxDevice/GLES/IncludesGLES.h"

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace Nuvra
{
struct GraphicsCaps;
struct GraphicsCapsGLES;

template <class Function>
using GLESProc = Function*;

// The table of GL entry points, in load order.
struct GLESFunctions
{
#define GLES_CORE(name, type) type name;
#define GLES_EXTRA(name, type) type name;
#include "Runtime/GfxDevice/GLES/ApiFuncGLES.def"
};

enum GLESFunctionIndex : int32_t
{
#define GLES_CORE(name, type) kGLESFunc_##name,
#define GLES_EXTRA(name, type) kGLESFunc_##name,
#include "Runtime/GfxDevice/GLES/ApiFuncGLES.def"
    kGLESFunctionCount
};
static_assert(sizeof(GLESFunctions) == kGLESFunctionCount * sizeof(void*), "the entry table is a plain pointer array");

// The entry's name in the table (the GL name of core entries).
const char* GetGLESFunctionName(int32_t index);
// The table as an array of untyped pointers, for loaders and wrappers.
void* GetGLESFunctionPointer(const GLESFunctions& functions, int32_t index);
void SetGLESFunctionPointer(GLESFunctions& functions, int32_t index, void* pointer);

[[noreturn]] void StopOnNullGLESEntry(const char* name);
template <class Function>
inline Function CheckGLESEntry(Function function, const char* name)
{
    if (function == nullptr)
        StopOnNullGLESEntry(name);
    return function;
}
#ifdef NDEBUG
#define GLES_CALL(api, name) ((api).m_Functions.name)
#else
#define GLES_CALL(api, name) (::Nuvra::CheckGLESEntry((api).m_Functions.name, #name))
#endif

// Engine attribute kinds of SetVertexAttrib.
enum GLESVertexAttribKind : int32_t
{
    kGLESAttribFloat = 0,
    kGLESAttribNormalized = 1,
    kGLESAttribInteger = 2,
    kGLESAttribDouble = 3, // no entry of this layer takes it
};

constexpr int kGLESMaxTextureUnits = 32;
constexpr int kGLESMaxVertexAttributes = 11;
constexpr int kGLESMaxUniformBufferBindings = 64;
constexpr int kGLESMaxTransformFeedbackBindings = 4;
constexpr int kGLESMaxShaderStorageBindings = 24;
constexpr int kGLESMaxAtomicCounterBindings = 8;
constexpr int kGLESCachedBufferTargets = 10;
constexpr uint32_t kGLESStale = 0xFFFFFFFFu;

// The debug record: a back pointer and the call-site record handed to the
// driver's debug callback (zero-filled; messages print empty text and 0).
struct GLDebugOutputGLES
{
    struct CallSite
    {
        const char* function;
        const char* file;
        long line;
    };
    class GLInterfaceGLES* api = nullptr;
    CallSite callSite = {};
};

class GLInterfaceGLES
{
public:
    GLInterfaceGLES();
    ~GLInterfaceGLES();
    GLInterfaceGLES(const GLInterfaceGLES&) = delete;
    GLInterfaceGLES& operator=(const GLInterfaceGLES&) = delete;

    // Set-up in the order Init runs it: record the context, make this the
    // current interface, load the entry points, detect the capabilities into
    // the process-wide records, fill the translation tables, apply the
    // vendor words, set up debug output when asked. level is the requested
    // API level; apiLevel is the one in use afterwards.
    void Init(int32_t level);
    // Loads the entry table for a level (core names, then the alternatives).
    void LoadEntryPoints(int32_t level);
    // Fills the translation tables from the capabilities.
    void InitTranslation(const GraphicsCaps& caps, const GraphicsCapsGLES& capsGLES);

    // Puts the context into the default state and makes the cache valid.
    void ResetState(void* context);

    // Queries.
    bool QueryExtension(const char* name) const;
    std::string GetExtensionString() const;
    std::string GetDriverString(int32_t kind) const;
    int32_t GetInteger(uint32_t parameter) const;
    void GetFramebufferBits(int32_t bits[10]) const;
    // Names of the entries that are null after loading.
    std::vector<std::string> GetNullEntryNames() const;

    void SetObjectLabel(int32_t labelType, uint32_t name, int32_t length, const char* text);
    void GetObjectLabel(int32_t labelType, uint32_t name, int32_t bufferSize, int32_t* length, char* text);
    void InsertDebugMessage(const char* text);
    void SetupDebugOutput();

    // Draws and clears.
    void DrawArrays(int32_t topology, int32_t first, int32_t count, int32_t instances);
    void DrawElements(int32_t topology, uintptr_t indexOffset, int32_t count, int32_t baseVertex, int32_t instances);
    void DrawCapture(int32_t topology, int32_t count);
    void DrawArraysIndirect(int32_t topology, uintptr_t offset);
    void Clear(uint32_t mask, float red, float green, float blue, float alpha, int32_t stencil, float depth);
    void FlushOrFinish(int32_t kind);

    // Shaders and programs. Names 0 and kGLESStale mean none.
    uint32_t CreateShader(int32_t stage, const char* text);
    bool CheckShader(uint32_t& shader);
    bool CheckProgram(uint32_t& program);
    void DeleteShader(uint32_t& shader);
    void DeleteProgram(uint32_t& program);
    uint32_t CreateProgram(uint32_t vertex, uint32_t tessControl, uint32_t tessEvaluation, uint32_t geometry,
                           uint32_t fragment);
    uint32_t CreateComputeProgram(uint32_t compute);
    void LinkProgram(uint32_t program);
    uint32_t CreateVertexArray();
    void DeleteVertexArray(uint32_t& vertexArray);
    bool IsVertexArray(uint32_t vertexArray);

    // Cached state setters: each calls GL only when the value differs from
    // the cache or the cache is not valid.
    void BindProgram(uint32_t program, uint32_t tessellation);
    void BindFramebuffer(int32_t targetIndex, uint32_t framebuffer);
    void Enable(int32_t capability);
    void Disable(int32_t capability);
    void ActiveTexture(int32_t unit);
    void BindTexture(uint32_t texture, int32_t dimension);
    void BindTextureAtUnit(int32_t unit, uint32_t texture, int32_t dimension);
    void BindSampler(int32_t unit, uint32_t sampler);
    uint32_t BindBuffer(uint32_t buffer, int32_t targetIndex);
    void UnbindBuffer(int32_t targetIndex);
    void BindElementArrayBuffer(uint32_t buffer);
    void BindDrawIndirectBuffer(uint32_t buffer);
    void BindUniformBufferBase(int32_t index, uint32_t buffer);
    void BindTransformFeedbackBufferBase(int32_t index, uint32_t buffer);
    void BindShaderStorageBufferBase(int32_t index, uint32_t buffer);
    void BindAtomicCounterBufferBase(int32_t index, uint32_t buffer);
    void BindVertexArray(uint32_t vertexArray);
    void SetPatchVertices(int32_t count);
    void SetCullMode(int32_t mode);
    void SetWireframe(bool on);
    // record points at the device's twelve-byte stencil descriptor.
    void SetStencilState(const GLESStencilDesc* record, int32_t reference);
    void SetVertexAttrib(int32_t index, uint32_t buffer, int32_t kind, int32_t components, int32_t format,
                         int32_t stride, uintptr_t offset);
    void DisableVertexAttrib(int32_t index);

    // Buffer operations. Every one binds through BindBuffer, so the buffer
    // target rule applies; the quirk unbind follows data, sub-data, map,
    // unmap, flush and clear when unbindBuffersAfterUseQuirk is set.
    uint32_t CreateBuffer(int32_t targetIndex, intptr_t size, const void* data, uint32_t usage);
    void BufferData(uint32_t buffer, int32_t targetIndex, intptr_t size, const void* data, uint32_t usage);
    void BufferSubData(uint32_t buffer, int32_t targetIndex, intptr_t offset, intptr_t size, const void* data);
    void* MapBufferRange(uint32_t buffer, int32_t targetIndex, intptr_t offset, intptr_t length, uint32_t access);
    void UnmapBuffer(uint32_t buffer, int32_t targetIndex);
    void FlushMappedBufferRange(uint32_t buffer, int32_t targetIndex, intptr_t offset, intptr_t length);
    void CopyBufferSubData(uint32_t source, uint32_t destination, intptr_t sourceOffset, intptr_t destinationOffset,
                           intptr_t size);
    void ClearBufferData(uint32_t buffer, int32_t targetIndex);
    void ClearBufferSubData(uint32_t buffer, int32_t targetIndex, intptr_t offset, intptr_t size);
    // Clears every cached binding that holds the name, deletes it and sets
    // the name to kGLESStale. Nothing for 0 and kGLESStale.
    void DeleteBuffer(uint32_t& buffer);
    uint32_t GetBoundBuffer(int32_t index) const { return m_Buffers[index]; }
    uint32_t GetBoundUniformBuffer(int32_t index) const { return m_UniformBuffers[index]; }

    // Textures, samplers and renderbuffers. A texture is a GL name, an
    // engine dimension (2 2D, 3 3D, 4 cube) and a row of the format table.
    // Names 0 and kGLESStale mean none; deleting sets the name to kGLESStale.
    uint32_t CreateTextureName();
    uint32_t CreateTexture(int32_t dimension, int32_t row, int32_t mipCount, int32_t width, int32_t height,
                           int32_t depth);
    // Answers the usable mip count (the chain ends at the format's minimum
    // level size).
    int32_t AllocateTextureStorage(uint32_t texture, int32_t dimension, int32_t row, int32_t mipCount, int32_t width,
                                   int32_t height, int32_t depth);
    bool CreateSparseTexture(int32_t dimension, int32_t row, int32_t mipCount, int32_t width, int32_t height,
                             int32_t& tileWidth, int32_t& tileHeight, int32_t& sparseLevels);
    void CommitTexturePages(int32_t dimension, int32_t level, int32_t x, int32_t y, int32_t z, int32_t width,
                            int32_t height, int32_t depth, bool commit);
    void UploadTextureImage(uint32_t texture, int32_t dimension, int32_t face, int32_t row, int32_t level,
                            int32_t width, int32_t height, int32_t depth, int32_t dataSize, const void* data);
    void UploadTextureSubImage(uint32_t texture, int32_t dimension, int32_t row, int32_t level, int32_t x, int32_t y,
                               int32_t z, int32_t width, int32_t height, int32_t depth, int32_t dataSize,
                               const void* data);
    void GenerateMipmaps(uint32_t texture, int32_t dimension);
    // On the texture bound on the active unit. comparison: 0 compare, 1 off,
    // other values leave it; sRGBDecode: 1 skip, 0 decode, others leave it.
    void SetTextureSampling(int32_t dimension, int32_t filter, int32_t wrap, int32_t anisotropy, bool hasMips,
                            int32_t comparison, float mipBias, int32_t sRGBDecode);
    void SetTextureSwizzle(int32_t dimension, int32_t layout);
    void DeleteTexture(uint32_t& texture);
    uint32_t CreateSampler(int32_t filter, int32_t wrap, int32_t anisotropy);
    void DeleteSampler(uint32_t& sampler);
    uint32_t CreateRenderbuffer(int32_t samples, int32_t row, int32_t width, int32_t height);
    void DeleteRenderbuffer(uint32_t& renderbuffer);
    int32_t GetBoundTextureDimension(int32_t unit) const { return m_Textures[unit].dimension; }

    // Framebuffers. Target index 0 is the draw binding, 1 the read binding.
    uint32_t CreateFramebuffer();
    // Answers whether the framebuffer is complete; with bit 0 of report set
    // an incomplete one is logged with a line per attachment.
    bool CheckFramebuffer(uint32_t framebuffer, int32_t report);
    // Rebinds the replacement where the framebuffer was bound, deletes it and
    // sets the name to kGLESStale. Nothing for 0 and kGLESStale.
    void DeleteFramebuffer(uint32_t& framebuffer, uint32_t replacement);
    void SetDrawBuffers(int32_t count, const uint32_t* buffers);
    // Copies a rectangle between framebuffers; a multisampled source scaled
    // without the scaled-resolve extension resolves through temporary first.
    void BlitFramebuffer(uint32_t source, int32_t readBuffer, uint32_t destination, uint32_t temporary,
                         const RectInt& sourceRect, const RectInt& destinationRect, int32_t maskKind);
    void BlitWholeFramebuffer(uint32_t source, int32_t readBuffer, uint32_t destination, int32_t width,
                              int32_t height, int32_t maskKind);

    // The context's default framebuffer and vertex array, used by ResetState.
    void SetDefaultFramebuffer(uint32_t framebuffer) { m_DefaultFramebuffer = framebuffer; }
    uint32_t GetDefaultVertexArray() const { return m_DefaultVertexArray; }

    // Read-only views of the cache, for the device and tests.
    bool IsCacheValid() const { return m_CacheValid; }
    uint32_t GetBoundProgram() const { return m_Program; }
    uint32_t GetBoundFramebuffer(int32_t index) const { return m_Framebuffers[index]; }
    uint32_t GetBoundTexture(int32_t unit) const { return m_Textures[unit].texture; }
    int32_t GetActiveTextureUnit() const { return m_ActiveTexture; }
    uint32_t GetEnabledAttributeMask() const { return m_EnabledAttributes; }
    uint64_t GetEnabledCapabilities() const { return m_EnabledCapabilities; }
    void* GetCacheContext() const { return m_CacheContext; }

    const GLTranslationGLES& Translation() const { return *m_TranslationView; }

    // The entry table. Public so tests and benchmarks can wrap entries.
    GLESFunctions m_Functions;
    int32_t apiLevel = 0;

private:
    struct AttribRecord
    {
        uint64_t offset;
        int32_t stride;
        uint32_t buffer;
        uint8_t key;
        bool operator==(const AttribRecord&) const = default;
    };
    struct TextureUnit
    {
        uint32_t texture;
        int32_t dimension;
        uint32_t sampler;
    };

    // The GL halves of the inline setters below.
    void BindProgramCall(uint32_t program, uint32_t tessellation);
    void EnableCall(int32_t capability);
    void DisableCall(int32_t capability);
    void ActiveTextureCall(int32_t unit);
    void BindTextureCall(uint32_t texture, int32_t dimension);
    void BindSamplerCall(int32_t unit, uint32_t sampler);
    void BindElementArrayBufferCall(uint32_t buffer);
    void SetCullModeCall(int32_t mode);
    void SetStencilStateCall(const GLESStencilDesc* record, int32_t reference);
    void SetVertexAttribCall(int32_t index, uint32_t buffer, int32_t kind, int32_t components, int32_t format,
                             int32_t stride, uintptr_t offset);

    void* Lookup(const char* name) const;
    void Fill(int32_t index, const char* name);
    uint32_t ApplyBufferTargetRule(int32_t targetIndex) const;
    void BindBufferBase(uint32_t* cache, int32_t count, uint32_t target, int32_t index, uint32_t buffer);
    static void GL_APIENTRY BindBufferRebindWrapper(GLenum target, GLuint buffer);

    // Owned, in the "GfxDevice" label.
    GLTranslationGLES* m_Translation;
    const GLTranslationGLES* m_TranslationView;
    GLDebugOutputGLES* m_Debug;

    // State cache. A stale entry holds kGLESStale.
    uint32_t m_Program = 0;
    uint32_t m_ProgramTessellation = 0;
    uint32_t m_Framebuffers[2] = {};
    uint32_t m_Buffers[kGLESCachedBufferTargets] = {};
    uint32_t m_UniformBuffers[kGLESMaxUniformBufferBindings] = {};
    uint32_t m_TransformFeedbackBuffers[kGLESMaxTransformFeedbackBindings] = {};
    uint32_t m_ShaderStorageBuffers[kGLESMaxShaderStorageBindings] = {};
    uint32_t m_AtomicCounterBuffers[kGLESMaxAtomicCounterBindings] = {};
    uint32_t m_VertexArray = 0;
    AttribRecord m_Attributes[kGLESMaxVertexAttributes] = {};
    uint32_t m_DefaultVertexArray = 0;
    uint32_t m_DefaultFramebuffer = 0;
    uint32_t m_EnabledAttributes = 0;
    int32_t m_CullMode = 0;
    int32_t m_PatchVertices = 0;
    const GLESStencilDesc* m_StencilRecord = nullptr;
    int32_t m_StencilReference = 0;
    uint64_t m_EnabledCapabilities = 0;
    bool m_Wireframe = false;
    int32_t m_ActiveTexture = 0;
    TextureUnit m_Textures[kGLESMaxTextureUnits];
    void* m_CacheContext = nullptr;
    std::thread::id m_CacheThread;
    bool m_CacheValid = false;
    bool m_LoggedDoubleAttrib = false;
};

// The cache comparisons are inline: on a draw most state is unchanged, and
// an unchanged value must cost no more than the comparison.
inline void GLInterfaceGLES::BindProgram(uint32_t program, uint32_t tessellation)
{
    if (m_CacheValid && m_Program == program)
        return;
    BindProgramCall(program, tessellation);
}

inline void GLInterfaceGLES::Enable(int32_t capability)
{
    if (m_CacheValid && (m_EnabledCapabilities & (uint64_t(1) << capability)) != 0)
        return;
    EnableCall(capability);
}

inline void GLInterfaceGLES::Disable(int32_t capability)
{
    if (m_CacheValid && (m_EnabledCapabilities & (uint64_t(1) << capability)) == 0)
        return;
    DisableCall(capability);
}

inline void GLInterfaceGLES::ActiveTexture(int32_t unit)
{
    if (m_CacheValid && m_ActiveTexture == unit)
        return;
    ActiveTextureCall(unit);
}

inline void GLInterfaceGLES::BindTexture(uint32_t texture, int32_t dimension)
{
    if (m_CacheValid && m_Textures[m_ActiveTexture].texture == texture)
        return;
    BindTextureCall(texture, dimension);
}

inline void GLInterfaceGLES::BindTextureAtUnit(int32_t unit, uint32_t texture, int32_t dimension)
{
    ActiveTexture(unit);
    BindTexture(texture, dimension);
}

inline void GLInterfaceGLES::BindSampler(int32_t unit, uint32_t sampler)
{
    if (m_CacheValid && m_Textures[unit].sampler == sampler)
        return;
    BindSamplerCall(unit, sampler);
}

inline void GLInterfaceGLES::BindElementArrayBuffer(uint32_t buffer)
{
    if (m_CacheValid && m_Buffers[kGLESElementArrayBuffer] == buffer)
        return;
    BindElementArrayBufferCall(buffer);
}

inline void GLInterfaceGLES::SetCullMode(int32_t mode)
{
    if (m_CacheValid && m_CullMode == mode)
        return;
    SetCullModeCall(mode);
}

inline void GLInterfaceGLES::SetStencilState(const GLESStencilDesc* record, int32_t reference)
{
    if (m_CacheValid && m_StencilRecord == record && m_StencilReference == reference)
        return;
    SetStencilStateCall(record, reference);
}

inline void GLInterfaceGLES::SetVertexAttrib(int32_t index, uint32_t buffer, int32_t kind, int32_t components,
                                             int32_t format, int32_t stride, uintptr_t offset)
{
    // The unchanged case: enabled, and the same record as last time.
    if (m_CacheValid && index >= 0 && index < kGLESMaxVertexAttributes && kind != kGLESAttribDouble &&
        (m_EnabledAttributes & (1u << index)) != 0)
    {
        const AttribRecord record{offset, stride, buffer,
                                  static_cast<uint8_t>(GLTranslationGLES::GetAttribKindCode(kind) |
                                                       GLTranslationGLES::GetAttribComponentsCode(components) |
                                                       GLTranslationGLES::GetAttribFormatCode(format))};
        if (m_Attributes[index] == record)
            return;
    }
    SetVertexAttribCall(index, buffer, kind, components, format, stride, offset);
}

// The current API object (set by Init); null before.
GLInterfaceGLES* GetCurrentGLInterfaceGLES();
void SetCurrentGLInterfaceGLES(GLInterfaceGLES* api);
} // namespace Nuvra
