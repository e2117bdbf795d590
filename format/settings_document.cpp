#include "format/settings_document.h"

#include "format/ini_name.h"

#include <atomic>
#include <iterator>

namespace quelm::format {

namespace {

std::atomic<quint64> parseCount{0};

const QByteArray utf8Signature("\xEF\xBB\xBF");

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

qsizetype skipBlanks(const QByteArray &text, qsizetype from)
{
    while (from < text.size() && isBlank(text[from])) ++from;
    return from;
}

qsizetype trimEnd(const QByteArray &text, qsizetype begin, qsizetype end)
{
    while (end > begin && isBlank(text[end - 1])) --end;
    return end;
}

// A line's end as one of the program's constants: their bytes are static, so that a file of
// millions of short lines takes no allocation for each line's end.
QByteArray lineEndOf(QByteArrayView end)
{
    if (end == "\r\n") return QByteArrayLiteral("\r\n");
    if (end == "\n") return QByteArrayLiteral("\n");
    if (end == "\r") return QByteArrayLiteral("\r");
    return QByteArray();
}

// Added lines end as the file's first line does; a file of one line or none gets LF.
QByteArray firstLineEnd(const QByteArray &bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') return QByteArrayLiteral("\n");
        if (bytes[i] == '\r')
            return i + 1 < bytes.size() && bytes[i + 1] == '\n' ? QByteArrayLiteral("\r\n")
                                                                : QByteArrayLiteral("\r");
    }
    return QByteArrayLiteral("\n");
}

} // namespace

SettingsDocument::SettingsDocument(const QByteArray &bytes)
{
    QByteArray body = bytes;
    if (body.startsWith(utf8Signature)) {
        signature_ = utf8Signature;
        body.remove(0, utf8Signature.size());
    }
    lineEnd_ = firstLineEnd(body);
    const qsizetype nul = body.indexOf('\0');
    if (nul >= 0) {
        tail_ = body.mid(nul);
        body.truncate(nul);
    }
    source_ = body;
    parse(source_);
}

quint64 SettingsDocument::parses()
{
    return parseCount.load(std::memory_order_relaxed);
}

QByteArray SettingsDocument::bytes() const
{
    qsizetype size = signature_.size() + tail_.size();
    for (const Line &line : lines_) size += line.text.size() + line.end.size();
    QByteArray out;
    out.reserve(size);
    out += signature_;
    for (const Line &line : lines_) {
        out += line.text;
        out += line.end;
    }
    return out += tail_;
}

void SettingsDocument::parse(const QByteArray &readable)
{
    parseCount.fetch_add(1, std::memory_order_relaxed);
    sections_.assign(1, Section{});
    int current = 0;
    // A '[' with nothing after it on its line: blank lines after it belong to its header, and the
    // next line that is not blank holds the name.
    bool awaitingName = false;
    // Where the last line held starts in the bytes, for a run of notes that it begins.
    qsizetype runBegin = 0;
    const auto note = [](const Line &l) { return l.kind == Kind::Blank || l.kind == Kind::Comment; };
    for (qsizetype at = 0; at < readable.size();) {
        qsizetype end = at;
        while (end < readable.size() && !isLineEnd(readable[end])) ++end;
        qsizetype next = end;
        if (next < readable.size())
            next +=
                readable[next] == '\r' && next + 1 < readable.size() && readable[next + 1] == '\n' ? 2 : 1;
        // A line's text is the file's own bytes, which source_ keeps, until it is changed.
        Line line;
        line.text = QByteArray::fromRawData(readable.constData() + at, end - at);
        line.end = lineEndOf(QByteArrayView(readable).sliced(end, next - end));
        const qsizetype begin = at;
        at = next;
        const qsizetype first = skipBlanks(line.text, 0);
        qsizetype from = -1; // where a header's name starts, once its line is known
        if (awaitingName) {
            line.kind = Kind::Header;
            if (first < line.text.size()) from = first;
        } else if (first == line.text.size()) {
            line.kind = Kind::Blank;
        } else if (line.text[first] == ';' || line.text[first] == '#') {
            line.kind = Kind::Comment;
        } else if (line.text[first] == '[') {
            line.kind = Kind::Header;
            sections_.push_back(Section{});
            sections_.back().first = qsizetype(lines_.size());
            current = int(sections_.size()) - 1;
            const qsizetype after = skipBlanks(line.text, first + 1);
            if (after < line.text.size()) from = after;
            awaitingName = from < 0;
        } else {
            readKey(line);
        }
        line.section = current;
        if (from >= 0) {
            awaitingName = false;
            Section &section = sections_.back();
            const qsizetype close = line.text.indexOf(']', from);
            if (close < 0)
                section.named = false;
            else
                section.name = line.text.mid(from, trimEnd(line.text, from, close) - from);
        }
        // Blank lines and comments are never read again nor changed, and nothing is put between
        // two of them: a run of them in one section is held as one line, its text the run's bytes
        // up to its last line's text, so that a file of millions of them takes a line's memory.
        if (note(line) && !lines_.empty() && note(lines_.back()) && lines_.back().section == line.section) {
            Line &run = lines_.back();
            run.text = QByteArray::fromRawData(readable.constData() + runBegin, end - runBegin);
            run.end = line.end;
            run.kind = Kind::Comment;
            continue;
        }
        runBegin = begin;
        lines_.push_back(std::move(line));
    }
    // A '[' followed by nothing but blank lines up to the end: its section has no name yet.
    if (awaitingName) {
        sections_.back().named = false;
        sections_.back().open = true;
    }
}

