// Paths: the Catmull-Rom curve through a list of points (its control
// points, a point at a fraction of it, its length, placing an object on
// it) and the spline a move along a path evaluates every frame.

#include "Game/Presentation/Tween/TweenArgRead.h"
#include "Game/Presentation/Tween/TweenEngine.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <algorithm>
#include <cmath>

namespace Game
{
namespace
{
using namespace TweenArgRead;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;

// 20 samples per path point, whatever the number of sections.
constexpr int32_t kSamplesPerPoint = 20;

// The segment runs from b at u = 0 to c at u = 1; a and d only shape the tangents. At u = 0 only
// 0.5 * 2b is left, and at u = 1 the terms of a, b and d cancel and leave c, so neighbouring
// sections meet.
Vector3 CatmullRom(Vector3 a, Vector3 b, Vector3 c, Vector3 d, float u)
{
    const Vector3 cubic = (-a + 3.0f * b - 3.0f * c + d) * (u * (u * u));
    const Vector3 quadratic = (2.0f * a - 5.0f * b + 4.0f * c - d) * (u * u);
    return 0.5f * (cubic + quadratic + (-a + c) * u + 2.0f * b);
}
} // namespace

System::ArrayOf<Vector3>* TweenEngine::PathPositions(System::ArrayOf<Transform*>* path)
{
    if (path == nullptr)
        RaiseNullReference();
    System::ArrayOf<Vector3>* points = Nuvra::Vorpex::NewArray<Vector3>(path->GetLength());
    for (int32_t i = 0; i < path->GetLength(); ++i)
    {
        Transform* point = (*path)[i];
        // An entry that converts to false raises instead of being skipped, so the result keeps one
        // position per path entry.
        if (!NuvraEngine::Object::op_Implicit(point))
            RaiseNullReference();
        (*points)[i] = point->get_position();
    }
    return points;
}

System::ArrayOf<Vector3>* TweenEngine::PathControlPoints(System::ArrayOf<Vector3>* path)
{
    if (path == nullptr)
        RaiseNullReference();
    const int32_t n = path->GetLength();
    System::ArrayOf<Vector3>* pts = Nuvra::Vorpex::NewArray<Vector3>(n + 2);
    for (int32_t i = 0; i < n; ++i)
        (*pts)[i + 1] = (*path)[i];
    // The curve needs a neighbour beyond each end, so the first and last steps are mirrored
    // outwards: x positions 0 and 10 become -10, 0, 10, 20. The path needs at least two points.
    CheckedAt(pts, 0) = CheckedAt(pts, 1) + (CheckedAt(pts, 1) - CheckedAt(pts, 2));
    CheckedAt(pts, n + 1) = CheckedAt(pts, n) + (CheckedAt(pts, n) - CheckedAt(pts, n - 1));
    // A path ending where it starts is a loop, so the outer neighbours wrap round instead: A, B,
    // C, A becomes C, A, B, C, A, B, which gives the seam the same tangent on both sides.
    if (CheckedAt(pts, 1) == CheckedAt(pts, n))
    {
        CheckedAt(pts, 0) = CheckedAt(pts, n - 1);
        CheckedAt(pts, n + 1) = CheckedAt(pts, 2);
    }
    return pts;
}

Vector3 TweenEngine::PathInterp(System::ArrayOf<Vector3>* pts, float t)
{
    if (pts == nullptr)
        RaiseNullReference();
    const int32_t sections = pts->GetLength() - 3;
    // Four path points give six control points and three sections. t = 0.5 scales to 1.5, so i = 1
    // and u = 0.5. At t = 1 the floor is 3, one section too many; the min holds i at 2 and u
    // becomes 1, the last path point. A negative t would give a negative index.
    const int32_t i = std::min(static_cast<int32_t>(std::floor(t * static_cast<float>(sections))), sections - 1);
    const float u = t * static_cast<float>(sections) - static_cast<float>(i);
    return CatmullRom(CheckedAt(pts, i), CheckedAt(pts, i + 1), CheckedAt(pts, i + 2), CheckedAt(pts, i + 3), u);
}

Vector3 TweenEngine::PathPoint(System::ArrayOf<Vector3>* path, float t)
{
    return PathInterp(PathControlPoints(path), t);
}

Vector3 TweenEngine::PathPoint(System::ArrayOf<Transform*>* path, float t)
{
    return PathPoint(PathPositions(path), t);
}

void TweenEngine::PlaceOnPath(NuvraEngine::GameObject* target, System::ArrayOf<Vector3>* path, float t)
{
    if (target == nullptr)
        RaiseNullReference();
    target->get_transform()->set_position(PathPoint(path, t));
}

void TweenEngine::PlaceOnPath(NuvraEngine::GameObject* target, System::ArrayOf<Transform*>* path, float t)
{
    PlaceOnPath(target, PathPositions(path), t);
}

void TweenEngine::PlaceOnPath(Transform* target, System::ArrayOf<Vector3>* path, float t)
{
    if (target == nullptr)
        RaiseNullReference();
    target->set_position(PathPoint(path, t));
}

void TweenEngine::PlaceOnPath(Transform* target, System::ArrayOf<Transform*>* path, float t)
{
    PlaceOnPath(target, PathPositions(path), t);
}

float TweenEngine::PathLength(System::ArrayOf<Vector3>* path)
{
    // The control points are built once and reused for every sample; this call also raises on a
    // null path before its length is read below.
    System::ArrayOf<Vector3>* pts = PathControlPoints(path);
    Vector3 previous = PathInterp(pts, 0.0f);
    const int32_t steps = kSamplesPerPoint * path->GetLength();
    float total = 0.0f;
    for (int32_t k = 1; k <= steps; ++k)
    {
        // The casts keep this from being an integer division. Three path points make 60 straight
        // chords, whose sum approximates the curve's length.
        const Vector3 current = PathInterp(pts, static_cast<float>(k) / static_cast<float>(steps));
        total += Vector3::Distance(previous, current);
        previous = current;
    }
    return total;
}

float TweenEngine::PathLength(System::ArrayOf<Transform*>* path)
{
    return PathLength(PathPositions(path));
}

// --- The spline ------------------------------------------------------------------

TweenEngine::TweenSpline* TweenEngine::TweenSpline::New(System::ArrayOf<Vector3>* pts)
{
    if (pts == nullptr)
        RaiseNullReference();
    TweenSpline* spline = Nuvra::Vorpex::New<TweenSpline>();
    // The spline keeps its own copy, so later writes to the caller's array do not bend it. The
    // input must already include the two outer control points, since none are added here.
    spline->points = Nuvra::Vorpex::NewArray<Vector3>(pts->GetLength());
    for (int32_t i = 0; i < pts->GetLength(); ++i)
        (*spline->points)[i] = (*pts)[i];
    return spline;
}

Vector3 TweenEngine::TweenSpline::PointAt(float t)
{
    const int32_t n = points->GetLength();
    const float s = static_cast<float>(n - 3) * t;
    // The last section starts at n - 4, so t = 1 stays in it with u = 1, as in PathInterp.
    const int32_t i = std::min(static_cast<int32_t>(std::floor(s)), n - 4);
    const float u = s - static_cast<float>(i);
    return CatmullRom(CheckedAt(points, i), CheckedAt(points, i + 1), CheckedAt(points, i + 2),
                      CheckedAt(points, i + 3), u);
}
} // namespace Game
