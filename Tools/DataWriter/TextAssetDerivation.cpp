/*
 * Fills a text asset's empty script with the content of the file its path names, as a derivation
 * registered for the text asset class. Registering also stores the content root in a file-level
 * string that the derivation reads on each run, so a later registration redirects it too.
 */
#include "Tools/DataWriter/TextAssetDerivation.h"

#include "Runtime/Objects/TextAsset.h"
#include "Tools/DataWriter/ContentProject.h"
#include "Tools/DataWriter/DerivedData.h"

#include <cstdint>

namespace Nuvra::DataWriter
{
namespace
{
// The refusal text handed to ReadContentFile says 1 MB, so the limit and that wording change
// together.
constexpr std::uintmax_t kMaxTextFileSize = 1024 * 1024;

std::string s_ContentRoot;

bool DeriveTextAsset(DerivationContext& context, std::string& error)
{
    // A null object ends in the same error, since dynamic_cast of null gives null.
    auto* asset = dynamic_cast<TextAsset*>(context.m_Object);
    if (asset == nullptr)
    {
        error = "the text asset's derivation was handed another class";
        return false;
    }
    // Shaders and script assets are text assets with texts of their own.
    if (asset->GetClassID() != TextAsset::kClassID || asset->GetPathName().empty())
        return true;
    // Tested before the path is resolved, so a conflicting asset gets this message even when its
    // file is missing.
    if (!asset->GetScript().empty())
    {
        error = "m_Script and m_PathName are both given; a text comes from one of them";
        return false;
    }
    const std::string source = asset->GetPathName().c_str();
    std::string resolved;
    std::string message;
    if (!ResolveContentPath(s_ContentRoot, source, resolved, message))
    {
        error = "m_PathName: " + message;
        return false;
    }
    std::string text;
    if (!ReadContentFile(resolved, kMaxTextFileSize, "is larger than 1 MB", text, message))
    {
        error = "the text file \"" + source + "\" " + message;
        return false;
    }
    asset->SetScriptText(EngineString(text.c_str(), text.size()));
    return true;
}
} // namespace

void RegisterTextAssetDerivation(const std::string& contentRoot)
{
    s_ContentRoot = contentRoot;
    RegisterDerivation(TextAsset::kClassID, &DeriveTextAsset);
}
} // namespace Nuvra::DataWriter
