/*
 * Fills a procedural archive's assembly from the description text its path names: the path is
 * resolved under the content root, the file is read, and the text is built into bytes that are
 * moved into the archive. The archive is changed only after the last step succeeds, so a failure
 * leaves its earlier assembly in place.
 */
#include "Tools/DataWriter/SubstanceArchiveDerivation.h"

#include "Runtime/Textures/Procedural/SubstanceArchive.h"
#include "Tools/DataWriter/ContentProject.h"
#include "Tools/DataWriter/DerivedData.h"
#include "Tools/ProceduralGen/ProceduralDescription.h"

#include <cstdint>

namespace Nuvra::DataWriter
{
namespace
{
// In bytes, 4194304. The message passed to the read below spells this limit out as 4 MB, so the
// two must change together.
constexpr std::uintmax_t kMaxDescriptionSize = 4 * 1024 * 1024;

std::string s_ContentRoot;

bool DeriveSubstanceArchive(DerivationContext& context, std::string& error)
{
    auto* archive = dynamic_cast<SubstanceArchive*>(context.m_Object);
    if (archive == nullptr)
    {
        error = "the procedural archive's derivation was handed another class";
        return false;
    }
    const std::string source = archive->GetDescriptionPath();
    if (source.empty())
    {
        // An archive without a description passes unchanged if it already holds an assembly; only
        // one with neither fails.
        if (archive->GetAssembly().empty())
        {
            error = "m_DescriptionPath: a procedural archive names its description";
            return false;
        }
        return true;
    }
    std::string resolved, message, text;
    if (!ResolveContentPath(s_ContentRoot, source, resolved, message))
    {
        error = "m_DescriptionPath: " + message;
        return false;
    }
    if (!ReadContentFile(resolved, kMaxDescriptionSize, "is larger than 4 MB", text, message))
    {
        error = "the procedural description \"" + source + "\" " + message;
        return false;
    }
    std::vector<uint8_t> assembly;
    if (!ProceduralTools::BuildAssembly(text, assembly, message))
    {
        error = "the procedural description \"" + source + "\": " + message;
        return false;
    }
    archive->SetAssembly(std::move(assembly));
    return true;
}
} // namespace

void RegisterSubstanceArchiveDerivation(const std::string& contentRoot)
{
    s_ContentRoot = contentRoot;
    RegisterDerivation(SubstanceArchive::kClassID, &DeriveSubstanceArchive);
}
} // namespace Nuvra::DataWriter
