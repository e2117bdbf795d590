#include "format/settings_document.h"

#include "format/huge_pages.h"
#include "format/ini_name.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quelm::format {

namespace {

std::atomic<std::uint64_t> parseCount{0};

const std::string_view utf8Signature("\xEF\xBB\xBF");

// Views cut without a check: every offset here lies within the bytes it is taken from.
std::string_view sliced(std::string_view text, std::ptrdiff_t from, std::ptrdiff_t n)
{
    return {text.data() + from, std::size_t(n)};
}

std::string_view sliced(std::string_view text, std::ptrdiff_t from)
{
    return {text.data() + from, text.size() - std::size_t(from)};
}

std::ptrdiff_t sizeOf(std::string_view text)
{
    return std::ptrdiff_t(text.size());
}

// Where C stands from FROM on, or -1.
std::ptrdiff_t indexOf(std::string_view text, char c, std::ptrdiff_t from = 0)
{
    const std::size_t at = text.find(c, std::size_t(from));
    return at == std::string_view::npos ? -1 : std::ptrdiff_t(at);
}

// An added section's start: it starts at no offset of the bytes read.
constexpr std::ptrdiff_t addedSection = -2;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

std::ptrdiff_t skipBlanks(std::string_view text, std::ptrdiff_t from, std::ptrdiff_t to)
{
    while (from < to && isBlank(text[from])) ++from;
    return from;
}

std::ptrdiff_t trimEnd(std::string_view text, std::ptrdiff_t begin, std::ptrdiff_t end)
{
    while (end > begin && isBlank(text[end - 1])) --end;
    return end;
}

// Whether a word holds the byte C: eight bytes looked at together, since a value or a line
// without a key may be megabytes long.
constexpr std::uint64_t ones = 0x0101010101010101u;
bool holds(std::uint64_t word, unsigned char c)
{
    const std::uint64_t x = word ^ (ones * c);
    return ((x - ones) & ~x & (ones << 7)) != 0;
}

// What a scan for the end of a line, a key or a section's name stops at, by byte, and the first
// bytes of lines that are no key or other line.
enum Stop : std::uint8_t { atLineEnd = 1, atEquals = 2, atClose = 4, atOtherStart = 8 };
constexpr std::array<std::uint8_t, 256> stops = [] {
    std::array<std::uint8_t, 256> t{};
    t[std::uint8_t('\n')] = t[std::uint8_t('\r')] = atLineEnd | atOtherStart;
    t[std::uint8_t('=')] = atEquals;
    t[std::uint8_t(']')] = atClose;
    for (const char c : {' ', '\t', ';', '#', '['}) t[std::uint8_t(c)] = atOtherStart;
    return t;
}();

// A long stretch a word at a time: a value or a line without a key may be megabytes.
template <std::uint8_t At> [[gnu::noinline]] const char *scanLong(const char *p, const char *e)
{
    for (; e - p >= 8; p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if (holds(word, '\n') || holds(word, '\r') || ((At & atEquals) && holds(word, '=')) ||
            ((At & atClose) && holds(word, ']')))
            break;
    }
    for (; p < e; ++p)
        if (stops[std::uint8_t(*p)] & (At | atLineEnd)) return p;
    return e;
}

// The first byte from P on that stops a scan for AT (a line end, and '=' or ']' as asked), or E.
// Most lines are short: they are looked at a byte at a time.
template <std::uint8_t At> const char *scan(const char *p, const char *e)
{
    for (const char *first = e - p > 16 ? p + 16 : e; p < first; ++p)
        if (stops[std::uint8_t(*p)] & (At | atLineEnd)) return p;
    return p == e ? e : scanLong<At>(p, e);
}

template <std::uint8_t At> std::ptrdiff_t scanTo(const char *s, std::ptrdiff_t from, std::ptrdiff_t to)
{
    return scan<At>(s + from, s + to) - s;
}

std::ptrdiff_t lineEndFrom(const char *s, std::ptrdiff_t from, std::ptrdiff_t to)
{
    return scanTo<atLineEnd>(s, from, to);
}

// The first line from the one that starts at AT on whose first byte is not a line end, ';' or '#':
// the lines passed over are blank or comments, which nothing reads again, and a file of millions of
// them is passed over sixteen bytes at a time in the lanes of one SSE2 register (part of every
// x86-64 processor), else a byte at a time.
std::ptrdiff_t skipNotes(const char *s, std::ptrdiff_t at, std::ptrdiff_t n)
{
    bool lineStart = true; // whether a line starts at `at`
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), semicolon = _mm_set1_epi8(';'),
                  hash = _mm_set1_epi8('#');
    for (; at + 16 <= n; at += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + at));
        const unsigned ends =
            unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))));
        const unsigned notes =
            unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, semicolon), _mm_cmpeq_epi8(v, hash))));
        const unsigned starts = ((ends << 1) | unsigned(lineStart)) & 0xFFFF;
        if (const unsigned found = starts & ~(ends | notes)) return at + std::countr_zero(found);
        lineStart = (ends >> 15) != 0;
    }
