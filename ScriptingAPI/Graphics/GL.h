/*
 * Declares two classes of static methods, where a command that carries a struct is split into a
 * by-value method for callers and a by-reference twin that reaches the engine. Commands made of
 * plain numbers, such as Vertex3, need no twin. Neither class declares instance fields, and the
 * two do not call each other. One function at the end registers both.
 */
#pragma once
// NuvraEngine.GL and NuvraEngine.Gizmos: immediate-mode primitives with the
// device matrix stacks, and the editor drawing aids, which do nothing in
// the player.
//
//   GL::PushMatrix();
//   GL::LoadOrtho();
//   GL::Begin(GL::TRIANGLE_STRIP);
//   GL::Color(Color(1, 0, 0, 1));
//   GL::Vertex3(0, 0, 0); ...
//   GL::End();
//   GL::PopMatrix();

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedTypeName.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace System
{
class String;
} // namespace System

namespace NuvraEngine
{
class Camera;
// Only declared here, although DrawRay takes it by value. That is enough for a declaration, but
// code that calls or defines DrawRay needs the full type from Geometry.h, as GL.cpp includes it.
struct Ray;

class GL : public System::Object
{
    VORPEX_CLASS(GL, System::Object)

    static constexpr int32_t LINES = 1;
    // The mode values are not consecutive: 2, 3 and 6 are missing, so looping from LINES to QUADS
    // would pass modes that Begin refuses.
    static constexpr int32_t TRIANGLES = 4;
    // After the first three vertices each further one adds a triangle, so four vertices give two
    // triangles where TRIANGLES would need six.
    static constexpr int32_t TRIANGLE_STRIP = 5;
    static constexpr int32_t QUADS = 7;

    static void Vertex3(float x, float y, float z);
    static void TexCoord2(float x, float y);
    static void MultiTexCoord2(int32_t unit, float x, float y);
    // This method hides the type of the same name within the class, which is why the signatures
    // here spell out NuvraEngine::Color.
    static void Color(NuvraEngine::Color color);
    // Lines, triangles, triangle strip or quads; any other mode raises.
    static void Begin(int32_t mode);
    static void End();
    static void LoadOrtho();
    static void LoadIdentity();
    static void LoadProjectionMatrix(Matrix4x4 matrix);
    // Fifteen pushes may be outstanding; more only log.
    static void PushMatrix();
    static void PopMatrix();
    static Matrix4x4 GetGPUProjectionMatrix(Matrix4x4 projection, bool renderIntoTexture);
    // Uses a depth of 1.0.
    static void Clear(bool clearDepth, bool clearColor, NuvraEngine::Color backgroundColor);
    static void Clear(bool clearDepth, bool clearColor, NuvraEngine::Color backgroundColor, float depth);
    static void ClearWithSkybox(bool clearDepth, Camera* camera);
    // A zero callback raises ArgumentException before the engine sees it.
    static void IssuePluginEvent(void* callback, int32_t eventID);

    // Internal calls.
    static void INTERNAL_CALL_Color(NuvraEngine::Color& color);
    // The twins take non-const references, so a caller has to supply a named variable; a temporary
    // does not compile.
    static void INTERNAL_CALL_LoadProjectionMatrix(Matrix4x4& matrix);
    static void INTERNAL_CALL_GetGPUProjectionMatrix(Matrix4x4& projection, bool renderIntoTexture,
                                                      Matrix4x4& result);
    // Not an engine slot itself: it takes the colour by value and hands its copy to the twin
    // below.
    static void Internal_Clear(bool clearDepth, bool clearColor, NuvraEngine::Color backgroundColor, float depth);
    static void INTERNAL_CALL_Internal_Clear(bool clearDepth, bool clearColor, NuvraEngine::Color& backgroundColor,
                                             float depth);
    static void IssuePluginEventInternal(void* callback, int32_t eventID);
};
VORPEX_MANAGED_NAME(GL, "NuvraEngine.GL")

class Gizmos : public System::Object
{
    VORPEX_CLASS(Gizmos, System::Object)

    static void DrawLine(Vector3 from, Vector3 to);
    static void DrawRay(Ray ray);
    // The direction is relative to from, and its length sets the length of the line.
    static void DrawRay(Vector3 from, Vector3 direction);
    static void DrawWireSphere(Vector3 center, float radius);
    static void DrawSphere(Vector3 center, float radius);
    static void DrawWireCube(Vector3 center, Vector3 size);
    static void DrawCube(Vector3 center, Vector3 size);
    // Same as the longer form with allowScaling true.
    static void DrawIcon(Vector3 center, System::String* name);
    static void DrawIcon(Vector3 center, System::String* name, bool allowScaling);
    static void set_color(NuvraEngine::Color value);
    static void set_matrix(Matrix4x4 value);

    // Internal calls.
    static void INTERNAL_CALL_DrawLine(Vector3& from, Vector3& to);
    static void INTERNAL_CALL_DrawWireSphere(Vector3& center, float radius);
    static void INTERNAL_CALL_DrawSphere(Vector3& center, float radius);
    static void INTERNAL_CALL_DrawWireCube(Vector3& center, Vector3& size);
    static void INTERNAL_CALL_DrawCube(Vector3& center, Vector3& size);
    static void INTERNAL_CALL_DrawIcon(Vector3& center, System::String* name, bool allowScaling);
    static void INTERNAL_set_color(NuvraEngine::Color& value);
    static void INTERNAL_set_matrix(Matrix4x4& value);
};
VORPEX_MANAGED_NAME(Gizmos, "NuvraEngine.Gizmos")

void RegisterGLApiClasses();
} // namespace NuvraEngine
