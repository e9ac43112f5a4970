/*
 * Loads OpenGL ES and desktop OpenGL entry points into a table and offers the device's operations
 * as calls through it. Init runs the chain: entry points, caps detected with them, the translation
 * built from the caps, then render-texture formats and debug output. Later methods choose between
 * entry points by the caps flags, so they need a finished Init and a current context. The current
 * interface and the state of the buffer-binding wrapper are shared by the whole process, while the
 * table, the cached program and the debug record belong to one interface.
 */
#include "Runtime/GfxDevice/GLES/ApiGLES.h"

#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/GfxDevice/GLES/CapsGLES.h"
#include "Runtime/GfxDevice/GLES/ContextGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Nuvra
{
namespace
{
// The list is expanded once for the names and once for the flags, so an index means the same
// function in both arrays. It must also be the position of that function's pointer in
// GLESFunctions, since the accessors below compute the slot from the index.
constexpr const char* kFunctionNames[kGLESFunctionCount] = {
#define GLES_CORE(name, type) #name,
#define GLES_EXTRA(name, type) #name,
#include "Runtime/GfxDevice/GLES/ApiFuncGLES.def"
};
// A function marked false is not looked up in the first pass of LoadEntryPoints; its slot stays
// null until a Fill call finds something for it.
constexpr bool kLoadedAtEveryLevel[kGLESFunctionCount] = {
#define GLES_CORE(name, type) true,
#define GLES_EXTRA(name, type) false,
#include "Runtime/GfxDevice/GLES/ApiFuncGLES.def"
};

GLInterfaceGLES* s_CurrentInterface = nullptr;

// The array-buffer re-bind wrapper's state: the driver's entry and the last
// array buffer bound through it.
PFNGLBINDBUFFERPROC s_DriverBindBuffer = nullptr;
GLuint s_RememberedArrayBuffer = 0;

// Levels 0 and 5 and those above 13 belong to neither group. They skip both sets of debug names in
// LoadEntryPoints and can still get the ARB ones.
bool IsDesktopLevel(int32_t level) { return level >= 6 && level <= 13; }
bool IsESLevel(int32_t level) { return level >= 1 && level <= 4; }

const char* DebugSourceName(GLenum source)
{
    switch (source)
    {
    case GL_DEBUG_SOURCE_API: return "OpenGL";
    case GL_DEBUG_SOURCE_WINDOW_SYSTEM: return "Windows";
    case GL_DEBUG_SOURCE_SHADER_COMPILER: return "Shader Compiler";
    case GL_DEBUG_SOURCE_THIRD_PARTY: return "Third Party";
    case GL_DEBUG_SOURCE_APPLICATION: return "Application";
    case GL_DEBUG_SOURCE_OTHER: return "Other";
    default: return "";
    }
}

const char* DebugTypeName(GLenum type)
{
    switch (type)
    {
    case GL_DEBUG_TYPE_ERROR: return "error";
    case GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR: return "deprecated behavior";
    case GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR: return "undefined behavior";
    case GL_DEBUG_TYPE_PORTABILITY: return "portability";
    case GL_DEBUG_TYPE_PERFORMANCE: return "performance";
    case GL_DEBUG_TYPE_OTHER: return "message";
    case GL_DEBUG_TYPE_MARKER: return "marker";
    case GL_DEBUG_TYPE_PUSH_GROUP: return "push group";
    case GL_DEBUG_TYPE_POP_GROUP: return "pop group";
    default: return "";
    }
}

const char* DebugSeverityName(GLenum severity)
{
    switch (severity)
    {
    case GL_DEBUG_SEVERITY_HIGH: return "high";
    case GL_DEBUG_SEVERITY_MEDIUM: return "medium";
    case GL_DEBUG_SEVERITY_LOW: return "low";
    case GL_DEBUG_SEVERITY_NOTIFICATION: return "notification";
    default: return "";
    }
}

// The driver calls this with the address of the interface's callSite as userParam. The site, its
// strings and the message are tested because a null must not reach a %s; an empty text is printed
// instead.
void GL_APIENTRY DebugCallback(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei, const GLchar* message,
                               const void* userParam)
{
    const auto* site = static_cast<const GLDebugOutputGLES::CallSite*>(userParam);
    const char* file = site != nullptr && site->file != nullptr ? site->file : "";
    const char* function = site != nullptr && site->function != nullptr ? site->function : "";
    const long line = site != nullptr ? site->line : 0;
    PrintConsole("OPENGL DEBUG: %s: %s(%s) %d: %s (%s:%ld, %s)\n", DebugSourceName(source), DebugTypeName(type),
                 DebugSeverityName(severity), static_cast<int>(id), message != nullptr ? message : "", file, line,
                 function);
}
} // namespace

const char* GetGLESFunctionName(int32_t index)
{
    return index >= 0 && index < kGLESFunctionCount ? kFunctionNames[index] : "";
}

// The slots have different function-pointer types, so the bits are copied with memcpy rather than
// read through a cast pointer. Index 3 with 8-byte pointers reads bytes 24 to 31. The index is not
// checked here and must be from 0 to kGLESFunctionCount - 1.
void* GetGLESFunctionPointer(const GLESFunctions& functions, int32_t index)
{
    void* pointer;
    std::memcpy(&pointer, reinterpret_cast<const char*>(&functions) + index * sizeof(void*), sizeof(void*));
    return pointer;
}

void SetGLESFunctionPointer(GLESFunctions& functions, int32_t index, void* pointer)
{
    std::memcpy(reinterpret_cast<char*>(&functions) + index * sizeof(void*), &pointer, sizeof(void*));
}

void StopOnNullGLESEntry(const char* name)
{
    std::fprintf(stderr, "OpenGL ES entry point %s is not loaded\n", name);
    std::fflush(stderr);
    std::abort();
}

GLInterfaceGLES* GetCurrentGLInterfaceGLES()
{
    return s_CurrentInterface;
}

void SetCurrentGLInterfaceGLES(GLInterfaceGLES* api)
{
    s_CurrentInterface = api;
}

// Loads nothing yet: the slots stay null until Init. The view starts as an alias of the owned
// translation, and the context and thread noted here are noted again by Init.
GLInterfaceGLES::GLInterfaceGLES()
    : m_Translation(NUVRA_NEW(GLTranslationGLES, kMemGfxDevice)()), m_TranslationView(m_Translation),
      m_Debug(NUVRA_NEW(GLDebugOutputGLES, kMemGfxDevice)())
{
    std::memset(&m_Functions, 0, sizeof(m_Functions));
    m_Debug->api = this;
    for (TextureUnit& unit : m_Textures)
        unit = {0, kTexDim2D, 0};
    m_CacheContext = GetGLESContextGlue().GetCurrentContextGLES();
    m_CacheThread = std::this_thread::get_id();
}

GLInterfaceGLES::~GLInterfaceGLES()
{
    // Another interface may have become current since, and that one must stay.
    if (s_CurrentInterface == this)
        s_CurrentInterface = nullptr;
    NUVRA_DELETE(m_Translation, kMemGfxDevice);
    NUVRA_DELETE(m_Debug, kMemGfxDevice);
}

void* GLInterfaceGLES::Lookup(const char* name) const
{
    return GetGLESContextGlue().GetProcAddressGLES(name);
}

// The first name found wins: a filled slot is left alone, and a failed lookup leaves it null for
// the next try. The order of the Fill calls for one slot is therefore its order of preference.
void GLInterfaceGLES::Fill(int32_t index, const char* name)
{
    if (GetGLESFunctionPointer(m_Functions, index) != nullptr)
        return;
    if (void* found = Lookup(name))
        SetGLESFunctionPointer(m_Functions, index, found);
}

void GLInterfaceGLES::LoadEntryPoints(int32_t level)
{
    // The level is set first because QueryExtension reads it to choose how to ask the driver. The
    // table is then cleared so that pointers from an earlier load cannot keep Fill from replacing
    // them.
    apiLevel = level;
    std::memset(&m_Functions, 0, sizeof(m_Functions));
    // This pass has to come before the extension checks below, which call glGetString,
    // glGetIntegerv and glGetStringi through the table.
    for (int32_t index = 0; index < kGLESFunctionCount; ++index)
        if (kLoadedAtEveryLevel[index])
            SetGLESFunctionPointer(m_Functions, index, Lookup(kFunctionNames[index]));

    // 1-8: alternatives tried whatever the extensions say.
    Fill(kGLESFunc_glPatchParameteri, "glPatchParameteriOES");
    Fill(kGLESFunc_glPatchParameteri, "glPatchParameteriEXT");
    Fill(kGLESFunc_glPatchParameterfv, "glPatchParameterfvOES");
    Fill(kGLESFunc_glPatchParameterfv, "glPatchParameterfvEXT");
    Fill(kGLESFunc_glBufferStorage, "glBufferStorage");
    Fill(kGLESFunc_glBufferStorage, "glBufferStorageEXT");
    // Unlike Fill, this replaces a pointer that is already there, so the EXT function wins over
    // the plain one. When it is not found the slot keeps its value, and the IMG, APPLE and NV
    // names below count just for a slot that is still empty.
    if (void* found = Lookup("glRenderbufferStorageMultisampleEXT"))
        SetGLESFunctionPointer(m_Functions, kGLESFunc_glRenderbufferStorageMultisample, found);
    Fill(kGLESFunc_glFramebufferTexture2DMultisample, "glFramebufferTexture2DMultisampleEXT");
    Fill(kGLESFunc_glRenderbufferStorageMultisample, "glRenderbufferStorageMultisampleIMG");
    Fill(kGLESFunc_glFramebufferTexture2DMultisample, "glFramebufferTexture2DMultisampleIMG");
    Fill(kGLESFunc_glRenderbufferStorageMultisample, "glRenderbufferStorageMultisampleAPPLE");
    Fill(kGLESFunc_glResolveMultisampleFramebufferAPPLE, "glResolveMultisampleFramebufferAPPLE");
    Fill(kGLESFunc_glRenderbufferStorageMultisample, "glRenderbufferStorageMultisampleNV");
    // On ES the KHR_debug functions carry the KHR suffix; on desktop they have plain names.
    if (IsESLevel(level))
    {
        Fill(kGLESFunc_glDebugMessageControl, "glDebugMessageControlKHR");
        Fill(kGLESFunc_glDebugMessageCallback, "glDebugMessageCallbackKHR");
        Fill(kGLESFunc_glDebugMessageInsert, "glDebugMessageInsertKHR");
        Fill(kGLESFunc_glObjectLabel, "glObjectLabelKHR");
        Fill(kGLESFunc_glGetObjectLabel, "glGetObjectLabelKHR");
        Fill(kGLESFunc_glPushDebugGroup, "glPushDebugGroupKHR");
        Fill(kGLESFunc_glPopDebugGroup, "glPopDebugGroupKHR");
    }
    if (IsDesktopLevel(level))
    {
        Fill(kGLESFunc_glDebugMessageControl, "glDebugMessageControl");
        Fill(kGLESFunc_glDebugMessageCallback, "glDebugMessageCallback");
        Fill(kGLESFunc_glDebugMessageInsert, "glDebugMessageInsert");
        Fill(kGLESFunc_glObjectLabel, "glObjectLabel");
        Fill(kGLESFunc_glGetObjectLabel, "glGetObjectLabel");
        Fill(kGLESFunc_glPushDebugGroup, "glPushDebugGroup");
        Fill(kGLESFunc_glPopDebugGroup, "glPopDebugGroup");
    }
    Fill(kGLESFunc_glDebugMessageControl, "glDebugMessageControlARB");
    Fill(kGLESFunc_glDebugMessageCallback, "glDebugMessageCallbackARB");
    Fill(kGLESFunc_glDebugMessageInsert, "glDebugMessageInsertARB");
    Fill(kGLESFunc_glPushGroupMarkerEXT, "glPushGroupMarkerEXT");
    Fill(kGLESFunc_glPopGroupMarkerEXT, "glPopGroupMarkerEXT");
    Fill(kGLESFunc_glLabelObjectEXT, "glLabelObjectEXT");
    Fill(kGLESFunc_glGetObjectLabelEXT, "glGetObjectLabelEXT");
    Fill(kGLESFunc_glGenQueries, "glGenQueriesEXT");
    Fill(kGLESFunc_glDeleteQueries, "glDeleteQueriesEXT");
    Fill(kGLESFunc_glBeginQuery, "glBeginQueryEXT");
    Fill(kGLESFunc_glEndQuery, "glEndQueryEXT");
    Fill(kGLESFunc_glQueryCounter, "glQueryCounterEXT");
    Fill(kGLESFunc_glGetQueryObjectui64v, "glGetQueryObjectui64vEXT");
    Fill(kGLESFunc_glGetQueryObjectuiv, "glGetQueryObjectuivEXT");
    Fill(kGLESFunc_glQueryCounter, "glQueryCounterNV");
    Fill(kGLESFunc_glGetQueryObjectui64v, "glGetQueryObjectui64vNV");

    // 9-22: alternatives of extensions the driver reports.
    if (QueryExtension("GL_OES_texture_3D"))
    {
        Fill(kGLESFunc_glTexImage3D, "glTexImage3DOES");
        Fill(kGLESFunc_glTexSubImage3D, "glTexSubImage3DOES");
    }
    if (QueryExtension("GL_OES_vertex_array_object"))
    {
        Fill(kGLESFunc_glBindVertexArray, "glBindVertexArrayOES");
        Fill(kGLESFunc_glDeleteVertexArrays, "glDeleteVertexArraysOES");
        Fill(kGLESFunc_glGenVertexArrays, "glGenVertexArraysOES");
    }
    if (QueryExtension("GL_EXT_disjoint_timer_query"))
        Fill(kGLESFunc_glGenQueries, "glGenQueriesEXT");
    // The NV name is tried when the EXT extension is not reported, not when its lookup fails. The
    // base-vertex, sparse-texture and blend-barrier choices below work the same way.
    if (QueryExtension("GL_EXT_draw_buffers"))
        Fill(kGLESFunc_glDrawBuffers, "glDrawBuffersEXT");
    else if (QueryExtension("GL_NV_draw_buffers"))
        Fill(kGLESFunc_glDrawBuffers, "glDrawBuffersNV");
    if (QueryExtension("GL_NV_read_buffer"))
        Fill(kGLESFunc_glReadBuffer, "glReadBufferNV");
    if (QueryExtension("GL_NV_framebuffer_blit"))
        Fill(kGLESFunc_glBlitFramebuffer, "glBlitFramebufferNV");
    // glDiscardFramebufferEXT takes the same parameters as glInvalidateFramebuffer (target, count,
    // attachment list), so it can sit in that slot and be called the same way.
    if (QueryExtension("GL_EXT_discard_framebuffer"))
        Fill(kGLESFunc_glInvalidateFramebuffer, "glDiscardFramebufferEXT");
    if (QueryExtension("GL_EXT_map_buffer_range"))
    {
        Fill(kGLESFunc_glMapBufferRange, "glMapBufferRangeEXT");
        Fill(kGLESFunc_glFlushMappedBufferRange, "glFlushMappedBufferRangeEXT");
        Fill(kGLESFunc_glUnmapBuffer, "glUnmapBufferOES");
        Fill(kGLESFunc_glUnmapBuffer, "glUnmapBufferEXT");
    }
    if (QueryExtension("GL_OES_map_buffer"))
    {
        Fill(kGLESFunc_glMapBuffer, "glMapBufferOES");
        Fill(kGLESFunc_glUnmapBuffer, "glUnmapBufferOES");
    }
    if (QueryExtension("GL_OES_get_program_binary"))
    {
        Fill(kGLESFunc_glGetProgramBinary, "glGetProgramBinaryOES");
        Fill(kGLESFunc_glProgramBinary, "glProgramBinaryOES");
    }
    if (QueryExtension("GL_OES_draw_elements_base_vertex"))
    {
        Fill(kGLESFunc_glDrawElementsBaseVertex, "glDrawElementsBaseVertexOES");
        Fill(kGLESFunc_glDrawElementsInstancedBaseVertex, "glDrawElementsInstancedBaseVertexOES");
    }
    else if (QueryExtension("GL_EXT_draw_elements_base_vertex"))
    {
        Fill(kGLESFunc_glDrawElementsBaseVertex, "glDrawElementsBaseVertexEXT");
        Fill(kGLESFunc_glDrawElementsInstancedBaseVertex, "glDrawElementsInstancedBaseVertexEXT");
    }
    if (QueryExtension("GL_ARB_sparse_texture"))
        Fill(kGLESFunc_glTexPageCommitment, "glTexPageCommitmentARB");
    else if (QueryExtension("GL_EXT_sparse_texture"))
        Fill(kGLESFunc_glTexPageCommitment, "glTexPageCommitmentEXT");
    if (QueryExtension("GL_EXT_texture_storage"))
    {
        Fill(kGLESFunc_glTexStorage2D, "glTexStorage2DEXT");
        Fill(kGLESFunc_glTexStorage3D, "glTexStorage3DEXT");
    }
    if (QueryExtension("GL_KHR_blend_equation_advanced"))
        Fill(kGLESFunc_glBlendBarrier, "glBlendBarrierKHR");
    else if (QueryExtension("GL_NV_blend_equation_advanced"))
        Fill(kGLESFunc_glBlendBarrier, "glBlendBarrierNV");
}

void GLInterfaceGLES::InitTranslation(const GraphicsCaps& caps, const GraphicsCapsGLES& capsGLES)
{
    m_Translation->Init(caps, capsGLES, apiLevel);
}

void GLInterfaceGLES::Init(int32_t level)
{
    m_CacheContext = GetGLESContextGlue().GetCurrentContextGLES();
    m_CacheThread = std::this_thread::get_id();
    SetCurrentGLInterfaceGLES(this);
    GraphicsCaps& caps = GetGraphicsCaps();
    GraphicsCapsGLES& capsGLES = GetGraphicsCapsGLES();
    caps.apiLevel = level;
    LoadEntryPoints(level);
    DetectGLESCaps(*this, caps, capsGLES, level);
    apiLevel = level;
    // The translation gets the caps as detected and the level from apiLevel, so both must be in
    // place by now.
    InitTranslation(caps, capsGLES);
    DetectRenderTextureFormats(*this, caps, capsGLES, level);
    if (caps.hasDebugOutput)
        SetupDebugOutput();
    // Saving the wrapper as the driver's entry would make it call itself without end, hence the
    // comparison. LoadEntryPoints has just put a looked-up pointer back in the slot, so a repeated
    // Init saves and wraps it anew.
    if (caps.rebindArrayBufferQuirk && m_Functions.glBindBuffer != BindBufferRebindWrapper)
    {
        s_DriverBindBuffer = m_Functions.glBindBuffer;
        m_Functions.glBindBuffer = BindBufferRebindWrapper;
    }
}

// After an index-buffer bind the last array buffer is bound again. Binding array buffer 7 and then
// index buffer 9 reaches the driver as array 7, index 9, array 7. Other targets pass straight
// through. The function is static so that it fits the plain function pointer of the table slot.
void GL_APIENTRY GLInterfaceGLES::BindBufferRebindWrapper(GLenum target, GLuint buffer)
{
    s_DriverBindBuffer(target, buffer);
    if (target == GL_ARRAY_BUFFER)
        s_RememberedArrayBuffer = buffer;
    else if (target == GL_ELEMENT_ARRAY_BUFFER)
        s_DriverBindBuffer(GL_ARRAY_BUFFER, s_RememberedArrayBuffer);
}

// Runs while the table is still being filled, so it tests the pointers it needs and answers false
// when one is null. With the no-extensions option it denies every name, and LoadEntryPoints then
// skips the alternatives that depend on an extension.
bool GLInterfaceGLES::QueryExtension(const char* name) const
{
    if (HasCommandLineOption("no-extensions"))
        return false;
    if (apiLevel == 1)
    {
        if (m_Functions.glGetString == nullptr)
            return false;
        const char* extensions = reinterpret_cast<const char*>(m_Functions.glGetString(GL_EXTENSIONS));
        if (extensions == nullptr)
            return false;
        // Only the first occurrence counts, as the driver's text is searched
        // once; a longer name that begins with this one answers false.
        const char* found = std::strstr(extensions, name);
        if (found == nullptr)
            return false;
        const char after = found[std::strlen(name)];
        return after == '\0' || after == ' ';
    }
    if (m_Functions.glGetIntegerv == nullptr || m_Functions.glGetStringi == nullptr)
        return false;
    GLint count = 0;
    m_Functions.glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint index = 0; index < count; ++index)
    {
        const char* extension = reinterpret_cast<const char*>(m_Functions.glGetStringi(GL_EXTENSIONS, index));
        if (extension != nullptr && std::strcmp(extension, name) == 0)
            return true;
    }
    return false;
}

