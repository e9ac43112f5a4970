#pragma once
// Every fixed text the game uses, by role: one constant each, so a scene,
// object, tag or layer is named in one place and content can be checked
// against the same list (the lists below name what must exist in the Data
// folder the game starts from).
//
//   GameObject::Find(NewString(Names::kMainCameraObject));

#include <cstddef>
#include <cstdint>

namespace Game::Names
{
// Scenes, by their build name.
inline constexpr const char* kMainScene = "Main";
// The hub a new run starts in: the main scene's floor and controls without
// its persistent objects.
inline constexpr const char* kHubScene = "Hub";
// The tutorial level a guided first run plays before the hub.
inline constexpr const char* kTutorialScene = "Tutorial";
// The act's level scenes: this prefix and the act (1 for levels 1 to 3, 2
// for 4 to 6), each with an arrival object and its marker.
inline constexpr const char* kLevelScenePrefix = "Level";
inline constexpr const char* kLevelScene1 = "Level1";
inline constexpr const char* kLevelScene2 = "Level2";

// Objects of the main scene found by name.
inline constexpr const char* kMainCameraObject = "Main Camera";
inline constexpr const char* kGameManagerObject = "Game Manager";
// The object whose children the entity registry collects as named objects.
inline constexpr const char* kNamedObjectRoot = "Named Objects";

// Tags of the project's tag manager.
inline constexpr const char* kEnemyTag = "Enemy";
inline constexpr const char* kFloorTag = "Floor";
inline constexpr const char* kWallTag = "Wall";

// Layers of the project's tag manager.
inline constexpr const char* kPlayersLayer = "Players";
inline constexpr const char* kEnemiesLayer = "Enemies";
inline constexpr const char* kFloorLayer = "Floor";
inline constexpr const char* kWallsLayer = "Walls";

// What the Data folder must hold, by role.
inline constexpr const char* kScenes[] = {kMainScene, kHubScene, kTutorialScene, kLevelScene1, kLevelScene2};
inline constexpr const char* kMainSceneObjects[] = {kMainCameraObject, kGameManagerObject, kNamedObjectRoot};
inline constexpr const char* kTags[] = {kEnemyTag, kFloorTag, kWallTag};
inline constexpr const char* kLayers[] = {kPlayersLayer, kEnemiesLayer, kFloorLayer, kWallsLayer};
} // namespace Game::Names

namespace Game::Names
{
// The object that holds the entity registry and the persistent root.
inline constexpr const char* kRegistryObject = kGameManagerObject;
// The camera object the registry finds the game camera on.
inline constexpr const char* kCameraObject = kMainCameraObject;
// The name of an object made for a locked singleton: prefix + type name.
inline constexpr const char* kSingletonPrefix = "(singleton) ";
} // namespace Game::Names

namespace Game::Names
{
// The analytics collector: host, API version, routes per event category,
// the reachability probe, the signature header and the answer texts.
inline constexpr const char* kAnalyticsHost = "collector.nuvra.invalid";
inline constexpr const char* kAnalyticsApiVersion = "v1";
inline constexpr const char* kAnalyticsPathSeparator = "/";
inline constexpr const char* kAnalyticsPlainScheme = "http://";
inline constexpr const char* kAnalyticsSecureScheme = "https://";
inline constexpr const char* kAnalyticsRoutes[] = {"user", "design", "purchase", "error"};
inline constexpr const char* kAnalyticsProbePath = "/ping";
inline constexpr const char* kAnalyticsSignatureHeader = "X-Signature";
inline constexpr const char* kAnalyticsStatusKey = "status";
inline constexpr const char* kAnalyticsAcceptedText = "ok";
// A refusal: the message key holding this text and the status key the second.
inline constexpr const char* kAnalyticsRefusalMessage = "unknown game key";
inline constexpr const char* kAnalyticsRefusalStatus = "refused";
// Transport error texts that begin with one of these still mean the
// collector took the batch.
inline constexpr const char* kAnalyticsDeliveredStatusTexts[] = {"200", "201", "202", "203", "204", "205"};
// The status-line key of the response headers.
inline constexpr const char* kAnalyticsStatusLineKey = "STATUS";
// A transport error containing this stops the client (the key was not accepted).
inline constexpr const char* kAnalyticsStopErrorText = "Unauthorized";
// The client's scene objects.
inline constexpr const char* kAnalyticsStartObject = "Analytics Start";
inline constexpr const char* kAnalyticsPostStartObject = "Analytics Session";
inline constexpr const char* kAnalyticsRunnerObject = "Analytics Runner";
} // namespace Game::Names

