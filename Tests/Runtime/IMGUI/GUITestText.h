#pragma once
// Text for the GUI drawing tests: the text module running with a manual
// frame clock and a font of glyph records whose letters are 10 points wide
// and whose space is 5 (16 points, lines 20 apart), drawn from a white
// texture so that every letter is a solid block.
//
//   GUITestText text;
//   Font* font = text.Start(whiteTexture);   // also the built-in font answer
//   ...
//   text.Stop();                             // or at destruction

#include "Runtime/Core/Callbacks/ModuleCallbackRegistry.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextRenderingModule.h"
#include "Tests/Runtime/Text/TextTestSupport.h"

namespace Nuvra
{
class GUITestText
{
public:
    GUITestText() { RegisterTextModule(m_Module); }
    ~GUITestText() { Stop(); }
    GUITestText(const GUITestText&) = delete;
    GUITestText& operator=(const GUITestText&) = delete;

    Font* Start(Object* texture = nullptr)
    {
        StartModule();
        m_Font = static_cast<Font*>(ProduceObject(ClassIDs::Font, 0, kMemBaseObject, kCreateObjectDefault));
        m_Font->m_LineSpacing = 20.0f;
        m_Font->m_FontSize = 16;
        m_Font->m_Ascent = 16.0f; // letters (12 above the baseline, 14 tall) sit inside their line
        m_Font->m_Texture = texture;
        for (char c = 'a'; c <= 'z'; ++c)
            Testing::AddGlyph(*m_Font, static_cast<uint8_t>(c), 10.0f);
        Testing::AddGlyph(*m_Font, ' ', 5.0f);
        m_Font->RebuildCharacterLookup();
        return m_Font;
    }
    // The module alone, for a test that brings its own font.
    void StartModule()
    {
        m_PreviousClock = SetTimeManagerInterface(&m_Frames);
        m_Module.m_Initialize.Invoke();
        m_Running = true;
    }
    // Stops the module (its generators go) and destroys the font.
    void Stop()
    {
        if (!m_Running)
            return;
        m_Module.m_Cleanup.Invoke();
        SetTimeManagerInterface(m_PreviousClock);
        if (m_Font != nullptr)
            DestroySingleObject(m_Font);
        m_Font = nullptr;
        m_Running = false;
    }
    Font* GetFont() const { return m_Font; }

private:
    ModuleCallbackRegistry m_Module;
    Testing::ManualFrames m_Frames;
    TimeManagerInterface* m_PreviousClock = nullptr;
    Font* m_Font = nullptr;
    bool m_Running = false;
};
} // namespace Nuvra
