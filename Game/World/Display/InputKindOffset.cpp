/*
 * Sets the object's local y from the kind of input device. Start places it once unconditionally,
 * and Update then asks for the kind each frame but moves the object only when the answer changes.
 */
#include "Game/World/Display/InputKindOffset.h"

#include "Game/Player/InputController.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
// The input device's kind; without an input controller no kind is 1.
bool DeviceIsKindOne()
{
    InputController* input = InputController::get_Instance();
    return NuvraEngine::Object::op_Implicit(input) && input->get_InputDeviceKind() == InputKindOffset::kOffsetKind;
}
} // namespace

void InputKindOffset::Start()
{
    // This replaces whatever value content gave normalY, and must come before Apply, which reads
    // it.
    normalY = kNormalY;
    Apply(DeviceIsKindOne());
}

void InputKindOffset::Update()
{
    const bool kindOne = DeviceIsKindOne();
    if (kindOne != lastKindWasOne)
        Apply(kindOne);
    lastKindWasOne = kindOne;
}

void InputKindOffset::Apply(bool kindOne)
{
    NuvraEngine::Transform* transform = get_transform();
    // The whole position is read and written back so that x and z survive: (10, 22, 0) becomes
    // (10, -42, 0) for kind 1.
    NuvraEngine::Vector3 at = transform->get_localPosition();
    at.y = kindOne ? kKindOneY : normalY;
    transform->set_localPosition(at);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::InputKindOffset, "Game", "InputKindOffset", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(unused, kFieldPublic)
    VORPEX_FIELD(normalY, kFieldPublic)
    VORPEX_FIELD(lastKindWasOne, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Apply)
VORPEX_END_CLASS()
