#pragma once

#include <string_view>

namespace quelm::format {

// How the settings file's names match, for the file's reader and for names given elsewhere (a
// key on the command line): blanks and tabs around a name are not part of it, and only ASCII
// letters fold, so that a name never matches through the case rules of another alphabet.
std::string_view trimmedIniName(std::string_view name);
bool sameIniName(std::string_view a, std::string_view b); // both without their blanks

} // namespace quelm::format