// Level 1 returns the driver's own text. At the other levels a space goes before each name, so
// names A and B give " A B" with a leading space; a null name adds just its space.
std::string GLInterfaceGLES::GetExtensionString() const
{
    if (apiLevel == 1)
    {
        const char* text = reinterpret_cast<const char*>(GLES_CALL(*this, glGetString)(GL_EXTENSIONS));
        return text != nullptr ? text : "";
    }
    GLint count = 0;
    GLES_CALL(*this, glGetIntegerv)(GL_NUM_EXTENSIONS, &count);
    std::string text;
    for (GLint index = 0; index < count; ++index)
    {
        const char* extension = reinterpret_cast<const char*>(GLES_CALL(*this, glGetStringi)(GL_EXTENSIONS, index));
        text += ' ';
        if (extension != nullptr)
            text += extension;
    }
    return text;
}

// GL_VENDOR, GL_RENDERER and GL_VERSION are consecutive values, so kinds 0, 1 and 2 choose them in
// that order. A null answer becomes an empty string.
std::string GLInterfaceGLES::GetDriverString(int32_t kind) const
{
    const char* text = reinterpret_cast<const char*>(GLES_CALL(*this, glGetString)(GL_VENDOR + kind));
    return text != nullptr ? text : "";
}

int32_t GLInterfaceGLES::GetInteger(uint32_t parameter) const
{
    // The driver writes nothing when it rejects the parameter, and the answer is then 0. There is
    // room for one value, so the parameter must not be one that returns several.
    GLint value = 0;
    GLES_CALL(*this, glGetIntegerv)(parameter, &value);
    return value;
}

