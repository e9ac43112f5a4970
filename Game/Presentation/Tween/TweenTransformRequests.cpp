// The requests of the transform kinds: move, scale, rotate, look, shake and
// punch, their positional forms, and the presentation seam the game's
// `Tween` facade reaches them through.

#include "Game/Presentation/Tween/TweenArgRead.h"
#include "Game/Presentation/Tween/TweenEngine.h"
#include "Game/Presentation/Tween/TweenTransformRead.h"

#include "Game/Presentation/GameAudioManager.h"
#include "Game/Presentation/Tween.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using namespace TweenArgRead;
using namespace TweenTransformRead;
using NuvraEngine::GameObject;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;

// Punches follow the raw progress; their requests mark the easing as none
// of the curves.
constexpr int32_t kPunchEaseKind = 32;

// Last step of the requests here. The kind and variant are written after the caller's entries, so
// a value the caller put under either key is replaced. The From requests also come through here
// with the To variant: by then they have placed the object at its start and stored the earlier
// value as the goal.
void Queue(GameObject* target, Hashtable* args, const char* kind, const char* variant)
{
    args->SetText(TweenArgKey::Kind, NewString(kind));
    args->SetText(TweenArgKey::Variant, NewString(variant));
    TweenEngine::Launch(target, args);
}

// Builds the same kind of table a caller could hand in, so the positional forms share one path
// with the table forms. The key decides how the value is used later: Position, Scale, Rotation and
// LookTarget name a goal, Amount names an offset, factor or amplitude. The time is passed on
// without a range check.
Hashtable* Positional(const char* key, Vector3 value, float time)
{
    Hashtable* table = Hashtable::New(2);
    table->SetText(key, NuvraEngine::Box(value));
    table->SetText(TweenArgKey::Duration, NuvraEngine::BoxFloat(time));
    return table;
}

// A Transform goal becomes values: the tween does not follow a goal that
// moves on.
void Snapshot(Hashtable* args, const char* key, bool withScale)
{
    const int32_t index = args->IndexOfText(key);
    if (index < 0)
        return;
    // A boxed Vector3 is already a value, so it stays as it is and nothing is added to the table.
    Transform* goal = ExactReference<Transform>(args->ValueAt(index));
    if (goal == nullptr)
        return;
    const Vector3 position = goal->get_position();
    const Vector3 angles = goal->get_eulerAngles();
    const Vector3 scale = goal->get_localScale();
    // The values go under their own keys, whichever key was asked for. A Transform given under
    // Position is thereby replaced by its world position, one given under Rotation by its world
    // angles and one given under Scale by its local scale.
    args->SetText(TweenArgKey::Position, NuvraEngine::Box(position));
    args->SetText(TweenArgKey::Rotation, NuvraEngine::Box(angles));
    if (withScale)
        args->SetText(TweenArgKey::Scale, NuvraEngine::Box(scale));
}

// Tells whether a From request works in local or world space. The caller must use one answer for
// both reading the prior value and writing the start, otherwise a local value would be written as
// a world one. An absent entry takes the library default.
bool LocalFlag(Hashtable* args)
{
    const int32_t index = args->IndexOfText(TweenArgKey::IsLocal);
    return index >= 0 ? Unbox<bool>(args->ValueAt(index)) : TweenDefaults::isLocal;
}

// The start value of a from-request: the goal entry (a Transform read by
// `read`, a Vector3, anything else the prior value), else the prior value
// with each x, y, z entry replacing a component.
// The start value of a from-request: the goal entry (a Transform as
// `what` reads it, a Vector3, anything else the prior value), else the prior
// value with each x, y, z entry replacing a component.
Vector3 StartValue(Hashtable* args, const char* key, Vector3 prior, GoalOf what)
{
    Vector3 start = prior;
    // A goal entry that is present ends the search, even when its type is one ReadGoal cannot use;
    // the x, y, z entries are then not looked at.
    if (ReadGoal(args, key, what, start))
        return start;
    const char* const keys[3] = {TweenArgKey::X, TweenArgKey::Y, TweenArgKey::Z};
    float* components[3] = {&start.x, &start.y, &start.z};
    for (int32_t axis = 0; axis < 3; ++axis)
    {
        const int32_t at = args->IndexOfText(keys[axis]);
        // Components without an entry keep the prior value: a prior of (1, 2, 3) with only a y
        // entry of 5 gives (1, 5, 3).
        if (at >= 0)
            *components[axis] = Unbox<float>(args->ValueAt(at));
    }
    return start;
}

