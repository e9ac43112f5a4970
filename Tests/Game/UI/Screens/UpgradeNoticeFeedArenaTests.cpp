// The HUD's upgrade notice feed in the arena, fed directly: at most 30
// entries, one per upgrade id (kind 5 notices repeat), a removal of an
// unknown id changing nothing, the background's width and state by entry
// count, a special notice in the kind-5 colour, and the queues of the UI
// manager drained into the feed.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Manager/UiNotice.h"
#include "Game/UI/Screens/UpgradeNoticeEntry.h"
#include "Game/UI/Screens/UpgradeNoticeFeed.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

class UpgradeNoticeFeedTest : public CoreArenaTest
{
};

// Builds a feed with its background and an entry template in code, in place of a prefab. The
// result is not connected to the UI manager here, so Feed makes the manager first and lets a frame
// pass before calling this.
UpgradeNoticeFeed* MakeFeed()
{
    GameObject* root = GameObject::New(NewString("Notice Feed"));
    GameObject* back = GameObject::New(NewString("Background"));
    back->get_transform()->set_parent(root->get_transform());
    GameObject* entry = GameObject::New(NewString("Entry Template"));
    // The template is an inactive object in the scene that stands in for the entry prefab, so it
    // does not act as an entry itself.
    entry->SetActive(false);
    auto* template_ = entry->AddComponent<UpgradeNoticeEntry>();
    GameObject* frame = GameObject::New(NewString("Frame"));
    frame->get_transform()->set_parent(entry->get_transform());
    template_->frame = frame->AddComponent<Kite::KiteSprite>();
    auto* feed = root->AddComponent<UpgradeNoticeFeed>();
    feed->background = back->AddComponent<Kite::KiteSprite>();
    feed->entryPrefab = entry;
    feed->entryName = NewString("Entry");
    feed->specialEntryName = NewString("Entry Special");
    // The two colours differ in every channel that the trace prints except blue, so the special
    // notice's frame shows clearly which one was used.
    feed->kindThreeColour = NuvraEngine::Color(1.0f, 0.5f, 0.0f, 1.0f);
    feed->kindFiveColour = NuvraEngine::Color(0.0f, 1.0f, 0.0f, 1.0f);
    return feed;
}

// Only the kind, the id and the special flag vary between the notices of this test; the other
// arguments stay fixed.
UiNotice* Notice(int32_t kind, const std::string& id, bool special = false)
{
    return UiNotice::New(kind, NewString(id.c_str()), NewString(""), false, special);
}