// Slots 0 to 3 are the red, green, blue and alpha bits, 4 depth, 5 stencil, 6 and 7 sample buffers
// and samples, 8 and 9 coverage samples and coverage buffers. Slots of an absent feature stay 0
// without asking the driver, since an unknown parameter raises a GL error.
void GLInterfaceGLES::GetFramebufferBits(int32_t bits[10]) const
{
    for (int i = 0; i < 10; ++i)
        bits[i] = 0;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GLenum basic[5] = {GL_RED_BITS, GL_GREEN_BITS, GL_BLUE_BITS, GL_ALPHA_BITS, GL_DEPTH_BITS};
    for (int i = 0; i < 5; ++i)
        bits[i] = GetInteger(basic[i]);
    if (caps.hasStencil)
        bits[5] = GetInteger(GL_STENCIL_BITS);
    if (caps.hasMultisampleRenderbuffers)
    {
        bits[6] = GetInteger(GL_SAMPLE_BUFFERS);
        bits[7] = GetInteger(GL_SAMPLES);
    }
    if (caps.hasCoverageSample)
    {
        bits[8] = GetInteger(GL_COVERAGE_SAMPLES_NV);
        bits[9] = GetInteger(GL_COVERAGE_BUFFERS_NV);
    }
}

// A name in this list is not an error by itself: functions of extensions the driver lacks can stay
// null after loading.
std::vector<std::string> GLInterfaceGLES::GetNullEntryNames() const
{
    std::vector<std::string> names;
    for (int32_t index = 0; index < kGLESFunctionCount; ++index)
        if (GetGLESFunctionPointer(m_Functions, index) == nullptr)
            names.emplace_back(kFunctionNames[index]);
    return names;
}

