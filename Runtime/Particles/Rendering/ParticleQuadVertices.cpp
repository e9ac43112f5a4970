// Four world-space corners per particle for the Billboard, Stretched,
// Horizontal and Vertical modes. The loop is instantiated per mode, per 3D
// rotation and per pivot so that the per-particle work has no mode tests.

#include "Runtime/Particles/ParticleStorage.h"
#include "Runtime/Particles/Rendering/ParticleGeometry.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
// One step below the float nearest to pi/4: the diagonal of an unrotated
// horizontal or vertical quad.
constexpr float kQuarterTurn = 0.7853981f;
// Compared with the squared length of the pivot, so pivots shorter than about 0.0032 count as
// none.
constexpr float kPivotThreshold = 1e-5f;

// A 3x3 matrix as three columns.
struct Basis
{
    Vector3f x, y, z;
    Vector3f operator*(const Vector3f& v) const { return x * v.x + y * v.y + z * v.z; }
    // Transforms the columns of b, so (A * B) * v equals A * (B * v) and the right-hand factor
    // acts first.
    Basis operator*(const Basis& b) const { return Basis{*this * b.x, *this * b.y, *this * b.z}; }
};

// Takes the three axes and drops the translation. Any scale in the matrix stays in the columns.
Basis RotationOf(const Matrix4x4f& m)
{
    return Basis{m.GetAxisX(), m.GetAxisY(), m.GetAxisZ()};
}

// A zero vector stays zero, so a quad of no size gives finite normals instead of a division by
// zero.
Vector3f UnitOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 0.0f ? v / length : Vector3f();
}

// The rotation of a billboard in its own plane (2D) or by three angles,
// each negated, applied z first, then x, then y.
Basis BillboardRotation(float x, float y, float z, bool threeD)
{
    // A positive angle turns clockwise in the quad's plane: a quarter turn takes the x axis to (0,
    // -1, 0). The three-angle form below gives this same matrix when x and y are 0, so the two
    // paths agree.
    if (!threeD)
    {
        const float c = std::cos(z), s = std::sin(z);
        return Basis{Vector3f(c, -s, 0.0f), Vector3f(s, c, 0.0f), Vector3f(0.0f, 0.0f, 1.0f)};
    }
    const float sx = std::sin(-x), cx = std::cos(-x);
    const float sy = std::sin(-y), cy = std::cos(-y);
    const float sz = std::sin(-z), cz = std::cos(-z);
    return Basis{Vector3f(cy * cz + sx * sy * sz, cx * sz, sx * cy * sz - sy * cz),
                 Vector3f(sx * sy * cz - cy * sz, cx * cz, sx * cy * cz + sy * sz),
                 Vector3f(cx * sy, -sx, cx * cy)};
}

// The defaults cover the whole texture, which is what particles without sheet frames use.
struct Cell
{
    float uMin = 0.0f, vMin = 0.0f, uMax = 1.0f, vMax = 1.0f;
};

// Row 0 is at the top of the texture. With 4 x 2 tiles, k = 5 is column 1, row 1: u from 0.25 to
// 0.5 and v from 0 to 0.5. k is not wrapped: k = 8 gives v from -0.5 to 0, which a repeating
// texture reads as cell 0. Only the inverse of tilesY is used, because its top bit is a flag.
Cell SheetCell(uint32_t k, const ParticleGeometryConstants& constants)
{
    const uint32_t tilesX = std::max<uint32_t>(constants.tilesX, 1);
    const uint32_t column = k % tilesX;
    const uint32_t row = k / tilesX;
    Cell cell;
    cell.uMin = static_cast<float>(column) * constants.invTilesX;
    cell.vMin = 1.0f - constants.invTilesY - static_cast<float>(row) * constants.invTilesY;
    cell.uMax = cell.uMin + constants.invTilesX;
    cell.vMax = cell.vMin + constants.invTilesY;
    return cell;
}

// The corners go round the quad, so 0 and 2 are opposite, as are 1 and 3. The index list, the uv
// table and the normals all rely on this order.
struct Corners
{
    Vector3f position[4];
    Vector3f normal[4];
};

