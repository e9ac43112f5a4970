// One-frame steps: a value or an object moved one frame's worth toward a
// goal, for callers that follow a changing goal every frame. Nothing is
// kept between calls.

#include "Game/Presentation/Tween/TweenArgRead.h"
#include "Game/Presentation/Tween/TweenColorHolder.h"
#include "Game/Presentation/Tween/TweenEngine.h"
#include "Game/Presentation/Tween/TweenTransformRead.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Audio/AudioClasses.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/GUI/GUIElement.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Lighting/Light.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"

#include <cmath>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using namespace TweenArgRead;
using namespace TweenTransformRead;
using NuvraEngine::Mathf;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;

float FrameTime()
{
    return NuvraEngine::Time::get_deltaTime();
}

// The fallback stands in only for a missing entry; an entry that is present is unboxed as a bool.
bool ReadBool(Hashtable* args, const char* key, bool fallback)
{
    const int32_t index = args->IndexOfText(key);
    return index >= 0 ? Unbox<bool>(args->ValueAt(index)) : fallback;
}

// The smoothing time of an object step.
float SmoothTime(Hashtable* args)
{
    float duration = 0.0f;
    // Only a duration given by the caller is scaled by updateTimeFactor; the default updateTime is
    // returned as it is.
    if (ReadFloatEntry(args, TweenArgKey::Duration, duration))
        return duration * TweenDefaults::updateTimeFactor;
    return TweenDefaults::updateTime;
}

// An explicit look time wins over the duration. With only a duration, the look gets 0.15 of it: a
// duration of 2 counts as 0.3 before the factor. MoveStep hands its own table to LookStep, so an
// object turns faster than it moves unless a look time is given.
float LookSmoothTime(Hashtable* args)
{
    float time = 0.0f;
    if (ReadFloatEntry(args, TweenArgKey::LookTime, time))
        return time * TweenDefaults::updateTimeFactor;
    if (ReadFloatEntry(args, TweenArgKey::Duration, time))
        return time * 0.15f * TweenDefaults::updateTimeFactor;
    return TweenDefaults::updateTime;
}

// An axis without an entry keeps what goal already holds, so callers fill goal with the current
// value first. From (1, 2, 3) with only y given as 5, the goal becomes (1, 5, 3).
void AxisReplace(Hashtable* args, Vector3& goal)
{
    ReadFloatEntry(args, TweenArgKey::X, goal.x);
    ReadFloatEntry(args, TweenArgKey::Y, goal.y);
    ReadFloatEntry(args, TweenArgKey::Z, goal.z);
}

// [0] current, [1] target, [2] velocity, [3] result: new on every call, so
// the velocity starts at zero.
System::ArrayOf<Vector3>* Scratch(int32_t count)
{
    return Nuvra::Vorpex::NewArray<Vector3>(count);
}

// Needs at least four slots: it reads 0 and 1, updates the velocity in 2 and leaves the result in
// 3. INFINITY means no limit on speed. The axes are damped one by one, and an axis whose current
// and target values are equal stays where it is.
Vector3 Damp(System::ArrayOf<Vector3>* s, float smoothTime)
{
    auto& v = *s;
    const float dt = FrameTime();
    v[3].x = Mathf::SmoothDamp(v[0].x, v[1].x, v[2].x, smoothTime, INFINITY, dt);
    v[3].y = Mathf::SmoothDamp(v[0].y, v[1].y, v[2].y, smoothTime, INFINITY, dt);
    v[3].z = Mathf::SmoothDamp(v[0].z, v[1].z, v[2].z, smoothTime, INFINITY, dt);
    return v[3];
}

