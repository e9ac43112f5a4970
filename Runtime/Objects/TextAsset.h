#pragma once
// TextAsset: a named asset holding one text (its "script" text, any bytes)
// and the path it was made from. Shaders, shader programs and script assets
// derive from it and store their text through the same operations.
//
//   TextAsset* text = ...;
//   text->SetScriptText("level 3\n");
//   text->GetScript();               // "level 3\n"

#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Objects/NamedObject.h"

namespace Nuvra
{
class TextAsset : public NamedObject
{
    NUVRA_DECLARE_OBJECT_CLASS(TextAsset, NamedObject)
public:
    TextAsset(MemLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    // Replaces the text; the flag is unused. Answers true.
    virtual bool SetScript(const EngineString& text, bool flag);
    bool SetScriptText(const EngineString& text) { return SetScript(text, false); }
    const EngineString& GetScript() const { return m_Script; }
    // The name of the class a script text defines; empty for plain text.
    virtual const EngineString& GetScriptClassName() const;

    const EngineString& GetPathName() const { return m_PathName; }
    void SetPathName(const EngineString& path) { m_PathName = path; }

protected:
    ~TextAsset() override = default;

    EngineString m_Script;
    EngineString m_PathName;
};
} // namespace Nuvra
