// The effect components and model looks in the running arena: the upgrade's
// hit zone on entry and while an enemy stays, the cooldown icon's fill, the
// delayed activator and the prefab spawner, and the upgrade model look's
// flags, effect, missing ids and override.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Combat/Skills/LeveledUpgrade.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Core/GameNames.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Player/Characters/Leveling/LevelingCharacter.h"
#include "Game/UI/Panels/CooldownIcon.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/Shot/PowerScaledDamageUpgrade.h"
#include "Game/UI/Panels/Gauge/CharacterGauges.h"
#include "Kits/Kite/Controls/KiteProgressBar.h"
#include "Game/UI/World/EffectComponents.h"
#include "Game/UI/World/ModelLook.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Run/CardMap/RoomCard.h"
#include "Game/Run/CardMap/RoomCardMap.h"
#include "Game/Run/Generation/RunGenerator.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/MeshFilter.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"

#include <limits>
#include <string>
#include <vector>

namespace Game::Testing
{
// A card map that traces the extra cards asked of it instead of dealing.
class DealTracingMap : public RoomCardMap
{
    // Declares the class to the script runtime. It goes together with the registration block at
    // the end of the file and with the VorpexClass() call in RegisterFlightClasses.
    VORPEX_CLASS(DealTracingMap, RoomCardMap)
public:
    void AddExtraCard(int32_t kind, bool flagA, bool pulse, bool waitForRow, float delay) override;
};

// Doesn't call the base method, so the map's card list stays as the scenario filled it and each
// request shows up as exactly one trace line. Counting those lines is how the flight test checks
// how often the gauge makes the map deal.
void DealTracingMap::AddExtraCard(int32_t kind, bool flagA, bool pulse, bool waitForRow, float delay)
{
    Trace("map deals: kind %d, flag %d, pulse %d, wait for the row %d, delay %.1f", kind, flagA, pulse, waitForRow,
          static_cast<double>(delay));
}

namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Material;
using NuvraEngine::Object;
using NuvraEngine::Vector3;

// An empty fixture that groups the four tests of this file under one suite name; Run comes from
// the base class.
class WorldLooksArenaTest : public CoreArenaTest
{
};


// An enemy with a solid body of the enemy tag, 100 health.
EnemyCharacter* Standin(const char* name, float x)
{
    // Builds by hand what a prefab would bring: tag, collider, body transform and settings root.
    // With a radius of 0.5, the enemies placed at x 0 and x 2 leave a gap of 1 between their
    // bodies and don't overlap.
    GameObject* object = GameObject::New(NewString(name));
    object->set_tag(NewString(Names::kEnemyTag));
    object->get_transform()->set_position(Vector3(x, 0.0f, 30.0f));
    object->AddComponent<NuvraEngine::SphereCollider>()->set_radius(0.5f);
    EnemyCharacter* enemy = object->AddComponent<EnemyCharacter>();
    enemy->bodyTransform = object->get_transform();
    enemy->settings->root = object;
    enemy->health->current = 100.0f;
    return enemy;
}

// The zone's callbacks take a collider, so the scenario can call OnEnter and OnStay directly with
// an enemy's body and needs no real physics contact.
NuvraEngine::Collider* BodyOf(EnemyCharacter* enemy) { return enemy->GetComponent<NuvraEngine::Collider>(); }

// Makes a zone around a level 1 upgrade whose value1 of 12 becomes the hit damage, as the trace
// confirms. An interval of 0 gives single hits on entry, a positive one gives the staying kind.
// The interval is set before Init is called.
UpgradeHitZone* HitZone(float interval)
{
    LeveledUpgrade* upgrade = Nuvra::Vorpex::New<LeveledUpgrade>();
    upgrade->level = 1;
    upgrade->value1 = 12;
    UpgradeHitZone* zone = GameObject::New(NewString("Hit Zone"))->AddComponent<UpgradeHitZone>();
    zone->interval = interval;
    zone->Init(upgrade);
    return zone;
}

// The cast drops any fraction, which is harmless for the whole numbers used here: 100 - 12 prints
// 88.
std::string Health(EnemyCharacter* enemy) { return std::to_string(static_cast<int>(enemy->health->current)); }

// Runs four independent checks one after the other in the same arena. They share the frame
// counter, and the expected lines start with it, so a StepFrames added to one check shifts the
// numbers of all the lines that follow.
void ZonesIconsAndSpawns(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyCharacter* a = Standin("A", 0.0f);
    EnemyCharacter* b = Standin("B", 2.0f);
    arena.StepFrames(1);

    // Single hits: each entering enemy once per entry; an interval zone
    // never hits on entry.
    UpgradeHitZone* single = HitZone(0.0f);
    // Each enemy gets one hit of 12 and goes from 100 to 88. A is then also passed to the interval
    // zone; if that zone hit on entry, A would read 76.
    single->OnEnter(BodyOf(a));
    single->OnEnter(BodyOf(b));
    UpgradeHitZone* periodic = HitZone(0.5f);
    periodic->OnEnter(BodyOf(a));
    Trace("single zone damage %g: A %s, B %s; the interval zone's entry leaves A %s", single->hit.damage,
          Health(a).c_str(), Health(b).c_str(), Health(a).c_str());

    // Staying: registered on one even frame, ended on the next even one;
    // odd frames do nothing.
    while (NuvraEngine::Time::get_frameCount() % 2 != 0)
        arena.StepFrames(1);
    // Looks the effect up again on every call, so the three readings below show the state of their
    // own frame. The loop above has moved from frame 1 to frame 2, which makes the calls to OnStay
    // fall on frames 2, 3 and 4.
    const auto effectOn = [b] { return b->FindTimedEffect(NewString(UpgradeHitZone::kEffectName)) != nullptr; };
    periodic->OnStay(BodyOf(b));
    const bool first = effectOn();
    arena.StepFrames(1);
    // If odd frames weren't skipped, this second call would already end the effect, and the
    // reading would be 0 in place of 1.
    periodic->OnStay(BodyOf(b));
    const bool odd = effectOn();
    arena.StepFrames(1);
    periodic->OnStay(BodyOf(b));
    Trace("staying: even frame %d, odd frame %d, next even frame %d", first, odd, effectOn());

    // The cooldown icon's fill for 0, partway, 1, past 1 and NaN.
    GameObject* iconObject = GameObject::New(NewString("Cooldown Icon"));
    CooldownIcon* icon = iconObject->AddComponent<CooldownIcon>();
    icon->fillSprite = GameObject::New(NewString("Fill"))->AddComponent<Kite::KiteSprite>();
    std::string fills;
    // The fill runs against the progress: 0.25 gives 0.75. Progress past 1 stays at an empty 0.00,
    // and NaN gives a full 1.00, the same as no progress at all. No frame is stepped, as
    // SetProgress writes the sprite directly.
    for (const float progress : {0.0f, 0.25f, 1.0f, 1.5f, std::numeric_limits<float>::quiet_NaN()})
    {
        icon->SetProgress(progress);
        char text[16];
        std::snprintf(text, sizeof text, "%s%.2f", fills.empty() ? "" : " ",
                      static_cast<double>(icon->fillSprite->get_FillAmount()));
        fills += text;
    }
    Trace("cooldown fills for 0, 0.25, 1, 1.5, NaN: %s", fills.c_str());

    // The activator hides its target a frame after starting and brings it
    // back once after 0.2 s without the second pass.
    GameObject* effect = GameObject::New(NewString("Effect"));
    GameObject* holder = GameObject::New(NewString("Activator"));
    // Inactive while it is being put together, so that the activator starts only once its target
    // and delay are set. The spawner below is built the same way.
    holder->SetActive(false);
    DelayedEffectActivator* activator = holder->AddComponent<DelayedEffectActivator>();
    activator->target = effect;
    activator->firstDelay = 0.2f;
    holder->SetActive(true);
    // The arena runs 60 frames to the second, so 3 frames are 0.05 s and fall inside the 0.2 s
    // delay, when the target is hidden. The 60 frames after that add a full second, enough for a
    // second activation to show up in the count if there were one.
    arena.StepFrames(3);
    const bool hidden = !effect->get_activeSelf();
    arena.StepFrames(60);
    Trace("activator: hidden after starting %d, back %d, times %d", hidden, effect->get_activeSelf(),
          activator->activations);

    // The spawner's copy, parented and reset.
    GameObject* prefab = GameObject::New(NewString("Spawned"));
    // Position and scale are chosen to differ from what the resets give. A copy that skipped a
    // reset would show 5 or 3 in the trace, where the expected values are the spawner's own (-4,
    // 0, 0) and scale 1.
    prefab->get_transform()->set_position(Vector3(5.0f, 5.0f, 5.0f));
    prefab->get_transform()->set_localScale(Vector3(3.0f, 3.0f, 3.0f));
    GameObject* spawnerObject = GameObject::New(NewString("Spawner"));
    spawnerObject->SetActive(false);
    spawnerObject->get_transform()->set_position(Vector3(-4.0f, 0.0f, 0.0f));
    PrefabSpawner* spawner = spawnerObject->AddComponent<PrefabSpawner>();
    spawner->prefab = prefab;
    spawner->parentToSelf = spawner->resetPosition = spawner->resetScale = true;
    spawnerObject->SetActive(true);
    arena.StepFrames(1);
    // Finds the copy as the spawner's first child, which works only because parentToSelf is set.
    // The child count in the trace also shows that one frame makes one copy and not several.
    NuvraEngine::Transform* copy = spawnerObject->get_transform()->GetChild(0);
    const Vector3 at = copy->get_position();
    Trace("spawner: %d child at (%g, %g, %g), scale %g", spawnerObject->get_transform()->get_childCount(), at.x, at.y,
          at.z, copy->get_localScale().x);
}

TEST_F(WorldLooksArenaTest, AnUpgradeZoneHitsOnEntryOrWhileStayingAndTheIconActivatorAndSpawnerBehave)
{
    const ArenaRun run = Run(&ZonesIconsAndSpawns);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
    // The number at the start of each line is the frame it was traced in. The step of 1, the one
    // that reaches an even frame and the two of the staying check lead to 4; the activator's 63
    // frames then lead to 67.
    const std::vector<std::string> expected = {
        "1 single zone damage 12: A 88, B 88; the interval zone's entry leaves A 88",
        "4 staying: even frame 1, odd frame 1, next even frame 0",
        "4 cooldown fills for 0, 0.25, 1, 1.5, NaN: 1.00 0.75 0.00 0.00 1.00",
        "67 activator: hidden after starting 1, back 1, times 1",
        "68 spawner: 1 child at (-4, 0, 0), scale 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- Model looks -----------------------------------------------------------------

Material* Named(const char* name)
{
    // Every material uses the same shader, since nothing here is judged by its picture. The name
    // alone tells them apart in the trace.
    Material* material = Material::New(NuvraEngine::Shader::Find(NewString("Hidden/BlitCopy")));
    material->set_name(NewString(name));
    return material;
}

GameObject* ModelPrefab(const char* name)
{
    // An ordinary scene object that stands in as a prefab. It needs the renderer because Shown
    // reads the materials from there; the copies the look makes carry "(Clone)" after the name.
    GameObject* object = GameObject::New(NewString(name));
    object->AddComponent<NuvraEngine::MeshFilter>();
    object->AddComponent<NuvraEngine::MeshRenderer>();
    object->get_transform()->set_position(Vector3(0.0f, -50.0f, 0.0f));
    return object;
}

// "<model> base/overlay" of the look's current model.
std::string Shown(UpgradeModelLook* look)
{
    if (!Object::op_Implicit(look->model))
        return "no model";
    // Reads the shared materials, so the names printed are those of the materials the look
    // assigned. The first is set off by a space and the next by a slash, as in "Blast Model(Clone)
    // base2/overlay2".
    System::ArrayOf<Material*>* pair = look->model->GetComponent<NuvraEngine::Renderer>()->get_sharedMaterials();
    std::string line = Utf8(look->model->get_name());
    for (int32_t at = 0; at < pair->GetLength(); ++at)
        line += (at == 0 ? " " : "/") + Utf8((*pair)[at]->get_name());
    return line;
}

// Takes one look through its states in a fixed order, each step starting from the flags the
// previous one left. The trace shows the precedence that comes out: special replaces both
// materials, then the overlay flag beats the bonus, and the bonus beats the overlay of the current
// level.
void Looks(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    UpgradeManager* manager = GameObject::New(NewString("Upgrades"))->AddComponent<UpgradeManager>();
    // The override check near the end switches a field of this table, so the table has to exist by
    // then.
    manager->slotTable = Nuvra::Vorpex::New<UpgradeSlotTable>();

    GameObject* object = GameObject::New(NewString("Look"));
    object->SetActive(false);
    UpgradeModelLook* look = object->AddComponent<UpgradeModelLook>();
    // The two arrays belong together by index: the id at a position names the prefab at the same
    // position. The entry at index 0 is also the fallback for unknown ids, so the order of the ids
    // matters to the expected lines.
    look->modelIds = Nuvra::Vorpex::NewArray<System::String*>(3);
    look->modelPrefabs = Nuvra::Vorpex::NewArray<GameObject*>(3);
    const char* ids[] = {"Bolt", "Blast", UpgradeModelLook::kOverrideId};
    for (int32_t at = 0; at < 3; ++at)
    {
        (*look->modelIds)[at] = NewString(ids[at]);
        (*look->modelPrefabs)[at] = ModelPrefab((std::string(ids[at]) + " Model").c_str());
    }
    look->modelAnchor = object->get_transform();
    look->baseMaterial = Named("base");
    // Level 2 picks the Kind2 pair and level 3 the Kind3 pair; level 1 uses the materials without
    // a number.
    look->baseMaterialKind2 = Named("base2");
    look->baseMaterialKind3 = Named("base3");
    look->specialBaseMaterial = Named("specialBase");
    look->overlayMaterial = Named("overlay");
    look->overlayMaterialKind2 = Named("overlay2");
    look->overlayMaterialKind3 = Named("overlay3");
    look->overlayFlagMaterial = Named("overlayFlag");
    look->bonusOverlayMaterial = Named("bonus");
    look->specialOverlayMaterial = Named("specialOverlay");
    look->effectAnchor = object;
    look->effectPrefab = GameObject::New(NewString("Glow"));
    // Started without a player: the default id, missing, shows the first.
    object->SetActive(true);
    arena.StepFrames(1);
    Trace("started without a player: %s", Shown(look).c_str());

    look->ShowModel(NewString("Blast"), 2);
    Trace("blast at level 2: %s", Shown(look).c_str());
    // Taken after ShowModel, so only writes made by the three calls below count. All three flags
    // are already false, and the difference must stay 0.
    const int32_t writes = look->materialWrites;
    look->SetOverlayFlag(false);
    look->SetSpecialFlag(false);
    look->SetBonusFlag(false);
    Trace("flags set to their values: writes %d more", look->materialWrites - writes);
    look->SetBonusFlag(true);
    Trace("bonus: %s", Shown(look).c_str());
    // The bonus flag is left on, which is what makes this a test of precedence and not just of the
    // overlay flag.
    look->SetOverlayFlag(true);
    Trace("overlay over bonus: %s", Shown(look).c_str());
    // Expected to change the materials only; the effect is still missing and is made by the
    // SetEffectShown call that follows.
    look->SetSpecialFlag(true);
    Trace("special: %s, effect %d", Shown(look).c_str(), Object::op_Implicit(look->effect));
    look->SetEffectShown(true);
    // Kept in a local so that the trace can still ask whether this very object was destroyed,
    // whatever the look does with its own field.
    GameObject* glow = look->effect;
    look->SetSpecialFlag(false);
    // Destroying an engine object takes effect with the frame, so the liveness test is meaningful
    // only after this step.
    arena.StepFrames(1);
    Trace("effect shown then special off: effect made %d, gone %d; %s", glow != nullptr, !Object::op_Implicit(glow),
          Shown(look).c_str());
    // Clears the two flags that are still on, so the next lines show the plain overlays of their
    // level.
    look->SetOverlayFlag(false);
    look->SetBonusFlag(false);

    // Only the id falls back: the first model appears, but level 3 still chooses base3 and
    // overlay3. The miss is also logged as an error, which the test checks separately.
    look->ShowModel(NewString("Missing"), 3);
    Trace("missing id at level 3: %s", Shown(look).c_str());
    // With the override on, both arguments of the next call are passed over: asking for Bolt at
    // level 3 shows the override model with the plain materials and kind 1.
    manager->slotTable->overrideActive = true;
    look->ShowModel(NewString("Bolt"), 3);
    Trace("override on, bolt at level 3: %s, kind %d", Shown(look).c_str(), look->kind);
    arena.StepFrames(1);
}

TEST_F(WorldLooksArenaTest, AModelLookKeepsItsMaterialsForUnchangedFlagsDropsItsEffectAndFallsBackOnMissingIds)
{
    const ArenaRun run = Run(&Looks);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // This test doesn't demand a log free of errors as the other three do, because two errors are
    // part of the expected behaviour and are compared below.
    const std::vector<std::string> expected = {
        "1 started without a player: Bolt Model(Clone) base/overlay",
        "1 blast at level 2: Blast Model(Clone) base2/overlay2",
        "1 flags set to their values: writes 0 more",
        "1 bonus: Blast Model(Clone) base2/bonus",
        "1 overlay over bonus: Blast Model(Clone) base2/overlayFlag",
        "1 special: Blast Model(Clone) specialBase/specialOverlay, effect 0",
        "2 effect shown then special off: effect made 1, gone 1; Blast Model(Clone) base2/overlayFlag",
        "2 missing id at level 3: Bolt Model(Clone) base3/overlay3",
        "2 override on, bolt at level 3: Override Model(Clone) base/overlay, kind 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // Each missing id is named in an error.
    std::vector<std::string> errors;
    // Keeps the lines about the look and cuts each after its first space, so the leading number
    // isn't compared. A line without a space would be kept whole, since npos + 1 wraps to 0.
    for (const std::string& line : ScenarioLog(run))
        if (line.find("UpgradeModelLook") != std::string::npos)
            errors.push_back(line.substr(line.find(' ') + 1));
    // The comparison is exact in number and order: Default from the start without a player, then
    // Missing. The override call mustn't add a third.
    const std::vector<std::string> expectedErrors = {"error UpgradeModelLook has no model for Default",
                                                     "error UpgradeModelLook has no model for Missing"};
    EXPECT_EQ(errors, expectedErrors) << ::testing::PrintToString(ScenarioLog(run));
}

// --- Character gauges ------------------------------------------------------------

void Gauges(GameArena& arena)
{
    // Three gauges share this arena and the entity registry. The selected character is changed
    // along the way, so each part sets the one it needs before it steps a frame.
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EntityRegistry* registry = EntityRegistry::get_Instance();

    // The charge flash hides itself for every character but 2.
    std::string hides;
    for (const int32_t character : {0, 1, 2, 3})
    {
        // Selected before the flash is created, so the component already finds the right character
        // when it starts. Each character gets a new object, as hiding is something the flash does
        // to itself.
        registry->set_SelectedCharacter(character);
        GameObject* flash = GameObject::New(NewString("Charge Flash"));
        flash->AddComponent<ChargeFlash>();
        arena.StepFrames(1);
        hides += (hides.empty() ? "" : " ") + std::to_string(character) + (flash->get_activeSelf() ? " stays" : " hides");
    }
    Trace("charge flash: %s", hides.c_str());

    // The meter character with 10 to its next level.
    GameObject* hero = GameObject::New(NewString("Meter Hero"));
    // Never activated again. The hero serves only as a holder of xp and xpToNext, which the gauge
    // finds through the registry under index 3.
    hero->SetActive(false);
    LevelingCharacter* metered = hero->AddComponent<LevelingCharacter>();
    metered->xpToNext = 10;
    registry->get_Players()->Set(3, metered);
    registry->set_SelectedCharacter(3);
    GameObject* gaugeObject = GameObject::New(NewString("Meter Gauge"));
    MeterGauge* gauge = gaugeObject->AddComponent<MeterGauge>();
    gauge->mainBar = GameObject::New(NewString("Main"))->AddComponent<Kite::KiteProgressBar>();
    gauge->secondBar = GameObject::New(NewString("Second"))->AddComponent<Kite::KiteProgressBar>();
    // Both bars start empty, as the HUD authors them.
    gauge->mainBar->set_Value(0.0f);
    gauge->secondBar->set_Value(0.0f);
    gauge->dropObject = GameObject::New(NewString("Drop"));
    gauge->dropObject->SetActive(false);
    // Delay and duration make 1 s together, or 60 frames. The reading after 20 frames falls inside
    // the delay with the second bar still at 0.00; the one after 80 frames comes when it has
    // caught up with the main bar at 6 / 10 = 0.60.
    gauge->catchUpDelay = 0.5f;
    gauge->catchUpDuration = 0.5f;
    arena.StepFrames(1);
    // Captures only the pointer, so each call formats the values the bars have at that moment.
    const auto bars = [gauge] {
        char text[64];
        std::snprintf(text, sizeof text, "main %.2f second %.2f", static_cast<double>(gauge->mainBar->get_Value()),
                      static_cast<double>(gauge->secondBar->get_Value()));
        return std::string(text);
    };
    metered->xp = 6;
    arena.StepFrames(20);
    const std::string during = bars();
    arena.StepFrames(60);
    Trace("rise to 6: during the delay %s; after it %s", during.c_str(), bars().c_str());
    metered->xp = 2;
    // Longer than delay and duration together. The second bar still reading 0.60 therefore means
    // that it doesn't follow a fall, and not that the wait was too short.
    arena.StepFrames(90);
    Trace("fall to 2: %s, drop pending %d on level %d, drop shown %d", bars().c_str(), gauge->dropPending,
          gauge->dropLevel, gauge->dropObject->get_activeSelf());
    // Brings the second bar down to the main bar's 0.20 at once; no frame is stepped before the
    // trace.
    gauge->Resume();
    Trace("resumed: %s", bars().c_str());
    registry->set_SelectedCharacter(0);
    arena.StepFrames(1);
    Trace("another character: main bar shown %d", gauge->mainBar->get_gameObject()->get_activeSelf());

    // The power gauge: hidden while its upgrade is not active, then power
    // 3 of a cap of 4, then past the cap.
    UpgradeManager* manager = GameObject::New(NewString("Upgrades"))->AddComponent<UpgradeManager>();
    manager->kind4Upgrades = Nuvra::Vorpex::New<Kind4UpgradeCollection>();
    PowerScaledDamageUpgrade* power = Nuvra::Vorpex::New<PowerScaledDamageUpgrade>();
    power->Cap = 4;
    manager->kind4Upgrades->PowerScaledDamage = power;
    // The amount comes from the faked run and the cap from the upgrade: 3 of 4 gives 0.75, and the
    // 9 set later would be 2.25 but is held at 1.00.
    fakes.m_Run.m_Resources[UpgradeResourceGauge::kResourceKind] = 3;
    UpgradeResourceGauge* resource = GameObject::New(NewString("Power Gauge"))->AddComponent<UpgradeResourceGauge>();
    resource->bar = GameObject::New(NewString("Power Bar"))->AddComponent<Kite::KiteProgressBar>();
    arena.StepFrames(1);
    const bool hiddenFirst = !resource->bar->get_gameObject()->get_activeSelf();
    // This 3 is the upgrade's state, which makes it active, and has nothing to do with the power
    // amount of 3. It is set only after the hidden bar has been read.
    power->set_State(3);
    arena.StepFrames(1);
    // Stored now because the single trace line is written after the amount has been raised to 9.
    const float partway = resource->bar->get_Value();
    fakes.m_Run.m_Resources[UpgradeResourceGauge::kResourceKind] = 9;
    arena.StepFrames(1);
    Trace("power gauge: hidden while inactive %d; active at 3 of 4: shown %d, %.2f; at 9: %.2f", hiddenFirst,
          resource->bar->get_gameObject()->get_activeSelf(), static_cast<double>(partway),
          static_cast<double>(resource->bar->get_Value()));
}

// --- The meter gauge's icon flight -------------------------------------------------

void RegisterFlightClasses()
{
    // Registers the arena's usual scripts as well as the tracing map. The flight test passes this
    // function to Run, and without it AddComponent<DealTracingMap> would ask for a class that was
    // never registered.
    RegisterArenaScripts();
    DealTracingMap::VorpexClass();
}

// Plays the meter gauge's drop through its whole life: the fall is noted while no floor is
// current, the return to the map starts the flight, and landing clears the drop. The steps depend
// on one another through the xp value, the current level and the flow's current state, so they
// can't be reordered without changing the expected trace.
void Flight(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    arena.StepFrames(1);
    EntityRegistry* registry = EntityRegistry::get_Instance();
    GameFlowController* flow = GameFlowController::get_Instance();
    GameObject* hero = GameObject::New(NewString("Meter Hero"));
    hero->SetActive(false);
    LevelingCharacter* metered = hero->AddComponent<LevelingCharacter>();
    metered->xpToNext = 10;
    metered->levelThresholds = Nuvra::Vorpex::NewArray<int32_t>(1);
    (*metered->levelThresholds)[0] = 10;
    // Starts at 8 so that the later values 4, 2, 1 and 0 are each a fall from the one before.
    metered->xp = 8;
    registry->get_Players()->Set(3, metered);
    registry->set_SelectedCharacter(3);

    // The world camera looks down +z at the map; the UI camera sits beside it.
    GameObject* worldCamera = GameObject::New(NewString(Names::kCameraObject));
    worldCamera->AddComponent<NuvraEngine::Camera>();
    GameObject* uiCamera = GameObject::New(NewString("UI Camera"));
    uiCamera->AddComponent<NuvraEngine::Camera>();
    // Moved 100 to the side. The card at (102, 1, 10) is therefore (2, 1, 10) from this camera, at
    // the same depth of 10 as the icon has from the world camera.
    uiCamera->get_transform()->set_position(Vector3(100.0f, 0.0f, 0.0f));
    registry->uiCameraObject = uiCamera;

    // The floor on its map, with the current card and its marker.
    RunGenerator* floor = Nuvra::Vorpex::New<RunGenerator>();
    floor->kind = 1;
    GameObject* mapObject = GameObject::New(NewString("Card Map"));
    // Stays inactive, so the map's own start-up doesn't run; its card list and dealt flag are
    // filled in by hand instead.
    mapObject->SetActive(false);
    // Held as a plain RoomCardMap. The call to AddExtraCard still reaches the tracing version
    // because the method is virtual.
    RoomCardMap* map = mapObject->AddComponent<DealTracingMap>();
    map->Cards = Nuvra::Vorpex::New<RoomCardMap::List<RoomCard*>>();
    map->set_IsDealt(true);
    floor->CardMap = map;
    // Kept asleep: the card's own wake-up wants its whole prefab.
    GameObject* cardObject = GameObject::New(NewString("Current Card"));
    cardObject->SetActive(false);
    cardObject->get_transform()->set_position(Vector3(102.0f, 1.0f, 10.0f));
    RoomCard* card = cardObject->AddComponent<RoomCard>();
    card->Data = RoomData::New(0);
    card->Data->IsMarked = true;
    // The trace follows this object's active state: hidden from the moment the flight is begun,
    // and shown again when the icon lands.
    card->VisitedMarker = GameObject::New(NewString("Marker"));
    map->Cards->Add(card);

    GameObject* gaugeObject = GameObject::New(NewString("Meter Gauge"));
    MeterGauge* gauge = gaugeObject->AddComponent<MeterGauge>();
    gauge->mainBar = GameObject::New(NewString("Main"))->AddComponent<Kite::KiteProgressBar>();
    gauge->secondBar = GameObject::New(NewString("Second"))->AddComponent<Kite::KiteProgressBar>();
    gauge->dropObject = GameObject::New(NewString("Drop"));
    gauge->dropObject->SetActive(false);
    gauge->flightIcon = GameObject::New(NewString("Icon"));
    gauge->flightIcon->get_transform()->set_position(Vector3(-2.0f, 0.0f, 10.0f));
    // The scales traced in mid-flight, 0.63, 0.57 and 0.73, lie between the icon's normal 1 and
    // this value. After landing the scale is back at 1.
    gauge->endScale = Vector3(0.5f, 0.5f, 0.5f);
    gauge->iconCompanionObject = GameObject::New(NewString("Trail"));
    gauge->iconCompanionObject->SetActive(false);
    // At 60 frames to the second, the delay takes 12 frames and the flight 30. The frame counts
    // below are chosen around these numbers.
    gauge->startDelay = 0.2f;
    gauge->flightDuration = 0.5f;
    // Read before the first flight, as the place the icon has to return to. The lambda below
    // compares against it to print "home" or "away".
    const Vector3 home = gauge->flightIcon->get_transform()->get_position();
    const auto icon = [&] {
        const Vector3 at = gauge->flightIcon->get_transform()->get_position();
        char text[128];
        std::snprintf(text, sizeof text, "icon %s scale %.2f, marker %s, trail %s, drop %s",
                      at == home ? "home" : "away",
                      static_cast<double>(gauge->flightIcon->get_transform()->get_localScale().x),
                      card->VisitedMarker->get_activeSelf() ? "shown" : "hidden",
                      gauge->iconCompanionObject->get_activeSelf() ? "on" : "off",
                      gauge->dropObject->get_activeSelf() ? "shown" : "hidden");
        return std::string(text);
    };
    // A drop in a room (no floor on its map) waits for the map.
    const auto dropInRoom = [&](int32_t level, int32_t xp) {
        // The floor is taken away before the xp changes, so the gauge can't see the fall while the
        // map is current and start the flight at once.
        flow->currentState = nullptr;
        GameFlowController::set_CurrentLevel(level);
        metered->xp = xp;
        arena.StepFrames(2);
        Trace("drop to %d on level %d in a room: pending %d, %s", xp, level, gauge->dropPending, icon().c_str());
    };
    // Lets the gauge see the starting 8 before the first fall; without an earlier value there
    // would be nothing to drop from.
    arena.StepFrames(1);

    // Same level: the return flies the icon, the map deals nothing.
    dropInRoom(1, 4);
    flow->currentState = floor;
    // Six frames are half the start delay. The drop is no longer pending and the marker is already
    // hidden, but the icon hasn't left home.
    arena.StepFrames(6);
    Trace("back on the map, before the start delay: pending %d, %s", gauge->dropPending, icon().c_str());
    // Now 36 frames after the return, between the 12 of the delay and the 42 at which the flight
    // ends. The next 30 frames carry it past the landing.
    arena.StepFrames(30);
    Trace("mid-flight: %s", icon().c_str());
    arena.StepFrames(30);
    Trace("landed: %s", icon().c_str());

    // A later level: the return deals, and flies again.
    dropInRoom(1, 2);
    // Raised only after the drop was noted on level 1. This difference is what makes the map deal;
    // in the first round the level was the same and no deal was traced.
    GameFlowController::set_CurrentLevel(2);
    flow->currentState = floor;
    // Two frames short of the full 42, so the icon is nearly there but still counts as away.
    arena.StepFrames(40);
    Trace("later level mid-flight: %s", icon().c_str());
    arena.StepFrames(30);
    Trace("later level landed: %s", icon().c_str());

    // Interrupted mid-flight: the icon stays while the gauge is off and
    // Resume goes on without a second start delay (a new flight would take
    // 42 frames: the 0.2 s delay and the 0.5 s flight).
    metered->xp = 1;
    // Takes the icon past the 12 frames of delay and about 18 into its 30 frames of flight before
    // the gauge is switched off.
    arena.StepFrames(30);
    gaugeObject->SetActive(false);
    const Vector3 stopped = gauge->flightIcon->get_transform()->get_position();
    arena.StepFrames(20);
    Trace("interrupted: icon held %d, %s", gauge->flightIcon->get_transform()->get_position() == stopped,
          icon().c_str());
    gaugeObject->SetActive(true);
    gauge->Resume();
    // The roughly 12 frames of flight that were left fit into these 20, so a landed icon shows
    // that the old flight was carried on.
    arena.StepFrames(20);
    Trace("resumed 20 frames later: %s", icon().c_str());

    // The pending drop rides in the run snapshot through the character.
    dropInRoom(2, 0);
    RunSnapshot* snapshot = Nuvra::Vorpex::New<RunSnapshot>();
    metered->WriteSnapshot(snapshot);
    // Goes through the encoded bytes and back, so the check covers the stored form as well as the
    // copying of fields.
    const std::vector<uint8_t> bytes = snapshot->Encode();
    bool foreign = false;
    std::string error;
    RunSnapshot* read = RunSnapshot::Decode(bytes.data(), bytes.size(), foreign, error);
    // Wipes what the gauge still knows of the drop. The values traced afterwards can then have
    // come only from the snapshot.
    gauge->dropPending = false;
    gauge->dropLevel = 0;
    gauge->dropObject->SetActive(false);
    // A snapshot that can't be decoded then shows up as "read 0" in the trace and doesn't bring
    // the scenario down.
    if (read != nullptr)
        metered->RestoreFromSnapshot(read);
    Trace("restored: read %d, pending %d, level %d, drop %s", read != nullptr, gauge->dropPending, gauge->dropLevel,
          gauge->dropObject->get_activeSelf() ? "shown" : "hidden");
}

TEST_F(WorldLooksArenaTest, TheMeterGaugeFliesItsIconBackOnTheMapAndDealsOncePerLevel)
{
    // Passes its own registration function, as this is the one test that adds the tracing map as a
    // component.
    const ArenaRun run = Run(&Flight, &RegisterFlightClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
    // There is a single "map deals" line for three flights, the one where the level rose from 1 to
    // 2. It carries number 72, the same as the drop before it, so the deal comes right on the
    // return and well before the icon moves.
    const std::vector<std::string> expected = {
        "4 drop to 4 on level 1 in a room: pending 1, icon home scale 1.00, marker shown, trail off, drop shown",
        "10 back on the map, before the start delay: pending 0, icon home scale 1.00, marker hidden, trail off, drop shown",
        "40 mid-flight: icon away scale 0.63, marker hidden, trail on, drop shown",
        "70 landed: icon home scale 1.00, marker shown, trail off, drop hidden",
        "72 drop to 2 on level 1 in a room: pending 1, icon home scale 1.00, marker shown, trail off, drop shown",
        "72 map deals: kind 2, flag 0, pulse 0, wait for the row 1, delay 1.0",
        "112 later level mid-flight: icon away scale 0.57, marker hidden, trail on, drop shown",
        "142 later level landed: icon home scale 1.00, marker shown, trail off, drop hidden",
        "192 interrupted: icon held 1, icon away scale 0.73, marker hidden, trail on, drop shown",
        "212 resumed 20 frames later: icon home scale 1.00, marker shown, trail off, drop hidden",
        "214 drop to 0 on level 2 in a room: pending 1, icon home scale 1.00, marker shown, trail off, drop shown",
        "214 restored: read 1, pending 1, level 2, drop shown",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

TEST_F(WorldLooksArenaTest, TheChargeFlashBelongsToCharacterTwoAndTheMeterGaugesSecondBarFollowsOnlyRises)
{
    const ArenaRun run = Run(&Gauges);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
    // The first number is 4 because the flash check steps one frame for each of its four
    // characters. The first meter line follows 81 frames later: one to start the gauge, then 20
    // and 60.
    const std::vector<std::string> expected = {
        "4 charge flash: 0 hides 1 hides 2 stays 3 hides",
        "85 rise to 6: during the delay main 0.60 second 0.00; after it main 0.60 second 0.60",
        "175 fall to 2: main 0.20 second 0.60, drop pending 1 on level 0, drop shown 1",
        "175 resumed: main 0.20 second 0.20",
        "176 another character: main bar shown 0",
        "179 power gauge: hidden while inactive 1; active at 3 of 4: shown 1, 0.75; at 9: 1.00",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing

// Gives the class its name in the script runtime, where it is known as Game.ArenaDealTracingMap
// and not by its C++ name. The block is empty because no fields or methods are listed for the
// runtime; the override is reached as a normal C++ virtual call.
VORPEX_BEGIN_CLASS(Game::Testing::DealTracingMap, "Game", "ArenaDealTracingMap", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()
