#pragma once
// The object model's answer to InstanceIDLookup, which the lower library's
// asynchronous operations use to hold the behaviour they resume weakly:
// an object's own instance ID, and the object of an ID (loaded when stored,
// null once destroyed). Engine start-up installs it; without it every
// continuation of an operation would find its behaviour destroyed.

namespace Nuvra
{
// Installs the lookup (again: nothing changes). Main thread.
void InstallObjectModelInstanceIDLookup();
} // namespace Nuvra
