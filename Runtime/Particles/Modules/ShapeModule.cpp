/*
 * Places newly emitted particles on a shape by picking a local point and direction, then turning
 * them into a position offset and a velocity. PlaceNewParticles makes the choice by type, with
 * SampleMesh for the mesh types, and PlaceParticle applies it; PlaceFromParticleSeeds runs the
 * same path with a generator set from each particle's seed. The draws share the member random, so
 * changing their number or order changes what later particles get. ExpandBounds describes the same
 * shapes as a box and has to follow any change to the placement.
 */
#include "Runtime/Particles/Modules/ShapeModule.h"

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/MinMaxAABB.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Particles/ParticleStorage.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Particles/ParticleUpdateState.h"
#include "Runtime/Serialize/StructTransferInstantiation.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
constexpr float kMinRadius = 0.01f;
constexpr float kMaxAngle = 90.0f;
constexpr float kFullArc = 360.0f;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
// A vector no longer than this counts as having no direction and is not scaled to unit length.
constexpr float kMinDirection = 1e-5f;
constexpr float kMinDiscRadius = 1e-5f;
// Compared with squared lengths. For the cross product of two unit vectors, 0.01 means a sine of
// 0.1, an angle of about 5.7 degrees.
constexpr float kMinAxisSqr = 0.01f;
// Half the thickness ExpandBounds gives discs and lines on the axes where they are flat.
constexpr float kFlatExtent = 0.1f;

float Unit(XorshiftRandom& random)
{
    return random.GetFloat();
}
float FullTurn(XorshiftRandom& random)
{
    return kTwoPi * (1.0f - Unit(random));
}
float DiscRadiusFactor(XorshiftRandom& random)
{
    // The square root spreads points evenly over the disc's area: a quarter of them fall within
    // half the radius, as sqrt(0.25) = 0.5.
    return std::sqrt(1.0f - Unit(random));
}

// A point on the unit sphere: z = 1 - 2u, then the turn.
Vector3f SpherePoint(XorshiftRandom& random)
{
    // Bands of equal height on a sphere have equal area, so an even z gives an even spread over
    // the surface.
    const float z = 1.0f - 2.0f * Unit(random);
    const float phi = FullTurn(random);
    // The max keeps rounding from putting a negative value under the square root.
    const float ring = std::sqrt(std::max(1.0f - z * z, 0.0f));
    return Vector3f(ring * std::cos(phi), ring * std::sin(phi), z);
}

// (cos φ, sin φ) at unit length, 0 when too short to scale.
Vector3f RimPoint(float phi)
{
    const Vector3f e(std::cos(phi), std::sin(phi), 0.0f);
    const float length = Magnitude(e);
    return length > kMinDirection ? e * (1.0f / length) : Vector3f();
}

// A direction tilted by the cone's angle through a disc point r·(cos φ, sin φ).
Vector3f ConeDirection(float s, float c, float r, float phi)
{
    // r = 0 points straight along Z and r = 1 tilts by the full angle. The result is shorter than
    // 1 inside the disc, so users that need a unit direction scale it themselves.
    return Vector3f(s * r * std::cos(phi), s * r * std::sin(phi), c);
}

// The cone bases' random direction: a tilt through a disc point drawn
// apart from the particle's place.
Vector3f RandomConeDirection(XorshiftRandom& random, float s, float c)
{
    const float phi = FullTurn(random);
    const float r = DiscRadiusFactor(random);
    return ConeDirection(s, c, r, phi);
}

// b + length·u·d/|d|, b alone when d is too short.
Vector3f AlongDirection(const Vector3f& base, const Vector3f& d, float distance)
{
    // Dividing by the length makes distance a true length, however short d is.
    const float length = Magnitude(d);
    return length > kMinDirection ? base + d * (distance / length) : base;
}
} // namespace

ShapeModule::ShapeModule() : ParticleSystemModule(true) {}

void ShapeModule::ResetRandom(const ParticleSystemSettings& settings)
{
    SeedModuleRandom(random, settings);
}

