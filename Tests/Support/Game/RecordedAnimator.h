#pragma once
// A game character's animator as its golden traces read it: the script
// calls of a real Animator component land in the recording animator of the
// AnimatorScripting seam (installed for this object's lifetime), which
// knows every given name as a bool parameter, so flags can be read back.
// Writes come back by name: "set Idle 1", "play Death", "speed 1.500",
// "layer 1 weight 1", "trigger Hit"; reads are left out. A hash no given name has shows
// as "#<hash>".
//
//   RecordedAnimator recorded({"Idle", "Death"});
//   player->animator = body->AddComponent<NuvraEngine::Animator>();
//   ... calls ...
//   recorded.Calls();                  // {"set Idle 1", "play Death"}
//
// Clips also call scripts back by name at points of their timeline (an
// attack's hit, a hold's start and end). The event timeline plays that
// part: on an enemy's object it sends each named message when the enemy's
// own time (frame time x the enemy's time factor) passes the event's time.
//
//   AnimationEventTimeline* events = RecordedAnimator::Timeline(enemy->get_gameObject());
//   events->At(0.25f, "OnHoldMovementStart");

#include "Tests/Support/FakeAnimatorScripting.h"

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace NuvraEngine
{
class GameObject;
}

namespace Game::Testing
{
class AnimationEventTimeline : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(AnimationEventTimeline, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void Update();
    // Events come in time order; several may share a time.
    void At(float enemyTime, const char* message);

    System::Collections::Generic::List<float>* times;
    System::Collections::Generic::List<System::String*>* messages;
    int32_t next;
    float elapsed;
};

class RecordedAnimator
{
public:
    explicit RecordedAnimator(std::initializer_list<const char*> names);

    // A fresh event timeline on the object, starting from enemy time 0.
    static AnimationEventTimeline* Timeline(NuvraEngine::GameObject* object);

    std::vector<std::string> Calls() const;
    void Clear() { m_Scripting.m_Calls.clear(); }
    // The speed the animator reports and was last given.
    float& Speed() { return m_Scripting.m_Speed; }

private:
    std::string NameOf(int32_t hash) const;

    Nuvra::Testing::FakeAnimatorScripting m_Scripting;
    std::map<int32_t, std::string> m_Names;
};
} // namespace Game::Testing
