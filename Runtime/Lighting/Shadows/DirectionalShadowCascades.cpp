/*
 * Turns one directional light and one camera into up to kMaxShadowCascades light-space views for
 * drawing and sampling its shadow map. ComputeDirectionalCascades marks every output invalid,
 * works out how much of the camera's depth range gets shadows, and takes one light-direction depth
 * range from the caster and receiver bounds for all cascades. Each slice is then sized by
 * SliceSphere (stable fit) or CloseFitSlice, snapped to texels and given its matrices. A slice
 * that can't be fitted stays invalid while the others go on, so callers must check the valid flag.
 * No state is kept between calls.
 */
#include "Runtime/Lighting/Shadows/DirectionalShadowCascades.h"

#include "Runtime/Core/Math/MathConstants.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
bool IsEmptyBox(const MinMaxAABB& box)
{
    // Negating the whole test makes a box with a NaN coordinate count as empty; a flat box, with
    // min equal to max, does not.
    return !(box.m_Min.x <= box.m_Max.x && box.m_Min.y <= box.m_Max.y && box.m_Min.z <= box.m_Max.z);
}

void MakeInvalid(ShadowCascade& cascade)
{
    // The sphere outlives the reset; the identity view and unit ortho box leave usable matrices in
    // an entry that is not valid.
    const float radius = cascade.sphereRadius;
    const Vector3f centre = cascade.sphereCenter;
    cascade = ShadowCascade();
    cascade.sphereRadius = radius;
    cascade.sphereCenter = centre;
    cascade.view.SetIdentity();
    cascade.projection.SetOrtho(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 10.0f);
}

// The smallest sphere around a slice of a symmetric view frustum between
// depths n and f: by symmetry its centre lies on the view axis, where the
// near and far corners are equally far, kept within the slice.
void SliceSphere(float n, float f, float cornerScale, float& centreDepth, float& radius)
{
    const float rn = n * cornerScale;
    const float rf = f * cornerScale;
    // Solves (c-n)² + rn² = (f-c)² + rf² for c. With n=1, f=3 and cornerScale 0.5, c is 10/4 = 2.5
    // and both corner distances are 1.58.
    float c = f > n ? (f * f + rf * rf - n * n - rn * rn) / (2.0f * (f - n)) : f;
    // In a wide view the solution falls past the far end: cornerScale 1 with n=1, f=3 gives c=4,
    // cut to 3. The corner distances then differ, hence the larger of the two as radius.
    c = std::clamp(c, n, f);
    centreDepth = c;
    radius = std::max(std::sqrt((c - n) * (c - n) + rn * rn), std::sqrt((f - c) * (f - c) + rf * rf));
}
// Close fit: the slice's eight corners boxed on the light's right and up
// axes, the box cut down to where the receivers lie on the same axes. The
// centre comes back in world space on the light plane through the
// receivers' middle (its depth is set by the caller). False when nothing
// of the slice lies over a receiver, or the receivers are unknown.
bool CloseFitSlice(const DirectionalCascadeInput& in, float sliceNear, float sliceFar, float tanX, float tanY,
                   Vector3f& centre, float& width, float& height)
{
    if (IsEmptyBox(in.receiverBounds))
        return false;
    float minR = INFINITY, maxR = -INFINITY, minU = INFINITY, maxU = -INFINITY;
    for (int corner = 0; corner < 8; ++corner)
    {
        const float depth = (corner & 4) ? sliceFar : sliceNear;
        // Bits 0, 1 and 2 of the corner index choose right, top and far; the depth is negated
        // because the camera looks down -Z.
        const Vector3f local((corner & 1) ? depth * tanX : -depth * tanX, (corner & 2) ? depth * tanY : -depth * tanY,
                             -depth);
        const Vector3f p = in.cameraToWorld.MultiplyPoint3(local);
        const float r = Dot(p, in.lightRight), u = Dot(p, in.lightUp);
        minR = std::min(minR, r), maxR = std::max(maxR, r), minU = std::min(minU, u), maxU = std::max(maxU, u);
    }
    float recMinR = INFINITY, recMaxR = -INFINITY, recMinU = INFINITY, recMaxU = -INFINITY;
    const MinMaxAABB& box = in.receiverBounds;
    for (int corner = 0; corner < 8; ++corner)
    {
        const Vector3f p((corner & 1) ? box.m_Max.x : box.m_Min.x, (corner & 2) ? box.m_Max.y : box.m_Min.y,
                         (corner & 4) ? box.m_Max.z : box.m_Min.z);
        const float r = Dot(p, in.lightRight), u = Dot(p, in.lightUp);
        recMinR = std::min(recMinR, r), recMaxR = std::max(recMaxR, r);
        recMinU = std::min(recMinU, u), recMaxU = std::max(recMaxU, u);
    }
    // Intersects the two rectangles; without an overlap max ends up at or below min, and the
    // negated comparisons that follow reject that as well as NaN.
    minR = std::max(minR, recMinR), maxR = std::min(maxR, recMaxR);
    minU = std::max(minU, recMinU), maxU = std::min(maxU, recMaxU);
    if (!(maxR > minR) || !(maxU > minU))
        return false;
    width = maxR - minR;
    height = maxU - minU;
    const Vector3f mid = (box.m_Min + box.m_Max) * 0.5f;
    const Vector3f dir = Normalize(in.lightForward);
    // Rebuilding a point from its three dot products holds only while lightRight, lightUp and the
    // light direction are perpendicular unit vectors.
    centre = in.lightRight * ((minR + maxR) * 0.5f) + in.lightUp * ((minU + maxU) * 0.5f) + dir * Dot(mid, dir);
    return std::isfinite(width) && std::isfinite(height) && std::isfinite(centre.x) && std::isfinite(centre.y) &&
           std::isfinite(centre.z);
}
} // namespace

