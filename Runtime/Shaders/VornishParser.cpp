/*
 * Turns shader text into a parse tree by running the generated scanner and parser over a
 * ParseContext, whose methods serve as the grammar's actions. Nested blocks work on a stack of
 * states: a push copies the top state, the block changes the copy, and a pop drops it or hands it
 * down. Finished pieces collect in the context until EndPass, EndSubShader or EndProgram moves
 * them one level up. Scanner drives the generated scanner alone, with a context of its own. The
 * current shader name is shared by the whole process, and ParseShaderText resets it.
 */
#include "Runtime/Shaders/VornishParser.h"

#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Memory/StackAllocator.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/VornishParseContext.h"

// The generated parser's and scanner's declarations.
#include "VornishGrammar.hpp"
#include "VornishScanner.hpp"

#include <cstring>
#include <limits>
#include <strings.h>

namespace Nuvra::Vornish
{
const char* GetTokenName(int token);

namespace
{
constexpr size_t kTokenTextBlockSize = 32768;
// yy_scan_bytes takes an int length and adds two bytes of its own.
constexpr size_t kMaxTextLength = static_cast<size_t>(std::numeric_limits<int>::max()) - 16;

std::string& CurrentShaderName()
{
    static std::string s_Name;
    return s_Name;
}

struct AttributeFlag
{
    const char* m_Name;
    uint32_t m_Flag;
};
// Names are compared without regard to case, and two of them set the same Gamma flag. Zero can't
// be used as a flag here, since AddProperty takes it to mean an unknown name.
constexpr AttributeFlag kAttributeFlags[] = {
    {"HideInInspector", kPropertyHideInInspector},
    {"PerRendererData", kPropertyPerRendererData},
    {"NoScaleOffset", kPropertyNoScaleOffset},
    {"Normal", kPropertyNormal},
    {"HDR", kPropertyHDR},
    {"Gamma", kPropertyGamma},
    {"sRGB", kPropertyGamma},
};

// Indexed by ProgramSlot. Entry 0 is null, so loops that compare names must start at 1.
const char* const kProgramSlotNames[kProgramSlotCount] = {nullptr, "vp", "fp", "gp", "hp", "dp"};

// Device kinds that test a sub-program's platform name against a fixed word.
struct PlatformWord
{
    int32_t m_Kind;
    const char* m_Word;
};
// Kinds not listed here are handled by the later tests in PlatformMatches.
constexpr PlatformWord kPlatformWords[] = {
    {0, "opengl"},  {1, "d3d9"},  {2, "d3d11"}, {3, "ps3"},
    {6, "xbox360"}, {12, "psp2"}, {13, "ps4"},  {14, "xboxone"},
};

bool SkipByteOrderMark(const char*& text, size_t& length)
{
    // The length is tested first, so a null text of length 0 is never read.
    if (length >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
    {
        text += 3;
        length -= 3;
        return true;
    }
    return false;
}
} // namespace

const std::string& GetCurrentShaderName()
{
    return CurrentShaderName();
}

void SetCurrentShaderName(const std::string& name)
{
    CurrentShaderName() = name;
}

// --- Parse context -----------------------------------------------------------

ParseContext::ParseContext(ShaderErrors& errors, GfxDeviceRenderer deviceKind)
    : m_Errors(errors), m_DeviceKind(deviceKind),
      m_Strings(
          NUVRA_NEW(StackAllocator, kMemShader)(kTokenTextBlockSize, kMemTempOverflow, "ALLOC_TEMP_STRINGS"))
{
    // Top() needs at least one state. This bottom entry provides it, and neither Pop nor PopInto
    // removes it.
    m_States.emplace_back();
}

ParseContext::~ParseContext()
{
    // Last in, first out, as the stack allocator wants.
    for (auto it = m_Texts.rbegin(); it != m_Texts.rend(); ++it)
        m_Strings->Deallocate(*it);
    NUVRA_DELETE(m_Strings, kMemShader);
}

char* ParseContext::CopyText(const char* text, size_t length)
{
    // One byte more than the text, for the terminator: the source need not end in a zero.
    char* copy = static_cast<char*>(m_Strings->Allocate(length + 1, 16));
    m_Texts.push_back(copy);
    std::memcpy(copy, text, length);
    copy[length] = 0;
    return copy;
}

void ParseContext::SetLineFromDigits(const char* digits, size_t count)
{
    int64_t line = 0;
    for (size_t i = 0; i < count; ++i)
    {
        line = line * 10 + (digits[i] - '0');
        if (line > std::numeric_limits<int32_t>::max())
        {
            line = std::numeric_limits<int32_t>::max();
            break;
        }
    }
    m_Line = static_cast<int32_t>(line);
}

void ParseContext::Pop()
{
    if (m_States.size() > 1)
        m_States.pop_back();
}

void ParseContext::PopInto()
{
    if (m_States.size() < 2)
        return;
    // The whole state is handed down, not just the values the block changed. This keeps the outer
    // values because Push started the block from a copy of them.
    m_States[m_States.size() - 2] = std::move(m_States.back());
    m_States.pop_back();
}

void ParseContext::SetName(const char* name)
{
    SetCurrentShaderName(name);
    // Needs m_Shader, which ParseShaderText creates before it runs the parser.
    m_Shader->m_Name = name;
}

void ParseContext::AddProperty(const char* name, const char* description, int32_t type)
{
    ParserProperty property;
    property.m_Name = name;
    property.m_Description = description;
    property.m_Type = type;
    // Takes the attributes gathered since the last property. For HDR and Foo, m_Flags becomes 16
    // and m_Attributes holds just "Foo".
    for (std::string& attribute : m_Attributes)
    {
        uint32_t flag = 0;
        for (const AttributeFlag& known : kAttributeFlags)
            if (strcasecmp(attribute.c_str(), known.m_Name) == 0)
                flag = known.m_Flag;
        if (flag != 0)
            property.m_Flags |= flag;
        else
            property.m_Attributes.push_back(std::move(attribute));
    }
    m_Attributes.clear();
    m_Properties.push_back(std::move(property));
}

void ParseContext::AddTagPair(const char* key, const char* value)
{
    // A key repeated inside one tag block takes the last value, while MergeTags lets the value
    // already in the target win.
    m_TagBlock[GetShaderTagId(key)] = GetShaderTagId(value);
}

void ParseContext::MergeTags(ShaderTagMap& into)
{
    // A key the enclosing state already has keeps its value.
    for (const auto& [key, value] : m_TagBlock)
        into.emplace(key, value);
    m_TagBlock.clear();
}

void ParseContext::AddChannelBinding(const char* sourceName, int32_t target)
{
    const int32_t source = GetChannelIndexByName(sourceName);
    // Sources 1 and 2 cross over to targets 2 and 1, so 1 to 2 passes and 1 to 1 fails. Sources 3
    // to 7 may feed targets 3 to 11, and targets 12 to 27 take whatever source index the lookup
    // gave.
    const bool valid = (source == 0 && target == 0) || (target >= 12 && target <= 27) ||
                       (source == 1 && target == 2) || (source == 2 && target == 1) ||
                       (source >= 3 && source <= 7 && target >= 3 && target <= 11);
    if (!valid)
    {
        m_Errors.Add(FormatString("Invalid channel binding (%d to %d)", source, target).c_str(), 0, false,
                     false);
        return;
    }
    Top().m_ChannelBindings.push_back(ChannelBinding{source, target});
}

void ParseContext::BeginPass()
{
    // The pass starts from the enclosing state, and the Pop in EndPass discards its changes so
    // that the next pass doesn't inherit them.
    Push();
    for (int slot = 0; slot < kProgramSlotCount; ++slot)
    {
        m_PassPrograms[slot].clear();
        m_PassProgramGiven[slot] = false;
    }
    m_Stages.clear();
}

void ParseContext::EndPass()
{
    auto pass = std::make_unique<ParserPass>();
    // A reference into the state stack: everything must be copied out before Pop destroys the
    // entry.
    const ParserState& state = Top();
    pass->m_Name = state.m_Name;
    pass->m_State = state;
    pass->m_Tags = state.m_Tags;
    pass->m_LOD = state.m_LOD;
    pass->m_Stages = std::move(m_Stages);
    // A moved-from vector has no promised content, so clearing it makes sure the next pass starts
    // empty.
    m_Stages.clear();
    for (int slot = 0; slot < kProgramSlotCount; ++slot)
    {
        pass->m_Programs[slot] = std::move(m_PassPrograms[slot]);
        m_PassPrograms[slot].clear();
    }
    Pop();
    m_Passes.push_back(std::move(pass));
}

void ParseContext::EndSubShader()
{
    ParserSubShader subShader;
    subShader.m_Passes = std::move(m_Passes);
    m_Passes.clear();
    // Tags and LOD are read before Pop, which uncovers the outer state.
    subShader.m_Tags = Top().m_Tags;
    subShader.m_LOD = Top().m_LOD;
    Pop();
    m_Shader->m_SubShaders.push_back(std::move(subShader));
}

bool ParseContext::PlatformMatches(const char* platform) const
{
    const int32_t kind = m_DeviceKind;
    // A substring test: for kind 2, a platform of "d3d11_9x" matches because it contains "d3d11".
    for (const PlatformWord& word : kPlatformWords)
        if (word.m_Kind == kind)
            return std::strstr(platform, word.m_Word) != nullptr;
    if (kind == kGfxRendererOpenGLES20 || kind == kGfxRendererOpenGLES3x || kind == kGfxRendererOpenGLCore)
    {
        // An empty tag would be found in any string and so match every platform.
        for (const std::string& tag : GetGraphicsCaps().rendererTags)
            if (!tag.empty() && std::strstr(platform, tag.c_str()) != nullptr)
                return true;
        return false;
    }
    // Device kinds with no rule accept every sub-program.
    return true;
}

void ParseContext::BeginSubProgram(const char* platform)
{
    m_SubProgram = ParserSubProgram();
    // A sub-program for another platform is still parsed into m_SubProgram, and EndSubProgram then
    // leaves it out of the list.
    m_SubProgramKept = platform == nullptr || PlatformMatches(platform);
}

void ParseContext::EndSubProgram()
{
    if (m_SubProgramKept)
        m_SubPrograms.push_back(std::move(m_SubProgram));
    // A fresh record, so that later parameters can't land in a constant buffer of the finished
    // one.
    m_SubProgram = ParserSubProgram();
}

void ParseContext::EndProgram(const char* slotName)
{
    int slot = kProgramSlotNone;
    for (int i = 1; i < kProgramSlotCount; ++i)
        if (std::strcmp(slotName, kProgramSlotNames[i]) == 0)
            slot = i;
    if (slot == kProgramSlotNone)
    {
        Error("Shader program had errors");
        // Dropped here, or they would end up in the next program of the pass.
        m_SubPrograms.clear();
        return;
    }
    if (m_PassProgramGiven[slot])
        Error(FormatString("Shader program of type '%s' already exists", slotName).c_str());
    // After the error for a repeated slot, the later program replaces the earlier one.
    m_PassPrograms[slot] = std::move(m_SubPrograms);
    m_PassProgramGiven[slot] = true;
    m_SubPrograms.clear();
}

void ParseContext::AddStageMatrix(const char* name)
{
    if (std::strcmp(name, "nuvra_LightmapMatrix") != 0)
        Warning(FormatString("Fixed function texture matrix '%s' used; they don't do anything now", name)
                    .c_str());
    // The name is kept on the latest stage even after the warning, and is dropped if no stage has
    // been opened.
    if (!m_Stages.empty())
        m_Stages.back().m_Matrix = name;
}

// --- Parsing -----------------------------------------------------------------

std::unique_ptr<ParserShader> ParseShaderText(const char* text, size_t length, GfxDeviceRenderer deviceKind,
                                              ShaderErrors& errors)
{
    if (text == nullptr)
        length = 0;
    SkipByteOrderMark(text, length);
    ParseContext context(errors, deviceKind);
    context.m_Shader = std::make_unique<ParserShader>();
    // Clears the name left by the previous parse, so messages before the new name is read don't
    // carry it.
    SetCurrentShaderName(std::string());
    if (length > kMaxTextLength)
    {
        context.Error("Parse error: memory exhausted");
        return nullptr;
    }

    yyscan_t scanner = nullptr;
    vornishlex_init_extra(&context, &scanner);
    YY_BUFFER_STATE buffer =
        vornish_scan_bytes(text != nullptr ? text : "", static_cast<int>(length), scanner);
    const int result = vornishparse(&context, scanner);
    // The buffer is deleted while its scanner still exists, and both are released before the
    // result is tested so that a failed parse frees them too.
    vornish_delete_buffer(buffer, scanner);
    vornishlex_destroy(scanner);
    // On failure the half-built tree goes away with the context. A tree can be returned with
    // errors in the list, since Error() records a message without stopping the parser.
    if (result != 0)
        return nullptr;
    return std::move(context.m_Shader);
}

// --- Scanner -----------------------------------------------------------------

Scanner::Scanner(ShaderErrors& errors) : m_Context(std::make_unique<ParseContext>(errors, kGfxRendererNull))
{
}

Scanner::~Scanner()
{
    EndScan();
}

void Scanner::BeginScan(const char* text, size_t length)
{
    // Releases a scan still in progress, so BeginScan may be called repeatedly. The context is
    // reused, so texts stored through CopyText stay until the Scanner is destroyed.
    EndScan();
    if (text == nullptr || length > kMaxTextLength)
        length = 0;
    m_Context->m_Line = 1;
    yyscan_t scanner = nullptr;
    vornishlex_init_extra(m_Context.get(), &scanner);
    m_Scanner = scanner;
    m_Buffer = vornish_scan_bytes(text != nullptr ? text : "", static_cast<int>(length), scanner);
}

bool Scanner::NextToken(ScannedToken& token)
{
    if (m_Scanner == nullptr)
        return false;
    VORNISHSTYPE value{};
    const int kind = vornishlex(&value, m_Scanner);
    if (kind == 0)
        return false;
    // Single characters are named by themselves, also those the grammar never uses.
    token.m_Kind =
        kind < 256 ? std::string("'") + static_cast<char>(kind) + "'" : std::string(GetTokenName(kind));
    token.m_Value.clear();
    token.m_Line = m_Context->m_Line;
    switch (kind)
    {
    case VT_ID:
    case VT_STRING:
    case VT_BRACKETNAME:
        token.m_Value = value.text;
        break;
    case VT_NUMBER:
        // %g keeps six significant digits: 0.12345678 is reported as "0.123457".
        token.m_Value = FormatString("%g", static_cast<double>(value.number)).c_str();
        break;
    case VT_CULLMODE:
    case VT_BLENDFACTOR:
    case VT_BLENDOPERATION:
    case VT_CMPFUNC:
    case VT_STENCILOP:
    case VT_MASK:
    case VT_CHANNEL:
    case VT_FOGMODE:
    case VT_SOURCE:
    case VT_TEXDIM:
    case VT_TEXGENMODE:
    case VT_CMMODE:
        token.m_Value = std::to_string(value.value);
        break;
    default:
        break;
    }
    return true;
}

void Scanner::EndScan()
{
    // Makes a second call, or one before any scan, do nothing. The destructor and BeginScan rely
    // on this.
    if (m_Scanner == nullptr)
        return;
    vornish_delete_buffer(static_cast<YY_BUFFER_STATE>(m_Buffer), m_Scanner);
    vornishlex_destroy(m_Scanner);
    m_Scanner = nullptr;
    m_Buffer = nullptr;
}

int32_t Scanner::GetLine() const
{
    return m_Context->m_Line;
}
} // namespace Nuvra::Vornish
