/*
 * Sets an object's rotation and scale from plain numbers. Start must run before SetStep, which
 * builds on the rotation stored there.
 */
#include "Game/World/Room/RotationStepper.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;

void RotationStepper::Start() { startRotation = get_transform()->get_rotation(); }

void RotationStepper::SetStep(int32_t degrees)
{
    // Measured from the start rotation, not the current one, so SetStep(90) twice still gives 90
    // degrees. With the start rotation on the left, the turn is about the object's own y axis.
    get_transform()->set_rotation(startRotation *
                                  Quaternion::AngleAxis(static_cast<float>(degrees), Vector3(0.0f, 1.0f, 0.0f)));
}

void RotationStepper::SetAspect(float width, float height)
{
    const bool wide = width >= height;
    // 16 by 9 gives x 1 and z 0.5625; 9 by 16 gives x 0.5625 and z 1.
    get_transform()->set_localScale(Vector3(wide ? 1.0f : width / height, 1.0f, wide ? height / width : 1.0f));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::RotationStepper, "Game", "RotationStepper", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(startRotation, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(SetStep)
    VORPEX_METHOD(SetAspect)
VORPEX_END_CLASS()
