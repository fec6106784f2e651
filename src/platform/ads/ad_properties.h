#pragma once

namespace topple::ads {

// What the client is initialised with. The game sets nothing: the simulated network needs
// nothing, and a real network's consent and targeting choices will be added here when one exists.
struct AdProperties {};

}  // namespace topple::ads
