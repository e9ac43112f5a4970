// The transform kinds' builders and steps: moves to a point, along a path
// and by an amount, scales, looks, rotations, shakes and punches, with the
// hand-over of a step's result to the object's body.

#include "Game/Presentation/Tween/TweenArgRead.h"
#include "Game/Presentation/Tween/TweenEngine.h"
#include "Game/Presentation/Tween/TweenTransformRead.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <cmath>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using namespace TweenArgRead;
using namespace TweenTransformRead;
using NuvraEngine::Quaternion;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;

// What the x, y, z entries do to a goal.
enum AxisRule : int32_t
{
    // Replaces the component, for goals given directly.
    kAxisSet = 0,
    // Scales the component, for goals that are a factor of the start.
    kAxisMultiply = 1,
    // Adds to the component, for goals that are an offset from the start.
    kAxisAdd = 2,
};

// An absent entry counts as false, with no library default consulted.
bool ReadFlag(Hashtable* args, const char* key)
{
    const int32_t index = args->IndexOfText(key);
    return index >= 0 && Unbox<bool>(args->ValueAt(index));
}

Vector3 Eased(EaseCurveFunction curve, Vector3 from, Vector3 to, float t)
{
    return Vector3(curve(from.x, to.x, t), curve(from.y, to.y, t), curve(from.z, to.z, t));
}

// Moves the goal by a full turn where that shortens the way, so that easing between the plain
// numbers turns the short way. From 350 to 10 gives 370, and from 10 to 350 gives -10. The result
// may therefore lie outside 0 to 360.
Vector3 ShortWay(Vector3 from, Vector3 to)
{
    return Vector3(TweenEngine::AngleLerp(from.x, to.x, 1.0f), TweenEngine::AngleLerp(from.y, to.y, 1.0f),
                   TweenEngine::AngleLerp(from.z, to.z, 1.0f));
}

// PunchCurve is called with a positive amplitude; a negative one mirrors the result, so the first
// swing goes in the direction of the sign. A zero axis stays still.
float PunchAxis(float amplitude, float t)
{
    if (amplitude > 0.0f)
        return TweenEngine::PunchCurve(amplitude, t);
    if (amplitude < 0.0f)
        return -TweenEngine::PunchCurve(-amplitude, t);
    return 0.0f;
}

Vector3 PunchOffset(Vector3 amplitude, float t)
{
    return Vector3(PunchAxis(amplitude.x, t), PunchAxis(amplitude.y, t), PunchAxis(amplitude.z, t));
}

// A fresh draw per axis within the amplitude shrunk by f.
Vector3 ShakeOffset(Vector3 amplitude, float f)
{
    // Named locals fix the order of the draws as x, y, z; as constructor arguments they could be
    // evaluated in any order, which would change the result for a given random sequence. An
    // amplitude of 2 with f at 0.25 draws between -0.5 and 0.5.
    const float x = NuvraEngine::Random::Range(-amplitude.x * f, amplitude.x * f);
    const float y = NuvraEngine::Random::Range(-amplitude.y * f, amplitude.y * f);
    const float z = NuvraEngine::Random::Range(-amplitude.z * f, amplitude.z * f);
    return Vector3(x, y, z);
}

System::ArrayOf<Vector3>* NewVectors(int32_t count)
{
    return Nuvra::Vorpex::NewArray<Vector3>(count);
}

NuvraEngine::Space SpaceOf(int32_t space)
{
    return static_cast<NuvraEngine::Space>(space);
}
} // namespace

// --- Shared operations ---------------------------------------------------------

float TweenEngine::AngleLerp(float start, float end, float value)
{
    const float d = end - start;
    if (d < -180.0f)
        return start + (360.0f - start + end) * value;
    if (d > 180.0f)
        return start - (360.0f - end + start) * value;
    return start + d * value;
}

