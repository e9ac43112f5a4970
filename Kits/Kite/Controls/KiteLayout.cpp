/*
 * Decides which children a layout places, in what order, and when. Start places them once, and
 * Update places them again while repositionNow is set. Both go through the virtual Reposition, so
 * a derived layout such as KiteGrid supplies the positions and calls GetChildList for its
 * children.
 */
#include "Kits/Kite/Controls/KiteLayout.h"

#include "Kits/Kite/KiteList.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Kite
{
namespace
{
// Compares UTF-16 code units, not language rules: "Item10" comes before "Item2", and "Z" before
// "a". A null name counts as empty and sorts first.
int32_t CompareNames(NuvraEngine::Transform* a, NuvraEngine::Transform* b)
{
    const System::String* left = a->get_name();
    const System::String* right = b->get_name();
    const std::u16string l = left != nullptr ? std::u16string(left->GetChars(), left->GetLength()) : std::u16string();
    const std::u16string r = right != nullptr ? std::u16string(right->GetChars(), right->GetLength()) : std::u16string();
    return l.compare(r);
}

// Keeps small differences alive: 0.4 cast straight to an integer would be 0, and two children that
// close would count as equal.
int32_t Sign(float value)
{
    return value < 0.0f ? -1 : (value > 0.0f ? 1 : 0);
}
} // namespace

void KiteLayout::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    hideInactive = true;
}

void KiteLayout::set_RepositionNow(bool value)
{
    if (!value)
        return;
    repositionNow = true;
    // The request is only a flag that Update reads, so a disabled layout is switched on to get to
    // it. Passing false does not cancel a request already made.
    set_enabled(true);
}

System::ArrayOf<NuvraEngine::Transform*>* KiteLayout::GetChildList()
{
    NuvraEngine::Transform* parent = get_transform();
    KiteList<NuvraEngine::Transform*>* children = KiteList<NuvraEngine::Transform*>::New();
    const int32_t count = parent->get_childCount();
    for (int32_t i = 0; i < count; ++i)
    {
        NuvraEngine::Transform* child = parent->GetChild(i);
        // Tests the child's own active flag, not its parents'. A hidden child is left out of the
        // list altogether, so the ones after it close the gap.
        if (child == nullptr || (hideInactive && !child->get_gameObject()->get_activeSelf()))
            continue;
        children->Add(child);
    }
    // Any other sorting value keeps the order of the hierarchy.
    switch (static_cast<KiteSorting>(sorting))
    {
    case KiteSorting::Alphabetic:
        children->Sort(CompareNames);
        break;
    case KiteSorting::Horizontal:
        children->Sort([](NuvraEngine::Transform* a, NuvraEngine::Transform* b) {
            return Sign(a->get_localPosition().x - b->get_localPosition().x);
        });
        break;
    case KiteSorting::Vertical:
        // Top first.
        children->Sort([](NuvraEngine::Transform* a, NuvraEngine::Transform* b) {
            // The operands are swapped to put larger y first: a at 10 against b at -30 gives
            // Sign(-40), which is -1, so a comes first.
            return Sign(b->get_localPosition().y - a->get_localPosition().y);
        });
        break;
    default:
        break;
    }
    // The order is fixed in a separate array, so moving the children afterwards does not disturb
    // the loop, even when their positions were the sort key.
    System::ArrayOf<NuvraEngine::Transform*>* result = Nuvra::Vorpex::NewArray<NuvraEngine::Transform*>(children->get_Count());
    for (int32_t i = 0; i < children->get_Count(); ++i)
        (*result)[i] = (*children)[i];
    return result;
}

void KiteLayout::Start()
{
    Reposition();
}

void KiteLayout::Update()
{
    if (repositionNow)
        Reposition();
}
} // namespace Kite

VORPEX_BEGIN_CLASS(Kite::KiteLayout, "Kite", "KiteLayout", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(sorting, kFieldPublic)
    VORPEX_FIELD(hideInactive, kFieldPublic)
    VORPEX_FIELD(repositionNow, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD_EX("Reposition", &Self::Reposition, kMethodPublic | kMethodVirtual)
    VORPEX_METHOD(get_RepositionNow)
    VORPEX_METHOD(set_RepositionNow)
VORPEX_END_CLASS()
