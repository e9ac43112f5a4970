#pragma once
// The GUI clip stack of one display: nested rectangles that GUI code pushes
// (scroll views, windows), each cut off at its parent's edges and shifted by
// its scroll offset, and the GUI matrix scripts set to scale or rotate the
// whole GUI. Every change re-derives the current event's mouse position and
// delta in local coordinates, the visible rectangle and the mouse-inside
// flag that event filtering reads, and, while repainting, the projection and
// clip rectangle that drawing uses.
//
//   GUIClip::Begin(state);                                   // root entry, identity matrix
//   GUIClip::Push(state, Rectf(10, 20, 100, 50), Vector2f(), Vector2f(), false);
//   Vector2f screen = GUIClip::Unclip(state, Vector2f(0, 0)); // (10, 20)
//   GUIClip::Pop(state);
//   GUIClip::End(state);                                     // reports unbalanced use
//
// Main thread only.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"

#include <cstdint>

namespace Nuvra
{
class GUIState;

struct GUIClipEntry
{
    Rectf m_Clipped;              // intersection with the parent, absolute (unscrolled, untransformed)
    Rectf m_Pushed;               // as the caller gave it
    Vector2f m_Scroll;
    Vector2f m_AccumulatedScroll; // the entry's scroll plus its ancestors'
    Vector2f m_RenderOffset;      // where local drawing lands on the render target
};

struct GUIClipState
{
    GUIClipState();

    dynamic_array<GUIClipEntry> m_Stack{kMemEditorGui}; // empty outside OnGUI
    Matrix4x4f m_Matrix;
    Matrix4x4f m_InverseMatrix;
    Vector2f m_AbsoluteMousePosition;
    Vector2f m_AbsoluteLastMousePosition;
    Rectf m_VisibleRect;
    int32_t m_MouseInside = 0;
};

namespace GUIClip
{
// Starts a fresh stack for the state's current event: the root entry, the
// identity matrix, the event's mouse kept as the absolute position.
void Begin(GUIState& state);
// Closes the stack at the end of an OnGUI, reporting unbalanced use, and
// puts the event's absolute mouse position and delta back.
void End(GUIState& state);
// Empties the stack (after an OnGUI that threw).
void Clear(GUIState& state);
void Push(GUIState& state, const Rectf& rect, Vector2f scroll, Vector2f renderOffset, bool resetOffset);
// The root entry cannot be popped.
void Pop(GUIState& state);
// Local point of the top entry to absolute; (0, 0) with an empty stack.
Vector2f Unclip(const GUIState& state, Vector2f point);
// Absolute point to the top entry's local coordinates; (0, 0) with an empty stack.
Vector2f Clip(const GUIState& state, Vector2f point);
const Matrix4x4f& GetMatrix(const GUIState& state);
// Refuses (with an error) a matrix that cannot be inverted.
void SetMatrix(GUIState& state, const Matrix4x4f& matrix);
// M·p with the projective divide; (0, 0) when w is about zero.
Vector2f TransformPoint(const Matrix4x4f& matrix, Vector2f point);
} // namespace GUIClip
} // namespace Nuvra