// A sine with a period of 0.3 under a decay that halves with every tenth of the time. For
// amplitude 10, t = 0.075 is a quarter period, giving 10 * 2^-0.75, about 5.95.
float TweenEngine::PunchCurve(float amplitude, float t)
{
    // At t = 1 the formula still gives a small value, about 0.0008 of the amplitude. The explicit
    // zero lets a punch end exactly where it began.
    if (t == 0.0f || t == 1.0f)
        return 0.0f;
    return amplitude * std::pow(2.0f, -10.0f * t) * std::sin(t * 6.2831855f / 0.3f);
}

// Only a body takes the step's result, so only a tween of an object with one
// reads the transform around its step.
void TweenEngine::BeginMoveHandOver()
{
    if (usesPhysics)
        positionBeforeStep = get_transform()->get_position();
}

void TweenEngine::EndMoveHandOver()
{
    if (!usesPhysics)
        return;
    Transform* transform = get_transform();
    // The result must be read before the transform is put back. The step's move is undone on the
    // transform and handed to the body, which then makes the move itself.
    positionAfterStep = transform->get_position();
    transform->set_position(positionBeforeStep);
    GetComponent<NuvraEngine::Rigidbody>()->MovePosition(positionAfterStep);
}

// Uses the same two fields as the move hand-over, here holding Euler angles. A step may therefore
// use one of the two pairs, not both nested.
void TweenEngine::BeginRotationHandOver()
{
    if (usesPhysics)
        positionBeforeStep = get_transform()->get_eulerAngles();
}

void TweenEngine::EndRotationHandOver()
{
    if (!usesPhysics)
        return;
    Transform* transform = get_transform();
    // Same order as for moves: read the result, restore the transform, then give the body the new
    // rotation.
    positionAfterStep = transform->get_eulerAngles();
    transform->set_eulerAngles(positionBeforeStep);
    GetComponent<NuvraEngine::Rigidbody>()->MoveRotation(Quaternion::Euler(positionAfterStep));
}

// Applies the x, y, z entries to a value the caller has already filled; an axis without an entry
// keeps what it held. For (1, 2, 3) and a y entry of 4, set gives (1, 4, 3), multiply (1, 8, 3)
// and add (1, 6, 3).
void TweenEngine::AxisEntries(Vector3& value, int32_t how)
{
    const char* const keys[3] = {TweenArgKey::X, TweenArgKey::Y, TweenArgKey::Z};
    float* components[3] = {&value.x, &value.y, &value.z};
    for (int32_t axis = 0; axis < 3; ++axis)
    {
        const int32_t index = arguments->IndexOfText(keys[axis]);
        if (index < 0)
            continue;
        const float entry = Unbox<float>(arguments->ValueAt(index));
        if (how == kAxisSet)
            *components[axis] = entry;
        else if (how == kAxisMultiply)
            *components[axis] *= entry;
        else
            *components[axis] += entry;
    }
}

// Fills slot 1 for the shakes and punches, so vectorTargets must be allocated first. Starting from
// zero makes an axis without an entry stay still.
void TweenEngine::ReadAmplitude()
{
    Vector3& amplitude = (*vectorTargets)[1];
    amplitude = Vector3(0.0f, 0.0f, 0.0f);
    const int32_t index = arguments->IndexOfText(TweenArgKey::Amount);
    if (index >= 0)
        amplitude = Unbox<Vector3>(arguments->ValueAt(index));
    else
        AxisEntries(amplitude, kAxisSet);
}

// --- Moves ---------------------------------------------------------------------------

void TweenEngine::SetupMoveTo()
{
    vectorTargets = NewVectors(3);
    auto& v = *vectorTargets;
    Transform* transform = get_transform();
    // Slot 0 is the start, slot 1 the goal and slot 2 the current value. The goal begins as a copy
    // of the start, so with only some axis entries the other axes do not move.
    v[0] = v[1] = isLocal ? transform->get_localPosition() : transform->get_position();
    if (!ReadGoal(arguments, TweenArgKey::Position, GoalOf::Position, v[1]))
        AxisEntries(v[1], kAxisSet);
    if (ReadFlag(arguments, TweenArgKey::OrientToPath))
        arguments->SetText(TweenArgKey::LookTarget, NuvraEngine::Box(v[1]));
    // The distance is meaningful only once the goal is final, so this stays after the goal has
    // been read.
    if (arguments->ContainsText(TweenArgKey::Speed))
        SetDurationFromSpeed(Vector3::Distance(v[0], v[1]));
}

