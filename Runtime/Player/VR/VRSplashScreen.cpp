/*
 * Runs the VR splash as a state machine stepped once per call to Advance. The constructor makes
 * the camera and the root, the first Advance builds the quad under that root and starts the scene
 * load, and later calls wait, hide the quad, allow activation and finally let go of everything.
 * The member flags and the load operation carry the state from one call to the next. Game objects
 * are held by instance id and looked up again at each use, with a null check.
 */
#include "Runtime/Player/VR/VRSplashScreen.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/AsyncOperation.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/VR/VRDevice.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Textures/Texture.h"

#include <cmath>
#include <vector>

namespace Nuvra
{
namespace
{
// A load holds at this progress while its activation is held back.
constexpr float kReadyForActivationProgress = 0.9f;
// The quad's distance in front of the splash camera.
constexpr float kQuadDistance = 3.0f;

// Gives null without player settings, with no splash texture assigned, or when the resolved object
// is not a Texture. The constructor uses the answer for the background colour and BuildQuad for
// the quad's material and shape.
Texture* SplashTexture()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings == nullptr || settings->m_VirtualRealitySplashScreen.IsNull())
        return nullptr;
    return dynamic_pptr_cast<Texture>(ResolveInstanceId(settings->m_VirtualRealitySplashScreen.GetInstanceID()));
}

// Accepts null, so the result of a failed creation or lookup can be passed straight in.
Transform* TransformOf(GameObject* gameObject)
{
    return gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
}
} // namespace

VRSplashScreen::VRSplashScreen()
{
    GameObject* camera = CreateGameObject("camera", "Transform", "Camera", nullptr);
    if (camera != nullptr)
    {
        m_Camera = PPtr<GameObject>::FromInstanceID(camera->GetInstanceID());
        // A dark grey behind the quad; black around a splash texture.
        const ColorRGBA background = SplashTexture() != nullptr ? ColorRGBA(0.0f, 0.0f, 0.0f, 0.0f)
                                                                : ColorRGBA(0.3019608f, 0.3019608f, 0.3019608f, 0.0f);
        if (Camera* component = camera->QueryComponent<Camera>())
            component->SetBackgroundColor(background);
    }
    GameObject* root = CreateGameObject("SplashRootObject", "Transform", nullptr);
    if (root != nullptr)
    {
        m_Root = PPtr<GameObject>::FromInstanceID(root->GetInstanceID());
        // Placed where the camera is, then detached: the root stays put
        // while the head moves the camera.
        Transform* rootTransform = TransformOf(root);
        if (Transform* cameraTransform = TransformOf(camera); rootTransform != nullptr && cameraTransform != nullptr)
        {
            // The zero position and unit scale are relative to the camera only while it is the
            // parent, so both must be set between the two SetParent calls.
            rootTransform->SetParent(cameraTransform);
            rootTransform->SetLocalPosition(Vector3f(0.0f, 0.0f, 0.0f));
            rootTransform->SetLocalScale(Vector3f(1.0f, 1.0f, 1.0f));
            rootTransform->SetParent(nullptr);
        }
    }
}

VRSplashScreen::~VRSplashScreen()
{
    // Still set only when the splash goes before Advance reached its end, because Advance clears
    // the pointer after releasing the operation.
    if (m_LoadOperation != nullptr)
        AsyncOperation::Release(m_LoadOperation);
}

GameObject* VRSplashScreen::GetCamera() const
{
    return m_Camera.Dereference();
}

GameObject* VRSplashScreen::GetRoot() const
{
    return m_Root.Dereference();
}

bool VRSplashScreen::Advance(VRDevice& device)
{
    if (!m_Started)
    {
        // Set before the work, so the quad is built and the load requested once, even when either
        // of them fails.
        m_Started = true;
        BuildQuad(device);
        m_LoadOperation = LoadFirstScene(m_LoadAsynchronously);
        // Activation is held back at once; otherwise the scene could replace the splash before its
        // display time is over.
        if (m_LoadOperation != nullptr)
            m_LoadOperation->SetAllowSceneActivation(false);
        // Taken after the quad and the load request, so the time they need does not shorten the
        // splash. With the default 4.5 seconds, a start at 2.0 keeps the splash up until at least
        // 6.5.
        m_StartTime = GetTimeSinceStartup();
    }
    if (GetTimeSinceStartup() - m_StartTime < static_cast<double>(m_DisplayTime))
        return true;
    // Passed through once: after the root is hidden, later calls go straight on to the activation.
    // Until the load is ready the quad stays visible, even past its display time.
    if (m_Visible)
    {
        // A load that could not even be queued counts as ready: the splash
        // must not stay up for good.
        if (m_LoadOperation != nullptr && m_LoadOperation->GetProgress() < kReadyForActivationProgress &&
            !m_LoadOperation->IsDone())
            return true;
        if (GameObject* root = m_Root.Dereference())
            root->SetActive(false);
        m_Visible = false;
    }
    if (m_LoadOperation != nullptr)
    {
        // Allowed only after the quad is hidden. While activation is under way each call returns
        // here with true, so the steps below wait for a finished load.
        m_LoadOperation->SetAllowSceneActivation(true);
        if (!m_LoadOperation->IsDone())
            return true;
    }
    // Forgets the objects before the device is called, so GetCamera and GetRoot no longer lead to
    // them during the two device calls below.
    m_Camera = PPtr<GameObject>();
    m_Root = PPtr<GameObject>();
    device.UpdateTracking();
    if (m_LoadOperation != nullptr)
    {
        // Clearing the pointer as well keeps the destructor from releasing the operation a second
        // time.
        AsyncOperation::Release(m_LoadOperation);
        m_LoadOperation = nullptr;
    }
    // The last step before false. The caller must stop calling Advance then, since another call
    // would run these closing steps again.
    device.OnSplashScreenFinished();
    return false;
}

