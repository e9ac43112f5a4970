// Debug drawing of paths: the 24 public forms (polyline or curve; gizmo,
// handle or default mode; positions or transforms; with or without a
// colour) all end in the two shared routines.

#include "Game/Presentation/Tween/TweenArgRead.h"
#include "Game/Presentation/Tween/TweenEngine.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/GL.h"

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Color;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;

// The sample count grows with the path: 3 points give 60 line pieces, 10 points give 200.
constexpr int32_t kSamplesPerPoint = 20;

Color DefaultLineColor()
{
    return Color(TweenDefaults::lineColor[0], TweenDefaults::lineColor[1], TweenDefaults::lineColor[2],
                 TweenDefaults::lineColor[3]);
}

using Routine = void (*)(System::ArrayOf<Vector3>*, Color, System::String*);

// Shared entry of the position forms. A null path raises the managed null reference error, which
// must not return, since the next check reads the path. An empty path draws nothing and leaves the
// gizmo colour as it was.
void Draw(System::ArrayOf<Vector3>* path, Color color, const char* mode, Routine routine)
{
    if (path == nullptr)
        TweenArgRead::RaiseNullReference();
    if (path->GetLength() == 0)
        return;
    routine(path, color, NewString(mode));
}

void Draw(System::ArrayOf<Transform*>* path, Color color, const char* mode, Routine routine)
{
    if (path == nullptr)
        TweenArgRead::RaiseNullReference();
    if (path->GetLength() == 0)
        return;
    // The transforms are turned into positions on each call, so the drawing follows where they are
    // now. After that both overloads take the same way.
    routine(TweenEngine::PathPositions(path), color, NewString(mode));
}
} // namespace

void TweenEngine::DrawPolylineWith(System::ArrayOf<Vector3>* points, Color color, System::String* mode)
{
    NuvraEngine::Gizmos::set_color(color);
    const bool gizmos = Nuvra::Vorpex::TextEquals(mode, kGizmoMode);
    const bool handles = Nuvra::Vorpex::TextEquals(mode, kHandleMode);
    // Joins neighbours only: 4 points give 3 lines, and a single point gives none.
    for (int32_t i = 0; i + 1 < points->GetLength(); ++i)
    {
        // A mode that matches neither text draws nothing and logs nothing. Handle mode logs the
        // error once for every piece, not once per path.
        if (gizmos)
            NuvraEngine::Gizmos::DrawLine((*points)[i], (*points)[i + 1]);
        else if (handles)
            NuvraEngine::Debug::LogError(NewString("Tween Error: polyline handles are drawn only in the editor."));
    }
}

void TweenEngine::DrawCurvedPathWith(System::ArrayOf<Vector3>* points, Color color, System::String* mode)
{
    // Interpolation runs on the control points built from the path, while the number of steps
    // below is taken from the caller's own points. The Draw helpers have already turned empty
    // paths away.
    System::ArrayOf<Vector3>* pts = PathControlPoints(points);
    Vector3 previous = PathInterp(pts, 0.0f);
    NuvraEngine::Gizmos::set_color(color);
    const bool gizmos = Nuvra::Vorpex::TextEquals(mode, kGizmoMode);
    const bool handles = Nuvra::Vorpex::TextEquals(mode, kHandleMode);
    const int32_t steps = kSamplesPerPoint * points->GetLength();
    // Starts at 1 because the point at 0 is already in previous, and includes steps so that the
    // last sample is exactly 1. With 3 points the samples run 1/60, 2/60 and so on to 60/60.
    for (int32_t k = 1; k <= steps; ++k)
    {
        const Vector3 current = PathInterp(pts, static_cast<float>(k) / static_cast<float>(steps));
        if (gizmos)
            NuvraEngine::Gizmos::DrawLine(current, previous);
        else if (handles)
            NuvraEngine::Debug::LogError(NewString("Tween Error: path handles are drawn only in the editor."));
        previous = current;
    }
}

// Writes the four overloads of one public name. The shared routine is passed as a plain function
// pointer, so it has to be a static member with the signature of Routine.
#define NUVRA_TWEEN_DRAW_FORMS(Name, Mode, Routine)                                                             \
    void TweenEngine::Name(System::ArrayOf<Vector3>* path) { Draw(path, DefaultLineColor(), Mode, &Routine); } \
    void TweenEngine::Name(System::ArrayOf<Vector3>* path, Color color) { Draw(path, color, Mode, &Routine); } \
    void TweenEngine::Name(System::ArrayOf<Transform*>* path) { Draw(path, DefaultLineColor(), Mode, &Routine); } \
    void TweenEngine::Name(System::ArrayOf<Transform*>* path, Color color) { Draw(path, color, Mode, &Routine); }

// The plain names and the Gizmos names both pass kGizmoMode and so draw the same; only the Handles
// names differ.
NUVRA_TWEEN_DRAW_FORMS(DrawPolyline, kGizmoMode, DrawPolylineWith)
NUVRA_TWEEN_DRAW_FORMS(DrawPolylineGizmos, kGizmoMode, DrawPolylineWith)
NUVRA_TWEEN_DRAW_FORMS(DrawPolylineHandles, kHandleMode, DrawPolylineWith)
NUVRA_TWEEN_DRAW_FORMS(DrawCurvedPath, kGizmoMode, DrawCurvedPathWith)
NUVRA_TWEEN_DRAW_FORMS(DrawCurvedPathGizmos, kGizmoMode, DrawCurvedPathWith)
NUVRA_TWEEN_DRAW_FORMS(DrawCurvedPathHandles, kHandleMode, DrawCurvedPathWith)
#undef NUVRA_TWEEN_DRAW_FORMS
} // namespace Game
