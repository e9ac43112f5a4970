#pragma once
// The orientation vocabulary the engine and the shell share, and the
// affine transforms that take content from one interface orientation to
// another.
//
//   AffineTransform turn = TransformBetween(kOrientationPortrait, kOrientationLandscapeLeft);
//   OrientationAfterTransform(kOrientationPortrait, turn);   // 3
//
// Values: 0 unknown, 1 portrait, 2 portrait upside down, 3 and 4 the two
// landscapes, 5 auto-rotation (engine only). The supported-orientations
// mask bit of value v is 1 << v.

#include <cstdint>

namespace Nuvra
{
enum InterfaceOrientation : int32_t
{
    kOrientationUnknown = 0,
    kOrientationPortrait = 1,
    kOrientationPortraitUpsideDown = 2,
    kOrientationLandscapeLeft = 3,
    kOrientationLandscapeRight = 4,
    kOrientationAutoRotation = 5,
};

// The platform's 2x3 matrix: a point (x, y) maps to (a x + c y + tx, b x + d y + ty).
struct AffineTransform
{
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;
};

// first, then second.
AffineTransform ConcatTransforms(const AffineTransform& first, const AffineTransform& second);
AffineTransform InvertTransform(const AffineTransform& transform);

// v when v <= 4, else 1.
int32_t ClampOrientation(int32_t orientation);
int32_t SupportedOrientationBit(int32_t orientation);
// Rotation by pi (2), pi/2 (3), -pi/2 (4); identity otherwise.
AffineTransform OrientationTransform(int32_t orientation);
// Undo from, then apply to.
AffineTransform TransformBetween(int32_t from, int32_t to);
// The orientation content in `orientation` reaches when turned by the
// transform; outside 1..4 a turn prints "rotation unhandled: <angle>" and
// leaves it.
int32_t OrientationAfterTransform(int32_t orientation, const AffineTransform& transform);

// A view's transform and bounds size, as the shell's views keep them.
struct ViewGeometry
{
    AffineTransform m_Transform;
    float m_Width = 0.0f;
    float m_Height = 0.0f;
};
// Gives the view the transform and bounds that show it in target inside an
// interface laid out for controllerOrientation.
void RotateViewToOrientation(int32_t controllerOrientation, ViewGeometry& view, int32_t target);
} // namespace Nuvra
