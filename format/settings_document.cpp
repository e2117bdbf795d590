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

std::atomic<quint64> parseCount{0};

const QByteArray utf8Signature("\xEF\xBB\xBF");

// An added section's start: it starts at no offset of the bytes read.
constexpr qsizetype addedSection = -2;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

qsizetype skipBlanks(QByteArrayView text, qsizetype from, qsizetype to)
{
    while (from < to && isBlank(text[from])) ++from;
    return from;
}

qsizetype trimEnd(QByteArrayView text, qsizetype begin, qsizetype end)
{
    while (end > begin && isBlank(text[end - 1])) --end;
    return end;
}

// Whether a word holds the byte C: eight bytes looked at together, since a value or a line
// without a key may be megabytes long.
constexpr quint64 ones = 0x0101010101010101u;
bool holds(quint64 word, unsigned char c)
{
    const quint64 x = word ^ (ones * c);
    return ((x - ones) & ~x & (ones << 7)) != 0;
}

// What a scan for the end of a line, a key or a section's name stops at, by byte, and the first
// bytes of lines that are no key or other line.
enum Stop : quint8 { atLineEnd = 1, atEquals = 2, atClose = 4, atOtherStart = 8 };
constexpr std::array<quint8, 256> stops = [] {
    std::array<quint8, 256> t{};
    t[quint8('\n')] = t[quint8('\r')] = atLineEnd | atOtherStart;
    t[quint8('=')] = atEquals;
    t[quint8(']')] = atClose;
    for (const char c : {' ', '\t', ';', '#', '['}) t[quint8(c)] = atOtherStart;
    return t;
}();

// A long stretch a word at a time: a value or a line without a key may be megabytes.
template <quint8 At> [[gnu::noinline]] const char *scanLong(const char *p, const char *e)
{
    for (; e - p >= 8; p += 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        if (holds(word, '\n') || holds(word, '\r') || ((At & atEquals) && holds(word, '=')) ||
            ((At & atClose) && holds(word, ']')))
            break;
    }
    for (; p < e; ++p)
        if (stops[quint8(*p)] & (At | atLineEnd)) return p;
    return e;
}

// The first byte from P on that stops a scan for AT (a line end, and '=' or ']' as asked), or E.
// Most lines are short: they are looked at a byte at a time.
template <quint8 At> const char *scan(const char *p, const char *e)
{
    for (const char *first = e - p > 16 ? p + 16 : e; p < first; ++p)
        if (stops[quint8(*p)] & (At | atLineEnd)) return p;
    return p == e ? e : scanLong<At>(p, e);
}

template <quint8 At> qsizetype scanTo(const char *s, qsizetype from, qsizetype to)
{
    return scan<At>(s + from, s + to) - s;
}

qsizetype lineEndFrom(const char *s, qsizetype from, qsizetype to)
{
    return scanTo<atLineEnd>(s, from, to);
}