#endif
    for (; at < n; ++at) {
        const char c = s[at];
        if (lineStart && !isLineEnd(c) && c != ';' && c != '#') return at;
        lineStart = isLineEnd(c);
    }
    return n;
}

// Where a line that is no header or comment holds its first '=' (or -1) and where its text ends,
// from FIRST, its first byte that is not blank: one pass a byte at a time over a short line, which
// most such lines are, and a word at a time beyond.
void readLine(const char *s, std::ptrdiff_t first, std::ptrdiff_t n, std::ptrdiff_t &equals,
              std::ptrdiff_t &end)
{
    equals = -1;
    const std::ptrdiff_t shortEnd = n - first > 32 ? first + 32 : n;
    std::ptrdiff_t i = first;
    for (; i < shortEnd; ++i) {
        const std::uint8_t stop = stops[std::uint8_t(s[i])];
        if (stop & atLineEnd) {
            end = i;
            return;
        }
        if ((stop & atEquals) && equals < 0) equals = i;
    }
    if (i == n) {
        end = n;
        return;
    }
    if (equals < 0) {
        const std::ptrdiff_t found = scanTo<atEquals>(s, i, n);
        if (found == n || s[found] != '=') {
            end = found;
            return;
        }
        equals = found;
        i = found + 1;
    }
    end = lineEndFrom(s, i, n);
}

// After the line end at END (CR LF, LF or CR), or TO.
std::ptrdiff_t afterLineEnd(const char *s, std::ptrdiff_t end, std::ptrdiff_t to)
{
    if (end >= to) return to;
    return end + (s[end] == '\r' && end + 1 < to && s[end + 1] == '\n' ? 2 : 1);
}

// Names that match have the same hash: ASCII letters fold, and so, harmlessly, do a few other
// bytes, which only puts more names into a bucket.
constexpr std::uint64_t hashStart = 14695981039346656037u;
std::uint64_t hashOn(std::uint64_t h, std::string_view bytes)
{
    for (const char c : bytes) h = (h ^ std::uint8_t(c | 0x20)) * 1099511628211u;
    return h;
}

std::uint64_t sectionHash(std::string_view name)
{
    return hashOn(hashStart, name);
}

// A key and a header are looked for in chains of their own, by the names they match.
std::uint64_t keyHash(std::uint64_t section, std::string_view key)
{
    return hashOn(hashOn(section, "="), key);
}

std::uint64_t headerHash(std::uint64_t section)
{
    return hashOn(section, "[");
}

// Added lines end as the file's first line does; a file of one line or none gets LF.
std::string firstLineEnd(std::string_view bytes)
{
    for (std::ptrdiff_t i = 0; i < sizeOf(bytes); ++i) {
        if (bytes[i] == '\n') return std::string("\n");
        if (bytes[i] == '\r')
            return i + 1 < sizeOf(bytes) && bytes[i + 1] == '\n' ? std::string("\r\n") : std::string("\r");
    }
    return std::string("\n");
}

// One bit for each byte of the file: whether a line of a kind starts there.
class LineBits {
  public:
    LineBits() = default;
    // Zero pages from the system where they are large: the bits of a kind that a file has few
    // lines of take no memory.
    explicit LineBits(std::ptrdiff_t size)
        : count_(size_t(size / 64 + 1)),
          words_(static_cast<std::uint64_t *>(std::calloc(count_, sizeof(std::uint64_t))))
    {
        if (!words_) throw std::bad_alloc();
    }
    void set(std::ptrdiff_t i) { words_[size_t(i >> 6)] |= std::uint64_t{1} << (i & 63); }
    bool test(std::ptrdiff_t i) const { return (words_[size_t(i >> 6)] >> (i & 63)) & 1; }
    std::uint64_t *data() { return words_.get(); }
    const std::uint64_t *data() const { return words_.get(); }

    // The last bit set before BEFORE, or -1.
    std::ptrdiff_t previous(std::ptrdiff_t before) const
    {
        if (before <= 0) return -1;
        const std::ptrdiff_t i = before - 1;
        size_t w = size_t(i >> 6);
        const int bit = int(i & 63);
        std::uint64_t word =
            words_[w] & (bit == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (bit + 1)) - 1);
        while (word == 0) {
            if (w == 0) return -1;
            word = words_[--w];
        }
        return std::ptrdiff_t(w) * 64 + 63 - std::countl_zero(word);
    }

    // The first bit set from FROM on, or -1.
    std::ptrdiff_t next(std::ptrdiff_t from) const
    {
        size_t w = size_t(from >> 6);
        if (w >= count_) return -1;
        std::uint64_t word = words_[w] & (~std::uint64_t{0} << (from & 63));
        while (word == 0) {
            if (++w == count_) return -1;
            word = words_[w];
        }
        return std::ptrdiff_t(w) * 64 + std::countr_zero(word);
    }

  private:
    struct Free {
        void operator()(std::uint64_t *p) const { std::free(p); }
    };
    size_t count_ = 0;
    std::unique_ptr<std::uint64_t[], Free> words_;
};