void SettingsDocument::readKey(Line &line)
{
    const QByteArray &text = line.text;
    const qsizetype first = skipBlanks(text, 0);
    const qsizetype equals = text.indexOf('=', first);
    // A line without '=', or with nothing before it, gives no value.
    if (equals <= first) {
        line.kind = Kind::Other;
        return;
    }
    line.kind = Kind::Key;
    line.keyBegin = first;
    line.keyEnd = trimEnd(text, first, equals);
    line.valueBegin = skipBlanks(text, equals + 1);
    line.valueEnd = trimEnd(text, line.valueBegin, text.size());
}

qsizetype SettingsDocument::sectionEnd(size_t section) const
{
    return section + 1 < sections_.size() ? sections_[section + 1].first : qsizetype(lines_.size());
}

// Only the lines of the sections of the name are looked at: a file may hold much else.
qsizetype SettingsDocument::find(QByteArrayView section, QByteArrayView key) const
{
    for (size_t s = sections_.size(); s-- > 0;) {
        if (!sections_[s].named || !sameIniName(sections_[s].name, section)) continue;
        for (qsizetype i = sectionEnd(s) - 1; i >= sections_[s].first; --i) {
            const Line &line = lines_[size_t(i)];
            if (line.kind == Kind::Key &&
                sameIniName(QByteArrayView(line.text).sliced(line.keyBegin, line.keyEnd - line.keyBegin),
                            key))
                return i;
        }
    }
    return -1;
}

std::optional<QByteArray> SettingsDocument::value(QByteArrayView section, QByteArrayView key) const
{
    const qsizetype i = find(section, key);
    if (i < 0) return std::nullopt;
    const Line &line = lines_[size_t(i)];
    return line.text.mid(line.valueBegin, line.valueEnd - line.valueBegin);
}

bool SettingsDocument::isContent(const Line &line) const
{
    if (line.kind == Kind::Blank || line.kind == Kind::Comment) return false;
    return !sections_[size_t(line.section)].open;
}

// Where a key of the section goes: after the last line of the section's last occurrence that is
// not a comment or blank (its header, at least); -1 when the file has no such section. The lines
// before any header have no header of their own: there a key goes after them all.
qsizetype SettingsDocument::endOfLastSection(QByteArrayView name) const
{
    int found = -1;
    for (size_t s = 0; s < sections_.size(); ++s)
        if (sections_[s].named && sameIniName(sections_[s].name, name)) found = int(s);
    if (found < 0) return -1;
    const qsizetype first = sections_[size_t(found)].first, end = sectionEnd(size_t(found));
    for (qsizetype i = end; i > first; --i)
        if (isContent(lines_[size_t(i) - 1])) return i;
    return end;
}

// Where a new section goes: after the last line of the file that is not a comment or blank, so
// that a closing note stays the last thing in the file; never after a '[' still waiting for its
// name, which would take the new header for it.
qsizetype SettingsDocument::endOfContent() const
{
    qsizetype end = qsizetype(lines_.size());
    while (end > 0 && sections_[size_t(lines_[size_t(end) - 1].section)].open) --end;
    for (qsizetype i = end; i > 0; --i)
        if (isContent(lines_[size_t(i) - 1])) return i;
    return end;
}

