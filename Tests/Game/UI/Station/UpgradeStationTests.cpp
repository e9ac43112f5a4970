// The upgrade station over a station built in code: three offer panels of
// views bound to a test pool of nine upgrades (three per kind, prices 50
// and 80 among them), the player's coins and hearts read through the level
// database's counters, and the routines run frame by frame on the manual
// clock at 1/60 s.

#include "Tests/Game/UI/Manager/UiManagerFixture.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/Score/ScoreKeeper.h"
#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kinds/DiscountRelic.h"
#include "Game/Progression/Upgrades/UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/DataTableLoader.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/UI/Station/OfferPrompt.h"
#include "Game/UI/Station/StationRecords.h"
#include "Game/UI/Station/UpgradeOfferPanel.h"
#include "Game/UI/Station/UpgradeOfferView.h"
#include "Game/UI/Station/UpgradeStation.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/World/Hud/OwnedUpgradeSlot.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/Sprites/KiteAtlas.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Platform/Time.h"

#include <set>
#include <string>
#include <vector>

// One kind's upgrades as a plain list, in place of the kind's declared
// upgrade fields.
#define STATION_TEST_COLLECTION(Name, Base, Kind)                                                                  \
    namespace Game::Testing                                                                                        \
    {                                                                                                              \
    class Name : public Base                                                                                       \
    {                                                                                                              \
        VORPEX_CLASS(Name, Base)                                                                                   \
    public:                                                                                                        \
        UpgradeList* GetAllUpgrades() override { return listed; }                                                  \
        int32_t GetKind() override { return Kind; }                                                                \
        UpgradeList* listed;                                                                                       \
    };                                                                                                             \
    }                                                                                                              \
    VORPEX_BEGIN_CLASS(Game::Testing::Name, "Game", #Name, NuvraEngine::kGameScriptImageName, kTypeAttributePublic) \
        VORPEX_FIELD(listed, kFieldPublic)                                                                         \
    VORPEX_END_CLASS()

// Exercises the upgrade station's rules on a complete scene built by hand, from pricing and
// colours to sections, purchases and timed routines. SetUp works in dependency order: services and
// registry, then player and manager, then the listed collections, and last the station, whose
// views look their upgrades up in those lists. A test usually changes an upgrade's state, a player
// counter or the selected character, calls the station or a view, and reads the widgets back. Step
// moves routines past their waits, and tests release the purchase lock themselves because nothing
// in the scene answers that message. Statics filled in SetUp are cleared in TearDown.
STATION_TEST_COLLECTION(ListedKind3, Game::Kind3UpgradeCollection, 3)
STATION_TEST_COLLECTION(ListedKind4, Game::Kind4UpgradeCollection, 4)
STATION_TEST_COLLECTION(ListedKind2, Game::Kind2UpgradeCollection, 2)

namespace Nuvra::KiteTests
{
namespace
{
using Game::OfferColourScheme;
using Game::StationVisit;
using Game::UpgradeEffect;
using Game::UpgradeOfferPanel;
using Game::UpgradeOfferView;
using Game::UpgradeStation;
using NuvraEngine::Color;
using NuvraEngine::GameObject;

// A null string becomes the text <null>, so comparing an unset label with an expected text fails
// with a readable message instead of dereferencing null.
std::string Text(System::String* text)
{
    return text == nullptr ? std::string("<null>") : std::string(Vorpex::StringToUtf8(text).c_str());
}

// Compares all four channels exactly, with no tolerance. That works because the tests compare
// colours assigned whole from a scheme or a constant; a colour that had been blended on the way
// could miss by a rounding step.
bool SameColour(Color a, Color b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Holds the scene and the builders for it. State numbers recur throughout: an upgrade in state 4
// is on sale and one in state 3 is owned, which is also what a finished purchase writes. Two
// indexing schemes meet here as well: Upgrade takes a kind, View takes a zero-based section, and
// sections 0, 1 and 2 hold kinds 3, 4 and 2.
class StationTest : public UiManagerTest
{
protected:
    void SetUp() override
    {
        UiManagerTest::SetUp();
        SetTimeScale(1.0f);
        Game::LevelDatabase::InstallServices();
        // The current view is a static of the view class, so it is reset here as well as in
        // TearDown; a test then starts without a selection left by an earlier one.
        UpgradeOfferView::ResetShared();
        // These flags are static and decide whether opening a section plays its intro. Cleared,
        // the first OpenSection in a test counts as a first visit whatever ran before it.
        for (bool& seen : Game::AchievementManager::sectionIntroSeen)
            seen = false;
        GameObject* run = MakeObject("Run");
        // Run is switched off before the registry, player and manager are created below it, so
        // those components are added under an inactive parent. Their fields and the static
        // instances are then filled by hand.
        run->SetActive(false);
        m_Registry = Add<Game::EntityRegistry>(MakeObject("Registry", run));
        m_Player = Add<Game::PlayerCharacter>(MakeObject("Player", run));
        m_Player->maxHealth = 6;
        m_Player->health = 5;
        m_Player->resource3 = 100;
        m_Registry->players = Vorpex::New<Game::PlayerMap>();
        // The same player is stored under keys 0 and 3. Switching the selected character therefore
        // changes which currency rule applies while the coins and hearts a test has set stay on
        // one object.
        m_Registry->players->Add(0, m_Player);
        m_Registry->players->Add(3, m_Player);
        Game::EntityRegistry::Instance = m_Registry;
        // The counters change only while a score keeper lives.
        Add<Game::ScoreKeeper>(MakeObject("Score"));
        m_Manager = Add<Game::UpgradeManager>(MakeObject("Upgrades", run));
        Game::UpgradeManager::Instance = m_Manager;
        m_Atlas = Kite::KiteAtlas::New();
        // Sprites exist only for the three kind 3 offers, next to a plain one and the fallback.
        // Kinds 4 and 2 have no sprite of their own, which is what the fallback test relies on;
        // adding an Offer4 sprite here would change what that test checks.
        for (const char* name : {"White", "Offer3_r1", "Offer3_r2", "Offer3_r3", UpgradeOfferView::kFallbackSprite})
            m_Atlas->sprites->Add(Kite::KiteSpriteData::New(Vorpex::NewString(name), 0, 0, 4, 4));
        // Section 1: kind 3 (50, 80, 120); section 2: kind 4; section 3: kind 2.
        m_Kind3 = MakeCollection<Game::Testing::ListedKind3>({{"r1", 50}, {"r2", 80}, {"r3", 120}});
        m_Kind4 = MakeCollection<Game::Testing::ListedKind4>({{"p1", 30}, {"p2", 60}, {"p3", 90}});
        m_Kind2 = MakeCollection<Game::Testing::ListedKind2>({{"a1", 40}, {"a2", 70}, {"a3", 200}});
        // Kinds 3 and 4 come from the manager, kind 2 from the player.
        m_Manager->kind3Upgrades = m_Kind3;
        m_Manager->kind4Upgrades = m_Kind4;
        m_Player->characterTuning = m_Kind2;
        // Comes last because MakeView reads ids through Upgrade, which dereferences the
        // collections made above, and because binding the views needs the manager, player and
        // registry in place.
        MakeStation();
    }
    void TearDown() override
    {
        // The statics would otherwise go on pointing at this test's objects after the base fixture
        // has torn down, so they are cleared before its TearDown runs.
        Game::EntityRegistry::Instance = nullptr;
        Game::UpgradeManager::Instance = nullptr;
        UpgradeOfferView::ResetShared();
        Game::SetRunServices(nullptr);
        // The time scale is global and one test sets it to 0, so it is put back to normal here
        // however that test ended.
        NuvraEngine::Time::set_timeScale(1.0f);
        UiManagerTest::TearDown();
    }

    // The id ends up in icon names and in text keys: r1 of kind 3 gives the sprite Offer3_r1 and
    // the title r1_name.
    struct Entry
    {
        const char* id;
        int32_t price;
    };
    // Builds one upgrade per entry and keeps the order given, so index i in Upgrade is the i-th
    // entry. C must have a listed field, as the collections from the macro do.
    template <class C>
    C* MakeCollection(std::vector<Entry> entries)
    {
        auto* collection = Vorpex::New<C>();
        collection->listed = Vorpex::New<Game::UpgradeCollection::UpgradeList>();
        for (const Entry& entry : entries)
        {
            auto* upgrade = Vorpex::New<Game::PassiveUpgradeEffect>();
            upgrade->id = Vorpex::NewString(entry.id);
            upgrade->price = entry.price;
            // Base price and price start equal, so no upgrade carries a discount until a test
            // moves one of the two apart.
            upgrade->basePrice = entry.price;
            // Everything starts on sale and unowned. Tests that need an owned offer write 3 here
            // through Upgrade, and the views see it because they are bound to the same objects.
            upgrade->state = 4;
            collection->listed->Add(upgrade);
        }
        return collection;
    }
    // Any kind other than 2 or 3 falls through to the kind 4 list, so an unexpected kind does not
    // fail here but quietly yields kind 4 upgrades.
    Game::UpgradeCollection* CollectionOf(int32_t kind)
    {
        if (kind == 2)
            return m_Kind2;
        if (kind == 3)
            return m_Kind3;
        return m_Kind4;
    }
    // The index starts at 0: Upgrade(3, 1) is r2 at price 80, the upgrade behind View(0, 1). There
    // is no range check beyond what the list does itself.
    UpgradeEffect* Upgrade(int32_t kind, int32_t i) { return (*CollectionOf(kind)->GetAllUpgrades())[i]; }

    // The active flag is set before the component is added, so a part requested as inactive never
    // carries T while its object is active.
    template <class T>
    T* Part(const char* name, GameObject* parent, bool active = true)
    {
        GameObject* object = MakeObject(name, parent);
        object->SetActive(active);
        return Add<T>(object);
    }
    Game::UILabel* Label(const char* name, GameObject* parent) { return Part<Game::UILabel>(name, parent); }
    // For parts the station only switches on and off, where no component is needed.
    GameObject* Plain(const char* name, GameObject* parent, bool active = true)
    {
        GameObject* object = MakeObject(name, parent);
        object->SetActive(active);
        return object;
    }

    // Creates one offer with its full set of widgets but does not bind it; the view knows only its
    // kind, id and index until MakeStation calls BindViews. The view is found later through the
    // panel, so callers may ignore the result.
    UpgradeOfferView* MakeView(GameObject* panel, int32_t kind, int32_t i)
    {
        GameObject* viewObject = MakeObject(("Offer " + std::to_string(i)).c_str(), panel);
        auto* view = Add<UpgradeOfferView>(viewObject);
        view->upgradeKind = kind;
        view->upgradeId = Upgrade(kind, i)->id;
        // The slot index equals the upgrade's place in its list, which keeps View(section, i) and
        // Upgrade(kind, i) in step.
        view->slot->index = i;
        Game::OfferWidgets* w = view->widgets;
        w->icon = Part<Kite::KiteSprite>("Icon", viewObject);
        w->highlight1 = Part<Kite::KiteSprite>("H1", viewObject);
        w->highlight2 = Part<Kite::KiteSprite>("H2", viewObject);
        w->highlight3 = Part<Kite::KiteSprite>("H3", viewObject);
        w->priceTag = Part<Kite::KiteSprite>("Price", viewObject);
        w->ownedTag = Part<Kite::KiteSprite>("Owned", viewObject);
        w->linkLine = Part<Kite::KiteSprite>("Link", viewObject);
        w->newMarker = Part<Kite::KiteSprite>("New", viewObject);
        w->detailsRoot = Plain("Details", viewObject);
        w->markerParent = Plain("Markers", viewObject);
        // The four prefabs are templates and live under the prefab root rather than under the
        // view, so they are not mistaken for parts of the offer itself.
        w->affordablePrefab = Plain("Affordable", m_Prefabs);
        w->unaffordablePrefab = Plain("Unaffordable", m_Prefabs);
        w->ownedPrefab = Plain("OwnedMark", m_Prefabs);
        w->markerPrefab = Plain("Marker", m_Prefabs);
        w->buyButton = Part<Kite::KiteButton>("Buy", viewObject);
        w->toggle = Part<Kite::KiteButton>("Toggle", viewObject);
        return view;
    }
    // The toolkit panel and the offer panel share one object, so GetComponent on the offer panel
    // reaches the toolkit panel whose alpha the views follow. The three views become children in
    // index order.
    UpgradeOfferPanel* MakePanel(int32_t k, int32_t kind)
    {
        GameObject* panelObject = MakeObject(("Offer Panel " + std::to_string(k)).c_str(), m_StationObject);
        Add<Kite::ToolkitPanel>(panelObject);
        auto* panel = Add<UpgradeOfferPanel>(panelObject);
        for (int32_t i = 0; i < 3; ++i)
            MakeView(panelObject, kind, i);
        return panel;
    }
    // Button and rect sit on the same object, while the on, off, intro and after-intro objects are
    // its children. The two intro objects start hidden, so seeing either one active means that an
    // opening routine switched it on.
    Game::StationSection* MakeSection(Game::StationSection* section, const char* name)
    {
        GameObject* button = MakeObject(name, m_StationObject);
        section->button = Add<Kite::KiteButton>(button);
        section->rect1 = Add<Kite::KiteSprite>(button);
        section->onObject = Plain("On", button);
        section->offObject = Plain("Off", button);
        section->introObject = Plain("Intro", button, false);
        section->afterIntroObject = Plain("After", button, false);
        return section;
    }
    // Fills the station in the order its parts depend on each other: section and detail widgets,
    // teaser slots, atlas and prompt prefabs, then the panels, their colours and finally the
    // binding.
    void MakeStation()
    {
        m_StationObject = MakeObject("Panel_UpgradeStation");
        m_Station = Add<UpgradeStation>(m_StationObject);
        m_Station->initialised = true;
        Game::StationParts* parts = m_Station->parts;
        parts->root = Plain("Root", m_StationObject);
        parts->idleHint = Plain("Idle", m_StationObject);
        parts->closedObject = Plain("Closed", m_StationObject);
        parts->teaserHint = Plain("TeaserHint", m_StationObject, false);
        Game::StationSections* s = parts->sections;
        MakeSection(s->section1, "Section 1");
        MakeSection(s->section2, "Section 2");
        MakeSection(s->section3, "Section 3");
        s->sign1 = Part<Game::StationSign>("Sign 1", m_StationObject);
        s->sign2 = Part<Game::StationSign>("Sign 2", m_StationObject);
        s->sign3 = Part<Game::StationSign>("Sign 3", m_StationObject);
        // At 1/60 s per frame, 0.1 s is six frames; the intro test steps ten to be well past it.
        s->introDuration = 0.1f;
        // The first messages reach a frame without receivers; the second
        // ones end the machine's busy state on the station itself.
        GameObject* frame = Plain("Frame", m_StationObject);
        // With no receiver on this frame, nothing answers the first message by releasing the
        // purchase lock. A test that opens a section has to call ClearPurchaseBusy itself, at the
        // moment a finished tween would.
        parts->closeTarget = parts->openTargetA = parts->openTargetB = frame;
        parts->sectionTargetA1 = parts->sectionTargetA2 = parts->sectionTargetA3 = frame;
        parts->sectionTargetB1 = parts->sectionTargetB2 = parts->sectionTargetB3 = m_StationObject;
        // The details root starts hidden and its parts start active below it. Shown looks at a
        // part's own flag, so tests can read these widgets whether or not the root is on.
        Game::OfferDetails* details = m_Station->details;
        details->root = Plain("Details", m_StationObject, false);
        Game::OfferDetailsView* v = details->views;
        v->headerLabel = Label("Header", details->root);
        v->titleLabel = Label("Title", details->root);
        v->descriptionLabel = Label("Description", details->root);
        v->detailLabel = Label("Detail", details->root);
        v->priceLabel = Label("Price", details->root);
        v->currencyLabel = Label("Currency", details->root);
        v->requirementLabel = Label("Requirement", details->root);
        v->buyButton = Part<Kite::KiteButton>("Buy", details->root);
        v->shortButton = Part<Kite::KiteSprite>("Short", details->root);
        v->revealButton = Part<Kite::KiteSprite>("Reveal", details->root);
        v->coinIcon = Part<Kite::KiteSprite>("Coin", details->root);
        v->heartIcon = Part<Kite::KiteSprite>("Heart", details->root);
        v->ownedObject = Part<Kite::KiteSprite>("OwnedObject", details->root);
        v->notOwnedMarker = Part<Kite::KiteSprite>("NotOwned", details->root);
        v->lockedObject = Plain("Locked", details->root);
        // Three slots are added in order, and the teaser fills them from the first; slots without
        // an offer are hidden.
        Game::TeaserSlots* teaser = m_Station->teaser;
        teaser->root = Plain("Teaser", m_StationObject, false);
        for (int32_t i = 0; i < 3; ++i)
        {
            GameObject* slotObject = MakeObject(("Slot " + std::to_string(i)).c_str(), teaser->root);
            auto* slot = Add<Game::OwnedUpgradeSlot>(slotObject);
            slot->icon = Part<Kite::KiteSprite>("Icon", slotObject);
            slot->titleLabel = Label("Title", slotObject);
            slot->descriptionLabel = Label("Description", slotObject);
            teaser->slots->Add(slot);
        }
        m_Station->panelRig->iconAtlas = m_Atlas;
        m_Station->promptPrefabKind3 = MakePrompt("Prompt3");
        m_Station->promptPrefabKind4 = MakePrompt("Prompt4");
        m_Station->promptPrefabKind2 = MakePrompt("Prompt2");
        // 0.2 s is twelve frames. The purchase tests step sixty after the purchase has begun,
        // which leaves room for this delay, the fade and the leave.
        m_Station->rewardDelay = 0.2f;
        m_Station->offerPanel1 = MakePanel(1, 3);
        m_Station->offerPanel2 = MakePanel(2, 4);
        m_Station->offerPanel3 = MakePanel(3, 2);
        // The same toolkit panels that MakePanel put beside the offer panels, so a change to a
        // panel's alpha reaches both the rig and the views.
        m_Station->panelRig->panelRect1 = m_Station->offerPanel1->GetComponent<Kite::ToolkitPanel>();
        m_Station->panelRig->panelRect2 = m_Station->offerPanel2->GetComponent<Kite::ToolkitPanel>();
        m_Station->panelRig->panelRect3 = m_Station->offerPanel3->GetComponent<Kite::ToolkitPanel>();
        SetScheme(m_Station->panelRig->kind3Colour);
        SetScheme(m_Station->panelRig->kind4Colour);
        SetScheme(m_Station->panelRig->kind2Colour);
        // Binding waits until atlas, prompts and colours are set. The icon test reads sprite names
        // without any refresh of its own, so the names must already be right when SetUp ends.
        for (UpgradeOfferPanel* panel : {m_Station->offerPanel1, m_Station->offerPanel2, m_Station->offerPanel3})
            panel->BindViews(nullptr);
    }
    // A prompt shows for 0.05 s, three frames. One frame after a purchase it is therefore still
    // up, and eleven frames after it has finished.
    GameObject* MakePrompt(const char* name)
    {
        GameObject* prompt = MakeObject(name, m_Prefabs);
        Add<Game::OfferPrompt>(prompt)->showSeconds = 0.05f;
        return prompt;
    }
    // Five different greys, so a colour taken from the wrong entry fails the comparison. The three
    // kinds get the same five values, which means a colour alone does not tell which kind's scheme
    // it came from.
    static void SetScheme(OfferColourScheme* s)
    {
        s->c0 = Color(0.1f, 0.1f, 0.1f, 1.0f);
        s->c1 = Color(0.2f, 0.2f, 0.2f, 1.0f);
        s->c2 = Color(0.3f, 0.3f, 0.3f, 1.0f);
        s->c3 = Color(0.4f, 0.4f, 0.4f, 1.0f);
        s->c4 = Color(0.5f, 0.5f, 0.5f, 1.0f);
    }
    // Takes the section from 0 to 2, not the kind: View(0, 1) is the 80 coin offer of kind 3. The
    // views are collected afresh on each call but are the same objects, so pointers from separate
    // calls can be compared.
    UpgradeOfferView* View(int32_t section, int32_t i)
    {
        return (*m_Station->PanelOfSection(section)->CollectViews())[i];
    }
    // Reads the object's own flag only. A widget under a hidden parent still counts as shown, so a
    // test about visibility on screen would have to check the parents too.
    static bool Shown(NuvraEngine::Component* component) { return component->get_gameObject()->get_activeSelf(); }
    // Only the selection changes. Character 3 pays in hearts and character 0 in coins, both from
    // the one player stored under both keys.
    void SetCharacter(int32_t character) { m_Registry->selectedCharacter = character; }

    // Null until SetUp runs; the test framework makes a new fixture object for each test, so
    // nothing is carried over through these members.
    Game::EntityRegistry* m_Registry = nullptr;
    Game::PlayerCharacter* m_Player = nullptr;
    Game::UpgradeManager* m_Manager = nullptr;
    Kite::KiteAtlas* m_Atlas = nullptr;
    Game::Testing::ListedKind3* m_Kind3 = nullptr;
    Game::Testing::ListedKind4* m_Kind4 = nullptr;
    Game::Testing::ListedKind2* m_Kind2 = nullptr;
    GameObject* m_StationObject = nullptr;
    UpgradeStation* m_Station = nullptr;
};

// --- Offer views ------------------------------------------------------------------------------

TEST_F(StationTest, SelectionKeepsOneCurrentViewAndDeselectingStillMakesItCurrent)
{
    // The two views come from different sections on purpose: selecting one must drop the
    // highlights of the other across panels, since the current view is shared by the whole class.
    UpgradeOfferView* a = View(0, 0);
    UpgradeOfferView* b = View(1, 2);
    a->SetSelected(true);
    b->SetSelected(true);
    EXPECT_FALSE(a->widgets->highlight1->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(a->widgets->highlight3->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(b->widgets->highlight1->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(b->widgets->highlight3->get_gameObject()->get_activeSelf());
    // Deselecting turns the highlights off but does not clear the current view, so code reading
    // currentView cannot take it as proof that something is selected.
    b->SetSelected(false);
    EXPECT_EQ(UpgradeOfferView::currentView, b);
    EXPECT_FALSE(b->widgets->highlight2->get_gameObject()->get_activeSelf());
}

// An owned offer normally trades its price tag for the owned tag and gets a prompt. Refreshing
// with reveal set keeps the price and makes no prompt, though the colours are still those of an
// owned offer.
TEST_F(StationTest, AnOwnedOfferShowsItsOwnedTagAndPromptButWithRevealItsPriceAndNoPrompt)
{
    UpgradeOfferView* view = View(0, 1);
    Upgrade(3, 1)->state = 3;
    // Writing the state alone does not redraw the view; Refresh reads it and updates the tags.
    view->Refresh(false);
    EXPECT_FALSE(Shown(view->widgets->priceTag));
    EXPECT_TRUE(Shown(view->widgets->ownedTag));
    EXPECT_NE(view->widgets->prompt, nullptr);

    UpgradeOfferView* revealed = View(0, 2);
    Upgrade(3, 2)->state = 3;
    revealed->Refresh(true);
    EXPECT_TRUE(Shown(revealed->widgets->priceTag));
    EXPECT_FALSE(Shown(revealed->widgets->ownedTag));
    EXPECT_EQ(revealed->widgets->prompt, nullptr);
    // Still state 3's colours: tags and icon C1.
    EXPECT_TRUE(SameColour(revealed->widgets->priceTag->get_Color(), revealed->get_Scheme()->c1));
    EXPECT_TRUE(SameColour(revealed->widgets->icon->get_Color(), revealed->get_Scheme()->c1));
}

// Only state 4 depends on the coins. At price 80, 100 coins give C4 for tags, second highlight and
// icon, while 10 coins drop tags and icon to C0 and leave the second highlight at C4. In the other
// states listed the second highlight is white.
TEST_F(StationTest, TheColoursFollowOneTableByStateAndAffordability)
{
    UpgradeOfferView* view = View(0, 1); // price 80
    OfferColourScheme* s = view->get_Scheme();
    const Color white = Color::get_white();
    const Color black(0.0f, 0.0f, 0.0f, 1.0f);
    struct Case
    {
        int32_t state;
        int32_t coins;
        Color tags, h2, icon;
    };
    const Case cases[] = {
        {0, 100, s->c0, white, black}, {3, 100, s->c1, white, s->c1}, {4, 100, s->c4, s->c4, s->c4},
        {4, 10, s->c0, s->c4, s->c0},  {1, 100, s->c0, white, s->c0},
    };
    for (const Case& c : cases)
    {
        // Affordability is read from the player, whereas the state is passed to ApplyColours, so
        // the upgrade itself stays in state 4 through all five cases.
        m_Player->resource3 = c.coins;
        view->ApplyColours(c.state, false);
        EXPECT_TRUE(SameColour(view->widgets->linkLine->get_Color(), c.tags)) << "state " << c.state << " coins " << c.coins;
        EXPECT_TRUE(SameColour(view->widgets->highlight2->get_Color(), c.h2)) << "state " << c.state;
        EXPECT_TRUE(SameColour(view->widgets->icon->get_Color(), c.icon)) << "state " << c.state;
        // The first and third highlights keep C1 and C3 in every case of the table.
        EXPECT_TRUE(SameColour(view->widgets->highlight1->get_Color(), s->c1));
        EXPECT_TRUE(SameColour(view->widgets->highlight3->get_Color(), s->c3));
    }
    EXPECT_TRUE(SameColour(view->widgets->newMarker->get_Color(), s->c2));
}

// Hearts need a strict excess: 50 hearts do not pay a price of 50, 51 do and would leave one.
// Coins may be spent to the last, so 50 is enough and 49 is not.
TEST_F(StationTest, HeartsMustExceedThePriceForCharacterThreeCoinsMustReachItForTheOthers)
{
    UpgradeOfferView* view = View(0, 0); // price 50
    SetCharacter(3);
    // Written straight to the field, far above the maximum of 6, because the cheapest offer of
    // this section costs 50.
    m_Player->health = 50;
    EXPECT_FALSE(view->IsAffordable());
    m_Player->health = 51;
    EXPECT_TRUE(view->IsAffordable());
    SetCharacter(0);
    m_Player->resource3 = 50;
    EXPECT_TRUE(view->IsAffordable());
    m_Player->resource3 = 49;
    EXPECT_FALSE(view->IsAffordable());
}

// The prerequisite is another view, and what counts is whether that view's upgrade is owned. Until
// then neither state 1 nor state 4 makes the offer buyable.
TEST_F(StationTest, AnOfferHangingOnAnUnownedOneIsNeverBuyable)
{
    UpgradeOfferView* view = View(0, 0);
    view->slot->prerequisite = View(0, 1);
    for (int32_t state : {1, 4})
    {
        Upgrade(3, 0)->state = state;
        EXPECT_FALSE(view->CanBuy()) << "state " << state;
    }
    // The loop has left the offer itself in state 4, so from here only the prerequisite's
    // ownership differs from the last refusal.
    Upgrade(3, 1)->state = 3;
    EXPECT_TRUE(view->CanBuy());
}

// The threshold is full opacity: 0.99 already hides the details root and the buy button, so an
// offer cannot be bought while its panel is still fading. Update is called by hand, which makes
// the check independent of frames.
TEST_F(StationTest, ThePanelsAlphaBelowOneHidesTheDetailsRootAndBuyButton)
{
    UpgradeOfferView* view = View(0, 0);
    Kite::ToolkitPanel* panel = m_Station->offerPanel1->GetComponent<Kite::ToolkitPanel>();
    panel->set_Alpha(0.99f);
    view->Update();
    EXPECT_FALSE(view->widgets->detailsRoot->get_activeSelf());
    EXPECT_FALSE(Shown(view->widgets->buyButton));
    panel->set_Alpha(1.0f);
    view->Update();
    EXPECT_TRUE(view->widgets->detailsRoot->get_activeSelf());
    EXPECT_TRUE(Shown(view->widgets->buyButton));
}

// The two accessors differ on a missing sprite: get_IconName reports null, while the icon widget
// shows the fallback. Code that needs to know whether an icon exists must ask for the name, not
// look at the widget.
TEST_F(StationTest, AnIconTheAtlasLacksShowsTheFallbackSprite)
{
    UpgradeOfferView* known = View(0, 0);
    EXPECT_EQ(Text(known->widgets->icon->get_SpriteName()), "Offer3_r1");
    EXPECT_EQ(Text(known->get_IconName()), "Offer3_r1");
    UpgradeOfferView* missing = View(1, 0);
    EXPECT_EQ(Text(missing->widgets->icon->get_SpriteName()), UpgradeOfferView::kFallbackSprite);
    EXPECT_EQ(missing->get_IconName(), nullptr);
}

// --- Station kinds, signs and busy flags -------------------------------------------------------

TEST_F(StationTest, EachKindOpensItsSectionsAndChoosesItsSign)
{
    struct Case
    {
        int32_t kind;
        bool open1, open2, open3;
        int32_t sign;
    };
    // The kind numbers do not follow the section order: 1 opens section 3 and 2 opens section 2.
    // Kinds 3 to 5 open pairs and 6 opens all. The sign follows from the open sections: sign 2
    // whenever section 2 is open, else sign 1 if section 1 is, else sign 3.
    const Case cases[] = {{0, true, false, false, 1}, {1, false, false, true, 3}, {2, false, true, false, 2},
                          {3, true, false, true, 1},  {4, true, true, false, 2},  {5, false, true, true, 2},
                          {6, true, true, true, 2}};
    Game::StationSections* s = m_Station->parts->sections;
    for (const Case& c : cases)
    {
        // A sign choice is final once made, so without this reset every later case would keep the
        // sign that kind 0 chose.
        m_Station->signChosen = false;
        m_Station->ApplyStationKind(c.kind, false);
        EXPECT_EQ(s->section1->onObject->get_activeSelf(), c.open1) << "kind " << c.kind;
        EXPECT_EQ(s->section2->onObject->get_activeSelf(), c.open2) << "kind " << c.kind;
        EXPECT_EQ(s->section3->onObject->get_activeSelf(), c.open3) << "kind " << c.kind;
        EXPECT_EQ(s->section1->button->get_IsEnabled(), c.open1) << "kind " << c.kind;
        // A closed section is dimmed to 0.4 rather than hidden.
        EXPECT_FLOAT_EQ(s->section2->rect1->get_Alpha(), c.open2 ? 1.0f : 0.4f) << "kind " << c.kind;
        EXPECT_EQ(s->sign1->highlight, c.sign == 1 ? 1 : 0) << "kind " << c.kind;
        EXPECT_EQ(s->sign2->highlight, c.sign == 2 ? 1 : 0) << "kind " << c.kind;
        EXPECT_EQ(s->sign3->highlight, c.sign == 3 ? 1 : 0) << "kind " << c.kind;
    }
    // Outside 0..6 nothing changes.
    for (int32_t kind : {-1, 7})
    {
        // The previous loop ended on kind 6 with every section open, so the sections still being
        // on shows that the call left them alone. The sign flag staying false shows that no sign
        // was chosen either.
        m_Station->signChosen = false;
        m_Station->ApplyStationKind(kind, false);
        EXPECT_TRUE(s->section1->onObject->get_activeSelf());
        EXPECT_TRUE(s->section3->onObject->get_activeSelf());
        EXPECT_FALSE(m_Station->signChosen);
        EXPECT_FALSE(m_Station->HasAvailableOffer(kind));
    }
}

// The first choice sets a flag on the station and later calls return without touching the
// highlights. ApplyStationKind goes through the same rule.
TEST_F(StationTest, OnlyTheFirstSignChoiceActs)
{
    m_Station->ChooseSign3();
    m_Station->ChooseSign1();
    EXPECT_EQ(m_Station->parts->sections->sign3->highlight, 1);
    EXPECT_EQ(m_Station->parts->sections->sign1->highlight, 0);
}

// Kind 6 would open all three sections, so their being closed here comes from the display-only
// flag. The teaser replaces the normal root and shows offers that are already owned.
TEST_F(StationTest, ADisplayOnlyVisitClosesEverySectionAndShowsTheTeaser)
{
    Upgrade(3, 0)->state = 3;
    StationVisit* visit = StationVisit::New(6);
    visit->displayOnly = true;
    m_Station->Enter(visit);
    Game::StationSections* s = m_Station->parts->sections;
    EXPECT_FALSE(s->section1->onObject->get_activeSelf());
    EXPECT_FALSE(s->section2->onObject->get_activeSelf());
    EXPECT_FALSE(s->section3->onObject->get_activeSelf());
    EXPECT_TRUE(m_Station->teaser->root->get_activeSelf());
    EXPECT_FALSE(m_Station->parts->root->get_activeSelf());
    // The one owned offer fills the first slot; the other two go.
    auto* slots = m_Station->teaser->slots;
    EXPECT_EQ((*slots)[0]->get_Upgrade(), Upgrade(3, 0));
    EXPECT_FALSE((*slots)[1]->get_gameObject()->get_activeSelf());
    EXPECT_FALSE((*slots)[2]->get_gameObject()->get_activeSelf());
    EXPECT_EQ(Text((*slots)[0]->titleLabel->get_text()), "r1_name");
    // The visit is kept because the teaser has something to show; the next test covers the empty
    // case.
    EXPECT_EQ(m_Station->visit, visit);
}

// With all nine upgrades still on sale there is no owned one to show. The station then lets go of
// the visit, so code that runs after Enter must expect a null visit.
TEST_F(StationTest, WithoutTeaserCandidatesEverySlotHidesAndTheVisitIsDropped)
{
    StationVisit* visit = StationVisit::New(6);
    visit->displayOnly = true;
    m_Station->Enter(visit);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_FALSE((*m_Station->teaser->slots)[i]->get_gameObject()->get_activeSelf());
    EXPECT_EQ(m_Station->visit, nullptr);
}

// With 0 coins even the cheapest offer, at 30, is out of reach and the hint appears. Character 3
// counts as having an available offer even at 0 health, so that character never gets the hint
// here.
TEST_F(StationTest, TheTeaserHintShowsWhenNothingIsAffordableExceptForCharacterThree)
{
    m_Player->resource3 = 0;
    m_Station->Enter(StationVisit::New(6));
    EXPECT_TRUE(m_Station->parts->teaserHint->get_activeSelf());
    // Put back by hand, so that the last check sees whether the second Enter switches it on again.
    m_Station->parts->teaserHint->SetActive(false);
    SetCharacter(3);
    m_Player->health = 0;
    EXPECT_TRUE(m_Station->HasAvailableOffer(6));
    m_Station->Enter(StationVisit::New(6));
    EXPECT_FALSE(m_Station->parts->teaserHint->get_activeSelf());
}

// Two flags are involved. A busy machine makes Close return without changing state; a Close that
// does go through moves to state 4 and sets the busy flag itself, and offer presses are ignored
// until ClearBusy.
TEST_F(StationTest, CloseWhileBusyDoesNothingAndPressesWaitUntilTheBusyFlagClears)
{
    m_Station->machine->state = 1;
    m_Station->machineBusy = true;
    m_Station->Close();
    EXPECT_EQ(m_Station->machine->state, 1);
    m_Station->machineBusy = false;
    m_Station->Close();
    EXPECT_EQ(m_Station->machine->state, 4);
    EXPECT_TRUE(m_Station->get_IsBusy());
    // The press is dropped, not queued: after ClearBusy the test has to press again before the
    // offer is selected.
    View(0, 0)->Press();
    EXPECT_EQ(m_Station->selectedOffer, nullptr);
    m_Station->ClearBusy();
    View(0, 0)->Press();
    EXPECT_EQ(m_Station->selectedOffer, View(0, 0));
}

// --- Offers, details and buying ---------------------------------------------------------------------

TEST_F(StationTest, TheDefaultOfferIsTheDearestAffordableElseTheCheapestOnSale)
{
    // The pick goes by price among the offers within reach, here 80 over 50. With 10 coins nothing
    // is within reach, so the choice falls back to the cheapest on sale, at 50.
    m_Player->resource3 = 100; // 50 and 80 affordable, 120 not
    EXPECT_EQ(UpgradeStation::PickDefaultOffer(m_Station->offerPanel1), View(0, 1));
    m_Player->resource3 = 10;
    EXPECT_EQ(UpgradeStation::PickDefaultOffer(m_Station->offerPanel1), View(0, 0));
    // An affordable offer hanging on an unowned one is passed over.
    m_Player->resource3 = 100;
    // 80 is still affordable but depends on the unowned third offer, so the choice moves down to
    // 50.
    View(0, 1)->slot->prerequisite = View(0, 2);
    EXPECT_EQ(UpgradeStation::PickDefaultOffer(m_Station->offerPanel1), View(0, 0));
}

// PickDefaultOffer does not return null for a panel without views. It indexes into the empty list
// and raises, so callers must pass a panel that has at least one offer.
TEST_F(StationTest, AnEmptyOfferPanelIsAConfigurationErrorRaisedThroughTheCheckedAccess)
{
    GameObject* emptyObject = MakeObject("Empty Panel", m_StationObject);
    auto* empty = Add<UpgradeOfferPanel>(emptyObject);
    // The starting value stands for no exception at all, which makes a missing raise fail the
    // comparison with a clear text.
    std::string raised = "none";
    try
    {
        UpgradeStation::PickDefaultOffer(empty);
    }
    catch (const Vorpex::ManagedException& exception)
    {
        raised = exception.GetException()->GetScriptingClass()->FullName();
    }
    EXPECT_EQ(raised, "System.IndexOutOfRangeException");
}

// A missing prerequisite blanks the whole purchase area, the requirement label included, rather
// than showing a disabled button. Shop mode is on, so the blanks are not due to the mode.
TEST_F(StationTest, AnOfferWhosePrerequisiteIsNotOwnedShowsNeitherPriceNorButtons)
{
    m_Station->details->shopMode = true;
    UpgradeOfferView* offer = View(0, 0);
    offer->slot->prerequisite = View(0, 1);
    m_Station->ShowOfferDetails(offer);
    Game::OfferDetailsView* v = m_Station->details->views;
    EXPECT_FALSE(Shown(v->priceLabel));
    EXPECT_FALSE(Shown(v->buyButton));
    EXPECT_FALSE(Shown(v->shortButton));
    EXPECT_FALSE(Shown(v->revealButton));
    EXPECT_FALSE(Shown(v->coinIcon));
    EXPECT_FALSE(Shown(v->requirementLabel));
    // Owned prerequisite: the price and the buy button.
    Upgrade(3, 1)->state = 3;
    // The widgets are filled by this call, so it is repeated after the prerequisite becomes owned.
    // With 100 coins against 50, the offer then gets the real buy button.
    m_Station->ShowOfferDetails(offer);
    EXPECT_TRUE(Shown(v->priceLabel));
    EXPECT_EQ(Text(v->priceLabel->get_text()), "50");
    EXPECT_TRUE(Shown(v->buyButton));
    EXPECT_TRUE(Shown(v->coinIcon));
    EXPECT_FALSE(Shown(v->heartIcon));
}

// The discount display needs both an owned relic, state 3, and a character who pays in coins.
// Character 3 sees the plain price even when the relic is owned.
TEST_F(StationTest, AnOwnedDiscountRelicShowsTheUndiscountedPriceBesideTheLoweredOneExceptForCharacterThree)
{
    Game::OfferDetailsView* v = m_Station->details->views;
    v->discountObject = Plain("Discount", m_Station->details->root, false);
    v->basePriceLabel = Label("BasePrice", v->discountObject);
    v->priceColour = Color(1.0f, 1.0f, 1.0f, 1.0f);
    v->discountPriceColour = Color(1.0f, 0.0f, 0.0f, 1.0f);
    auto* relic = Vorpex::New<Game::DiscountRelic>();
    relic->id = Vorpex::NewString("discountRelic");
    // The relic goes into the collection's own field and not into the list, so the panel keeps its
    // three offers.
    m_Kind3->discountRelic = relic;
    // Price stays 50 while the base price becomes 60, giving the two labels different numbers to
    // show.
    Upgrade(3, 0)->basePrice = 60;
    m_Station->details->shopMode = true;
    struct Case
    {
        int32_t relicState;
        int32_t character;
        bool discounted;
    };
    // The discounted case comes first, so the two after it also prove that the extra label is
    // hidden again and the price colour restored.
    for (const Case& c : {Case{3, 0, true}, Case{4, 0, false}, Case{3, 3, false}})
    {
        relic->state = c.relicState;
        SetCharacter(c.character);
        m_Station->ShowOfferDetails(View(0, 0));
        const std::string what = "relic state " + std::to_string(c.relicState) + ", character " + std::to_string(c.character);
        EXPECT_EQ(v->discountObject->get_activeSelf(), c.discounted) << what;
        EXPECT_TRUE(SameColour(v->priceLabel->get_Color(), c.discounted ? v->discountPriceColour : v->priceColour)) << what;
        if (c.discounted)
        {
            EXPECT_EQ(Text(v->basePriceLabel->get_text()), "60") << what;
        }
    }
}

// The currency line reads the hearts against the maximum, 4 / 6. Four hearts do not exceed a price
// of 50, so the button for too little currency takes the place of the buy button.
TEST_F(StationTest, CharacterThreeSeesHeartsAgainstTheMaximumAndTheHeartIcon)
{
    SetCharacter(3);
    m_Player->health = 4;
    m_Station->details->shopMode = true;
    m_Station->ShowOfferDetails(View(0, 0));
    Game::OfferDetailsView* v = m_Station->details->views;
    EXPECT_EQ(Text(v->currencyLabel->get_text()), "StationCurrency: 4 / 6");
    EXPECT_TRUE(Shown(v->heartIcon));
    EXPECT_FALSE(Shown(v->coinIcon));
    EXPECT_TRUE(Shown(v->shortButton));
    EXPECT_FALSE(Shown(v->buyButton));
}

// Sixty draws over three offers practically cannot miss one if the choice is even, and the fixed
// seed makes the run repeatable. The last offer is checked by name because a random range whose
// upper end is wrong would drop exactly that one.
TEST_F(StationTest, PickRandomOfferReachesEveryOfferOnSaleIncludingTheLast)
{
    NuvraEngine::Random::set_seed(1234);
    std::set<UpgradeOfferView*> seen;
    for (int32_t draw = 0; draw < 60; ++draw)
        seen.insert(UpgradeStation::PickRandomOffer(m_Station->offerPanel2));
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen.count(View(1, 2)) == 1);
    // State 1 is not on sale, so no candidate remains. The result is then null, unlike
    // PickDefaultOffer on an empty panel, which raises.
    for (int32_t i = 0; i < 3; ++i)
        Upgrade(4, i)->state = 1;
    EXPECT_EQ(UpgradeStation::PickRandomOffer(m_Station->offerPanel2), nullptr);
}

// Follows a purchase in order: the coins go at once inside Buy, 100 - 80 = 20, before any frame
// passes; then the prompt shows, the reward message arrives, and the fade and leave mark the visit
// as used.
TEST_F(StationTest, ABoughtOfferTakesTheCoinsWaitsForItsPromptFadesAndIsOwned)
{
    m_Station->details->shopMode = true;
    m_Station->visit = StationVisit::New(6);
    UpgradeOfferView* offer = View(0, 1); // 80
    m_Station->ShowOfferDetails(offer);
    m_Station->Buy(false);
    EXPECT_EQ(m_Player->resource3, 20);
    EXPECT_TRUE(m_Station->purchaseBusy);
    // One frame is less than the prompt's 0.05 s, so the prompt exists but has not yet reported
    // the reward.
    Step(1);
    ASSERT_NE(offer->widgets->prompt, nullptr);
    EXPECT_FALSE(m_Station->rewardShown);
    // Eleven frames in total are about 0.18 s, past the prompt's three frames.
    Step(10);
    EXPECT_TRUE(m_Station->rewardShown);
    EXPECT_EQ(Upgrade(3, 1)->state, 3);
    Step(60);
    EXPECT_FALSE(m_Station->visit->pendingFlag);
    EXPECT_TRUE(m_Station->visit->usedFlag);
    // A second purchase on the used visit is ignored.
    m_Station->purchaseBusy = false;
    m_Station->Buy(false);
    EXPECT_EQ(m_Player->resource3, 20);
}

// With 10 coins against 50 nothing is taken and the state stays 4, yet the lock is set as for a
// real purchase. No routine releases it; until ClearPurchaseBusy is called the station would stay
// locked.
TEST_F(StationTest, AnUnaffordableBuyOnlyRefusesAndKeepsTheLockUntilCleared)
{
    m_Station->details->shopMode = true;
    m_Player->resource3 = 10;
    m_Station->ShowOfferDetails(View(0, 0));
    m_Station->Buy(false);
    EXPECT_EQ(m_Player->resource3, 10);
    EXPECT_TRUE(m_Station->purchaseBusy);
    Step(5);
    EXPECT_EQ(Upgrade(3, 0)->state, 4);
    m_Station->ClearPurchaseBusy();
    EXPECT_FALSE(m_Station->purchaseBusy);
}

// --- Routines ----------------------------------------------------------------------------------

TEST_F(StationTest, AFirstVisitShowsTheIntroAndASecondOpeningSendsItsSecondMessageNextFrame)
{
    // OpenSection counts from 0, so index 1 is section2, and the seen flag read below is number 1
    // as well.
    Game::StationSection* section = m_Station->parts->sections->section2;
    m_Station->OpenSection(1);
    EXPECT_TRUE(m_Station->purchaseBusy); // the first message's lock
    m_Station->ClearPurchaseBusy();       // the section frame's tween end
    Step(2);
    EXPECT_TRUE(section->introObject->get_activeSelf());
    EXPECT_TRUE(m_Station->get_IsBusy());
    // Ten frames cover the six of the intro. After it the follow-up object appears and the section
    // is recorded as seen.
    Step(10);
    EXPECT_FALSE(section->introObject->get_activeSelf());
    EXPECT_TRUE(section->afterIntroObject->get_activeSelf());
    EXPECT_TRUE(Game::AchievementManager::get_SectionIntroSeen1());
    // The second message goes to the station itself, which ends its busy state one frame after the
    // intro is over.
    Step(1);
    EXPECT_FALSE(m_Station->get_IsBusy());

    // Again: no intro, the lock clears at once and the second message comes
    // on the next frame.
    section->afterIntroObject->SetActive(false);
    m_Station->OpenSection(1);
    m_Station->ClearPurchaseBusy();
    EXPECT_TRUE(m_Station->get_IsBusy());
    Step(1);
    EXPECT_FALSE(section->introObject->get_activeSelf());
    EXPECT_FALSE(m_Station->purchaseBusy);
    EXPECT_FALSE(m_Station->get_IsBusy());
}

// The opening polls the lock once per frame and does nothing else meanwhile. Nothing in this scene
// releases it, so the wait would go on for as long as the test stepped.
TEST_F(StationTest, AnOpeningWaitsFrameByFrameWhileAnotherHoldsThePurchaseLock)
{
    m_Station->OpenSection(0);
    for (int32_t frame = 0; frame < 5; ++frame)
    {
        Step(1);
        EXPECT_FALSE(m_Station->parts->sections->section1->introObject->get_activeSelf()) << "frame " << frame;
    }
    m_Station->ClearPurchaseBusy();
    // Two frames after the release the intro is up, the same delay as on a first visit without
    // waiting.
    Step(2);
    EXPECT_TRUE(m_Station->parts->sections->section1->introObject->get_activeSelf());
}

// Records every frame instead of one moment, because a zero duration could also mean that the
// intro never appears. The first frame notices the released lock, the second shows the intro and
// the third hides it.
TEST_F(StationTest, AnIntroOfNoDurationShowsForOneFrame)
{
    m_Station->parts->sections->introDuration = 0.0f;
    GameObject* intro = m_Station->parts->sections->section3->introObject;
    m_Station->OpenSection(2);
    m_Station->ClearPurchaseBusy();
    std::vector<bool> shown;
    for (int32_t frame = 0; frame < 4; ++frame)
    {
        Step(1);
        shown.push_back(intro->get_activeSelf());
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false, false}));
}

// Starts the routine directly, with the selection and the lock set as Buy would leave them. A kind
// without a panel or prompt skips the wait, so the upgrade is owned and tinted C1 before any frame
// has been stepped.
TEST_F(StationTest, APurchaseOfAnotherKindDoesNoPanelWorkAndWaitsForNoPrompt)
{
    UpgradeOfferView* offer = View(0, 0);
    offer->upgradeKind = 5;
    // Set after the kind is changed: no collection belongs to kind 5 here, so the view is given
    // the kind 3 list to keep an upgrade to buy.
    offer->set_Collection(m_Kind3);
    m_Station->selectedOffer = offer;
    m_Station->purchaseBusy = true;
    m_Station->StartCoroutine(m_Station->PurchaseRoutine());
    EXPECT_EQ(offer->widgets->prompt, nullptr);
    // The tint follows at once, without waiting for a reward prompt.
    EXPECT_TRUE(SameColour(offer->widgets->icon->get_Color(), offer->get_Scheme()->c1));
    EXPECT_EQ(Upgrade(3, 0)->state, 3);
}

// The argument is a switch and not a scale: 1 leads to a time scale of 0, and 0 back to 1. The
// change comes one frame after the start.
TEST_F(StationTest, TheTimeScaleRoutinePausesAfterOneFrameAndRestoresTheNormalScale)
{
    m_Station->StartCoroutine(UpgradeStation::TimeScaleRoutine(1));
    EXPECT_FLOAT_EQ(NuvraEngine::Time::get_timeScale(), 1.0f);
    Step(1);
    EXPECT_FLOAT_EQ(NuvraEngine::Time::get_timeScale(), 0.0f);
    m_Station->StartCoroutine(UpgradeStation::TimeScaleRoutine(0));
    // The clock is paused at this point, yet one frame is enough, so the routine waits by frames
    // and not by scaled time. A wait in scaled seconds would never end here.
    Step(1);
    EXPECT_FLOAT_EQ(NuvraEngine::Time::get_timeScale(), 1.0f);
}

TEST_F(StationTest, ARoutineThatEndsEarlyHandsItsLockBack)
{
    // Ended by an exception: the purchase has no selected offer.
    m_Station->selectedOffer = nullptr;
    // Set as if a purchase were running. The routine fails on the missing offer within
    // StartCoroutine, and the lock must already be free when that returns, or no later purchase
    // could start.
    m_Station->purchaseBusy = true;
    m_Station->StartCoroutine(m_Station->PurchaseRoutine());
    EXPECT_FALSE(m_Station->purchaseBusy);
    // A reward prompt destroyed before its message: the purchase goes on to
    // its fade and leave instead of waiting for the rest of the visit.
    m_Station->details->shopMode = true;
    m_Station->visit = StationVisit::New(6);
    UpgradeOfferView* offer = View(0, 0);
    m_Station->ShowOfferDetails(offer);
    m_Station->Buy(false);
    // Must stop the test on failure, because the next line dereferences the prompt. It already
    // exists here without a step, so Buy creates it in the same call.
    ASSERT_NE(offer->widgets->prompt, nullptr);
    // Destroyed before its three frames are over, so its reward message never comes. The flag
    // staying false below confirms that the visit was finished without it.
    NuvraEngine::Object::Destroy(offer->widgets->prompt->get_gameObject());
    Step(60);
    EXPECT_FALSE(m_Station->rewardShown);
    EXPECT_TRUE(m_Station->visit->usedFlag);
}
} // namespace
} // namespace Nuvra::KiteTests