// Numbers appended one by one, in blocks: no block is ever copied to a larger one, which would
// take the old and the new at once. Past the first megabyte the blocks are of 2 MiB, on huge
// pages where the system gives them.
class Blocks {
  public:
    // A new block at the end, for the caller to fill, and its length; `setSize` says how far they
    // are filled.
    std::uint32_t *grow(size_t &length)
    {
        const bool small = blocks_.size() < smallBlocks;
        length = small ? smallLength : largeLength;
        void *block =
            small ? std::malloc(length * sizeof(std::uint32_t))
                  : std::aligned_alloc(largeLength * sizeof(std::uint32_t), length * sizeof(std::uint32_t));
        if (!block) throw std::bad_alloc();
        if (!small) adviseHugePages(block, length * sizeof(std::uint32_t));
        blocks_.emplace_back(static_cast<std::uint32_t *>(block));
        return blocks_.back().get();
    }
    void setSize(size_t size) { size_ = size; }
    std::uint32_t operator[](size_t i) const
    {
        if (i < smallBlocks * smallLength) return blocks_[i / smallLength][i % smallLength];
        i -= smallBlocks * smallLength;
        return blocks_[smallBlocks + i / largeLength][i % largeLength];
    }
    size_t size() const { return size_; }

  private:
    static constexpr size_t smallLength = size_t{1} << 14, smallBlocks = 16, largeLength = size_t{1} << 19;
    struct Free {
        void operator()(std::uint32_t *p) const { std::free(p); }
    };
    std::vector<std::unique_ptr<std::uint32_t[], Free>> blocks_;
    size_t size_ = 0;
};

} // namespace

// Where the bytes read hold what the document looks for, in bits beside them rather than a record
// of each line: a file of millions of short lines would otherwise take many times its size. Each
// section header and each key of a named section is a "record": it is in the chain of its
// section's and key's names, from the last in the file to the first, so that a key is found
// among the lines of its name and not among all; blank lines and comments are nowhere.
class SettingsDocument::Index {
  public:
    explicit Index(Bytes given);

    Bytes bytes;
    // The lines stand in bytes from `begin` (after the signature) to `end` (the first NUL).
    std::ptrdiff_t begin = 0, end = 0;
    std::string lineEnd;

    const char *body() const { return bytes.data() + begin; }
    std::ptrdiff_t size() const { return end - begin; }
    std::string_view view() const { return std::string_view(body(), std::size_t(size())); }
    std::ptrdiff_t lineEndAt(std::ptrdiff_t line) const { return lineEndFrom(body(), line, size()); }
    std::ptrdiff_t nextLine(std::ptrdiff_t line) const
    {
        return afterLineEnd(body(), lineEndAt(line), size());
    }

    // Where the last line of the key in the last section of the name starts, or -1.
    std::ptrdiff_t findKey(std::string_view section, std::string_view key) const;
    // Where the last section of the name starts: -1 for the lines before any header (named
    // empty), nothing for no section of the name.
    std::optional<std::ptrdiff_t> lastSection(std::string_view name) const;
    // The name of a named section that starts there (-1: the lines before any header).
    std::string_view sectionName(std::ptrdiff_t start) const;
    // Where the next section starts after the one that starts at START, or the end.
    std::ptrdiff_t sectionEnd(std::ptrdiff_t start) const;
    // Where the last line that is not a comment, blank or in the open section starts in
    // [FROM, TO), or -1.
    std::ptrdiff_t lastContent(std::ptrdiff_t from, std::ptrdiff_t to) const
    {
        return atLeast(content_.previous(to), from);
    }
    std::ptrdiff_t firstHeader() const { return headers_.next(0); }
    // Where a '[' with nothing but blank lines after it up to the end starts, or -1.
    std::ptrdiff_t open() const { return open_; }

  private:
    static std::ptrdiff_t atLeast(std::ptrdiff_t at, std::ptrdiff_t from) { return at >= from ? at : -1; }
    void parse();
    [[gnu::noinline]] std::uint32_t farLink(std::ptrdiff_t link, size_t record);
    // The record before it in its chain (or -1) and whether it is a header's.
    struct Link {
        std::ptrdiff_t previous = -1;
        bool header = false;
    };
    Link linkOf(std::ptrdiff_t record) const;
    std::ptrdiff_t rank(std::ptrdiff_t at) const;
    std::ptrdiff_t chainStart(std::uint64_t hash) const
    {
        return heads_[size_t(hash * 0x9E3779B97F4A7C15u >> shift_)];
    }
    // Where the section of a header's record starts: the record's line, or the lone '[' before
    // the line that names it.
    std::ptrdiff_t headerStart(std::ptrdiff_t at) const
    {
        return headers_.test(at) ? at : headers_.previous(at);
    }
    bool nameFollows(std::ptrdiff_t header) const;
    std::optional<std::string_view> nameAt(std::ptrdiff_t line, bool nameLine) const;

