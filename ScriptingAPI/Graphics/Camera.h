#pragma once
// The camera component as scripts see it: projection, viewport, clearing
// and culling settings, conversions between world, viewport and screen
// points, the camera list and the main camera, and the three static
// callbacks the engine fires around every culling and rendering pass.
//
//   Camera* view = Camera::get_main();
//   Vector3 onScreen = view->WorldToScreenPoint(target->get_position());
//   Ray aim = view->ScreenPointToRay(Input::get_mousePosition());
//
// Everything but the callback dispatch is an internal call; a null or
// destroyed receiver raises NullReferenceException with an empty message.

#include "Platform/Vorpex/Delegate.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
class RenderTexture;
class Shader;

enum class CameraClearFlags : int32_t
{
    Skybox = 1,
    SolidColor = 2,
    Depth = 3,
    Nothing = 4,
};
VORPEX_ENUM(CameraClearFlags, "NuvraEngine", "CameraClearFlags", kEngineImageName)
VORPEX_MANAGED_NAME(CameraClearFlags, "NuvraEngine.CameraClearFlags")

enum class DepthTextureMode : int32_t
{
    None = 0,
    Depth = 1,
    DepthNormals = 2,
};
VORPEX_ENUM(DepthTextureMode, "NuvraEngine", "DepthTextureMode", kEngineImageName)
VORPEX_MANAGED_NAME(DepthTextureMode, "NuvraEngine.DepthTextureMode")

enum class TransparencySortMode : int32_t
{
    Default = 0,
    Perspective = 1,
    Orthographic = 2,
};
VORPEX_ENUM(TransparencySortMode, "NuvraEngine", "TransparencySortMode", kEngineImageName)
VORPEX_MANAGED_NAME(TransparencySortMode, "NuvraEngine.TransparencySortMode")


class Camera : public Behaviour
{
    VORPEX_CLASS(Camera, Behaviour)

    // (Camera camera), no result.
    class CameraCallback : public System::MulticastDelegate
    {
        VORPEX_CLASS(CameraCallback, System::MulticastDelegate)
    };

    // Set only by game code; combined and removed with the runtime's
    // delegate operations. Static data is scanned by the collector.
    static CameraCallback* onPreCull;
    static CameraCallback* onPreRender;
    static CameraCallback* onPostRender;

    float get_fieldOfView();
    void set_fieldOfView(float value);
    float get_nearClipPlane();
    void set_nearClipPlane(float value);
    float get_farClipPlane();
    void set_farClipPlane(float value);
    bool get_hdr();
    float get_orthographicSize();
    void set_orthographicSize(float value);
    bool get_orthographic();
    void set_orthographic(bool value);
    TransparencySortMode get_transparencySortMode();
    void set_transparencySortMode(TransparencySortMode value);
    float get_depth();
    void set_depth(float value);
    float get_aspect();
    int32_t get_cullingMask();
    void set_cullingMask(int32_t value);
    int32_t get_eventMask();
    void set_eventMask(int32_t value);
    void set_backgroundColor(Color value);
    Rect get_rect();
    void set_rect(Rect value);
    Rect get_pixelRect();
    RenderTexture* get_targetTexture();
    void set_targetTexture(RenderTexture* value);
    int32_t get_pixelWidth();
    Matrix4x4 get_cameraToWorldMatrix();
    Matrix4x4 get_worldToCameraMatrix();
    Matrix4x4 get_projectionMatrix();
    CameraClearFlags get_clearFlags();
    void set_clearFlags(CameraClearFlags value);
    DepthTextureMode get_depthTextureMode();
    void set_depthTextureMode(DepthTextureMode value);

    Vector3 WorldToScreenPoint(Vector3 position);
    Vector3 WorldToViewportPoint(Vector3 position);
    Vector3 ViewportToWorldPoint(Vector3 position);
    Vector3 ScreenToWorldPoint(Vector3 position);
    Vector3 ScreenToViewportPoint(Vector3 position);
    // Only x and y of the point are used.
    Ray ScreenPointToRay(Vector3 position);

    static Camera* get_main();
    static int32_t get_allCamerasCount();
    static int32_t GetAllCameras(System::ArrayOf<Camera*>* cameras);

    void RenderWithShader(Shader* shader, System::String* replacementTag);
    void CopyFrom(Camera* other);

    // The mouse-event picks; the mask argument is kept but the natives use
    // the camera's own masks.
    GameObject* RaycastTry(Ray ray, float distance, int32_t layerMask);
    GameObject* RaycastTry2D(Ray ray, float distance, int32_t layerMask);

    // Called by the engine by name around each pass.
    static void FireOnPreCull(Camera* camera);
    static void FireOnPreRender(Camera* camera);
    static void FireOnPostRender(Camera* camera);

    // Internal calls.
    void INTERNAL_set_backgroundColor(Color& value);
    void INTERNAL_get_rect(Rect& value);
    void INTERNAL_set_rect(Rect& value);
    void INTERNAL_get_pixelRect(Rect& value);
    void INTERNAL_get_cameraToWorldMatrix(Matrix4x4& value);
    void INTERNAL_get_worldToCameraMatrix(Matrix4x4& value);
    void INTERNAL_get_projectionMatrix(Matrix4x4& value);
    static void INTERNAL_CALL_WorldToScreenPoint(Camera* self, Vector3& position, Vector3& result);
    static void INTERNAL_CALL_WorldToViewportPoint(Camera* self, Vector3& position, Vector3& result);
    static void INTERNAL_CALL_ViewportToWorldPoint(Camera* self, Vector3& position, Vector3& result);
    static void INTERNAL_CALL_ScreenToWorldPoint(Camera* self, Vector3& position, Vector3& result);
    static void INTERNAL_CALL_ScreenToViewportPoint(Camera* self, Vector3& position, Vector3& result);
    static void INTERNAL_CALL_ScreenPointToRay(Camera* self, Vector3& position, Ray& result);
    static GameObject* INTERNAL_CALL_RaycastTry(Camera* self, Ray& ray, float distance, int32_t layerMask,
                                                QueryTriggerInteraction queryTriggerInteraction);
    static GameObject* INTERNAL_CALL_RaycastTry2D(Camera* self, Ray& ray, float distance, int32_t layerMask);
};
VORPEX_MANAGED_NAME(Camera, "NuvraEngine.Camera")
VORPEX_MANAGED_NAME(Camera::CameraCallback, "NuvraEngine.Camera/CameraCallback")

void RegisterCameraApiClasses();
} // namespace NuvraEngine