void TweenEngine::UpdateMoveTo()
{
    BeginMoveHandOver();
    auto& v = *vectorTargets;
    Transform* transform = get_transform();
    v[2] = Eased(easeCurve, v[0], v[1], progress);
    // At the end the goal itself is used, not the curve's result, so rounding in the curve cannot
    // leave the object slightly off.
    const Vector3 at = progress == 1.0f ? v[1] : v[2];
    if (isLocal)
        transform->set_localPosition(at);
    else
        transform->set_position(at);
    EndMoveHandOver();
}

void TweenEngine::SetupMovePath()
{
    System::Object* entry = arguments->GetText(TweenArgKey::Path);
    System::ArrayOf<Vector3>* points = nullptr;
    // The points are copied here as well, so the caller's array is not used as the tween's own
    // data.
    if (auto* given = ExactReference<System::ArrayOf<Vector3>>(entry))
    {
        points = NewVectors(given->GetLength());
        for (int32_t i = 0; i < given->GetLength(); ++i)
            (*points)[i] = (*given)[i];
    }
    else
    {
        points = PathPositions(AsReference<System::ArrayOf<Transform*>>(entry));
    }
    const int32_t n = points->GetLength();
    // A single point gives no direction to travel in. Clearing applyStep before the discard leaves
    // no step that could run without a spline.
    if (n == 1)
    {
        NuvraEngine::Debug::LogError(NewString("Tween Error: a path needs at least two points."));
        applyStep = nullptr;
        Discard();
        return;
    }
    // An empty path has to leave before the first point is read below.
    if (n == 0)
    {
        applyStep = nullptr;
        return;
    }
    const Vector3 position = get_transform()->get_position();
    const int32_t fromCurrentIndex = arguments->IndexOfText(TweenArgKey::FromCurrent);
    // Starting from the current position is the default; only an explicit false turns it off.
    const bool fromCurrent = fromCurrentIndex < 0 || Unbox<bool>(arguments->ValueAt(fromCurrentIndex));
    // The current position is put in front only when it differs from the first point. The
    // comparison is on squared length, so a gap below about 0.00001 units counts as being there
    // already, which avoids two coinciding points at the start.
    const bool prepend = (position - (*points)[0]).get_sqrMagnitude() >= 9.9999994e-11f && fromCurrent;
    // The curve needs one extra control point beyond each end. Two points with the current
    // position in front give five slots: end control, position, first point, second point, end
    // control. Without it there are four.
    System::ArrayOf<Vector3>* control = NewVectors(prepend ? n + 3 : n + 2);
    auto& c = *control;
    const int32_t first = prepend ? 2 : 1;
    if (prepend)
        c[1] = position;
    for (int32_t i = 0; i < n; ++i)
        c[first + i] = (*points)[i];
    const int32_t last = control->GetLength() - 1;
    // The outer controls mirror the neighbouring segment: on an axis with c[1] = 0 and c[2] = 3,
    // c[0] becomes -3. At least two points are present by now, so c[2] and c[last - 2] are path
    // points and not unset controls.
    c[0] = c[1] + (c[1] - c[2]);
    c[last] = c[last - 1] + (c[last - 1] - c[last - 2]);
    if (c[1] == c[last - 1])
    {
        // Closed: the ends wrap around, so the curve leaves and re-enters
        // the start with one tangent.
        c[0] = c[last - 2];
        // For points A, B, C, A the controls become C, A, B, C, A, B.
        c[last] = c[2];
    }
    vectorTargets = control;
    pathSpline = TweenSpline::New(control);
    if (arguments->ContainsText(TweenArgKey::Speed))
        SetDurationFromSpeed(PathLength(control));
}