// Copies settings one by one and does not assign the whole module, so the random state, the mesh
// user link and the held mesh data with its hold count stay as they are. A new setting has to be
// added here as well.
void ShapeModule::ResetToDefaults()
{
    ShapeModule fresh;
    enabled = fresh.enabled;
    type = fresh.type;
    radius = fresh.radius;
    angle = fresh.angle;
    length = fresh.length;
    boxX = fresh.boxX;
    boxY = fresh.boxY;
    boxZ = fresh.boxZ;
    arc = fresh.arc;
    placementMode = fresh.placementMode;
    m_Mesh = fresh.m_Mesh;
    m_MeshRenderer = fresh.m_MeshRenderer;
    m_SkinnedMeshRenderer = fresh.m_SkinnedMeshRenderer;
    m_MeshMaterialIndex = fresh.m_MeshMaterialIndex;
    m_MeshNormalOffset = fresh.m_MeshNormalOffset;
    m_UseMeshMaterialIndex = fresh.m_UseMeshMaterialIndex;
    m_UseMeshColors = fresh.m_UseMeshColors;
    randomDirection = fresh.randomDirection;
    m_TotalArea = fresh.m_TotalArea;
    m_Triangles.clear();
    m_ResolvedMesh = fresh.m_ResolvedMesh;
    m_MeshBounds = fresh.m_MeshBounds;
}

void ShapeModule::Validate()
{
    type = std::clamp(type, static_cast<int32_t>(kShapeSphere), static_cast<int32_t>(kShapeLast));
    placementMode = std::clamp(placementMode, static_cast<int32_t>(kPlacementVertex),
                               static_cast<int32_t>(kPlacementTriangle));
    angle = ClampSetting(angle, 0.0f, kMaxAngle);
    radius = AtLeast(radius, kMinRadius);
    length = AtLeast(length, 0.0f);
    boxX = AtLeast(boxX, 0.0f);
    boxY = AtLeast(boxY, 0.0f);
    boxZ = AtLeast(boxZ, 0.0f);
    arc = ClampSetting(arc, 0.0f, kFullArc);
    // The last valid index is known only once a mesh is resolved; until then the stored value
    // stays, and ResolveMeshSource clamps it later.
    if (m_ResolvedMesh != nullptr)
    {
        const int32_t last = static_cast<int32_t>(m_ResolvedMesh->GetSubMeshCount()) - 1;
        m_MeshMaterialIndex = std::clamp(m_MeshMaterialIndex, 0, std::max(last, 0));
    }
}

template <class TransferFunction> void ShapeModule::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    TransferBase(transfer);
    transfer.Transfer(type, "type");
    transfer.Transfer(radius, "radius");
    transfer.Transfer(angle, "angle");
    transfer.Transfer(length, "length");
    transfer.Transfer(boxX, "boxX");
    transfer.Transfer(boxY, "boxY");
    transfer.Transfer(boxZ, "boxZ");
    transfer.Transfer(arc, "arc");
    transfer.Transfer(placementMode, "placementMode");
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_MeshRenderer, "m_MeshRenderer");
    transfer.TransferWithTypeName(m_SkinnedMeshRenderer, "m_SkinnedMeshRenderer", "PPtr<SkinnedMeshRenderer>");
    transfer.Transfer(m_MeshMaterialIndex, "m_MeshMaterialIndex");
    transfer.Transfer(m_MeshNormalOffset, "m_MeshNormalOffset");
    transfer.Transfer(m_UseMeshMaterialIndex, "m_UseMeshMaterialIndex");
    transfer.Transfer(m_UseMeshColors, "m_UseMeshColors");
    transfer.Transfer(randomDirection, "randomDirection");
    transfer.Align();
    // Has to run after type and randomDirection have been read: the test needs the one, and
    // reading the other afterwards would overwrite the upgrade.
    if constexpr (TransferFunction::kIsGuidedReader)
    {
        // The cone base used to tilt directions by a random disc point.
        if (transfer.IsStoredVersionAtMost(1) && type == kShapeConeBase)
            randomDirection = true;
    }
}

NUVRA_INSTANTIATE_STRUCT_TRANSFER(ShapeModule)

void ShapeModule::PlaceFromParticleSeeds(const ParticleSystemSettings& settings, const ParticleUpdateState& state,
                                         ParticleStorage& particles, const Matrix4x4f& emission, size_t first)
{
    // The running generator is put back at the end, so this call does not advance the module's own
    // sequence.
    const XorshiftRandom running = random;
    for (size_t i = first; i < particles.GetCount(); ++i)
    {
        // Reseeding for each particle makes its place depend on its own seed, not on how many
        // particles were placed before it.
        random = ParticleRandomStream(particles.randomSeed[i], kStreamShapePlacement);
        PlaceNewParticles(settings, state, particles, emission, i, i + 1);
    }
    random = running;
}

