#pragma once
// The classes the data writer registers: every class the player program
// registers, so content may hold every start-up manager and component the
// player runs. Shared by the tool and the tests that build the sample.
//
//   RegisterDataWriterClasses();                // once, before InitializeClasses
//   GetClassRegistry().InitializeClasses();
//
// Main thread only.

namespace Nuvra::DataWriter
{
void RegisterDataWriterClasses();
} // namespace Nuvra::DataWriter
