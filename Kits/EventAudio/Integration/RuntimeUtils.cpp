/*
 * Backs a script-facing class of static helpers that keep no state of their own. Errors leave
 * through ErrorString under one shared prefix, whether they start as a failed kit result or as a
 * script's message. Placement runs down a chain from game object to transform to attributes, and
 * both object steps fall back on the attributes of a bare point at the origin.
 */
#include "Kits/EventAudio/Integration/RuntimeUtils.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace EventAudio
{
namespace
{
constexpr const char* kLogPrefix = "[EventAudio] ";
} // namespace

bool RuntimeUtils::CheckResult(int32_t result)
{
    if (result == Nuvra::AudioKit::kResultOK)
        return true;
    const std::string line = std::string(kLogPrefix) + "call failed: " + Nuvra::AudioKit::ErrorText(result) +
                             " (" + std::to_string(result) + ")";
    ErrorString(line.c_str());
    return false;
}

void RuntimeUtils::LogError(System::String* message)
{
    // The bytes are copied into text within this one expression, while the temporary that holds
    // the UTF-8 form still lives. A null message logs the bare prefix.
    const std::string text = message != nullptr ? Nuvra::Vorpex::StringToUtf8(message).c_str() : "";
    ErrorString((std::string(kLogPrefix) + text).c_str());
}

int32_t RuntimeUtils::ParseID(System::String* text, ID& id)
{
    if (text == nullptr)
        return Nuvra::AudioKit::kResultInvalidIDText;
    // Parsing goes into a native copy first; copying back only on OK is what keeps id unchanged
    // after a failure.
    Nuvra::EventAudio::ID native = id.ToNative();
    const int32_t result = Nuvra::EventAudio::ParseID(Nuvra::Vorpex::StringToUtf8(text).c_str(), &native);
    if (result == Nuvra::AudioKit::kResultOK)
        id = ID::FromNative(native);
    return result;
}

Attributes3D RuntimeUtils::To3DAttributes(NuvraEngine::GameObject* gameObject)
{
    // A destroyed object can still have a non-null pointer, so the engine's own conversion to bool
    // is asked instead of comparing with nullptr.
    if (!NuvraEngine::Object::op_Implicit(gameObject))
        return PositionTo3DAttributes(NuvraEngine::Vector3(0.0f, 0.0f, 0.0f));
    return TransformTo3DAttributes(gameObject->get_transform());
}

Attributes3D RuntimeUtils::TransformTo3DAttributes(NuvraEngine::Transform* transform)
{
    if (!NuvraEngine::Object::op_Implicit(transform))
        return PositionTo3DAttributes(NuvraEngine::Vector3(0.0f, 0.0f, 0.0f));
    Attributes3D attributes{};
    attributes.position = transform->get_position();
    // No rigid body is passed: the kit gets no Doppler motion.
    attributes.velocity = NuvraEngine::Vector3(0.0f, 0.0f, 0.0f);
    attributes.forward = transform->get_forward();
    attributes.up = transform->get_up();
    return attributes;
}

Attributes3D RuntimeUtils::PositionTo3DAttributes(NuvraEngine::Vector3 position)
{
    Attributes3D attributes{};
    attributes.position = position;
    attributes.velocity = NuvraEngine::Vector3(0.0f, 0.0f, 0.0f);
    // Perpendicular unit vectors, so a point without an object still has a complete orientation.
    attributes.forward = NuvraEngine::Vector3(0.0f, 0.0f, 1.0f);
    attributes.up = NuvraEngine::Vector3(0.0f, 1.0f, 0.0f);
    return attributes;
}
} // namespace EventAudio

// Sealed and abstract together are how .NET metadata marks a static class: scripts can neither
// create nor derive from it.
VORPEX_BEGIN_CLASS(EventAudio::RuntimeUtils, "EventAudio", "RuntimeUtils", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed | kTypeAttributeAbstract)
    VORPEX_METHOD(CheckResult)
    VORPEX_METHOD(LogError)
    VORPEX_METHOD(ParseID)
    VORPEX_METHOD(To3DAttributes)
    VORPEX_METHOD(TransformTo3DAttributes)
    VORPEX_METHOD(PositionTo3DAttributes)
VORPEX_END_CLASS()
