#pragma once
// Makes the tuning tables' play-mode accessor answer "not playing" while the
// scope lives, so a test reaches the authoring branch of the stores (three
// entries per store) that only the editor takes.
//
//   { EditModeScope editing; DifficultyTables::SetFloat(entries, 2.0f); }

#include "Game/World/Tuning/DifficultyTables.h"

namespace Game::Testing
{
class EditModeScope
{
public:
    EditModeScope() : m_Saved(DifficultyPlayModeQuery()) { DifficultyPlayModeQuery() = [] { return false; }; }
    ~EditModeScope() { DifficultyPlayModeQuery() = m_Saved; }
    EditModeScope(const EditModeScope&) = delete;
    EditModeScope& operator=(const EditModeScope&) = delete;

private:
    PlayModeQuery m_Saved;
};
} // namespace Game::Testing
