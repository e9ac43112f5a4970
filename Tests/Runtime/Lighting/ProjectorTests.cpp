// The projector component: the repairs of degenerate frusta, the queue it
// draws at, its stored form under old field names and the projector's
// texture matrices.

#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Lighting/Projector.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Lighting/LightingTestFixture.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"

#include <gtest/gtest.h>

namespace Nuvra::Testing
{
namespace
{
// The tests drive a projector through its setters, its enabled state or a guided read, then check
// what it reports back: repaired frustum values, its render queue and its three matrices. Blank
// gives a lone component for the repair and loading tests, while MakeProjector gives one on a
// GameObject with a Transform for the tests that need a position or registration with the camera
// render manager. Each helper records the instance IDs of what it makes in the inherited m_Objects
// list.
class ProjectorTest : public LightingTest
{
protected:
    void SetUp() override
    {
        LightingTest::SetUp();
        Projector::InitializeClass();
    }

    Projector& MakeProjector(const Vector3f& position = Vector3f())
    {
        // The nullptr ends the list of component names.
        GameObject* object = CreateGameObject("Projector", "Transform", "Projector", nullptr);
        m_Objects.push_back(object->GetInstanceID());
        object->GetTransform().SetPosition(position);
        return *object->QueryComponent<Projector>();
    }