// The first line from the one that starts at AT on whose first byte is not a line end, ';' or '#':
// the lines passed over are blank or comments, which nothing reads again, and a file of millions of
// them is passed over sixteen bytes at a time in the lanes of one SSE2 register (part of every
// x86-64 processor), else a byte at a time.
qsizetype skipNotes(const char *s, qsizetype at, qsizetype n)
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
void readLine(const char *s, qsizetype first, qsizetype n, qsizetype &equals, qsizetype &end)
{
    equals = -1;
    const qsizetype shortEnd = n - first > 32 ? first + 32 : n;
    qsizetype i = first;
    for (; i < shortEnd; ++i) {
        const quint8 stop = stops[quint8(s[i])];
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
        const qsizetype found = scanTo<atEquals>(s, i, n);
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
qsizetype afterLineEnd(const char *s, qsizetype end, qsizetype to)
{
    if (end >= to) return to;
    return end + (s[end] == '\r' && end + 1 < to && s[end + 1] == '\n' ? 2 : 1);
}

// Names that match have the same hash: ASCII letters fold, and so, harmlessly, do a few other
// bytes, which only puts more names into a bucket.
constexpr quint64 hashStart = 14695981039346656037u;
quint64 hashOn(quint64 h, QByteArrayView bytes)
{
    for (const char c : bytes) h = (h ^ quint8(c | 0x20)) * 1099511628211u;
    return h;
}

quint64 sectionHash(QByteArrayView name)
{
    return hashOn(hashStart, name);
}

// A key and a header are looked for in chains of their own, by the names they match.
quint64 keyHash(quint64 section, QByteArrayView key)
{
    return hashOn(hashOn(section, "="), key);
}

quint64 headerHash(quint64 section)
{
    return hashOn(section, "[");
}

// Added lines end as the file's first line does; a file of one line or none gets LF.
QByteArray firstLineEnd(QByteArrayView bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') return QByteArrayLiteral("\n");
        if (bytes[i] == '\r')
            return i + 1 < bytes.size() && bytes[i + 1] == '\n' ? QByteArrayLiteral("\r\n")
                                                                : QByteArrayLiteral("\r");
    }
    return QByteArrayLiteral("\n");
}

// One bit for each byte of the file: whether a line of a kind starts there.
class LineBits {
  public:
    LineBits() = default;
    // Zero pages from the system where they are large: the bits of a kind that a file has few
    // lines of take no memory.
    explicit LineBits(qsizetype size)
        : count_(size_t(size / 64 + 1)), words_(static_cast<quint64 *>(std::calloc(count_, sizeof(quint64))))
    {
        if (!words_) throw std::bad_alloc();
    }
    void set(qsizetype i) { words_[size_t(i >> 6)] |= quint64{1} << (i & 63); }
    bool test(qsizetype i) const { return (words_[size_t(i >> 6)] >> (i & 63)) & 1; }
    quint64 *data() { return words_.get(); }
    const quint64 *data() const { return words_.get(); }

    // The last bit set before BEFORE, or -1.
    qsizetype previous(qsizetype before) const
    {
        if (before <= 0) return -1;
        const qsizetype i = before - 1;
        size_t w = size_t(i >> 6);
        const int bit = int(i & 63);
        quint64 word = words_[w] & (bit == 63 ? ~quint64{0} : (quint64{1} << (bit + 1)) - 1);
        while (word == 0) {
            if (w == 0) return -1;
            word = words_[--w];
        }
        return qsizetype(w) * 64 + 63 - std::countl_zero(word);
    }

    // The first bit set from FROM on, or -1.
    qsizetype next(qsizetype from) const
    {
        size_t w = size_t(from >> 6);
        if (w >= count_) return -1;
        quint64 word = words_[w] & (~quint64{0} << (from & 63));
        while (word == 0) {
            if (++w == count_) return -1;
            word = words_[w];
        }
        return qsizetype(w) * 64 + std::countr_zero(word);
    }

  private:
    struct Free {
        void operator()(quint64 *p) const { std::free(p); }
    };
    size_t count_ = 0;
    std::unique_ptr<quint64[], Free> words_;
};

// Numbers appended one by one, in blocks: no block is ever copied to a larger one, which would
// take the old and the new at once. Past the first megabyte the blocks are of 2 MiB, on huge
// pages where the system gives them.
class Blocks {
  public:
    // A new block at the end, for the caller to fill, and its length; `setSize` says how far they
    // are filled.
    quint32 *grow(size_t &length)
    {
        const bool small = blocks_.size() < smallBlocks;
        length = small ? smallLength : largeLength;
        void *block = small ? std::malloc(length * sizeof(quint32))
                            : std::aligned_alloc(largeLength * sizeof(quint32), length * sizeof(quint32));
        if (!block) throw std::bad_alloc();
        if (!small) adviseHugePages(block, qsizetype(length * sizeof(quint32)));
        blocks_.emplace_back(static_cast<quint32 *>(block));
        return blocks_.back().get();
    }
    void setSize(size_t size) { size_ = size; }
    quint32 operator[](size_t i) const
    {
        if (i < smallBlocks * smallLength) return blocks_[i / smallLength][i % smallLength];
        i -= smallBlocks * smallLength;
        return blocks_[smallBlocks + i / largeLength][i % largeLength];
    }
    size_t size() const { return size_; }

  private:
    static constexpr size_t smallLength = size_t{1} << 14, smallBlocks = 16, largeLength = size_t{1} << 19;
    struct Free {
        void operator()(quint32 *p) const { std::free(p); }
    };
    std::vector<std::unique_ptr<quint32[], Free>> blocks_;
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
    explicit Index(const QByteArray &given);

    QByteArray bytes;
    // The lines stand in bytes from `begin` (after the signature) to `end` (the first NUL).
    qsizetype begin = 0, end = 0;
    QByteArray lineEnd;

    const char *body() const { return bytes.constData() + begin; }
    qsizetype size() const { return end - begin; }
    QByteArrayView view() const { return QByteArrayView(body(), size()); }
    qsizetype lineEndAt(qsizetype line) const { return lineEndFrom(body(), line, size()); }
    qsizetype nextLine(qsizetype line) const { return afterLineEnd(body(), lineEndAt(line), size()); }

    // Where the last line of the key in the last section of the name starts, or -1.
    qsizetype findKey(QByteArrayView section, QByteArrayView key) const;
    // Where the last section of the name starts: -1 for the lines before any header (named
    // empty), nothing for no section of the name.
    std::optional<qsizetype> lastSection(QByteArrayView name) const;
    // The name of a named section that starts there (-1: the lines before any header).
    QByteArrayView sectionName(qsizetype start) const;
    // Where the next section starts after the one that starts at START, or the end.
    qsizetype sectionEnd(qsizetype start) const;
    // Where the last line that is not a comment, blank or in the open section starts in
    // [FROM, TO), or -1.
    qsizetype lastContent(qsizetype from, qsizetype to) const { return atLeast(content_.previous(to), from); }
    qsizetype firstHeader() const { return headers_.next(0); }
    // Where a '[' with nothing but blank lines after it up to the end starts, or -1.
    qsizetype open() const { return open_; }

  private:
    static qsizetype atLeast(qsizetype at, qsizetype from) { return at >= from ? at : -1; }
    void parse();
    [[gnu::noinline]] quint32 farLink(qsizetype link, size_t record);
    // The record before it in its chain (or -1) and whether it is a header's.
    struct Link {
        qsizetype previous = -1;
        bool header = false;
    };
    Link linkOf(qsizetype record) const;
    qsizetype rank(qsizetype at) const;
    qsizetype chainStart(quint64 hash) const { return heads_[size_t(hash * 0x9E3779B97F4A7C15u >> shift_)]; }
    // Where the section of a header's record starts: the record's line, or the lone '[' before
    // the line that names it.
    qsizetype headerStart(qsizetype at) const { return headers_.test(at) ? at : headers_.previous(at); }
    bool nameFollows(qsizetype header) const;
    std::optional<QByteArrayView> nameAt(qsizetype line, bool nameLine) const;

    LineBits headers_; // '[' lines: where the sections start
    LineBits records_; // the records
    // Lines that are not comments or blank, nor a lone '[' (whose name follows, or which opens
    // the open section).
    LineBits content_;
    std::vector<qsizetype> ranks_; // the records before each 512 bytes
    // For each record, twice how far back the one before it in its chain starts (0 where it is
    // the first), plus one for a header's.
    Blocks links_;
    std::map<qsizetype, qsizetype> farLinks_; // those that do not fit, by record
    std::vector<qsizetype> heads_;            // the last record of each chain, or -1
    int shift_ = 0;
    qsizetype open_ = -1;
};

SettingsDocument::Index::Index(const QByteArray &given) : bytes(given)
{
    if (bytes.startsWith(utf8Signature)) begin = utf8Signature.size();
    lineEnd = firstLineEnd(QByteArrayView(bytes).sliced(begin));
    end = bytes.indexOf('\0', begin);
    if (end < 0) end = bytes.size();
    headers_ = LineBits(size());
    records_ = LineBits(size());
    content_ = LineBits(size());
    // About one chain for every 64 bytes, within bounds: a short file takes little, and a long one
    // a table that stays in the cache.
    int bits = 6;
    while (bits < 16 && (qsizetype{1} << (bits + 6)) < size()) ++bits;
    shift_ = 64 - bits;
    heads_.assign(size_t{1} << bits, -1);
    ranks_.reserve(size_t(size() / 512 + 1));
    parse();
}

quint32 SettingsDocument::Index::farLink(qsizetype link, size_t record)
{
    farLinks_[qsizetype(record)] = link;
    return 0xFFFFFFFF;
}

qsizetype SettingsDocument::Index::rank(qsizetype at) const
{
    const quint64 *words = records_.data();
    const size_t w = size_t(at >> 6);
    qsizetype count = ranks_[w / 8];
    for (size_t i = w / 8 * 8; i < w; ++i) count += std::popcount(words[i]);
    return count + std::popcount(words[w] & ((quint64{1} << (at & 63)) - 1));
}

SettingsDocument::Index::Link SettingsDocument::Index::linkOf(qsizetype record) const
{
    const qsizetype r = rank(record);
    const quint32 stored = links_[size_t(r)];
    const qsizetype link = stored == 0xFFFFFFFF ? farLinks_.at(r) : qsizetype(stored);
    return {link < 2 ? -1 : record - link / 2, (link & 1) != 0};
}

// One pass over the bytes; a file of millions of lines is read in about the time it takes to
// write it to the disk. The bits of a word are gathered before the word is written, since writing
// each bit would make each line wait for the one before it.
void SettingsDocument::Index::parse()
{
    parseCount.fetch_add(1, std::memory_order_relaxed);
    const char *const s = body();
    const qsizetype n = size();
    const QByteArrayView text = view();
    qsizetype *const heads = heads_.data();
    const int shift = shift_;
    quint64 *const contentWords = content_.data();
    quint64 *const recordWords = records_.data();
    qsizetype contentIndex = 0, recordIndex = 0;
    quint64 contentWord = 0, recordWord = 0;
    const auto setContent = [&](qsizetype at) {
        if ((at >> 6) != contentIndex) {
            contentWords[contentIndex] |= contentWord;
            contentIndex = at >> 6;
            contentWord = 0;
        }
        contentWord |= quint64{1} << (at & 63);
    };
    // The chain a record was last added to is held here, not in the table: a file of one key
    // many times over would make each line wait for the one before it.
    size_t lastBucket = 0;
    qsizetype lastHead = heads[0];
    quint32 *links = nullptr, *linksEnd = nullptr;
    size_t linkCount = 0;
    const auto record = [&](qsizetype at, quint64 hash, bool header) {
        const size_t bucket = size_t(hash * 0x9E3779B97F4A7C15u >> shift);
        if (bucket != lastBucket) {
            heads[lastBucket] = lastHead;
            lastBucket = bucket;
            lastHead = heads[bucket];
        }
        const qsizetype link = (lastHead < 0 ? 0 : at - lastHead) * 2 + qsizetype(header);
        if (links == linksEnd) {
            size_t length = 0;
            links = links_.grow(length);
            linksEnd = links + length;
        }
        *links++ = link < qsizetype{0xFFFFFFFF} ? quint32(link) : farLink(link, linkCount);
        ++linkCount;
        lastHead = at;
        if ((at >> 6) != recordIndex) {
            recordWords[recordIndex] |= recordWord;
            recordIndex = at >> 6;
            recordWord = 0;
        }
        recordWord |= quint64{1} << (at & 63);
    };
    // The section the lines belong to: whether it has a name, and the hash its keys start from.
    bool named = true;
    quint64 section = sectionHash({});
    quint64 keys = keyHash(section, {});
    // A '[' with nothing after it on its line: blank lines after it belong to its header, and the
    // next line that is not blank holds the name.
    qsizetype awaiting = -1;
    qsizetype at = 0;
    while (at < n) {
        char c = s[at];
        qsizetype first = at;
        // Most lines of a long file are keys, which begin with their name: the rest are looked at
        // more closely.
        if (awaiting >= 0 || (stops[quint8(c)] & atOtherStart)) {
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
                qsizetype from = first; // where the name starts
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
                const qsizetype close = scanTo<atClose>(s, from, n);
                named = close < n && s[close] == ']';
                if (named) {
                    section = sectionHash(text.sliced(from, trimEnd(text, from, close) - from));
                    keys = keyHash(section, {});
                    record(at, headerHash(section), true);
                }
                at = afterLineEnd(s, lineEndFrom(s, close, n), n);
                continue;
            }
        }
        setContent(at);
        qsizetype equals, end;
        readLine(s, first, n, equals, end);
        // A line without '=', or with nothing before it, gives no value.
        if (named && equals > first)
            record(at, hashOn(keys, text.sliced(first, trimEnd(text, first, equals) - first)), false);
        at = afterLineEnd(s, end, n);
    }
    contentWords[contentIndex] |= contentWord;
    recordWords[recordIndex] |= recordWord;
    heads[lastBucket] = lastHead;
    links_.setSize(linkCount);
    const quint64 *words = records_.data();
    qsizetype count = 0;
    for (qsizetype w = 0; w <= n >> 6; ++w) {
        if (w % 8 == 0) ranks_.push_back(count);
        count += std::popcount(words[w]);
    }
    // A '[' followed by nothing but blank lines up to the end: its section has no name yet, and
    // nothing is added into it.
    open_ = awaiting;
}

