#pragma once
// The upgrade station's serialized records: the colour scheme of an offer
// kind, an offer view's widgets and slot, the machine's pose and parts, the
// three sections, the offer-panel rig, the details panel, the teaser
// slots, the shown-upgrade display's flags and the visit a station room
// hands in; with the two small scene components the records point at (the
// display rig and a section sign).
//
//   station->parts->sections->introDuration = 1.5f;
//   StationVisit* visit = StationVisit::New(6);   // all three sections

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class Animator;
class Collider;
class GameObject;
class Light;
class Material;
class Renderer;
class Transform;
} // namespace NuvraEngine

namespace Kite
{
class KiteAtlas;
class KiteButton;
class KiteGrid;
class KiteSprite;
class ToolkitRect;
class ToolkitWidget;
} // namespace Kite

namespace Game
{
class OfferPrompt;
class OwnedUpgradeSlot;
class StationLight;
class UILabel;
class UpgradeCarousel;

// The five colours of one offer kind: base, owned/accent, new marker,
// selection, a colour the views do not read, and affordable.
class OfferColourScheme : public System::Object
{
    VORPEX_CLASS(OfferColourScheme, System::Object)
public:
    NuvraEngine::Color c0;
    NuvraEngine::Color c1;
    NuvraEngine::Color c2;
    NuvraEngine::Color c3;
    NuvraEngine::Color spare;
    NuvraEngine::Color c4;
};

// The widgets of one offer view, in data order.
class OfferWidgets : public System::Object
{
    VORPEX_CLASS(OfferWidgets, System::Object)
public:
    Kite::KiteSprite* icon;
    Kite::ToolkitWidget* highlight1;
    Kite::ToolkitWidget* highlight2;
    Kite::ToolkitWidget* highlight3;
    Kite::ToolkitWidget* priceTag;
    Kite::ToolkitWidget* ownedTag;
    Kite::ToolkitWidget* linkLine;
    Kite::ToolkitWidget* newMarker;
    NuvraEngine::GameObject* detailsRoot;
    NuvraEngine::GameObject* markerParent;
    NuvraEngine::GameObject* affordablePrefab;
    NuvraEngine::GameObject* ownedPrefab;
    NuvraEngine::GameObject* unaffordablePrefab;
    NuvraEngine::GameObject* markerPrefab;
    Kite::KiteButton* buyButton;
    NuvraEngine::ScriptBehaviour* toggle;
    OfferPrompt* prompt;
};

class UpgradeOfferView;

// Where the offer sits in its pool list, and the offer it hangs on.
class OfferSlot : public System::Object
{
    VORPEX_CLASS(OfferSlot, System::Object)
public:
    int32_t index;
    UpgradeOfferView* prerequisite;
};

// A section sign: its highlight value (1 chosen, 0 not).
class StationSign : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(StationSign, NuvraEngine::ScriptBehaviour)
public:
    int32_t highlight;
};

// The display rig in the scene: light, animator, teaser message target,
// three view objects, the display sprite with its atlas, renderer, the
// materials of the renderer's slots 1 and 2 and of the shown model's two
// slots by level, model anchor and the seven effect objects.
class StationDisplayRig : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(StationDisplayRig, NuvraEngine::ScriptBehaviour)
public:
    NuvraEngine::Light* light;
    NuvraEngine::GameObject* animatorObject;
    NuvraEngine::GameObject* teaserMessageTarget;
    NuvraEngine::GameObject* viewObject1;
    NuvraEngine::GameObject* viewObject2;
    NuvraEngine::GameObject* viewObject3;
    Kite::KiteSprite* displaySprite;
    Kite::KiteAtlas* atlas;
    NuvraEngine::Renderer* renderer;
    NuvraEngine::Material* displayMaterial;
    NuvraEngine::Material* levelMaterial1;
    NuvraEngine::Material* levelMaterial2;
    NuvraEngine::Material* levelMaterial3;
    NuvraEngine::Material* displaySlot2Material;
    NuvraEngine::Material* idleSlot2Material;
    NuvraEngine::Material* modelMaterialA1;
    NuvraEngine::Material* modelMaterialA2;
    NuvraEngine::Material* modelMaterialA3;
    NuvraEngine::Material* modelMaterialB1;
    NuvraEngine::Material* modelMaterialB2;
    NuvraEngine::Material* modelMaterialB3;
    NuvraEngine::Transform* modelAnchor;
    NuvraEngine::GameObject* equipEffectA;
    NuvraEngine::GameObject* level1Effect;
    NuvraEngine::GameObject* level2Effect;
    NuvraEngine::GameObject* level3Effect;
    NuvraEngine::GameObject* level2EffectB;
    NuvraEngine::GameObject* level3EffectB;
    NuvraEngine::GameObject* equipEffectB;
};

// The display rig's pose, the machine's animator and its state (0, 1, 2 a
// section's offers in use, 3 the shown-upgrade display, 4 idle).
class StationMachine : public System::Object
{
    VORPEX_CLASS(StationMachine, System::Object)
public:
    NuvraEngine::Vector3 rigPosition;
    NuvraEngine::Vector3 rigRotation;
    NuvraEngine::Vector3 rigScale;
    NuvraEngine::Animator* animator;
    int32_t state;
};

// One section's controls: its button with its collider, two rectangles,
// the on and off objects, and the intro and after-intro objects.
class StationSection : public System::Object
{
    VORPEX_CLASS(StationSection, System::Object)
public:
    Kite::KiteButton* button;
    NuvraEngine::Collider* collider;
    Kite::ToolkitRect* rect1;
    Kite::ToolkitRect* rect2;
    NuvraEngine::GameObject* onObject;
    NuvraEngine::GameObject* offObject;
    NuvraEngine::GameObject* introObject;
    NuvraEngine::GameObject* afterIntroObject;
};

