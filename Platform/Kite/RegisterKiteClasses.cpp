#include "Platform/Kite/RegisterKiteClasses.h"

#include "Platform/Kite/KiteDelegates.h"
#include "Platform/Kite/KiteDrawCall.h"
#include "Platform/Kite/KiteTools.h"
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
}
} // namespace Nuvra
