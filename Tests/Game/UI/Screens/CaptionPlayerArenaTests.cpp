// The caption player in the arena on the fake music timeline (virtual
// time in milliseconds): a three-line track shown line by line, a first
// line at 0 shown within the play call, a line already over cleared in the
// same call, the reset after the last line, track 9 latching the own
// timer, ShowText cancelling a track, and an index past the list.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/UI/Screens/CaptionPlayer.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

class CaptionPlayerTest : public CoreArenaTest
{
};

CaptionTrack* Track(int32_t id, std::initializer_list<std::tuple<const char*, int32_t, int32_t>> lines)
{
    auto* track = New<CaptionTrack>();
    track->id = id;
    for (const auto& [key, start, end] : lines)
        track->lines->Add(CaptionLine::New(NewString(key), start, end));
    return track;
}

CaptionPlayer* MakePlayer()
{
    GameObject* panel = GameObject::New(NewString("Captions"));
    auto* captions = panel->AddComponent<CaptionPlayer>();
    GameObject* back = GameObject::New(NewString("Background"));
    back->get_transform()->set_parent(panel->get_transform());
    captions->background = back->AddComponent<Kite::KiteSprite>();
    GameObject* text = GameObject::New(NewString("Caption"));
    text->get_transform()->set_parent(panel->get_transform());
    captions->captionLabel = text->AddComponent<UILabel>();
    captions->widthPadding = 10;
    captions->tracks->Add(Track(1, {{"caption_a", 0, 100}, {"caption_b", 200, 300}, {"caption_c", 400, 500}}));
    captions->tracks->Add(Track(9, {{"caption_nine", 0, 100}}));
    captions->tracks->Add(Track(2, {{"caption_past", 0, 0}, {"caption_next", 1000000, 1000100}}));
    return captions;
}

std::string Text(CaptionPlayer* captions)
{
    return Utf8(captions->captionLabel->get_text());
}

void TraceCaptionLine(const char* message, const char*, Nuvra::LogType, bool)
{
    const std::string text = message != nullptr ? message : "";
    if (text.rfind("Captions:", 0) == 0)
        Trace("log: %s", text.substr(0, text.find('\n')).c_str());
}

void Captions(GameArena& arena)
{
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&TraceCaptionLine);
    FakeServices fakes;
    MakeCore({});
    arena.StepFrames(1);
    CaptionPlayer* captions = MakePlayer();
    arena.StepFrames(1);

    // The music's position is virtual time: the first line starts at 0 and
    // shows before any frame passes.
    captions->PlayTrack(1);
    Trace("within the call: '%s', playing %d", Text(captions).c_str(), captions->playing);
    std::string seen;
    for (int frame = 0; frame < 60 && captions->playing; ++frame)
    {
        arena.StepFrames(1);
        const std::string now = Text(captions);
        if (seen.empty() || seen.substr(seen.rfind('|') + 1) != now)
            seen += "|" + now;
    }
    Trace("shown: %s", seen.c_str());
    Trace("after the last line: playing %d, text '%s', background %d", captions->playing, Text(captions).c_str(),
          captions->background->get_gameObject()->get_activeSelf());

    // A line whose end is not after the time when it shows is cleared at
    // once; the next one waits.
    captions->PlayTrack(2);
    Trace("a line already over: '%s', line index %d, playing %d", Text(captions).c_str(), captions->lineIndex,
          captions->playing);

    // ShowText cancels the track.
    captions->ShowText(NewString("caption_single"), 1.0f);
    Trace("show text: '%s', playing %d, track %d", Text(captions).c_str(), captions->playing,
          captions->currentTrack != nullptr);

    // An index past the list: one log line, playing without a track.
    captions->PlayTrackAt(7);
    arena.StepFrames(2);
    Trace("index 7: playing %d, track %d, text '%s'", captions->playing, captions->currentTrack != nullptr,
          Text(captions).c_str());

    // Track 9 latches the own timer for it and every later track: the
    // music would be far past track 1's lines, the own timer starts at 0.
    Trace("latched before: %d", captions->ownTimerLatched);
    captions->PlayTrack(9);
    captions->PlayTrack(1);
    arena.StepFrames(3);
    Trace("after track 9: latched %d, time %d ms, text '%s'", captions->ownTimerLatched, captions->currentTimeMs,
          Text(captions).c_str());
}

TEST_F(CaptionPlayerTest, TracksFollowTheTimelineAndEveryPlayCallStartsFromAReset)
{
    const ArenaRun run = Run(&Captions);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
        if (line.find("log: ") == std::string::npos)
            lines.push_back(line.substr(line.find(' ') + 1));
    const std::vector<std::string> expected = {
        "within the call: 'caption_a', playing 1",
        "shown: |caption_a||caption_b||caption_c|",
        "after the last line: playing 0, text '', background 0",
        "a line already over: '', line index 1, playing 1",
        "show text: 'caption_single', playing 0, track 0",
        "index 7: playing 1, track 0, text ''",
        "latched before: 0",
        "after track 9: latched 1, time 33 ms, text 'caption_a'",
    };
    EXPECT_EQ(lines, expected);
    int indexLines = 0;
    for (const std::string& line : run.m_Trace)
        indexLines += line.find("log: Captions: no caption track at index 7") != std::string::npos;
    EXPECT_EQ(indexLines, 1);
}
} // namespace
} // namespace Game::Testing

namespace Game::Testing
{
namespace
{
// World objects name the cut-scene they start: the name is its number, and
// a name that is no whole decimal number plays cut-scene 0.
void CutscenesByName(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({});
    arena.StepFrames(1);
    FlowCalls().clear();
    for (const char* name : {"3", "12", "12a", "", "-4", " 5", "99999999999"})
        CaptionPlayer::PlayCutsceneNamedBy(GameObject::New(NewString(name)));
    CaptionPlayer::PlayCutsceneNamedBy(nullptr);
    std::string calls;
    for (const std::string& call : FlowCalls())
        calls += "|" + call.substr(call.find(' ') + 1);
    Trace("%s", calls.c_str());
}

TEST_F(CaptionPlayerTest, AnObjectsNameIsTheNumberOfTheCutsceneItPlays)
{
    const ArenaRun run = Run(&CutscenesByName);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
    ASSERT_EQ(run.m_Trace.size(), 1u);
    const std::string& line = run.m_Trace[0];
    EXPECT_EQ(line.substr(line.find(' ') + 1),
              "|cutscene 3 skippable|cutscene 12 skippable|cutscene 0 skippable|cutscene 0 skippable"
              "|cutscene -4 skippable|cutscene 0 skippable|cutscene 0 skippable|cutscene 0 skippable");
}
} // namespace
} // namespace Game::Testing
