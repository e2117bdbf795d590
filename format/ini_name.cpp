/*
 * Trims and compares settings names byte by byte, without copying them.
 */
#include "format/ini_name.h"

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

QByteArrayView trimmedIniName(QByteArrayView name)
{
    qsizetype begin = 0, end = name.size();
    while (begin < end && isBlank(name[begin])) ++begin;
    while (end > begin && isBlank(name[end - 1])) --end;
    // The result points into the caller's bytes, which must outlive it; a name of blanks alone
    // gives an empty view.
    return name.sliced(begin, end - begin);
}

bool sameIniName(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (folded(a[i]) != folded(b[i])) return false;
    return true;
}
