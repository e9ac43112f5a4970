#pragma once
// StretchLine: a connector modelled one unit long along its local z axis,
// stretched so that its z scale is the distance between two points, at
// once or growing from nothing over `duration` seconds of unscaled time
// (so it grows while the game is paused). Growing to full length can send
// a message to a chosen object.
//
//   line->Setup(templateBar, fromSlot, toSlot, 1, true, panel, NewString("OnLinked"), false);

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
class Transform;
}

namespace Game
{
class StretchLine : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(StretchLine, NuvraEngine::ScriptBehaviour)
public:
    // The mode of Setup that starts growing at once.
    static constexpr int32_t kGrowAtOnce = 1;

    void Awake();
    void Update();
    void Setup(NuvraEngine::GameObject* lineTemplate, NuvraEngine::Transform* start, NuvraEngine::Transform* end,
               int32_t mode, bool notifyWhenDone, NuvraEngine::GameObject* target, System::String* message, bool instant);
    void Play();
    // Full length at once; never sends the message.
    void Snap(NuvraEngine::Transform* start, NuvraEngine::Transform* end);
    void ResetLine();
    float get_Progress();
    void SetNotify(NuvraEngine::GameObject* target, System::String* message);
    bool get_Notify() { return notify; }
    void set_Notify(bool value) { notify = value; }
    NuvraEngine::GameObject* get_NotifyTarget() { return notifyTarget; }
    void set_NotifyTarget(NuvraEngine::GameObject* value) { notifyTarget = value; }
    System::String* get_NotifyMessage() { return notifyMessage; }
    void set_NotifyMessage(System::String* value) { notifyMessage = value; }

    float duration;
    NuvraEngine::Vector3 startPoint;
    NuvraEngine::Vector3 endPoint;
    bool done;
    bool playing;
    float fullLength;
    float currentLength;
    float startTime;
    float rate;
    NuvraEngine::Transform* cachedTransform;
    bool notify;
    NuvraEngine::GameObject* notifyTarget;
    System::String* notifyMessage;

private:
    void Measure(NuvraEngine::Transform* start, NuvraEngine::Transform* end);
    void SetLength(float length);
};
} // namespace Game
