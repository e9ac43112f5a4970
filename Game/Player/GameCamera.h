#pragma once
// The game camera rig as the game core reaches it: one component of the
// camera object, asked to re-apply its current effect preset when the
// graphics options change. The rig's placement and presets grow this
// class; until they exist the request goes to the rig's hook (empty by
// default, recorded in tests).

#include "ScriptingAPI/Component.h"

namespace Game
{
class GameCamera;

// Where the rig's preset handling plugs in.
class CameraRigHooks
{
public:
    virtual ~CameraRigHooks() = default;
    virtual void ReapplyCurrentPreset(GameCamera*) {}
};
CameraRigHooks& GetCameraRigHooks();
CameraRigHooks* SetCameraRigHooks(CameraRigHooks* hooks);

class GameCamera : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(GameCamera, NuvraEngine::ScriptBehaviour)
public:
    void ReapplyCurrentPreset() { GetCameraRigHooks().ReapplyCurrentPreset(this); }
};
} // namespace Game