bool SettingsDocument::Index::nameFollows(qsizetype header) const
{
    const QByteArrayView text = view();
    const qsizetype from = skipBlanks(text, skipBlanks(text, header, size()) + 1, size());
    return from == size() || isLineEnd(text[from]);
}

std::optional<QByteArrayView> SettingsDocument::Index::nameAt(qsizetype line, bool nameLine) const
{
    const QByteArrayView text = view();
    qsizetype from = skipBlanks(text, line, size());
    if (!nameLine) from = skipBlanks(text, from + 1, size());
    const qsizetype close = scanTo<atClose>(body(), from, size());
    if (close == size() || text[close] != ']') return std::nullopt;
    return text.sliced(from, trimEnd(text, from, close) - from);
}

QByteArrayView SettingsDocument::Index::sectionName(qsizetype start) const
{
    if (start < 0) return {};
    if (!nameFollows(start)) return nameAt(start, false).value_or(QByteArrayView());
    return nameAt(records_.next(start + 1), true).value_or(QByteArrayView());
}

qsizetype SettingsDocument::Index::sectionEnd(qsizetype start) const
{
    const qsizetype next = headers_.next(start + 1);
    return next < 0 ? size() : next;
}

qsizetype SettingsDocument::Index::findKey(QByteArrayView section, QByteArrayView key) const
{
    for (qsizetype at = chainStart(keyHash(sectionHash(section), key)); at >= 0;) {
        const Link link = linkOf(at);
        if (!link.header) {
            const KeyPlace place = readKey(view().sliced(at, lineEndAt(at) - at));
            // A record of a key stands in a named section: the last header before it, or none.
            if (place.key &&
                sameIniName(view().sliced(at + place.keyBegin, place.keyEnd - place.keyBegin), key) &&
                sameIniName(sectionName(headers_.previous(at)), section))
                return at;
        }
        at = link.previous;
    }
    return -1;
}

