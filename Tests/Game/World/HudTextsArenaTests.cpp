// The HUD's counting resource label and the status button in the running
// engine: a gain counts up in accelerating steps and ends on the amount
// with its highlight shown; a loss counts down quietly; an instant label
// jumps; a changing amount is followed; a gated label waits for its
// permission; a text that is no number counts as 0. The button's states
// show and hide its parts.

#include "Game/Run/DataTableLoader.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/World/Display/ResourceCounterLabel.h"
#include "Game/World/Display/StatusButton.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Tests/Game/Core/CoreArena.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"

#include <set>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Object;

struct Amounts : RunServices
{
    int32_t amount = 0;
    int32_t GetResourceAmount(int32_t) override { return amount; }
};

std::string Text(UILabel* label) { return Nuvra::Vorpex::StringToUtf8(label->get_text()).c_str(); }

struct Counter
{
    ResourceCounterLabel* counter;
    UILabel* label;
    GameObject* highlight;
};

Counter MakeCounter(const char* name)
{
    GameObject* object = GameObject::New(NewString(name));
    UILabel* label = object->AddComponent<UILabel>();
    GameObject* highlight = GameObject::New(NewString("Highlight"));
    highlight->SetActive(false);
    ResourceCounterLabel* counter = object->AddComponent<ResourceCounterLabel>();
    counter->stepInterval = 0.01f;
    counter->normalFontSize = 30;
    counter->popFontSize = 40;
    counter->countingFontSize = 34;
    counter->highlight = highlight;
    counter->highlightCheckInterval = 0.1f;
    return {counter, label, highlight};
}

// Runs frames until the counter rests, tracing each new text; at most
// `limit` frames.
std::vector<int32_t> CountFrames(GameArena& arena, Counter& c, int limit, bool& highlightSeen)
{
    std::vector<int32_t> texts;
    for (int frame = 0; frame < limit; ++frame)
    {
        arena.StepFrames(1);
        highlightSeen = highlightSeen || c.highlight->get_activeSelf();
        const int32_t value = ResourceCounterLabel::ParseShown(Text(c.label).c_str());
        if (texts.empty() || texts.back() != value)
            texts.push_back(value);
        if (!c.counter->get_Busy() && frame > 2)
            break;
    }
    return texts;
}

void Counting(GameArena& arena)
{
    Amounts amounts;
    RunServices* previous = SetRunServices(&amounts);
    Counter c = MakeCounter("Coins");
    arena.StepFrames(2);
    Trace("at rest: '%s'", Text(c.label).c_str());

    // The stepped sums a gain of 100 may show: 1..7, then 10, 13, ... 100.
    std::set<int32_t> sums;
    for (int32_t n = 1, total = 0; total < 100; ++n)
        sums.insert(total = std::min(100, total + ResourceCounterLabel::StepSize(n)));
    Trace("steps 1-9: %d %d %d %d %d %d %d %d %d, 16th %d, 32nd %d", ResourceCounterLabel::StepSize(1),
          ResourceCounterLabel::StepSize(2), ResourceCounterLabel::StepSize(3), ResourceCounterLabel::StepSize(4),
          ResourceCounterLabel::StepSize(5), ResourceCounterLabel::StepSize(6), ResourceCounterLabel::StepSize(7),
          ResourceCounterLabel::StepSize(8), ResourceCounterLabel::StepSize(9), ResourceCounterLabel::StepSize(16),
          ResourceCounterLabel::StepSize(32));

    amounts.amount = 100;
    bool highlight = false;
    std::vector<int32_t> texts = CountFrames(arena, c, 400, highlight);
    int offPath = 0;
    for (int32_t value : texts)
        offPath += value != 0 && sums.count(value) == 0 ? 1 : 0;
    Trace("gain: %zu texts, first %d, off the step path %d, last %d, highlight seen %d, pops %d", texts.size(),
          texts.size() > 1 ? texts[1] : -1, offPath, texts.back(), highlight ? 1 : 0, c.counter->pendingPops);
    arena.StepFrames(30);
    Trace("after the check: highlight %d", c.highlight->get_activeSelf() ? 1 : 0);

    // A loss counts down without a pop or the highlight.
    amounts.amount = 40;
    highlight = false;
    texts = CountFrames(arena, c, 400, highlight);
    Trace("loss: last %d, highlight seen %d, pops %d, font %d", texts.back(), highlight ? 1 : 0,
          c.counter->pendingPops, c.label->get_fontSize());

    // An amount that keeps changing during the count is followed.
    amounts.amount = 200;
    arena.StepFrames(3);
    amounts.amount = 260;
    texts = CountFrames(arena, c, 600, highlight);
    Trace("moving amount: last %d, busy %d", texts.back(), c.counter->get_Busy() ? 1 : 0);

    // A text other code replaced with no number counts from 0.
    c.label->SetText(NewString("n/a"));
    amounts.amount = 5;
    texts = CountFrames(arena, c, 200, highlight);
    Trace("from a text that is no number: first %d, last %d", texts.size() > 1 ? texts[1] : texts[0], texts.back());

    // Instant: the same frame, no routine.
    c.counter->instant = true;
    amounts.amount = 77;
    arena.StepFrames(1);
    Trace("instant: '%s', busy %d", Text(c.label).c_str(), c.counter->get_Busy() ? 1 : 0);

    // Gated: nothing until allowed, then one count that takes the permission back.
    c.counter->instant = false;
    c.counter->gated = true;
    amounts.amount = 80;
    arena.StepFrames(10);
    Trace("gated: '%s'", Text(c.label).c_str());
    c.counter->set_AllowUpdate(true);
    texts = CountFrames(arena, c, 200, highlight);
    Trace("allowed: last %d, allow %d", texts.back(), c.counter->get_AllowUpdate() ? 1 : 0);
    SetRunServices(previous);
}

TEST_F(CoreArenaTest, TheCounterCountsInAcceleratingStepsFollowsItsAmountAndHighlightsOnlyGains)
{
    const ArenaRun run = Run(&Counting);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    for (const std::string& line : run.m_Trace)
        printf("%s\n", line.c_str());
}
} // namespace
} // namespace Game::Testing
