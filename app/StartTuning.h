// --tuning: a tuning text stored as the saved tuning of the car the player starts with (the
// default car, else the first free one of the catalogue), so the garage spawn shows it the way
// a tuning bought earlier would.
#pragma once

#include <string>
#include <string_view>

namespace app {

// Empty when stored; else why not (a text that is no tuning state stores nothing).
std::string StoreStartTuning(std::string_view text);

}  // namespace app