    LineBits headers_; // '[' lines: where the sections start
    LineBits records_; // the records
    // Lines that are not comments or blank, nor a lone '[' (whose name follows, or which opens
    // the open section).
    LineBits content_;
    std::vector<std::ptrdiff_t> ranks_; // the records before each 512 bytes
    // For each record, twice how far back the one before it in its chain starts (0 where it is
    // the first), plus one for a header's.
    Blocks links_;
    std::map<std::ptrdiff_t, std::ptrdiff_t> farLinks_; // those that do not fit, by record
    std::vector<std::ptrdiff_t> heads_;                 // the last record of each chain, or -1
    int shift_ = 0;
    std::ptrdiff_t open_ = -1;
};

SettingsDocument::Index::Index(Bytes given) : bytes(std::move(given))
{
    if (bytes.view().starts_with(utf8Signature)) begin = sizeOf(utf8Signature);
    lineEnd = firstLineEnd(sliced(bytes, begin));
    end = indexOf(bytes, '\0', begin);
    if (end < 0) end = sizeOf(bytes);
    headers_ = LineBits(size());
    records_ = LineBits(size());
    content_ = LineBits(size());
    // About one chain for every 64 bytes, within bounds: a short file takes little, and a long one
    // a table that stays in the cache.
    int bits = 6;
    while (bits < 16 && (std::ptrdiff_t{1} << (bits + 6)) < size()) ++bits;
    shift_ = 64 - bits;
    heads_.assign(size_t{1} << bits, -1);
    ranks_.reserve(size_t(size() / 512 + 1));
    parse();
}

std::uint32_t SettingsDocument::Index::farLink(std::ptrdiff_t link, size_t record)
{
    farLinks_[std::ptrdiff_t(record)] = link;
    return 0xFFFFFFFF;
}

std::ptrdiff_t SettingsDocument::Index::rank(std::ptrdiff_t at) const
{
    const std::uint64_t *words = records_.data();
    const size_t w = size_t(at >> 6);
    std::ptrdiff_t count = ranks_[w / 8];
    for (size_t i = w / 8 * 8; i < w; ++i) count += std::popcount(words[i]);
    return count + std::popcount(words[w] & ((std::uint64_t{1} << (at & 63)) - 1));
}

SettingsDocument::Index::Link SettingsDocument::Index::linkOf(std::ptrdiff_t record) const
{
    const std::ptrdiff_t r = rank(record);
    const std::uint32_t stored = links_[size_t(r)];
    const std::ptrdiff_t link = stored == 0xFFFFFFFF ? farLinks_.at(r) : std::ptrdiff_t(stored);
    return {link < 2 ? -1 : record - link / 2, (link & 1) != 0};
}

