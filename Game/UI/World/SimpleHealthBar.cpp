/*
 * Shows a value as the width and colour of a bar that faces the camera. Start records the full
 * width and paints the bar green, and SetValue relies on both: it scales from that width and
 * writes only yellow or red. The bar object must be assigned before Start, and Start must run
 * before the first SetValue, or the width is still unknown.
 */
#include "Game/UI/World/SimpleHealthBar.h"

#include "Game/Core/GameNames.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>

namespace Game
{
using NuvraEngine::Color;
using NuvraEngine::Object;
using NuvraEngine::Vector3;

namespace
{
NuvraEngine::Renderer* BarRenderer(NuvraEngine::GameObject* bar)
{
    // The renderer may sit on a child, while the scaling is applied to the bar object itself.
    return Object::op_Implicit(bar) ? bar->GetComponentInChildren<NuvraEngine::Renderer>() : nullptr;
}
} // namespace

void SimpleHealthBar::Start()
{
    // Taken once, before SetValue shrinks the bar, so that later values do not build on one
    // another.
    fullScaleX = bar->get_transform()->get_localScale().x;
    lookTarget = NuvraEngine::GameObject::Find(Nuvra::Vorpex::NewString(Names::kCameraObject));
    if (NuvraEngine::Renderer* renderer = BarRenderer(bar); Object::op_Implicit(renderer))
        renderer->get_material()->set_color(Color(0.0f, 1.0f, 0.0f, 1.0f));
}

void SimpleHealthBar::FaceTarget()
{
    // Without a camera object the bar keeps its last rotation.
    if (Object::op_Implicit(lookTarget))
        get_transform()->LookAt(lookTarget->get_transform()->get_position(), Vector3(0.0f, 1.0f, 0.0f));
}

void SimpleHealthBar::SetValue(float value)
{
    NuvraEngine::Renderer* renderer = BarRenderer(bar);
    if (!Object::op_Implicit(renderer))
        return;
    NuvraEngine::Transform* transform = bar->get_transform();
    const Vector3 scale = transform->get_localScale();
    // NaN is not above 0: it shows as an empty bar.
    const float x = value > 0.0f ? fullScaleX * value : 0.0f;
    transform->set_localScale(Vector3(x, scale.y, scale.z));
    // A bar authored at zero width has no ratio: it keeps its colour.
    if (fullScaleX == 0.0f)
        return;
    const float ratio = transform->get_localScale().x / fullScaleX;
    NuvraEngine::Material* material = renderer->get_material();
    // With yellowBelow at 0.5 and redBelow at 0.25, a ratio of 0.3 turns the bar yellow and 0.2
    // turns it red. At 0.5 or more no colour is written, so the previous one stays.
    if (ratio < yellowBelow && ratio > redBelow)
        material->set_color(Color(1.0f, 0.92156863f, 0.015686275f, 1.0f));
    if (ratio < redBelow)
        material->set_color(Color(1.0f, 0.0f, 0.0f, 1.0f));
}

void SimpleHealthBar::DestroySelf()
{
    Object::Destroy(get_gameObject());
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SimpleHealthBar, "Game", "SimpleHealthBar", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(bar, kFieldPublic)
    VORPEX_FIELD(yellowBelow, kFieldPublic)
    VORPEX_FIELD(redBelow, kFieldPublic)
    VORPEX_FIELD(lookTarget, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(fullScaleX, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(FaceTarget)
    VORPEX_METHOD(SetValue)
    VORPEX_METHOD(DestroySelf)
VORPEX_END_CLASS()
