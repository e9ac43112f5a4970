#pragma once
// VRSplashScreen: what a headset shows instead of the first scene while
// that scene loads in the background. A camera "camera" looks at a quad
// ("Quad", under "SplashRootObject") textured with the project's VR splash
// texture; the first scene loads with its activation held back, and the
// splash goes once it has been shown for its display time and the scene is
// ready to activate.
//
//   device.ShowSplashScreen();                    // the first-scene load
//   ...every frame (the VR module's frame step):
//   if (!splash->Advance(device)) device.DestroySplashScreen();
//
// The splash never destroys its game objects: the first scene's
// activation replaces the scene they live in. Main thread only.

#include "Runtime/Objects/PPtr.h"

#include <cstdint>

namespace Nuvra
{
class AsyncOperation;
class GameObject;
class VRDevice;

class VRSplashScreen
{
public:
    // Makes the camera and the root object; the quad and the load wait
    // for the first Advance.
    VRSplashScreen();
    // Releases the load operation when the splash goes before it is done.
    virtual ~VRSplashScreen();
    VRSplashScreen(const VRSplashScreen&) = delete;
    VRSplashScreen& operator=(const VRSplashScreen&) = delete;

    // One frame of the splash; false once it is finished.
    bool Advance(VRDevice& device);

    // Null once the splash has let go of them.
    GameObject* GetCamera() const;
    GameObject* GetRoot() const;
    AsyncOperation* GetLoadOperation() const { return m_LoadOperation; }
    int32_t GetMaterialInstanceID() const { return m_MaterialInstanceID; }
    bool IsStarted() const { return m_Started; }
    bool IsVisible() const { return m_Visible; }
    float GetDisplayTime() const { return m_DisplayTime; }

private:
    void BuildQuad(VRDevice& device);

    PPtr<GameObject> m_Camera;
    PPtr<GameObject> m_Root;
    AsyncOperation* m_LoadOperation = nullptr;
    int32_t m_MaterialInstanceID = 0;
    bool m_Started = false;
    bool m_Visible = true;
    bool m_LoadAsynchronously = true;
    double m_StartTime = 0.0;
    float m_DisplayTime = 4.5f;
};
} // namespace Nuvra
