#pragma once

#include <QString>
#include <QStringView>
#include <string_view>

namespace quelm::format {

// A text as a message quotes it or a field shows it: whole, or when it is longer than LENGTH
// characters, its beginning and "…". A value read from a file may be megabytes, which no box can
// show and a field would lay out at some 70 bytes a character.
QString shownText(QStringView text, qsizetype length);
QString shownText(std::string_view utf8, qsizetype length);

// How much of a text a message quotes.
inline constexpr qsizetype quotedLength = 100;

} // namespace quelm::format