// One pass over the bytes; a file of millions of lines is read in about the time it takes to
// write it to the disk. The bits of a word are gathered before the word is written, since writing
// each bit would make each line wait for the one before it.
void SettingsDocument::Index::parse()
{
    parseCount.fetch_add(1, std::memory_order_relaxed);
    const char *const s = body();
    const std::ptrdiff_t n = size();
    const std::string_view text = view();
    std::ptrdiff_t *const heads = heads_.data();
    const int shift = shift_;
    std::uint64_t *const contentWords = content_.data();
    std::uint64_t *const recordWords = records_.data();
    std::ptrdiff_t contentIndex = 0, recordIndex = 0;
    std::uint64_t contentWord = 0, recordWord = 0;
    const auto setContent = [&](std::ptrdiff_t at) {
        if ((at >> 6) != contentIndex) {
            contentWords[contentIndex] |= contentWord;
            contentIndex = at >> 6;
            contentWord = 0;
        }
        contentWord |= std::uint64_t{1} << (at & 63);
    };
    // The chain a record was last added to is held here, not in the table: a file of one key
    // many times over would make each line wait for the one before it.
    size_t lastBucket = 0;
    std::ptrdiff_t lastHead = heads[0];
    std::uint32_t *links = nullptr, *linksEnd = nullptr;
    size_t linkCount = 0;
    const auto record = [&](std::ptrdiff_t at, std::uint64_t hash, bool header) {
        const size_t bucket = size_t(hash * 0x9E3779B97F4A7C15u >> shift);
        if (bucket != lastBucket) {
            heads[lastBucket] = lastHead;
            lastBucket = bucket;
            lastHead = heads[bucket];
        }
        const std::ptrdiff_t link = (lastHead < 0 ? 0 : at - lastHead) * 2 + std::ptrdiff_t(header);
        if (links == linksEnd) {
            size_t length = 0;
            links = links_.grow(length);
            linksEnd = links + length;
        }
        *links++ =
            std::int64_t{link} < std::int64_t{0xFFFFFFFF} ? std::uint32_t(link) : farLink(link, linkCount);
        ++linkCount;
        lastHead = at;
        if ((at >> 6) != recordIndex) {
            recordWords[recordIndex] |= recordWord;
            recordIndex = at >> 6;
            recordWord = 0;
        }
        recordWord |= std::uint64_t{1} << (at & 63);
    };
    // The section the lines belong to: whether it has a name, and the hash its keys start from.
    bool named = true;
    std::uint64_t section = sectionHash({});
    std::uint64_t keys = keyHash(section, {});
    // A '[' with nothing after it on its line: blank lines after it belong to its header, and the
    // next line that is not blank holds the name.
    std::ptrdiff_t awaiting = -1;
    std::ptrdiff_t at = 0;
    while (at < n) {
        char c = s[at];
        std::ptrdiff_t first = at;
        // Most lines of a long file are keys, which begin with their name: the rest are looked at
        // more closely.
        if (awaiting >= 0 || (stops[std::uint8_t(c)] & atOtherStart)) {
            // A name may stand on any line after a lone '['; else notes are passed over.
            if (awaiting < 0 && (isLineEnd(c) || c == ';' || c == '#')) {
                at = skipNotes(s, at, n);
                if (at == n) break;
                first = at;
                c = s[at];
            }
            if (isBlank(c) || isLineEnd(c)) {
                // Blanks and blank lines, one after another: the line starts after the last line
                // end. A blank line after a lone '[' is the header's own, and never its section's
                // last line, since the name follows.
                for (; first < n; ++first) {
                    c = s[first];
                    if (isLineEnd(c))
                        at = first + 1;
                    else if (!isBlank(c))
                        break;
                }
                if (first == n) break;
                if (awaiting < 0 && (c == ';' || c == '#')) {
                    at = lineEndFrom(s, first, n);
                    continue;
                }
            }
            if (awaiting >= 0 || c == '[') {
                std::ptrdiff_t from = first; // where the name starts
                if (awaiting < 0) {
                    headers_.set(at);
                    from = skipBlanks(text, first + 1, n);
                    if (from == n || isLineEnd(s[from])) {
                        awaiting = at;
                        named = false;
                        at = from;
                        continue;
                    }
                }
                awaiting = -1;
                setContent(at);
                const std::ptrdiff_t close = scanTo<atClose>(s, from, n);
                named = close < n && s[close] == ']';
                if (named) {
                    section = sectionHash(sliced(text, from, trimEnd(text, from, close) - from));
                    keys = keyHash(section, {});
                    record(at, headerHash(section), true);
                }
                at = afterLineEnd(s, lineEndFrom(s, close, n), n);
                continue;
            }
        }
        setContent(at);
        std::ptrdiff_t equals, end;
        readLine(s, first, n, equals, end);
        // A line without '=', or with nothing before it, gives no value.
        if (named && equals > first)
            record(at, hashOn(keys, sliced(text, first, trimEnd(text, first, equals) - first)), false);
        at = afterLineEnd(s, end, n);
    }
    contentWords[contentIndex] |= contentWord;
    recordWords[recordIndex] |= recordWord;
    heads[lastBucket] = lastHead;
    links_.setSize(linkCount);
    const std::uint64_t *words = records_.data();
    std::ptrdiff_t count = 0;
    for (std::ptrdiff_t w = 0; w <= n >> 6; ++w) {
        if (w % 8 == 0) ranks_.push_back(count);
        count += std::popcount(words[w]);
    }
    // A '[' followed by nothing but blank lines up to the end: its section has no name yet, and
    // nothing is added into it.
    open_ = awaiting;
}

bool SettingsDocument::Index::nameFollows(std::ptrdiff_t header) const
{
    const std::string_view text = view();
    const std::ptrdiff_t from = skipBlanks(text, skipBlanks(text, header, size()) + 1, size());
    return from == size() || isLineEnd(text[from]);
}

std::optional<std::string_view> SettingsDocument::Index::nameAt(std::ptrdiff_t line, bool nameLine) const
{
    const std::string_view text = view();
    std::ptrdiff_t from = skipBlanks(text, line, size());
    if (!nameLine) from = skipBlanks(text, from + 1, size());
    const std::ptrdiff_t close = scanTo<atClose>(body(), from, size());
    if (close == size() || text[close] != ']') return std::nullopt;
    return sliced(text, from, trimEnd(text, from, close) - from);
}

std::string_view SettingsDocument::Index::sectionName(std::ptrdiff_t start) const
{
    if (start < 0) return {};
    if (!nameFollows(start)) return nameAt(start, false).value_or(std::string_view());
    return nameAt(records_.next(start + 1), true).value_or(std::string_view());
}

std::ptrdiff_t SettingsDocument::Index::sectionEnd(std::ptrdiff_t start) const
{
    const std::ptrdiff_t next = headers_.next(start + 1);
    return next < 0 ? size() : next;
}

std::ptrdiff_t SettingsDocument::Index::findKey(std::string_view section, std::string_view key) const
{
    for (std::ptrdiff_t at = chainStart(keyHash(sectionHash(section), key)); at >= 0;) {
        const Link link = linkOf(at);
        if (!link.header) {
            const KeyPlace place = readKey(sliced(view(), at, lineEndAt(at) - at));
            // A record of a key stands in a named section: the last header before it, or none.
            if (place.key &&
                sameIniName(sliced(view(), at + place.keyBegin, place.keyEnd - place.keyBegin), key) &&
                sameIniName(sectionName(headers_.previous(at)), section))
                return at;
        }
        at = link.previous;
    }
    return -1;
}

