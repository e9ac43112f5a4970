/*
 * Calls VorpexClass on the conversation types and the level exit sequence, so one call has all
 * their managed class descriptions set up.
 */
#include "Game/Core/Sequences/SequenceClasses.h"

#include "Game/Core/Sequences/ConversationDatabase.h"
#include "Game/Core/Sequences/LevelExitSequence.h"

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
