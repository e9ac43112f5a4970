// The small display behaviours and the UI's prefab slot in the running
// engine: the slot keeps its clone for the same prefab, swaps it for
// another and removes it for none; the animator time scaler follows the
// player's time and says so when it has no animator; the level mirror
// reads the upgrade's values at its level; the random show picks exactly
// one variant.

#include "Game/Combat/Skills/LeveledUpgrade.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/UI/Items/ChildPrefabSlot.h"
#include "Game/UI/Items/UiItemDefinition.h"
#include "Game/World/Display/AnimatorTimeScaler.h"
#include "Game/World/Display/RandomVariantShow.h"
#include "Game/World/Display/UpgradeLevelMirror.h"
#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Player/DashCourse.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using NuvraEngine::Vector3;

// Turns an object into its name, or "none" when it is null or destroyed, for scenarios that drive
// display components and trace what they left. One scenario feeds a prefab slot a series of
// prefabs; the other steps the time scaler, the level mirror and the random show one after another
// in the same arena. Both tests compare whole trace lines, including the frame number in front, so
// an added or removed frame step shifts the expected numbers of the lines after it.
std::string Name(GameObject* object)
{
    return Object::op_Implicit(object) ? Nuvra::Vorpex::StringToUtf8(object->get_name()).c_str() : "none";
}

void PrefabSlot(GameArena& arena)
{
    GameObject* card = GameObject::New(NewString("Card"));
    GameObject* badge = GameObject::New(NewString("Badge"));
    GameObject* host = GameObject::New(NewString("Slot"));
    // The offset and the scale of 2 make the clone's placement visible. A clone that kept its
    // world pose under this host would have local position (-2.5, -0.5, 0) and scale 0.5, not the
    // expected 0,0,0 and 1.
    host->get_transform()->set_position(Vector3(5.0f, 1.0f, 0.0f));
    host->get_transform()->set_localScale(Vector3(2.0f, 2.0f, 2.0f));
    ChildPrefabSlot* slot = host->AddComponent<ChildPrefabSlot>();

    GameObject* first = slot->SetPrefab(card);
    const Vector3 local = first->get_transform()->get_localPosition();
    const Vector3 scale = first->get_transform()->get_localScale();
    Trace("card: %s under %s at %.0f,%.0f,%.0f scale %.0f", Name(first).c_str(),
          Name(first->get_transform()->get_parent()->get_gameObject()).c_str(), local.x, local.y, local.z, scale.x);
    Trace("same card again: same clone %d", slot->SetPrefab(card) == first);
    GameObject* second = slot->SetPrefab(badge);
    // The child count is read a frame later, so a removal that completes at the end of the frame
    // is already counted.
    arena.StepFrames(1);
    Trace("badge: %s, the card's clone gone %d, children %d", Name(second).c_str(), !Object::op_Implicit(first),
          host->get_transform()->get_childCount());
    GameObject* none = slot->SetPrefab(nullptr);
    arena.StepFrames(1);
    Trace("none: returns %s, children %d", Name(none).c_str(), host->get_transform()->get_childCount());
    // A component is no prefab: nothing is shown and no copy is left over.
    GameObject* refused = slot->SetPrefab(card->get_transform());
    arena.StepFrames(1);
    // The template itself is named "Card", so the search for "Card(Clone)" finds only a copy left
    // behind.
    Trace("a component: returns %s, children %d, copies of the card %d", Name(refused).c_str(),
          host->get_transform()->get_childCount(),
          Object::op_Implicit(GameObject::Find(NewString("Card(Clone)"))) ? 1 : 0);

    // A newly allocated item is traced untouched, so the line pins its defaults. The entries list
    // must already exist, as its count is read directly.
    auto* item = Nuvra::Vorpex::New<UiItemDefinition>();
    Trace("new item: count %d limit %d entries %d colour %.0f %.0f %.0f %.0f description '%s'", item->count,
          item->limit, item->entries->GetCount(), item->color.r, item->color.g, item->color.b, item->color.a,
          Nuvra::Vorpex::StringToUtf8(item->description).c_str());
}

