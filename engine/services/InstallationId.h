// Identifiers made once per installation (the local player, the analytics install): 128 random
// bits from the system's secure source, as 32 lower-case hex digits. They carry nothing about
// the person or the machine.
#pragma once

#include <string>

namespace engine {

std::string MakeInstallationId();

}  // namespace engine
