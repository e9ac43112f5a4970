/*
 * Calls the static VorpexClass of each listed user interface kit type and discards the results.
 * The calls run in a fixed sequence: rectangles, widgets and panels, then sprites and fonts, event
 * delegates, tweens, and last the controls and input helpers. The function keeps no state of its
 * own; whatever the calls set up belongs to the classes.
 */
#include "Platform/Kite/RegisterKiteClasses.h"

#include "Platform/Kite/Controls/IKiteTextTarget.h"
#include "Platform/Kite/Controls/KiteButton.h"
#include "Platform/Kite/Controls/KiteGrid.h"
#include "Platform/Kite/Controls/KiteProgressBar.h"
#include "Platform/Kite/Controls/KiteScrollView.h"
#include "Platform/Kite/Controls/KiteTable.h"
#include "Platform/Kite/Controls/KiteToggle.h"
#include "Platform/Kite/Controls/ToolkitKeyBinding.h"
#include "Platform/Kite/Controls/ToolkitKeyNavigation.h"
#include "Platform/Kite/Controls/ToolkitTextInput.h"
#include "Platform/Kite/Events/EventDelegate.h"
#include "Platform/Kite/KiteDelegates.h"
#include "Platform/Kite/KiteDrawCall.h"
#include "Platform/Kite/KiteTools.h"
#include "Platform/Kite/Sprites/KiteAtlas.h"
#include "Platform/Kite/Sprites/KiteSprite.h"
#include "Platform/Kite/Sprites/KiteTexture.h"
#include "Platform/Kite/Text/KiteText.h"
#include "Platform/Kite/Text/UIFont.h"
#include "Platform/Kite/ToolkitPanel.h"
#include "Platform/Kite/ToolkitRoot.h"
#include "Platform/Kite/ToolkitWidget.h"
#include "Platform/Kite/Tweens/KitePlayTween.h"
#include "Platform/Kite/Tweens/KiteTweenKinds.h"

namespace Nuvra
{
// Nothing enumerates the kit's types, so a new one needs its own line here and the header that
// declares it above. One header may declare several of them, so the includes are not a checklist
// for the calls. EventDelegate::List is nested and still has a call apart from EventDelegate. The
// leading :: makes the lookup start at the global namespace, so a Kite namespace inside Nuvra
// could not capture these names.
void RegisterKiteClasses()
{
    ::Kite::ToolkitRect::VorpexClass();
    ::Kite::AnchorPoint::VorpexClass();
    ::Kite::OnPostFillCallback::VorpexClass();
    ::Kite::HitCheck::VorpexClass();
    ::Kite::ToolkitWidget::VorpexClass();
    ::Kite::KiteDrawCall::VorpexClass();
    ::Kite::ToolkitPanel::VorpexClass();
    ::Kite::ToolkitRoot::VorpexClass();
    ::Kite::KiteTools::VorpexClass();
    ::Kite::KiteSpriteData::VorpexClass();
    ::Kite::KiteAtlas::VorpexClass();
    ::Kite::KiteSprite::VorpexClass();
    ::Kite::KiteTexture::VorpexClass();
    ::Kite::KiteGlyphData::VorpexClass();
    ::Kite::KiteBitmapFont::VorpexClass();
    ::Kite::KiteSymbolData::VorpexClass();
    ::Kite::UIFont::VorpexClass();
    ::Kite::KiteText::VorpexClass();
    ::Kite::EventDelegateParameter::VorpexClass();
    ::Kite::EventDelegate::VorpexClass();
    ::Kite::EventDelegate::List::VorpexClass();
    ::Kite::KiteTweener::VorpexClass();
    ::Kite::KiteTweenPosition::VorpexClass();
    ::Kite::KiteTweenRotation::VorpexClass();
    ::Kite::KiteTweenScale::VorpexClass();
    ::Kite::KiteTweenAlpha::VorpexClass();
    ::Kite::KiteTweenColor::VorpexClass();
    ::Kite::KiteTweenWidth::VorpexClass();
    ::Kite::KiteTweenHeight::VorpexClass();
    ::Kite::KitePlayTween::VorpexClass();
    ::Kite::KiteButton::VorpexClass();
    ::Kite::KiteToggle::VorpexClass();
    ::Kite::KiteProgressBar::VorpexClass();
    ::Kite::KiteSlider::VorpexClass();
    ::Kite::KiteScrollBar::VorpexClass();
    ::Kite::KiteScrollView::VorpexClass();
    ::Kite::KiteLayout::VorpexClass();
    ::Kite::KiteGrid::VorpexClass();
    ::Kite::KiteTable::VorpexClass();
    ::Kite::IKiteTextTarget::VorpexClass();
    ::Kite::ToolkitTextInput::VorpexClass();
    ::Kite::ToolkitKeyNavigation::VorpexClass();
    ::Kite::ToolkitKeyBinding::VorpexClass();
}
} // namespace Nuvra