TEST_F(CoreArenaTest, TheSlotKeepsItsCloneForTheSamePrefabSwapsItAndRemovesItForNone)
{
    const ArenaRun run = Run(&PrefabSlot);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 card: Card(Clone) under Slot at 0,0,0 scale 1",
        "0 same card again: same clone 1",
        "1 badge: Badge(Clone), the card's clone gone 1, children 1",
        "2 none: returns none, children 0",
        "3 a component: returns none, children 0, copies of the card 0",
        "3 new item: count 1 limit 50 entries 0 colour 1 1 1 1 description ''",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void Displays(GameArena& arena)
{
    // Declared before the course that is built on it, so it is destroyed after the course.
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    arena.StepFrames(2);

    // Without an animator: the error and the component switched off.
    AnimatorTimeScaler* bare = GameObject::New(NewString("Bare"))->AddComponent<AnimatorTimeScaler>();
    // The scaler gets one frame to look for its animator; the switched-off state is read after
    // that.
    arena.StepFrames(1);
    Trace("no animator: enabled %d", bare->get_enabled());
    // With one on a child: its speed follows the player's time.
    GameObject* prop = GameObject::New(NewString("Prop"));
    GameObject* rig = GameObject::New(NewString("Rig"));
    rig->get_transform()->set_parent(prop->get_transform());
    // The animator is on the child before the scaler is added to the parent, so it is there
    // whenever the scaler does its lookup.
    NuvraEngine::Animator* animator = rig->AddComponent<NuvraEngine::Animator>();
    AnimatorTimeScaler* scaler = prop->AddComponent<AnimatorTimeScaler>();
    arena.StepFrames(1);
    // A disabled component gets no updates, so the player's own update cannot replace the 0.5
    // before the scaler reads it.
    course.m_Player->set_enabled(false);
    course.m_Player->timeFactor = 0.5f;
    arena.StepFrames(1);
    Trace("animator found %d, speed %.2f", scaler->animator == animator, animator->get_speed());

    // The mirror at levels 2, 3 and 7 (beyond the values: level 1's).
    auto* skill = Nuvra::Vorpex::New<LeveledUpgrade>();
    // Six settings with a distinct value and charge for each level, so a printed pair shows which
    // level was read: 5/2 is level 2, 6/3 is level 3 and 4/1 is level 1.
    skill->value1 = 4;
    skill->value2 = 5;
    skill->value3 = 6;
    skill->chargesLevel1 = 1;
    skill->chargesLevel2 = 2;
    skill->chargesLevel3 = 3;
    GameObject* shelf = GameObject::New(NewString("Shelf"));
    UpgradeLevelMirror* mirror = shelf->AddComponent<UpgradeLevelMirror>();
    // A new object starts active, so at level 2 ShowMaxed has to switch the marker off; the
    // expected text for that level has no "marked".
    mirror->maxedMarker = GameObject::New(NewString("Maxed"));
    std::string levels;
    for (int32_t level : {2, 3, 7})
    {
        skill->level = level;
        // The copy comes first: ShowMaxed takes no argument and works from what the mirror holds.
        // Level 7 falls back to 4/1 for the values but still counts as maxed.
        mirror->CopyFrom(skill);
        mirror->ShowMaxed();
        levels += " " + std::to_string(level) + ": " + std::to_string(static_cast<int>(mirror->levelValue)) + "/" +
                  std::to_string(static_cast<int>(mirror->levelCharges)) + (mirror->maxed ? " maxed" : "") +
                  (mirror->maxedMarker->get_activeSelf() ? " marked" : "");
    }
    mirror->SetDepthScale(0.25f);
    const Vector3 scale = shelf->get_transform()->get_localScale();
    Trace("mirror:%s; scale %.2f %.2f %.2f", levels.c_str(), scale.x, scale.y, scale.z);

    // The random show: exactly one variant, A above one half.
    RandomVariantShow* show = GameObject::New(NewString("Show"))->AddComponent<RandomVariantShow>();
    // Both variants start active, so each draw must also hide the other one. "AB" would mean both
    // are shown, an empty entry neither.
    show->variantA = GameObject::New(NewString("A"));
    show->variantB = GameObject::New(NewString("B"));
    std::string draws;
    for (float draw : {0.9f, 0.5f, 0.1f})
    {
        // The draw of exactly 0.5 checks the border: it shows B, so A needs a value above one
        // half.
        show->ShowVariantFor(draw);
        draws += std::string(" ") + (show->variantA->get_activeSelf() ? "A" : "") +
                 (show->variantB->get_activeSelf() ? "B" : "");
    }
    Trace("variants:%s", draws.c_str());
}

TEST_F(CoreArenaTest, DisplaysFollowThePlayersTimeTheUpgradesLevelAndOneRandomVariant)
{
    const ArenaRun run = Run(&Displays);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> errors = ErrorsAfterStartUp(run);
    // Asserted rather than expected, because the next line reads the first element.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("AnimatorTimeScaler: no animator on the object or its children"), std::string::npos);
    // Two frames for the course and one for the bare scaler give 3; two more for the prop give 5.
    // The mirror and the variants run without further steps.
    const std::vector<std::string> expected = {
        "3 no animator: enabled 0",
        "5 animator found 1, speed 0.50",
        "5 mirror: 2: 5/2 3: 6/3 maxed marked 7: 4/1 maxed marked; scale 1.00 1.00 0.25",
        "5 variants: A B B",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