// Turns progress into a point on the spline built by SetupMovePath, which must have run first.
void TweenEngine::UpdateMovePath()
{
    BeginMoveHandOver();
    Transform* transform = get_transform();
    // Some easing curves overshoot their range; the clamp keeps the parameter within the path.
    const float t = NuvraEngine::Mathf::Clamp01(easeCurve(0.0f, 1.0f, progress));
    const Vector3 at = pathSpline->PointAt(t);
    if (isLocal)
        transform->set_localPosition(at);
    else
        transform->set_position(at);
    if (ReadFlag(arguments, TweenArgKey::OrientToPath))
    {
        const int32_t aheadIndex = arguments->IndexOfText(TweenArgKey::LookAhead);
        const float ahead = aheadIndex >= 0 ? Unbox<float>(arguments->ValueAt(aheadIndex)) : TweenDefaults::lookAhead;
        // The look point runs ahead on the same eased curve. With progress 0.98 and a look-ahead
        // of 0.05 the sum is cut to 1, so near the end the look point rests on the last point.
        // Only the table entry is refreshed here; this step does not turn the object.
        const float t2 = NuvraEngine::Mathf::Clamp01(easeCurve(0.0f, 1.0f, std::min(1.0f, progress + ahead)));
        arguments->SetText(TweenArgKey::LookTarget, NuvraEngine::Box(pathSpline->PointAt(t2)));
    }
    EndMoveHandOver();
}

void TweenEngine::SetupMoveBy()
{
    vectorTargets = NewVectors(6);
    auto& v = *vectorTargets;
    Transform* transform = get_transform();
    v[4] = transform->get_eulerAngles();
    // Slot 3 remembers the value applied last and starts equal to the start, so the first step
    // moves only by what the curve has gained. Slot 4 keeps the start angles for moves that also
    // look at something.
    v[0] = v[1] = v[3] = transform->get_position();
    const int32_t amount = arguments->IndexOfText(TweenArgKey::Amount);
    if (amount >= 0)
        v[1] = v[0] + Unbox<Vector3>(arguments->ValueAt(amount));
    else
        AxisEntries(v[1], kAxisAdd);
    if (ReadFlag(arguments, TweenArgKey::OrientToPath))
        arguments->SetText(TweenArgKey::LookTarget, NuvraEngine::Box(v[1]));
    if (arguments->ContainsText(TweenArgKey::Speed))
        SetDurationFromSpeed(Vector3::Distance(v[0], v[1]));
}

void TweenEngine::UpdateMoveBy()
{
    BeginMoveHandOver();
    auto& v = *vectorTargets;
    Transform* transform = get_transform();
    // A move in its own space keeps the orientation of the start while a
    // look target turns the object.
    const bool looks = arguments->ContainsText(TweenArgKey::LookTarget);
    Vector3 kept;
    if (looks)
    {
        kept = transform->get_eulerAngles();
        // Translate in the object's own space follows its present axes. Without going back to the
        // start angles, a turn toward the look target would bend the course.
        transform->set_eulerAngles(v[4]);
    }
    v[2] = Eased(easeCurve, v[0], v[1], progress);
    // Only the change since the last step is applied, so movement from elsewhere is kept. Eased
    // values of 0, 3 and 10 translate by 3 and then by 7.
    transform->Translate(v[2] - v[3], SpaceOf(space));
    v[3] = v[2];
    if (looks)
        transform->set_eulerAngles(kept);
    EndMoveHandOver();
}

// --- Scale -------------------------------------------------------------------------------

void TweenEngine::SetupScaleTo()
{
    vectorTargets = NewVectors(3);
    auto& v = *vectorTargets;
    v[0] = v[1] = get_transform()->get_localScale();
    if (!ReadGoal(arguments, TweenArgKey::Scale, GoalOf::Scale, v[1]))
        AxisEntries(v[1], kAxisSet);
    if (arguments->ContainsText(TweenArgKey::Speed))
        SetDurationFromSpeed(Vector3::Distance(v[0], v[1]));
}