namespace Game::Names
{
// Progress statistics: the separator of derived keys (id + separator +
// variant or character name) and the ids of the statistics the tracker
// and the goals set themselves.
inline constexpr const char* kStatSeparator = "_";
inline constexpr const char* kDefaultStatId = "newStatistic";
inline constexpr const char* kStatCurrentSlotEntry = "leveledCurrentEntry";
inline constexpr const char* kStatSeenEntries = "leveledSeen";
inline constexpr const char* kStatSeenEntriesTotal = "leveledSeenTotal";
inline constexpr const char* kStatLevel3Entries = "leveledMaxed";
inline constexpr const char* kStatGoalCounter = "goalCounter";
inline constexpr const char* kStatGoalsCompleted = "goalsCompleted";
inline constexpr const char* kStatGoalsCompletedAll = "goalsCompletedAll";
// Statistics gameplay adds to: kills (and one per enemy kind, as the
// variants of killsBy), rooms cleared, floors cleared and hits taken.
inline constexpr const char* kStatKills = "kills";
inline constexpr const char* kStatKillsBy = "killsBy";
inline constexpr const char* kStatKillKinds[] = {"grunt", "brute", "elite", "boss"};
inline constexpr const char* kStatRoomsCleared = "roomsCleared";
inline constexpr const char* kStatFloorsCleared = "floorsCleared";
inline constexpr const char* kStatHitsTaken = "hitsTaken";
// Arena cores the player destroyed.
inline constexpr const char* kStatCoresDestroyed = "arenaCoresDestroyed";
// The four categories' names, as log lines and derived keys show them.
inline constexpr const char* kStatCategoryNames[] = {"Lifetime", "Run", "Room", "Floor"};
// The playable characters' names, by character index.
inline constexpr const char* kCharacterKindNames[] = {"Volley", "Overcharge", "Companion", "Leveling"};
} // namespace Game::Names

namespace Game::Names
{
// The text reader's fixed texts: the two characters a table writes for a
// line break inside one line, the text a line break becomes, the doubled
// quote of a quoted field with what it stands for, and the prefix of
// comment keys.
inline constexpr const char* kTextEscape = "\\n";
inline constexpr const char* kTextLineSeparator = "\n";
inline constexpr const char* kTextQuotePair = "\"\"";
inline constexpr const char* kTextQuotePairReplacement = "\"";
inline constexpr const char* kTextCommentPrefix = "//";
} // namespace Game::Names

namespace Game::Names
{
// Localisation: the table's resource name, the save store's language key
// and the language used before any is chosen (a column of the table), the
// key the header row is stored under, the suffix of this platform's own
// rows, the message every UI component hears after a language was
// selected, and the log texts of a repeated key.
inline constexpr const char* kLocalizationTable = "Localization";
inline constexpr const char* kLocalizationLanguageKey = "language";
inline constexpr const char* kLocalizationDefaultLanguage = "en";
inline constexpr const char* kLocalizationHeaderKey = "KEY";
inline constexpr const char* kLocalizationPlatformSuffix = " Desktop";
inline constexpr const char* kLocalizationMessage = "OnLocalize";
inline constexpr const char* kLocalizationRepeatedKeyStart = "Localization key '";
inline constexpr const char* kLocalizationRepeatedKeyEnd = "' is already present; the later row replaces it.";
inline constexpr const char* kLocalizationAddFailedStart = "Unable to add '";
inline constexpr const char* kLocalizationAddFailedMiddle = "' to the localisation table: ";
} // namespace Game::Names

namespace Game::Names
{
// Item texts: the kind keys per item class (the first marked kind is the
// grade items', the second adds the id to its title key), the marked id
// whose title also names the grade, the separator of key parts, the title
// and description key formats, the label keys and prefix, and the key of
// the fixed text.
inline constexpr const char* kItemKindGeneral = "item";
inline constexpr const char* kItemKindGrade = "grade";
inline constexpr const char* kItemKindSet = "set";
inline constexpr const char* kItemKindWeapon = "weapon";
inline constexpr const char* kItemKindRelic = "relic";
inline constexpr const char* kItemKindPassive = "passive";
inline constexpr const char* kItemKindSkin = "skin";
inline constexpr const char* kItemKindCharacter = "character";
inline constexpr const char* kItemMarkedId = "core";
inline constexpr const char* kItemSeparator = "_";
inline constexpr const char* kItemTitleFormat = "{0}_title";
inline constexpr const char* kItemDescriptionFormat = "{0}_desc";
inline constexpr const char* kItemSkinLabel = "label_skin";
inline constexpr const char* kItemCharacterLabel = "label_character";
inline constexpr const char* kItemTopGradeLabel = "label_top";
inline constexpr const char* kItemFineGradeLabel = "label_fine";
inline constexpr const char* kItemUpgradeLabelPrefix = "label_upgrade_";
inline constexpr const char* kItemFallbackLabel = "label_item";
inline constexpr const char* kItemFixedTextKey = "items_header";
} // namespace Game::Names

namespace Game::Names
{
// The language font table's prefab, below a Resources folder.
inline constexpr const char* kLanguageFontTablePrefab = "UI/LanguageFontTable";
} // namespace Game::Names

namespace Game::Names
{
// The player shot pool's object, and the shot prefabs it falls back to
// (below a Resources folder) when its own fields name none.
inline constexpr const char* kPlayerShotPoolObject = "Player Shot Pool";
inline constexpr const char* kVolleyShotPrefab = "Shots/VolleyShot";
inline constexpr const char* kStreamShotPrefab = "Shots/StreamShot";
inline constexpr const char* kChargedShotPrefab = "Shots/ChargedShot";
// The volley character's fire sound in the game's sound table.
inline constexpr const char* kVolleyFireSound = "volley_fire";
} // namespace Game::Names

namespace Game::Names
{
// The animator bool an incapacitated enemy holds; every enemy's collected
// animator bools end with it, so clearing them all also ends it.
inline constexpr const char* kIncapacitatedBool = "Incapacitated";
} // namespace Game::Names

