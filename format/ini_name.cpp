/*
 * Trims and compares names byte by byte on views, copying nothing and consulting no locale.
 */
#include "format/ini_name.h"

namespace quelm::format {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

char folded(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

} // namespace

std::string_view trimmedIniName(std::string_view name)
{
    std::size_t begin = 0, end = name.size();
    while (begin < end && isBlank(name[begin])) ++begin;
    while (end > begin && isBlank(name[end - 1])) --end;
    // Still points into the caller's text; a name of nothing but blanks gives an empty view.
    return name.substr(begin, end - begin);
}

bool sameIniName(std::string_view a, std::string_view b)
{
    // Folding maps one byte to one byte, so unequal lengths cannot match.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (folded(a[i]) != folded(b[i])) return false;
    return true;
}

} // namespace quelm::format