// The From requests change the transform before they launch, so a null target has to raise here,
// ahead of the first read.
Transform* TransformOf(GameObject* target)
{
    if (target == nullptr)
        RaiseNullReference();
    return target->get_transform();
}

void SetPosition(Transform* transform, bool local, Vector3 value)
{
    if (local)
        transform->set_localPosition(value);
    else
        transform->set_position(value);
}

// The tween library behind the game's `Tween` facade.
class TweenPresentationServices final : public PresentationServices
{
public:
    // Translates the facade's fixed argument object into the table form and then goes through the
    // ordinary MoveTo. Three entries are always set, and two more when there is a completion
    // message.
    void TweenMoveTo(GameObject* target, TweenArgs* args) override
    {
        if (args == nullptr)
            RaiseNullReference();
        Hashtable* table = Hashtable::New(5);
        // The number is cast without a range check, so the facade's ease numbering has to match
        // EaseKind.
        const EaseKind ease = static_cast<EaseKind>(args->easeType);
        table->SetText(TweenArgKey::EaseKind, Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<EaseKind>(), &ease));
        table->SetText(TweenArgKey::Duration, NuvraEngine::BoxFloat(args->time));
        table->SetText(TweenArgKey::Position, NuvraEngine::Box(args->position));
        // The completion target is stored only along with a message; a target without a message is
        // dropped.
        if (args->completionMessage != nullptr)
        {
            table->SetText(TweenArgKey::OnComplete, args->completionMessage);
            table->SetText(TweenArgKey::OnCompleteTarget, args->completionTarget);
        }
        TweenEngine::MoveTo(target, table);
    }
    void TweenStopAll(GameObject* target) override { TweenEngine::StopTweens(target); }
};

TweenPresentationServices s_TweenServices;
} // namespace

void TweenEngine::InstallServices()
{
    // The services object has static storage, so the pointer handed over stays valid after this
    // call returns.
    SetPresentationServices(&s_TweenServices);
}

// --- Move ----------------------------------------------------------------------------

void TweenEngine::MoveTo(GameObject* target, Hashtable* table)
{
    Hashtable* args = NormalizeArgs(table);
    Snapshot(args, TweenArgKey::Position, true);
    Queue(target, args, TweenKind::Move, TweenVariant::To);
}

void TweenEngine::MoveTo(GameObject* target, Vector3 position, float time)
{
    MoveTo(target, Positional(TweenArgKey::Position, position, time));
}

// Jumps the object to the start and tweens it back to where it was. An object at (0, 0, 0) moved
// from (5, 0, 0) is set to (5, 0, 0) at once, and its old position becomes the goal. The prior
// position must therefore be read before anything is written.
void TweenEngine::MoveFrom(GameObject* target, Hashtable* table)
{
    Hashtable* args = NormalizeArgs(table);
    Transform* transform = TransformOf(target);
    const bool local = LocalFlag(args);
    const int32_t pathIndex = args->IndexOfText(TweenArgKey::Path);
    if (pathIndex >= 0)
    {
        System::Object* entry = args->ValueAt(pathIndex);
        System::ArrayOf<Vector3>* points = nullptr;
        if (auto* given = ExactReference<System::ArrayOf<Vector3>>(entry))
        {
            // The points are copied, so the table does not keep the caller's array and later
            // changes to that array do not reach the tween.
            points = Nuvra::Vorpex::NewArray<Vector3>(given->GetLength());
            for (int32_t i = 0; i < given->GetLength(); ++i)
                (*points)[i] = (*given)[i];
        }
        else
        {
            points = PathPositions(AsReference<System::ArrayOf<Transform*>>(entry));
        }
        const int32_t n = points->GetLength();
        // With the local flag the points are local positions, so the last
        // one is compared with the local position.
        const Vector3 prior = local ? transform->get_localPosition() : transform->get_position();
        const Vector3 last = CheckedAt(points, n - 1);
        // The path has to finish where the object stood. Points A, B with the object at P become
        // A, B, P; a path that already ends at P is left alone, which avoids a doubled end point.
        if (last != prior)
        {
            System::ArrayOf<Vector3>* longer = Nuvra::Vorpex::NewArray<Vector3>(n + 1);
            for (int32_t i = 0; i < n; ++i)
                (*longer)[i] = (*points)[i];
            (*longer)[n] = prior;
            points = longer;
        }
        // This follows the reading of the prior position, which the write would otherwise
        // overwrite.
        SetPosition(transform, local, (*points)[0]);
        // The index found above is still good, because no entry has been added to the table since.
        args->SetValueAt(pathIndex, points);
    }
    else
    {
        const Vector3 prior = local ? transform->get_localPosition() : transform->get_position();
        const Vector3 start =
            StartValue(args, TweenArgKey::Position, prior, GoalOf::Position);
        SetPosition(transform, local, start);
        // SetupMoveTo prefers a Position entry to x, y, z entries. Storing the prior position here
        // makes it the goal and keeps the axis entries, which described the start, from being read
        // again as a goal.
        args->SetText(TweenArgKey::Position, NuvraEngine::Box(prior));
    }
    Queue(target, args, TweenKind::Move, TweenVariant::To);
}