// Uses the same slots as Damp, but each axis takes the shorter way round the circle. From 350 to
// 10 degrees it turns 20 forward; plain damping would turn 340 back.
Vector3 DampAngles(System::ArrayOf<Vector3>* s, float smoothTime)
{
    auto& v = *s;
    const float dt = FrameTime();
    v[3].x = Mathf::SmoothDampAngle(v[0].x, v[1].x, v[2].x, smoothTime, INFINITY, dt);
    v[3].y = Mathf::SmoothDampAngle(v[0].y, v[1].y, v[2].y, smoothTime, INFINITY, dt);
    v[3].z = Mathf::SmoothDampAngle(v[0].z, v[1].z, v[2].z, smoothTime, INFINITY, dt);
    return v[3];
}

// The table-based object steps other than FadeStep call this first, so a null target raises its
// error before the caller's table is changed.
NuvraEngine::Transform* TransformOf(NuvraEngine::GameObject* target)
{
    if (target == nullptr)
        RaiseNullReference();
    return target->get_transform();
}

// Builds the table for the overloads that take plain values. The time goes in as a duration, so
// SmoothTime and LookSmoothTime scale it just as they do for a caller's own table.
Hashtable* ShortTable(const char* key, System::Object* value, float time)
{
    Hashtable* table = Hashtable::New(2);
    table->SetText(key, value);
    table->SetText(TweenArgKey::Duration, NuvraEngine::BoxFloat(time));
    return table;
}
} // namespace

// Covers the share speed * frame time of the remaining distance. From 0 to 10 at speed 3 and a
// frame of 0.02 s the share is 0.06, and the result is 0.6. A share of 1 lands on the target and a
// larger one goes past it, since nothing is clamped.
float TweenEngine::FloatStep(float current, float target, float speed)
{
    return current + (target - current) * speed * FrameTime();
}

NuvraEngine::Vector2 TweenEngine::Vector2Step(NuvraEngine::Vector2 current, NuvraEngine::Vector2 target, float speed)
{
    return NuvraEngine::Vector2(FloatStep(current.x, target.x, speed), FloatStep(current.y, target.y, speed));
}

// All axes cover the same share of their distance, so the point moves on a straight line to the
// target.
Vector3 TweenEngine::Vector3Step(Vector3 current, Vector3 target, float speed)
{
    return Vector3(FloatStep(current.x, target.x, speed), FloatStep(current.y, target.y, speed),
                   FloatStep(current.z, target.z, speed));
}

// Position and size are stepped, not the four edges; the far edges follow from the two.
NuvraEngine::Rect TweenEngine::RectStep(NuvraEngine::Rect current, NuvraEngine::Rect target, float speed)
{
    return NuvraEngine::Rect(FloatStep(current.m_XMin, target.m_XMin, speed),
                             FloatStep(current.m_YMin, target.m_YMin, speed),
                             FloatStep(current.m_Width, target.m_Width, speed),
                             FloatStep(current.m_Height, target.m_Height, speed));
}

// The damping works on local or world angles, as the table asks. Integers and doubles in the
// caller's table become floats on the way, as in the other table-based steps.
void TweenEngine::RotateStep(NuvraEngine::GameObject* target, Hashtable* table)
{
    Transform* transform = TransformOf(target);
    FloatNumbersInPlace(table);
    const Vector3 before = transform->get_eulerAngles();
    const bool local = ReadBool(table, TweenArgKey::IsLocal, TweenDefaults::isLocal);
    System::ArrayOf<Vector3>* s = Scratch(4);
    auto& v = *s;
    v[0] = local ? transform->get_localEulerAngles() : before;
    // Unlike the scale and move steps, the goal starts at zero and not at the current value, and
    // the return value of ReadGoal is not used. A table without a rotation entry therefore turns
    // the object toward zero angles.
    v[1] = Vector3(0.0f, 0.0f, 0.0f);
    ReadGoal(table, TweenArgKey::Rotation, GoalOf::Angles, v[1]);
    const Vector3 result = DampAngles(s, SmoothTime(table));
    if (local)
        transform->set_localEulerAngles(result);
    else
        transform->set_eulerAngles(result);
    // With a rigidbody the turn must go through physics. The transform serves to work out the
    // world rotation, is put back to where it was, and the body is then asked to make the turn.
    // The angles are read in world space here even for a local step.
    if (NuvraEngine::Rigidbody* body = target->GetComponent<NuvraEngine::Rigidbody>())
    {
        const Vector3 turned = transform->get_eulerAngles();
        transform->set_eulerAngles(before);
        body->MoveRotation(NuvraEngine::Quaternion::Euler(turned));
    }
}

