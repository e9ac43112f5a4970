#pragma once
// The reporter's fixed texts: the parts its design-event ids are built
// from (by number; the report code names each by its number), the two
// separators the rest of the game shares, the number formats, the gate's
// warnings, the save keys of the report-once list and the statistic ids it
// reads. The enumeration member names that enter ids live here too.

#include <cstdint>

namespace Game::ReporterTexts
{
// Separators: between a number and its name, and between id levels.
inline constexpr const char* kS1 = "_";
inline constexpr const char* kS2 = ":";

// Id parts by number (index 0 unused).
inline constexpr const char* kText[] = {
    "",
    /*1*/ "diff",
    /*2*/ "floor",
    /*3*/ "room:",
    /*4*/ "period:",
    /*5*/ "abandoned:",
    /*6*/ "funnel:",
    /*7*/ "overlay:",
    /*8*/ "plain:",
    /*9*/ "Mode",
    /*10*/ "hard_",
    /*11*/ "floorStart:",
    /*12*/ ":floor",
    /*13*/ "floorStartAll:diff",
    /*14*/ "periodStart",
    /*15*/ "started",
    /*16*/ "counterAtStart",
    /*17*/ "roomEnter:upgrade:",
    /*18*/ "roomKills:tier",
    /*19*/ "roomHits:tier",
    /*20*/ "roomTime:tier",
    /*21*/ "roomTimeByName:",
    /*22*/ "roomDrops:floor",
    /*23*/ "summary:total",
    /*24*/ "summary:kills",
    /*25*/ "summary:hits",
    /*26*/ "summary:money",
    /*27*/ "summary:hearts",
    /*28*/ "summary:chests",
    /*29*/ "summary:keys",
    /*30*/ "summary:upgrades",
    /*31*/ "summary:drops",
    /*32*/ "summary:dashes",
    /*33*/ "summary:shots",
    /*34*/ "summary:perfect",
    /*35*/ "summary:bombs:floor",
    /*36*/ "summary:bombsUsed:floor",
    /*37*/ "summary:bombsHeld:floor",
    /*38*/ "summary:potions:floor",
    /*39*/ "summary:potionsUsed:floor",
    /*40*/ "summary:moneyHeld:floor",
    /*41*/ "summary:shopVisits:floor",
    /*42*/ "summary:shopBuys:floor",
    /*43*/ "summary:keysHeld:floor",
    /*44*/ "summary:secrets:floor",
    /*45*/ "summary:altars:floor",
    /*46*/ "leveling:runLevel:floor",
    /*47*/ "leveling:level:floor",
    /*48*/ "leveling:xp:floor",
    /*49*/ "leveling:picks:floor",
    /*50*/ "leveling:spend:floor",
    /*51*/ "leveling:rerolls:floor",
    /*52*/ "leveling:skips:floor",
    /*53*/ "summary:roomKills:floor",
    /*54*/ "summary:roomHits:floor",
    /*55*/ "summary:xp:floor",
    /*56*/ "summary:setback",
    /*57*/ "summary:cardsHeldOrUsed:floor",
    /*58*/ "summary:cardsUsed:floor",
    /*59*/ "summary:offersTaken:floor",
    /*60*/ "summary:time:floor",
    /*61*/ "summary:total",
    /*62*/ "summary:xp",
    /*63*/ "summary:offersTaken",
    /*64*/ "summary:cardKinds",
    /*65*/ "choices",
    /*66*/ "death:",
    /*67*/ "death",
    /*68*/ "deathTrack:",
    /*69*/ "deathAt:",
    /*70*/ "deathSetback",
    /*71*/ "setback",
    /*72*/ "inputUsed",
    /*73*/ "offerTaken:",
    /*74*/ "dealTaken:",
    /*75*/ "offerPaid:",
    /*76*/ "setback:floor",
    /*77*/ "playerDown:floor",
    /*78*/ "menuSetting:",
    /*79*/ "menuValue:",
    /*80*/ "discovery:",
    /*81*/ "discoveryLifetime:",
    /*82*/ "discoveryCounter:",
    /*83*/ "discoveryDiff",
    /*84*/ "character:",
    /*85*/ ":record:",
    /*86*/ ":recordTotal:",
    /*87*/ ":recordCount:",
    /*88*/ "recordBelowLimit",
    /*89*/ ":recordDone:",
    /*90*/ ":recordFlag:",
    /*91*/ ":rank:",
    /*92*/ ":reached",
    /*93*/ ":rankHard:",
    /*94*/ "levelCount:",
    /*95*/ "levelCountTotal:",
    /*96*/ "levelCountDays:",
    /*97*/ "choice:difficulty",
    /*98*/ ":chosen",
    /*99*/ "choice:character:",
    /*100*/ "track:",
    /*101*/ ":levelUp",
    /*102*/ "pickup:",
    /*103*/ "firstFind:",
    /*104*/ "recordedPair:",
    /*105*/ "recordedAmount:",
    /*106*/ "levelItem",
    /*107*/ "levelItem:",
    /*108*/ "levelMarkB",
    /*109*/ "levelMarkA",
    /*110*/ "screenChoice:",
    /*111*/ "screenOption:",
    /*112*/ "key:",
    /*113*/ "milestone:",
    /*114*/ "milestone:fifty",
    /*115*/ "milestone:hundreds:",
    /*116*/ "step:",
    /*117*/ "stepB:",
    /*118*/ "value",
    /*119*/ "count",
    /*120*/ "once:",
    /*121*/ ":seen",
    /*122*/ "stage:",
    /*123*/ "cutsceneSkipped",
};

// Number formats: three digits with leading zeros, and four.
inline constexpr int kNfWidth = 3;
inline constexpr int kNf2Width = 4;

// The gate's warnings.
inline constexpr const char* kW1 = "Analytics reporting suppressed for the rest of the run";
inline constexpr const char* kW2 = "Analytics reporting paused";
inline constexpr const char* kW3 = "Analytics reporting resumed";
// The tutorial flag's change.
inline constexpr const char* kTutorialFlagOn = "Analytics: the tutorial is played again";
inline constexpr const char* kTutorialFlagOff = "Analytics: the tutorial is no longer played";

// The report-once list in the save store: "analyticsOnce[<index>]" and its count.
inline constexpr const char* kK1 = "analyticsOnce[";
inline constexpr const char* kK2 = "]";
inline constexpr const char* kK3 = "analyticsOnceCount";

// Statistic ids by number (index 0 unused); read in the floor category
// unless the report says otherwise, the last in the lifetime category.
inline constexpr const char* kStat[] = {
    "",
    /*1*/ "kills",
    /*2*/ "hitsTaken",
    /*3*/ "floorMoney",
    /*4*/ "floorHearts",
    /*5*/ "floorChests",
    /*6*/ "floorKeys",
    /*7*/ "floorUpgrades",
    /*8*/ "floorDrops",
    /*9*/ "floorDashes",
    /*10*/ "floorShots",
    /*11*/ "floorPerfect",
    /*12*/ "floorBombs",
    /*13*/ "floorBombsUsed",
    /*14*/ "floorPotions",
    /*15*/ "floorPotionsUsed",
    /*16*/ "floorShopVisits",
    /*17*/ "floorShopBuys",
    /*18*/ "floorSecrets",
    /*19*/ "floorAltars",
    /*20*/ "floorTrackLevel",
    /*21*/ "floorXp",
    /*22*/ "floorPicks",
    /*23*/ "floorPicksExtra",
    /*24*/ "floorRerolls",
    /*25*/ "floorSkips",
    /*26*/ "floorRoomKills",
    /*27*/ "floorRoomHits",
    /*28*/ "floorRoomTime",
    /*29*/ "floorRoomDrops",
    /*30*/ "floorSetback",
    /*31*/ "floorTime",
    /*32*/ "analyticsTotal",
};

// Enumeration member names; a value without a member is written as its digits.
inline constexpr const char* kRoomTierNames[] = {"Minor", "Standard", "Major"};
inline constexpr const char* kOfferKindNames[] = {"Money",  "Hearts", "Keys",     "Bombs", "Upgrade", "Relic",
                                                  "Potion", "Card",   "Shield",   "Map",   "Reroll",  "Heal",
                                                  "Charge", "Skin",   "Blessing", "Curse", "Chest"};
// The card-kind code: the sum of 1, 10 and 100 per counted sub-kind used.
struct CodeName
{
    int32_t code;
    const char* name;
};
inline constexpr CodeName kCardKindCodeNames[] = {
    {0, "None"},     {1, "Single"},         {10, "Double"},        {11, "SingleDouble"},
    {100, "Triple"}, {101, "SingleTriple"}, {110, "DoubleTriple"}, {111, "All"}};
inline constexpr const char* kDiscoveryCategoryNames[] = {"None", "Secret", "Altar", "Lore"};
inline constexpr const char* kTrackEntryKindNames[] = {"Upgrade", "Skin", "Character", "Value", "Bonus"};
inline constexpr const char* kTrackEntryValueNames[] = {"Health", "Money", "Keys", "Bombs"};
} // namespace Game::ReporterTexts
