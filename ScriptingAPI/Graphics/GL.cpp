/*
 * Forwards immediate-mode drawing, matrix, clear and gizmo calls to the engine through
 * InternalCall slots, each named by the full managed method name and typed by a C++ signature. A
 * struct argument arrives by value and goes on by reference through an INTERNAL_ twin, so the
 * engine is handed the address of a copy that lives for the length of the call. No drawing state
 * is kept on this side, so the outcome rests on the order in which callers issue the calls, such
 * as Begin, then vertices, then End. The end of the file describes both classes to the runtime and
 * offers one function that registers them.
 */
#include "ScriptingAPI/Graphics/GL.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Geometry.h"

namespace NuvraEngine
{
namespace
{
using Nuvra::Vorpex::InternalCall;
} // namespace

void GL::Vertex3(float x, float y, float z)
{
    // The string names the engine function and the function type beside it fixes how the arguments
    // are passed. Both have to agree with the engine's side, which the C++ compiler cannot check,
    // so a changed parameter list means changing the two together.
    InternalCall<"NuvraEngine.GL::Vertex3", void(float, float, float)>::Invoke(x, y, z);
}
void GL::TexCoord2(float x, float y) { InternalCall<"NuvraEngine.GL::TexCoord2", void(float, float)>::Invoke(x, y); }
void GL::MultiTexCoord2(int32_t unit, float x, float y)
{
    InternalCall<"NuvraEngine.GL::MultiTexCoord2", void(int32_t, float, float)>::Invoke(unit, x, y);
}
// The parameter is a named copy, so it can bind to the twin's non-const reference, which a
// temporary could not. The type is written with its namespace because inside GL the plain name
// Color means this method.
void GL::Color(NuvraEngine::Color color) { INTERNAL_CALL_Color(color); }
void GL::INTERNAL_CALL_Color(NuvraEngine::Color& color)
{
    InternalCall<"NuvraEngine.GL::INTERNAL_CALL_Color", void(NuvraEngine::Color&)>::Invoke(color);
}
// The mode is not checked here; rejecting an unsupported one is left to the engine.
void GL::Begin(int32_t mode) { InternalCall<"NuvraEngine.GL::Begin", void(int32_t)>::Invoke(mode); }
void GL::End() { InternalCall<"NuvraEngine.GL::End", void()>::Invoke(); }
void GL::LoadOrtho() { InternalCall<"NuvraEngine.GL::LoadOrtho", void()>::Invoke(); }
void GL::LoadIdentity() { InternalCall<"NuvraEngine.GL::LoadIdentity", void()>::Invoke(); }
void GL::LoadProjectionMatrix(Matrix4x4 matrix) { INTERNAL_CALL_LoadProjectionMatrix(matrix); }
void GL::INTERNAL_CALL_LoadProjectionMatrix(Matrix4x4& matrix)
{
    InternalCall<"NuvraEngine.GL::INTERNAL_CALL_LoadProjectionMatrix", void(Matrix4x4&)>::Invoke(matrix);
}
// No count of pushes is kept on this side, so pairing each push with a PopMatrix is up to the
// caller.
void GL::PushMatrix() { InternalCall<"NuvraEngine.GL::PushMatrix", void()>::Invoke(); }
void GL::PopMatrix() { InternalCall<"NuvraEngine.GL::PopMatrix", void()>::Invoke(); }
Matrix4x4 GL::GetGPUProjectionMatrix(Matrix4x4 projection, bool renderIntoTexture)
{
    // The twin returns nothing and answers through its last reference, so the result needs a local
    // that is initialised first and returned afterwards.
    Matrix4x4 result{};
    INTERNAL_CALL_GetGPUProjectionMatrix(projection, renderIntoTexture, result);
    return result;
}
void GL::INTERNAL_CALL_GetGPUProjectionMatrix(Matrix4x4& projection, bool renderIntoTexture, Matrix4x4& result)
{
    InternalCall<"NuvraEngine.GL::INTERNAL_CALL_GetGPUProjectionMatrix", void(Matrix4x4&, bool, Matrix4x4&)>::Invoke(
        projection, renderIntoTexture, result);
}
// Short form with a depth of 1.0: Clear(true, false, c) becomes Clear(true, false, c, 1.0f), which
// goes through Internal_Clear to the by-reference twin.
void GL::Clear(bool clearDepth, bool clearColor, NuvraEngine::Color backgroundColor)
{
    Clear(clearDepth, clearColor, backgroundColor, 1.0f);
}
void GL::Clear(bool clearDepth, bool clearColor, NuvraEngine::Color backgroundColor, float depth)
{
    Internal_Clear(clearDepth, clearColor, backgroundColor, depth);
}
void GL::Internal_Clear(bool clearDepth, bool clearColor, NuvraEngine::Color backgroundColor, float depth)
{
    INTERNAL_CALL_Internal_Clear(clearDepth, clearColor, backgroundColor, depth);
}
void GL::INTERNAL_CALL_Internal_Clear(bool clearDepth, bool clearColor, NuvraEngine::Color& backgroundColor,
                                      float depth)
{
    InternalCall<"NuvraEngine.GL::INTERNAL_CALL_Internal_Clear", void(bool, bool, NuvraEngine::Color&, float)>::Invoke(
        clearDepth, clearColor, backgroundColor, depth);
}
void GL::ClearWithSkybox(bool clearDepth, Camera* camera)
{
    InternalCall<"NuvraEngine.GL::ClearWithSkybox", void(bool, Camera*)>::Invoke(clearDepth, camera);
}
void GL::IssuePluginEvent(void* callback, int32_t eventID)
{
    // No return or else guards the call below, so the check relies on RaiseException not coming
    // back. Only the callback is tested; eventID goes through as given.
    if (callback == nullptr)
        Nuvra::Vorpex::RaiseException(System::ArgumentException::VorpexClass(),
                                      "Null callback specified for GL.IssuePluginEvent.");
    IssuePluginEventInternal(callback, eventID);
}
void GL::IssuePluginEventInternal(void* callback, int32_t eventID)
{
    InternalCall<"NuvraEngine.GL::IssuePluginEventInternal", void(void*, int32_t)>::Invoke(callback, eventID);
}

void Gizmos::DrawLine(Vector3 from, Vector3 to) { INTERNAL_CALL_DrawLine(from, to); }
// The direction is added unscaled, so its length is the length of the line: origin (1, 0, 0) with
// direction (0, 2, 0) draws from (1, 0, 0) to (1, 2, 0).
void Gizmos::DrawRay(Ray ray)
{
    Vector3 from = ray.m_Origin;
    Vector3 to = ray.m_Origin + ray.m_Direction;
    INTERNAL_CALL_DrawLine(from, to);
}
// The second argument is an offset, not an end point: (1, 1, 1) and (0, 0, 3) end at (1, 1, 4),
// while DrawLine with the same values would end at (0, 0, 3).
void Gizmos::DrawRay(Vector3 from, Vector3 direction)
{
    Vector3 to = from + direction;
    INTERNAL_CALL_DrawLine(from, to);
}
void Gizmos::DrawWireSphere(Vector3 center, float radius) { INTERNAL_CALL_DrawWireSphere(center, radius); }
void Gizmos::DrawSphere(Vector3 center, float radius) { INTERNAL_CALL_DrawSphere(center, radius); }
void Gizmos::DrawWireCube(Vector3 center, Vector3 size) { INTERNAL_CALL_DrawWireCube(center, size); }
void Gizmos::DrawCube(Vector3 center, Vector3 size) { INTERNAL_CALL_DrawCube(center, size); }
// The short form allows scaling; pass false to the longer overload to turn it off.
void Gizmos::DrawIcon(Vector3 center, System::String* name) { INTERNAL_CALL_DrawIcon(center, name, true); }
void Gizmos::DrawIcon(Vector3 center, System::String* name, bool allowScaling)
{
    INTERNAL_CALL_DrawIcon(center, name, allowScaling);
}
void Gizmos::set_color(NuvraEngine::Color value) { INTERNAL_set_color(value); }
void Gizmos::set_matrix(Matrix4x4 value) { INTERNAL_set_matrix(value); }
void Gizmos::INTERNAL_CALL_DrawLine(Vector3& from, Vector3& to)
{
    InternalCall<"NuvraEngine.Gizmos::INTERNAL_CALL_DrawLine", void(Vector3&, Vector3&)>::Invoke(from, to);
}
void Gizmos::INTERNAL_CALL_DrawWireSphere(Vector3& center, float radius)
{
    InternalCall<"NuvraEngine.Gizmos::INTERNAL_CALL_DrawWireSphere", void(Vector3&, float)>::Invoke(center, radius);
}
void Gizmos::INTERNAL_CALL_DrawSphere(Vector3& center, float radius)
{
    InternalCall<"NuvraEngine.Gizmos::INTERNAL_CALL_DrawSphere", void(Vector3&, float)>::Invoke(center, radius);
}
void Gizmos::INTERNAL_CALL_DrawWireCube(Vector3& center, Vector3& size)
{
    InternalCall<"NuvraEngine.Gizmos::INTERNAL_CALL_DrawWireCube", void(Vector3&, Vector3&)>::Invoke(center, size);
}
void Gizmos::INTERNAL_CALL_DrawCube(Vector3& center, Vector3& size)
{
    InternalCall<"NuvraEngine.Gizmos::INTERNAL_CALL_DrawCube", void(Vector3&, Vector3&)>::Invoke(center, size);
}
void Gizmos::INTERNAL_CALL_DrawIcon(Vector3& center, System::String* name, bool allowScaling)
{
    InternalCall<"NuvraEngine.Gizmos::INTERNAL_CALL_DrawIcon", void(Vector3&, System::String*, bool)>::Invoke(
        center, name, allowScaling);
}
// The two setters' slots are spelled INTERNAL_set_, without the CALL part the drawing slots have,
// and the string has to keep that spelling.
void Gizmos::INTERNAL_set_color(NuvraEngine::Color& value)
{
    InternalCall<"NuvraEngine.Gizmos::INTERNAL_set_color", void(NuvraEngine::Color&)>::Invoke(value);
}
void Gizmos::INTERNAL_set_matrix(Matrix4x4& value)
{
    InternalCall<"NuvraEngine.Gizmos::INTERNAL_set_matrix", void(Matrix4x4&)>::Invoke(value);
}

// The method table names only Begin and End, and the one for Gizmos is empty. A method added to
// either class does not enter its table by itself.
VORPEX_BEGIN_CLASS(GL, "NuvraEngine", "GL", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(Begin)
    VORPEX_METHOD(End)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Gizmos, "NuvraEngine", "Gizmos", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

void RegisterGLApiClasses()
{
    // RegisterGraphicsApiClasses calls this function, so these two classes are registered together
    // with Shader and Graphics.
    GL::VorpexClass();
    Gizmos::VorpexClass();
}
} // namespace NuvraEngine
