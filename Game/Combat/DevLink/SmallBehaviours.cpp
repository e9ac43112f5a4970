/*
 * Rotates an object by a fixed step on each update and gives a marker component its initial label;
 * the two behaviours are independent and share no state.
 */
#include "Game/Combat/DevLink/SmallBehaviours.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace Game
{
void AxisRotator::Update()
{
    NuvraEngine::Vector3 axis;
    switch (axisMode)
    {
    case 0:
        // This axis points along negative x, so a positive angle turns the opposite way to a turn
        // about the right axis.
        axis = NuvraEngine::Vector3(-1.0f, 0.0f, 0.0f);
        break;
    case 1:
        axis = NuvraEngine::Vector3(0.0f, 1.0f, 0.0f);
        break;
    case 2:
        axis = NuvraEngine::Vector3(0.0f, 0.0f, 1.0f);
        break;
    default:
        // Returning here also keeps the axis, which no case has set, from being used.
        return;
    }
    get_transform()->Rotate(axis, angle);
}

void LabelledMarker::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    // Assigned after the base constructor so that get_Label has a string object to return before a
    // label is set.
    label = Nuvra::Vorpex::NewString("");
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::AxisRotator, "Game", "AxisRotator", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(axisMode, kFieldPublic)
    VORPEX_FIELD(angle, kFieldPublic)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::LabelledMarker, "Game", "LabelledMarker", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(label, kFieldPublic)
    VORPEX_METHOD(get_Label)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::IntAttribute, "Game", "IntAttribute", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(value, kFieldPublic)
VORPEX_END_CLASS()