void TweenEngine::RotateStep(NuvraEngine::GameObject* target, Vector3 rotation, float time)
{
    RotateStep(target, ShortTable(TweenArgKey::Rotation, NuvraEngine::Box(rotation), time));
}

// A scale entry sets the whole goal; the single axis entries are read only when ReadGoal finds
// none.
void TweenEngine::ScaleStep(NuvraEngine::GameObject* target, Hashtable* table)
{
    Transform* transform = TransformOf(target);
    FloatNumbersInPlace(table);
    System::ArrayOf<Vector3>* s = Scratch(4);
    auto& v = *s;
    // Current and goal start out equal, so an axis the table does not name does not change.
    v[0] = v[1] = transform->get_localScale();
    if (!ReadGoal(table, TweenArgKey::Scale, GoalOf::Scale, v[1]))
        AxisReplace(table, v[1]);
    transform->set_localScale(Damp(s, SmoothTime(table)));
}

void TweenEngine::ScaleStep(NuvraEngine::GameObject* target, Vector3 scale, float time)
{
    ScaleStep(target, ShortTable(TweenArgKey::Scale, NuvraEngine::Box(scale), time));
}

// The new position is worked out first, then the object is turned, and only then is it moved.
// World position is kept in before even for a local step, because the rigidbody part needs it.
void TweenEngine::MoveStep(NuvraEngine::GameObject* target, Hashtable* table)
{
    Transform* transform = TransformOf(target);
    FloatNumbersInPlace(table);
    const Vector3 before = transform->get_position();
    const bool local = ReadBool(table, TweenArgKey::IsLocal, TweenDefaults::isLocal);
    System::ArrayOf<Vector3>* s = Scratch(4);
    auto& v = *s;
    v[0] = v[1] = local ? transform->get_localPosition() : before;
    if (!ReadGoal(table, TweenArgKey::Position, GoalOf::Position, v[1]))
        AxisReplace(table, v[1]);
    const Vector3 result = Damp(s, SmoothTime(table));
    // The next position becomes the look target, replacing one the caller gave, and the entry
    // stays in the caller's table. The look must come before the move: once the object stood on
    // that point, there would be no direction left to face.
    if (ReadBool(table, TweenArgKey::OrientToPath, false))
        table->SetText(TweenArgKey::LookTarget, NuvraEngine::Box(result));
    if (table->ContainsText(TweenArgKey::LookTarget))
        LookStep(target, table);
    if (local)
        transform->set_localPosition(result);
    else
        transform->set_position(result);
    // As in RotateStep, the transform only serves to find the world position. It is put back, and
    // the body is asked to move there, so that physics carries out the motion.
    if (NuvraEngine::Rigidbody* body = target->GetComponent<NuvraEngine::Rigidbody>())
    {
        const Vector3 moved = transform->get_position();
        transform->set_position(before);
        body->MovePosition(moved);
    }
}

void TweenEngine::MoveStep(NuvraEngine::GameObject* target, Vector3 position, float time)
{
    MoveStep(target, ShortTable(TweenArgKey::Position, NuvraEngine::Box(position), time));
}

