#include "Platform/Kite/RegisterKiteClasses.h"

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

namespace Nuvra
{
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
}
} // namespace Nuvra
