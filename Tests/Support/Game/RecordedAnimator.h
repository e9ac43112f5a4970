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

#include "Tests/Support/FakeAnimatorScripting.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace Game::Testing
{
class RecordedAnimator
{
public:
    explicit RecordedAnimator(std::initializer_list<const char*> names);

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
