/*
 * Places the children of a grid component in cells of equal size. Reposition takes the filtered
 * and sorted array that GatherKiteChildren builds and walks it once, turning two running counters
 * into a cell position for each child. Start places at once, while set_RepositionNow only leaves a
 * flag that Update reads and Reposition clears. The macros at the end list the class's fields and
 * methods for registration.
 */
#include "Platform/Kite/Controls/KiteGrid.h"

#include "Platform/Kite/KiteList.h"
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
// Compares UTF-16 code units, not words or numbers: "Item10" comes before "Item2", and "B" before
// "a". A null name counts as empty and so comes first.
int32_t CompareNames(NuvraEngine::Transform* a, NuvraEngine::Transform* b)
{
    const System::String* left = a->get_name();
    const System::String* right = b->get_name();
    const std::u16string l = left != nullptr ? std::u16string(left->GetChars(), left->GetLength()) : std::u16string();
    const std::u16string r = right != nullptr ? std::u16string(right->GetChars(), right->GetLength()) : std::u16string();
    return l.compare(r);
}

// Reduces a difference to -1, 0 or 1. A plain cast to an integer would turn 0.4 into 0 and make
// two different positions compare as equal.
int32_t Sign(float value)
{
    return value < 0.0f ? -1 : (value > 0.0f ? 1 : 0);
}
} // namespace

System::ArrayOf<NuvraEngine::Transform*>* GatherKiteChildren(NuvraEngine::Transform* parent, bool hideInactive,
                                                             KiteSorting sorting)
{
    KiteList<NuvraEngine::Transform*>* children = KiteList<NuvraEngine::Transform*>::New();
    const int32_t count = parent->get_childCount();
    for (int32_t i = 0; i < count; ++i)
    {
        NuvraEngine::Transform* child = parent->GetChild(i);
        // Only the child's own active flag is tested, so an inactive parent further up does not
        // drop it.
        if (child == nullptr || (hideInactive && !child->get_gameObject()->get_activeSelf()))
            continue;
        children->Add(child);
    }
    switch (sorting)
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
            return Sign(b->get_localPosition().y - a->get_localPosition().y);
        });
        break;
    // Without a sorting the children stay in the order GetChild returned them.
    default:
        break;
    }
    System::ArrayOf<NuvraEngine::Transform*>* result = Nuvra::Vorpex::NewArray<NuvraEngine::Transform*>(children->get_Count());
    for (int32_t i = 0; i < children->get_Count(); ++i)
        (*result)[i] = (*children)[i];
    return result;
}

void KiteGrid::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    cellWidth = 200.0f;
    cellHeight = 200.0f;
    hideInactive = true;
}

void KiteGrid::set_RepositionNow(bool value)
{
    // False is ignored; it does not cancel a request already waiting for Update.
    if (!value)
        return;
    repositionNow = true;
    set_enabled(true);
}

System::ArrayOf<NuvraEngine::Transform*>* KiteGrid::GetChildList()
{
    return GatherKiteChildren(get_transform(), hideInactive, static_cast<KiteSorting>(sorting));
}

void KiteGrid::Reposition()
{
    repositionNow = false;
    System::ArrayOf<NuvraEngine::Transform*>* children = GetChildList();
    const bool horizontal = static_cast<KiteArrangement>(arrangement) == KiteArrangement::Horizontal;
    // along counts cells within a line, across counts finished lines. With 60 x 40 cells, two to a
    // line and horizontal arrangement, the third child has along 0 and across 1 and lands at (0,
    // -40).
    int32_t along = 0, across = 0;
    for (int32_t i = 0; i < children->GetLength(); ++i)
    {
        NuvraEngine::Transform* child = (*children)[i];
        const float z = child->get_localPosition().z;
        // Rows go right then down; columns go down then right.
        const NuvraEngine::Vector3 position =
            horizontal ? NuvraEngine::Vector3(cellWidth * along, -cellHeight * across, z)
                       : NuvraEngine::Vector3(cellWidth * across, -cellHeight * along, z);
        child->set_localPosition(position);
        // along advances on every child because it is the first operand. A maxPerLine of 0 or less
        // never wraps, which gives a single line.
        if (++along >= maxPerLine && maxPerLine > 0)
        {
            along = 0;
            ++across;
        }
    }
}

void KiteGrid::Start()
{
    Reposition();
}

void KiteGrid::Update()
{
    if (repositionNow)
        Reposition();
}
} // namespace Kite

VORPEX_BEGIN_CLASS(Kite::KiteGrid, "Kite", "KiteGrid", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(arrangement, kFieldPublic)
    VORPEX_FIELD(sorting, kFieldPublic)
    VORPEX_FIELD(maxPerLine, kFieldPublic)
    VORPEX_FIELD(cellWidth, kFieldPublic)
    VORPEX_FIELD(cellHeight, kFieldPublic)
    VORPEX_FIELD(hideInactive, kFieldPublic)
    VORPEX_FIELD(repositionNow, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Reposition)
    VORPEX_METHOD(get_RepositionNow)
    VORPEX_METHOD(set_RepositionNow)
VORPEX_END_CLASS()
