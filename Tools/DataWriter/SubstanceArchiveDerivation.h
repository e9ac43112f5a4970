#pragma once
// Procedural archives in content name their procedural description, a JSON
// file of the content folder:
//
//   {"id": "marbleArchive", "class": "SubstanceArchive", "name": "Marble",
//    "fields": {"m_DescriptionPath": "Procedural/Marble.json"}}
//
// The description is packed into the kit's assembly format and stored in the
// archive ("m_PackedAssembly"); a description that does not pack stops the
// build with its error.

#include <string>

namespace Nuvra::DataWriter
{
void RegisterSubstanceArchiveDerivation(const std::string& contentRoot);
} // namespace Nuvra::DataWriter