std::optional<std::ptrdiff_t> SettingsDocument::Index::lastSection(std::string_view name) const
{
    for (std::ptrdiff_t at = chainStart(headerHash(sectionHash(name))); at >= 0;) {
        const Link link = linkOf(at);
        if (link.header) {
            const std::ptrdiff_t start = headerStart(at);
            const std::optional<std::string_view> found = nameAt(at, start != at);
            if (found && sameIniName(*found, name)) return start;
        }
        at = link.previous;
    }
    // The lines before any header are a section named empty.
    if (name.empty()) return -1;
    return std::nullopt;
}

SettingsDocument::SettingsDocument(Bytes bytes) : index_(std::make_shared<const Index>(std::move(bytes))) {}

std::uint64_t SettingsDocument::parses()
{
    return parseCount.load(std::memory_order_relaxed);
}

SettingsDocument::KeyPlace SettingsDocument::readKey(std::string_view text)
{
    KeyPlace place;
    const std::ptrdiff_t first = skipBlanks(text, 0, sizeOf(text));
    const std::ptrdiff_t equals = indexOf(text, '=', first);
    // A line without '=', or with nothing before it, gives no value.
    if (equals <= first) return place;
    place.key = true;
    place.keyBegin = first;
    place.keyEnd = trimEnd(text, first, equals);
    place.valueBegin = skipBlanks(text, equals + 1, sizeOf(text));
    place.valueEnd = trimEnd(text, place.valueBegin, sizeOf(text));
    return place;
}

std::string_view SettingsDocument::sourceText(std::ptrdiff_t begin) const
{
    if (const auto r = replaced_.find(begin); r != replaced_.end()) return r->second.text;
    return sliced(index_->view(), begin, index_->lineEndAt(begin) - begin);
}

void SettingsDocument::write(const TextWriter &write) const
{
    const Index &index = *index_;
    // A megabyte at a time at most, so that a file written as it comes goes to the disk while the
    // rest of it is written.
    const auto out = [&](std::string_view bytes) {
        for (constexpr std::size_t piece = std::size_t{1} << 20; !bytes.empty();
             bytes.remove_prefix(std::min(piece, bytes.size())))
            write(bytes.data(), std::min(piece, bytes.size()));
    };
    const std::string_view body = index.view();
    out(sliced(index.bytes, 0, index.begin));
    std::ptrdiff_t done = 0;
    auto r = replaced_.begin();
    auto a = anchors_.begin();
    while (r != replaced_.end() || a != anchors_.end()) {
        // Lines added at a boundary come before the line that starts there.
        if (a != anchors_.end() && (r == replaced_.end() || a->first <= r->first)) {
            out(sliced(body, done, a->first - done));
            out(a->second.suffix);
            for (const Added &line : a->second.lines) {
                out(line.text);
                out(line.end);
            }
            done = a->first + a->second.consumed;
            ++a;
        } else {
            out(sliced(body, done, r->first - done));
            out(r->second.text);
            done = r->second.textEnd;
            ++r;
        }
    }
    out(sliced(body, done));
    out(sliced(index.bytes, index.end));
}

Bytes SettingsDocument::bytes() const
{
    if (anchors_.empty() && replaced_.empty()) return index_->bytes;
    std::ptrdiff_t size = sizeOf(index_->bytes);
    for (const auto &[at, anchor] : anchors_) {
        size += sizeOf(anchor.suffix) - anchor.consumed;
        for (const Added &line : anchor.lines) size += sizeOf(line.text) + sizeOf(line.end);
    }
    for (const auto &[at, line] : replaced_) size += sizeOf(line.text) - (line.textEnd - at);
    std::string out;
    out.reserve(std::size_t(size));
    write([&](const char *data, size_t n) { out.append(data, n); });
    return Bytes(std::move(out));
}

// A key is added to the last section of its name, after its last line: an added line of the key
// is the last one there is, and what the bytes read hold is looked for only when none gives it.
SettingsDocument::Found SettingsDocument::find(std::string_view section, std::string_view key) const
{
    Found found;
    for (const auto &[at, anchor] : anchors_)
        for (size_t i = 0; i < anchor.lines.size(); ++i) {
            const Added &line = anchor.lines[i];
            if (line.kind == Kind::Key && sameIniName(owners_[size_t(line.owner)].name, section) &&
                sameIniName(sliced(line.text, line.place.keyBegin, line.place.keyEnd - line.place.keyBegin),
                            key))
                found = {-1, at, i};
        }
    if (found.at < 0) found.source = index_->findKey(section, key);
    return found;
}

std::optional<std::string> SettingsDocument::value(std::string_view section, std::string_view key) const
{
    const std::optional<std::string_view> v = valueView(section, key);
    if (!v) return std::nullopt;
    return std::string(*v);
}