float StableFitOffset(bool orthographic, float fieldOfView)
{
    if (orthographic)
        return 0.4f;
    // A 60 degree view gives (1 - 1/3) x 0.4 = 0.267; wider views move towards 0.
    return std::clamp(1.0f - fieldOfView / 180.0f, 0.0f, 1.0f) * 0.4f;
}

void ComputeDirectionalCascades(const DirectionalCascadeInput& in, ShadowCascade cascades[kMaxShadowCascades])
{
    // Entries past the split count are reset too, so after any early return below all of them read
    // as invalid.
    for (int32_t i = 0; i < kMaxShadowCascades; ++i)
        MakeInvalid(cascades[i] = ShadowCascade());

    const float nearPlane = in.nearPlane;
    const float farPlane = in.farPlane;
    // Empty receiver bounds are let through here: stable fit can do without them, while close fit
    // then fails slice by slice.
    if (IsEmptyBox(in.casterBounds) || !(farPlane > nearPlane) || !(nearPlane > 0.0f) || in.tileWidth <= 0 ||
        in.tileHeight <= 0 || !(in.shadowDistance > 0.0f))
        return;

    // Distance of a far corner over the far plane: how much further the
    // frustum reaches at its corners than along its axis.
    const float tanY = std::tan(in.fieldOfView * 0.5f * kDegToRad);
    const float tanX = tanY * in.aspect;
    const float cornerScale = std::sqrt(tanX * tanX + tanY * tanY);
    const float c = std::sqrt(1.0f + cornerScale * cornerScale);
    const float k = in.stableFitOffset;
    // Depth, as a fraction of the shadow distance, at which the frustum's corner edges leave a
    // sphere centred k ahead with radius 1-k. For k=0 it is 1/c: c=1.25 turns a distance of 50
    // into 40.
    const float scale =
        in.stableFit ? (k + std::sqrt(k * k + (1.0f - k) * (1.0f - k) * c * c - k * k * c * c)) / (c * c) : 1.0f;
    const float covered = (in.shadowDistance * scale - nearPlane) / (farPlane - nearPlane);
    if (!(covered > 1e-5f))
        return;

    const Vector3f dir = Normalize(in.lightForward);
    const MinMaxAABB& casters = in.casterBounds;
    const Vector3f casterCentre = (casters.m_Min + casters.m_Max) * 0.5f;
    const float halfDiagonal = Magnitude(casters.m_Max - casters.m_Min) * 0.5f;
    // Only a reference point for measuring depths; it cancels out in midDepth - onDir, so moving
    // it would not move a cascade.
    const Vector3f origin = casterCentre - dir * (halfDiagonal * 1.2f);

    MinMaxAABB depthBox = casters;
    if (!IsEmptyBox(in.receiverBounds))
    {
        depthBox.Encapsulate(in.receiverBounds.m_Min);
        depthBox.Encapsulate(in.receiverBounds.m_Max);
    }
    float minDepth = INFINITY;
    float maxDepth = -INFINITY;
    for (int corner = 0; corner < 8; ++corner)
    {
        const Vector3f p((corner & 1) ? depthBox.m_Max.x : depthBox.m_Min.x,
                         (corner & 2) ? depthBox.m_Max.y : depthBox.m_Min.y,
                         (corner & 4) ? depthBox.m_Max.z : depthBox.m_Min.z);
        const float d = Dot(p - origin, dir);
        minDepth = std::min(minDepth, d);
        maxDepth = std::max(maxDepth, d);
    }
    // The floor keeps near and far clip apart when all bounds lie in one plane across the light.
    const float halfDepth = std::max((maxDepth - minDepth) * 0.5f, 1e-3f);
    const float midDepth = (maxDepth + minDepth) * 0.5f;

    const int32_t count = std::clamp(in.splits.count, 1, kMaxShadowCascades);
    const Matrix4x4f bias = ShadowTextureBias();
    for (int32_t i = 0; i < count; ++i)
    {
        ShadowCascade& cascade = cascades[i];
        const float range = farPlane - nearPlane;
        // With near 1, far 101 and covered 0.5, a fraction of 0.25 gives depth 1 + 100 x 0.5 x
        // 0.25 = 13.5.
        const float sliceNear = nearPlane + range * covered * in.splits.fractions[i];
        const float sliceFar = nearPlane + range * covered * in.splits.fractions[i + 1];
        if (!std::isfinite(sliceNear) || !std::isfinite(sliceFar) || !(sliceFar > sliceNear))
            continue;
        cascade.splitNear = sliceNear;

        Vector3f centre;
        float width = 0.0f;
        float height = 0.0f;
        if (in.stableFit)
        {
            float centreDepth = 0.0f;
            float radius = 0.0f;
            SliceSphere(sliceNear, sliceFar, cornerScale, centreDepth, radius);
            if (!(radius > 0.0f) || !std::isfinite(radius))
                continue;
            // The sphere reaches past its slice, so consecutive cascades overlap in depth, up to
            // the shadow distance.
            cascade.splitFar = std::min(centreDepth + radius, in.shadowDistance);
            centre = in.cameraToWorld.MultiplyPoint3(Vector3f(0.0f, 0.0f, -centreDepth));
            cascade.sphereCenter = centre;
            cascade.sphereRadius = radius;
            width = 2.0f * radius;
            height = 2.0f * radius;
        }
        else
        {
            cascade.splitFar = sliceFar;
            if (!CloseFitSlice(in, sliceNear, sliceFar, tanX, tanY, centre, width, height))
                continue;
        }
        if (count >= 2)
        {
            // Adds ten texels' worth, about five on each side: width 20 on a 512 tile becomes
            // 20.39. It must come before the texel size is taken, or the snapping grid would not
            // match the map.
            width += width / float(in.tileWidth) * 10.0f;
            height += height / float(in.tileHeight) * 10.0f;
        }
        const float texelX = width / float(in.tileWidth);
        const float texelY = height / float(in.tileHeight);
        cascade.texelSizeX = texelX;
        cascade.texelSizeY = texelY;

        // Snap the centre to whole texels in the light's plane; its depth
        // is the middle of what casts and receives, so the clip range below
        // holds all of it.
        const double onRight = Dot(centre, in.lightRight);
        const double onUp = Dot(centre, in.lightUp);
        // fmod truncates towards zero: with texel 0.25, 10.1 snaps to 10.0 and -10.1 to -10.0. The
        // grid is anchored at the world origin, so it stays put while the camera moves.
        const double snappedRight = onRight - std::fmod(onRight, double(texelX));
        const double snappedUp = onUp - std::fmod(onUp, double(texelY));
        const float onDir = Dot(centre - origin, dir);
        const Vector3f snapped = centre + in.lightRight * float(snappedRight - onRight) +
                                 in.lightUp * float(snappedUp - onUp) + dir * (midDepth - onDir);
        // With halfDepth 10 the eye sits 11 before the middle, so the bounds span depths 1 to 21
        // inside clips 1 and 22. A nearPlaneOffset of 3 moves the near clip to -2, which an
        // orthographic projection can take.
        const Vector3f viewPosition = snapped - dir * (halfDepth * 1.1f);

        cascade.nearClip = halfDepth * 0.1f - std::max(in.nearPlaneOffset, 0.0f);
        cascade.farClip = halfDepth * 2.2f;
        cascade.projection.SetOrtho(-width * 0.5f, width * 0.5f, -height * 0.5f, height * 0.5f, cascade.nearClip,
                                    cascade.farClip);
        const Vector3f back = dir * -1.0f;
        // The view looks down its own -Z, so its third axis is the reversed light direction.
        cascade.view.SetBasisTransposed(in.lightRight, in.lightUp, back);
        cascade.view.Get(0, 3) = -Dot(in.lightRight, viewPosition);
        cascade.view.Get(1, 3) = -Dot(in.lightUp, viewPosition);
        cascade.view.Get(2, 3) = -Dot(back, viewPosition);
        // Applied right to left: world to light view, to clip space, then through the texture
        // bias.
        cascade.worldToShadow = bias * cascade.projection * cascade.view;
        cascade.valid = true;
    }
}
} // namespace Nuvra
