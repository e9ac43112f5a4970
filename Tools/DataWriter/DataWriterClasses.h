#pragma once
// The classes the data writer registers: every class the player program
// registers, so content may hold every start-up manager and component the
// player runs. Shared by the tool and the tests that build the sample.
//
//   RegisterDataWriterClasses();                // once
//   InitializeDataWriterClasses();              // then, before any build
//
// Main thread only.

namespace Nuvra::DataWriter
{
void RegisterDataWriterClasses();
// Completes the class registry and builds the tables that reading stored
// objects needs and that the player builds at class start-up (the key
// names stored input axes are read through), without starting the
// subsystems the player's class start-up starts.
void InitializeDataWriterClasses();
} // namespace Nuvra::DataWriter
