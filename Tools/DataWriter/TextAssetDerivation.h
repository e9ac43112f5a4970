#pragma once
// Text assets in content may take their text from a file of the content
// folder, named as the path they were made from:
//
//   {"id": "inputData", "class": "TextAsset", "name": "InputData",
//    "fields": {"m_PathName": "Input/Sample.joyline"}}
//
// The build reads the file (at most 1 MB, resolved only below the content
// folder) into the asset's text; the path stays as authored. A text asset
// with its text written out in the document and no path is left as it is;
// one with both is refused, so the two never disagree. Classes derived
// from TextAsset (shaders, scripts) keep their own handling.

#include <string>

namespace Nuvra::DataWriter
{
// contentRoot: the folder holding "project.json".
void RegisterTextAssetDerivation(const std::string& contentRoot);
} // namespace Nuvra::DataWriter