SettingsDocument::Line SettingsDocument::addedLine(QByteArray text, Kind kind, int section) const
{
    Line line;
    line.text = std::move(text);
    line.end = lineEnd_;
    line.kind = kind;
    line.section = section;
    if (kind == Kind::Key) readKey(line);
    return line;
}

// The lines go where their bytes go, and the document becomes what reading its new bytes would make
// of them, without reading them again: a file of many lines would be read once for every key added.
void SettingsDocument::insertLines(qsizetype at, std::vector<Line> added)
{
    // A last line without a line end gets the file's own, and the added lines end as it did.
    if (at == qsizetype(lines_.size()) && at > 0 && lines_.back().end.isEmpty()) {
        lines_.back().end = lineEnd_;
        added.back().end.clear();
    }
    const qsizetype count = qsizetype(added.size());
    // The lines belong to the section of the last of them; the sections after it move on.
    for (size_t s = size_t(added.back().section) + 1; s < sections_.size(); ++s) sections_[s].first += count;
    lines_.insert(lines_.begin() + at, std::make_move_iterator(added.begin()),
                  std::make_move_iterator(added.end()));
    joinLineEnds(at + count);
    joinLineEnds(at);
}

// In a file of mixed line ends a CR that ends one line and the LF that ends an empty line after it
// read as one CR LF: where added lines bring them together, the empty line goes.
void SettingsDocument::joinLineEnds(qsizetype next)
{
    if (next <= 0 || next >= qsizetype(lines_.size())) return;
    Line &before = lines_[size_t(next) - 1];
    Line &line = lines_[size_t(next)];
    if (before.end != "\r") return;
    // A run of notes whose first line is that empty one loses that line alone.
    if (line.kind == Kind::Comment && line.text.startsWith('\n')) {
        before.end = QByteArrayLiteral("\r\n");
        line.text = line.text.sliced(1);
        return;
    }
    if (!line.text.isEmpty() || line.end != "\n") return;
    before.end = QByteArrayLiteral("\r\n");
    lines_.erase(lines_.begin() + next);
    // A blank line never opens a section.
    for (Section &s : sections_)
        if (s.first > next) --s.first;
}

void SettingsDocument::setValue(QByteArrayView section, QByteArrayView key, QByteArrayView value)
{
    const qsizetype nul = value.indexOf('\0');
    QByteArray v = (nul >= 0 ? value.first(nul) : value).toByteArray();
    v.replace('\r', ' ').replace('\n', ' ');
    // The value is written as it reads back: blanks around it would not be read.
    const qsizetype begin = skipBlanks(v, 0);
    v = v.mid(begin, trimEnd(v, begin, v.size()) - begin);

    const qsizetype i = find(section, key);
    if (i >= 0) {
        Line &line = lines_[size_t(i)];
        line.text.replace(line.valueBegin, line.valueEnd - line.valueBegin, v);
        readKey(line);
        return;
    }
    QByteArray keyLine = key.toByteArray() + '=' + v;
    const qsizetype end = endOfLastSection(section);
    if (end >= 0) {
        std::vector<Line> added;
        added.push_back(
            addedLine(std::move(keyLine), Kind::Key, end > 0 ? lines_[size_t(end) - 1].section : 0));
        insertLines(end, std::move(added));
        return;
    }
    const qsizetype at = endOfContent();
    const int before = at > 0 ? lines_[size_t(at) - 1].section : 0;
    const int opened = before + 1;
    // What stands after the new section's place, blank lines and comments, then follows its
    // header and is its own; the sections after it move one on.
    for (size_t j = size_t(at); j < lines_.size(); ++j)
        lines_[j].section = lines_[j].section == before ? opened : lines_[j].section + 1;
    sections_.insert(sections_.begin() + opened, Section{section.toByteArray()});
    sections_[size_t(opened)].first = at > 0 ? at + 2 : at;
    std::vector<Line> added;
    // Sections stand apart as the program has always written them.
    if (at > 0) {
        added.push_back(addedLine({}, Kind::Blank, before));
        added.push_back(addedLine({}, Kind::Blank, before));
    }
    added.push_back(addedLine('[' + section.toByteArray() + ']', Kind::Header, opened));
    added.push_back(addedLine(std::move(keyLine), Kind::Key, opened));
    insertLines(at, std::move(added));
}

} // namespace quelm::format
