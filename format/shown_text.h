#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quelm::format {

// A text as a message quotes it or a field shows it, in UTF-8: whole, or when it is longer than
// LENGTH characters (UTF-16 units, a pair of them kept whole), its beginning and "…". A value read
// from a file may be megabytes, which no box can show and a field would lay out at some 70 bytes a
// character. Bytes are read as readUtf8 reads them (format/utf8.h).
std::string shownText(std::string_view utf8, std::size_t length);
std::string shownText(std::u16string_view text, std::size_t length);

// How much of a text a message quotes.
inline constexpr std::size_t quotedLength = 100;

} // namespace quelm::format