void TweenEngine::SetupScaleBy()
{
    vectorTargets = NewVectors(3);
    auto& v = *vectorTargets;
    v[0] = v[1] = get_transform()->get_localScale();
    const int32_t amount = arguments->IndexOfText(TweenArgKey::Amount);
    // Multiplies axis by axis: scale (2, 2, 2) with amount (1, 3, 0.5) leads to (2, 6, 1). An axis
    // entry that is missing in the other branch leaves that axis unscaled.
    if (amount >= 0)
        v[1] = Vector3::Scale(v[1], Unbox<Vector3>(arguments->ValueAt(amount)));
    else
        AxisEntries(v[1], kAxisMultiply);
    if (arguments->ContainsText(TweenArgKey::Speed))
        SetDurationFromSpeed(Vector3::Distance(v[0], v[1]));
}

void TweenEngine::SetupScaleAdd()
{
    vectorTargets = NewVectors(3);
    auto& v = *vectorTargets;
    v[0] = v[1] = get_transform()->get_localScale();
    const int32_t amount = arguments->IndexOfText(TweenArgKey::Amount);
    if (amount >= 0)
        v[1] = v[1] + Unbox<Vector3>(arguments->ValueAt(amount));
    else
        AxisEntries(v[1], kAxisAdd);
    if (arguments->ContainsText(TweenArgKey::Speed))
        SetDurationFromSpeed(Vector3::Distance(v[0], v[1]));
}

// Relies on the layout the three scale setups share: start in slot 0, goal in slot 1. It writes
// the scale outright, so a change made to the scale between steps is overwritten.
void TweenEngine::UpdateScale()
{
    auto& v = *vectorTargets;
    v[2] = Eased(easeCurve, v[0], v[1], progress);
    get_transform()->set_localScale(progress == 1.0f ? v[1] : v[2]);
}

// --- Look ----------------------------------------------------------------------------------

void TweenEngine::SetupLookTo()
{
    vectorTargets = NewVectors(3);
    auto& v = *vectorTargets;
    Transform* transform = get_transform();
    v[0] = transform->get_eulerAngles();
    const int32_t lookIndex = arguments->IndexOfText(TweenArgKey::LookTarget);
    if (lookIndex < 0)
    {
        NuvraEngine::Debug::LogError(NewString("Tween Error: a look tween needs a look target."));
        applyStep = nullptr;
        Discard();
        return;
    }
    // The goal angles are found by really turning the object, reading them off and turning it
    // back, all before this setup returns. If the look target's object is gone nothing turns, and
    // the goal equals the start.
    FaceLookTarget(transform, arguments, lookIndex);
    v[1] = transform->get_eulerAngles();
    transform->set_eulerAngles(v[0]);
    v[1] = KeepAxis(arguments, v[0], v[1]);
    // Comes after the axis restriction and before the speed, so the distance is measured along the
    // short way. A restricted axis has no difference and stays put.
    v[1] = ShortWay(v[0], v[1]);
    if (arguments->ContainsText(TweenArgKey::Speed))
        SetDurationFromSpeed(Vector3::Distance(v[0], v[1]));
}

void TweenEngine::UpdateLookTo()
{
    auto& v = *vectorTargets;
    v[2] = Eased(easeCurve, v[0], v[1], progress);
    if (isLocal)
        get_transform()->set_localRotation(Quaternion::Euler(v[2]));
    else
        get_transform()->set_rotation(Quaternion::Euler(v[2]));
}

// --- Rotate --------------------------------------------------------------------------------