// Both uv sets follow the same corner order, so a shader can blend the two cells at one point of
// the quad. The last frame component is unused and set to 0.
void WriteQuad(ParticleVertex* out, const Corners& corners, ColorRGBA32 color, const Cell& cell, const Cell& next,
               float blend)
{
    const float uv[4][2] = {{cell.uMin, cell.vMax}, {cell.uMax, cell.vMax}, {cell.uMax, cell.vMin}, {cell.uMin, cell.vMin}};
    const float nextUV[4][2] = {
        {next.uMin, next.vMax}, {next.uMax, next.vMax}, {next.uMax, next.vMin}, {next.uMin, next.vMin}};
    for (int v = 0; v < 4; ++v)
    {
        ParticleVertex& vertex = out[v];
        vertex.position = corners.position[v];
        vertex.normal = corners.normal[v];
        vertex.color = color;
        vertex.uv[0] = uv[v][0];
        vertex.uv[1] = uv[v][1];
        vertex.frame[0] = nextUV[v][0];
        vertex.frame[1] = nextUV[v][1];
        vertex.frame[2] = blend;
        vertex.frame[3] = 0.0f;
    }
}

// Everything a mode's loop reads, set up once per job.
struct QuadContext
{
    // The references point to the caller's objects, so a context must not outlive the call that
    // built it.
    const ParticleGeometryConstants& constants;
    const ParticleRendererSettings& settings;
    const ParticleStorage& storage;
    const ParticleRenderArrays& arrays;
    // D is the render scale along the world axes and B the basis the quad lies in. D is applied
    // last, so the scale does not turn with the quad.
    Basis scaledBasis; // R = D * B
    Basis cameraToWorld;
    Basis particleToCameraRotation;
    // Filled only when the rotation is uniform, and the vertex positions and normals read it only
    // then.
    Basis uniformRotation;
};

// The half size after the screen-size limits (Algorithms step 3).
float HalfSize(const ParticleGeometryConstants& constants, float size, float depth)
{
    // Both limits are linear in the camera-space z. Size 1 with a minimum of 0.2 and a maximum of
    // 0.5 gives 0.5, then 0.25. A negative minimum leaves 0, which shrinks the quad to a point,
    // while a negative maximum sets no limit.
    float h = 0.0f;
    const float minimum = constants.minSlope * depth + constants.minConstant;
    if (minimum >= 0.0f)
        h = std::max(size, minimum) * 0.5f;
    const float maximum = constants.maxSlope * depth + constants.maxConstant;
    if (maximum >= 0.0f && maximum * 0.5f < h)
        h = maximum * 0.5f;
    return h;
}

// Corners 2 and 3 reuse the directions of 0 and 1 with the sign turned, which saves two square
// roots and is exact for a quad centred on the given point. A weight of 0 gives the facing vector
// at each corner. The sums are not normalised.
void CornerNormals(Corners& corners, const Vector3f& centre, float weight, const Vector3f& facing)
{
    const Vector3f u0 = UnitOrZero(corners.position[0] - centre) * weight;
    const Vector3f u1 = UnitOrZero(corners.position[1] - centre) * weight;
    corners.normal[0] = facing + u0;
    corners.normal[1] = facing + u1;
    corners.normal[2] = facing - u0;
    corners.normal[3] = facing - u1;
}

