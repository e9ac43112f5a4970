#include "Runtime/IMGUI/GUIClip.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/IMGUI/GUINeighbours.h"
#include "Runtime/IMGUI/GUIState.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
// The root entry reaches far beyond any screen, so that the top-level GUI is
// never cut; its scroll cancels its offset, so local equals absolute.
constexpr float kRootOrigin = -10000.0f;
constexpr float kRootSize = 40000.0f;
constexpr float kProjectiveEpsilon = 1e-7f;
constexpr float kResetOffsetEpsilon = 1e-6f;
constexpr float kProjectionNear = -1.0f;
constexpr float kProjectionFar = 100.0f;

Vector2f ToLocal(const GUIClipState& clip, const GUIClipEntry& top, Vector2f point)
{
    return GUIClip::TransformPoint(clip.m_InverseMatrix, point) - top.m_Scroll - top.m_Clipped.GetPosition();
}

void ApplyRenderState(const GUIState& state, const GUIClipEntry& top)
{
    GUIDrawing& drawing = GetGUIDrawing();
    const Matrix4x4f& matrix = state.m_ClipState.m_Matrix;
    const Vector2f target = drawing.GetRenderTargetSize();
    // Nothing can be drawn into a target without pixels; the numbers below
    // would divide by its size.
    if (target.x <= 0.0f || target.y <= 0.0f)
        return;

    const float width = std::max(top.m_Clipped.width, 0.0f);
    const float height = std::max(top.m_Clipped.height, 0.0f);
    const Vector3f scale(width / target.x, height / target.y, 1.0f);
    const Vector2f q = GUIClip::TransformPoint(
        matrix, Vector2f(top.m_Clipped.x - top.m_RenderOffset.x, top.m_Clipped.y - top.m_RenderOffset.y));
    Matrix4x4f placement;
    placement.SetTranslate(Vector3f(scale.x * q.x, scale.y * q.y, 0.0f));
    placement.Scale(scale);

    const Vector2f corner = GUIClip::TransformPoint(matrix, Vector2f(-top.m_Scroll.x, -top.m_Scroll.y));
    const float left = scale.x * corner.x;
    const float topEdge = scale.y * corner.y;
    const float right = left + top.m_Clipped.width / state.m_PixelsPerPoint;
    const float bottom = topEdge + top.m_Clipped.height / state.m_PixelsPerPoint;
    Matrix4x4f projection;
    projection.SetOrtho(left, right, bottom, topEdge, kProjectionNear, kProjectionFar);
    projection = projection * (placement * matrix);

    drawing.SetRenderState(Rectf(0.0f, 0.0f, target.x, target.y), projection);
    drawing.SetGUIClipRect(state.m_ClipState.m_VisibleRect);
}

void Apply(GUIState& state, const GUIClipEntry& top)
{
    GUIClipState& clip = state.m_ClipState;
    InputEvent& event = *state.m_Event;
    if (!clip.m_Stack.empty())
    {
        event.m_MousePosition = ToLocal(clip, top, clip.m_AbsoluteMousePosition);
        clip.m_MouseInside =
            top.m_Clipped.Contains(GUIClip::TransformPoint(clip.m_InverseMatrix, clip.m_AbsoluteMousePosition)) ? 1 : 0;
        // A scroll event's delta is the wheel's, not a mouse movement.
        if (event.GetType() != kGUIEventScrollWheel)
            event.m_MouseDelta = event.m_MousePosition - ToLocal(clip, top, clip.m_AbsoluteLastMousePosition);
    }
    clip.m_VisibleRect = Rectf(-top.m_Scroll.x, -top.m_Scroll.y, top.m_Clipped.width, top.m_Clipped.height);
    if (event.GetType() == kGUIEventRepaint)
        ApplyRenderState(state, top);
}

void RestoreAbsoluteMouse(GUIState& state)
{
    GUIClipState& clip = state.m_ClipState;
    state.m_Event->m_MousePosition = clip.m_AbsoluteMousePosition;
    state.m_Event->m_MouseDelta = clip.m_AbsoluteMousePosition - clip.m_AbsoluteLastMousePosition;
}
} // namespace

GUIClipState::GUIClipState()
{
    m_Matrix.SetIdentity();
    m_InverseMatrix.SetIdentity();
}

namespace GUIClip
{
Vector2f TransformPoint(const Matrix4x4f& m, Vector2f p)
{
    const float x = m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 3);
    const float y = m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 3);
    const float w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 3);
    if (std::fabs(w) > kProjectiveEpsilon)
        return Vector2f(x / w, y / w);
    return Vector2f();
}

void Begin(GUIState& state)
{
    GUIClipState& clip = state.m_ClipState;
    const InputEvent& event = *state.m_Event;
    clip.m_AbsoluteMousePosition = event.m_MousePosition;
    clip.m_AbsoluteLastMousePosition = event.m_MousePosition - event.m_MouseDelta;
    clip.m_Matrix.SetIdentity();
    clip.m_InverseMatrix.SetIdentity();
    clip.m_Stack.clear();
    GUIClipEntry root;
    root.m_Clipped = root.m_Pushed = Rectf(kRootOrigin, kRootOrigin, kRootSize, kRootSize);
    root.m_Scroll = Vector2f(-kRootOrigin, -kRootOrigin);
    clip.m_Stack.push_back(root);
    Apply(state, clip.m_Stack.back());
}