std::optional<std::string_view> SettingsDocument::valueView(std::string_view section,
                                                            std::string_view key) const
{
    return valueOf(find(section, key));
}

std::optional<std::string_view> SettingsDocument::valueOf(const Found &found) const
{
    std::string_view text;
    KeyPlace place;
    if (found.at >= 0) {
        const Added &line = anchors_.at(found.at).lines[found.index];
        text = line.text;
        place = line.place;
    } else if (found.source >= 0) {
        text = sourceText(found.source);
        place = readKey(text);
    } else {
        return std::nullopt;
    }
    return sliced(text, place.valueBegin, place.valueEnd - place.valueBegin);
}

SettingsDocument::Added SettingsDocument::addedLine(std::string text, Kind kind, int owner) const
{
    Added line;
    line.text = std::move(text);
    line.end = index_->lineEnd;
    line.kind = kind;
    line.owner = owner;
    if (kind == Kind::Key) {
        line.place = readKey(line.text);
        if (!line.place.key) line.kind = Kind::Other;
    }
    return line;
}

size_t SettingsDocument::linesAt(std::ptrdiff_t at) const
{
    const auto a = anchors_.find(at);
    return a == anchors_.end() ? 0 : a->second.lines.size();
}

SettingsDocument::Place SettingsDocument::end() const
{
    return {index_->size(), linesAt(index_->size())};
}

// After the last line of a section that lines were added to: they stand together at one anchor,
// after the last line of its own it held, and what comes after them is a later section's or no
// line of content.
SettingsDocument::Place SettingsDocument::afterOwnLines(int owner) const
{
    const std::ptrdiff_t at = owners_[size_t(owner)].anchor;
    const std::vector<Added> &lines = anchors_.at(at).lines;
    size_t i = lines.size();
    while (i > 0 && (lines[i - 1].owner != owner || lines[i - 1].kind == Kind::Blank)) --i;
    return {at, i};
}

int SettingsDocument::sourceOwner(std::ptrdiff_t start)
{
    for (size_t o = 0; o < owners_.size(); ++o)
        if (owners_[o].start == start) return int(o);
    owners_.push_back(Owner{std::string(index_->sectionName(start)), start});
    return int(owners_.size()) - 1;
}

// Where a key of the section goes: after the last line of the section's last occurrence that is
// not a comment or blank (its header, at least), with the section it goes into; nothing when the
// file has no such section. The lines before any header have no header of their own: there a key
// goes after them all.
std::optional<std::pair<SettingsDocument::Place, int>>
SettingsDocument::endOfLastSection(std::string_view name)
{
    // A section added for a name that the file did not have.
    for (size_t o = 0; o < owners_.size(); ++o)
        if (owners_[o].start == addedSection && sameIniName(owners_[o].name, name))
            return std::pair{afterOwnLines(int(o)), int(o)};
    const std::optional<std::ptrdiff_t> start = index_->lastSection(name);
    if (!start) return std::nullopt;
    const int owner = sourceOwner(*start);
    if (owners_[size_t(owner)].anchor >= 0) return std::pair{afterOwnLines(owner), owner};
    const std::ptrdiff_t last =
        index_->lastContent(std::max<std::ptrdiff_t>(*start, 0), index_->sectionEnd(*start));
    if (last >= 0) return std::pair{Place{index_->nextLine(last), 0}, owner};
    return std::pair{startOfSecondSection(), owner};
}

// Where the first header stands, of the file's or an added one, or the end.
SettingsDocument::Place SettingsDocument::startOfSecondSection() const
{
    const std::ptrdiff_t header = index_->firstHeader();
    for (const auto &[at, anchor] : anchors_) {
        if (header >= 0 && at > header) break;
        for (size_t i = 0; i < anchor.lines.size(); ++i)
            if (anchor.lines[i].kind == Kind::Header) return {at, i};
    }
    return header >= 0 ? Place{header, linesAt(header)} : end();
}

// Where a new section goes: after the last line of the file that is not a comment or blank, so
// that a closing note stays the last thing in the file; never after a '[' still waiting for its
// name, which would take the new header for it.
SettingsDocument::Place SettingsDocument::endOfContent() const
{
    const std::ptrdiff_t last = index_->lastContent(0, index_->size());
    const std::ptrdiff_t after = last >= 0 ? index_->nextLine(last) : -1;
    for (auto a = anchors_.rbegin(); a != anchors_.rend() && a->first >= after; ++a) {
        const std::vector<Added> &lines = a->second.lines;
        for (size_t i = lines.size(); i > 0; --i)
            if (lines[i - 1].kind != Kind::Blank) return {a->first, i};
    }
    if (after >= 0) return {after, 0};
    if (index_->open() >= 0) return {index_->open(), linesAt(index_->open())};
    return end();
}