void TweenEngine::MoveFrom(GameObject* target, Vector3 position, float time)
{
    MoveFrom(target, Positional(TweenArgKey::Position, position, time));
}

// The relative requests only launch: an amount can become a goal only once a start value is known,
// so nothing is read from the object or moved here.
void TweenEngine::MoveAdd(GameObject* target, Hashtable* table)
{
    Queue(target, NormalizeArgs(table), TweenKind::Move, TweenVariant::Add);
}

void TweenEngine::MoveAdd(GameObject* target, Vector3 amount, float time)
{
    MoveAdd(target, Positional(TweenArgKey::Amount, amount, time));
}

void TweenEngine::MoveBy(GameObject* target, Hashtable* table)
{
    Queue(target, NormalizeArgs(table), TweenKind::Move, TweenVariant::By);
}

void TweenEngine::MoveBy(GameObject* target, Vector3 amount, float time)
{
    MoveBy(target, Positional(TweenArgKey::Amount, amount, time));
}

// Sends a zero offset with a zero duration through the whole request path, so the goal equals the
// start and the object stays in place.
void TweenEngine::PrimeObject(GameObject* target)
{
    MoveBy(target, Vector3(0.0f, 0.0f, 0.0f), 0.0f);
}

// --- Scale ----------------------------------------------------------------------------

void TweenEngine::ScaleTo(GameObject* target, Hashtable* table)
{
    Hashtable* args = NormalizeArgs(table);
    Snapshot(args, TweenArgKey::Scale, true);
    Queue(target, args, TweenKind::Scale, TweenVariant::To);
}

void TweenEngine::ScaleTo(GameObject* target, Vector3 scale, float time)
{
    ScaleTo(target, Positional(TweenArgKey::Scale, scale, time));
}

void TweenEngine::ScaleFrom(GameObject* target, Hashtable* table)
{
    Hashtable* args = NormalizeArgs(table);
    Transform* transform = TransformOf(target);
    const Vector3 prior = transform->get_localScale();
    // The prior scale is already saved, so it can be overwritten. With a scale of 1 and a scale
    // entry of 3 on an axis, the object jumps to 3 and tweens back to 1.
    transform->set_localScale(
        StartValue(args, TweenArgKey::Scale, prior, GoalOf::Scale));
    // Present from here on, this entry takes precedence over x, y, z entries in SetupScaleTo, so
    // the start's axis values are not taken for the goal.
    args->SetText(TweenArgKey::Scale, NuvraEngine::Box(prior));
    Queue(target, args, TweenKind::Scale, TweenVariant::To);
}

void TweenEngine::ScaleFrom(GameObject* target, Vector3 scale, float time)
{
    ScaleFrom(target, Positional(TweenArgKey::Scale, scale, time));
}

void TweenEngine::ScaleAdd(GameObject* target, Hashtable* table)
{
    Queue(target, NormalizeArgs(table), TweenKind::Scale, TweenVariant::Add);
}