template <int Mode, bool ThreeD, bool Pivot>
void GenerateQuads(const QuadContext& context, ParticleVertex* out)
{
    // Storage and render arrays are read with the same index, so sorting must be finished and the
    // arrays filled in the sorted order before this runs. The output needs room for four vertices
    // per particle.
    const ParticleGeometryConstants& constants = context.constants;
    const ParticleStorage& storage = context.storage;
    const ParticleRenderArrays& arrays = context.arrays;
    const Matrix4x4f& p2w = constants.particleToWorld;
    const Matrix4x4f& p2c = constants.particleToCamera;
    const Vector3f pivot = context.settings.m_Pivot;
    // The flag alone is not enough, since the frame array exists only with the texture-sheet
    // module.
    const bool hasFrames = constants.HasFrames() && arrays.frames != nullptr;
    const size_t n = storage.GetCount();
    const Basis& R = context.scaledBasis;
    // A uniform rotation turns every quad alike: the basis and, without a
    // pivot, the corner directions of the normals are the same for all.
    const Basis uniformBasis = R * context.uniformRotation;
    // The unpivoted quad is square, so the direction to a corner does not depend on its size and
    // can be found once from (-1, 1) and (1, 1).
    const Vector3f uniformCorner0 = UnitOrZero(uniformBasis * Vector3f(-1.0f, 1.0f, 0.0f)) * constants.cornerWeight;
    const Vector3f uniformCorner1 = UnitOrZero(uniformBasis * Vector3f(1.0f, 1.0f, 0.0f)) * constants.cornerWeight;

    for (size_t i = 0; i < n; ++i, out += 4)
    {
        const Vector3f p = storage.position[i];
        const Vector3f centre = p2w.MultiplyPoint3(p);
        // Only the z row of the transform is worked out, because the size limits need nothing else
        // from camera space.
        const float depth = p2c.Get(2, 0) * p.x + p2c.Get(2, 1) * p.y + p2c.Get(2, 2) * p.z + p2c.Get(2, 3);
        const float size = arrays.sizes[i];
        const float h = HalfSize(constants, size, depth);

        Cell cell, next;
        float blend = 0.0f;
        if (hasFrames)
        {
            // A stored frame of 0.3 with 8 frames gives 2.4: cell 2 blended with cell 3 by 0.4.
            // The cast drops the fraction and needs a value that is not negative.
            const float frames = arrays.frames[i] * constants.totalFrames;
            const uint32_t k = static_cast<uint32_t>(frames);
            blend = frames - static_cast<float>(k);
            cell = SheetCell(k, constants);
            next = SheetCell(k + 1, constants);
        }

        Corners corners;
        if constexpr (Mode == kParticleRenderBillboard)
        {
            // The particle's own rotation acts first, in the quad's plane, and R then takes the
            // result to world space. The x and y angles are read only when the storage has 3D
            // rotation.
            const Basis rq = constants.uniformRotation
                                 ? uniformBasis
                                 : R * BillboardRotation(ThreeD ? storage.rotationX[i] : 0.0f,
                                                         ThreeD ? storage.rotationY[i] : 0.0f, storage.rotation[i],
                                                         ThreeD);
            // The pivot is added before the rotation, so it turns with the quad. It scales with
            // the particle's size and not with the limited half size: a pivot y of 0.5 at size 2
            // moves the quad by 1.
            const Vector3f t = Pivot ? pivot * size : Vector3f();
            const Vector3f local[4] = {Vector3f(-h, h, 0.0f) + t, Vector3f(h, h, 0.0f) + t, Vector3f(h, -h, 0.0f) + t,
                                       Vector3f(-h, -h, 0.0f) + t};
            for (int v = 0; v < 4; ++v)
                corners.position[v] = centre + rq * local[v];
            if (!Pivot && constants.uniformRotation)
            {
                // A quad of half size 0 has no corner directions, so its normals get no tilt, just
                // as CornerNormals would give.
                const Vector3f u0 = h > 0.0f ? uniformCorner0 : Vector3f();
                const Vector3f u1 = h > 0.0f ? uniformCorner1 : Vector3f();
                corners.normal[0] = constants.facing + u0;
                corners.normal[1] = constants.facing + u1;
                corners.normal[2] = constants.facing - u0;
                corners.normal[3] = constants.facing - u1;
            }
            else
                CornerNormals(corners, centre, constants.cornerWeight, constants.facing);
        }
        else if constexpr (Mode == kParticleRenderHorizontal || Mode == kParticleRenderVertical)
        {
            // a and b are the quad's half diagonals, at right angles in the plane of X and Y. The
            // added eighth of a circle makes the edges, not the diagonals, line up with X and Y at
            // rotation 0.
            const float phi = storage.rotation[i] + kQuarterTurn;
            const float c = std::cos(phi), s = std::sin(phi);
            const Vector3f& X = constants.axisX;
            const Vector3f& Y = constants.axisY;
            const Vector3f a = (X * c + Y * s) * h;
            const Vector3f b = (Y * c - X * s) * h;
            Vector3f shift;
            if constexpr (Pivot)
            {
                // The pivot moves the quad within its own turned plane and
                // along the camera's depth axis.
                const float rc = std::cos(storage.rotation[i]), rs = std::sin(storage.rotation[i]);
                // The turn here leaves out kQuarterTurn, because the pivot is measured along the
                // edges and not along the diagonals.
                const float px = size * pivot.x, py = size * pivot.y;
                const Vector3f turned = X * (px * rc - py * rs) + Y * (px * rs + py * rc);
                shift = R * (turned + Vector3f(0.0f, 0.0f, size * pivot.z));
            }
            corners.position[0] = centre + shift + R * a;
            corners.position[1] = centre + shift + R * b;
            corners.position[2] = centre + shift - R * a;
            corners.position[3] = centre + shift - R * b;
            // The shifted centre is passed, so the tilts stay symmetric and do not depend on the
            // pivot.
            CornerNormals(corners, centre + shift, constants.cornerWeight, constants.facing);
        }
        else if constexpr (Mode == kParticleRenderStretched)
        {
            Vector3f velocity = storage.velocity[i] + storage.animatedVelocity[i];
            // The velocity is taken to camera space and part of the camera's own motion is
            // removed. The camera velocity must already be in camera space here, which the job
            // sees to before the vertices are written.
            const Vector3f v = context.particleToCameraRotation * velocity -
                               constants.cameraVelocity * context.settings.m_CameraVelocityScale;
            const float lengthSquared = SqrMagnitude(v);
            // At speeds up to about 0.003 the direction is too uncertain to use. g is then 0,
            // which drops the length-scale part of the streak and the pivot's move along it.
            const float g = lengthSquared > 1e-5f ? 1.0f / std::sqrt(lengthSquared) : 0.0f;
            // v * f is the velocity times its scale plus a length of length scale times size along
            // the direction. With speed 4, size 1 and scales 0.1 and 2, g is 0.25 and f is 0.6, so
            // the streak is 2.4 long: 0.4 + 2.
            const float f = context.settings.m_VelocityScale + context.settings.m_LengthScale * size * g;
            Vector3f head = constants.worldToCamera.MultiplyPoint3(centre);
            if constexpr (Pivot)
                head = head + v * (size * pivot.y * g);
            Vector3f tail = head - v * f;
            // These are the x and y of the cross product of tail and head, seen from the camera at
            // the origin. They point across the streak as it appears on screen, so the quad's
            // width turns towards the viewer.
            float dx = head.z * tail.y - head.y * tail.z;
            float dy = head.x * tail.z - head.z * tail.x;
            const float d = std::sqrt(dx * dx + dy * dy);
            // A streak of no length, or one pointing straight at the camera, has no sideways
            // direction. dx and dy then stay 0 and the quad has no width.
            if (d > 0.0f)
            {
                dx /= d;
                dy /= d;
            }
            const Vector3f side = R * Vector3f(h * dx, h * dy, 0.0f);
            // Without a pivot the head is the particle's centre, which is already known in world
            // space. With one, the moves were made in camera space, so the head has to be
            // transformed back like the tail.
            Vector3f headWorld = centre;
            if constexpr (Pivot)
            {
                const Vector3f sideways = Vector3f(h * dx, h * dy, 0.0f) * (size * pivot.x);
                head = head + sideways;
                tail = tail + sideways;
                headWorld = constants.cameraToWorld.MultiplyPoint3(head);
            }
            const Vector3f tailWorld = constants.cameraToWorld.MultiplyPoint3(tail);
            // In this order u runs from head to tail and v runs across the streak.
            corners.position[0] = headWorld + side;
            corners.position[1] = tailWorld + side;
            corners.position[2] = tailWorld - side;
            corners.position[3] = headWorld - side;
            // The normals tilt across the streak only, so head and tail share one on each side.
            const Vector3f u = UnitOrZero(side) * constants.cornerWeight;
            corners.normal[0] = corners.normal[1] = constants.facing + u;
            corners.normal[2] = corners.normal[3] = constants.facing - u;
        }
        else
        {
            // A stored mode this renderer does not know: four corners at the
            // centre, so nothing visible and nothing undefined is drawn.
            for (int v = 0; v < 4; ++v)
            {
                corners.position[v] = centre;
                corners.normal[v] = constants.facing;
            }
        }
        WriteQuad(out, corners, arrays.colors[i], cell, next, blend);
    }
}

