// tic_names.h -- names for the TIC files the system writes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tessera::toss {

// "QZ" + 6 random characters + ".TIC", the form of every TIC name the system makes.
std::string DrawTicName();

// A free name for a new TIC in `directory`: "QZ" + 6 random characters + ".TIC", drawn
// again while an entry of that name (any kind, any letter case) exists there. `draw`
// gives the names to try (tests); DrawTicName when empty.
std::string NewTicName(std::string_view directory, const std::function<std::string()>& draw = {});

}  // namespace tessera::toss
