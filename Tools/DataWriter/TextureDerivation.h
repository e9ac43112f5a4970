#pragma once
// Textures in content may keep their pixels out of the serialized file: a
// Texture2D naming a PNG file of the content folder as its streamed data
//
//   {"id": "crate", "class": "Texture2D", "name": "Crate",
//    "fields": {"m_StreamData": {"path": "Textures/Crate.png"}}}
//
// is built from that image (RGBA32, one level, at the image's own size), its
// pixels stored in the ".resS" file beside the texture's file and its
// streamed data pointed there; the player reads them through the
// asynchronous upload when the texture loads. A texture naming no file is
// written as authored.

#include <string>

namespace Nuvra::DataWriter
{
// contentRoot: the folder holding "project.json"; images are resolved only
// below it.
void RegisterTextureDerivation(const std::string& contentRoot);
} // namespace Nuvra::DataWriter