// The label type is an engine value translated through m_TranslationView, so Init must have run.
// With KHR_debug a negative length marks a terminated text and is passed on unchanged.
void GLInterfaceGLES::SetObjectLabel(int32_t labelType, uint32_t name, int32_t length, const char* text)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasObjectLabels)
        return;
    const GLenum type = m_TranslationView->GetLabelType(labelType);
    if (caps.hasKHRDebug)
        GLES_CALL(*this, glObjectLabel)(type, name, length, text);
    else
        // The EXT form takes 0, not a negative length, for a terminated text.
        GLES_CALL(*this, glLabelObjectEXT)(type, name, length < 0 ? 0 : length, text);
}

// Without label support neither length nor text is written, so a caller that reads them must set
// them beforehand.
void GLInterfaceGLES::GetObjectLabel(int32_t labelType, uint32_t name, int32_t bufferSize, int32_t* length,
                                     char* text)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasObjectLabels)
        return;
    const GLenum type = m_TranslationView->GetLabelType(labelType);
    if (caps.hasKHRDebug)
        GLES_CALL(*this, glGetObjectLabel)(type, name, bufferSize, length, text);
    else
        GLES_CALL(*this, glGetObjectLabelEXT)(type, name, bufferSize, length, text);
}

void GLInterfaceGLES::InsertDebugMessage(const char* text)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasDebugOutput)
        return;
    // The notification severity came with KHR_debug; without it low is the least there is.
    // SetupDebugOutput turns off whichever of the two applies for this type, so DebugCallback does
    // not print these messages.
    const GLenum severity = caps.hasKHRDebug ? GL_DEBUG_SEVERITY_NOTIFICATION : GL_DEBUG_SEVERITY_LOW;
    GLES_CALL(*this, glDebugMessageInsert)(GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_OTHER, 0, severity, 0, text);
}