namespace Game::Names
{
// The camera rig's pivot: its local yaw turns the movement stick's offset
// into a world direction.
inline constexpr const char* kCameraPivotObject = "Camera Pivot";
// The saved touch layout: its save key, the new-defaults-applied key and the
// seven members of the layout object in the order they are written.
inline constexpr const char* kTouchLayoutKey = "touchLayout";
inline constexpr const char* kTouchDefaultsAppliedKey = "touchLayoutDefaultsApplied";
inline constexpr const char* kTouchLayoutMembers[7] = {"controlScheme", "zoneAX", "zoneAY", "zoneBX",
                                                       "zoneBY",        "zoneBlend", "homeHeight"};
// What a projectile recognises by the touched collider's tag: the player
// and the loot-dropping decoy, a guard or shield, the props (walls and
// enemies have their tags above), and the other projectiles it flies
// through; the tags the tag manager must hold for it (the player tag is
// built in); the
// text in a shot's object name that counts its enemy hits on the in-game
// UI's hit counter.
inline constexpr const char* kPlayerTag = "Player";
inline constexpr const char* kDecoyTag = "Decoy";
inline constexpr const char* kGuardTag = "Guard";
inline constexpr const char* kPropTag = "Prop";
// The game's hit message, sent upwards from a struck collider with a HitData.
inline constexpr const char* kHitMessage = "TakeHit";
inline constexpr const char* kProjectileTag = "Projectile";
inline constexpr const char* kProjectileTags[] = {kDecoyTag, kGuardTag, kPropTag};
inline constexpr const char* kCountedShotText = "Player Shot";
} // namespace Game::Names

namespace Game::Names
{
// The tag of the player's body collider: an enemy's sight cast that hits it
// sees the player even when the cast's target is another object of it.
inline constexpr const char* kPlayerBodyTag = "PlayerBody";
} // namespace Game::Names

namespace Game::Names
{
// The developer console's enemy spawn keys. V and F10 draw from the first
// list and X from the second (typed names get the elite suffix), both under
// the first prefab prefix; B draws from the third under the second prefix.
// A name is a three-digit enemy number and its variant ("012v2"), so typed
// numbers are zero-filled to three digits before the marker.
inline constexpr const char* kConsoleEnemyPrefix = "Enemies/";
inline constexpr const char* kConsoleBossPrefix = "Enemies/Bosses/";
inline constexpr const char* kConsoleEliteSuffix = "_e";
inline constexpr const char* kConsoleEnemyNames[56] = {
    "001v1", "001v2", "002v1", "002v2", "003v1", "003v2", "004v1", "004v2", "005v1", "005v2", "006v1", "006v2",
    "007v1", "007v2", "008v1", "008v2", "009v1", "009v2", "010v1", "010v2", "011v1", "011v2", "012v1", "012v2",
    "013v1", "013v2", "014v1", "014v2", "015v1", "015v2", "016v1", "016v2", "017v1", "017v2", "018v1", "018v2",
    "019v1", "019v2", "020v1", "020v2", "021v1", "021v2", "022v1", "022v2", "023v1", "023v2", "024v1", "024v2",
    "025v1", "025v2", "026v1", "026v2", "027v1", "027v2", "028v1", "028v2"};
inline constexpr const char* kConsoleEliteNames[42] = {
    "001v1_e", "001v2_e", "002v1_e", "002v2_e", "003v1_e", "003v2_e", "004v1_e", "004v2_e", "005v1_e",
    "005v2_e", "006v1_e", "006v2_e", "007v1_e", "007v2_e", "008v1_e", "008v2_e", "009v1_e", "009v2_e",
    "010v1_e", "010v2_e", "011v1_e", "011v2_e", "012v1_e", "012v2_e", "013v1_e", "013v2_e", "014v1_e",
    "014v2_e", "015v1_e", "015v2_e", "016v1_e", "016v2_e", "017v1_e", "017v2_e", "018v1_e", "018v2_e",
    "019v1_e", "019v2_e", "020v1_e", "020v2_e", "021v1_e", "021v2_e"};
inline constexpr const char* kConsoleBossNames[10] = {
    "001v1", "002v1", "003v1", "004v1", "005v1", "006v1", "007v1", "008v1", "009v1", "010v1"};
} // namespace Game::Names

