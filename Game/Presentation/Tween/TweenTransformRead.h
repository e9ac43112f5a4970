#pragma once
// Reading the transform kinds' goal entries, shared by their builders, the
// requests and the one-frame steps: a goal that may be a Transform or a
// Vector3, the facing turn toward a look target, and the axis restriction
// of a turn.

#include "Game/Presentation/Tween/TweenArgRead.h"
#include "Game/Presentation/Tween/TweenVocabulary.h"

#include "ScriptingAPI/Core/Transform.h"

namespace Game::TweenTransformRead
{
enum class GoalOf
{
    Position,
    Angles,
    Scale,
};

// A Transform gives its world position, world Euler angles or local scale,
// a Vector3 itself; another value leaves the goal. True when the entry is
// present.
inline bool ReadGoal(System::Collections::Hashtable* args, const char* key, GoalOf what, NuvraEngine::Vector3& goal)
{
    const int32_t index = args->IndexOfText(key);
    if (index < 0)
        return false;
    System::Object* value = args->ValueAt(index);
    if (NuvraEngine::Transform* transform = TweenArgRead::ExactReference<NuvraEngine::Transform>(value))
    {
        goal = what == GoalOf::Position ? transform->get_position()
               : what == GoalOf::Angles ? transform->get_eulerAngles()
                                        : transform->get_localScale();
    }
    else if (TweenArgRead::IsBoxed<NuvraEngine::Vector3>(value))
    {
        goal = TweenArgRead::Unbox<NuvraEngine::Vector3>(value);
    }
    return true;
}

// Turns the transform to face the look target at the entry's index, with
// the table's up vector when it holds one (else the default up).
inline void FaceLookTarget(NuvraEngine::Transform* transform, System::Collections::Hashtable* args, int32_t lookIndex)
{
    const int32_t upIndex = args->IndexOfText(TweenArgKey::Up);
    const NuvraEngine::Vector3 up = upIndex >= 0 && TweenArgRead::IsBoxed<NuvraEngine::Vector3>(args->ValueAt(upIndex))
                                        ? TweenArgRead::Unbox<NuvraEngine::Vector3>(args->ValueAt(upIndex))
                                        : TweenDefaults::up();
    System::Object* look = args->ValueAt(lookIndex);
    if (NuvraEngine::Transform* goal = TweenArgRead::ExactReference<NuvraEngine::Transform>(look))
    {
        // A look target whose object is gone turns nothing.
        if (NuvraEngine::Object::op_Implicit(goal))
            transform->LookAt(goal, up);
    }
    else if (TweenArgRead::IsBoxed<NuvraEngine::Vector3>(look))
    {
        transform->LookAt(TweenArgRead::Unbox<NuvraEngine::Vector3>(look), up);
    }
}

// The turned angles with only the axis the table's axis entry names taken
// from them, the others from the start; no axis entry or another text keeps
// the whole turn.
inline NuvraEngine::Vector3 KeepAxis(System::Collections::Hashtable* args, NuvraEngine::Vector3 start,
                                     NuvraEngine::Vector3 turned)
{
    const int32_t axisIndex = args->IndexOfText(TweenArgKey::Axis);
    if (axisIndex < 0)
        return turned;
    System::String* axis = TweenArgRead::Text(args->ValueAt(axisIndex));
    if (Nuvra::Vorpex::TextEquals(axis, TweenArgKey::X))
        return NuvraEngine::Vector3(turned.x, start.y, start.z);
    if (Nuvra::Vorpex::TextEquals(axis, TweenArgKey::Y))
        return NuvraEngine::Vector3(start.x, turned.y, start.z);
    if (Nuvra::Vorpex::TextEquals(axis, TweenArgKey::Z))
        return NuvraEngine::Vector3(start.x, start.y, turned.z);
    return turned;
}
} // namespace Game::TweenTransformRead
