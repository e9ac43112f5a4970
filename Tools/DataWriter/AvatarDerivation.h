#pragma once
// Avatars in content give their blob field by field; the blob's size as it
// lies in memory is derived here and stored as m_AvatarSize, so that a load
// reads the blob into one block reserved before the read.

namespace Nuvra::DataWriter
{
void RegisterAvatarDerivation();
} // namespace Nuvra::DataWriter
