#include "format/shown_text.h"

#include "format/utf8.h"

namespace quelm::format {

namespace {

const char ellipsis[] = "…";

} // namespace

std::string shownText(std::string_view utf8, std::size_t length)
{
    if (utf8.starts_with("\xEF\xBB\xBF")) utf8.remove_prefix(3);
    // Only as much of a long text is read as is shown.
    std::string out;
    std::size_t units = 0;
    for (const char *p = utf8.data(), *end = p + utf8.size(); p < end;) {
        const char32_t c = readCharacter(p, end);
        units += c >= 0x10000 ? 2 : 1;
        if (units > length) return out + ellipsis;
        appendUtf8(out, c);
    }
    return out;
}

std::string shownText(std::u16string_view text, std::size_t length)
{
    if (text.size() <= length) return utf8Of(text);
    std::size_t kept = length;
    // A character of two units stays whole or goes whole.
    if (kept > 0 && text[kept - 1] >= 0xD800 && text[kept - 1] < 0xDC00) --kept;
    return utf8Of(text.substr(0, kept)) + ellipsis;
}

} // namespace quelm::format