void GLInterfaceGLES::SetupDebugOutput()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasDebugOutput)
        return;
    // The general debug switch came with KHR_debug; the ARB extension has just the synchronous
    // one.
    if (caps.hasKHRDebug)
        Enable(kGLESDebugOutput);
    // Synchronous output runs the callback on the calling thread before the GL call returns, so
    // callSite is not read later, when it may describe another call.
    Enable(kGLESDebugOutputSynchronous);
    m_Debug->callSite = {};
    GLES_CALL(*this, glDebugMessageCallback)(DebugCallback, &m_Debug->callSite);
    // The order matters, as a later filter overrides an earlier one. Everything is turned on
    // first, then low-severity messages of type OTHER are turned off and, with KHR_debug, the
    // notifications of three types.
    GLES_CALL(*this, glDebugMessageControl)(GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_TRUE);
    GLES_CALL(*this, glDebugMessageControl)(GL_DONT_CARE, GL_DEBUG_TYPE_OTHER, GL_DEBUG_SEVERITY_LOW, 0, nullptr,
                                            GL_FALSE);
    if (caps.hasKHRDebug)
    {
        const GLenum quiet[3] = {GL_DEBUG_TYPE_OTHER, GL_DEBUG_TYPE_PUSH_GROUP, GL_DEBUG_TYPE_POP_GROUP};
        for (GLenum type : quiet)
            GLES_CALL(*this, glDebugMessageControl)(GL_DONT_CARE, type, GL_DEBUG_SEVERITY_NOTIFICATION, 0, nullptr,
                                                    GL_FALSE);
    }
}