namespace Game::Names
{
// The resource panel's five names; the n-th changes resource kind
// kConsoleResourceKinds[n].
inline constexpr const char* kConsoleResourceNames[5] = {"health", "keys", "power", "money", "meta"};
inline constexpr int kConsoleResourceKinds[5] = {1, 0, 2, 3, 4};
// The name panel's text field, focused when the panel opens.
inline constexpr const char* kConsoleSpawnField = "ConsoleSpawnName";
// The path-finding object the spawn keys make when the scene has none: its
// resource (the device variant with the suffix) and its object name.
inline constexpr const char* kConsolePathfindingResource = "Pathfinding/ConsoleGrid";
inline constexpr const char* kConsolePathfindingDeviceSuffix = "Device";
inline constexpr const char* kConsolePathfindingObject = "Console Pathfinding";
// The two panels the character switch takes down and puts back.
inline constexpr const char* kConsoleSwitchPanelA = "CharacterSelect";
inline constexpr const char* kConsoleSwitchPanelB = "GameHud";
// The UI manager's panels and companions. A panel registered under name N
// is the object kPanelPrefix + N (six characters, which HideAllPanels
// strips to get the name back) loaded from the prefab of the same name; its
// companion is N + kCompanionSuffix.
inline constexpr const char* kPanelPrefix = "Panel_";
inline constexpr const char* kCompanionSuffix = "_Companion";
// The two panels with a slot of their own.
inline constexpr const char* kHudPanelName = "Hud";
inline constexpr const char* kGameScreenPanelName = "GameScreen";
// Panels that always come with their companion: the mode panel, and the
// floor state's map panel, whose companion holds the room-card map.
inline constexpr const char* kCompanionNameA = "ModeA";
inline constexpr const char* kCompanionNameB = "Floor";
// The name ShowPanel and HidePanel answer with the toggled element.
inline constexpr const char* kToggledElementName = "ToggledElement";
// DestroyAllPanels keeps these panel objects when asked to.
inline constexpr const char* kKeepablePanelObjectA = "Panel_Loading";
inline constexpr const char* kKeepablePanelObjectB = "Panel_Results";
// HideAllPanels leaves these panel objects shown.
inline constexpr const char* kHideAllSkippedObjectA = "Panel_Hud";
inline constexpr const char* kHideAllSkippedObjectB = "Panel_Loading";
// Panels whose selection is never recorded, and the record of no selection.
inline constexpr const char* kUnrecordedFocusPanelA = "Hud";
inline constexpr const char* kUnrecordedFocusPanelB = "GameScreen";
inline constexpr const char* kNothingSelected = "<none>";
// The panel object HideFixedPanelAtEndOfFrame hides.
inline constexpr const char* kEndOfFrameHiddenPanelObject = "Panel_Notice";
// What RestoreFocus tells each key-navigation control, with the match.
inline constexpr const char* kFocusSelectNotification = "OnSelect";
inline constexpr const char* kFocusHoverNotification = "OnHover";
// The HUD's four add-ons among the UI manager's registered objects.
inline constexpr const char* kHudAddOnNames[4] = {"HudAddOn1", "HudAddOn2", "HudAddOn3", "HudAddOn4"};
// The mode companion: companion A with this suffix for the variant; the
// mode object's prefab; the second prefix DestroySpecialCompanion removes;
// the mode companion shown in game mode 2 and in the other modes.
inline constexpr const char* kModeVariantSuffix = "Alt";
inline constexpr const char* kModeObjectName = "ModeObject";
inline constexpr const char* kSpecialCompanionPrefix = "Special";
inline constexpr const char* kModeTwoCompanionName = "ModeA_Companion";
inline constexpr const char* kModeCompanionName = "ModeAAlt_Companion";
// The fade log line: instant marker, direction words, overlay names.
inline constexpr const char* kFadeInstantMarker = "[instant] ";
inline constexpr const char* kFadeInWord = "Fade in";
inline constexpr const char* kFadeOutWord = "Fade out";
inline constexpr const char* kScreenOverlayLogName = " screen overlay";
inline constexpr const char* kOverlayALogName = " overlay A";
// The registry's named objects that carry the two on-screen control sets
// (the input controller's, hidden by the test scenes' set-up as well).
inline constexpr const char* kMovementControlsObject = "MovementControls";
inline constexpr const char* kAimControlsObject = "AimControls";
} // namespace Game::Names

namespace Game::Names
{
// The sliding curtain's debug lines: show, hide, the instant suffix and a
// target it already sits at.
inline constexpr const char* kSlideShowMessage = "Sliding panel: show";
inline constexpr const char* kSlideHideMessage = "Sliding panel: hide";
inline constexpr const char* kSlideInstantSuffix = " (instant)";
inline constexpr const char* kSlideAlreadyThereMessage = "Sliding panel: already at its target";
// The text the message box keeps once cleared.
inline constexpr const char* kMessageBoxClearedText = "";
// The one confirm panel every confirmation opens by name.
inline constexpr const char* kConfirmPanelName = "Confirm";
} // namespace Game::Names

