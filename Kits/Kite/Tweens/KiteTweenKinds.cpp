/*
 * Tween kinds that differ in what they write: each OnUpdate blends its own from and to by the
 * factor it is given and sets the result on the transform, or on a rect or widget found on the
 * same object. The blending helpers at the top are shared by all of them. The constructors give
 * some kinds a neutral start where from equals to, so the value holds still until one end is
 * changed.
 */
#include "Kits/Kite/Tweens/KiteTweenKinds.h"

#include "Kits/Kite/ToolkitRect.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>

namespace Kite
{
namespace
{
using NuvraEngine::Color;
using NuvraEngine::Vector3;

float Between(float from, float to, float value)
{
    return from + (to - from) * value;
}

Vector3 Between(Vector3 from, Vector3 to, float value)
{
    return Vector3(Between(from.x, to.x, value), Between(from.y, to.y, value), Between(from.z, to.z, value));
}

// Rounds to the nearest unit, halves away from zero: 0 to 5 at 0.5 is 2.5 and gives 3, where a
// plain cast would give 2.
int32_t RoundedBetween(int32_t from, int32_t to, float value)
{
    return static_cast<int32_t>(std::lround(Between(static_cast<float>(from), static_cast<float>(to), value)));
}

// Folds a destroyed component, whose pointer may still be non-null, into null, so callers need one
// test.
template <class T>
T* Live(T* component)
{
    return component != nullptr && NuvraEngine::Object::op_Implicit(component) ? component : nullptr;
}
} // namespace

void KiteTweenPosition::OnUpdate(float value, bool)
{
    get_transform()->set_localPosition(Between(from, to, value));
}

void KiteTweenRotation::OnUpdate(float value, bool)
{
    // The angles are blended per axis before the quaternion is made, so 0 to 360 is a full turn,
    // and 350 to 10 passes through 180 instead of taking the short way.
    get_transform()->set_localRotation(NuvraEngine::Quaternion::Euler(Between(from, to, value)));
}

void KiteTweenScale::ManagedConstructor()
{
    KiteTweener::ManagedConstructor();
    // A zero scale would collapse the object, so both ends start at one.
    from = Vector3(1.0f, 1.0f, 1.0f);
    to = Vector3(1.0f, 1.0f, 1.0f);
}

void KiteTweenScale::OnUpdate(float value, bool)
{
    get_transform()->set_localScale(Between(from, to, value));
}

void KiteTweenAlpha::ManagedConstructor()
{
    KiteTweener::ManagedConstructor();
    from = 1.0f;
    to = 1.0f;
}

void KiteTweenAlpha::OnUpdate(float value, bool)
{
    // Looked up on each update as the base type, so any ToolkitRect will do, widgets included;
    // without one the update does nothing.
    if (ToolkitRect* rect = Live(GetComponent<ToolkitRect>()))
        rect->set_Alpha(Between(from, to, value));
}

void KiteTweenColor::ManagedConstructor()
{
    KiteTweener::ManagedConstructor();
    from = Color::get_white();
    to = Color::get_white();
}

void KiteTweenColor::OnUpdate(float value, bool)
{
    // Alpha is blended along with the colour channels, so this also replaces the widget's own
    // alpha.
    if (ToolkitWidget* widget = Live(GetComponent<ToolkitWidget>()))
        widget->set_Color(Color(Between(from.r, to.r, value), Between(from.g, to.g, value),
                                Between(from.b, to.b, value), Between(from.a, to.a, value)));
}

void KiteTweenWidth::ManagedConstructor()
{
    KiteTweener::ManagedConstructor();
    from = 100;
    to = 100;
}

void KiteTweenWidth::OnUpdate(float value, bool)
{
    if (ToolkitWidget* widget = Live(GetComponent<ToolkitWidget>()))
        widget->set_Width(RoundedBetween(from, to, value));
}

void KiteTweenHeight::ManagedConstructor()
{
    KiteTweener::ManagedConstructor();
    from = 100;
    to = 100;
}

void KiteTweenHeight::OnUpdate(float value, bool)
{
    if (ToolkitWidget* widget = Live(GetComponent<ToolkitWidget>()))
        widget->set_Height(RoundedBetween(from, to, value));
}
} // namespace Kite

// from and to are registered per kind because their type differs: vector, float, colour or
// integer.
#define KITE_TWEEN_KIND(Cpp, Name)                                                                                   \
    VORPEX_BEGIN_CLASS(Kite::Cpp, "Kite", Name, NuvraEngine::kGameScriptImageName, kTypeAttributePublic)           \
        VORPEX_FIELD(from, kFieldPublic)                                                                             \
        VORPEX_FIELD(to, kFieldPublic)                                                                               \
    VORPEX_END_CLASS()

KITE_TWEEN_KIND(KiteTweenPosition, "KiteTweenPosition")
KITE_TWEEN_KIND(KiteTweenRotation, "KiteTweenRotation")
KITE_TWEEN_KIND(KiteTweenScale, "KiteTweenScale")
KITE_TWEEN_KIND(KiteTweenAlpha, "KiteTweenAlpha")
KITE_TWEEN_KIND(KiteTweenColor, "KiteTweenColor")
KITE_TWEEN_KIND(KiteTweenWidth, "KiteTweenWidth")
KITE_TWEEN_KIND(KiteTweenHeight, "KiteTweenHeight")
