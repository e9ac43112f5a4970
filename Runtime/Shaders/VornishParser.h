#pragma once
// Parsing Vornish shader text into its parse tree. Errors and warnings go
// to the error list with the line they were met on; a syntax error or a
// parser stack deeper than 10000 entries gives no tree.
//
//   Vornish::ShaderErrors errors;
//   std::unique_ptr<Vornish::ParserShader> tree =
//       Vornish::ParseShaderText(text.data(), text.size(), kGfxRendererOpenGLES3x, errors);
//
// The scanner alone (tools and tests) reads the same text token by token:
//
//   Vornish::Scanner scanner(errors);
//   scanner.BeginScan(text, length);
//   for (Vornish::ScannedToken token; scanner.NextToken(token);) ...

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/VornishErrors.h"
#include "Runtime/Shaders/VornishParseTree.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Nuvra::Vornish
{
struct ParseContext;

std::unique_ptr<ParserShader> ParseShaderText(const char* text, size_t length, GfxDeviceRenderer deviceKind,
                                              ShaderErrors& errors);

// The shader name the parser last read (messages and program names use it).
const std::string& GetCurrentShaderName();
void SetCurrentShaderName(const std::string& name);

struct ScannedToken
{
    std::string m_Kind;  // the grammar's token name ("SUBSHADER", "NUMBER", "'{'")
    std::string m_Value; // the text, number or keyword value; empty for plain keywords
    int32_t m_Line = 0;  // the line counter after the token
};

class Scanner
{
public:
    explicit Scanner(ShaderErrors& errors);
    ~Scanner();
    Scanner(const Scanner&) = delete;
    Scanner& operator=(const Scanner&) = delete;

    // Scans a private copy of the text from line 1 in the main state.
    void BeginScan(const char* text, size_t length);
    // False at the end of the input.
    bool NextToken(ScannedToken& token);
    void EndScan();
    int32_t GetLine() const;

private:
    std::unique_ptr<ParseContext> m_Context;
    void* m_Scanner = nullptr;
    void* m_Buffer = nullptr;
};
} // namespace Nuvra::Vornish
