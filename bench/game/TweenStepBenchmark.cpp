// 2,000 running value tweens stepped for 60 frames (each frame the eased
// value, the update message with it, and the progress), against one
// component doing the same for 2,000 plain records in a loop: the same
// curve, the same boxed value, the same message to the same receivers.

#include "bench/game/ScriptComponentRuntime.h"
#include "Game/Presentation/Tween/TweenEngine.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace Bench
{
// The receiver of the update messages on every animated object.
class TweenBenchReceiver : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TweenBenchReceiver, NuvraEngine::ScriptBehaviour)
public:
    // The tween's "onupdate" entry and PlainValueLoop::m_Message both name this method by the text
    // "Value", so a rename has to change both strings and the VORPEX_METHOD line. It just keeps
    // the last boxed value, which leaves the receiver's own cost small and equal on both sides.
    void Value(System::Object* value) { m_Last = value; }
    System::Object* m_Last;
};

// The reference: every record's eased value and message in one loop.
class PlainValueLoop : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PlainValueLoop, NuvraEngine::ScriptBehaviour)
public:
    // Sends the value for the elapsed time first and adds the frame's delta after, so the first
    // call for a record sends the curve at progress 0. The elapsed times are never reset, so later
    // calls carry on where earlier ones stopped.
    void Step()
    {
        const float delta = NuvraEngine::Time::get_deltaTime();
        for (int32_t i = 0; i < m_Receivers->GetLength(); ++i)
        {
            float& elapsed = (*m_Elapsed)[i];
            // Not clamped: the long duration keeps it in range. With a delta of 0.02, 60 frames
            // reach 1.2 / 1,000,000 = 0.0000012.
            const float progress = elapsed / m_Duration;
            const float value = Game::TweenEngine::EaseInOutSine(0.0f, 1.0f, progress);
            (*m_Receivers)[i]->SendMessage(m_Message, NuvraEngine::BoxFloat(value),
                                           NuvraEngine::SendMessageOptions::DontRequireReceiver);
            elapsed += delta;
        }
    }
    // Runs parallel to m_Elapsed: index i is one record in both. Step takes its bound from this
    // array alone, so m_Elapsed must be at least as long.
    System::ArrayOf<NuvraEngine::GameObject*>* m_Receivers;
    System::ArrayOf<float>* m_Elapsed;
    System::String* m_Message;
    // Step divides by it, so it must be set to a nonzero value before the first call; Prepare does
    // that.
    float m_Duration;
};
} // namespace Bench