// The lines go where their bytes go, and the document becomes what reading its new bytes would make
// of them, without reading them again: a file of many lines would be read once for every key added.
void SettingsDocument::insertLines(Place place, std::vector<Added> added)
{
    const Index &index = *index_;
    const char *body = index.body();
    Anchor &anchor = anchors_[place.at];
    std::vector<Added> &lines = anchor.lines;
    // A last line without a line end gets the file's own, and the added lines end as it did.
    if (place.at == index.size() && place.index == lines.size() && (place.at > 0 || place.index > 0)) {
        if (place.index > 0) {
            if (lines.back().end.empty()) {
                lines.back().end = index.lineEnd;
                added.back().end.clear();
            }
        } else if (anchor.suffix.empty() && !isLineEnd(body[place.at - 1])) {
            anchor.suffix = index.lineEnd;
            added.back().end.clear();
        }
    }
    const size_t after = place.index + added.size();
    lines.insert(lines.begin() + std::ptrdiff_t(place.index), std::make_move_iterator(added.begin()),
                 std::make_move_iterator(added.end()));
    // In a file of mixed line ends a CR that ends one line and the LF that ends an empty line after
    // it read as one CR LF: where added lines bring them together, the empty line goes.
    const auto emptyLf = [](const Added &line) { return line.text.empty() && line.end == "\n"; };
    if (Added &last = lines[after - 1]; last.end == "\r") {
        if (after < lines.size()) {
            if (emptyLf(lines[after])) {
                last.end = std::string("\r\n");
                lines.erase(lines.begin() + std::ptrdiff_t(after));
            }
        } else if (place.at + anchor.consumed < index.size() && body[place.at + anchor.consumed] == '\n') {
            last.end = std::string("\r\n");
            ++anchor.consumed;
        }
    }
    if (emptyLf(lines[place.index])) {
        if (place.index > 0) {
            if (Added &before = lines[place.index - 1]; before.end == "\r") {
                before.end = std::string("\r\n");
                lines.erase(lines.begin() + std::ptrdiff_t(place.index));
            }
        } else if (place.at > 0 && anchor.suffix.empty() && body[place.at - 1] == '\r') {
            anchor.suffix = std::string("\n");
            lines.erase(lines.begin());
        }
    }
}

void SettingsDocument::setValue(std::string_view section, std::string_view key, std::string_view value)
{
    // The value is written as it reads back: up to a NUL, line breaks as blanks, and no blanks
    // around it, which would not be read.
    if (const std::ptrdiff_t nul = indexOf(value, '\0'); nul >= 0) value = value.substr(0, std::size_t(nul));
    const auto around = [](char c) { return isBlank(c) || isLineEnd(c); };
    while (!value.empty() && around(value.front())) value.remove_prefix(1);
    while (!value.empty() && around(value.back())) value.remove_suffix(1);
    // The line's text with the value in place of the bytes from BEGIN to END, made once: a value
    // may be megabytes.
    const auto withValue = [&](std::string_view text, std::ptrdiff_t begin, std::ptrdiff_t end) {
        std::string t;
        t.reserve(std::size_t(sizeOf(text) - (end - begin) + sizeOf(value)));
        t.append(sliced(text, 0, begin)).append(value).append(sliced(text, end));
        for (std::ptrdiff_t i = begin; i < begin + sizeOf(value); ++i)
            if (isLineEnd(t[i])) t[i] = ' ';
        return t;
    };
    const Found found = find(section, key);
    // The value it has already: nothing changes, and the file's bytes stay shared.
    if (const std::optional<std::string_view> now = valueOf(found); now && *now == value) return;
    if (found.at >= 0) {
        Added &line = anchors_.at(found.at).lines[found.index];
        line.text = withValue(line.text, line.place.valueBegin, line.place.valueEnd);
        line.place = readKey(line.text);
        return;
    }
    if (found.source >= 0) {
        const std::string_view text = sourceText(found.source);
        const KeyPlace place = readKey(text);
        Replaced line{index_->lineEndAt(found.source), withValue(text, place.valueBegin, place.valueEnd), {}};
        line.place = readKey(line.text);
        replaced_[found.source] = std::move(line);
        return;
    }
    const std::string named = std::string(key) + '=';
    std::string keyLine = withValue(named, sizeOf(named), sizeOf(named));
    if (const auto into = endOfLastSection(section)) {
        const auto [place, owner] = *into;
        owners_[size_t(owner)].anchor = place.at;
        std::vector<Added> added;
        added.push_back(addedLine(std::move(keyLine), Kind::Key, owner));
        insertLines(place, std::move(added));
        return;
    }
    const Place at = endOfContent();
    const int owner = int(owners_.size());
    owners_.push_back(Owner{std::string(section), addedSection, at.at});
    std::vector<Added> added;
    // Sections stand apart as the program has always written them.
    if (at.at > 0 || at.index > 0) {
        added.push_back(addedLine({}, Kind::Blank, -1));
        added.push_back(addedLine({}, Kind::Blank, -1));
    }
    added.push_back(addedLine('[' + std::string(section) + ']', Kind::Header, owner));
    added.push_back(addedLine(std::move(keyLine), Kind::Key, owner));
    insertLines(at, std::move(added));
}

} // namespace quelm::format
