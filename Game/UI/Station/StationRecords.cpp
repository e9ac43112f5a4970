/*
 * Gives the upgrade station's records their starting contents and registers their fields with the
 * runtime. The container records create the nested records and lists they hold in
 * ManagedConstructor, so code that walks from the parts through the sections to one section finds
 * objects on the way. References to scene objects, widgets and materials are not assigned by these
 * constructors. A visit is made through StationVisit::New, which sets its kind and starting flags.
 * The registration blocks that follow the code list fields in the order the classes declare them.
 */
#include "Game/UI/Station/StationRecords.h"

#include "Game/UI/Station/OfferPrompt.h"
#include "Game/UI/Station/StationLight.h"
#include "Game/UI/Station/UpgradeCarousel.h"
#include "Game/UI/Station/UpgradeOfferView.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/World/Hud/OwnedUpgradeSlot.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/Controls/KiteGrid.h"
#include "Kits/Kite/Sprites/KiteAtlas.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Kits/Kite/ToolkitRect.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Lighting/Light.h"
#include "ScriptingAPI/Physics/Physics.h"

namespace Game
{
// Only the three section records are created here, because they are plain data held by this
// object. The signs are scene components and the extra part and section objects are references, so
// they are not built, and introDuration gets no default in this constructor either.
void StationSections::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    // Get hands these out by index, so a missing allocation would make it return null for a valid
    // k as well as for one out of range.
    section1 = Nuvra::Vorpex::New<StationSection>();
    section2 = Nuvra::Vorpex::New<StationSection>();
    section3 = Nuvra::Vorpex::New<StationSection>();
}

// The index starts at 0 while the field names start at 1: k = 0 gives section1 and k = 2 gives
// section3. Both -1 and 3 fall through to null, so a caller whose k may lie outside 0..2 has to
// test the result before using it.
StationSection* StationSections::Get(int32_t k)
{
    return k == 0 ? section1 : k == 1 ? section2 : k == 2 ? section3 : nullptr;
}

// Prepares the two members that hold data of their own, the section group and the button list. The
// stationLight member stays unassigned here: it is a scene component, not a record to allocate,
// and so are the root and the target objects references to be supplied from outside.
void StationParts::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    // This starts a nested build: the new StationSections creates its own three sections in its
    // ManagedConstructor, so parts->sections->Get(0) has a record to return.
    sections = Nuvra::Vorpex::New<StationSections>();
    // Starts as an empty list rather than null, so it can be looped over or added to before any
    // button has been supplied.
    targetParts = Nuvra::Vorpex::New<System::Collections::Generic::List<Kite::KiteButton*>>();
}

// Creates one colour scheme for each of the kinds 2, 3 and 4. The panel rectangles, the panel
// parent and the icon atlas are references and stay unassigned here.
void OfferPanelRig::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    // The schemes are created in field order, which is 3, 4, 2 and not numeric. Pick them by the
    // kind number in the name, never by position. Their individual colours are not set here.
    kind3Colour = Nuvra::Vorpex::New<OfferColourScheme>();
    kind4Colour = Nuvra::Vorpex::New<OfferColourScheme>();
    kind2Colour = Nuvra::Vorpex::New<OfferColourScheme>();
    // Opaque white, with all four channels at 1, is the starting value; the schemes above get no
    // such default in this constructor.
    openLightColour = NuvraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
}

// Creates the view record, so details->views can be followed at once. The labels, buttons and
// objects inside it are still references to be assigned, so having the view does not mean that its
// members are set. The root object and the five flags are not written here.
void OfferDetails::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    views = Nuvra::Vorpex::New<OfferDetailsView>();
}

// Starts with an empty slot list, so a count or a loop over slots works before any slot has been
// added. The root and the grid are references and are not created, and the two log flags are not
// written.
void TeaserSlots::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    slots = Nuvra::Vorpex::New<System::Collections::Generic::List<OwnedUpgradeSlot*>>();
}

