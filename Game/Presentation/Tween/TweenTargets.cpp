// Building a tween's targets by kind and variant, and the value kind's
// builders and steps. Each kind adds its rows to kTargetRows: the builder
// runs once when the tween begins, the step every frame and once more at
// the end of each pass.

#include "Game/Presentation/Tween/TweenArgRead.h"
#include "Game/Presentation/Tween/TweenEngine.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"

#include <cmath>
#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using namespace TweenArgRead;
using NuvraEngine::Color;
using NuvraEngine::Rect;
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;

// Whether a row asks for a path entry in the table.
enum class PathRule
{
    Any,
    WithPath,
    WithoutPath,
};

// One way to run a tween: the first three fields say when the row fits, and the last two name the
// member functions that build its targets and apply its progress.
struct TargetRow
{
    const char* m_Kind;
    // Null: any variant, or none.
    const char* m_Variant;
    // Matters only for moves to a goal, where a path entry decides between two builders with the
    // same kind and variant.
    PathRule m_Path;
    TweenEngine::StepFunction m_Build;
    TweenEngine::StepFunction m_Step;
};

// BuildTargets takes the first row that fits, so a row that overlaps an earlier one would have no
// effect. Several variants share a step where only the way to the end value differs: all three
// scale rows end in UpdateScale, and rotating by or adding an amount both use UpdateRotateAdd. A
// new kind or variant does nothing until it has a row here.
const TargetRow kTargetRows[] = {
    {TweenKind::Value, TweenVariant::Float, PathRule::Any, &TweenEngine::SetupValueFloat, &TweenEngine::UpdateValueFloat},
    {TweenKind::Value, TweenVariant::Vector2, PathRule::Any, &TweenEngine::SetupValueVector2,
     &TweenEngine::UpdateValueVector2},
    {TweenKind::Value, TweenVariant::Vector3, PathRule::Any, &TweenEngine::SetupValueVector3,
     &TweenEngine::UpdateValueVector3},
    {TweenKind::Value, TweenVariant::Color, PathRule::Any, &TweenEngine::SetupValueColor, &TweenEngine::UpdateValueColor},
    {TweenKind::Value, TweenVariant::Rect, PathRule::Any, &TweenEngine::SetupValueRect, &TweenEngine::UpdateValueRect},
    {TweenKind::Color, TweenVariant::To, PathRule::Any, &TweenEngine::SetupColorTo, &TweenEngine::UpdateColorTo},
    {TweenKind::Audio, TweenVariant::To, PathRule::Any, &TweenEngine::SetupAudioTo, &TweenEngine::UpdateAudioTo},
    {TweenKind::OneShotSound, nullptr, PathRule::Any, &TweenEngine::SetupOneShotSound,
     &TweenEngine::UpdateOneShotSound},
    {TweenKind::Move, TweenVariant::To, PathRule::WithPath, &TweenEngine::SetupMovePath, &TweenEngine::UpdateMovePath},
    {TweenKind::Move, TweenVariant::To, PathRule::WithoutPath, &TweenEngine::SetupMoveTo, &TweenEngine::UpdateMoveTo},
    {TweenKind::Move, TweenVariant::By, PathRule::Any, &TweenEngine::SetupMoveBy, &TweenEngine::UpdateMoveBy},
    {TweenKind::Move, TweenVariant::Add, PathRule::Any, &TweenEngine::SetupMoveBy, &TweenEngine::UpdateMoveBy},
    {TweenKind::Scale, TweenVariant::To, PathRule::Any, &TweenEngine::SetupScaleTo, &TweenEngine::UpdateScale},
    {TweenKind::Scale, TweenVariant::By, PathRule::Any, &TweenEngine::SetupScaleBy, &TweenEngine::UpdateScale},
    {TweenKind::Scale, TweenVariant::Add, PathRule::Any, &TweenEngine::SetupScaleAdd, &TweenEngine::UpdateScale},
    {TweenKind::Rotate, TweenVariant::To, PathRule::Any, &TweenEngine::SetupRotateTo, &TweenEngine::UpdateRotateTo},
    {TweenKind::Rotate, TweenVariant::Add, PathRule::Any, &TweenEngine::SetupRotateAdd, &TweenEngine::UpdateRotateAdd},
    {TweenKind::Rotate, TweenVariant::By, PathRule::Any, &TweenEngine::SetupRotateBy, &TweenEngine::UpdateRotateAdd},
    {TweenKind::Shake, TweenVariant::Position, PathRule::Any, &TweenEngine::SetupShakePosition,
     &TweenEngine::UpdateShakePosition},
    {TweenKind::Shake, TweenVariant::Scale, PathRule::Any, &TweenEngine::SetupShakeScale, &TweenEngine::UpdateShakeScale},
    {TweenKind::Shake, TweenVariant::Rotation, PathRule::Any, &TweenEngine::SetupShakeRotation,
     &TweenEngine::UpdateShakeRotation},
    {TweenKind::Punch, TweenVariant::Position, PathRule::Any, &TweenEngine::SetupPunchPosition,
     &TweenEngine::UpdatePunchPosition},
    {TweenKind::Punch, TweenVariant::Rotation, PathRule::Any, &TweenEngine::SetupPunchRotation,
     &TweenEngine::UpdatePunchRotation},
    {TweenKind::Punch, TweenVariant::Scale, PathRule::Any, &TweenEngine::SetupPunchScale, &TweenEngine::UpdatePunchScale},
    {TweenKind::Look, TweenVariant::To, PathRule::Any, &TweenEngine::SetupLookTo, &TweenEngine::UpdateLookTo},
};