void TweenEngine::SetupRotateTo()
{
    vectorTargets = NewVectors(3);
    auto& v = *vectorTargets;
    Transform* transform = get_transform();
    v[0] = v[1] = isLocal ? transform->get_localEulerAngles() : transform->get_eulerAngles();
    if (!ReadGoal(arguments, TweenArgKey::Rotation, GoalOf::Angles, v[1]))
        AxisEntries(v[1], kAxisSet);
    // Without this, a turn from 350 to 10 would run back through 340 degrees, and a speed entry
    // would be measured over 340 and not 20.
    v[1] = ShortWay(v[0], v[1]);
    if (arguments->ContainsText(TweenArgKey::Speed))
        SetDurationFromSpeed(Vector3::Distance(v[0], v[1]));
}

void TweenEngine::UpdateRotateTo()
{
    BeginRotationHandOver();
    auto& v = *vectorTargets;
    v[2] = Eased(easeCurve, v[0], v[1], progress);
    // The exact goal is used at the end, as in UpdateMoveTo.
    const Quaternion rotation = Quaternion::Euler(progress == 1.0f ? v[1] : v[2]);
    if (isLocal)
        get_transform()->set_localRotation(rotation);
    else
        get_transform()->set_rotation(rotation);
    EndRotationHandOver();
}

void TweenEngine::SetupRotateAdd()
{
    vectorTargets = NewVectors(5);
    auto& v = *vectorTargets;
    v[0] = v[1] = v[3] = get_transform()->get_eulerAngles();
    const int32_t amount = arguments->IndexOfText(TweenArgKey::Amount);
    if (amount >= 0)
        v[1] = v[1] + Unbox<Vector3>(arguments->ValueAt(amount));
    else
        AxisEntries(v[1], kAxisAdd);
    if (arguments->ContainsText(TweenArgKey::Speed))
        SetDurationFromSpeed(Vector3::Distance(v[0], v[1]));
}

void TweenEngine::SetupRotateBy()
{
    vectorTargets = NewVectors(4);
    auto& v = *vectorTargets;
    v[0] = v[1] = v[3] = get_transform()->get_eulerAngles();
    const int32_t amount = arguments->IndexOfText(TweenArgKey::Amount);
    if (amount >= 0)
    {
        v[1] = v[1] + Unbox<Vector3>(arguments->ValueAt(amount)) * 360.0f;
    }
    else
    {
        // The entries are collected from zero, apart from the start angles, so that only the turns
        // are multiplied by 360. A y entry of 0.25 adds 90 degrees.
        Vector3 turns(0.0f, 0.0f, 0.0f);
        AxisEntries(turns, kAxisAdd);
        v[1] = v[1] + turns * 360.0f;
    }
    if (arguments->ContainsText(TweenArgKey::Speed))
        SetDurationFromSpeed(Vector3::Distance(v[0], v[1]));
}

void TweenEngine::UpdateRotateAdd()
{
    BeginRotationHandOver();
    auto& v = *vectorTargets;
    v[2] = Eased(easeCurve, v[0], v[1], progress);
    // Rotates by the difference to the last step, which slot 3 holds. Both relative setups fill
    // slots 0, 1 and 3 alike, so this step suits either one.
    get_transform()->Rotate(v[2] - v[3], SpaceOf(space));
    v[3] = v[2];
    EndRotationHandOver();
}

// --- Shake -----------------------------------------------------------------------------------

void TweenEngine::SetupShakePosition()
{
    vectorTargets = NewVectors(4);
    auto& v = *vectorTargets;
    Transform* transform = get_transform();
    // A local shake starts from the local position it writes back.
    v[0] = isLocal ? transform->get_localPosition() : transform->get_position();
    // Kept so the step can place the object with its start angles while a look target turns it.
    v[3] = transform->get_eulerAngles();
    ReadAmplitude();
}

void TweenEngine::SetupShakeScale()
{
    vectorTargets = NewVectors(3);
    (*vectorTargets)[0] = get_transform()->get_localScale();
    ReadAmplitude();
}

void TweenEngine::SetupShakeRotation()
{
    vectorTargets = NewVectors(3);
    (*vectorTargets)[0] = get_transform()->get_eulerAngles();
    ReadAmplitude();
}

