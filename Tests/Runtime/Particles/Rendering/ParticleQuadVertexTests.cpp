// Quad corners, texture cells and normals for single particles, with the
// job's constants set by hand (an identity camera unless a case says
// otherwise).

#include "Runtime/Particles/ParticleStorage.h"
#include "Runtime/Particles/Rendering/ParticleGeometry.h"
#include "Tests/Runtime/Particles/Rendering/ParticleRenderingTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace Nuvra::Testing
{
namespace
{
// Feeds single particles through the billboard vertex generator and compares the four resulting
// vertices with values worked out by hand. A case changes the defaults through its setUp function;
// Generate builds constants, settings, storage and render arrays, applies that function and
// returns the vertices. No device, camera or job is involved, so a wrong number points to the
// vertex arithmetic itself. The first test walks a table of cases, while the second compares two
// quads with each other to isolate the pivot.
struct QuadCase
{
    std::string name;
    // The frame argument doubles as a switch: a case that leaves it at its negative start value
    // gets no frame array at all.
    std::function<void(ParticleGeometryConstants&, ParticleRendererSettings&, ParticleStorage&, float& frame)> setUp;
    Vector3f positions[4];
    // Checked only when given (uvs of vertex 0-3 and frame data of 0-3).
    std::vector<float> uvs = {};
    // Four values per vertex: the texture coordinate in the following cell, the blend weight
    // towards that cell, and a zero.
    std::vector<float> frames = {};
};

void ExpectNear(const Vector3f& actual, const Vector3f& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

// With all matrices at identity, particle, world and camera space coincide, and the camera sits at
// the origin looking along -z. Expected positions can then be written down directly.
ParticleGeometryConstants IdentityConstants()
{
    ParticleGeometryConstants constants;
    for (Matrix4x4f* m : {&constants.worldToCamera, &constants.cameraToWorld, &constants.particleToWorld,
                          &constants.particleToCamera, &constants.emitterRotation})
        m->SetIdentity();
    // No screen-size limit: an orthographic maximum far above any size.
    constants.maxConstant = 1000.0f;
    return constants;
}

std::vector<ParticleVertex> Generate(const QuadCase& c)
{
    ParticleGeometryConstants constants = IdentityConstants();
    ParticleRendererSettings settings;
    ParticleStorage storage;
    storage.AddParticles(1, 10);
    // The fields that shape the quad are set explicitly before setUp runs, so a case needs to
    // state only what differs. Size 2 gives a half size of 1 and whole-number corners.
    storage.position[0] = Vector3f();
    storage.velocity[0] = Vector3f();
    storage.animatedVelocity[0] = Vector3f();
    storage.rotation[0] = 0.0f;
    storage.size[0] = 2.0f;
    float frame = -1.0f;
    c.setUp(constants, settings, storage, frame);

    ParticleRenderArrays arrays;
    // The frame array is requested just for cases that chose a frame of 0 or more; the null check
    // below follows from that.
    arrays.Allocate(1, frame >= 0.0f);
    arrays.colors[0] = ColorRGBA32(10, 20, 30, 40);
    // Read after setUp, so that a size chosen by the case reaches the generator.
    arrays.sizes[0] = storage.size[0];
    if (arrays.frames != nullptr)
    {
        arrays.frames[0] = frame;
        // The flag shares a field with the tile count, so it is added with OR and after setUp; a
        // case that assigns tilesY would otherwise wipe it out.
        constants.tilesY |= ParticleGeometryConstants::kHasFramesBit;
    }
    std::vector<ParticleVertex> out(4);
    GenerateBillboardVertices(constants, settings, storage, arrays, out.data());
    // The vertices already stand in their own vector, so the arrays can be released before
    // returning.
    arrays.Free();
    return out;
}

TEST(ParticleQuadVertices, CornersCellsAndLimitsOfSingleQuads)
{
    // Keeps the derived values in step with the tile counts: 4 x 2 gives 8 frames, a cell width of
    // 0.25 and a cell height of 0.5.
    const auto tiles = [](ParticleGeometryConstants& c, uint16_t x, uint16_t y) {
        c.tilesX = x;
        c.tilesY = y;
        c.totalFrames = static_cast<float>(x * y);
        c.invTilesX = 1.0f / x;
        c.invTilesY = 1.0f / y;
    };
    const QuadCase cases[] = {
        {"billboard of size 2 at the origin",
         [](auto&, auto&, auto&, float&) {},
         {{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}},
         {0, 1, 1, 1, 1, 0, 0, 0},
         {0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"rotated by pi/2 turns clockwise for the camera",
         [](auto&, auto&, ParticleStorage& s, float&) { s.rotation[0] = 1.5707964f; },
         {{1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {-1, 1, 0}}},
        {"render scale (2, 3, 4) in world alignment: y takes the z scale",
         [](ParticleGeometryConstants& c, ParticleRendererSettings& r, auto&, float&) {
             // Size 2 has half size 1, so x reaches 1 * 2 = 2 and y reaches 1 * 4 = 4; the 3 must
             // not appear in the result.
             c.renderScale = Vector3f(2, 3, 4);
             r.m_RenderAlignment = kParticleAlignWorld;
         },
         {{-2, 4, 0}, {2, 4, 0}, {2, -4, 0}, {-2, -4, 0}}},
        {"maximum 0.1 of a 20-unit view width at depth 10: half size 1",
         [](ParticleGeometryConstants& c, auto&, ParticleStorage& s, float&) {
             // The constant part is cleared so that the limit depends on depth alone, as in a
             // perspective view. The slope is -0.2, and at z = -10 the limit is 2, which cuts size
             // 5 down to a half size of 1.
             c.maxConstant = 0.0f;
             c.maxSlope = 0.1f * -2.0f / 1.0f; // view width 2 at near 1
             s.position[0] = Vector3f(0, 0, -10);
             s.size[0] = 5.0f;
         },
         {{-1, 1, -10}, {1, 1, -10}, {1, -1, -10}, {-1, -1, -10}}},
        {"minimum 0.5 at the same depth: half size 5",
         [](ParticleGeometryConstants& c, auto&, ParticleStorage& s, float&) {
             // Slope -1 at z = -10 demands at least size 10, so size 1 grows to a half size of 5.
             // The large constant maximum stays in place and doesn't interfere.
             c.minSlope = 0.5f * -2.0f / 1.0f;
             s.position[0] = Vector3f(0, 0, -10);
             s.size[0] = 1.0f;
         },
         {{-5, 5, -10}, {5, 5, -10}, {5, -5, -10}, {-5, -5, -10}}},
        {"behind the camera with a minimum: collapsed to the centre",
         [](ParticleGeometryConstants& c, auto&, ParticleStorage& s, float&) {
             // At z = 10 the same slope yields -10, a negative size. The expected quad is a point,
             // not one turned inside out.
             c.minSlope = -1.0f;
             s.position[0] = Vector3f(0, 0, 10);
         },
         {{0, 0, 10}, {0, 0, 10}, {0, 0, 10}, {0, 0, 10}}},
        {"tiles 4 x 2 at frame 0.3: cell 2, then cell 3, blend 0.4",
         [tiles](ParticleGeometryConstants& c, auto&, auto&, float& frame) {
             // 0.3 * 8 frames = 2.4: cell 2 with weight 0.4 for cell 3. Row 0 is at the top of the
             // texture, so cell 2 covers u 0.5 to 0.75 and v 0.5 to 1, and cell 3 the next quarter
             // in u.
             tiles(c, 4, 2);
             frame = 0.3f;
         },
         {{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}},
         {0.5f, 1, 0.75f, 1, 0.75f, 0.5f, 0.5f, 0.5f},
         {0.75f, 1, 0.4f, 0, 1, 1, 0.4f, 0, 1, 0.5f, 0.4f, 0, 0.75f, 0.5f, 0.4f, 0}},
        {"stretched without velocity and length scale 2: no length",
         [](auto&, ParticleRendererSettings& r, auto&, float&) {
             r.m_RenderMode = kParticleRenderStretched;
             r.m_VelocityScale = 0.0f;
             r.m_LengthScale = 2.0f;
         },
         // The side is (0, 0): head and tail meet in one point.
         {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"stretched along the view axis: no width",
         [](auto&, ParticleRendererSettings& r, ParticleStorage& s, float&) {
             // Velocity and view direction coincide, so there is no sideways direction on screen
             // to widen the quad; vertices 0 and 3 meet at the head, 1 and 2 at the tail.
             r.m_RenderMode = kParticleRenderStretched;
             s.position[0] = Vector3f(0, 0, -10);
             s.velocity[0] = Vector3f(0, 0, -5);
         },
         // Tail = head - (0 + 2 * 2 / 5) * v = (0, 0, -6).
         {{0, 0, -10}, {0, 0, -6}, {0, 0, -6}, {0, 0, -10}}},
        {"stretched across the view: from the particle back along its velocity",
         [](auto&, ParticleRendererSettings& r, ParticleStorage& s, float&) {
             // Vertices 0 and 3 stay at the particle and 1 and 2 lie behind it. Speed 3 doesn't
             // enter the length here, which is length scale times size.
             r.m_RenderMode = kParticleRenderStretched;
             s.position[0] = Vector3f(0, 0, -10);
             s.velocity[0] = Vector3f(3, 0, 0);
         },
         // Length 2 * size 2 = 4; the side (0, 1) of half width 1.
         {{0, -1, -10}, {-4, -1, -10}, {-4, 1, -10}, {0, 1, -10}}},
    };
    for (const QuadCase& c : cases)
    {
        const std::vector<ParticleVertex> vertices = Generate(c);
        for (int v = 0; v < 4; ++v)
        {
            // The case name and vertex number go into the message, since all cases share these few
            // checks.
            ExpectNear(vertices[v].position, c.positions[v], c.name + ", vertex " + std::to_string(v));
            EXPECT_EQ(vertices[v].color.GetUInt32(), ColorRGBA32(10, 20, 30, 40).GetUInt32()) << c.name;
            if (!c.uvs.empty())
            {
                EXPECT_NEAR(vertices[v].uv[0], c.uvs[2 * v], 1e-6f) << c.name << " " << v;
                EXPECT_NEAR(vertices[v].uv[1], c.uvs[2 * v + 1], 1e-6f) << c.name << " " << v;
            }
            // An empty list ends the loop at once, so cases without frame data skip the check
            // instead of reading past the vector.
            for (size_t k = 0; k < 4 && !c.frames.empty(); ++k)
                EXPECT_NEAR(vertices[v].frame[k], c.frames[4 * v + k], 1e-6f) << c.name << " " << v << " " << k;
        }
    }
}

// The corners lie 1 unit from the centre, half of size 2, along the diagonals of the two axes.
// Their coordinates are therefore sqrt(0.5), about 0.707, and the sides are about 1.414 long, not
// 2. Corner 0 is d * axisX + d * axisY = (-d, 0, d).
TEST(ParticleQuadVertices, HorizontalQuadsLieOnTheWorldDiagonalsAndPivotsMoveThem)
{
    // Horizontal axes as the job makes them for an identity camera.
    const QuadCase flat{"horizontal",
                        [](ParticleGeometryConstants& c, ParticleRendererSettings& r, auto&, float&) {
                            r.m_RenderMode = kParticleRenderHorizontal;
                            c.axisX = Vector3f(-1, 0, 0);
                            c.axisY = Vector3f(0, 0, 1);
                        },
                        {}};
    const std::vector<ParticleVertex> quad = Generate(flat);
    const float d = std::sqrt(0.5f);
    ExpectNear(quad[0].position, Vector3f(-d, 0, d), "corner 0");
    ExpectNear(quad[1].position, Vector3f(d, 0, d), "corner 1");
    ExpectNear(quad[2].position, Vector3f(d, 0, -d), "corner 2");
    ExpectNear(quad[3].position, Vector3f(-d, 0, -d), "corner 3");

    QuadCase pivoted = flat;
    // Replaces the whole function, so the mode and both axes have to be set again beside the
    // pivot.
    pivoted.setUp = [](ParticleGeometryConstants& c, ParticleRendererSettings& r, auto&, float&) {
        r.m_RenderMode = kParticleRenderHorizontal;
        r.m_Pivot = Vector3f(1, 0, 0);
        c.axisX = Vector3f(-1, 0, 0);
        c.axisY = Vector3f(0, 0, 1);
    };
    const std::vector<ParticleVertex> moved = Generate(pivoted);
    // A pivot of 1 along x shifts by one full size along axisX: 1 * 2 * (-1, 0, 0) = (-2, 0, 0).
    // Comparing with the unmoved quad shows that the shape stays the same.
    for (int v = 0; v < 4; ++v)
        ExpectNear(moved[v].position, quad[v].position + Vector3f(-2, 0, 0), "pivoted corner " + std::to_string(v));
}
} // namespace
} // namespace Nuvra::Testing