std::optional<qsizetype> SettingsDocument::Index::lastSection(QByteArrayView name) const
{
    for (qsizetype at = chainStart(headerHash(sectionHash(name))); at >= 0;) {
        const Link link = linkOf(at);
        if (link.header) {
            const qsizetype start = headerStart(at);
            const std::optional<QByteArrayView> found = nameAt(at, start != at);
            if (found && sameIniName(*found, name)) return start;
        }
        at = link.previous;
    }
    // The lines before any header are a section named empty.
    if (name.isEmpty()) return -1;
    return std::nullopt;
}

SettingsDocument::SettingsDocument(const QByteArray &bytes) : index_(std::make_shared<const Index>(bytes)) {}

quint64 SettingsDocument::parses()
{
    return parseCount.load(std::memory_order_relaxed);
}

SettingsDocument::KeyPlace SettingsDocument::readKey(QByteArrayView text)
{
    KeyPlace place;
    const qsizetype first = skipBlanks(text, 0, text.size());
    const qsizetype equals = text.indexOf('=', first);
    // A line without '=', or with nothing before it, gives no value.
    if (equals <= first) return place;
    place.key = true;
    place.keyBegin = first;
    place.keyEnd = trimEnd(text, first, equals);
    place.valueBegin = skipBlanks(text, equals + 1, text.size());
    place.valueEnd = trimEnd(text, place.valueBegin, text.size());
    return place;
}

