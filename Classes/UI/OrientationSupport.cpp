/*
 * Does the arithmetic that ties orientation numbers to rotations. OrientationTransform turns a
 * number into a matrix, TransformBetween combines two of them into a relative turn, and
 * OrientationAfterTransform goes back from a matrix to a number through small tables.
 * RotateViewToOrientation uses the same matrices to turn a view and swap its sides.
 */
#include "Classes/UI/OrientationSupport.h"

#include "Classes/ShellAssert.h"
#include "Classes/ShellFlags.h"
#include "Runtime/Core/Logging/ConsolePrint.h"

#include <cmath>

namespace Nuvra
{
namespace
{
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr float kHalfPi = 1.57079632679489661923f;
constexpr float kPi = 3.14159265358979323846f;

AffineTransform Rotation(float angle)
{
    AffineTransform transform;
    transform.a = std::cos(angle);
    transform.b = std::sin(angle);
    transform.c = -std::sin(angle);
    transform.d = std::cos(angle);
    return transform;
}

// New orientation for the old ones 1..4, by quarter turn.
constexpr int32_t kAfterQuarterTurn[4] = {3, 4, 2, 1};
// The inverse of the quarter-turn table: 1 goes to 3 there, and 3 goes back to 1 here. The tables
// must stay consistent with OrientationTransform if an angle changes.
constexpr int32_t kAfterNegativeQuarterTurn[4] = {4, 3, 1, 2};
constexpr int32_t kAfterHalfTurn[4] = {2, 1, 4, 3};
} // namespace

// The order matters once translations are involved: the offset of t1 is itself turned by t2 before
// the offset of t2 is added.
AffineTransform ConcatTransforms(const AffineTransform& t1, const AffineTransform& t2)
{
    AffineTransform result;
    result.a = t1.a * t2.a + t1.b * t2.c;
    result.b = t1.a * t2.b + t1.b * t2.d;
    result.c = t1.c * t2.a + t1.d * t2.c;
    result.d = t1.c * t2.b + t1.d * t2.d;
    result.tx = t1.tx * t2.a + t1.ty * t2.c + t2.tx;
    result.ty = t1.tx * t2.b + t1.ty * t2.d + t2.ty;
    return result;
}

AffineTransform InvertTransform(const AffineTransform& t)
{
    const float determinant = t.a * t.d - t.b * t.c;
    // A singular matrix has no inverse; it is answered unchanged, as the platform does.
    if (determinant == 0.0f)
        return t;
    AffineTransform result;
    result.a = t.d / determinant;
    result.b = -t.b / determinant;
    result.c = -t.c / determinant;
    result.d = t.a / determinant;
    result.tx = (t.c * t.ty - t.d * t.tx) / determinant;
    result.ty = (t.b * t.tx - t.a * t.ty) / determinant;
    return result;
}

// Only values above 4 are replaced, so auto-rotation (5) becomes portrait, while 0 passes through
// and still means unknown.
int32_t ClampOrientation(int32_t orientation)
{
    return orientation <= kOrientationLandscapeRight ? orientation : kOrientationPortrait;
}

int32_t SupportedOrientationBit(int32_t orientation)
{
    // The range check keeps the shift defined for negative or large values and keeps it off the
    // sign bit; those values give an empty mask.
    return orientation >= 0 && orientation < 31 ? 1 << orientation : 0;
}

AffineTransform OrientationTransform(int32_t orientation)
{
    switch (orientation)
    {
    case kOrientationPortraitUpsideDown:
        return Rotation(kPi);
    case kOrientationLandscapeLeft:
        return Rotation(kHalfPi);
    case kOrientationLandscapeRight:
        return Rotation(-kHalfPi);
    default:
        return AffineTransform{};
    }
}

// From 3 to 1 this gives the inverse of a 90 degree rotation, that is -90, which
// OrientationAfterTransform maps from 3 to 1.
AffineTransform TransformBetween(int32_t from, int32_t to)
{
    return ConcatTransforms(InvertTransform(OrientationTransform(from)), OrientationTransform(to));
}

int32_t OrientationAfterTransform(int32_t orientation, const AffineTransform& transform)
{
    const float radians = std::atan2(transform.b, transform.a);
    // Rounding to whole degrees absorbs the float error of sine and cosine, so the exact
    // comparisons below work. A half turn can come out with either sign, hence both 180 and -180.
    const int32_t rotDeg = static_cast<int32_t>(std::lround(static_cast<double>(radians) * kDegreesPerRadian));
    if (rotDeg == 0)
        return orientation;
    const int32_t* table = nullptr;
    if (rotDeg == 90)
        table = kAfterQuarterTurn;
    else if (rotDeg == -90)
        table = kAfterNegativeQuarterTurn;
    else if (rotDeg == 180 || rotDeg == -180)
        table = kAfterHalfTurn;
    if (table == nullptr)
    {
        ShellAssertFailed("rotDeg == 0 || rotDeg == 90 || rotDeg == -90 || rotDeg == 180 || rotDeg == -180",
                          __FILE__, __LINE__);
        return orientation;
    }
    // This check also guards the table index. A zero turn has already returned, so an unknown
    // orientation is reported only when there is a real turn to apply.
    if (orientation < kOrientationPortrait || orientation > kOrientationLandscapeRight)
    {
        PrintConsole("rotation unhandled: %d\n", rotDeg);
        return orientation;
    }
    return table[orientation - 1];
}

void RotateViewToOrientation(int32_t controllerOrientation, ViewGeometry& view, int32_t target)
{
    // Before 8.0 a view's coordinates do not follow the interface orientation.
    const AffineTransform turn = iosAtLeast8_0 ? TransformBetween(ClampOrientation(controllerOrientation), target)
                                               : OrientationTransform(target);
    // The bounds already reflect the view's present transform, so only the remaining turn may be
    // applied to them. From identity to a quarter turn, 320 x 480 becomes 480 x 320; repeating the
    // call leaves an identity turn and keeps that size. The absolute value drops the signs the
    // rotation brings in.
    const AffineTransform relative = ConcatTransforms(InvertTransform(view.m_Transform), turn);
    const float width = view.m_Width;
    const float height = view.m_Height;
    view.m_Transform = turn;
    view.m_Width = std::fabs(width * relative.a + height * relative.c);
    view.m_Height = std::fabs(width * relative.b + height * relative.d);
}
} // namespace Nuvra