void TweenEngine::UpdateShakePosition()
{
    BeginMoveHandOver();
    auto& v = *vectorTargets;
    Transform* transform = get_transform();
    const bool looks = arguments->ContainsText(TweenArgKey::LookTarget);
    Vector3 kept;
    if (looks)
    {
        kept = transform->get_eulerAngles();
        transform->set_eulerAngles(v[3]);
    }
    // The range shrinks as progress grows and is zero at 1. Since the offset is added to the
    // stored start and not to the present position, draws do not pile up and the object ends at
    // its start.
    v[2] = ShakeOffset(v[1], 1.0f - progress);
    if (isLocal)
        transform->set_localPosition(v[0] + v[2]);
    else
        transform->set_position(v[0] + v[2]);
    if (looks)
        transform->set_eulerAngles(kept);
    EndMoveHandOver();
}

void TweenEngine::UpdateShakeScale()
{
    auto& v = *vectorTargets;
    v[2] = ShakeOffset(v[1], 1.0f - progress);
    // Built from the stored start, so the last step restores the scale.
    get_transform()->set_localScale(v[0] + v[2]);
}

void TweenEngine::UpdateShakeRotation()
{
    BeginRotationHandOver();
    auto& v = *vectorTargets;
    Transform* transform = get_transform();
    // Going back to the start angles first keeps the random turns from adding up over the steps.
    transform->set_eulerAngles(v[0]);
    v[2] = ShakeOffset(v[1], 1.0f - progress);
    transform->Rotate(v[2], SpaceOf(space));
    EndRotationHandOver();
}

// --- Punch -----------------------------------------------------------------------------------

void TweenEngine::SetupPunchPosition()
{
    vectorTargets = NewVectors(5);
    auto& v = *vectorTargets;
    Transform* transform = get_transform();
    v[0] = transform->get_position();
    v[4] = transform->get_eulerAngles();
    // Slot 3, the offset applied last, is not filled by this setup; the first step counts on new
    // vectors being zero.
    ReadAmplitude();
}

void TweenEngine::SetupPunchRotation()
{
    vectorTargets = NewVectors(4);
    (*vectorTargets)[0] = get_transform()->get_eulerAngles();
    ReadAmplitude();
}

void TweenEngine::SetupPunchScale()
{
    vectorTargets = NewVectors(3);
    (*vectorTargets)[0] = get_transform()->get_localScale();
    ReadAmplitude();
}

void TweenEngine::UpdatePunchPosition()
{
    BeginMoveHandOver();
    auto& v = *vectorTargets;
    Transform* transform = get_transform();
    const bool looks = arguments->ContainsText(TweenArgKey::LookTarget);
    Vector3 kept;
    if (looks)
    {
        kept = transform->get_eulerAngles();
        transform->set_eulerAngles(v[4]);
    }
    v[2] = PunchOffset(v[1], progress);
    // Moves by the change in offset. The offset is zero at progress 1, so the differences applied
    // over the tween add up to zero, while other movement in the meantime is kept.
    transform->Translate(v[2] - v[3], SpaceOf(space));
    v[3] = v[2];
    if (looks)
        transform->set_eulerAngles(kept);
    EndMoveHandOver();
}

void TweenEngine::UpdatePunchRotation()
{
    BeginRotationHandOver();
    auto& v = *vectorTargets;
    v[2] = PunchOffset(v[1], progress);
    // Like the position punch, this turns by the change since the last step, with slot 3 starting
    // at zero.
    get_transform()->Rotate(v[2] - v[3], SpaceOf(space));
    v[3] = v[2];
    EndRotationHandOver();
}

void TweenEngine::UpdatePunchScale()
{
    auto& v = *vectorTargets;
    v[2] = PunchOffset(v[1], progress);
    // Unlike the other two punches this writes start plus offset outright, so at progress 1 the
    // scale equals the stored start.
    get_transform()->set_localScale(v[0] + v[2]);
}
} // namespace Game