// With tessellation GL accepts patches alone, so the topology is then ignored. An instance count
// up to 1, or a device without instancing, takes the plain call: 4 instances without support are
// drawn once.
void GLInterfaceGLES::DrawArrays(int32_t topology, int32_t first, int32_t count, int32_t instances)
{
    const GLenum mode = m_ProgramTessellation != 0 ? GL_PATCHES : GLTranslationGLES::GetTopology(topology);
    if (instances > 1 && GetGraphicsCaps().hasInstancing)
        GLES_CALL(*this, glDrawArraysInstanced)(mode, first, count, instances);
    else
        GLES_CALL(*this, glDrawArrays)(mode, first, count);
}

void GLInterfaceGLES::DrawElements(int32_t topology, uintptr_t indexOffset, int32_t count, int32_t baseVertex,
                                   int32_t instances)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GLenum mode = m_ProgramTessellation != 0 ? GL_PATCHES : GLTranslationGLES::GetTopology(topology);
    // This is a byte offset into the bound index buffer. Indices are 16 bits, so a draw that
    // starts at index 6 has offset 12.
    const void* indices = reinterpret_cast<const void*>(indexOffset);
    const bool instanced = instances > 1 && caps.hasInstancing;
    if (baseVertex != 0 && caps.hasBaseVertex)
    {
        if (instanced)
            GLES_CALL(*this, glDrawElementsInstancedBaseVertex)(mode, count, GL_UNSIGNED_SHORT, indices, instances,
                                                                baseVertex);
        else
            GLES_CALL(*this, glDrawElementsBaseVertex)(mode, count, GL_UNSIGNED_SHORT, indices, baseVertex);
        return;
    }
    // Without base-vertex support the offset cannot be applied here; the
    // device emulates it by rebinding the streams before it calls.
    if (instanced)
        GLES_CALL(*this, glDrawElementsInstanced)(mode, count, GL_UNSIGNED_SHORT, indices, instances);
    else
        GLES_CALL(*this, glDrawElements)(mode, count, GL_UNSIGNED_SHORT, indices);
}