// The choice of rotation and pivot code is made once per job here, and each branch runs a loop
// compiled for just that case.
template <int Mode> void GenerateForMode(const QuadContext& context, ParticleVertex* out)
{
    const bool threeD = context.storage.Has3DRotation();
    const bool pivot = SqrMagnitude(context.settings.m_Pivot) > kPivotThreshold;
    if (threeD)
        pivot ? GenerateQuads<Mode, true, true>(context, out) : GenerateQuads<Mode, true, false>(context, out);
    else
        pivot ? GenerateQuads<Mode, false, true>(context, out) : GenerateQuads<Mode, false, false>(context, out);
}
} // namespace

void GenerateBillboardVertices(const ParticleGeometryConstants& constants, const ParticleRendererSettings& settings,
                               const ParticleStorage& storage, const ParticleRenderArrays& arrays,
                               ParticleVertex* output)
{
    // Arrays shorter than the storage would be read past their end. The count test also makes sure
    // that particle 0 exists for the uniform rotation below.
    if (output == nullptr || storage.GetCount() == 0 || arrays.count < storage.GetCount())
        return;
    const Basis cameraToWorld = RotationOf(constants.cameraToWorld);
    Basis basis = cameraToWorld;
    // The alignment setting changes only the Billboard mode. The other modes, and alignments other
    // than world and local, keep the camera's basis.
    if (settings.m_RenderMode == kParticleRenderBillboard)
    {
        if (settings.m_RenderAlignment == kParticleAlignWorld)
            basis = Basis{Vector3f(1.0f, 0.0f, 0.0f), Vector3f(0.0f, 1.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f)};
        else if (settings.m_RenderAlignment == kParticleAlignLocal)
            basis = RotationOf(constants.emitterRotation);
    }
    // The world y components take the render scale's z and the world z
    // components its y.
    const Vector3f s = constants.renderScale;
    // A render scale of (1, 2, 3) multiplies world y by 3 and world z by 2. Scaling the components
    // of each column is the product D * B.
    const Vector3f d(s.x, s.z, s.y);
    const auto scale = [&d](const Vector3f& v) { return Vector3f(v.x * d.x, v.y * d.y, v.z * d.z); };
    QuadContext context{constants,
                        settings,
                        storage,
                        arrays,
                        Basis{scale(basis.x), scale(basis.y), scale(basis.z)},
                        cameraToWorld,
                        RotationOf(constants.particleToCamera),
                        {}};
    // The flag says that the particles share one rotation, so the first one stands for the rest.
    if (constants.uniformRotation)
    {
        const bool threeD = storage.Has3DRotation();
        context.uniformRotation = BillboardRotation(threeD ? storage.rotationX[0] : 0.0f,
                                                    threeD ? storage.rotationY[0] : 0.0f, storage.rotation[0], threeD);
    }
    // Turns the stored mode into a template argument. An unknown value takes the -1 case, which
    // still writes the four vertices per particle that were reserved.
    switch (settings.m_RenderMode)
    {
    case kParticleRenderBillboard: GenerateForMode<kParticleRenderBillboard>(context, output); break;
    case kParticleRenderStretched: GenerateForMode<kParticleRenderStretched>(context, output); break;
    case kParticleRenderHorizontal: GenerateForMode<kParticleRenderHorizontal>(context, output); break;
    case kParticleRenderVertical: GenerateForMode<kParticleRenderVertical>(context, output); break;
    default: GenerateForMode<-1>(context, output); break;
    }
}
} // namespace Nuvra