QByteArrayView SettingsDocument::sourceText(qsizetype begin) const
{
    if (const auto r = replaced_.find(begin); r != replaced_.end()) return r->second.text;
    return index_->view().sliced(begin, index_->lineEndAt(begin) - begin);
}

void SettingsDocument::write(const TextWriter &write) const
{
    const Index &index = *index_;
    // A megabyte at a time at most, so that a file written as it comes goes to the disk while the
    // rest of it is written.
    const auto out = [&](QByteArrayView bytes) {
        for (constexpr qsizetype piece = qsizetype{1} << 20; !bytes.isEmpty();
             bytes = bytes.sliced(std::min(piece, bytes.size())))
            write(bytes.data(), size_t(std::min(piece, bytes.size())));
    };
    const QByteArrayView body = index.view();
    out(QByteArrayView(index.bytes).first(index.begin));
    qsizetype done = 0;
    auto r = replaced_.begin();
    auto a = anchors_.begin();
    while (r != replaced_.end() || a != anchors_.end()) {
        // Lines added at a boundary come before the line that starts there.
        if (a != anchors_.end() && (r == replaced_.end() || a->first <= r->first)) {
            out(body.sliced(done, a->first - done));
            out(a->second.suffix);
            for (const Added &line : a->second.lines) {
                out(line.text);
                out(line.end);
            }
            done = a->first + a->second.consumed;
            ++a;
        } else {
            out(body.sliced(done, r->first - done));
            out(r->second.text);
            done = r->second.textEnd;
            ++r;
        }
    }
    out(body.sliced(done));
    out(QByteArrayView(index.bytes).sliced(index.end));
}