void End(GUIState& state)
{
    dynamic_array<GUIClipEntry>& stack = state.m_ClipState.m_Stack;
    const int32_t type = state.m_Event->GetType();
    if (type == kGUIEventIgnore || type == kGUIEventUsed)
    {
        if (stack.empty())
            return;
        stack.pop_back();
    }
    else if (stack.empty())
    {
        ErrorString("GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)");
        return;
    }
    else
    {
        if (stack.size() >= 2)
            ErrorString("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)");
        stack.pop_back();
    }
    RestoreAbsoluteMouse(state);
}

void Clear(GUIState& state) { state.m_ClipState.m_Stack.clear(); }

void Push(GUIState& state, const Rectf& rect, Vector2f scroll, Vector2f renderOffset, bool resetOffset)
{
    GUIClipState& clip = state.m_ClipState;
    if (clip.m_Stack.empty())
    {
        ErrorString("GUIClip pushing empty stack not allowed.");
        return;
    }
    const GUIClipEntry parent = clip.m_Stack.back();
    const Rectf& p = parent.m_Clipped;

    // A child starting left of (above) its parent is cut there; the cut goes
    // into its scroll so its content keeps its place.
    float x = rect.x + p.x + parent.m_Scroll.x;
    if (x < p.x)
    {
        scroll.x += x - p.x;
        x = p.x;
    }
    float y = rect.y + p.y + parent.m_Scroll.y;
    if (y < p.y)
    {
        scroll.y += y - p.y;
        y = p.y;
    }
    const float right = std::min(parent.m_Scroll.x + p.x + rect.x + rect.width, p.x + p.width);
    float width = std::max(right, x) - x;
    const float bottom = std::min(parent.m_Scroll.y + p.y + rect.y + rect.height, p.y + p.height);
    float height = std::max(bottom, y) - y;

    GUIClipEntry entry;
    entry.m_Pushed = rect;
    if (!resetOffset)
    {
        entry.m_Clipped = Rectf(x, y, width, height);
        entry.m_Scroll = scroll;
        entry.m_AccumulatedScroll = parent.m_AccumulatedScroll + scroll;
        entry.m_RenderOffset = parent.m_RenderOffset + renderOffset;
    }
    else
    {
        // Drawing restarts at the entry (a window): the matrix's scale and
        // translation move into the entry so the window is drawn untransformed.
        const Matrix4x4f& m = clip.m_Matrix;
        const float kx = 1.0f / (m.Get(0, 0) + kResetOffsetEpsilon);
        const float ky = 1.0f / (m.Get(1, 1) + kResetOffsetEpsilon);
        entry.m_Scroll = Vector2f(m.Get(0, 3) * kx, m.Get(1, 3) * ky);
        x += width * (1.0f - kx) * 0.5f;
        y += height * (1.0f - ky) * 0.5f;
        width *= kx;
        height *= ky;
        entry.m_Clipped = Rectf(x, y, width, height);
        entry.m_AccumulatedScroll = parent.m_AccumulatedScroll + entry.m_Scroll;
        entry.m_RenderOffset = Vector2f(x + entry.m_Scroll.x + renderOffset.x, y + entry.m_Scroll.y + renderOffset.y);
    }
    clip.m_Stack.push_back(entry);
    Apply(state, clip.m_Stack.back());
}

void Pop(GUIState& state)
{
    dynamic_array<GUIClipEntry>& stack = state.m_ClipState.m_Stack;
    if (stack.size() < 2)
    {
        ErrorString("Invalid GUIClip stack popping");
        return;
    }
    stack.pop_back();
    Apply(state, stack.back());
}

Vector2f Unclip(const GUIState& state, Vector2f point)
{
    const GUIClipState& clip = state.m_ClipState;
    if (clip.m_Stack.empty())
        return Vector2f();
    const GUIClipEntry& top = clip.m_Stack.back();
    return TransformPoint(clip.m_Matrix, point) + top.m_Scroll + top.m_Clipped.GetPosition();
}

Vector2f Clip(const GUIState& state, Vector2f point)
{
    const GUIClipState& clip = state.m_ClipState;
    if (clip.m_Stack.empty())
        return Vector2f();
    return ToLocal(clip, clip.m_Stack.back(), point);
}

const Matrix4x4f& GetMatrix(const GUIState& state) { return state.m_ClipState.m_Matrix; }

void SetMatrix(GUIState& state, const Matrix4x4f& matrix)
{
    GUIClipState& clip = state.m_ClipState;
    Matrix4x4f inverse;
    if (!InvertMatrix4x4Full(matrix, inverse))
    {
        ErrorString("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you "
                    "scale by 0 on Z-axis?");
        return;
    }
    clip.m_Matrix = matrix;
    clip.m_InverseMatrix = inverse;
    if (!clip.m_Stack.empty())
        Apply(state, clip.m_Stack.back());
}
} // namespace GUIClip
} // namespace Nuvra
