#pragma once
// Animator controllers in content give their blob as a document of states
// (ControllerDocument.h) or field by field; what the player reads beside it
// is derived here: the blob's size as it lies in memory, stored as
// m_ControllerSize so that a load reads the blob into one block reserved
// before the read. A state playing a motion past the clip list fails the
// build.

namespace Nuvra::DataWriter
{
void RegisterAnimatorControllerDerivation();
} // namespace Nuvra::DataWriter