void TweenEngine::ScaleAdd(GameObject* target, Vector3 amount, float time)
{
    ScaleAdd(target, Positional(TweenArgKey::Amount, amount, time));
}

// The amount is a factor here and a summand in ScaleAdd: on an axis with scale 2, an amount of 3
// leads to 6 with By and to 5 with Add.
void TweenEngine::ScaleBy(GameObject* target, Hashtable* table)
{
    Queue(target, NormalizeArgs(table), TweenKind::Scale, TweenVariant::By);
}

void TweenEngine::ScaleBy(GameObject* target, Vector3 amount, float time)
{
    ScaleBy(target, Positional(TweenArgKey::Amount, amount, time));
}

// --- Rotate ------------------------------------------------------------------------------

void TweenEngine::RotateTo(GameObject* target, Hashtable* table)
{
    Hashtable* args = NormalizeArgs(table);
    Snapshot(args, TweenArgKey::Rotation, true);
    Queue(target, args, TweenKind::Rotate, TweenVariant::To);
}

void TweenEngine::RotateTo(GameObject* target, Vector3 rotation, float time)
{
    RotateTo(target, Positional(TweenArgKey::Rotation, rotation, time));
}

void TweenEngine::RotateFrom(GameObject* target, Hashtable* table)
{
    Hashtable* args = NormalizeArgs(table);
    Transform* transform = TransformOf(target);
    const bool local = LocalFlag(args);
    // Read in the same space the start is written in below, so that axes without an entry keep
    // their present angle.
    const Vector3 prior = local ? transform->get_localEulerAngles() : transform->get_eulerAngles();
    const Vector3 start =
        StartValue(args, TweenArgKey::Rotation, prior, GoalOf::Angles);
    if (local)
        transform->set_localEulerAngles(start);
    else
        transform->set_eulerAngles(start);
    // SetupRotateTo takes this entry as its goal and then goes the short way round, so the way
    // back may run through 0 degrees.
    args->SetText(TweenArgKey::Rotation, NuvraEngine::Box(prior));
    Queue(target, args, TweenKind::Rotate, TweenVariant::To);
}

void TweenEngine::RotateFrom(GameObject* target, Vector3 rotation, float time)
{
    RotateFrom(target, Positional(TweenArgKey::Rotation, rotation, time));
}

void TweenEngine::RotateAdd(GameObject* target, Hashtable* table)
{
    Queue(target, NormalizeArgs(table), TweenKind::Rotate, TweenVariant::Add);
}

void TweenEngine::RotateAdd(GameObject* target, Vector3 amount, float time)
{
    RotateAdd(target, Positional(TweenArgKey::Amount, amount, time));
}

// Amounts are whole turns here and degrees in RotateAdd: 0.5 means 180 degrees with By and half a
// degree with Add.
void TweenEngine::RotateBy(GameObject* target, Hashtable* table)
{
    Queue(target, NormalizeArgs(table), TweenKind::Rotate, TweenVariant::By);
}

void TweenEngine::RotateBy(GameObject* target, Vector3 amount, float time)
{
    RotateBy(target, Positional(TweenArgKey::Amount, amount, time));
}

// --- Look ------------------------------------------------------------------------------------

void TweenEngine::LookTo(GameObject* target, Hashtable* table)
{
    Hashtable* args = NormalizeArgs(table);
    // Only position and angles are added for a Transform look target; its scale has no part in a
    // look.
    Snapshot(args, TweenArgKey::LookTarget, false);
    Queue(target, args, TweenKind::Look, TweenVariant::To);
}

void TweenEngine::LookTo(GameObject* target, Vector3 lookTarget, float time)
{
    LookTo(target, Positional(TweenArgKey::LookTarget, lookTarget, time));
}