template <class T>
System::ArrayOf<T>* NewTargets(int32_t count)
{
    return Nuvra::Vorpex::NewArray<T>(count);
}

float Eased(EaseCurveFunction curve, float from, float to, float t)
{
    return curve(from, to, t);
}
} // namespace

// Called from BeginTween on the first pass only, so the bound step and the targets serve all
// repetitions. A tween without a kind, or with one no row fits, gets no step bound here; StepTween
// and FinishTween allow for that by testing applyStep.
void TweenEngine::BuildTargets()
{
    if (kind == nullptr)
        return;
    const bool hasPath = arguments->ContainsText(TweenArgKey::Path);
    for (const TargetRow& row : kTargetRows)
    {
        if (!Nuvra::Vorpex::TextEquals(kind, row.m_Kind))
            continue;
        // A row without a variant skips this test, which lets a one-shot sound match whatever its
        // variant is.
        if (row.m_Variant != nullptr && !Nuvra::Vorpex::TextEquals(variant, row.m_Variant))
            continue;
        if ((row.m_Path == PathRule::WithPath && !hasPath) || (row.m_Path == PathRule::WithoutPath && hasPath))
            continue;
        // A builder that gives up (a one-point path, a look without a
        // target) unbinds the step again, so the tween changes nothing.
        applyStep = row.m_Step;
        (this->*row.m_Build)();
        return;
    }
}

// Turns a speed into a duration: a distance of 10 at speed 4 gives 2.5 seconds. The entry is
// unboxed as a float, so the table must have gone through the number conversion. Callers check
// first that the entry exists.
void TweenEngine::SetDurationFromSpeed(float distance)
{
    SetDurationFromRate(distance, Unbox<float>(arguments->GetText(TweenArgKey::Speed)), "speed");
}

// Accepts the quotient only if the rate is above zero and the result is finite. A rate of zero, a
// negative one and NaN all fail the first test, and a rate so small that the division overflows
// fails the second. An amount of 0 with a valid rate gives a duration of 0 without a warning.
void TweenEngine::SetDurationFromRate(float amount, float rate, const char* rateName)
{
    const float quotient = amount / rate;
    if (rate > 0.0f && std::isfinite(quotient))
    {
        duration = quotient;
        return;
    }
    // A tween that could never end would never leave the registry either.
    const std::string id(Nuvra::Vorpex::StringToUtf8(tweenId).c_str());
    // The name is optional; when it is empty, the message leaves out the brackets.
    const std::string name(Nuvra::Vorpex::StringToUtf8(tweenName).c_str());
    const std::string text = "Tween " + id + (name.empty() ? "" : " (" + name + ")") + ": " + rateName + " " +
                             std::to_string(rate) + " gives no duration; it ends on its next frame.";
    NuvraEngine::Debug::LogWarning(NewString(text.c_str()));
    // AdvanceProgress handles a zero duration without dividing and puts progress straight at the
    // end.
    duration = 0.0f;
}

// Slot 0 holds the start, slot 1 the end and slot 2 the eased value of the current frame; the
// other value builders use the same order. A speed entry overrides the duration: from 2 to 12 at
// speed 5 takes 2 seconds. The absolute difference keeps a falling value from giving a negative
// duration.
void TweenEngine::SetupValueFloat()
{
    floatTargets = NewTargets<float>(3);
    (*floatTargets)[0] = Unbox<float>(arguments->GetText(TweenArgKey::From));
    (*floatTargets)[1] = Unbox<float>(arguments->GetText(TweenArgKey::To));
    if (arguments->ContainsText(TweenArgKey::Speed))
        SetDurationFromSpeed(std::fabs((*floatTargets)[1] - (*floatTargets)[0]));
}

