#pragma once
// LinkOpener: opens a mail link whose subject and body are localized texts,
// the body formatted with the two values set on the component.
//
//   opener->value1 = BoxInt(3); opener->value2 = BoxInt(1250);
//   opener->OpenLink();   // "mailto:?subject=...&body=Level%203%20..."

#include "ScriptingAPI/Component.h"

namespace System
{
class String;
}

namespace Game
{
class LinkOpener : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LinkOpener, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kSubjectKey = "link_subject";
    static constexpr const char* kBodyKey = "link_body";
    static constexpr const char* kPrefix = "mailto:";
    static constexpr const char* kSubjectSeparator = "?subject=";
    static constexpr const char* kBodySeparator = "&body=";

    void Start() {}
    void Update() {}

    // A body format that needs a third value raises the format error and
    // opens nothing.
    void OpenLink();
    // URL escaping with blanks as "%20": mail programs show a "+" as it is.
    static System::String* EscapeForUrl(System::String* text);

    System::Object* value1;
    System::Object* value2;
};
} // namespace Game
