/*
 * Logs one line from each of the two playable overrides, tagged with the node's letter; neither
 * changes the node or calls its base class.
 */
#include "Content/Sample/Scripts/SamplePlayable.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdio>

namespace Game
{
void SamplePlayable::PrepareFrame(NuvraEngine::Experimental::Director::FrameData info)
{
    char line[96];
    // label is a 32-bit field, while %c prints a character, hence the cast: 65 is logged as A.
    std::snprintf(line, sizeof(line), "SamplePlayable %c PrepareFrame time %.4f", static_cast<char>(label),
                  info.m_Time);
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line));
}

void SamplePlayable::OnSetTime(float localTime)
{
    char line[96];
    std::snprintf(line, sizeof(line), "SamplePlayable %c OnSetTime %.4f inputs %d", static_cast<char>(label),
                  static_cast<double>(localTime), get_inputCount());
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line));
}
} // namespace Game

// label is not serialized, so whoever makes a node must set it, as PlayableDriver does right after
// the allocation.
VORPEX_BEGIN_CLASS(Game::SamplePlayable, "Game", "SamplePlayable", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(label, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(PrepareFrame)
    VORPEX_METHOD(OnSetTime)
VORPEX_END_CLASS()
