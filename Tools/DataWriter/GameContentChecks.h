#pragma once
// Checks of the game's content that the field types cannot express, run
// once the documents are read and before anything is built: a bad layout
// is refused here with a clear error instead of surfacing as an exception
// at every run start.
//
//   if (!CheckGameContent(project, result.m_Error)) return result;
//
// The upgrade pool's layouts ("Game.UpgradePool" components): no slot twice;
// a node's prerequisite (its first link) is a slot of the same layout that
// the build places before it (fewer links, or as many and a lower slot);
// the kind-2 grid holds the slots 0 to 23, each row's second slot with links.

#include "Tools/DataWriter/BuildError.h"

namespace Nuvra::DataWriter
{
class ContentProject;

bool CheckGameContent(const ContentProject& project, BuildError& error);
} // namespace Nuvra::DataWriter
