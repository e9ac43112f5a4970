// The HUD panel's records: their defaults and the numbered access to the
// element references.

#include "Game/UI/Hud/HudRecords.h"

#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/Tweens/KiteTweener.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using NuvraEngine::Component;
using NuvraEngine::GameObject;

// Each call makes a separate list, so the groups of one record do not share their contents.
HudElements::ObjectList* NewObjectList()
{
    return Nuvra::Vorpex::New<HudElements::ObjectList>();
}

// Turns a component reference into its game object, testing the component first so that an empty
// reference gives null. The sprite and tweener arguments convert to Component implicitly, which
// needs their full class definitions and so the Kite headers included above.
GameObject* ObjectOf(Component* component)
{
    return NuvraEngine::Object::op_Implicit(component) ? component->get_gameObject() : nullptr;
}
} // namespace

// Gives all seven list references an empty list, so GetGroup returns something that can be walked
// even before a group is filled. A list field added to the record needs its own line here to keep
// that true. The single object and component references get no value here.
void HudElements::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    standardCharacterObjects = NewObjectList();
    character3HiddenObjects = NewObjectList();
    upgradeMarkers = NewObjectList();
    presetObjectsA = NewObjectList();
    presetObjectsB = NewObjectList();
    hideableObjects = NewObjectList();
    reducedViewObjects = NewObjectList();
}

// The numbers are a contract with the callers and follow the declaration order, so a field
// inserted among the first 23 would shift every later number. GetElement and GetGroup split 0 to
// 22 between them with no overlap: 14 gives the tween's object here, while 18 falls to the default
// and has to be asked of GetGroup.
GameObject* HudElements::GetElement(int32_t number)
{
    switch (number)
    {
    case 0: return ObjectOf(portraitSprite);
    // References already typed as game objects are returned as stored, without the liveness test
    // that ObjectOf makes for components.
    case 1: return sectionObjects1;
    case 2: return sectionObjects2;
    case 3: return sectionObjects3;
    case 4: return sectionObjects4;
    case 5: return sectionObjects5;
    case 6: return ObjectOf(storedWidget);
    case 7: return extraSlotA;
    case 8: return extraSlotB;
    case 9: return sectionObjects6;
    case 10: return sectionObjects7;
    case 11: return statusObject;
    case 12: return panelObject;
    case 13: return ObjectOf(difficultyBadge);
    case 14: return ObjectOf(difficultyBadgeTween);
    // Number 19 stands alone because upgradedMarker is declared between two lists, presetObjectsA
    // at 18 and presetObjectsB at 20.
    case 19: return upgradedMarker;
    // List numbers end here as well as numbers outside the record, so a null result does not tell
    // the two apart from an empty reference.
    default: return nullptr;
    }
}

// Hands out the record's own list, not a copy, so a caller that adds or removes entries changes
// the group for everyone.
HudElements::ObjectList* HudElements::GetGroup(int32_t number)
{
    switch (number)
    {
    case 15: return standardCharacterObjects;
    case 16: return character3HiddenObjects;
    case 17: return upgradeMarkers;
    case 18: return presetObjectsA;
    // The step from 18 to 20 is intended: 19 is a single object and is answered by GetElement.
    case 20: return presetObjectsB;
    case 21: return hideableObjects;
    case 22: return reducedViewObjects;
    default: return nullptr;
    }
}

const NuvraEngine::Color* HudLevelTints::ColourFor(int32_t levelIndex) const
{
    // Nine entries cover eight colours because the first is entered twice: index 0 and index 1
    // both give level1Colour, index 2 gives level2Colour and index 8 gives level8Colour.
    const NuvraEngine::Color* colours[] = {&level1Colour, &level1Colour, &level2Colour, &level3Colour, &level4Colour,
                                           &level5Colour, &level6Colour, &level7Colour, &level8Colour};
    // The upper bound is the last index of the array above and has to change with it. An index of
    // -1 or 9 returns null, so callers need to test the result before reading a colour.
    if (levelIndex < 0 || levelIndex > 8)
        return nullptr;
    // The pointer leads into this record, so it is valid only as long as the record is, and it
    // shows later changes to the colour.
    return colours[levelIndex];
}

// Sets starting values for two timings, 0.5 for the reveal delay and 2.0 for the gain effect's
// lifetime. Both are public registered fields, so they can be given other values afterwards. The
// duration and the fade rate get no default here.
void HudUpgradePanel::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    revealDelay = kDefaultRevealDelay;
    gainEffectLifetime = kDefaultGainEffectLifetime;
}
} // namespace Game

