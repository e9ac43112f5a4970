#pragma once
// LegacyAnimationPort: the game's reach to the legacy animation component
// of an object (found in the object or its children): its states' clips
// by name, their layers, playing and cross-fading by name. The null port
// finds no component; tests install a recording fake with clips.

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}
namespace System
{
class String;
}

namespace Game
{
class LegacyAnimationPort
{
public:
    virtual ~LegacyAnimationPort() = default;
    // Whether the object or a child carries the component.
    virtual bool HasAnimation(NuvraEngine::GameObject*) { return false; }
    // The component's states in its order, each with one clip.
    virtual int32_t GetStateCount(NuvraEngine::GameObject*) { return 0; }
    virtual System::String* GetClipName(NuvraEngine::GameObject*, int32_t) { return nullptr; }
    virtual float GetClipLength(NuvraEngine::GameObject*, System::String*) { return 0.0f; }
    virtual void SetStateLayer(NuvraEngine::GameObject*, int32_t, int32_t) {}
    // Play mode 0 stops the other clips of the clip's layer.
    virtual void Play(NuvraEngine::GameObject*, System::String*, int32_t) {}
    virtual void CrossFade(NuvraEngine::GameObject*, System::String*, float, int32_t) {}
};
LegacyAnimationPort& GetLegacyAnimationPort();
LegacyAnimationPort* SetLegacyAnimationPort(LegacyAnimationPort* port);
} // namespace Game
