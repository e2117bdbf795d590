#include "format/shown_text.h"

#include <algorithm>

namespace quelm::format {

QString shownText(QStringView text, qsizetype length)
{
    if (text.size() <= length) return text.toString();
    qsizetype kept = length;
    // A character of two units stays whole or goes whole.
    if (kept > 0 && text[kept - 1].isHighSurrogate()) --kept;
    return text.first(kept).toString() + QStringLiteral("…");
}

QString shownText(std::string_view utf8, qsizetype length)
{
    // A character takes at most four bytes: that many of the first are enough to decide, and the
    // rest of a long text is never decoded.
    const size_t enough = size_t(length) * 4 + 4;
    const QString start = QString::fromUtf8(utf8.data(), qsizetype(std::min(utf8.size(), enough)));
    if (utf8.size() <= enough) return shownText(QStringView(start), length);
    return shownText(QStringView(start).first(std::min(start.size(), length + 1)), length);
}

} // namespace quelm::format
