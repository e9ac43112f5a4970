#pragma once
// The widget callbacks game code hooks in as managed delegates.
//
//   widget->onPostFill = NewDelegate(OnPostFillCallback::VorpexClass(), label, shadowMethod);
//   widget->hitCheck = NewDelegate(HitCheck::VorpexClass(), nullptr, insideCircle);

#include "Kits/Kite/KiteList.h"
#include "Platform/Vorpex/Delegate.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace Kite
{
class ToolkitWidget;

// After a widget filled its geometry: the widget, the index of its first
// vertex in the lists, and the lists (the widget's own, in its local space).
class OnPostFillCallback : public System::MulticastDelegate
{
    VORPEX_CLASS(OnPostFillCallback, System::MulticastDelegate)
    void Invoke(ToolkitWidget* widget, int32_t bufferOffset, KiteList<NuvraEngine::Vector3>* verts,
                KiteList<NuvraEngine::Vector2>* uvs, KiteList<NuvraEngine::Color32>* cols);
};

// Whether a world point hits the widget (after its rectangle did).
class HitCheck : public System::MulticastDelegate
{
    VORPEX_CLASS(HitCheck, System::MulticastDelegate)
    bool Invoke(NuvraEngine::Vector3 worldPosition);
};
} // namespace Kite