// Builds the quad in independent parts: a missing mesh, shader or texture leaves out that part and
// the rest goes on. Only a quad that could not be created ends the method early, and then the
// device is not asked about its placement either.
void VRSplashScreen::BuildQuad(VRDevice& device)
{
    GameObject* quad = CreateGameObject("Quad", "Transform", "MeshFilter", "MeshRenderer", nullptr);
    if (quad == nullptr)
        return;
    Texture* texture = SplashTexture();
    Mesh* source = HasBuiltinResourceQuery() ? static_cast<Mesh*>(GetBuiltinResourceQuery().GetResource(
                                                   ClassIDs::Mesh, "Quad.fbx"))
                                             : nullptr;
    if (source != nullptr)
    {
        // The colours go into a separate mesh, so the built-in quad, a resource others may use,
        // keeps its own.
        Mesh* mesh = static_cast<Mesh*>(ProduceObject(ClassIDs::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        if (mesh != nullptr)
        {
            Matrix4x4f identity;
            identity.SetIdentity();
            mesh->CopyTransformed(*source, identity);
            // One colour for each vertex; the count is read after the copy because the new mesh
            // has no vertices before it.
            const std::vector<ColorRGBA> grey(mesh->GetVertexCount(), ColorRGBA(0.5f, 0.5f, 0.5f, 0.5f));
            mesh->SetColors(grey.data(), static_cast<uint32_t>(grey.size()));
            if (MeshFilter* filter = quad->QueryComponent<MeshFilter>())
                filter->SetSharedMesh(mesh);
        }
    }
    Shader* shader = HasBuiltinResourceQuery() ? static_cast<Shader*>(GetBuiltinResourceQuery().GetResource(
                                                     ClassIDs::Shader, "Internal-GUITexture.shader"))
                                               : nullptr;
    if (Material* material = Material::CreateFromShader(shader, 0))
    {
        // The renderer takes its material by instance id, so the id is kept rather than the
        // pointer. It stays 0 when no material could be made.
        m_MaterialInstanceID = material->GetInstanceID();
        material->SetTexture(GetShaderPropertyId("_MainTex"), texture);
        if (MeshRenderer* renderer = quad->QueryComponent<MeshRenderer>())
        {
            renderer->SetMaterialCount(1);
            renderer->SetMaterialAt(m_MaterialInstanceID, 0);
        }
    }
    if (Transform* transform = TransformOf(quad))
    {
        transform->SetParent(TransformOf(m_Root.Dereference()));
        transform->SetLocalPosition(Vector3f(0.0f, 0.0f, kQuadDistance));
        // The texture's shape on a quad whose diagonal spans the same angle
        // whatever the texture's size.
        const float w = texture != nullptr ? static_cast<float>(texture->GetDataWidth()) : 1.0f;
        const float h = texture != nullptr ? static_cast<float>(texture->GetDataHeight()) : 1.0f;
        // For 1920 x 1080, d is about 2202.9 and the scale about 0.872 by 0.490; without a texture
        // both sides are about 0.577. The added 1 keeps d above zero for a texture of size 0 x 0.
        const float d = std::sqrt(w * w + h * h + 1.0f);
        transform->SetLocalScale(Vector3f(w / d, h / d, 1.0f));
    }
    // Asked last, when the quad already has its parent, position and scale. The camera's target
    // eye is changed only if the device answers true.
    if (device.PlaceSplashQuad())
        if (Camera* camera = m_Camera.Dereference() != nullptr ? m_Camera.Dereference()->QueryComponent<Camera>() : nullptr)
            camera->SetTargetEye(0);
}
} // namespace Nuvra
