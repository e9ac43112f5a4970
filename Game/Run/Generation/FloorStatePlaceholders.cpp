// Neutral bodies for the floor state's hooks, so the generator links and
// runs on its own. The floor state's files in Game/Run/Floor replace this
// file: it goes when they land.

#include "Game/Run/Generation/RunGenerator.h"

namespace Game
{
void RunGenerator::OnEnter() { GameState::OnEnter(); }
void RunGenerator::OnUpdate() {}
void RunGenerator::OnExit() {}
Nuvra::Vorpex::ManagedEnumerator RunGenerator::LeaveRunRoutine() { co_return; }
Nuvra::Vorpex::ManagedEnumerator RunGenerator::SetupRoutine() { co_return; }
void RunGenerator::AttachCardMap() {}
void RunGenerator::ShowMapRows() {}
} // namespace Game
