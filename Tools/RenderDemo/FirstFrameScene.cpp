/*
 * Builds a small known scene to render: a camera, an opaque cube, a transparent quad, and two
 * cubes the camera should leave out, one behind it and one on a hidden layer. Further methods add
 * a cube grid, a LOD group, a render-to-texture view or a second camera to a scene that Build has
 * finished. Game objects and assets are recorded by instance ID as they are made, and Destroy
 * works from those lists. PrepareRenderDemoClasses has to run before Build, because producing the
 * objects needs their classes registered.
 */
#include "Tools/RenderDemo/FirstFrameScene.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/LODManager.h"
#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tools/ShaderPacker/PackShaderFile.h"

#include <cmath>
#include <vector>

namespace Nuvra
{
namespace
{
// Maps 0-255 onto 0-1, so 51 becomes 0.2 and 255 becomes exactly 1.
ColorRGBA ToColour(const RGBA8Colour& c)
{
    return ColorRGBA(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

// The cast is unchecked, so the class ID has to be that of T.
template <class T> T* Produce(int32_t classID)
{
    return static_cast<T*>(ProduceObject(classID, 0, kMemBaseObject, kCreateObjectDefault));
}
} // namespace

// Class registration runs once per process, guarded by the static flag; the message set-up after
// it runs on each call.
void PrepareRenderDemoClasses()
{
    static bool classesRegistered = false;
    if (!classesRegistered)
    {
        classesRegistered = true;
        RegisterEngineClasses();
        RegisterGraphicsClasses();
        GetClassRegistry().InitializeClasses();
        InitializeManagerTableClassIDs();
    }
    // The table is rebuilt each time: tests may have built their own since.
    GameObject::InitializeClass();
    CreateMessageHandler();
    Renderer::InitializeClass();
    MeshRenderer::InitializeClass();
    MeshFilter::InitializeClass();
    SkinnedMeshRenderer::InitializeClass();
    Camera::InitializeClass();
    // Comes last, after the classes above have been initialised; a component class added to the
    // list belongs before this call.
    BuildMessageTable();
}

// Starts from Destroy, so it can be called again on a built scene. When a step fails, what was
// made so far stays recorded and goes with the next Destroy.
bool FirstFrameScene::Build(const std::string& shadersFolder, std::string& error)
{
    Destroy();
    if (!m_Builtins.Load())
    {
        error = "the built-in shaders did not load";
        return false;
    }
    // The earlier query is kept so that Destroy can put it back. m_Built is set right after the
    // swap, so even a Build that fails further on has the swap undone; a failed load returns
    // before there is anything to restore.
    m_PreviousBuiltins = SetBuiltinResourceQuery(&m_Builtins);
    m_Built = true;

    ShaderPacker::PackedShader packed;
    if (!ShaderPacker::PackShaderFile(shadersFolder, "Unlit-Texture.shader", packed, error))
        return false;
    Shader* shader = Produce<Shader>(ClassIDs::Shader);
    // Recorded at once, here and for each later asset, so that an early return below cannot leave
    // an object that Destroy does not know of.
    m_Assets.push_back(shader->GetInstanceID());
    shader->SetSubProgramBlob(packed.m_CompressedBlob.data(), packed.m_CompressedBlob.size(),
                              packed.m_DecompressedSize);
    shader->SetScriptText(packed.m_Text.c_str());
    m_Shader = shader;

    // A cube of unit size; faces wind clockwise seen from outside.
    Vector3f corners[8];
    float uvs[16];
    for (int c = 0; c < 8; ++c)
    {
        // The bits of c pick the side on each axis: bit 0 for x, bit 1 for y, bit 2 for z. Corner
        // 5 is binary 101, so it lies at (0.5, -0.5, 0.5). The texture coordinates follow x and y
        // only, so corner 5 gets (1, 0), the same as corner 1 on the opposite z face.
        corners[c] = Vector3f((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f);
        uvs[2 * c] = (c & 1) ? 1.0f : 0.0f;
        uvs[2 * c + 1] = (c & 2) ? 1.0f : 0.0f;
    }
    // Two triangles for each face, in the order -z, +z, -y, +y, -x, +x. The four corners of a face
    // share one bit: the -z face uses 0 to 3, the +x face the odd numbers 1, 3, 5 and 7.
    const uint16_t cubeIndices[36] = {0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7, 0, 4, 1, 1, 4, 5,
                                      2, 3, 6, 3, 7, 6, 0, 2, 4, 2, 6, 4, 1, 5, 3, 3, 5, 7};
    Mesh* cube = Produce<Mesh>(ClassIDs::Mesh);
    m_Assets.push_back(cube->GetInstanceID());
    cube->SetVertices(corners, 8);
    cube->SetUV(0, uvs, 2, 8);
    if (!cube->SetIndices(cubeIndices, 36, 0, kMeshTopologyTriangles, Mesh::kIndices16Bit))
    {
        error = "the cube's indices were refused";
        return false;
    }

    // A quad facing the camera (which looks along +z), 1.2 units wide.
    const Vector3f quadCorners[4] = {Vector3f(-0.6f, -0.6f, 0), Vector3f(0.6f, -0.6f, 0), Vector3f(-0.6f, 0.6f, 0),
                                     Vector3f(0.6f, 0.6f, 0)};
    const float quadUVs[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    const uint16_t quadIndices[6] = {0, 2, 1, 1, 2, 3};
    Mesh* quad = Produce<Mesh>(ClassIDs::Mesh);
    m_Assets.push_back(quad->GetInstanceID());
    quad->SetVertices(quadCorners, 4);
    quad->SetUV(0, quadUVs, 2, 4);
    if (!quad->SetIndices(quadIndices, 6, 0, kMeshTopologyTriangles, Mesh::kIndices16Bit))
    {
        error = "the quad's indices were refused";
        return false;
    }

    Material* opaque = MakeMaterial(kCubeColour, false);
    m_CubeMesh = cube;
    m_QuadMesh = quad;
    // Kept so that AddCubeGrid can draw its cubes with the same material.
    m_Opaque = opaque;
    Material* transparent = MakeMaterial(kQuadColour, true);

    GameObject* cameraObject = CreateGameObject("Main Camera", "Transform", "Camera", nullptr);
    m_GameObjects.push_back(cameraObject->GetInstanceID());
    // GetCamera resolves this ID without a null check, so it must be stored before the call below.
    m_Camera = cameraObject->GetInstanceID();
    Camera& camera = GetCamera();
    camera.SetClearFlags(kCameraClearSolidColor);
    camera.SetBackgroundColor(ToColour(kClearColour));
    camera.SetFar(100.0f);
    // One bit for each layer. Leaving out the screen layer matters once AddRenderToTextureView is
    // used: this camera then draws into the texture the screen quad shows, and must not draw that
    // quad into it.
    camera.SetCullingMask(~((1u << kHiddenLayer) | (1u << kScreenLayer)));

    m_Cube = AddObject("Cube", cube, opaque, m_CubePosition);
    m_Quad = AddObject("Quad", quad, transparent, m_QuadPosition);
    // Behind the camera: outside the frustum.
    AddObject("Behind", cube, opaque, Vector3f(0.0f, 0.0f, -5.0f));
    // In plain view, on a layer the camera leaves out.
    const int32_t hidden = AddObject("Hidden", cube, opaque, Vector3f(-1.2f, 0.8f, 4.0f));
    PPtr<GameObject>::FromInstanceID(hidden)->SetLayer(kHiddenLayer);
    // AddObject leaves this update to its callers, so a method adding many objects updates once at
    // its end.
    UpdateRenderers(true);
    return true;
}

// The shader takes its colour from a texture, so a plain colour is a texture of a single texel.
// Needs m_Shader, which Build sets before its first call. Texture and material both go into
// m_Assets and belong to the scene.
Material* FirstFrameScene::MakeMaterial(const RGBA8Colour& texel, bool transparent)
{
    Texture2D* texture = Produce<Texture2D>(ClassIDs::Texture2D);
    m_Assets.push_back(texture->GetInstanceID());
    texture->InitTexture(1, 1, kTexFormatRGBA32, 0, 1, -1, nullptr);
    texture->SetPixel(0, 0, 0, ToColour(texel));
    texture->Apply(false, false);
    Material* material = Material::CreateFromShader(static_cast<Shader*>(m_Shader), 0);
    m_Assets.push_back(material->GetInstanceID());
    material->SetTexture(GetShaderPropertyId("_MainTex"), texture);
    if (transparent)
    {
        material->SetFloat(GetShaderPropertyId("_SrcBlend"), 5.0f);  // source alpha
        material->SetFloat(GetShaderPropertyId("_DstBlend"), 10.0f); // one minus source alpha
        // Blending mixes with what is already in the target, so the material moves to queue 3000,
        // after the opaque objects. With an alpha of 0.5 the two factors above give half the
        // quad's colour plus half of what lies behind it.
        material->SetCustomRenderQueue(3000);
    }
    return material;
}

// Builds a box reaching from -half to +half on each axis, with 24 vertices instead of 8: a corner
// belongs to three faces and needs a separate normal for each, or the shading would run smoothly
// around the edges. The mesh is not recorded in any scene, so the caller has to destroy it.
Mesh* MakeFacetedBox(const Vector3f& half)
{
    std::vector<Vector3f> positions, normals;
    std::vector<float> uvs;
    std::vector<uint16_t> indices;
    const Vector3f axes[3] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f})
        {
            const Vector3f n = axes[axis] * sign;
            // Turning u along with n keeps u x v equal to n on the negative faces. For -x, u is -y
            // and v is z, and their cross product is -x; without the sign these faces would wind
            // inwards.
            const Vector3f u = axes[(axis + 1) % 3] * sign;
            const Vector3f v = axes[(axis + 2) % 3];
            const uint16_t base = static_cast<uint16_t>(positions.size());
            for (int c = 0; c < 4; ++c)
            {
                const float a = (c & 1) ? 1.0f : -1.0f, b = (c & 2) ? 1.0f : -1.0f;
                // For the +x face with half = (1, 2, 3), corner 0 has a = b = -1, so p is (1, -1,
                // -1), the stored position (1, -2, -3) and the texture coordinate (0, 0).
                const Vector3f p = n + u * a + v * b;
                positions.push_back(Vector3f(p.x * half.x, p.y * half.y, p.z * half.z));
                normals.push_back(n);
                uvs.push_back((a + 1.0f) * 0.5f);
                uvs.push_back((b + 1.0f) * 0.5f);
            }
            // u x v = n: each face winds the same way seen from outside.
            for (uint16_t i : {0, 1, 3, 0, 3, 2})
                indices.push_back(static_cast<uint16_t>(base + i));
        }
    Mesh* mesh = Produce<Mesh>(ClassIDs::Mesh);
    mesh->SetVertices(positions.data(), static_cast<uint32_t>(positions.size()));
    mesh->SetNormals(normals.data(), static_cast<uint32_t>(normals.size()));
    mesh->SetUV(0, uvs.data(), 2, static_cast<uint32_t>(positions.size()));
    mesh->SetIndices(indices.data(), static_cast<uint32_t>(indices.size()), 0, kMeshTopologyTriangles,
                     Mesh::kIndices16Bit);
    return mesh;
}

// Makes an object with one mesh and one material and returns its instance ID. Nothing records it
// here, so the caller must destroy it; FirstFrameScene::AddObject does the recording for scene
// objects. The mesh argument is cast unchecked and must be a Mesh.
int32_t AddMeshObject(const char* name, Object* mesh, Object* material, const Vector3f& position)
{
    GameObject* gameObject = CreateGameObject(name, "Transform", "MeshFilter", "MeshRenderer", nullptr);
    gameObject->GetTransform().SetPosition(position);
    gameObject->QueryComponent<MeshFilter>()->SetSharedMesh(static_cast<Mesh*>(mesh));
    MeshRenderer& renderer = *gameObject->QueryComponent<MeshRenderer>();
    // The slot has to exist before a material can be put into it.
    renderer.SetMaterialCount(1);
    renderer.SetMaterialAt(material->GetInstanceID(), 0);
    return gameObject->GetInstanceID();
}

int32_t FirstFrameScene::AddObject(const char* name, Object* mesh, Material* material, const Vector3f& position)
{
    const int32_t id = AddMeshObject(name, mesh, material, position);
    m_GameObjects.push_back(id);
    return id;
}

// Lays count cubes out row by row on the smallest square grid that holds them, sharing Build's
// mesh and material. Ten cubes give side = ceil(3.16) = 4, with the last row partly filled. A
// count of zero returns an empty list without dividing by the zero side.
std::vector<MeshRenderer*> FirstFrameScene::AddCubeGrid(int32_t count)
{
    std::vector<MeshRenderer*> renderers;
    const int32_t side = static_cast<int32_t>(std::ceil(std::sqrt(static_cast<float>(count))));
    for (int32_t i = 0; i < count; ++i)
    {
        // Small cubes on a plane 20 units ahead, within the 60-degree view.
        const float x = (static_cast<float>(i % side) / side - 0.5f) * 16.0f;
        // The integer division picks the row as the remainder above picks the column. With side 4,
        // cube 5 is in column 1 and row 1, so both coordinates are (0.25 - 0.5) * 16 = -4; the
        // grid starts at -8 and ends below 8.
        const float y = (static_cast<float>(i / side) / side - 0.5f) * 16.0f;
        const int32_t id = AddObject("Grid cube", m_CubeMesh, m_Opaque, Vector3f(x, y, 20.0f));
        renderers.push_back(PPtr<GameObject>::FromInstanceID(id)->QueryComponent<MeshRenderer>());
    }
    UpdateRenderers(true);
    return renderers;
}

std::vector<MeshRenderer*> FirstFrameScene::AddLODGroup()
{
    LODManager& manager = GetLODManager();
    LODGroupRecord record;
    record.m_ReferencePoint = kLODGroupPosition;
    record.m_LevelCount = 3;
    record.m_UpperBounds[0] = 8.0f;
    record.m_UpperBounds[1] = 16.0f;
    record.m_UpperBounds[2] = 32.0f;
    record.m_CullingBound = 48.0f;
    const int32_t group = manager.AddGroup(record);
    // Tells Destroy that the LOD manager has groups to clear.
    m_AddedLODGroup = true;
    std::vector<MeshRenderer*> renderers;
    for (int level = 0; level < 3; ++level)
    {
        const int32_t id = AddObject("LOD level", m_CubeMesh, MakeMaterial(kLODLevelColours[level], false),
                                     kLODGroupPosition);
        MeshRenderer* renderer = PPtr<GameObject>::FromInstanceID(id)->QueryComponent<MeshRenderer>();
        // The mask has one bit for each level, 1, 2 and 4, so each of the three renderers stands
        // for a single level although all of them share one position.
        renderer->SetLODGroup(static_cast<uint16_t>(manager.GetPoolIndex()), static_cast<uint16_t>(group),
                              1u << level);
        renderers.push_back(renderer);
    }
    UpdateRenderers(true);
    return renderers;
}

// Redirects the main camera into a new square texture and shows that texture on a quad seen by a
// camera of its own. The returned texture belongs to the scene. After a second call
// GetScreenCamera gives the newer camera.
RenderTexture* FirstFrameScene::AddRenderToTextureView(int32_t side, int32_t antiAliasing)
{
    RenderTexture* target = Produce<RenderTexture>(ClassIDs::RenderTexture);
    m_Assets.push_back(target->GetInstanceID());
    target->AwakeAfterLoad(kAwakeDefault);
    // Size and sample count are set before Create, which makes the surface from them.
    target->SetWidth(side);
    target->SetHeight(side);
    target->SetAntiAliasing(antiAliasing);
    target->Create();
    GetCamera().SetTargetTexture(target);

    Material* screen = Material::CreateFromShader(static_cast<Shader*>(m_Shader), 0);
    m_Assets.push_back(screen->GetInstanceID());
    screen->SetTexture(GetShaderPropertyId("_MainTex"), target);
    // The quad sits straight ahead of the screen camera, which looks along +z. Its far plane is
    // set to 10 below, so kScreenDistance has to stay under that.
    const int32_t quad = AddObject("Screen", m_QuadMesh, screen,
                                   m_ScreenCameraPosition + Vector3f(0.0f, 0.0f, kScreenDistance));
    PPtr<GameObject>::FromInstanceID(quad)->SetLayer(kScreenLayer);

    GameObject* cameraObject = CreateGameObject("Screen Camera", "Transform", "Camera", nullptr);
    m_GameObjects.push_back(cameraObject->GetInstanceID());
    m_ScreenCamera = cameraObject->GetInstanceID();
    cameraObject->GetTransform().SetPosition(m_ScreenCameraPosition);
    Camera& camera = *cameraObject->QueryComponent<Camera>();
    // Cameras render in order of rising depth, so this one follows the main camera, which has by
    // then filled the texture.
    camera.SetDepth(1.0f);
    camera.SetClearFlags(kCameraClearSolidColor);
    camera.SetBackgroundColor(ToColour(kSecondClearColour));
    camera.SetCullingMask(1u << kScreenLayer);
    camera.SetFar(10.0f);
    UpdateRenderers(true);
    return target;
}

// Null until AddRenderToTextureView has run, and again after Destroy, which resets the ID.
Camera* FirstFrameScene::GetScreenCamera() const
{
    GameObject* gameObject = PPtr<GameObject>::FromInstanceID(m_ScreenCamera).Dereference();
    return gameObject != nullptr ? gameObject->QueryComponent<Camera>() : nullptr;
}

// Draws a second view into the upper right quarter of the target: at 800 x 600 that is 400 x 300
// pixels. The scene owns the camera.
Camera& FirstFrameScene::AddSecondCamera()
{
    GameObject* gameObject = CreateGameObject("Second Camera", "Transform", "Camera", nullptr);
    m_GameObjects.push_back(gameObject->GetInstanceID());
    Camera& camera = *gameObject->QueryComponent<Camera>();
    camera.SetDepth(1.0f);
    camera.SetNormalizedViewportRect(Rectf(0.5f, 0.5f, 0.5f, 0.5f));
    // Clearing only the depth keeps the first camera's picture as the backdrop, while its depth
    // values no longer hide what this camera draws.
    camera.SetClearFlags(kCameraClearDepthOnly);
    camera.SetBackgroundColor(ToColour(kSecondClearColour));
    camera.SetCullingMask(~(1u << kHiddenLayer));
    camera.SetFar(100.0f);
    // Looks at the cube from closer, so its view differs from the first camera's.
    gameObject->GetTransform().SetPosition(Vector3f(0.0f, 0.0f, 2.5f));
    return camera;
}

// Sets the angle about y outright instead of adding to the last one, so TurnCube(90) twice still
// leaves the cube at 90 degrees, or 1.5708 radians. Does nothing once the cube is gone.
void FirstFrameScene::TurnCube(float degrees)
{
    if (GameObject* cube = PPtr<GameObject>::FromInstanceID(m_Cube).Dereference())
        cube->GetTransform().SetRotation(
            EulerToQuaternion(Vector3f(0.0f, degrees * 3.1415927f / 180.0f, 0.0f), kRotationOrderZXY));
}

MeshRenderer& FirstFrameScene::GetQuadRenderer() const
{
    return *PPtr<GameObject>::FromInstanceID(m_Quad)->QueryComponent<MeshRenderer>();
}

// Like GetQuadRenderer, this resolves a stored ID without a check, so call it only between Build
// and Destroy.
Camera& FirstFrameScene::GetCamera() const
{
    return *PPtr<GameObject>::FromInstanceID(m_Camera)->QueryComponent<Camera>();
}

void FirstFrameScene::Destroy()
{
    // Game objects go before the assets, since their renderers and cameras refer to meshes,
    // materials and the target texture. Looking each one up by ID passes over those already
    // destroyed elsewhere.
    for (int32_t id : m_GameObjects)
        if (GameObject* gameObject = PPtr<GameObject>::FromInstanceID(id).Dereference())
            DestroyGameObjectHierarchy(*gameObject);
    // Newest first: a material goes before the texture it shows, and the shader they share, made
    // first, goes last.
    for (auto it = m_Assets.rbegin(); it != m_Assets.rend(); ++it)
        if (Object* object = PPtr<Object>::FromInstanceID(*it).Dereference())
            DestroySingleObject(object);
    m_GameObjects.clear();
    m_Assets.clear();
    m_Shader = nullptr;
    m_CubeMesh = nullptr;
    m_QuadMesh = nullptr;
    m_ScreenCamera = 0;
    m_Opaque = nullptr;
    UpdateRenderers(true);
    // Done after the renderers that point into the group are destroyed.
    if (m_AddedLODGroup)
    {
        GetLODManager().ClearGroups();
        m_AddedLODGroup = false;
    }
    if (m_Built)
    {
        // The default shader is released while this scene's built-ins are still loaded. The
        // earlier query then returns before Unload, so lookups do not reach a set that has been
        // unloaded.
        Shader::ReleaseDefaultShader();
        SetBuiltinResourceQuery(m_PreviousBuiltins);
        m_Builtins.Unload();
        m_Built = false;
    }
}
} // namespace Nuvra
