/*
 * Calls VorpexClass on five sequence classes in one place, the conversation types first and the
 * level exit last.
 */
#include "Game/Orchestration/Sequences/SequenceClasses.h"

#include "Game/Orchestration/Sequences/ConversationDatabase.h"
#include "Game/Orchestration/Sequences/LevelExitSequence.h"

namespace Game
{
void RegisterSequenceClasses()
{
    ConversationLine::VorpexClass();
    ConversationLevelLines::VorpexClass();
    ConversationCharacterLines::VorpexClass();
    ConversationDatabase::VorpexClass();
    LevelExitSequence::VorpexClass();
}
} // namespace Game