// Calls the feed directly first, then goes through the UI manager's queues. Each part empties the
// feed before the next one, because the counts and widths in the trace build on what is already
// there.
void Feed(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({});
    UiManager* manager = GameObject::New(NewString("UI Manager"))->AddComponent<UiManager>();
    manager->panelRoot = GameObject::New(NewString("Panel Root"));
    manager->companionRoot = GameObject::New(NewString("Companion Root"));
    arena.StepFrames(1);
    UpgradeNoticeFeed* feed = MakeFeed();
    arena.StepFrames(1);
    // Reads the feed afresh at every call. With entries present the width is 70 + 60 for each one:
    // 130 for one, 190 for two, 310 for four and 1870 for thirty.
    auto state = [&] {
        return std::to_string(feed->get_Entries()->GetCount()) + " entries, width " +
               std::to_string(feed->background->get_Width()) + ", background " +
               (feed->background->get_enabled() ? "on" : "off");
    };
    Trace("empty: %s", state().c_str());
    feed->AddNotice(Notice(3, "relicA"));
    Trace("one: %s", state().c_str());
    feed->AddNotice(Notice(3, "relicB"));
    Trace("two: %s", state().c_str());
    // The relicA entry of kind 3 is still there, so this one is dropped although its kind differs:
    // the id alone decides. Both kind 5 notices stay, which gives 2 + 0 + 2 = 4 entries.
    feed->AddNotice(Notice(4, "relicA"));
    feed->AddNotice(Notice(5, "healthBoost"));
    feed->AddNotice(Notice(5, "healthBoost"));
    Trace("same ids: %s", state().c_str());
    feed->RemoveNotice(Notice(3, "nothing"));
    Trace("unknown removal: %s", state().c_str());
    feed->RemoveNotice(Notice(3, "relicA"));
    Trace("removed relicA: %s, has relicA %d", state().c_str(), feed->HasEntryFor(NewString("relicA")));
    // The special notice takes the kind-5 colour whatever its kind.
    feed->AddNotice(Notice(3, "relicC", true));
    // New entries go to the end of the list, so the last one is the special notice just added. Its
    // kind is 3, yet its frame is green, the kind-5 colour.
    UpgradeNoticeEntry* special = (*feed->get_Entries())[feed->get_Entries()->GetCount() - 1];
    const NuvraEngine::Color colour = special->frame->get_Color();
    Trace("special: %s, frame colour %.1f %.1f %.1f", Utf8(special->get_gameObject()->get_name()).c_str(), colour.r,
          colour.g, colour.b);
    feed->Clear();
    arena.StepFrames(1);
    // Clear switches the background off but leaves its width alone; Resize is what brings it to
    // 112, the width of an empty feed.
    feed->Resize();
    Trace("cleared: %s", state().c_str());
    // The ids run from dash0 to dash30, all different, so only the limit of 30 can stop one. The
    // missing dash30 shows that a full feed refuses the newcomer and does not push out an old
    // entry.
    for (int i = 0; i < 31; ++i)
        feed->AddNotice(Notice(2, "dash" + std::to_string(i)));
    Trace("31 added: %s, has dash30 %d", state().c_str(), feed->HasEntryFor(NewString("dash30")));
    feed->Clear();
    arena.StepFrames(1);

    // The UI manager's queues: a gained upgrade shows after the add delay,
    // a lost one goes, and the notices-reset event empties the feed.
    UiManager* ui = UiManager::get_Instance();
    ui->ShowUpgradeNotice(3, NewString("queued"), NewString(""), false, false);
    // Nothing shows after 10 frames and the entry is there after 40, so the add delay ends
    // somewhere between. The width still reads 1870 at first, because Resize was not called after
    // the last Clear.
    arena.StepFrames(10);
    Trace("queued, 10 frames: %s", state().c_str());
    arena.StepFrames(30);
    Trace("queued, 40 frames: %s", state().c_str());
    ui->ShowUpgradeRemovedNotice(3, NewString("queued"), NewString(""));
    // A removal is through within 3 frames, well before an added notice would show, and it resizes
    // the background itself.
    arena.StepFrames(3);
    Trace("removal queued: %s", state().c_str());
    feed->AddNotice(Notice(4, "orbiters"));
    feed->AddNotice(Notice(4, "lastStand"));
    // The count is read with no frame in between, so the event empties the list within the call.
    // It also leaves the feed in instant mode.
    ui->RaiseNoticesReset();
    Trace("reset: %d entries, instant mode %d", feed->get_Entries()->GetCount(), feed->instantMode);
}

TEST_F(UpgradeNoticeFeedTest, EntriesAreCappedOnePerIdAndTheBackgroundFollowsTheirCount)
{
    const ArenaRun run = Run(&Feed);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // An error logged after start-up fails the test even if every trace line is right.
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
    std::vector<std::string> lines;
    // Cuts off the frame number up to the first space, so the expected lines do not depend on when
    // each was traced. A line without a space is kept whole, since npos + 1 wraps to 0.
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    const std::vector<std::string> expected = {
        "empty: 0 entries, width 100, background off",
        "one: 1 entries, width 130, background on",
        "two: 2 entries, width 190, background on",
        "same ids: 4 entries, width 310, background on",
        "unknown removal: 4 entries, width 310, background on",
        "removed relicA: 3 entries, width 250, background on, has relicA 0",
        "special: Entry Special, frame colour 0.0 1.0 0.0",
        "cleared: 0 entries, width 112, background off",
        "31 added: 30 entries, width 1870, background on, has dash30 0",
        "queued, 10 frames: 0 entries, width 1870, background off",
        "queued, 40 frames: 1 entries, width 130, background on",
        "removal queued: 0 entries, width 112, background off",
        "reset: 0 entries, instant mode 1",
    };
    EXPECT_EQ(lines, expected);
}
} // namespace
} // namespace Game::Testing
