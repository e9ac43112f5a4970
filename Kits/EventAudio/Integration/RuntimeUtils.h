#pragma once
// Small services of the game's event audio: the result check every kit
// call goes through, the integration's error log, and the conversion of a
// game object's placement into 3D attributes.
//
//   RuntimeUtils::CheckResult(instance->start());      // false (and one error line) when it failed
//   instance->set3DAttributes(RuntimeUtils::To3DAttributes(gameObject));

#include "Kits/EventAudio/Integration/IntegrationTypes.h"

namespace NuvraEngine
{
class GameObject;
class Transform;
}

namespace EventAudio
{
class RuntimeUtils : public System::Object
{
    VORPEX_CLASS(RuntimeUtils, System::Object)

    // True for OK; any other result is logged once as an error with the
    // kit's text for it, and answers false.
    static bool CheckResult(int32_t result);
    // An error line of the integration (prefixed so it is found in a log).
    static void LogError(System::String* message);
    // The ID of its braced text form ({xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx});
    // kResultInvalidIDText, leaving `id` as it was, for any other text.
    static int32_t ParseID(System::String* text, ID& id);
    // World position, forward and up of the object's transform, zero
    // velocity; a null or destroyed object gives the origin facing +z.
    static Attributes3D To3DAttributes(NuvraEngine::GameObject* gameObject);
    static Attributes3D TransformTo3DAttributes(NuvraEngine::Transform* transform);
    // At the point, facing +z with +y up.
    static Attributes3D PositionTo3DAttributes(NuvraEngine::Vector3 position);
};
VORPEX_MANAGED_NAME(RuntimeUtils, "EventAudio.RuntimeUtils")
} // namespace EventAudio