void TweenEngine::SetupValueVector2()
{
    vector2Targets = NewTargets<Vector2>(3);
    (*vector2Targets)[0] = Unbox<Vector2>(arguments->GetText(TweenArgKey::From));
    (*vector2Targets)[1] = Unbox<Vector2>(arguments->GetText(TweenArgKey::To));
    if (arguments->ContainsText(TweenArgKey::Speed))
    {
        const Vector2 from = (*vector2Targets)[0];
        const Vector2 to = (*vector2Targets)[1];
        // Both points get z = 0, so the three-dimensional distance equals the one in the plane.
        // From (0, 0) to (3, 4) it is 5, which takes 2.5 seconds at speed 2.
        SetDurationFromSpeed(Vector3::Distance(Vector3(from.x, from.y, 0.0f), Vector3(to.x, to.y, 0.0f)));
    }
}

// The speed applies to the straight distance between the points, not to each axis, so all three
// axes finish together.
void TweenEngine::SetupValueVector3()
{
    vectorTargets = NewTargets<Vector3>(3);
    (*vectorTargets)[0] = Unbox<Vector3>(arguments->GetText(TweenArgKey::From));
    (*vectorTargets)[1] = Unbox<Vector3>(arguments->GetText(TweenArgKey::To));
    if (arguments->ContainsText(TweenArgKey::Speed))
        SetDurationFromSpeed(Vector3::Distance((*vectorTargets)[0], (*vectorTargets)[1]));
}

// A speed entry is not read for colours, so the duration stays as it was set.
void TweenEngine::SetupValueColor()
{
    colorTargets = NewTargets<Color>(3);
    (*colorTargets)[0] = Unbox<Color>(arguments->GetText(TweenArgKey::From));
    (*colorTargets)[1] = Unbox<Color>(arguments->GetText(TweenArgKey::To));
}

// As with colours, no speed entry is read here.
void TweenEngine::SetupValueRect()
{
    rectTargets = NewTargets<Rect>(3);
    (*rectTargets)[0] = Unbox<Rect>(arguments->GetText(TweenArgKey::From));
    (*rectTargets)[1] = Unbox<Rect>(arguments->GetText(TweenArgKey::To));
}

// Changes no object: the eased value goes into the update parameters, and the update message that
// follows carries it to the receiver. FinishTween sets progress to exactly 1, which makes the
// equality test reliable; the end value is then sent as given, free of any rounding in the curve.
// The other value steps do the same for their types.
void TweenEngine::UpdateValueFloat()
{
    auto& v = *floatTargets;
    v[2] = Eased(easeCurve, v[0], v[1], progress);
    WriteUpdateParams(NuvraEngine::BoxFloat(progress == 1.0f ? v[1] : v[2]));
}

void TweenEngine::UpdateValueVector2()
{
    auto& v = *vector2Targets;
    // Both parts use the same curve and progress, so they stay in step with each other.
    v[2] = Vector2(Eased(easeCurve, v[0].x, v[1].x, progress), Eased(easeCurve, v[0].y, v[1].y, progress));
    WriteUpdateParams(NuvraEngine::Box(progress == 1.0f ? v[1] : v[2]));
}

void TweenEngine::UpdateValueVector3()
{
    auto& v = *vectorTargets;
    v[2] = Vector3(Eased(easeCurve, v[0].x, v[1].x, progress), Eased(easeCurve, v[0].y, v[1].y, progress),
                   Eased(easeCurve, v[0].z, v[1].z, progress));
    WriteUpdateParams(NuvraEngine::Box(progress == 1.0f ? v[1] : v[2]));
}

void TweenEngine::UpdateValueColor()
{
    auto& v = *colorTargets;
    // Alpha is eased along with the three colour channels, so a value tween can fade as well.
    v[2] = Color(Eased(easeCurve, v[0].r, v[1].r, progress), Eased(easeCurve, v[0].g, v[1].g, progress),
                 Eased(easeCurve, v[0].b, v[1].b, progress), Eased(easeCurve, v[0].a, v[1].a, progress));
    WriteUpdateParams(NuvraEngine::Box(progress == 1.0f ? v[1] : v[2]));
}

void TweenEngine::UpdateValueRect()
{
    auto& v = *rectTargets;
    // Corner and size are eased separately, so a rectangle can move and grow in the same tween.
    v[2] = Rect(Eased(easeCurve, v[0].m_XMin, v[1].m_XMin, progress),
                Eased(easeCurve, v[0].m_YMin, v[1].m_YMin, progress),
                Eased(easeCurve, v[0].m_Width, v[1].m_Width, progress),
                Eased(easeCurve, v[0].m_Height, v[1].m_Height, progress));
    WriteUpdateParams(NuvraEngine::Box(progress == 1.0f ? v[1] : v[2]));
}
} // namespace Game