namespace Game::Names
{
// The notice id whose acquisitions are traced, and the log line's text
// (followed by the notice's second flag).
inline constexpr const char* kTracedNoticeId = "extra_heart";
inline constexpr const char* kTracedNoticeLog = "Upgrade notice extra_heart, granted: ";
// A segment row's items and a heart bar's icons are named by these
// prefixes followed by their index.
inline constexpr const char* kSegmentItemPrefix = "Segment";
inline constexpr const char* kHeartIconPrefix = "Heart";
// While this panel is open the heart bar applies every change at once.
inline constexpr const char* kHeartBarBlockingPanel = "UpgradeStation";
// The rate prompt the UI manager opens for a touch player: its panel name,
// the save key (in the store's data) set once the player rated, and the
// statistic (category 0, per character) that must stand at 1.
inline constexpr const char* kPromptPanelName = "RatePrompt";
inline constexpr const char* kPromptAnsweredKey = "gameRated";
inline constexpr const char* kPromptStatistic = "runsCompleted";
// The guidance panels of the tutorial and the guided runs: the overlay laid
// over the HUD, its upgrade banner, the tutorial guide panel, the guide panel
// of the guided runs, the challenge notice and the in-run dialog.
inline constexpr const char* kAnchoredHintPanel = "AnchoredHint";
inline constexpr const char* kUpgradeBannerPanel = "UpgradeBanner";
inline constexpr const char* kTutorialGuidePanel = "TutorialGuide";
inline constexpr const char* kGuidePanel = "Guide";
inline constexpr const char* kGuidedIntroPanel = "GuidedIntro";
inline constexpr const char* kChallengeNoticePanel = "ChallengeNotice";
inline constexpr const char* kInRunDialogPanel = "InRunDialog";
inline constexpr const char* kChallengeFailedPanel = "ChallengeFailed";
// The tutorial's step panel, its prompt and its touch prompt.
inline constexpr const char* kTutorialPanel = "Tutorial";
inline constexpr const char* kTutorialPromptPanel = "TutorialPrompt";
inline constexpr const char* kTutorialTouchPanel = "TutorialTouch";
// The trigger hazard's damage effect: the effect's fixed name, which the
// enemies' statistics recognise.
inline constexpr const char* kTriggerHazardEffect = "TriggerHazardDamage";
// What an enemy's effect registrations count: hazard hits, crowd control
// and stuns, each with keys per boss (the boss name of the level) or per
// enemy type, and the effects bosses receive by effect name.
inline constexpr const char* kStatHazardHits = "hazardHits";
inline constexpr const char* kStatHazardHitsOnBoss = "hazardHitsOnBoss";
inline constexpr const char* kStatHazardHitsOnEnemy = "hazardHitsOnEnemy";
inline constexpr const char* kStatCrowdControls = "crowdControls";
inline constexpr const char* kStatCrowdControlsOnBoss = "crowdControlsOnBoss";
inline constexpr const char* kStatCrowdControlsOnEnemy = "crowdControlsOnEnemy";
inline constexpr const char* kStatBossEffects = "bossEffects";
inline constexpr const char* kStatStuns = "stuns";
// A boss's statistic name: this format with the current level.
inline constexpr const char* kBossStatisticFormat = "Boss%d";
// An enemy object's type starts 3 characters after this marker.
inline constexpr const char* kEnemyTypeMarker = "EN_";
// Every status icon above an enemy hears this after each layout, so it can
// face the view again.
inline constexpr const char* kIconRealignMessage = "Realign";
// --- An enemy's hits and death -------------------------------------------
// The two sources whose hits break a shield or a guard like a guard-break
// hit: the dash's strike and the charged shot.
inline constexpr const char* kShieldBreakSourceA = "DashStrike";
inline constexpr const char* kShieldBreakSourceB = "ChargedShot";
// Sources that count as the player's own attacks (the basic attack and the
// contact hit among them); the summoned ally's hit never does.
inline constexpr const char* kPlayerBasicAttackSource = "PlayerAttack";
inline constexpr const char* kPlayerContactSource = "PlayerContact";
inline constexpr const char* kPlayerLeapSource = "PlayerLeap";
inline constexpr const char* kPlayerDashSource = kShieldBreakSourceA;
inline constexpr const char* kNotPlayerAttackSource = "SummonedAlly";
// The guard-break icon's effect name.
inline constexpr const char* kGuardBreakIcon = "GuardBreakIcon";
// A stagger is skipped for guards checking sources that end with this.
inline constexpr const char* kStaggerImmuneSourceSuffix = "_NoStagger";
// The animator's stagger bool, the dead bool of an animated death, and the
// tag a ragdoll carries.
inline constexpr const char* kStaggerBool = "Stagger";
inline constexpr const char* kDeadBool = "Dead";
inline constexpr const char* kCorpseTag = "Corpse";
// Tagged ground: where a strike may land when its behaviour asks for it, and
// where a summon stands exactly at the point it was asked for.
inline constexpr const char* kGroundTag = "Ground";
// Enemies whose object name starts with this flinch behind a raised guard:
// a plain hit plays the guard-hit state. A knock-back hit during a stagger
// plays the stagger state again from its start.
inline constexpr const char* kGuardFlinchNamePrefix = "EN_Bastion";
inline constexpr const char* kGuardHitState = "GuardHit";
inline constexpr const char* kStaggerState = "Stagger";
// Kill statistics: totals, per enemy identifier (key + identifier), heavy
// and plain kills, the kinds' counters, area kills, per-source kills, the
// one-hit kills and the multi-kill window.
inline constexpr const char* kStatKillsInRun = "killsInRun";
inline constexpr const char* kStatKillsTotal = "killsTotal";
inline constexpr const char* kStatKillsOf = "killsOf";
inline constexpr const char* kStatRoomKillsOf = "roomKillsOf";
inline constexpr const char* kStatHeavyKills = "heavyKills";
inline constexpr const char* kStatHeavyKillsInRun = "heavyKillsInRun";
inline constexpr const char* kStatHeavyKillsOf = "heavyKillsOf";
inline constexpr const char* kStatHeavyBossKillsOf = "heavyBossKillsOf";
inline constexpr const char* kStatMiniBossHeavyKills = "miniBossHeavyKills";
inline constexpr const char* kStatPlainKills = "plainKills";
inline constexpr const char* kStatMode2KillsOf = "mode2KillsOf";
inline constexpr const char* kStatMode2Kills = "mode2Kills";
inline constexpr const char* kStatAreaKills = "areaKills";
inline constexpr const char* kStatAreaKillsOf = "areaKillsOf";
inline constexpr const char* kStatMiniBossKills = "miniBossKills";
inline constexpr const char* kStatMiniBossKillsOf = "miniBossKillsOf";
inline constexpr const char* kStatBossKills = "bossKills";
inline constexpr const char* kStatBossKillsOf = "bossKillsOf";
inline constexpr const char* kStatBossKillsBy = "bossKillsBy";
inline constexpr const char* kStatFrozenBossKills = "frozenBossKills";
inline constexpr const char* kStatOneShotKills = "oneShotKills";
inline constexpr const char* kStatOneShotKillsOf = "oneShotKillsOf";
inline constexpr const char* kStatMultiKill = "multiKill";
// Kills by a source in game mode 2 and of mini-bosses, per source.
inline constexpr const char* kStatMode2KillsBy = "mode2KillsBy";
inline constexpr const char* kStatMiniBossKillsBy = "miniBossKillsBy";
// The third heavy counter runs only while its goal's statistic is kept.
inline constexpr const char* kStatHeavyKillsForGoal = "heavyKillsForGoal";
inline constexpr const char* kStatHeavyKillGoal = "heavyKillGoal";
// Kills by the player's own attacks: the basic attack (boss kills apart),
// the contact hit (per enemy identifier and for mini-bosses) and the leap,
// which counts only while its upgrade is active.
inline constexpr const char* kStatBasicAttackKills = "basicAttackKills";
inline constexpr const char* kStatBasicAttackBossKills = "basicAttackBossKills";
inline constexpr const char* kStatContactKills = "contactKills";
inline constexpr const char* kStatContactKillsOf = "contactKillsOf";
inline constexpr const char* kStatContactMiniBossKills = "contactMiniBossKills";
inline constexpr const char* kStatLeapKills = "leapKills";
inline constexpr const char* kLeapKillUpgrade = "LeapImpact";
// Kills while the player has a target marked, in total and per identifier.
inline constexpr const char* kStatMarkingKills = "markingKills";
inline constexpr const char* kStatMarkingKillsOf = "markingKillsOf";
// Kills of enemies that are not bosses, per source, and the streak of
// kills of one enemy kind in a row (any other kill ends it).
inline constexpr const char* kStatEnemyKillsBy = "enemyKillsBy";
inline constexpr const char* kStatStreak = "meleeChaserStreak";
inline constexpr const char* kStreakEnemyId = "MeleeChaser";
// Boss kills with the boss upgrade active, carrying the burn, carrying
// crowd control and while the player's slow motion runs; the last boss
// has its own per-source, frozen and carrying-effects counters.
inline constexpr const char* kBossKillUpgrade = "BossHunter";
inline constexpr const char* kStatBossKillsWithUpgrade = "bossKillsWithUpgrade";
inline constexpr const char* kBossKillEffect = "DetonationBurn";
inline constexpr const char* kStatBossKillsBurning = "bossKillsBurning";
inline constexpr const char* kStatBossKillsControlled = "bossKillsControlled";
inline constexpr const char* kStatBossKillsInSlowMotion = "bossKillsInSlowMotion";
inline constexpr const char* kFinalBossId = "Boss6";
inline constexpr const char* kStatFinalBossKillsBy = "finalBossKillsBy";
inline constexpr const char* kStatFinalBossFrozenKills = "finalBossFrozenKills";
inline constexpr const char* kStatFinalBossKillsCarrying = "finalBossKillsCarrying";
// Kills while the decoy draws the enemies: by the player's state (aiming,
// slow motion, last chance), of enemies carrying the burn or the
// detonation stun (mini-bosses apart) or crowd control, and one more while
// the decoy goal's statistic is kept.
inline constexpr const char* kStatDecoyKillsAiming = "decoyKillsAiming";
inline constexpr const char* kStatDecoyKillsInSlowMotion = "decoyKillsInSlowMotion";
inline constexpr const char* kStatDecoyKillsLastChance = "decoyKillsLastChance";
inline constexpr const char* kDecoyKillEffectA = "DetonationBurn";
inline constexpr const char* kDecoyKillEffectB = "DetonationStun";
inline constexpr const char* kStatDecoyKillsMarked = "decoyKillsMarked";
inline constexpr const char* kStatDecoyMiniBossKillsMarked = "decoyMiniBossKillsMarked";
inline constexpr const char* kStatDecoyKillsControlled = "decoyKillsControlled";
inline constexpr const char* kStatDecoyKillsForGoal = "decoyKillsForGoal";
inline constexpr const char* kStatDecoyKillGoal = "decoyKillGoal";
// Enemies whose kills count toward one shared counter.
struct KillGroup
{
    const char* enemyId;
    const char* statistic;
};
inline constexpr KillGroup kKillGroups[] = {
    {"MeleeChaser", "meleeKills"},  {"DashChaser", "meleeKills"},  {"JumpSlammer", "meleeKills"},
    {"RangedShooter", "rangedKills"}, {"HookThrower", "rangedKills"}, {"FlyingMinion", "flyerKills"},
};
// The last of the enemies with this name releases the player's mark.
inline constexpr const char* kMarkGroupEnemyName = "EN_MarkBearer";
// In the guided run the broken guard pieces of enemies whose name holds
// this text are tracked by the game UI.
inline constexpr const char* kGuidedGuardEnemyText = "Guided";
// Push-backs, in total and per source.
inline constexpr const char* kStatPushes = "pushes";
inline constexpr const char* kStatPushesBy = "pushesBy";
// Room layouts (the combat rooms' wave files): the end marker, the two
// ignored prefixes (comments, the level builder's anchor line), the spot
// and exit lines, and what the encounter names and opens.
inline constexpr const char* kLayoutEndMarker = "End";
inline constexpr const char* kLayoutCommentPrefix = "//";
inline constexpr const char* kLayoutIgnoredPrefix = "Anchor";
inline constexpr const char* kLayoutSpotPrefix = "Spot";
inline constexpr const char* kLayoutExitPrefix = "Exit";
// The last level's boss room: the layout whose placed summoner arena holds
// the arena fight. Only that level's exit room takes it; no other room
// draws it.
inline constexpr int kBossArenaLevel = 6;
inline constexpr const char* kBossArenaLayout = "6SummonerArena";
inline constexpr const char* kExtraEntryPrefix = "Enemies/Extra";
inline constexpr const char* kGroupContainerName = "Spawn Groups";
inline constexpr const char* kWaveCounterPanel = "WaveCounter";
inline constexpr const char* kBossPanel = "BossBar";
inline constexpr const char* kMissingLayoutMessage = "Room encounter: no layout text at ";
inline constexpr const char* kExitAtLastGroupMessage = "Room encounter: exit placed at the last group of ";
// Spawn groups: the message a cleared group sends upwards, the separator of
// the wave counter's text, the bonus prefix of variant names, the
// placeholder variant, the reference enemy whose variants replace it, the
// guided run's boss and the statistic-name marker of guided bosses.
inline constexpr const char* kWaveCounterSeparator = " / ";
inline constexpr const char* kBonusPrefix = "Enemies/";
inline constexpr const char* kPlaceholderVariant = "Enemies/Placeholder";
inline constexpr const char* kPlaceholderReference = "Enemies/SwarmBoss";
inline constexpr const char* kGuidedBossName = "Enemies/SwarmBoss";
inline constexpr const char* kGuidedBossMarker = "Guided";
inline constexpr const char* kTutorialAnchorPattern = "Tutorial Anchor ";
// The sound the player's scripted walk to the tutorial's exit plays.
inline constexpr const char* kTutorialWalkSound = "player_walk_out";
inline constexpr const char* kStoredBossWarning = "Spawn group: more boss entries than stored boss names";
inline constexpr const char* kActiveCountError = "Spawn group: encounters overlapped; the active count is reset";
// The audio manager's slots of a group's encounter start and of a cleared room.
inline constexpr const char* kEncounterStartSound = "encounterStart";
inline constexpr const char* kRoomClearedSound = "roomCleared";
// Room challenges. These statistic names persist in saved progress: the
// started, won and time prefixes are followed by a kind's key.
inline constexpr const char* kChallengeKeys[] = {"NoDamage", "NoCharge", "LastMarked", "Timed", "CurrencyGoal"};
inline constexpr const char* kChallengeStartedPrefix = "challengeStarted";
inline constexpr const char* kChallengeWonPrefix = "challengeWon";
inline constexpr const char* kChallengeTimePrefix = "challengeTime";
inline constexpr const char* kChallengesStarted = "challengesStarted";
inline constexpr const char* kChallengesWon = "challengesWon";
inline constexpr const char* kChallengeTimeLeft = "challengeTimeLeft";
// The statistics category the challenges read (the floor's) and its
// any-character value.
inline constexpr int kChallengeStatCategory = 3;
inline constexpr int kChallengeStatCharacter = -1;
inline constexpr const char* kChallengePanel = "ChallengeNotice";
inline constexpr const char* kChallengeMarkEffect = "ChallengeMark";
inline constexpr const char* kChallengeGroupsError = "Room challenge: the marked enemy is drawn from the first of several spawn groups";
inline constexpr const char* kChallengeNoGroupError = "Room challenge: a last-marked room has no spawn group";
inline constexpr const char* kChallengeKillKindError = "Room challenge: a kill of enemy kind %d adds no time";
} // namespace Game::Names