void ShapeModule::PlaceNewParticles(const ParticleSystemSettings&, const ParticleUpdateState& state,
                                    ParticleStorage& particles, const Matrix4x4f& emission, size_t first,
                                    size_t end)
{
    // A range reaching past the live particles is cut; when first is at or past the new end,
    // nothing is placed or drawn.
    end = std::min(end, particles.GetCount());
    // Degrees to radians: 90 gives 0.25 * 2 * pi, about 1.571.
    const float alpha = angle / 360.0f * 2.0f * kPi;
    const float s = std::sin(alpha);
    const float c = std::cos(alpha);
    // Only the two disc types use the arc; the cone types go round the full circle.
    const float arcAngle = arc / 360.0f * 2.0f * kPi;
    const float R = radius;
    const float L = length;
    const Vector3f half(boxX * 0.5f, boxY * 0.5f, boxZ * 0.5f);
    for (size_t i = first; i < end; ++i)
    {
        Vector3f p;
        Vector3f d;
        // Tells PlaceParticle to swap the shape's direction for one drawn from the whole sphere.
        // The cone bases clear it, because they randomise within their own angle.
        bool generic = randomDirection;
        switch (type)
        {
        case kShapeSphere:
        case kShapeHemisphere:
        {
            const Vector3f onSphere = SpherePoint(random);
            // The cube root spreads points evenly through the volume: a draw of 0.125 gives 0.5,
            // so an eighth of them lie within half the radius.
            const float k = std::cbrt(Unit(random));
            p = onSphere * (R * k);
            // Mirrors the lower half upwards, which keeps the spread even and needs no further
            // draw.
            if (type == kShapeHemisphere)
                p.z = std::fabs(p.z);
            d = p;
            break;
        }
        case kShapeSphereSurface:
        case kShapeHemisphereSurface:
            p = SpherePoint(random) * R;
            if (type == kShapeHemisphereSurface)
                p.z = std::fabs(p.z);
            d = p;
            break;
        case kShapeConeBase:
        {
            const float phi = FullTurn(random);
            const float r = DiscRadiusFactor(random);
            p = Vector3f(R * r * std::cos(phi), R * r * std::sin(phi), 0.0f);
            // Without random directions the tilt uses the particle's own disc point, so particles
            // fan out from the centre and reach the full angle at the rim.
            d = randomDirection ? RandomConeDirection(random, s, c) : ConeDirection(s, c, r, phi);
            generic = false;
            break;
        }
        case kShapeBox:
        {
            const float u1 = Unit(random);
            const float u2 = Unit(random);
            const float u3 = Unit(random);
            // Runs from +half at a draw of 0 to -half at 1: with a half size of 2, a draw of 0.25
            // gives 1.5 - 0.5 = 1.
            p = Vector3f(half.x * (1.0f - u1) - half.x * u1, half.y * (1.0f - u2) - half.y * u2,
                         half.z * (1.0f - u3) - half.z * u3);
            d = Vector3f(0.0f, 0.0f, 1.0f);
            break;
        }
        case kShapeConeBaseRim:
        {
            const Vector3f e = RimPoint(FullTurn(random));
            p = e * R;
            d = randomDirection ? RandomConeDirection(random, s, c) : Vector3f(s * e.x, s * e.y, c);
            generic = false;
            break;
        }
        case kShapeConeVolume:
        {
            const float phi = FullTurn(random);
            const float r = DiscRadiusFactor(random);
            const float u3 = Unit(random);
            d = ConeDirection(s, c, r, phi);
            // L * u3 is a distance along the particle's own tilted direction, not a height above
            // the base.
            p = AlongDirection(Vector3f(R * r * std::cos(phi), R * r * std::sin(phi), 0.0f), d, L * u3);
            break;
        }
        case kShapeConeSurface:
        {
            const Vector3f e = RimPoint(FullTurn(random));
            const float u2 = Unit(random);
            d = Vector3f(s * e.x, s * e.y, c);
            p = AlongDirection(Vector3f(R * e.x, R * e.y, 0.0f), d, L * u2);
            break;
        }
        case kShapeDisc:
        {
            const float psi = arcAngle * (1.0f - Unit(random));
            const float u = Unit(random);
            // The radius is drawn evenly, without the square root of DiscRadiusFactor, so points
            // lie denser towards the centre. A draw of 0 gives R and a draw of 1 gives
            // kMinDiscRadius.
            const float rho = kMinDiscRadius * u + R * (1.0f - u);
            p = Vector3f(rho * std::cos(psi), rho * std::sin(psi), 0.0f);
            d = p;
            break;
        }
        case kShapeDiscRim:
        {
            const float psi = arcAngle * (1.0f - Unit(random));
            p = Vector3f(R * std::cos(psi), R * std::sin(psi), 0.0f);
            d = p;
            break;
        }
        case kShapeLine:
        {
            const float u = Unit(random);
            p = Vector3f(R * (1.0f - u) - R * u, 0.0f, 0.0f);
            d = Vector3f(0.0f, 1.0f, 0.0f);
            break;
        }
        case kShapeFromMesh:
        case kShapeFromMeshRenderer:
        case kShapeFromSkinnedMeshRenderer:
        {
            ColorRGBA32 tint;
            if (!SampleMesh(p, d, tint))
                continue; // without a sampled mesh: as the initial module made them
            PlaceParticle(state, particles, emission, i, p, d, generic);
            ColorRGBA32& color = particles.color[i];
            // The + 1 makes 255 neutral without a division: 200 * 256 >> 8 = 200, while 127 gives
            // 200 * 128 >> 8 = 100 and 0 gives 0.
            const auto multiply = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * (b + 1)) >> 8); };
            color = ColorRGBA32(multiply(color.r, tint.r), multiply(color.g, tint.g), multiply(color.b, tint.b),
                                multiply(color.a, tint.a));
            // The particle was already placed above, so the shared call after the switch must be
            // skipped or its offset would be added twice.
            continue;
        }
        default:
            // Any type a script set past the stored clamp: placed as the
            // initial module made them.
            continue;
        }
        PlaceParticle(state, particles, emission, i, p, d, generic);
    }
}