// Builds a visit ready to hand to the station. The kind is stored as given, without a range check,
// so keeping it within 0..6 is up to the caller. New(6), for example, returns a visit with kind 6
// and with activeFlag and pendingFlag true.
StationVisit* StationVisit::New(int32_t kind)
{
    StationVisit* visit = Nuvra::Vorpex::New<StationVisit>();
    visit->kind = kind;
    // Only these two flags are raised. A caller that wants usedFlag, revealAll or displayOnly has
    // to set it on the returned visit.
    visit->activeFlag = true;
    visit->pendingFlag = true;
    return visit;
}

// The argument is ignored, which is why it has no name. Being virtual, this is the point where a
// derived visit can supply a real end condition; code holding a plain StationVisit must not wait
// for true, as it would never come.
bool StationVisit::IsComplete(int32_t)
{
    return false;
}
} // namespace Game

// Registration of the record types starts here. The plain records carry
// kTypeAttributeSerializable, while the two scene components, StationSign and StationDisplayRig,
// do not. A field added to a class needs its own entry in the matching block, at the same place as
// in the declaration: here spare stands between c3 and c4. In OfferWidgets, prompt is the one
// entry marked private and not serialized, so it has to be filled at run time. IsComplete is the
// only method registered in these blocks; Get and New are plain C++ calls.
VORPEX_BEGIN_CLASS(Game::OfferColourScheme, "Game", "OfferColourScheme", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(c0, kFieldPublic)
    VORPEX_FIELD(c1, kFieldPublic)
    VORPEX_FIELD(c2, kFieldPublic)
    VORPEX_FIELD(c3, kFieldPublic)
    VORPEX_FIELD(spare, kFieldPublic)
    VORPEX_FIELD(c4, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::OfferWidgets, "Game", "OfferWidgets", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(icon, kFieldPublic)
    VORPEX_FIELD(highlight1, kFieldPublic)
    VORPEX_FIELD(highlight2, kFieldPublic)
    VORPEX_FIELD(highlight3, kFieldPublic)
    VORPEX_FIELD(priceTag, kFieldPublic)
    VORPEX_FIELD(ownedTag, kFieldPublic)
    VORPEX_FIELD(linkLine, kFieldPublic)
    VORPEX_FIELD(newMarker, kFieldPublic)
    VORPEX_FIELD(detailsRoot, kFieldPublic)
    VORPEX_FIELD(markerParent, kFieldPublic)
    VORPEX_FIELD(affordablePrefab, kFieldPublic)
    VORPEX_FIELD(ownedPrefab, kFieldPublic)
    VORPEX_FIELD(unaffordablePrefab, kFieldPublic)
    VORPEX_FIELD(markerPrefab, kFieldPublic)
    VORPEX_FIELD(buyButton, kFieldPublic)
    VORPEX_FIELD(toggle, kFieldPublic)
    VORPEX_FIELD(prompt, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::OfferSlot, "Game", "OfferSlot", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(index, kFieldPublic)
    VORPEX_FIELD(prerequisite, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::StationSign, "Game", "StationSign", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(highlight, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::StationDisplayRig, "Game", "StationDisplayRig", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(light, kFieldPublic)
    VORPEX_FIELD(animatorObject, kFieldPublic)
    VORPEX_FIELD(teaserMessageTarget, kFieldPublic)
    VORPEX_FIELD(viewObject1, kFieldPublic)
    VORPEX_FIELD(viewObject2, kFieldPublic)
    VORPEX_FIELD(viewObject3, kFieldPublic)
    VORPEX_FIELD(displaySprite, kFieldPublic)
    VORPEX_FIELD(atlas, kFieldPublic)
    VORPEX_FIELD(renderer, kFieldPublic)
    VORPEX_FIELD(displayMaterial, kFieldPublic)
    VORPEX_FIELD(levelMaterial1, kFieldPublic)
    VORPEX_FIELD(levelMaterial2, kFieldPublic)
    VORPEX_FIELD(levelMaterial3, kFieldPublic)
    VORPEX_FIELD(displaySlot2Material, kFieldPublic)
    VORPEX_FIELD(idleSlot2Material, kFieldPublic)
    VORPEX_FIELD(modelMaterialA1, kFieldPublic)
    VORPEX_FIELD(modelMaterialA2, kFieldPublic)
    VORPEX_FIELD(modelMaterialA3, kFieldPublic)
    VORPEX_FIELD(modelMaterialB1, kFieldPublic)
    VORPEX_FIELD(modelMaterialB2, kFieldPublic)
    VORPEX_FIELD(modelMaterialB3, kFieldPublic)
    VORPEX_FIELD(modelAnchor, kFieldPublic)
    VORPEX_FIELD(equipEffectA, kFieldPublic)
    VORPEX_FIELD(level1Effect, kFieldPublic)
    VORPEX_FIELD(level2Effect, kFieldPublic)
    VORPEX_FIELD(level3Effect, kFieldPublic)
    VORPEX_FIELD(level2EffectB, kFieldPublic)
    VORPEX_FIELD(level3EffectB, kFieldPublic)
    VORPEX_FIELD(equipEffectB, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::StationMachine, "Game", "StationMachine", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(rigPosition, kFieldPublic)
    VORPEX_FIELD(rigRotation, kFieldPublic)
    VORPEX_FIELD(rigScale, kFieldPublic)
    VORPEX_FIELD(animator, kFieldPublic)
    VORPEX_FIELD(state, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::StationSection, "Game", "StationSection", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(button, kFieldPublic)
    VORPEX_FIELD(collider, kFieldPublic)
    VORPEX_FIELD(rect1, kFieldPublic)
    VORPEX_FIELD(rect2, kFieldPublic)
    VORPEX_FIELD(onObject, kFieldPublic)
    VORPEX_FIELD(offObject, kFieldPublic)
    VORPEX_FIELD(introObject, kFieldPublic)
    VORPEX_FIELD(afterIntroObject, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::StationSections, "Game", "StationSections", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(section1, kFieldPublic)
    VORPEX_FIELD(section2, kFieldPublic)
    VORPEX_FIELD(section3, kFieldPublic)
    VORPEX_FIELD(sign1, kFieldPublic)
    VORPEX_FIELD(sign2, kFieldPublic)
    VORPEX_FIELD(sign3, kFieldPublic)
    VORPEX_FIELD(extraButton, kFieldPublic)
    VORPEX_FIELD(extraCollider, kFieldPublic)
    VORPEX_FIELD(extraRect, kFieldPublic)
    VORPEX_FIELD(extraCompanion, kFieldPublic)
    VORPEX_FIELD(sectionObject1, kFieldPublic)
    VORPEX_FIELD(sectionObject2, kFieldPublic)
    VORPEX_FIELD(sectionObject3, kFieldPublic)
    VORPEX_FIELD(sectionObject4, kFieldPublic)
    VORPEX_FIELD(introDuration, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::StationParts, "Game", "StationParts", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(root, kFieldPublic)
    VORPEX_FIELD(stationLight, kFieldPublic)
    VORPEX_FIELD(sections, kFieldPublic)
    VORPEX_FIELD(idleHint, kFieldPublic)
    VORPEX_FIELD(depthTarget, kFieldPublic)
    VORPEX_FIELD(closedObject, kFieldPublic)
    VORPEX_FIELD(teaserHint, kFieldPublic)
    VORPEX_FIELD(targetParts, kFieldPublic)
    VORPEX_FIELD(closeTarget, kFieldPublic)
    VORPEX_FIELD(sectionTargetA1, kFieldPublic)
    VORPEX_FIELD(sectionTargetA2, kFieldPublic)
    VORPEX_FIELD(sectionTargetA3, kFieldPublic)
    VORPEX_FIELD(openTargetA, kFieldPublic)
    VORPEX_FIELD(sectionTargetB1, kFieldPublic)
    VORPEX_FIELD(sectionTargetB2, kFieldPublic)
    VORPEX_FIELD(sectionTargetB3, kFieldPublic)
    VORPEX_FIELD(openTargetB, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::OfferPanelRig, "Game", "OfferPanelRig", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(panelParent, kFieldPublic)
    VORPEX_FIELD(panelRect1, kFieldPublic)
    VORPEX_FIELD(panelRect2, kFieldPublic)
    VORPEX_FIELD(panelRect3, kFieldPublic)
    VORPEX_FIELD(rigRect1, kFieldPublic)
    VORPEX_FIELD(rigRect2, kFieldPublic)
    VORPEX_FIELD(rigRect3, kFieldPublic)
    VORPEX_FIELD(rigRect4, kFieldPublic)
    VORPEX_FIELD(kind3Colour, kFieldPublic)
    VORPEX_FIELD(kind4Colour, kFieldPublic)
    VORPEX_FIELD(kind2Colour, kFieldPublic)
    VORPEX_FIELD(openLightColour, kFieldPublic)
    VORPEX_FIELD(iconAtlas, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::OfferDetailsView, "Game", "OfferDetailsView", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(headerLabel, kFieldPublic)
    VORPEX_FIELD(titleLabel, kFieldPublic)
    VORPEX_FIELD(descriptionLabel, kFieldPublic)
    VORPEX_FIELD(detailLabel, kFieldPublic)
    VORPEX_FIELD(priceLabel, kFieldPublic)
    VORPEX_FIELD(currencyLabel, kFieldPublic)
    VORPEX_FIELD(notOwnedMarker, kFieldPublic)
    VORPEX_FIELD(requirementLabel, kFieldPublic)
    VORPEX_FIELD(ownedObject, kFieldPublic)
    VORPEX_FIELD(buyButton, kFieldPublic)
    VORPEX_FIELD(shortButton, kFieldPublic)
    VORPEX_FIELD(revealButton, kFieldPublic)
    VORPEX_FIELD(revealExtraObject, kFieldPublic)
    VORPEX_FIELD(coinIcon, kFieldPublic)
    VORPEX_FIELD(heartIcon, kFieldPublic)
    VORPEX_FIELD(lockedObject, kFieldPublic)
    VORPEX_FIELD(basePriceLabel, kFieldPublic)
    VORPEX_FIELD(discountObject, kFieldPublic)
    VORPEX_FIELD(priceColour, kFieldPublic)
    VORPEX_FIELD(discountPriceColour, kFieldPublic)
    VORPEX_FIELD(currencyColourOk, kFieldPublic)
    VORPEX_FIELD(currencyColourShort, kFieldPublic)
    VORPEX_FIELD(secondButtonObject, kFieldPublic)
    VORPEX_FIELD(purchaseEffectPrefab, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::OfferDetails, "Game", "OfferDetails", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(root, kFieldPublic)
    VORPEX_FIELD(views, kFieldPublic)
    VORPEX_FIELD(isShown, kFieldPublic)
    VORPEX_FIELD(shopMode, kFieldPublic)
    VORPEX_FIELD(menuMode, kFieldPublic)
    VORPEX_FIELD(usedFlag, kFieldPublic)
    VORPEX_FIELD(revealAll, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TeaserSlots, "Game", "TeaserSlots", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(root, kFieldPublic)
    VORPEX_FIELD(slots, kFieldPublic)
    VORPEX_FIELD(grid, kFieldPublic)
    VORPEX_FIELD(logCandidates, kFieldPublic)
    VORPEX_FIELD(logSelection, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::UpgradeDisplay, "Game", "UpgradeDisplay", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(root, kFieldPublic)
    VORPEX_FIELD(textView, kFieldPublic)
    VORPEX_FIELD(isShown, kFieldPublic)
    VORPEX_FIELD(openedWithUpgrade, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::StationVisit, "Game", "StationVisit", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(kind, kFieldPublic)
    VORPEX_FIELD(activeFlag, kFieldPublic)
    VORPEX_FIELD(usedFlag, kFieldPublic)
    VORPEX_FIELD(revealAll, kFieldPublic)
    VORPEX_FIELD(displayOnly, kFieldPublic)
    VORPEX_FIELD(pendingFlag, kFieldPublic)
    VORPEX_METHOD(IsComplete)
VORPEX_END_CLASS()