// The capture begins with the translated topology, and GL accepts just points, lines and triangles
// there. The draw has to lie between the begin and end calls for its vertices to be captured.
void GLInterfaceGLES::DrawCapture(int32_t topology, int32_t count)
{
    GLES_CALL(*this, glBeginTransformFeedback)(GLTranslationGLES::GetTopology(topology));
    DrawArrays(topology, 0, count, 1);
    GLES_CALL(*this, glEndTransformFeedback)();
}

// The vertex and instance counts are read by GL from the bound indirect buffer at this byte
// offset, so they cannot be checked here.
void GLInterfaceGLES::DrawArraysIndirect(int32_t topology, uintptr_t offset)
{
    const GLenum mode = m_ProgramTessellation != 0 ? GL_PATCHES : GLTranslationGLES::GetTopology(topology);
    GLES_CALL(*this, glDrawArraysIndirect)(mode, reinterpret_cast<const void*>(offset));
}

// The mask holds GL buffer bits. A clear value is sent just for the buffers it names, so the
// colour bit alone leaves the depth and stencil clear values as they were. A mask of 0 makes no GL
// call.
void GLInterfaceGLES::Clear(uint32_t mask, float red, float green, float blue, float alpha, int32_t stencil,
                            float depth)
{
    if (mask == 0)
        return;
    if (mask & GL_COLOR_BUFFER_BIT)
        GLES_CALL(*this, glClearColor)(red, green, blue, alpha);
    if (mask & GL_DEPTH_BUFFER_BIT)
    {
        if (GetGraphicsCaps().hasClearDepthf)
            GLES_CALL(*this, glClearDepthf)(depth);
        else
            GLES_CALL(*this, glClearDepth)(static_cast<double>(depth));
    }
    if (mask & GL_STENCIL_BUFFER_BIT)
        GLES_CALL(*this, glClearStencil)(stencil);
    GLES_CALL(*this, glClear)(mask);
}

// Kind 0 hands the queued commands to the GPU without waiting, kind 1 blocks until they are
// complete, and other kinds do nothing.
void GLInterfaceGLES::FlushOrFinish(int32_t kind)
{
    if (kind == 0)
        GLES_CALL(*this, glFlush)();
    else if (kind == 1)
        GLES_CALL(*this, glFinish)();
}

// The null length array tells GL that the text is terminated. Compile errors are not looked at
// here; CheckShader reads the status.
uint32_t GLInterfaceGLES::CreateShader(int32_t stage, const char* text)
{
    const GLuint shader = GLES_CALL(*this, glCreateShader)(GLTranslationGLES::GetShaderStage(stage));
    GLES_CALL(*this, glShaderSource)(shader, 1, &text, nullptr);
    GLES_CALL(*this, glCompileShader)(shader);
    return shader;
}

// On failure the shader is deleted and the caller's name becomes kGLESStale, so a later
// DeleteShader on it does nothing. On success the name is untouched.
bool GLInterfaceGLES::CheckShader(uint32_t& shader)
{
    GLint status = 0;
    GLES_CALL(*this, glGetShaderiv)(shader, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE)
        return true;
    GLint logLength = 0;
    GLES_CALL(*this, glGetShaderiv)(shader, GL_INFO_LOG_LENGTH, &logLength);
    if (logLength != 0)
    {
        GLint sourceLength = 0;
        GLES_CALL(*this, glGetShaderiv)(shader, GL_SHADER_SOURCE_LENGTH, &sourceLength);
        if (sourceLength > 0)
        {
            std::string source(static_cast<size_t>(sourceLength), '\0');
            GLsizei written = 0;
            GLES_CALL(*this, glGetShaderSource)(shader, sourceLength, &written, source.data());
            // The reported length counts the terminator and the written one does not: a source of
            // 10 characters reports 11 and is cut back to 10.
            source.resize(static_cast<size_t>(written));
            GLint type = 0;
            GLES_CALL(*this, glGetShaderiv)(shader, GL_SHADER_TYPE, &type);
            const uint32_t stage = GLTranslationGLES::GetShaderStageFromGL(static_cast<uint32_t>(type));
            PrintConsole("-------- Shader compilation failed\n");
            PrintLongText(source.c_str(), kDefaultMaxLineLength);
            PrintConsole("-------- failed compiling:\n");
            PrintConsole("%s\n", stage == kGLESNoEquivalent ? ""
                                                            : GLTranslationGLES::GetShaderStageName(
                                                                  static_cast<int32_t>(stage)));
        }
    }
    else
    {
        ErrorString("GLSL compilation failed, no infolog provided");
    }
    GLES_CALL(*this, glDeleteShader)(shader);
    shader = kGLESStale;
    return false;
}