    Projector* Blank()
    {
        auto* projector = static_cast<Projector*>(ProduceObject(Projector::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // ProduceObject is called directly here, so the defaults are set by hand before a test
        // changes single fields.
        projector->ResetToDefaults();
        m_Objects.push_back(projector->GetInstanceID());
        return projector;
    }

    // The queue set on the material itself; the shader's would do the same.
    Material* MaterialWithQueue(int32_t queue)
    {
        // The material is built from this shader, so the shader is made first, and both IDs are
        // recorded.
        Shader* shader = static_cast<Shader*>(ProduceObject(ClassIDs::Shader, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(shader->GetInstanceID());
        Material* material = Material::CreateFromShader(shader, 0);
        m_Objects.push_back(material->GetInstanceID());
        material->SetCustomRenderQueue(queue);
        return material;
    }
};

TEST_F(ProjectorTest, DegenerateFrustaAreRepaired)
{
    // Perspective raises near to at least 0.01 and far to at least near + 0.01, so 0.001 and 0.005
    // become 0.01 and 0.02. Orthographic keeps a far plane that lies below near and only widens
    // the gap to 0.01 on the same side: 5 and 4.995 give 4.99, while equal planes give 5.01. A
    // field of view too close to zero moves out to 1e-8 with its sign kept, and zero itself goes
    // to the positive side.
    const struct
    {
        bool m_Orthographic;
        float m_Near, m_Far, m_FieldOfView;
        float m_WantNear, m_WantFar, m_WantFieldOfView;
    } cases[] = {
        {false, 0.001f, 0.005f, 60.0f, 0.01f, 0.02f, 60.0f},
        {false, 1.0f, 0.5f, 60.0f, 1.0f, 1.01f, 60.0f},
        {true, 5.0f, 4.995f, 60.0f, 5.0f, 4.99f, 60.0f},
        {true, 5.0f, 5.0f, 60.0f, 5.0f, 5.01f, 60.0f},
        // Orthographic frusta may start at or behind the projector.
        {true, -1.0f, 3.0f, 60.0f, -1.0f, 3.0f, 60.0f},
        {false, 0.1f, 100.0f, 0.0f, 0.1f, 100.0f, 1e-8f},
        {false, 0.1f, 100.0f, -1e-9f, 0.1f, 100.0f, -1e-8f},
    };
    for (const auto& test : cases)
    {
        // A new projector for each case keeps repaired values from carrying over into the next
        // one.
        Projector* projector = Blank();
        projector->SetOrthographic(test.m_Orthographic);
        projector->SetNearClipPlane(test.m_Near);
        projector->SetFarClipPlane(test.m_Far);
        projector->SetFieldOfView(test.m_FieldOfView);
        projector->SetAspectRatio(0.0f);
        // Negative zero must come out as +1e-8, so the sign is decided by comparing the value, not
        // by its sign bit.
        projector->SetOrthographicSize(-0.0f);
        // Runs after all the setters, because the far plane's repair depends on the near plane and
        // on the projection type.
        projector->CheckConsistency();
        // The planes can be results of float addition, so they are compared with a tolerance of a
        // few ULPs; the values below are compared exactly.
        EXPECT_FLOAT_EQ(projector->GetNearClipPlane(), test.m_WantNear) << test.m_Near << " " << test.m_Far;
        EXPECT_FLOAT_EQ(projector->GetFarClipPlane(), test.m_WantFar) << test.m_Near << " " << test.m_Far;
        EXPECT_EQ(projector->GetFieldOfView(), test.m_WantFieldOfView);
        EXPECT_EQ(projector->GetAspectRatio(), 1e-8f);
        EXPECT_EQ(projector->GetOrthographicSize(), 1e-8f);
    }
}

TEST_F(ProjectorTest, TheQueueFollowsTheMaterialExceptTheGeometryQueue)
{
    // Having no material gives the same queue as a material at 2000.
    EXPECT_EQ(Projector::RenderQueueOf(nullptr), 2501);
    const struct
    {
        // Only 2000 is moved, to 2501. The neighbours 2450 and 1000 pass through unchanged, so
        // this is no lower bound on the queue.
        int32_t m_Material, m_Projector;
    } cases[] = {{2000, 2501}, {3000, 3000}, {2450, 2450}, {1000, 1000}};
    for (const auto& test : cases)
        EXPECT_EQ(Projector::RenderQueueOf(MaterialWithQueue(test.m_Material)), test.m_Projector) << test.m_Material;

    // An enabled projector is a renderable at its queue, once; disabled it leaves.
    Projector& projector = MakeProjector();
    projector.SetMaterial(MaterialWithQueue(3000));
    // Going off and on again after the material is set makes the projector register at queue 3000.
    // An entry left behind by the disable would raise the count below to 2.
    projector.SetEnabled(false);
    projector.SetEnabled(true);
    // Held by reference, so the last loop sees the container as it is after the projector is
    // disabled.
    const RenderablesByQueue& renderables = GetCameraRenderManager().GetRenderables();
    int32_t found = 0;
    for (const auto& [queue, renderable] : renderables)
        if (renderable == static_cast<Renderable*>(&projector))
        {
            ++found;
            EXPECT_EQ(queue, 3000);
        }
    EXPECT_EQ(found, 1);
    projector.SetEnabled(false);
    for (const auto& entry : renderables)
        EXPECT_NE(entry.second, static_cast<Renderable*>(&projector));
}

// The projector's data as an older writer laid it out.
struct StoredProjector
{
    PPtr<GameObject> m_GameObject;
    uint8_t m_Enabled = 1;
    float m_NearClipPlane = 0.5f;
    float m_FarClipPlane = 20.0f;
    float m_FieldOfView = 30.0f;
    float m_AspectRatio = 2.0f;
    bool m_IsOrthoGraphic = true;
    float m_OrthoGraphicSize = 3.0f;
    PPtr<Material> m_Material;
    // The order of these calls fixes the byte layout, and the name strings go into the type tree
    // that the guided read matches against. The spellings m_IsOrthoGraphic and m_OrthoGraphicSize
    // are what this test is about, so they must not be modernised.
    template <class T> void Transfer(T& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(m_GameObject, "m_GameObject");
        transfer.Transfer(m_Enabled, "m_Enabled");
        // The one-byte field before this would otherwise leave the following float unaligned; the
        // same holds after the bool below.
        transfer.Align();
        transfer.Transfer(m_NearClipPlane, "m_NearClipPlane");
        transfer.Transfer(m_FarClipPlane, "m_FarClipPlane");
        transfer.Transfer(m_FieldOfView, "m_FieldOfView");
        transfer.Transfer(m_AspectRatio, "m_AspectRatio");
        transfer.Transfer(m_IsOrthoGraphic, "m_IsOrthoGraphic");
        transfer.Align();
        transfer.Transfer(m_OrthoGraphicSize, "m_OrthoGraphicSize");
        transfer.Transfer(m_Material, "m_Material");
    }
};

TEST_F(ProjectorTest, OldFieldNamesLoadIntoTheirNewFields)
{
    StoredProjector stored;
    // Holds both the bytes and the type tree that the reader walks, so it has to outlive the read.
    const StoredData data = StoreWithTree(stored, "Projector");
    Projector* projector = Blank();
    MemoryCacheReader provider(data.m_Bytes);
    TypeTreeGuidedReader reader(kTransferNoFlags, kMemSerialization, data.m_Tree.Root(), 0, data.m_Bytes.size());
    reader.GetCachedReader().Open(&provider, 0, data.m_Bytes.size());
    projector->VirtualTransferGuidedRead(reader);
    reader.GetCachedReader().Close();
    // A failed read stops the test here, before leftover defaults are compared with stored values.
    ASSERT_FALSE(reader.GetCachedReader().HasError());
    EXPECT_TRUE(projector->GetOrthographic());
    EXPECT_EQ(projector->GetOrthographicSize(), 3.0f);
    EXPECT_EQ(projector->GetNearClipPlane(), 0.5f);
    EXPECT_EQ(projector->GetAspectRatio(), 2.0f);
}

TEST_F(ProjectorTest, TheMatricesMapTheFrustumToTextureSpaceAndDistances)
{
    // Looking along +z from z = 2: an orthographic frustum 2 high and 4 wide, 1 to 11 deep.
    Projector& projector = MakeProjector(Vector3f(0.0f, 0.0f, 2.0f));
    projector.SetOrthographic(true);
    // The size is half the height, so 1 gives y from -1 to 1, and the aspect ratio of 2 widens x
    // to -2 to 2.
    projector.SetOrthographicSize(1.0f);
    projector.SetAspectRatio(2.0f);
    projector.SetNearClipPlane(1.0f);
    projector.SetFarClipPlane(11.0f);
    ProjectorMatrices matrices;
    // Without a material the pass count is 0, yet the matrices are still filled in.
    projector.SetupProjectorMatrices(nullptr, matrices);
    EXPECT_EQ(matrices.m_PassCount, 0);
    // Distance is depth over far, and clip is (depth - near) / (far - near). The point at z = 8 is
    // 6 deep from the projector at z = 2, which gives 6/11 and (6 - 1) / 10 = 0.5. Its x of -2 is
    // the left edge, so u is (-2/2 + 1) / 2 = 0.
    const struct
    {
        Vector3f m_World;
        float m_U, m_V, m_Distance, m_Clip;
    } cases[] = {
        {Vector3f(0.0f, 0.0f, 3.0f), 0.5f, 0.5f, 1.0f / 11.0f, 0.0f},
        {Vector3f(2.0f, 1.0f, 13.0f), 1.0f, 1.0f, 1.0f, 1.0f},
        {Vector3f(-2.0f, -1.0f, 8.0f), 0.0f, 0.0f, 6.0f / 11.0f, 0.5f},
    };
    for (const auto& test : cases)
    {
        const Vector3f uv = matrices.m_Projector.MultiplyPoint3(test.m_World);
        EXPECT_NEAR(uv.x, test.m_U, 1e-5f);
        EXPECT_NEAR(uv.y, test.m_V, 1e-5f);
        // Distance and clip are read from the x component of the transformed point.
        EXPECT_NEAR(matrices.m_Distance.MultiplyPoint3(test.m_World).x, test.m_Distance, 1e-5f);
        EXPECT_NEAR(matrices.m_Clip.MultiplyPoint3(test.m_World).x, test.m_Clip, 1e-5f);
    }
}
} // namespace
} // namespace Nuvra::Testing