// Adds the shape's point to the particle's position and turns its velocity into the shape's
// direction, keeping the speed it already had. p and d are in the shape's local space, and d may
// have any length.
void ShapeModule::PlaceParticle(const ParticleUpdateState& state, ParticleStorage& particles,
                                const Matrix4x4f& emission, size_t i, Vector3f p, Vector3f d, bool randomize)
{
    if (randomize)
        d = SpherePoint(random);
    const float length = Magnitude(d);
    // A direction too short to scale becomes zero, and the particle then starts with no velocity.
    d = length > kMinDirection ? d * (1.0f / length) : Vector3f();
    // The shape's scale moves the point only; the direction stays as drawn.
    p = Scale(p, state.shapeScale);
    const Vector3f offset = emission.MultiplyVector3(p);
    particles.position[i] += offset;
    // The old velocity supplies only its length: (0, 0, 5) with d = (1, 0, 0) becomes (5, 0, 0)
    // before the emission matrix.
    particles.velocity[i] = emission.MultiplyVector3(d * Magnitude(particles.velocity[i]));
    if (particles.HasRotationAxis())
    {
        const Vector3f forward(0.0f, 0.0f, 1.0f);
        // The axis is at right angles to Z and the direction: d = (1, 0, 0) gives (0, 1, 0). A
        // direction close to Z gives a cross product too short to use, so the offset is tried
        // next, and plain Y is the last resort when the offset lies within 0.1 of the Z axis.
        Vector3f axis = Cross(forward, d);
        if (SqrMagnitude(axis) <= kMinAxisSqr)
            axis = Cross(forward, offset);
        if (SqrMagnitude(axis) <= kMinAxisSqr)
            axis = Vector3f(0.0f, 1.0f, 0.0f);
        particles.rotationAxis[i] = Normalize(axis);
    }
}

