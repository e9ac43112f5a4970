#pragma once
// Animator controllers in content give their blob field by field; what the
// player reads beside it is derived here: the blob's size as it lies in
// memory, stored as m_ControllerSize so that a load reads the blob into one
// block reserved before the read.

namespace Nuvra::DataWriter
{
void RegisterAnimatorControllerDerivation();
} // namespace Nuvra::DataWriter