// Faces the look target at once and then turns back. What gets queued is a Rotate tween to the
// earlier angles, not a Look tween, so those angles must be read before FaceLookTarget turns the
// object.
void TweenEngine::LookFrom(GameObject* target, Hashtable* table)
{
    Hashtable* args = NormalizeArgs(table);
    Transform* transform = TransformOf(target);
    const Vector3 prior = transform->get_eulerAngles();
    // The up entry, when present, must be a Vector3.
    const int32_t upIndex = args->IndexOfText(TweenArgKey::Up);
    if (upIndex >= 0)
        Unbox<Vector3>(args->ValueAt(upIndex));
    const int32_t lookIndex = args->IndexOfText(TweenArgKey::LookTarget);
    // A missing look target raises at the request, unlike LookTo, where the builder logs an error
    // and discards the tween.
    if (lookIndex < 0)
        RaiseNullReference();
    FaceLookTarget(transform, args, lookIndex);
    // Axes that were not asked for go back to their prior angle. With prior (10, 20, 30), faced
    // angles (40, 50, 60) and the y axis named, the start is (10, 50, 30).
    transform->set_eulerAngles(KeepAxis(args, prior, transform->get_eulerAngles()));
    args->SetText(TweenArgKey::Rotation, NuvraEngine::Box(prior));
    Queue(target, args, TweenKind::Rotate, TweenVariant::To);
}

void TweenEngine::LookFrom(GameObject* target, Vector3 lookTarget, float time)
{
    LookFrom(target, Positional(TweenArgKey::LookTarget, lookTarget, time));
}

// --- Shake and punch ---------------------------------------------------------------------------

void TweenEngine::ShakePosition(GameObject* target, Hashtable* table)
{
    Queue(target, NormalizeArgs(table), TweenKind::Shake, TweenVariant::Position);
}

void TweenEngine::ShakePosition(GameObject* target, Vector3 amount, float time)
{
    ShakePosition(target, Positional(TweenArgKey::Amount, amount, time));
}

// The amount is added to the scale, not multiplied: with scale 1 and amount 0.2 the shake begins
// between 0.8 and 1.2 and narrows to 1.
void TweenEngine::ShakeScale(GameObject* target, Hashtable* table)
{
    Queue(target, NormalizeArgs(table), TweenKind::Shake, TweenVariant::Scale);
}

void TweenEngine::ShakeScale(GameObject* target, Vector3 amount, float time)
{
    ShakeScale(target, Positional(TweenArgKey::Amount, amount, time));
}

void TweenEngine::ShakeRotation(GameObject* target, Hashtable* table)
{
    Queue(target, NormalizeArgs(table), TweenKind::Shake, TweenVariant::Rotation);
}

void TweenEngine::ShakeRotation(GameObject* target, Vector3 amount, float time)
{
    ShakeRotation(target, Positional(TweenArgKey::Amount, amount, time));
}

namespace
{
// Shared by the three punches. The ease entry is written after the table is normalized, so a curve
// chosen by the caller is replaced; the punch steps read the raw progress and do not call the
// curve.
void QueuePunch(GameObject* target, Hashtable* table, const char* variant)
{
    Hashtable* args = TweenEngine::NormalizeArgs(table);
    const EaseKind ease = static_cast<EaseKind>(kPunchEaseKind);
    args->SetText(TweenArgKey::EaseKind, Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<EaseKind>(), &ease));
    Queue(target, args, TweenKind::Punch, variant);
}
} // namespace

void TweenEngine::PunchPosition(GameObject* target, Hashtable* table)
{
    QueuePunch(target, table, TweenVariant::Position);
}

void TweenEngine::PunchPosition(GameObject* target, Vector3 amount, float time)
{
    PunchPosition(target, Positional(TweenArgKey::Amount, amount, time));
}

void TweenEngine::PunchRotation(GameObject* target, Hashtable* table)
{
    QueuePunch(target, table, TweenVariant::Rotation);
}

void TweenEngine::PunchRotation(GameObject* target, Vector3 amount, float time)
{
    PunchRotation(target, Positional(TweenArgKey::Amount, amount, time));
}

void TweenEngine::PunchScale(GameObject* target, Hashtable* table)
{
    QueuePunch(target, table, TweenVariant::Scale);
}

// The amount is the size of a swing around the present scale, not a goal, and the scale is back at
// its start when progress reaches 1.
void TweenEngine::PunchScale(GameObject* target, Vector3 amount, float time)
{
    PunchScale(target, Positional(TweenArgKey::Amount, amount, time));
}
} // namespace Game
