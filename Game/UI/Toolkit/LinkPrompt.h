#pragma once
// LinkPrompt: the component of the prompt panel whose button opens the
// game's web address. Other code adds handlers to the event it raises when
// the link is followed; the link itself belongs to the toolkit screens and
// is not opened here yet.
//
//   panel->GetComponent<LinkPrompt>()->AddListener(onFollowed);

#include "Platform/Vorpex/Delegate.h"
#include "ScriptingAPI/Component.h"

namespace Game
{
// Handlers without arguments.
class LinkPromptEvent : public System::MulticastDelegate
{
    VORPEX_CLASS(LinkPromptEvent, System::MulticastDelegate)
public:
    void Invoke() { DynamicInvoke(nullptr); }
};

class LinkPrompt : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LinkPrompt, NuvraEngine::ScriptBehaviour)
public:
    void AddListener(LinkPromptEvent* callback);

    // Run time: the handlers, in order of addition (none at first: raising
    // an empty list does nothing).
    LinkPromptEvent* onFollowed;
};
} // namespace Game
