/*
 * Keeps an object pointed at a target and stretched along its forward axis to reach it. Start
 * records the base scale and lifts the object once; Update then re-aims it and destroys it when an
 * end is gone.
 */
#include "Game/UI/Panels/Results/TetherBeam.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

void TetherBeam::Start()
{
    ownTransform = get_transform();
    const Vector3 scale = ownTransform->get_localScale();
    baseScaleX = scale.x;
    baseScaleY = scale.y;
    Vector3 position = ownTransform->get_position();
    position.y += heightOffset;
    ownTransform->set_position(position);
}

void TetherBeam::Update()
{
    // Any one of the three missing ends the beam, though `source` and `targetHolder` are only
    // checked, not measured from.
    if (!Obj<NuvraEngine::GameObject>(source) || !Obj<NuvraEngine::Component>(targetHolder) ||
        !Obj<NuvraEngine::GameObject>(target))
    {
        NuvraEngine::Object::Destroy(get_gameObject());
        return;
    }
    if (!Obj<NuvraEngine::Transform>(ownTransform))
        ownTransform = get_transform();
    Vector3 toTarget = target->get_transform()->get_position() - ownTransform->get_position();
    // Raises the aim point by the same offset as the beam's own start, so equal heights stay
    // level.
    toTarget.y += heightOffset;
    const float length = toTarget.get_magnitude();
    // A zero vector has no direction, so the last pose is kept.
    if (length <= 0.0f)
        return;
    ownTransform->set_forward(toTarget);
    NuvraEngine::Transform* parent = ownTransform->get_parent();
    const float parentScale = Obj<NuvraEngine::Transform>(parent) ? parent->get_lossyScale().z : 1.0f;
    // Cancels the parent's scale: a distance of 6 under a parent scale of 2 needs a local 3. A
    // zero scale would divide by zero.
    lengthScale = parentScale != 0.0f ? length / parentScale : length;
    ownTransform->set_localScale(Vector3(baseScaleX, baseScaleY, lengthScale));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::TetherBeam, "Game", "TetherBeam", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(heightOffset, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
