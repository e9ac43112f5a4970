/*
 * Calls VorpexClass() on the station's records, views, panels, screen, terminal, light and
 * carousel in one fixed pass, so a caller needs only RegisterUpgradeStationClasses() and none of
 * the single classes' headers.
 */
#include "Game/UI/Station/UpgradeStationClasses.h"

#include "Game/UI/Station/OfferPrompt.h"
#include "Game/UI/Station/StationLight.h"
#include "Game/UI/Station/StationRecords.h"
#include "Game/UI/Station/StationTerminal.h"
#include "Game/UI/Station/UpgradeCarousel.h"
#include "Game/UI/Station/UpgradeOfferPanel.h"
#include "Game/UI/Station/UpgradeOfferView.h"
#include "Game/UI/Station/UpgradeStation.h"

namespace Game
{
void RegisterUpgradeStationClasses()
{
    // The list is kept by hand: a class left out of it is not touched by this function. The calls
    // stand for their effect alone, as their results are not used.
    OfferColourScheme::VorpexClass();
    OfferWidgets::VorpexClass();
    OfferSlot::VorpexClass();
    StationSign::VorpexClass();
    StationDisplayRig::VorpexClass();
    StationMachine::VorpexClass();
    StationSection::VorpexClass();
    StationSections::VorpexClass();
    StationParts::VorpexClass();
    OfferPanelRig::VorpexClass();
    OfferDetailsView::VorpexClass();
    OfferDetails::VorpexClass();
    TeaserSlots::VorpexClass();
    UpgradeDisplay::VorpexClass();
    StationVisit::VorpexClass();
    OfferPrompt::VorpexClass();
    UpgradeOfferView::VorpexClass();
    UpgradeOfferPanel::VorpexClass();
    UpgradeStation::VorpexClass();
    StationTerminal::VorpexClass();
    StationGlow::VorpexClass();
    StationLightPreset::VorpexClass();
    StationLight::VorpexClass();
    UpgradeCarouselEntry::VorpexClass();
    UpgradeCarousel::VorpexClass();
}
} // namespace Game
