#pragma once
// The HUD panel's plain records: the references of its parts (other game
// code switches them on and off directly), the parts placed around the
// touch controls, the eight level colours and the upgrade panel with the
// ability feedback widgets. Field order is the stored layout, and other
// code addresses the element record's references by number.
//
//   GameObject* anchor = hud->elements->GetElement(7);         // extraSlotA
//   HudElements::ObjectList* group = hud->elements->GetGroup(20);

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Math/Color.h"

#include <cstdint>

namespace NuvraEngine
{
class Component;
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Kite
{
class KiteSprite;
class KiteTweener;
class ToolkitPanel;
class ToolkitWidget;
} // namespace Kite

namespace Game
{
class UILabel;

class HudElements : public System::Object
{
    VORPEX_CLASS(HudElements, System::Object)
public:
    using ObjectList = System::Collections::Generic::List<NuvraEngine::GameObject*>;
    // References counted from 0 in declaration order: 0 the portrait, 6 the
    // stored widget, 13 and 14 the badge and its tween; 15-18 and 20-22
    // are the lists.
    static constexpr int32_t kReferenceCount = 23;

    void ManagedConstructor() override;

    // The game object of reference n (a component's own object); null for
    // a list, an empty reference or a number outside the record.
    NuvraEngine::GameObject* GetElement(int32_t number);
    // The list at reference n; null when reference n is not a list.
    ObjectList* GetGroup(int32_t number);

    Kite::KiteSprite* portraitSprite;
    NuvraEngine::GameObject* sectionObjects1;
    NuvraEngine::GameObject* sectionObjects2;
    NuvraEngine::GameObject* sectionObjects3;
    NuvraEngine::GameObject* sectionObjects4;
    NuvraEngine::GameObject* sectionObjects5;
    NuvraEngine::Component* storedWidget;
    NuvraEngine::GameObject* extraSlotA;
    NuvraEngine::GameObject* extraSlotB;
    NuvraEngine::GameObject* sectionObjects6;
    NuvraEngine::GameObject* sectionObjects7;
    NuvraEngine::GameObject* statusObject;
    NuvraEngine::GameObject* panelObject;
    NuvraEngine::Component* difficultyBadge;
    Kite::KiteTweener* difficultyBadgeTween;
    ObjectList* standardCharacterObjects;
    ObjectList* character3HiddenObjects;
    ObjectList* upgradeMarkers;
    ObjectList* presetObjectsA;
    NuvraEngine::GameObject* upgradedMarker;
    ObjectList* presetObjectsB;
    ObjectList* hideableObjects;
    ObjectList* reducedViewObjects;
    // The two-button hold's parts (outside the numbered references): the
    // keyboard-hint area, the hold element and its fill.
    NuvraEngine::GameObject* keyboardHintArea;
    NuvraEngine::GameObject* holdElement;
    Kite::KiteSprite* holdFill;
};

class HudControlLayout : public System::Object
{
    VORPEX_CLASS(HudControlLayout, System::Object)
public:
    NuvraEngine::GameObject* partA;
    NuvraEngine::GameObject* partB;
    NuvraEngine::GameObject* partC;
    NuvraEngine::GameObject* partD;
    // Touch mode only: A0 and C0 for scheme 0, B1 and D1 for scheme 1.
    NuvraEngine::Component* touchOnlyA0;
    NuvraEngine::Component* touchOnlyB1;
    NuvraEngine::Component* touchOnlyC0;
    NuvraEngine::Component* touchOnlyD1;
    NuvraEngine::Component* sidePartA;
    NuvraEngine::Component* sidePartB;
    float sideHeight0;
    float sideHeight1;
    // Parts A and B stand at the base plus the saved control offsets.
    float baseHeight0;
    float baseHeight1;
};

class HudLevelTints : public System::Object
{
    VORPEX_CLASS(HudLevelTints, System::Object)
public:
    // Levels 0 and 1 share the first colour; 2-8 take their own; null
    // outside 0..8.
    const NuvraEngine::Color* ColourFor(int32_t levelIndex) const;

    NuvraEngine::Color level1Colour;
    NuvraEngine::Color level2Colour;
    NuvraEngine::Color level3Colour;
    NuvraEngine::Color level4Colour;
    NuvraEngine::Color level5Colour;
    NuvraEngine::Color level6Colour;
    NuvraEngine::Color level7Colour;
    NuvraEngine::Color level8Colour;
};

class HudUpgradePanel : public System::Object
{
    VORPEX_CLASS(HudUpgradePanel, System::Object)
public:
    static constexpr float kDefaultRevealDelay = 0.5f;
    static constexpr float kDefaultGainEffectLifetime = 2.0f;

    void ManagedConstructor() override;

    NuvraEngine::GameObject* effectAnchor;
    NuvraEngine::GameObject* upgradeIndicator;
    NuvraEngine::GameObject* healObject;
    NuvraEngine::GameObject* upgradeObjects1;
    NuvraEngine::GameObject* upgradeObjects2;
    NuvraEngine::GameObject* upgradeObjects3;
    NuvraEngine::GameObject* upgradeObjects4;
    NuvraEngine::GameObject* activeUpgradeObject;
    NuvraEngine::GameObject* hiddenStateObject;
    NuvraEngine::GameObject* revealedStateObject;
    Kite::ToolkitPanel* panel;
    float revealDelay;
    float revealDuration;
    NuvraEngine::GameObject* timerObject;
    UILabel* timerCountdownLabel;
    UILabel* timerTitleLabel;
    NuvraEngine::GameObject* slotUpgradeObject;
    NuvraEngine::GameObject* upgradeActiveObject;
    NuvraEngine::GameObject* upgradeBadge;
    NuvraEngine::GameObject* modifierEffectPrefab;
    NuvraEngine::Transform* modifierEffectAnchor;
    NuvraEngine::GameObject* gainEffectPrefab;
    float gainEffectLifetime;
    Kite::ToolkitWidget* feedbackFirstScheme0;
    Kite::ToolkitWidget* feedbackSecondScheme0;
    Kite::ToolkitWidget* feedbackFirstScheme1;
    Kite::ToolkitWidget* feedbackSecondScheme1;
    Kite::ToolkitWidget* feedbackFirstGamepad;
    Kite::ToolkitWidget* feedbackSecondGamepad;
    Kite::ToolkitWidget* refusalFirst;
    Kite::ToolkitWidget* refusalSecond;
    // Alpha a fading feedback widget loses per unscaled second.
    float feedbackFadeRate;
    bool revealRequested;
    bool startRevealed;
};
} // namespace Game
