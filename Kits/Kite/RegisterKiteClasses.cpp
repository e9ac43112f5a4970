/*
 * Registers the toolkit's managed classes by calling VorpexClass() on one after the other and
 * ignoring what the calls return. The function holds no state and makes no choices; the list
 * itself is the whole content. A class added to the toolkit needs its own line here, and its
 * header must be reachable through the includes above.
 */
#include "Kits/Kite/RegisterKiteClasses.h"

#include "Kits/Kite/Controls/IKiteTextTarget.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/Controls/KiteGrid.h"
#include "Kits/Kite/Controls/KiteProgressBar.h"
#include "Kits/Kite/Controls/KiteScrollView.h"
#include "Kits/Kite/Controls/KiteTable.h"
#include "Kits/Kite/Controls/KiteToggle.h"
#include "Kits/Kite/Controls/ToolkitKeyBinding.h"
#include "Kits/Kite/Controls/ToolkitKeyNavigation.h"
#include "Kits/Kite/Controls/ToolkitTextInput.h"
#include "Kits/Kite/Events/EventDelegate.h"
#include "Kits/Kite/KiteDelegates.h"
#include "Kits/Kite/KiteDrawCall.h"
#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/Sprites/KiteAtlas.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Kits/Kite/Sprites/KiteTexture.h"
#include "Kits/Kite/Text/KiteText.h"
#include "Kits/Kite/Text/UIFont.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitRoot.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Kits/Kite/Tweens/KitePlayTween.h"
#include "Kits/Kite/Tweens/KiteTweenKinds.h"

namespace Nuvra
{
// The leading :: starts the lookup at the global namespace, so a Kite namespace nested in Nuvra
// could not capture these names. Some classes have no include named after them, such as
// KiteSlider, KiteScrollBar and the nested EventDelegate::List; they come in through the other
// toolkit headers, so dropping an include that looks unneeded can break a line further down.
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