// Finds the goal angles by letting the object face the target fully, reading its angles and
// turning it back. Only then is one damped step taken from the old angles to those. The full turn
// and its undoing happen within this call.
void TweenEngine::LookStep(NuvraEngine::GameObject* target, Hashtable* table)
{
    Transform* transform = TransformOf(target);
    FloatNumbersInPlace(table);
    const float smoothTime = LookSmoothTime(table);
    // The fifth slot takes the angles after the axis rule; the first four are used as in Damp.
    System::ArrayOf<Vector3>* s = Scratch(5);
    auto& v = *s;
    v[0] = transform->get_eulerAngles();
    const int32_t lookIndex = table->IndexOfText(TweenArgKey::LookTarget);
    // Tested before the object is turned, so a table without a look target leaves the rotation as
    // it was.
    if (lookIndex < 0)
    {
        NuvraEngine::Debug::LogError(NewString("Tween Error: a look step needs a look target."));
        return;
    }
    FaceLookTarget(transform, table, lookIndex);
    v[1] = transform->get_eulerAngles();
    transform->set_eulerAngles(v[0]);
    transform->set_eulerAngles(DampAngles(s, smoothTime));
    // KeepAxis gets both the angles from before the step and the damped ones, so it has to run
    // after the damping.
    if (!table->ContainsText(TweenArgKey::Axis))
        return;
    v[4] = KeepAxis(table, v[0], transform->get_eulerAngles());
    transform->set_eulerAngles(v[4]);
}

void TweenEngine::LookStep(NuvraEngine::GameObject* target, Vector3 lookTarget, float time)
{
    LookStep(target, ShortTable(TweenArgKey::LookTarget, NuvraEngine::Box(lookTarget), time));
}
} // namespace Game

// --- Colour, fade and audio steps --------------------------------------------------

