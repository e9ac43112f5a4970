/*
 * Shows the line's length through the local z scale alone. Awake has to run before the other
 * calls, since it fetches the transform they scale. Setup copies the look of a template and
 * measures the two points, then snaps, starts growing or leaves the line waiting for Play. While
 * playing is set and done is not, Update turns the time passed into a length. The position is
 * never set here, so placing the line is up to the caller.
 */
#include "Game/World/Movers/StretchLine.h"

#include "Game/World/Movers/FlightProgress.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Obj;
using NuvraEngine::Object;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;

void StretchLine::Awake()
{
    cachedTransform = get_transform();
    done = false;
    playing = false;
    currentLength = 0.0f;
}

void StretchLine::Setup(NuvraEngine::GameObject* lineTemplate, Transform* start, Transform* end, int32_t mode,
                        bool notifyWhenDone, NuvraEngine::GameObject* target, System::String* message, bool instant)
{
    Transform* from = Obj<NuvraEngine::GameObject>(lineTemplate)->get_transform();
    // The template gives the thickness in x and y as well as the direction: the rotation is not
    // worked out from the two points.
    cachedTransform->set_localScale(from->get_localScale());
    cachedTransform->set_localRotation(from->get_localRotation());
    if (notifyWhenDone)
        SetNotify(target, message);
    // Takes precedence over the mode: an instant line is finished here and never grows.
    if (instant)
    {
        Snap(start, end);
        return;
    }
    Measure(start, end);
    // With another mode the line keeps the template's length until Play is called.
    if (mode == kGrowAtOnce)
        Play();
}

void StretchLine::Measure(Transform* start, Transform* end)
{
    // Local positions, so the two transforms need a common parent for the distance to mean
    // anything. Points at (0, 0, 0) and (3, 0, 4) give a length of 5. They are read once; a later
    // move of either end does not change the line.
    startPoint = Obj<Transform>(start)->get_localPosition();
    endPoint = Obj<Transform>(end)->get_localPosition();
    fullLength = Vector3::Distance(startPoint, endPoint);
}

void StretchLine::SetLength(float length)
{
    Vector3 scale = cachedTransform->get_localScale();
    scale.z = length;
    cachedTransform->set_localScale(scale);
}

void StretchLine::Play()
{
    // Update does nothing while done is set, so a finished line needs ResetLine before Play can
    // grow it again.
    playing = true;
    startTime = NuvraEngine::Time::get_unscaledTime();
    rate = 1.0f / duration;
}

void StretchLine::Snap(Transform* start, Transform* end)
{
    Measure(start, end);
    currentLength = fullLength;
    SetLength(fullLength);
    done = true;
}

void StretchLine::ResetLine()
{
    // The measured points and the message settings are kept, so a following Play grows to the same
    // length.
    done = false;
    playing = false;
    // The bar's modelled length, not nothing: a reset line shows as built.
    SetLength(1.0f);
}

// Two points in the same place have no length to measure progress by: the
// line is there once it is done.
float StretchLine::get_Progress()
{
    if (fullLength <= 0.0f)
        return done ? 1.0f : 0.0f;
    // A line of length 5 grown to 2 reports 0.4.
    return currentLength / fullLength;
}

void StretchLine::SetNotify(NuvraEngine::GameObject* target, System::String* message)
{
    notify = true;
    notifyTarget = target;
    notifyMessage = message;
}

void StretchLine::Update()
{
    if (!playing || done)
        return;
    const float t = FlightProgress(NuvraEngine::Time::get_unscaledTime() - startTime, rate);
    // The length follows from the elapsed time, not from the previous length, so at t = 1 it is
    // exactly fullLength.
    currentLength = t * fullLength;
    SetLength(currentLength);
    if (t < 1.0f)
        return;
    // Set before the message goes out, so a ResetLine made in answer to it is not overwritten
    // afterwards.
    done = true;
    // A receiver that is missing or destroyed is skipped quietly; the line still counts as done.
    if (notify && Object::op_Implicit(notifyTarget))
        notifyTarget->SendMessage(notifyMessage);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::StretchLine, "Game", "StretchLine", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(duration, kFieldPublic)
    VORPEX_FIELD(startPoint, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(endPoint, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(done, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(playing, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(fullLength, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(currentLength, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(startTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(rate, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(cachedTransform, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(notify, kFieldPrivate)
    VORPEX_FIELD(notifyTarget, kFieldPrivate)
    VORPEX_FIELD(notifyMessage, kFieldPrivate)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Setup)
    VORPEX_METHOD(Play)
    VORPEX_METHOD(Snap)
    VORPEX_METHOD(ResetLine)
    VORPEX_METHOD(get_Progress)
    VORPEX_METHOD(SetNotify)
    VORPEX_METHOD(get_Notify)
    VORPEX_METHOD(set_Notify)
    VORPEX_METHOD(get_NotifyTarget)
    VORPEX_METHOD(set_NotifyTarget)
    VORPEX_METHOD(get_NotifyMessage)
    VORPEX_METHOD(set_NotifyMessage)
VORPEX_END_CLASS()