VORPEX_BEGIN_CLASS(Bench::TweenBenchReceiver, "Bench", "TweenBenchReceiver", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(Value)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Bench::PlainValueLoop, "Bench", "PlainValueLoop", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(m_Receivers, kFieldPrivate)
    VORPEX_FIELD(m_Elapsed, kFieldPrivate)
    VORPEX_FIELD(m_Message, kFieldPrivate)
VORPEX_END_CLASS()

namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

// Sizes the arrays and bounds the loops on both sides. The benchmark names spell out 2000x60 as
// text, so they need changing along with this and kFrames.
constexpr int32_t kTweens = 2000;
// One benchmark iteration runs this many frames, so it covers 2,000 * 60 = 120,000 tween steps.
constexpr int kFrames = 60;
// Long enough that no tween ends while it is measured.
constexpr float kDuration = 1.0e6f;

// Held in static data, where the collector sees them.
System::ArrayOf<Game::TweenEngine*>* s_Tweens = nullptr;
Bench::PlainValueLoop* s_Plain = nullptr;

// Builds both sides once and keeps them for the whole run. Every benchmark here reaches it,
// directly or through PrepareMoves, so any of them can be run alone or first.
void Prepare()
{
    if (s_Tweens != nullptr)
        return;
    Bench::StartScriptComponentRuntime();
    Bench::TweenBenchReceiver::VorpexClass();
    Bench::PlainValueLoop::VorpexClass();
    // Stored in the static before it is filled, so the collector can reach the tweens while the
    // loop goes on allocating. From here on the guard above also treats the setup as done.
    s_Tweens = Nuvra::Vorpex::NewArray<Game::TweenEngine*>(kTweens);
    System::ArrayOf<GameObject*>* receivers = Nuvra::Vorpex::NewArray<GameObject*>(kTweens);
    for (int32_t i = 0; i < kTweens; ++i)
    {
        GameObject* object = GameObject::New(NewString("Tweened"));
        object->AddComponent<Bench::TweenBenchReceiver>();
        (*receivers)[i] = object;
        // Five name and value pairs laid out flat, name first. The size here, the entries and the
        // copy loop's limit must all stay at the same count.
        System::ArrayOf<System::Object*>* items = Nuvra::Vorpex::NewArray<System::Object*>(10);
        System::Object* entries[] = {NewString("from"),     NuvraEngine::BoxFloat(0.0f),
                                     NewString("to"),       NuvraEngine::BoxFloat(1.0f),
                                     NewString("time"),     NuvraEngine::BoxFloat(kDuration),
                                     NewString("easing"),   NewString("InOutSine"),
                                     NewString("onupdate"), NewString("Value")};
        for (int32_t e = 0; e < 10; ++e)
            (*items)[e] = entries[e];
        // The tween is created as a component on the object, which is why it is fetched back with
        // GetComponent to be started and stepped by hand.
        Game::TweenEngine::TweenValue(object, Game::TweenEngine::MakeArgs(items));
        Game::TweenEngine* tween = object->GetComponent<Game::TweenEngine>();
        // No player loop runs here to start it: it begins at once.
        tween->BeginTween();
        (*s_Tweens)[i] = tween;
    }
    GameObject* host = GameObject::New(NewString("Plain Loop"));
    s_Plain = host->AddComponent<Bench::PlainValueLoop>();
    s_Plain->m_Receivers = receivers;
    s_Plain->m_Elapsed = Nuvra::Vorpex::NewArray<float>(kTweens);
    s_Plain->m_Message = NewString("Value");
    s_Plain->m_Duration = kDuration;
}

void TweenFrames(benchmark::State& state)
{
    Prepare();
    for (auto _ : state)
    {
        for (int frame = 0; frame < kFrames; ++frame)
            for (int32_t i = 0; i < kTweens; ++i)
                (*s_Tweens)[i]->Update();
    }
    state.SetItemsProcessed(state.iterations() * kTweens * kFrames);
}

void PlainFrames(benchmark::State& state)
{
    Prepare();
    for (auto _ : state)
    {
        for (int frame = 0; frame < kFrames; ++frame)
            s_Plain->Step();
    }
    state.SetItemsProcessed(state.iterations() * kTweens * kFrames);
}

BENCHMARK(TweenFrames)->Name("ValueTweens2000x60/TweenEngine")->Unit(benchmark::kMillisecond);
BENCHMARK(PlainFrames)->Name("ValueTweens2000x60/PlainLoop")->Unit(benchmark::kMillisecond);

// 2,000 move tweens (and 2,000 that also turn toward a look target each
// late frame) against the same eased positions written through the
// transforms in a plain loop (and the same turn through LookAt).
struct MoveSet
{
    System::ArrayOf<Game::TweenEngine*>* m_Tweens = nullptr;
    // Index i in both arrays is one pair, but on separate objects, so neither side moves the
    // other's transform.
    System::ArrayOf<NuvraEngine::Transform*>* m_Plain = nullptr;
};
// Index 0 holds the moves without a look target, index 1 those with one. Static so the collector
// sees the arrays.
MoveSet s_Moves[2];

const NuvraEngine::Vector3 kMoveGoal(10.0f, 0.0f, 5.0f);
const NuvraEngine::Vector3 kLookPoint(0.0f, 0.0f, 50.0f);

// Fills the chosen set on first use and returns it as it stands after that, so running one variant
// does not build the other's objects.
MoveSet& PrepareMoves(bool look)
{
    Prepare();
    MoveSet& set = s_Moves[look ? 1 : 0];
    if (set.m_Tweens != nullptr)
        return set;
    set.m_Tweens = Nuvra::Vorpex::NewArray<Game::TweenEngine*>(kTweens);
    set.m_Plain = Nuvra::Vorpex::NewArray<NuvraEngine::Transform*>(kTweens);
    for (int32_t i = 0; i < kTweens; ++i)
    {
        GameObject* object = GameObject::New(NewString("Moved"));
        System::Collections::Hashtable* table = System::Collections::Hashtable::New(4);
        table->SetText(Game::TweenArgKey::Position, NuvraEngine::Box(kMoveGoal));
        table->SetText(Game::TweenArgKey::Duration, NuvraEngine::BoxFloat(kDuration));
        table->SetText(Game::TweenArgKey::EaseKind, NewString("InOutSine"));
        if (look)
            table->SetText(Game::TweenArgKey::LookTarget, NuvraEngine::Box(kLookPoint));
        Game::TweenEngine::MoveTo(object, table);
        Game::TweenEngine* tween = object->GetComponent<Game::TweenEngine>();
        tween->BeginTween();
        (*set.m_Tweens)[i] = tween;
        (*set.m_Plain)[i] = GameObject::New(NewString("Plain"))->get_transform();
    }
    return set;
}

void MoveTweenFrames(benchmark::State& state, bool look)
{
    MoveSet& set = PrepareMoves(look);
    for (auto _ : state)
    {
        for (int frame = 0; frame < kFrames; ++frame)
        {
            // All tweens finish Update before the first LateUpdate, the order of a real frame. The
            // plain version keeps the same two passes.
            for (int32_t i = 0; i < kTweens; ++i)
                (*set.m_Tweens)[i]->Update();
            if (look)
                for (int32_t i = 0; i < kTweens; ++i)
                    (*set.m_Tweens)[i]->LateUpdate();
        }
    }
    state.SetItemsProcessed(state.iterations() * kTweens * kFrames);
}

void MovePlainFrames(benchmark::State& state, bool look)
{
    MoveSet& set = PrepareMoves(look);
    // Starts at zero for each run of this function, and its allocation stays outside the timed
    // loop.
    std::vector<float> elapsed(kTweens, 0.0f);
    for (auto _ : state)
    {
        const float delta = NuvraEngine::Time::get_deltaTime();
        for (int frame = 0; frame < kFrames; ++frame)
        {
            for (int32_t i = 0; i < kTweens; ++i)
            {
                NuvraEngine::Transform* transform = (*set.m_Plain)[i];
                const float t = elapsed[i] / kDuration;
                const NuvraEngine::Vector3 from(0.0f, 0.0f, 0.0f);
                // y goes from 0 to 0 but is eased all the same, so the plain side evaluates the
                // curve three times per object.
                transform->set_position(NuvraEngine::Vector3(Game::TweenEngine::EaseInOutSine(from.x, kMoveGoal.x, t),
                                                             Game::TweenEngine::EaseInOutSine(from.y, kMoveGoal.y, t),
                                                             Game::TweenEngine::EaseInOutSine(from.z, kMoveGoal.z, t)));
                elapsed[i] += delta;
            }
            if (look)
                for (int32_t i = 0; i < kTweens; ++i)
                    Game::TweenEngine::LookStep((*set.m_Plain)[i]->get_gameObject(), kLookPoint, 1.0f);
        }
    }
    state.SetItemsProcessed(state.iterations() * kTweens * kFrames);
}

BENCHMARK_CAPTURE(MoveTweenFrames, move, false)->Name("MoveTweens2000x60/TweenEngine")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MovePlainFrames, move, false)->Name("MoveTweens2000x60/PlainLoop")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MoveTweenFrames, look, true)->Name("LookingMoveTweens2000x60/TweenEngine")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MovePlainFrames, look, true)->Name("LookingMoveTweens2000x60/PlainLoop")->Unit(benchmark::kMillisecond);
} // namespace