namespace Game
{
namespace
{
// The velocity is passed by reference and comes from an array made new in each ColorStep call, so
// every step starts from rest.
float DampChannel(float current, float target, float& velocity, float smoothTime)
{
    return Mathf::SmoothDamp(current, target, velocity, smoothTime, INFINITY, FrameTime());
}
} // namespace

// Walks the children first and then colours the target itself. Each child goes through this same
// method with the same table, so the whole tree below is covered unless the child entry is false.
// Every object starts from its own current colour, so differently coloured children approach the
// goal separately.
void TweenEngine::ColorStep(NuvraEngine::GameObject* target, Hashtable* table)
{
    Transform* transform = TransformOf(target);
    FloatNumbersInPlace(table);
    if (ReadBool(table, TweenArgKey::IncludeChildren, true))
    {
        for (int32_t i = 0; i < transform->get_childCount(); ++i)
            ColorStep(transform->GetChild(i)->get_gameObject(), table);
    }
    const float smoothTime = SmoothTime(table);
    // [0] current, [1] target, [2] velocity, [3] result.
    System::ArrayOf<NuvraEngine::Color>* s = Nuvra::Vorpex::NewArray<NuvraEngine::Color>(4);
    auto& c = *s;
    const TweenColorHolder holder(target);
    c[0] = holder.Read();
    // The goal starts as the current colour, so a channel without an entry keeps its value: with
    // only red given, green, blue and alpha stay.
    c[1] = c[0];
    const int32_t colorIndex = table->IndexOfText(TweenArgKey::Color);
    // A whole colour entry wins, and the single channel entries are then not read.
    if (colorIndex >= 0)
    {
        c[1] = Unbox<NuvraEngine::Color>(table->ValueAt(colorIndex));
    }
    else
    {
        ReadFloatEntry(table, TweenArgKey::Red, c[1].r);
        ReadFloatEntry(table, TweenArgKey::Green, c[1].g);
        ReadFloatEntry(table, TweenArgKey::Blue, c[1].b);
        ReadFloatEntry(table, TweenArgKey::AlphaChannel, c[1].a);
    }
    c[3].r = DampChannel(c[0].r, c[1].r, c[2].r, smoothTime);
    c[3].g = DampChannel(c[0].g, c[1].g, c[2].g, smoothTime);
    c[3].b = DampChannel(c[0].b, c[1].b, c[2].b, smoothTime);
    c[3].a = DampChannel(c[0].a, c[1].a, c[2].a, smoothTime);
    holder.Write(c[3]);
}

void TweenEngine::ColorStep(NuvraEngine::GameObject* target, NuvraEngine::Color color, float time)
{
    ColorStep(target, ShortTable(TweenArgKey::Color, NuvraEngine::Box(color), time));
}

// Copies the alpha entry to the alpha channel entry and leaves the rest to ColorStep, children
// included. A table that also holds a colour entry follows that colour's alpha, because ColorStep
// then skips the channels. The added entry stays in the caller's table.
void TweenEngine::FadeStep(NuvraEngine::GameObject* target, Hashtable* table)
{
    FloatNumbersInPlace(table);
    const int32_t alphaIndex = table->IndexOfText(TweenArgKey::Alpha);
    if (alphaIndex >= 0)
        table->SetText(TweenArgKey::AlphaChannel, table->ValueAt(alphaIndex));
    ColorStep(target, table);
}

void TweenEngine::FadeStep(NuvraEngine::GameObject* target, float alpha, float time)
{
    FadeStep(target, ShortTable(TweenArgKey::Alpha, NuvraEngine::BoxFloat(alpha), time));
}

void TweenEngine::AudioStep(NuvraEngine::GameObject* target, Hashtable* table)
{
    // Called only for its null check; the transform is not used.
    TransformOf(target);
    FloatNumbersInPlace(table);
    const int32_t sourceIndex = table->IndexOfText(TweenArgKey::AudioSource);
    // A source named in the table wins over the one on the target, so the sound may belong to
    // another object.
    NuvraEngine::AudioSource* source = sourceIndex >= 0
                                           ? AsReference<NuvraEngine::AudioSource>(table->ValueAt(sourceIndex))
                                           : target->GetComponent<NuvraEngine::AudioSource>();
    // Uses the engine's own object test and not a plain pointer comparison.
    if (!NuvraEngine::Object::op_Implicit(source))
    {
        NuvraEngine::Debug::LogError(NewString("Tween Error: an audio step needs an audio source."));
        return;
    }
    const float smoothTime = SmoothTime(table);
    // [0] current, [1] target, [2] velocity, [3] result: x volume, y pitch.
    System::ArrayOf<NuvraEngine::Vector2>* s = Nuvra::Vorpex::NewArray<NuvraEngine::Vector2>(4);
    auto& v = *s;
    // Volume and pitch start as their own goals, so the one the table leaves out does not change.
    v[0] = v[1] = NuvraEngine::Vector2(source->get_volume(), source->get_pitch());
    ReadFloatEntry(table, TweenArgKey::Volume, v[1].x);
    ReadFloatEntry(table, TweenArgKey::Pitch, v[1].y);
    const float dt = FrameTime();
    // The angle version differs from plain damping only when two values lie more than 180 apart.
    // Volumes and pitches are far closer than that, so they approach their goal directly.
    v[3].x = Mathf::SmoothDampAngle(v[0].x, v[1].x, v[2].x, smoothTime, INFINITY, dt);
    v[3].y = Mathf::SmoothDampAngle(v[0].y, v[1].y, v[2].y, smoothTime, INFINITY, dt);
    source->set_volume(v[3].x);
    source->set_pitch(v[3].y);
}

// Builds its own table because ShortTable holds just one value besides the duration.
void TweenEngine::AudioStep(NuvraEngine::GameObject* target, float volume, float pitch, float time)
{
    Hashtable* table = Hashtable::New(3);
    table->SetText(TweenArgKey::Volume, NuvraEngine::BoxFloat(volume));
    table->SetText(TweenArgKey::Pitch, NuvraEngine::BoxFloat(pitch));
    table->SetText(TweenArgKey::Duration, NuvraEngine::BoxFloat(time));
    AudioStep(target, table);
}
} // namespace Game
