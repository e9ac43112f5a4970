// Mesh shapes: particles placed on a mesh by area, by vertex use and on
// edges; normals as directions; material tints; sub-mesh selection; meshes
// that give nothing to emit from.

#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Meshes/SharedMeshData.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/Modules/ShapeModule.h"
#include "Runtime/Particles/ParticleStorage.h"
#include "Runtime/Particles/ParticleUpdateState.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Tests/Runtime/Particles/Rendering/ParticleRenderingTestSupport.h"

#include <gtest/gtest.h>

namespace Nuvra::Testing
{
namespace
{
// Enough samples that a wrong share stands out clearly: the smallest bin tested, 1/12, still
// expects about 3333.
constexpr size_t kDraws = 40000;
// The 0.1 % point of the chi-square distribution with one and two degrees
// of freedom.
constexpr double kChiSquare1 = 10.83;
constexpr double kChiSquare2 = 13.82;

// Sums (observed - expected)² / expected over the bins. The shares must add up to one, be above
// zero and match the bins in number. Of 40000 draws in two even bins, 20100 and 19900 give 0.5 +
// 0.5 = 1, far below the limit. Two bins have one degree of freedom, three have two.
double ChiSquare(const std::vector<double>& observed, const std::vector<double>& expectedShare)
{
    double total = 0.0;
    for (double o : observed)
        total += o;
    double chi = 0.0;
    for (size_t i = 0; i < observed.size(); ++i)
    {
        const double e = total * expectedShare[i];
        chi += (observed[i] - e) * (observed[i] - e) / e;
    }
    return chi;
}

// Places particles through the shape module directly, without a system update. A test sets the
// shape up, calls Place and reads the storage, and gives its hold on the mesh data back with
// ReleaseMeshData.
class MeshShapeTest : public ParticleRendererTest
{
protected:
    Mesh& MakeTriangles(const std::vector<Vector3f>& positions, const std::vector<uint16_t>& indices)
    {
        // Made without indices; the positions are then replaced and sub-mesh 0 filled.
        Mesh& mesh = MakeMesh(static_cast<uint32_t>(positions.size()), {});
        mesh.SetVertices(positions.data(), static_cast<uint32_t>(positions.size()));
        mesh.SetIndices(indices.data(), static_cast<uint32_t>(indices.size()), 0, kMeshTopologyTriangles,
                        Mesh::kIndices16Bit);
        return mesh;
    }

    // A mesh shape over mesh, resolved and holding its data as a step does.
    ShapeModule& ShapeOn(ParticleSystem& system, Mesh& mesh, int32_t placement)
    {
        ShapeModule& shape = system.GetShapeModule();
        shape.enabled = true;
        shape.type = kShapeFromMesh;
        shape.placementMode = placement;
        shape.m_Mesh = &mesh;
        // A fixed seed makes the draws repeat, so a statistical test gives the same result on each
        // run.
        shape.random = XorshiftRandom(1234);
        // Resolving chooses the mesh and acquiring takes hold of its data, so the source fields
        // must be set before the first and the first must come before the second.
        shape.ResolveMeshSource();
        shape.AcquireMeshData();
        return shape;
    }