// The registrations below list their fields in the same order as the class declarations, and a new
// field should go in the same place in both. Only GetElement and GetGroup are registered as
// methods; ColourFor is reached from C++ alone.
VORPEX_BEGIN_CLASS(Game::HudElements, "Game", "HudElements", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(portraitSprite, kFieldPublic)
    VORPEX_FIELD(sectionObjects1, kFieldPublic)
    VORPEX_FIELD(sectionObjects2, kFieldPublic)
    VORPEX_FIELD(sectionObjects3, kFieldPublic)
    VORPEX_FIELD(sectionObjects4, kFieldPublic)
    VORPEX_FIELD(sectionObjects5, kFieldPublic)
    VORPEX_FIELD(storedWidget, kFieldPublic)
    VORPEX_FIELD(extraSlotA, kFieldPublic)
    VORPEX_FIELD(extraSlotB, kFieldPublic)
    VORPEX_FIELD(sectionObjects6, kFieldPublic)
    VORPEX_FIELD(sectionObjects7, kFieldPublic)
    VORPEX_FIELD(statusObject, kFieldPublic)
    VORPEX_FIELD(panelObject, kFieldPublic)
    VORPEX_FIELD(difficultyBadge, kFieldPublic)
    VORPEX_FIELD(difficultyBadgeTween, kFieldPublic)
    VORPEX_FIELD(standardCharacterObjects, kFieldPublic)
    VORPEX_FIELD(character3HiddenObjects, kFieldPublic)
    VORPEX_FIELD(upgradeMarkers, kFieldPublic)
    VORPEX_FIELD(presetObjectsA, kFieldPublic)
    VORPEX_FIELD(upgradedMarker, kFieldPublic)
    VORPEX_FIELD(presetObjectsB, kFieldPublic)
    VORPEX_FIELD(hideableObjects, kFieldPublic)
    VORPEX_FIELD(reducedViewObjects, kFieldPublic)
    VORPEX_FIELD(keyboardHintArea, kFieldPublic)
    VORPEX_FIELD(holdElement, kFieldPublic)
    VORPEX_FIELD(holdFill, kFieldPublic)
    VORPEX_METHOD(GetElement)
    VORPEX_METHOD(GetGroup)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::HudControlLayout, "Game", "HudControlLayout", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(partA, kFieldPublic)
    VORPEX_FIELD(partB, kFieldPublic)
    VORPEX_FIELD(partC, kFieldPublic)
    VORPEX_FIELD(partD, kFieldPublic)
    VORPEX_FIELD(touchOnlyA0, kFieldPublic)
    VORPEX_FIELD(touchOnlyB1, kFieldPublic)
    VORPEX_FIELD(touchOnlyC0, kFieldPublic)
    VORPEX_FIELD(touchOnlyD1, kFieldPublic)
    VORPEX_FIELD(sidePartA, kFieldPublic)
    VORPEX_FIELD(sidePartB, kFieldPublic)
    VORPEX_FIELD(sideHeight0, kFieldPublic)
    VORPEX_FIELD(sideHeight1, kFieldPublic)
    VORPEX_FIELD(baseHeight0, kFieldPublic)
    VORPEX_FIELD(baseHeight1, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::HudLevelTints, "Game", "HudLevelTints", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(level1Colour, kFieldPublic)
    VORPEX_FIELD(level2Colour, kFieldPublic)
    VORPEX_FIELD(level3Colour, kFieldPublic)
    VORPEX_FIELD(level4Colour, kFieldPublic)
    VORPEX_FIELD(level5Colour, kFieldPublic)
    VORPEX_FIELD(level6Colour, kFieldPublic)
    VORPEX_FIELD(level7Colour, kFieldPublic)
    VORPEX_FIELD(level8Colour, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::HudUpgradePanel, "Game", "HudUpgradePanel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(effectAnchor, kFieldPublic)
    VORPEX_FIELD(upgradeIndicator, kFieldPublic)
    VORPEX_FIELD(healObject, kFieldPublic)
    VORPEX_FIELD(upgradeObjects1, kFieldPublic)
    VORPEX_FIELD(upgradeObjects2, kFieldPublic)
    VORPEX_FIELD(upgradeObjects3, kFieldPublic)
    VORPEX_FIELD(upgradeObjects4, kFieldPublic)
    VORPEX_FIELD(activeUpgradeObject, kFieldPublic)
    VORPEX_FIELD(hiddenStateObject, kFieldPublic)
    VORPEX_FIELD(revealedStateObject, kFieldPublic)
    VORPEX_FIELD(panel, kFieldPublic)
    VORPEX_FIELD(revealDelay, kFieldPublic)
    VORPEX_FIELD(revealDuration, kFieldPublic)
    VORPEX_FIELD(timerObject, kFieldPublic)
    VORPEX_FIELD(timerCountdownLabel, kFieldPublic)
    VORPEX_FIELD(timerTitleLabel, kFieldPublic)
    VORPEX_FIELD(slotUpgradeObject, kFieldPublic)
    VORPEX_FIELD(upgradeActiveObject, kFieldPublic)
    VORPEX_FIELD(upgradeBadge, kFieldPublic)
    VORPEX_FIELD(modifierEffectPrefab, kFieldPublic)
    VORPEX_FIELD(modifierEffectAnchor, kFieldPublic)
    VORPEX_FIELD(gainEffectPrefab, kFieldPublic)
    VORPEX_FIELD(gainEffectLifetime, kFieldPublic)
    VORPEX_FIELD(feedbackFirstScheme0, kFieldPublic)
    VORPEX_FIELD(feedbackSecondScheme0, kFieldPublic)
    VORPEX_FIELD(feedbackFirstScheme1, kFieldPublic)
    VORPEX_FIELD(feedbackSecondScheme1, kFieldPublic)
    VORPEX_FIELD(feedbackFirstGamepad, kFieldPublic)
    VORPEX_FIELD(feedbackSecondGamepad, kFieldPublic)
    VORPEX_FIELD(refusalFirst, kFieldPublic)
    VORPEX_FIELD(refusalSecond, kFieldPublic)
    VORPEX_FIELD(feedbackFadeRate, kFieldPublic)
    VORPEX_FIELD(revealRequested, kFieldPublic)
    VORPEX_FIELD(startRevealed, kFieldPublic)
VORPEX_END_CLASS()