// Takes the box of the shape's start points, then widens each side by the directions particles can
// leave in, scaled by t0 and t1. The result overwrites box and is not merged with what it held.
void ShapeModule::ExpandBounds(MinMaxAABB& box, const Vector3f& shapeScale, float t0, float t1) const
{
    const float R = radius;
    const float s = std::sin(angle / 360.0f * 2.0f * kPi);
    const float c = std::cos(angle / 360.0f * 2.0f * kPi);
    Vector3f lo, hi;
    switch (type)
    {
    case kShapeSphere:
    case kShapeSphereSurface:
        lo = Vector3f(-R, -R, -R);
        hi = Vector3f(R, R, R);
        break;
    case kShapeHemisphere:
    case kShapeHemisphereSurface:
        lo = Vector3f(-R, -R, 0.0f);
        hi = Vector3f(R, R, R);
        break;
    case kShapeConeBase:
    case kShapeConeBaseRim:
        lo = Vector3f(-R, -R, 0.0f);
        hi = Vector3f(R, R, 0.0f);
        break;
    case kShapeBox:
        hi = Vector3f(boxX * 0.5f, boxY * 0.5f, boxZ * 0.5f);
        lo = -hi;
        break;
    case kShapeConeVolume:
    case kShapeConeSurface:
    {
        // A rim point moved by the full length ends this far from the axis: radius 1, length 5 and
        // an angle of 30 degrees give 1 + 5 * 0.5 = 3.5.
        const float l = R + length * s;
        lo = Vector3f(-l, -l, 0.0f);
        hi = Vector3f(l, l, length * c);
        break;
    }
    case kShapeDisc:
    case kShapeDiscRim:
        lo = Vector3f(-R, -R, -kFlatExtent);
        hi = Vector3f(R, R, kFlatExtent);
        break;
    case kShapeLine:
        lo = Vector3f(-R, -kFlatExtent, -kFlatExtent);
        hi = Vector3f(R, kFlatExtent, kFlatExtent);
        break;
    default:
        // The mesh types land here and use the bounds that ResolveMeshSource stored.
        lo = m_MeshBounds.GetMin();
        hi = m_MeshBounds.GetMax();
        break;
    }
    // The same scale PlaceParticle applies to points; directions stay unscaled here as they do
    // there.
    lo = Scale(lo, shapeScale);
    hi = Scale(hi, shapeScale);

    Vector3f dlo(-1.0f, -1.0f, -1.0f);
    Vector3f dhi(1.0f, 1.0f, 1.0f);
    const bool cone = type == kShapeConeBase || type == kShapeConeBaseRim || type == kShapeConeVolume ||
                      type == kShapeConeSurface;
    const bool coneBase = type == kShapeConeBase || type == kShapeConeBaseRim;
    // Cone bases keep their cone limits even with random directions, matching the cleared flag in
    // PlaceNewParticles. Other shapes with random directions keep the full -1 to 1 range.
    if (!randomDirection || coneBase)
    {
        if (cone)
        {
            dlo = Vector3f(-s, -s, 0.0f);
            // Z reaches 1 and not c, because a direction through the disc's centre points straight
            // along Z once scaled to unit length. Sideways the limit is s, reached at the rim.
            dhi = Vector3f(s, s, 1.0f);
        }
        else if (!randomDirection)
        {
            if (type == kShapeHemisphere || type == kShapeHemisphereSurface)
                dlo.z = 0.0f;
            else if (type == kShapeBox)
            {
                // Boxes emit along +Z alone, so the other axes get no travel.
                dlo = Vector3f();
                dhi = Vector3f(0.0f, 0.0f, 1.0f);
            }
            else if (type == kShapeLine)
            {
                dlo = Vector3f();
                dhi = Vector3f(0.0f, 1.0f, 0.0f);
            }
        }
    }
    if (randomDirection)
    {
        t0 = std::fabs(t0);
        t1 = std::fabs(t1);
    }
    // Walks x, y and z by index, which relies on Vector3f keeping them as consecutive floats.
    float* l = &lo.x;
    float* h = &hi.x;
    const float* dl = &dlo.x;
    const float* dh = &dhi.x;
    for (int k = 0; k < 3; ++k)
    {
        // Travel by t1 starts from the shape's side, and the min means it can only widen the box:
        // a side at -1 with direction -1 and t1 = 3 moves to -4.
        l[k] = std::min(l[k], l[k] + dl[k] * t1);
        h[k] = std::max(h[k], h[k] + dh[k] * t1);
        // The t0 reach is measured from the origin, not from the shape's side: with t0 = 2 it is
        // -2, so a side already at -4 stays.
        l[k] = std::min({l[k], dl[k] * t0, dh[k] * t0});
        h[k] = std::max({h[k], dl[k] * t0, dh[k] * t0});
    }
    box = MinMaxAABB(lo, hi);
}
} // namespace Nuvra