namespace Game::AudioNames
{
// The event parameters the game sets: the one that follows the global
// value, the level number, a caller's free value, the flow state, the
// room and the popup track. The game's banks name their parameters so.
inline constexpr const char* kMainParameter = "Main";
inline constexpr const char* kLevelParameter = "Level";
inline constexpr const char* kVariantParameter = "Variant";
inline constexpr const char* kStateParameter = "State";
inline constexpr const char* kRoomParameter = "Room";
inline constexpr const char* kPopupParameter = "Popup";
// The audio's log lines.
inline constexpr const char* kResumeFailedLine = "Sound: resuming failed for ";
inline constexpr const char* kStartFailedLine = "Sound: starting failed for ";
inline constexpr const char* kStopFailedLine = "Sound: stopping failed for ";
inline constexpr const char* kParameterMissingLine = "Sound: the event has no such parameter: ";
inline constexpr const char* kDebugPrefix = "Sound played: ";
inline constexpr const char* kDebugSuffix = " (audio debug)";
inline constexpr const char* kTrackWithoutInstanceLine = "Music: the track has no instance to take its parameter: ";
inline constexpr const char* kFaderFailedLine = "Volume: the fader level could not be set.";
inline constexpr const char* kNoLowLevelSystemLine = "Audio: no low-level system to suspend or resume the mixer.";
inline constexpr const char* kUnknownSoundLine = "Sound: no sound table holds a sound named ";
inline constexpr const char* kUnknownSoundAsker = ", asked by ";
inline constexpr const char* kBindingWithoutInstanceLine = "Music: a parameter binding's event has no instance.";
inline constexpr const char* kNoNearestEnemyLine = "Voices: no enemy near the player to speak.";
inline constexpr const char* kFocusLostLine = "Audio: focus lost.";
inline constexpr const char* kFocusRegainedLine = "Audio: focus regained.";
inline constexpr const char* kTestWithoutInstanceLine = "Sound test: the test sound has no instance.";
inline constexpr const char* kMusicDumpLine = "Music: ";
inline constexpr const char* kNoParameterText = "none";
// The enemy sound kinds that speak: the voice of an arriving group's
// sequence and the voice the nearest enemy says now and then.
inline constexpr int32_t kSequenceVoiceKind = 5;
inline constexpr int32_t kAmbientVoiceKind = 6;
// Every sound game code asks the audio manager for by name: each is a slot
// of one of its tables.
inline constexpr const char* kSoundNames[] = {
    "StationPrompt",
    "ShopRefused",
    "ShopPurchase",
    "abilityAimStart",
    "dashEnd",
    "frenzyLoop",
    "frenzyEchoLoop",
    "CardAddedSound",
    "CardBackSound",
    "CardConfirmSound",
    "CardFlipSound",
    "CardFlySound",
    "CardSelectSound",
    "CardTapSound",
    "Carrier",
    "ChargeComplete",
    "CurrentCardSelectSound",
    "DeathBlastZoneHit",
    "EnemyJump",
    "EnemySlam",
    "FloorContinue",
    "HazardRespawn",
    "HealthLoss",
    "HudGauge",
    "HudLoop",
    "HudQuit",
    "HudReveal",
    "MetaCurrencyLoss",
    "ModifierRevealSound",
    "Money",
    "ObjectiveCompleted",
    "ObjectiveFailed",
    "ObjectivePresent",
    "ObjectivePresentCounter",
    "ObjectiveSwap",
    "PickupCard",
    "PickupCardToken",
    "PickupCharge",
    "PickupChargeExpired",
    "PickupCounter",
    "PickupHeart",
    "PickupKey",
    "PickupLargeHeart",
    "PickupMaxHealth",
    "PickupMetaCurrency",
    "PickupMoney",
    "PickupPower",
    "PickupUpgradeEpic",
    "PickupUpgradeRare",
    "PickupUpgradeUncommon",
    "PortalLoop",
    "PortalPulse",
    "RevealSound",
    "SacrificeSelectSound",
    "UnlockSound",
    "UpgradeHitBurst",
    "UpgradeHitDrop",
    "WeakenSound",
    "abilityAimLoop",
    "allyAttack",
    "allyReturn",
    "allySummon",
    "areaChargeExplosion",
    "areaChargeRelease",
    "attractionFieldCapture",
    "attractionFieldCore",
    "attractionFieldLoop",
    "auraEnd",
    "auraOff",
    "auraOn",
    "auraPulse",
    "autoStrike",
    "chainHit",
    "challenge_accept",
    "challenge_bonus",
    "challenge_failure",
    "challenge_offer",
    "challenge_success",
    "chargeBlast",
    "companion_fire",
    "companion_shield_break",
    "companion_shield_break_relic",
    "countedShot",
    "countedShotCombined",
    "counterStrike",
    "damageZoneHit",
    "damageZoneLoop",
    "dashAimLoop",
    "dashRefused",
    "decoyDrop",
    "decoyGone",
    "detonation",
    "detonation_cast",
    "detonation_mark",
    "enemyDrop",
    "explosionBomb",
    "explosionMine",
    "explosionMineArm",
    "extraHitDamage",
    "fire_line_loop",
    "floorArrival",
    "guide_step",
    "harvestFire",
    "harvestKill",
    "impactSlowZone",
    "lastChanceStart",
    "lastChanceSurvived",
    "lastChanceTick",
    "lastStandHit",
    "leveling_charge_ready",
    "leveling_charged_shot",
    "leveling_level_up",
    "leveling_stream_end",
    "leveling_stream_loop",
    "liftFieldCollapse",
    "liftFieldLift",
    "modifier_resourceSteal",
    "modifier_wind",
    "orbitGuardHit",
    "overcharge_discharge",
    "overcharge_fire",
    "overcharge_ready",
    "overcharge_stage1_loop",
    "overcharge_stage2_loop",
    "playerAction",
    "playerHurt",
    "playerHurtAlternate",
    "player_respawn",
    "presentationCue",
    "pulseFieldPulse",
    "pulse_field_cast",
    "pulse_field_hit",
    "rangeBlastShot",
    "sentryAppear",
    "sentrySatelliteShot",
    "sentryShot",
    "sentryVanish",
    "shotStun",
    "skillCastPointShot",
    "skillDeviceFinish",
    "skillDevicePlace",
    "skillEmitterPlace",
    "skillMinePlace",
    "skillPullZone",
    "skillStunFieldMarker",
    "skillSummonRow",
    "skillTimedZone",
    "strike_barrage_cast",
    "targetMarked",
    "targetRefused",
    "teleportOut",
    "thrownExplosionNoArea",
    "thrownFirstExplosion",
    "thrownPlainEnd",
    "thrownWeaponChain",
    "thrownWeaponFreeze",
    "thrownWeaponHit",
    "uiObjectivesClose",
    "uiObjectivesOpen",
    "ui_back",
    "ui_choice",
    "ui_click",
    "ui_close",
    "ui_confirm",
    "ui_drawer_close",
    "ui_drawer_open",
    "ui_enemy_counted",
    "ui_launch",
    "ui_notice",
    "ui_options",
    "ui_panel_open",
    "ui_pause",
    "ui_resume",
    "ui_select",
    "ui_tab",
    "volley_fire",
};
} // namespace Game::AudioNames