class StationSections : public System::Object
{
    VORPEX_CLASS(StationSections, System::Object)
public:
    void ManagedConstructor() override;
    // Section 1, 2, 3 by k = 0, 1, 2 (none outside).
    StationSection* Get(int32_t k);

    StationSection* section1;
    StationSection* section2;
    StationSection* section3;
    StationSign* sign1;
    StationSign* sign2;
    StationSign* sign3;
    // The extra part: its button, collider, rectangle and companion.
    Kite::KiteButton* extraButton;
    NuvraEngine::Collider* extraCollider;
    Kite::ToolkitRect* extraRect;
    NuvraEngine::GameObject* extraCompanion;
    NuvraEngine::GameObject* sectionObject1;
    NuvraEngine::GameObject* sectionObject2;
    NuvraEngine::GameObject* sectionObject3;
    NuvraEngine::GameObject* sectionObject4;
    float introDuration;
};

class StationParts : public System::Object
{
    VORPEX_CLASS(StationParts, System::Object)
public:
    void ManagedConstructor() override;

    NuvraEngine::GameObject* root;
    StationLight* stationLight;
    StationSections* sections;
    NuvraEngine::GameObject* idleHint;
    Kite::ToolkitWidget* depthTarget;
    NuvraEngine::GameObject* closedObject;
    NuvraEngine::GameObject* teaserHint;
    System::Collections::Generic::List<Kite::KiteButton*>* targetParts;
    NuvraEngine::GameObject* closeTarget;
    NuvraEngine::GameObject* sectionTargetA1;
    NuvraEngine::GameObject* sectionTargetA2;
    NuvraEngine::GameObject* sectionTargetA3;
    NuvraEngine::GameObject* openTargetA;
    NuvraEngine::GameObject* sectionTargetB1;
    NuvraEngine::GameObject* sectionTargetB2;
    NuvraEngine::GameObject* sectionTargetB3;
    NuvraEngine::GameObject* openTargetB;
};

class OfferPanelRig : public System::Object
{
    VORPEX_CLASS(OfferPanelRig, System::Object)
public:
    void ManagedConstructor() override;

    NuvraEngine::GameObject* panelParent;
    Kite::ToolkitRect* panelRect1;
    Kite::ToolkitRect* panelRect2;
    Kite::ToolkitRect* panelRect3;
    Kite::ToolkitRect* rigRect1;
    Kite::ToolkitRect* rigRect2;
    Kite::ToolkitRect* rigRect3;
    Kite::ToolkitRect* rigRect4;
    OfferColourScheme* kind3Colour;
    OfferColourScheme* kind4Colour;
    OfferColourScheme* kind2Colour;
    NuvraEngine::Color openLightColour;
    // The icon atlas of the offer views.
    Kite::KiteAtlas* iconAtlas;
};

class OfferDetailsView : public System::Object
{
    VORPEX_CLASS(OfferDetailsView, System::Object)
public:
    UILabel* headerLabel;
    UILabel* titleLabel;
    UILabel* descriptionLabel;
    UILabel* detailLabel;
    UILabel* priceLabel;
    UILabel* currencyLabel;
    NuvraEngine::Component* notOwnedMarker;
    UILabel* requirementLabel;
    NuvraEngine::Component* ownedObject;
    Kite::KiteButton* buyButton;
    NuvraEngine::Component* shortButton;
    NuvraEngine::Component* revealButton;
    NuvraEngine::GameObject* revealExtraObject;
    NuvraEngine::Component* coinIcon;
    NuvraEngine::Component* heartIcon;
    NuvraEngine::GameObject* lockedObject;
    UILabel* basePriceLabel;
    NuvraEngine::GameObject* discountObject;
    NuvraEngine::Color priceColour;
    NuvraEngine::Color discountPriceColour;
    NuvraEngine::Color currencyColourOk;
    NuvraEngine::Color currencyColourShort;
    // Shown after a purchase while the bought upgrade is not active.
    NuvraEngine::GameObject* secondButtonObject;
    NuvraEngine::GameObject* purchaseEffectPrefab;
};

class OfferDetails : public System::Object
{
    VORPEX_CLASS(OfferDetails, System::Object)
public:
    void ManagedConstructor() override;

    NuvraEngine::GameObject* root;
    OfferDetailsView* views;
    bool isShown;
    bool shopMode;
    bool menuMode;
    bool usedFlag;
    bool revealAll;
};

class TeaserSlots : public System::Object
{
    VORPEX_CLASS(TeaserSlots, System::Object)
public:
    void ManagedConstructor() override;

    NuvraEngine::GameObject* root;
    System::Collections::Generic::List<OwnedUpgradeSlot*>* slots;
    Kite::KiteGrid* grid;
    bool logCandidates;
    bool logSelection;
};

// The shown-upgrade display: its root, the carousel whose labels and item
// row show the upgrade's texts and count, and its flags.
class UpgradeDisplay : public System::Object
{
    VORPEX_CLASS(UpgradeDisplay, System::Object)
public:
    NuvraEngine::GameObject* root;
    UpgradeCarousel* textView;
    bool isShown;
    bool openedWithUpgrade;
};

// The record a station room hands in: its kind (0..6) and its flags.
class StationVisit : public System::Object
{
    VORPEX_CLASS(StationVisit, System::Object)
public:
    static StationVisit* New(int32_t kind);
    // Whether the visit is done; a plain visit never is.
    virtual bool IsComplete(int32_t argument);

    int32_t kind;
    bool activeFlag;
    bool usedFlag;
    bool revealAll;
    bool displayOnly;
    bool pendingFlag;
};
} // namespace Game