QByteArray SettingsDocument::bytes() const
{
    if (anchors_.empty() && replaced_.empty()) return index_->bytes;
    qsizetype size = index_->bytes.size();
    for (const auto &[at, anchor] : anchors_) {
        size += anchor.suffix.size() - anchor.consumed;
        for (const Added &line : anchor.lines) size += line.text.size() + line.end.size();
    }
    for (const auto &[at, line] : replaced_) size += line.text.size() - (line.textEnd - at);
    QByteArray out;
    out.reserve(size);
    write([&](const char *data, size_t n) { out.append(data, qsizetype(n)); });
    return out;
}

// A key is added to the last section of its name, after its last line: an added line of the key
// is the last one there is, and what the bytes read hold is looked for only when none gives it.
SettingsDocument::Found SettingsDocument::find(QByteArrayView section, QByteArrayView key) const
{
    Found found;
    for (const auto &[at, anchor] : anchors_)
        for (size_t i = 0; i < anchor.lines.size(); ++i) {
            const Added &line = anchor.lines[i];
            if (line.kind == Kind::Key && sameIniName(owners_[size_t(line.owner)].name, section) &&
                sameIniName(QByteArrayView(line.text).sliced(line.place.keyBegin,
                                                             line.place.keyEnd - line.place.keyBegin),
                            key))
                found = {-1, at, i};
        }
    if (found.at < 0) found.source = index_->findKey(section, key);
    return found;
}