    // count new particles at the origin with speed 5, placed by the shape.
    ParticleStorage& Place(ParticleSystem& system, size_t count)
    {
        ParticleStorage& storage = system.GetParticles();
        // Emptied first, so the new particles start at index 0 and nothing is left from an earlier
        // call.
        storage.Resize(0);
        storage.AddParticles(count, static_cast<int32_t>(count));
        for (size_t i = 0; i < count; ++i)
        {
            storage.position[i] = Vector3f();
            // The shape keeps the speed of 5 and replaces the direction. A velocity that is
            // different afterwards was written by the shape.
            storage.velocity[i] = Vector3f(0, 0, 5);
            storage.color[i] = ColorRGBA32(255, 255, 255, 255);
        }
        // The identity keeps the samples in the mesh's own space, where the tests compare them.
        Matrix4x4f identity;
        identity.SetIdentity();
        ParticleUpdateState state;
        system.GetShapeModule().PlaceNewParticles(system.GetSettings(), state, storage, identity, 0);
        // This is the system's own storage, not a copy: a later call on the same system overwrites
        // what an earlier reference shows.
        return storage;
    }
};

TEST_F(MeshShapeTest, TrianglesTakeParticlesByArea)
{
    struct Case
    {
        float secondWidth; // the second triangle's base; the first has area 0.5
        double secondShare;
    };
    // Both triangles are one high, so a base of 1 gives areas 0.5 and 0.5, and a base of 3 gives
    // 0.5 and 1.5, a share of 1.5 / 2 = 0.75.
    for (const Case& c : {Case{1.0f, 0.5}, Case{3.0f, 0.75}})
    {
        ParticleSystem& system = MakeSystem("Area");
        Mesh& mesh = MakeTriangles({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}, {2 + c.secondWidth, 0, 0}, {2, 1, 0}},
                                   {0, 1, 2, 3, 4, 5});
        ShapeOn(system, mesh, kPlacementTriangle);
        const ParticleStorage& storage = Place(system, kDraws);
        double second = 0.0;
        for (size_t i = 0; i < kDraws; ++i)
            second += storage.position[i].x >= 1.5f ? 1.0 : 0.0;
        EXPECT_LT(ChiSquare({kDraws - second, second}, {1.0 - c.secondShare, c.secondShare}), kChiSquare1)
            << c.secondWidth << ": " << second;
        system.GetShapeModule().ReleaseMeshData();
    }
}

TEST_F(MeshShapeTest, VerticesAreTakenAsOftenAsTrianglesUseThem)
{
    // Vertex 0 is a corner of three triangles, vertex 4 of one.
    ParticleSystem& system = MakeSystem("Vertices");
    // The four triangles have 12 corners. Vertex 0 has three of them, vertices 1 to 3 have two
    // each and 4 to 6 one each, which leaves 8 of 12 for the third bin. A choice by vertex alone
    // would give each 1/7.
    Mesh& mesh = MakeTriangles({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {5, 5, 0}, {6, 5, 0}, {5, 6, 0}},
                               {0, 1, 2, 0, 2, 3, 0, 3, 1, 4, 5, 6});
    ShapeOn(system, mesh, kPlacementVertex);
    const ParticleStorage& storage = Place(system, kDraws);
    double zero = 0.0, four = 0.0;
    for (size_t i = 0; i < kDraws; ++i)
    {
        // Compared exactly, as vertex placement gives the vertex itself and not a mix of corners.
        zero += storage.position[i] == Vector3f(0, 0, 0) ? 1.0 : 0.0;
        four += storage.position[i] == Vector3f(5, 5, 0) ? 1.0 : 0.0;
    }
    EXPECT_LT(ChiSquare({zero, four, kDraws - zero - four}, {3.0 / 12.0, 1.0 / 12.0, 8.0 / 12.0}), kChiSquare2)
        << zero << " " << four;
    system.GetShapeModule().ReleaseMeshData();
}

TEST_F(MeshShapeTest, EdgesAreReachedFromAllThreeCorners)
{
    ParticleSystem& system = MakeSystem("Edges");
    Mesh& mesh = MakeTriangles({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    ShapeOn(system, mesh, kPlacementEdge);
    const ParticleStorage& storage = Place(system, 3000);
    double onEdge[3] = {};
    for (size_t i = 0; i < 3000; ++i)
    {
        // The slanted edge is a sum of rounded weights and needs a tolerance. On the other two the
        // weight of the opposite corner is exactly zero, and so is the coordinate.
        const Vector3f p = storage.position[i];
        // Edges opposite corners 0, 1 and 2: x + y = 1, x = 0, y = 0.
        if (std::fabs(p.x + p.y - 1.0f) < 1e-5f)
            ++onEdge[0];
        else if (p.x == 0.0f)
            ++onEdge[1];
        else if (p.y == 0.0f)
            ++onEdge[2];
        else
            ADD_FAILURE() << "off every edge: " << p.x << " " << p.y;
    }
    // The edges are chosen evenly, about 1000 each, although the slanted one is longer: length
    // does not count.
    EXPECT_LT(ChiSquare({onEdge[0], onEdge[1], onEdge[2]}, {1.0 / 3, 1.0 / 3, 1.0 / 3}), kChiSquare2);
    system.GetShapeModule().ReleaseMeshData();
}

TEST_F(MeshShapeTest, NormalsGiveTheDirectionAndWithoutThemParticlesStandStill)
{
    ParticleSystem& system = MakeSystem("Normals");
    Mesh& mesh = MakeTriangles({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    ShapeModule& shape = ShapeOn(system, mesh, kPlacementTriangle);
    // Moves a particle along the normal of its sample, so it has no effect until the mesh has
    // normals.
    shape.m_MeshNormalOffset = 3.0f;
    const ParticleStorage& still = Place(system, 20);
    for (size_t i = 0; i < 20; ++i)
    {
        // Without normals there is no direction, and the speed of 5 becomes zero instead of
        // staying along z.
        EXPECT_EQ(still.velocity[i], Vector3f());
        EXPECT_EQ(still.position[i].z, 0.0f); // the offset has no normal to follow
    }
    // Let go before the mesh is edited; the acquire after SetNormals then takes data that has the
    // normals.
    shape.ReleaseMeshData();

    const Vector3f up[3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    mesh.SetNormals(up, 3);
    shape.AcquireMeshData();
    const ParticleStorage& moving = Place(system, 20);
    for (size_t i = 0; i < 20; ++i)
    {
        // The normal (0, 0, 1) times the speed 5, while the offset lifts the position from the
        // triangle's plane to z = 3.
        EXPECT_NEAR(moving.velocity[i].z, 5.0f, 1e-5f);
        EXPECT_NEAR(moving.position[i].z, 3.0f, 1e-5f);
    }
    shape.ReleaseMeshData();
}

TEST_F(MeshShapeTest, SubMeshSelectionClampsAndLinesGiveNothing)
{
    ParticleSystem& system = MakeSystem("SubMeshes");
    // Sub-mesh 0 lies near the origin and sub-mesh 1 ten units along x, so a position tells which
    // one was sampled.
    Mesh& mesh = MakeTriangles({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {10, 0, 0}, {11, 0, 0}, {10, 1, 0}}, {0, 1, 2});
    mesh.SetSubMeshCount(2);
    const uint16_t second[3] = {3, 4, 5};
    mesh.SetIndices(second, 3, 1, kMeshTopologyTriangles, Mesh::kIndices16Bit);
    ShapeModule& shape = system.GetShapeModule();
    shape.m_UseMeshMaterialIndex = true;
    // Past the end on purpose. ShapeOn resolves the source, which clamps 5 to the last of two
    // sub-meshes, 1, and writes it back to the field.
    shape.m_MeshMaterialIndex = 5;
    ShapeOn(system, mesh, kPlacementTriangle);
    EXPECT_EQ(shape.m_MeshMaterialIndex, 1);
    const ParticleStorage& placed = Place(system, 50);
    for (size_t i = 0; i < 50; ++i)
        EXPECT_GE(placed.position[i].x, 10.0f);
    shape.ReleaseMeshData();

    // A line sub-mesh selected: the mesh is forgotten and nothing moves.
    const uint16_t line[2] = {0, 1};
    // The clamped selection still points to sub-mesh 1, which now holds a line; the triangles of
    // sub-mesh 0 are not used in its place.
    mesh.SetIndices(line, 2, 1, kMeshTopologyLines, Mesh::kIndices16Bit);
    shape.ResolveMeshSource();
    EXPECT_EQ(shape.GetResolvedMesh(), nullptr);
    shape.AcquireMeshData();
    const ParticleStorage& unmoved = Place(system, 10);
    // The particles stay at the origin, where Place put them.
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(unmoved.position[i], Vector3f());
    shape.ReleaseMeshData();
}

TEST_F(MeshShapeTest, MeshRendererMaterialsTintTheParticles)
{
    struct Case
    {
        const char* property;
        ColorRGBA value;
        ColorRGBA32 tinted;
    };
    // Colour channels are rounded to bytes: 0.5 x 255 = 127.5 gives 128, and 0.25 x 255 = 63.75
    // gives 64.
    const Case cases[] = {
        {"_Color", ColorRGBA(1.0f, 0.5f, 0.0f, 1.0f), ColorRGBA32(255, 128, 0, 255)},
        {"_TintColor", ColorRGBA(0.0f, 1.0f, 0.25f, 0.5f), ColorRGBA32(0, 255, 64, 128)},
    };
    for (const Case& c : cases)
    {
        ParticleSystem& system = MakeSystem("Tinted");
        Mesh& mesh = MakeTriangles({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
        GameObject& holder = MakeObject("Holder");
        EngineString error;
        // A component that cannot be added comes back as null, with the reason in error.
        auto* renderer = static_cast<MeshRenderer*>(holder.AddComponent(ClassIDs::MeshRenderer, nullptr, &error));
        ASSERT_NE(renderer, nullptr) << error.c_str();
        renderer->SetSharedMesh(mesh.GetInstanceID());
        auto* material =
            static_cast<Material*>(ProduceObject(ClassIDs::Material, 0, kMemBaseObject, kCreateObjectDefault));
        m_Meshes.push_back(material->GetInstanceID());
        material->SetColor(GetShaderPropertyId(c.property), c.value);
        // The slot has to exist before a material is put in it.
        renderer->SetMaterialCount(1);
        renderer->SetMaterialAt(material->GetInstanceID(), 0);

        // Set up by hand rather than through ShapeOn, because the source here is a renderer and
        // the mesh is found through it.
        ShapeModule& shape = system.GetShapeModule();
        shape.enabled = true;
        shape.type = kShapeFromMeshRenderer;
        shape.placementMode = kPlacementTriangle;
        shape.m_MeshRenderer = renderer;
        // Turns the tint on; the mesh has no colours of its own, so what shows is the material's.
        shape.m_UseMeshColors = true;
        shape.ResolveMeshSource();
        shape.AcquireMeshData();
        const ParticleStorage& placed = Place(system, 4);
        for (size_t i = 0; i < 4; ++i)
        {
            // (particle x (tint + 1)) >> 8 on white particles keeps the tint.
            const ColorRGBA32 expected = c.tinted;
            // For a tint of 128, 255 x 129 = 32895, and shifted right by 8 that is 128 again; 0
            // gives 0 and 255 gives 255.
            EXPECT_EQ(placed.color[i].GetUInt32(), expected.GetUInt32()) << c.property;
        }
        shape.ReleaseMeshData();
    }
}

TEST_F(MeshShapeTest, TheDataStaysHeldUntilTheLastHolderLetsGo)
{
    // The system's own step and a parent emitting into it both hold it.
    ParticleSystem& system = MakeSystem("Held");
    Mesh& mesh = MakeTriangles({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    ShapeModule& shape = ShapeOn(system, mesh, kPlacementTriangle);
    // ShapeOn took the first hold and this is the second, so the data needs two releases.
    EXPECT_TRUE(shape.AcquireMeshData());
    shape.ReleaseMeshData();
    EXPECT_TRUE(shape.HoldsMeshData());
    // Still sampled: the particle moved off the origin onto the triangle.
    const ParticleStorage& placed = Place(system, 1);
    // Of the whole triangle, only the corner at the origin has x + y = 0, so a sum above zero
    // shows a sampled position.
    EXPECT_GT(placed.position[0].x + placed.position[0].y, 0.0f);
    shape.ReleaseMeshData();
    EXPECT_FALSE(shape.HoldsMeshData());
    // A module that is not a mesh shape takes no hold.
    shape.type = kShapeSphere;
    // False tells the caller that there is no hold to release.
    EXPECT_FALSE(shape.AcquireMeshData());
}

TEST_F(MeshShapeTest, AnEditedMeshRebuildsTheTriangleList)
{
    ParticleSystem& system = MakeSystem("Edited");
    Mesh& mesh = MakeTriangles({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    ShapeModule& shape = ShapeOn(system, mesh, kPlacementTriangle);
    shape.ReleaseMeshData();
    // The area was worked out when the source was resolved and outlasts the release: 1 x 1 / 2.
    EXPECT_FLOAT_EQ(shape.m_TotalArea, 0.5f);
    const Vector3f larger[3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
    mesh.SetVertices(larger, 3); // "OnDidModifyMesh" to the system
    // No resolve or acquire was called in between; the mesh's own notice renewed the list, with
    // area 2 x 2 / 2 = 2.
    EXPECT_FLOAT_EQ(shape.m_TotalArea, 2.0f);
}
TEST_F(MeshShapeTest, ASkinnedRendererEmitsFromItsCurrentPose)
{
    // One triangle carried whole by bone 0 (1 bone per vertex) or split
    // 0.75/0.25 between bones 0 and 1 (2 and 4 bones); the renderer's object
    // sits at (0, 5, 0), so samples are in its space.
    struct Case
    {
        int32_t quality;
        Vector3f offset;
    };
    // One bone: all the weight goes to bone 0 at (10, 0, 0), less the renderer's (0, 5, 0), giving
    // (10, -5, 0). Two: 0.75 x 10 = 7.5 along x and 0.25 x 4 = 1 along z. Four gives the same, as
    // there are no further weights to add.
    for (const Case& c : {Case{1, Vector3f(10, -5, 0)}, Case{2, Vector3f(7.5f, -5, 1)}, Case{4, Vector3f(7.5f, -5, 1)}})
    {
        ParticleSystem& system = MakeSystem("Skinned");
        Mesh& mesh = MakeTriangles({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
        std::vector<BoneInfluence> weights(3);
        for (BoneInfluence& w : weights)
        {
            w.weight[0] = 0.75f;
            w.weight[1] = 0.25f;
            w.boneIndex[1] = 1;
        }
        mesh.SetBoneWeights(weights.data(), 3);
        Matrix4x4f poses[2];
        // Identity bind poses leave the vertices unchanged on the way into bone space, so the
        // offsets come from the bones' positions alone.
        poses[0].SetIdentity();
        poses[1].SetIdentity();
        mesh.SetBindposes(poses, 2);
        GameObject& holder = MakeObject("Holder");
        holder.GetTransform().SetPosition(Vector3f(0, 5, 0));
        EngineString error;
        auto* renderer =
            static_cast<SkinnedMeshRenderer*>(holder.AddComponent(ClassIDs::SkinnedMeshRenderer, nullptr, &error));
        ASSERT_NE(renderer, nullptr) << error.c_str();
        renderer->SetSharedMesh(mesh.GetInstanceID());
        renderer->SetQuality(c.quality);
        GameObject& first = MakeObject("Bone0");
        first.GetTransform().SetPosition(Vector3f(10, 0, 0));
        GameObject& second = MakeObject("Bone1");
        second.GetTransform().SetPosition(Vector3f(0, 0, 4));
        // The order matters: a vertex's boneIndex counts into this array.
        const int32_t bones[2] = {first.GetTransform().GetInstanceID(), second.GetTransform().GetInstanceID()};
        renderer->SetBones(bones, 2);

        ShapeModule& shape = system.GetShapeModule();
        shape.enabled = true;
        shape.type = kShapeFromSkinnedMeshRenderer;
        shape.placementMode = kPlacementVertex;
        shape.m_SkinnedMeshRenderer = renderer;
        shape.random = XorshiftRandom(99);
        shape.ResolveMeshSource();
        shape.AcquireMeshData();
        const ParticleStorage& placed = Place(system, 30);
        for (size_t i = 0; i < 30; ++i)
        {
            // With the pose's offset taken away, a sample must be one of the mesh's corners. The
            // weights and positions are exact in binary, so plain equality works.
            const Vector3f corner = placed.position[i] - c.offset;
            const bool isCorner = corner == Vector3f(0, 0, 0) || corner == Vector3f(1, 0, 0) ||
                                  corner == Vector3f(0, 1, 0);
            EXPECT_TRUE(isCorner) << "quality " << c.quality << ": " << placed.position[i].x << " "
                                  << placed.position[i].y << " " << placed.position[i].z;
        }
        shape.ReleaseMeshData();
        // Without bones the pose is the bind pose: samples are the mesh's own.
        renderer->SetBones(nullptr, 0);
        // Acquired again after the bones are gone, so that the data is taken from the new pose and
        // not from the skinned one.
        shape.AcquireMeshData();
        const ParticleStorage& unskinned = Place(system, 10);
        for (size_t i = 0; i < 10; ++i)
            EXPECT_LT(unskinned.position[i].x, 1.5f) << "quality " << c.quality;
        shape.ReleaseMeshData();
    }
}
} // namespace
} // namespace Nuvra::Testing