bool GLInterfaceGLES::CheckProgram(uint32_t& program)
{
    GLint status = 0;
    GLES_CALL(*this, glGetProgramiv)(program, GL_LINK_STATUS, &status);
    if (status == GL_TRUE)
        return true;
    GLint logLength = 0;
    GLES_CALL(*this, glGetProgramiv)(program, GL_INFO_LOG_LENGTH, &logLength);
    std::string log;
    if (logLength > 0)
    {
        log.resize(static_cast<size_t>(logLength));
        GLsizei written = 0;
        GLES_CALL(*this, glGetProgramInfoLog)(program, logLength, &written, log.data());
        // A log of length 1 holds just the terminator, so it ends up empty here and takes the
        // message for a missing log.
        log.resize(static_cast<size_t>(written));
    }
    if (!log.empty())
        ErrorString(FormatString("-------- GLSL link error: %s\n\n", log.c_str()).c_str());
    else
        ErrorString("-------- GLSL link failed, no info log provided.");
    DeleteProgram(program);
    return false;
}

void GLInterfaceGLES::DeleteShader(uint32_t& shader)
{
    // 0 stands for no shader and kGLESStale for one already deleted; neither is passed to the
    // driver.
    if (shader == 0 || shader == kGLESStale)
        return;
    GLES_CALL(*this, glDeleteShader)(shader);
    shader = kGLESStale;
}

void GLInterfaceGLES::DeleteProgram(uint32_t& program)
{
    if (program == 0 || program == kGLESStale)
        return;
    // GL keeps a program that is in use alive after its deletion, so it is unbound first. The
    // cached values are cleared too: the driver may give the name out again, and a leftover
    // tessellation value would make later draws use GL_PATCHES.
    if (m_Program == program)
    {
        GLES_CALL(*this, glUseProgram)(0);
        m_Program = 0;
        m_ProgramTessellation = 0;
    }
    GLES_CALL(*this, glDeleteProgram)(program);
    program = kGLESStale;
}

// Attaches the stages but does not link, so the caller can still set what must precede linking;
// LinkProgram and then CheckProgram follow. A stage of 0 is absent and skipped.
uint32_t GLInterfaceGLES::CreateProgram(uint32_t vertex, uint32_t tessControl, uint32_t tessEvaluation,
                                        uint32_t geometry, uint32_t fragment)
{
    const GLuint program = GLES_CALL(*this, glCreateProgram)();
    // The hint takes effect at the next link, so it has to be set before LinkProgram.
    if (GetGraphicsCaps().hasProgramBinaryHint)
        GLES_CALL(*this, glProgramParameteri)(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, 1);
    const uint32_t stages[5] = {vertex, tessControl, tessEvaluation, geometry, fragment};
    for (uint32_t stage : stages)
        if (stage != 0)
            GLES_CALL(*this, glAttachShader)(program, stage);
    return program;
}

// Unlike CreateProgram this links at once, so nothing can be set on the program before the link.
// The status is left for CheckProgram to read, and the shader stays attached and undeleted.
uint32_t GLInterfaceGLES::CreateComputeProgram(uint32_t compute)
{
    const GLuint program = GLES_CALL(*this, glCreateProgram)();
    GLES_CALL(*this, glAttachShader)(program, compute);
    GLES_CALL(*this, glLinkProgram)(program);
    return program;
}

void GLInterfaceGLES::LinkProgram(uint32_t program)
{
    GLES_CALL(*this, glLinkProgram)(program);
}

uint32_t GLInterfaceGLES::CreateVertexArray()
{
    GLuint vertexArray = 0;
    GLES_CALL(*this, glGenVertexArrays)(1, &vertexArray);
    return vertexArray;
}

// The name becomes 0, not kGLESStale as for shaders and programs. GL ignores 0 on deletion, so a
// second call has no effect.
void GLInterfaceGLES::DeleteVertexArray(uint32_t& vertexArray)
{
    GLES_CALL(*this, glDeleteVertexArrays)(1, &vertexArray);
    vertexArray = 0;
}

// GL answers true once a name has been bound; one fresh from CreateVertexArray still gives false.
bool GLInterfaceGLES::IsVertexArray(uint32_t vertexArray)
{
    return GLES_CALL(*this, glIsVertexArray)(vertexArray) == GL_TRUE;
}
} // namespace Nuvra
