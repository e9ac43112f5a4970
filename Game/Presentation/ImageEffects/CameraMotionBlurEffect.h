#pragma once
// Motion blur from the camera's depth and the last two frames'
// view-projection matrices. A velocity pass turns each pixel's depth into
// its screen motion since the previous frame (a layer camera can overwrite
// chosen layers with its own replacement pass); the tiled kinds reduce the
// velocities to a per-tile maximum and its neighbourhood maximum before the
// final blur. Kind 0 blurs the whole frame along one vector built from the
// camera's own turn and move.

#include "Game/Presentation/ImageEffects/ScreenEffect.h"

#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
class Camera;
class GameObject;
class Texture2D;
} // namespace NuvraEngine

namespace Game
{
class CameraMotionBlurEffect : public ScreenEffect
{
    VORPEX_CLASS(CameraMotionBlurEffect, ScreenEffect)
public:
    static constexpr float kMaxRadius = 10.0f;

    void ManagedConstructor() override;

    bool PrepareResources() override;
    void Start();
    void OnEnable();
    void OnDisable();
    void OnRenderImage(NuvraEngine::RenderTexture* source, NuvraEngine::RenderTexture* destination);

    void ComputeViewProjection();
    void StorePreviousFrame();
    void SmoothPreviousPosition();
    NuvraEngine::Camera* GetLayerCamera();
    static int32_t CeilDivide(int32_t x, int32_t d);

    int32_t filterKind;
    bool previewMode;
    NuvraEngine::Vector3 previewOffsetScale;
    float translationWeight;
    float rotationWeight;
    float maxBlurVelocity;
    float velocityParamA;
    float velocityParamB;
    float velocityParamC;
    int32_t velocityDivider;
    NuvraEngine::LayerMask overrideLayers;
    NuvraEngine::Shader* motionShader;
    NuvraEngine::Shader* computeMotionShader;
    NuvraEngine::Shader* layerReplacementShader;
    NuvraEngine::Texture2D* patternTexture;
    float velocityParamD;
    bool debugVelocity;
    float debugVelocityScale;

    NuvraEngine::GameObject* layerCameraObject;
    NuvraEngine::Material* motionMaterial;
    NuvraEngine::Material* computeMaterial;
    NuvraEngine::Matrix4x4 currentViewProjection;
    NuvraEngine::Matrix4x4 previousViewProjection;
    int32_t storedFrame;
    bool wasActive;
    NuvraEngine::Vector3 previousForward;
    NuvraEngine::Vector3 previousUp;
    NuvraEngine::Vector3 previousPosition;
    NuvraEngine::Camera* effectCamera;
};
} // namespace Game
