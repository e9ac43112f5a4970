#pragma once
// What the generated scanner and parser share while one text is parsed:
// the line counter, the error list, token texts, the parser state stack and
// the pieces of the tree under construction. Private to the parser.

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/VornishErrors.h"
#include "Runtime/Shaders/VornishParseTree.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Nuvra
{
class StackAllocator;
}

namespace Nuvra::Vornish
{
struct ParseContext
{
    ParseContext(ShaderErrors& errors, GfxDeviceRenderer deviceKind);
    ~ParseContext();
    ParseContext(const ParseContext&) = delete;
    ParseContext& operator=(const ParseContext&) = delete;

    // Token texts live until the parse ends.
    char* CopyText(const char* text, size_t length);
    void Error(const std::string& message) { m_Errors.Add(message, m_Line, false, false); }
    void Warning(const std::string& message) { m_Errors.Add(message, m_Line, true, false); }
    // The #LINE directive: digits saturate at the int range.
    void SetLineFromDigits(const char* digits, size_t count);

    ParserState& Top() { return m_States.back(); }
    void Push() { m_States.push_back(m_States.back()); }
    void Pop();
    // Closes a "Material", "Fog" or "Stencil" block: its values go to the state below.
    void PopInto();

    // Actions of the grammar that do more than one assignment.
    void SetName(const char* name);
    void AddProperty(const char* name, const char* description, int32_t type);
    void MergeTags(ShaderTagMap& into);
    void AddTagPair(const char* key, const char* value);
    void AddChannelBinding(const char* sourceName, int32_t target);
    void BeginPass();
    void EndPass();
    void EndSubShader();
    void BeginSubProgram(const char* platform);
    void EndSubProgram();
    void EndProgram(const char* slotName);
    void AddStageMatrix(const char* name);
    bool PlatformMatches(const char* platform) const;

    ShaderErrors& m_Errors;
    GfxDeviceRenderer m_DeviceKind;
    int32_t m_Line = 1;
    // Counts a line end; a text of more lines than the counter holds keeps
    // reporting the last line instead of wrapping.
    void NextLine()
    {
        if (m_Line < INT32_MAX)
            ++m_Line;
    }
    StackAllocator* m_Strings;
    std::vector<void*> m_Texts;

    std::vector<ParserState> m_States;
    std::unique_ptr<ParserShader> m_Shader;
    std::vector<ParserProperty> m_Properties;
    std::vector<std::string> m_Attributes;
    std::vector<std::unique_ptr<ParserBasePass>> m_Passes;
    std::unique_ptr<ParserGrabPass> m_GrabPass;
    ParserProgramList m_PassPrograms[kProgramSlotCount];
    bool m_PassProgramGiven[kProgramSlotCount] = {};
    std::vector<ParserTextureStage> m_Stages;
    ParserProgramList m_SubPrograms;
    ParserSubProgram m_SubProgram;
    bool m_SubProgramKept = true;
    ShaderTagMap m_TagBlock;
    std::vector<std::string> m_StringList;
    // Values of the colour and vector rules, read by the rule that uses them.
    ShaderVectorValue m_Color;
    float m_Vector[4] = {0, 0, 0, 0};
};
} // namespace Nuvra::Vornish