std::optional<QByteArray> SettingsDocument::value(QByteArrayView section, QByteArrayView key) const
{
    const std::optional<QByteArrayView> v = valueView(section, key);
    if (!v) return std::nullopt;
    return v->toByteArray();
}

std::optional<QByteArrayView> SettingsDocument::valueView(QByteArrayView section, QByteArrayView key) const
{
    return valueOf(find(section, key));
}

std::optional<QByteArrayView> SettingsDocument::valueOf(const Found &found) const
{
    QByteArrayView text;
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
    return text.sliced(place.valueBegin, place.valueEnd - place.valueBegin);
}

SettingsDocument::Added SettingsDocument::addedLine(QByteArray text, Kind kind, int owner) const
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

size_t SettingsDocument::linesAt(qsizetype at) const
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
    const qsizetype at = owners_[size_t(owner)].anchor;
    const std::vector<Added> &lines = anchors_.at(at).lines;
    size_t i = lines.size();
    while (i > 0 && (lines[i - 1].owner != owner || lines[i - 1].kind == Kind::Blank)) --i;
    return {at, i};
}

int SettingsDocument::sourceOwner(qsizetype start)
{
    for (size_t o = 0; o < owners_.size(); ++o)
        if (owners_[o].start == start) return int(o);
    owners_.push_back(Owner{index_->sectionName(start).toByteArray(), start});
    return int(owners_.size()) - 1;
}

// Where a key of the section goes: after the last line of the section's last occurrence that is
// not a comment or blank (its header, at least), with the section it goes into; nothing when the
// file has no such section. The lines before any header have no header of their own: there a key
// goes after them all.
std::optional<std::pair<SettingsDocument::Place, int>> SettingsDocument::endOfLastSection(QByteArrayView name)
{
    // A section added for a name that the file did not have.
    for (size_t o = 0; o < owners_.size(); ++o)
        if (owners_[o].start == addedSection && sameIniName(owners_[o].name, name))
            return std::pair{afterOwnLines(int(o)), int(o)};
    const std::optional<qsizetype> start = index_->lastSection(name);
    if (!start) return std::nullopt;
    const int owner = sourceOwner(*start);
    if (owners_[size_t(owner)].anchor >= 0) return std::pair{afterOwnLines(owner), owner};
    const qsizetype last = index_->lastContent(std::max<qsizetype>(*start, 0), index_->sectionEnd(*start));
    if (last >= 0) return std::pair{Place{index_->nextLine(last), 0}, owner};
    return std::pair{startOfSecondSection(), owner};
}

