// Meshes built from the geometry of a content document: stored through the
// mesh's field list, plain or quantised, loaded back with the same
// geometry; geometry that does not hold together fails the build with its
// field path.

#include "Runtime/Meshes/Mesh.h"
#include "Tests/Tools/DataWriter/DataWriterTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Nuvra::Testing
{
namespace
{
using namespace DataWriter;

class MeshGeometryBuild : public ::testing::Test
{
protected:
    // A scene of one game object whose filter shows the mesh given.
    void WriteScene(const nlohmann::json& geometry)
    {
        // The filter names the mesh by its id, "quad". The mesh must stay the second object, since
        // the geometry is put into objects[1] below.
        nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
            {"id": "shape", "class": "GameObject", "name": "Shape", "components": [
                {"id": "shapeTransform", "class": "Transform"},
                {"id": "shapeFilter", "class": "MeshFilter", "fields": {"m_Mesh": {"ref": "quad"}}}]},
            {"id": "quad", "class": "Mesh", "name": "Quad"}]})");
        scene["objects"][1]["geometry"] = geometry;
        WriteOneSceneProject(m_Content, scene);
    }

    BuildOptions Options() const { return PlainBuildOptions(m_Content, m_Output); }

    // A valid base for both tests. "start" and "count" are counted in indices: the first six make
    // two triangles and the last two one line, which uses up all eight.
    static nlohmann::json Quad()
    {
        return nlohmann::json::parse(R"({
            "vertices": [[0, 0, 0], [1, 0, 0], [1, 1, 0], [0, 1, 0]],
            "normals": [[0, 0, -1], [0, 0, -1], [0, 0, -1], [0, 0, -1]],
            "uv0": [[0, 0], [1, 0], [1, 1], [0, 1]],
            "indices": [0, 2, 1, 0, 3, 2, 0, 1],
            "subMeshes": [{"start": 0, "count": 6}, {"start": 6, "count": 2, "topology": "Lines"}]})");
    }

    ContentFolder m_Content;
    TemporaryFolder m_Output;
};

TEST_F(MeshGeometryBuild, TheMeshLoadsBackWithItsGeometryPlainOrCompressed)
{
    // 0 stores the geometry plain and 2 quantised. Quantising loses precision, so positions and
    // texture coordinates are compared within a tolerance of 0.001.
    for (int compression : {0, 2})
    {
        SCOPED_TRACE(compression);
        nlohmann::json geometry = Quad();
        geometry["compression"] = compression;
        WriteScene(geometry);
        const BuildResult result = BuildDataFolder(Options());
        ASSERT_TRUE(result.Succeeded()) << result.m_Error.Format();

        LoadedDataFolder loaded(m_Output.Path("Data"));
        auto* mesh = dynamic_cast<Mesh*>(loaded.Load("sharedassets0.assets", FindBuilt(result, "quad").m_PathID));
        ASSERT_NE(mesh, nullptr);
        EXPECT_STREQ(mesh->GetName(), "Quad");
        EXPECT_EQ(mesh->GetMeshCompression(), compression);
        dynamic_array<Vector3f> positions(kMemTempAlloc);
        mesh->GetVertices(positions);
        ASSERT_EQ(positions.size(), 4u);
        EXPECT_NEAR(positions[2].x, 1.0f, 1e-3f);
        EXPECT_NEAR(positions[2].y, 1.0f, 1e-3f);
        dynamic_array<float> uv(kMemTempAlloc);
        mesh->GetUV(0, uv, 2);
        // Two floats for each of the four vertices make eight. Elements 6 and 7 belong to vertex
        // 3, whose "uv0" entry is [0, 1].
        ASSERT_EQ(uv.size(), 8u);
        EXPECT_NEAR(uv[6], 0.0f, 1e-3f);
        EXPECT_NEAR(uv[7], 1.0f, 1e-3f);
        ASSERT_EQ(mesh->GetSubMeshCount(), 2u);
        EXPECT_EQ(mesh->GetSubMesh(1).topology, kMeshTopologyLines);
        // The line's indices start after six others. At two bytes per index that is byte 12, so
        // this also checks that the indices are stored as 16-bit values.
        EXPECT_EQ(mesh->GetSubMesh(1).firstByte, 12u);
        dynamic_array<uint32_t> triangles(kMemTempAlloc);
        mesh->GetTriangles(triangles, 0);
        // Only the first sub-mesh is asked for, so the line's two indices must be absent, and the
        // order within each triangle must be the document's.
        EXPECT_EQ(std::vector<uint32_t>(triangles.begin(), triangles.end()), (std::vector<uint32_t>{0, 2, 1, 0, 3, 2}));
        // The document gives no bounds, so they have to come from the vertices: x runs from 0 to
        // 1, which puts the centre at 0.5.
        EXPECT_FLOAT_EQ(mesh->GetLocalAABB().m_Center.x, 0.5f);
    }
}

TEST_F(MeshGeometryBuild, GeometryThatDoesNotHoldTogetherNamesItsField)
{
    struct Case
    {
        const char* m_Change;
        const char* m_Field;
    };
    // Each row breaks one rule. With four vertices, index 9 at position 4 is out of range. A
    // sub-mesh from 6 with count 4 would end at 10, but there are eight indices. Four indices do
    // not divide into triangles. One normal cannot serve four vertices, and the last "uv0" entry
    // has three numbers. "weights" is refused even as an empty list.
    const Case cases[] = {
        {R"({"indices": [0, 2, 1, 0, 9, 2, 0, 1]})", "geometry.indices[4]"},
        {R"({"subMeshes": [{"start": 0, "count": 6}, {"start": 6, "count": 4, "topology": "Lines"}]})",
         "geometry.subMeshes[1]"},
        {R"({"normals": [[0, 0, 1]]})", "geometry.normals"},
        {R"({"uv0": [[0, 0], [1, 0], [1, 1], [0, 1, 2]]})", "geometry.uv0[3]"},
        {R"({"subMeshes": [{"start": 0, "count": 4}]})", "geometry.subMeshes[0].count"},
        {R"({"compression": 4})", "geometry.compression"},
        {R"({"weights": []})", "geometry.weights"},
    };
    for (const Case& bad : cases)
    {
        SCOPED_TRACE(bad.m_Change);
        nlohmann::json geometry = Quad();
        // The update replaces whole top-level keys and keeps the others. A row's "subMeshes" thus
        // replaces both entries of the quad, while "weights" is added as a new key.
        geometry.update(nlohmann::json::parse(bad.m_Change));
        WriteScene(geometry);
        const BuildResult result = BuildDataFolder(Options());
        ASSERT_FALSE(result.Succeeded());
        // The error must lead to the mesh's own entry, not to the filter that refers to it.
        EXPECT_EQ(result.m_Error.m_Document, "scenes/Main.json");
        EXPECT_EQ(result.m_Error.m_Object, "quad");
        EXPECT_EQ(result.m_Error.m_Field, bad.m_Field) << result.m_Error.Format();
        EXPECT_FALSE(std::filesystem::exists(m_Output.Path("Data")));
    }
}
} // namespace
} // namespace Nuvra::Testing
