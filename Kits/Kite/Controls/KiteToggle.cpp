/*
 * Keeps on/off controls and, for those sharing a non-zero group number, at most one switched on.
 * Enabled toggles sit in one class-wide list, which the group logic walks to find the others. A
 * click goes through set_value, which may refuse it, and then Set, which turns the rest of the
 * group off, updates the sprite and runs the change list. Until Start has run, both setters only
 * store values, and Start then applies the stored one without running this toggle's own change
 * list.
 */
#include "Kits/Kite/Controls/KiteToggle.h"

#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Kite
{
KiteToggle* KiteToggle::current;
KiteList<KiteToggle*>* KiteToggle::list;

void KiteToggle::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    onChange = EventDelegate::NewList();
}

KiteList<KiteToggle*>* KiteToggle::get_List()
{
    if (list == nullptr)
        list = KiteList<KiteToggle*>::New();
    return list;
}

// Only enabled toggles are seen, since OnDisable takes a toggle off the list. One that has not
// started counts by its starting value, because get_value falls back to startsActive.
KiteToggle* KiteToggle::GetActiveToggle(int32_t groupNumber)
{
    KiteList<KiteToggle*>* toggles = get_List();
    for (int32_t i = 0; i < toggles->get_Count(); ++i)
    {
        KiteToggle* toggle = (*toggles)[i];
        if (toggle != nullptr && toggle->group == groupNumber && toggle->get_value())
            return toggle;
    }
    return nullptr;
}

void KiteToggle::Show(bool state)
{
    // Only the alpha changes here. The null test comes first so that op_Implicit is not handed a
    // null pointer.
    if (activeSprite != nullptr && NuvraEngine::Object::op_Implicit(activeSprite))
        activeSprite->set_Alpha(state ? 1.0f : 0.0f);
}

void KiteToggle::set_value(bool state)
{
    if (!started)
    {
        startsActive = state;
        return;
    }
    // The last option on in a group stays on.
    if (group != 0 && !state && !optionCanBeNone && isActive)
        return;
    // Set has no such refusal, which lets a group turn its previous option off through it.
    Set(state);
}

void KiteToggle::Set(bool state)
{
    if (!started)
    {
        // Before Start only the starting value is stored; Start shows it.
        startsActive = state;
        isActive = state;
        return;
    }
    // Setting the same state again runs no change list. This also ends the recursion below, since
    // Set(false) on a toggle already off returns here.
    if (isActive == state)
        return;
    if (state && group != 0)
    {
        // A copy: a change list may enable or disable toggles.
        KiteList<KiteToggle*>* toggles = get_List();
        const int32_t count = toggles->get_Count();
        System::ArrayOf<KiteToggle*>* others = Nuvra::Vorpex::NewArray<KiteToggle*>(count);
        for (int32_t i = 0; i < count; ++i)
            (*others)[i] = (*toggles)[i];
        // The others go off before this one goes on, so their change lists run while this toggle
        // still reads as off. Another that has not started just has its starting value cleared.
        for (int32_t i = 0; i < count; ++i)
        {
            KiteToggle* other = (*others)[i];
            if (other != nullptr && other != this && other->group == group)
                other->Set(false);
        }
    }
    isActive = state;
    Show(state);
    // A change list may set another toggle, which runs its own list inside this one. Putting the
    // previous value back keeps current right for the outer list.
    KiteToggle* previous = current;
    current = this;
    EventDelegate::ExecuteList(onChange);
    current = previous;
}

void KiteToggle::Start()
{
    if (started)
        return;
    isActive = startsActive;
    Show(isActive);
    // Set before the group is searched, so a change list run from there can already use this
    // toggle normally. If two in a group both start on, the later one to start turns the earlier
    // one off.
    started = true;
    if (isActive && group != 0)
    {
        KiteList<KiteToggle*>* toggles = get_List();
        for (int32_t i = 0; i < toggles->get_Count(); ++i)
        {
            KiteToggle* other = (*toggles)[i];
            if (other != nullptr && other != this && other->group == group && other->started && other->isActive)
                other->Set(false);
        }
    }
}

void KiteToggle::OnEnable()
{
    KiteList<KiteToggle*>* toggles = get_List();
    if (!toggles->Contains(this))
        toggles->Add(this);
}

void KiteToggle::OnDisable()
{
    get_List()->Remove(this);
}

void KiteToggle::OnClick()
{
    if (get_enabled())
        set_value(!get_value());
}
} // namespace Kite

VORPEX_BEGIN_CLASS(Kite::KiteToggle, "Kite", "KiteToggle", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(current, kFieldPublic | kFieldStatic)
    VORPEX_FIELD(list, kFieldPublic | kFieldStatic)
    VORPEX_FIELD(group, kFieldPublic)
    VORPEX_FIELD(activeSprite, kFieldPublic)
    VORPEX_FIELD(startsActive, kFieldPublic)
    VORPEX_FIELD(optionCanBeNone, kFieldPublic)
    VORPEX_FIELD(onChange, kFieldPublic)
    VORPEX_FIELD(isActive, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(started, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnClick)
    VORPEX_METHOD(get_value)
    VORPEX_METHOD(set_value)
    VORPEX_METHOD(Set)
VORPEX_END_CLASS()
