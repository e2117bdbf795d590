#pragma once

#include <string>
#include <string_view>

namespace quelm::format {

// Bytes read as UTF-8 the way the program has always read them (as Qt's QString::fromUtf8 does):
// a byte that starts no valid sequence (a stray continuation, an overlong form, a surrogate, beyond
// U+10FFFF, cut short) is one U+FFFD and the bytes after it are read afresh, and a byte-order mark
// at the start is no part of the text.
bool isValidUtf8(std::string_view bytes); // every byte part of a valid sequence
std::string readUtf8(std::string_view bytes);

// UTF-16 as UTF-8, a surrogate without its partner written as '?'.
std::string utf8Of(std::u16string_view text);

// One character of BYTES at P as readUtf8 reads it (U+FFFD for a byte that starts no valid
// sequence), P moved past what it took.
char32_t readCharacter(const char *&p, const char *end);
// A character appended to OUT as UTF-8.
void appendUtf8(std::string &out, char32_t c);

} // namespace quelm::format
