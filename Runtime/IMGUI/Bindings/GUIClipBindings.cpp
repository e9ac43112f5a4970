// Native bodies of NuvraEngine.GUIClip over the clip stack of the current
// GUI state. Misuse is logged by the clip stack and ignored, never raised.

#include "Runtime/IMGUI/Bindings/IMGUIBindingSupport.h"
#include "Runtime/IMGUI/Bindings/IMGUIBindings.h"
#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/GUI/GUIUtility.h"

#include <cstring>

namespace Nuvra
{
namespace
{
// The two memcpy calls below depend on this: 16 floats of 4 bytes make 64 bytes on either side.
// The check covers size alone, so a changed element order would still compile.
static_assert(sizeof(NuvraEngine::Matrix4x4) == sizeof(Matrix4x4f), "both column-major, sixteen floats");

// The structs arrive by reference but are converted to native values first, so the caller's copies
// are not altered.
void GUIClip_INTERNAL_CALL_Push(NuvraEngine::Rect& screenRect, NuvraEngine::Vector2& scrollOffset,
                                NuvraEngine::Vector2& renderOffset, bool resetOffset)
{
    if (GUIState* state = FindCurrentGUIState())
        GUIClip::Push(*state, ToNative(screenRect), ToNative(scrollOffset), ToNative(renderOffset), resetOffset);
}

void GUIClip_Pop()
{
    if (GUIState* state = FindCurrentGUIState())
        GUIClip::Pop(*state);
}

// The argument is both input and output: the point is read, unclipped and written back in place.
// Without a state it becomes a default vector, not the point passed in.
void GUIClip_INTERNAL_CALL_Unclip_Vector2(NuvraEngine::Vector2& pos)
{
    const GUIState* state = FindCurrentGUIState();
    pos = state != nullptr ? ToManaged(GUIClip::Unclip(*state, ToNative(pos))) : NuvraEngine::Vector2();
}

void GUIClip_INTERNAL_CALL_GetMatrix(NuvraEngine::Matrix4x4& value)
{
    Matrix4x4f matrix;
    // Identity is the answer when there is no state, so scripts that multiply by it change
    // nothing.
    matrix.SetIdentity();
    if (const GUIState* state = FindCurrentGUIState())
        matrix = GUIClip::GetMatrix(*state);
    // The bytes are copied as they are, with no transposing.
    std::memcpy(static_cast<void*>(&value), &matrix, sizeof(value));
}

// Copies into a local first, so the clip code works on a native matrix and the script's one stays
// as it was.
void GUIClip_INTERNAL_CALL_SetMatrix(NuvraEngine::Matrix4x4& m)
{
    GUIState* state = FindCurrentGUIState();
    if (state == nullptr)
        return;
    Matrix4x4f matrix;
    std::memcpy(static_cast<void*>(&matrix), &m, sizeof(matrix));
    GUIClip::SetMatrix(*state, matrix);
}
} // namespace

void RegisterGUIClipBindings()
{
    RegisterInternalCall("NuvraEngine.GUIClip::INTERNAL_CALL_Push", &GUIClip_INTERNAL_CALL_Push);
    RegisterInternalCall("NuvraEngine.GUIClip::Pop", &GUIClip_Pop);
    RegisterInternalCall("NuvraEngine.GUIClip::INTERNAL_CALL_Unclip_Vector2", &GUIClip_INTERNAL_CALL_Unclip_Vector2);
    RegisterInternalCall("NuvraEngine.GUIClip::INTERNAL_CALL_GetMatrix", &GUIClip_INTERNAL_CALL_GetMatrix);
    RegisterInternalCall("NuvraEngine.GUIClip::INTERNAL_CALL_SetMatrix", &GUIClip_INTERNAL_CALL_SetMatrix);
}
} // namespace Nuvra
