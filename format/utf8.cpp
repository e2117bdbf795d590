/*
 * Decodes and encodes UTF-8 one character at a time, and turns UTF-16 into UTF-8. The validity
 * check and the repairing read both rest on one strict decoder, so they agree on which bytes are
 * valid. Reading drops a leading mark, copies valid bytes unchanged, and only otherwise rebuilds
 * the text character by character. No state is kept between calls.
 */
#include "format/utf8.h"

namespace quelm::format {

namespace {

constexpr char32_t replacement = 0xFFFD;

bool isContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

bool isSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

// The character a sequence starting at P gives and its length, or 0 for a byte that starts none.
int sequence(const unsigned char *p, const unsigned char *end, char32_t &c)
{
    const unsigned char b = *p;
    if (b < 0x80) {
        c = b;
        return 1;
    }
    int length = 0;
    // The smallest character that needs this length; a smaller result is an overlong form, as E0
    // 80 80 would give 0.
    char32_t least = 0;
    if (b <= 0xC1) return 0; // a continuation, or the start of an overlong form
    if (b < 0xE0) {
        length = 2, least = 0x80, c = b & 0x1F;
    } else if (b < 0xF0) {
        length = 3, least = 0x800, c = b & 0x0F;
    } else if (b < 0xF5) {
        length = 4, least = 0x10000, c = b & 0x07;
    } else {
        return 0; // beyond U+10FFFF
    }
    // Comes before the loop, which would otherwise read past END.
    if (end - p < length) return 0;
    for (int i = 1; i < length; ++i) {
        if (!isContinuation(p[i])) return 0;
        // Each continuation adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        c = c << 6 | (p[i] & 0x3F);
    }
    if (c < least || isSurrogate(c) || c > 0x10FFFF) return 0;
    return length;
}

std::string_view withoutMark(std::string_view bytes)
{
    return bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes;
}

} // namespace

char32_t readCharacter(const char *&p, const char *end)
{
    char32_t c = 0;
    const int length =
        sequence(reinterpret_cast<const unsigned char *>(p), reinterpret_cast<const unsigned char *>(end), c);
    // P must lie before END. A bad byte is passed alone, so E2 82 41 gives two U+FFFD and then
    // 'A'.
    p += length > 0 ? length : 1;
    return length > 0 ? c : replacement;
}

// C is not checked here: a surrogate or a value beyond U+10FFFF would be written as malformed
// bytes.
void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isValidUtf8(std::string_view bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        char32_t c = 0;
        const int length = sequence(p, end, c);
        if (length == 0) return false;
        p += length;
    }
    return true;
}

std::string readUtf8(std::string_view bytes)
{
    bytes = withoutMark(bytes);
    if (isValidUtf8(bytes)) return std::string(bytes);
    std::string out;
    // Only an estimate: a replaced byte grows from one to three.
    out.reserve(bytes.size() + bytes.size() / 2);
    for (const char *p = bytes.data(), *end = p + bytes.size(); p < end;)
        appendUtf8(out, readCharacter(p, end));
    return out;
}

std::string utf8Of(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (!isSurrogate(u)) {
            appendUtf8(out, u);
        } else if (u < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            appendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else {
            out += '?';
        }
    }
    return out;
}

} // namespace quelm::format