// Where the first header stands, of the file's or an added one, or the end.
SettingsDocument::Place SettingsDocument::startOfSecondSection() const
{
    const qsizetype header = index_->firstHeader();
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
    const qsizetype last = index_->lastContent(0, index_->size());
    const qsizetype after = last >= 0 ? index_->nextLine(last) : -1;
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
            if (lines.back().end.isEmpty()) {
                lines.back().end = index.lineEnd;
                added.back().end.clear();
            }
        } else if (anchor.suffix.isEmpty() && !isLineEnd(body[place.at - 1])) {
            anchor.suffix = index.lineEnd;
            added.back().end.clear();
        }
    }
    const size_t after = place.index + added.size();
    lines.insert(lines.begin() + qsizetype(place.index), std::make_move_iterator(added.begin()),
                 std::make_move_iterator(added.end()));
    // In a file of mixed line ends a CR that ends one line and the LF that ends an empty line after
    // it read as one CR LF: where added lines bring them together, the empty line goes.
    const auto emptyLf = [](const Added &line) { return line.text.isEmpty() && line.end == "\n"; };
    if (Added &last = lines[after - 1]; last.end == "\r") {
        if (after < lines.size()) {
            if (emptyLf(lines[after])) {
                last.end = QByteArrayLiteral("\r\n");
                lines.erase(lines.begin() + qsizetype(after));
            }
        } else if (place.at + anchor.consumed < index.size() && body[place.at + anchor.consumed] == '\n') {
            last.end = QByteArrayLiteral("\r\n");
            ++anchor.consumed;
        }
    }
    if (emptyLf(lines[place.index])) {
        if (place.index > 0) {
            if (Added &before = lines[place.index - 1]; before.end == "\r") {
                before.end = QByteArrayLiteral("\r\n");
                lines.erase(lines.begin() + qsizetype(place.index));
            }
        } else if (place.at > 0 && anchor.suffix.isEmpty() && body[place.at - 1] == '\r') {
            anchor.suffix = QByteArrayLiteral("\n");
            lines.erase(lines.begin());
        }
    }
}

void SettingsDocument::setValue(QByteArrayView section, QByteArrayView key, QByteArrayView value)
{
    // The value is written as it reads back: up to a NUL, line breaks as blanks, and no blanks
    // around it, which would not be read.
    if (const qsizetype nul = value.indexOf('\0'); nul >= 0) value = value.first(nul);
    const auto around = [](char c) { return isBlank(c) || isLineEnd(c); };
    while (!value.isEmpty() && around(value.front())) value = value.sliced(1);
    while (!value.isEmpty() && around(value.back())) value.chop(1);
    // The line's text with the value in place of the bytes from BEGIN to END, made once: a value
    // may be megabytes.
    const auto withValue = [&](QByteArrayView text, qsizetype begin, qsizetype end) {
        QByteArray t;
        t.reserve(text.size() - (end - begin) + value.size());
        t.append(text.first(begin)).append(value).append(text.sliced(end));
        for (qsizetype i = begin; i < begin + value.size(); ++i)
            if (isLineEnd(t[i])) t[i] = ' ';
        return t;
    };
    const Found found = find(section, key);
    // The value it has already: nothing changes, and the file's bytes stay shared.
    if (const std::optional<QByteArrayView> now = valueOf(found); now && *now == value) return;
    if (found.at >= 0) {
        Added &line = anchors_.at(found.at).lines[found.index];
        line.text = withValue(line.text, line.place.valueBegin, line.place.valueEnd);
        line.place = readKey(line.text);
        return;
    }
    if (found.source >= 0) {
        const QByteArrayView text = sourceText(found.source);
        const KeyPlace place = readKey(text);
        Replaced line{index_->lineEndAt(found.source), withValue(text, place.valueBegin, place.valueEnd), {}};
        line.place = readKey(line.text);
        replaced_[found.source] = std::move(line);
        return;
    }
    const QByteArray named = key.toByteArray() + '=';
    QByteArray keyLine = withValue(named, named.size(), named.size());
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
    owners_.push_back(Owner{section.toByteArray(), addedSection, at.at});
    std::vector<Added> added;
    // Sections stand apart as the program has always written them.
    if (at.at > 0 || at.index > 0) {
        added.push_back(addedLine({}, Kind::Blank, -1));
        added.push_back(addedLine({}, Kind::Blank, -1));
    }
    added.push_back(addedLine('[' + section.toByteArray() + ']', Kind::Header, owner));
    added.push_back(addedLine(std::move(keyLine), Kind::Key, owner));
    insertLines(at, std::move(added));
}

} // namespace quelm::format
