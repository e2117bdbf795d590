#include "format/settings_document.h"

#include "format/ini_name.h"

namespace {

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
    parse(body);
}

QByteArray SettingsDocument::bytes() const
{
    QByteArray out = signature_;
    for (const Line &line : lines_) out += line.text + line.end;
    return out + tail_;
}

void SettingsDocument::parse(const QByteArray &readable)
{
    for (qsizetype at = 0; at < readable.size();) {
        qsizetype end = at;
        while (end < readable.size() && !isLineEnd(readable[end])) ++end;
        qsizetype next = end;
        if (next < readable.size())
            next +=
                readable[next] == '\r' && next + 1 < readable.size() && readable[next + 1] == '\n' ? 2 : 1;
        Line line;
        line.text = readable.mid(at, end - at);
        line.end = readable.mid(end, next - end);
        lines_.push_back(std::move(line));
        at = next;
    }

    sections_.assign(1, Section{});
    int current = 0;
    for (size_t i = 0; i < lines_.size(); ++i) {
        Line &line = lines_[i];
        const qsizetype first = skipBlanks(line.text, 0);
        line.section = current;
        if (first == line.text.size()) {
            line.kind = Kind::Blank;
        } else if (line.text[first] == ';' || line.text[first] == '#') {
            line.kind = Kind::Comment;
        } else if (line.text[first] == '[') {
            sections_.push_back(Section{});
            current = int(sections_.size()) - 1;
            // Blanks and line ends after the '[' are passed over, so the name may stand on a
            // later line; the lines up to it belong to the header.
            size_t last = i;
            qsizetype from = skipBlanks(line.text, first + 1);
            while (from == lines_[last].text.size() && last + 1 < lines_.size()) {
                ++last;
                from = skipBlanks(lines_[last].text, 0);
            }
            for (size_t j = i; j <= last; ++j) {
                lines_[j].kind = Kind::Header;
                lines_[j].section = current;
            }
            Section &section = sections_.back();
            const QByteArray &text = lines_[last].text;
            const qsizetype close = text.indexOf(']', from);
            if (from == text.size()) {
                section.named = false;
                section.open = true;
            } else if (close < 0) {
                section.named = false;
            } else {
                section.name = text.mid(from, trimEnd(text, from, close) - from);
            }
            i = last;
        } else {
            readKey(line);
        }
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

qsizetype SettingsDocument::find(QByteArrayView section, QByteArrayView key) const
{
    for (qsizetype i = qsizetype(lines_.size()) - 1; i >= 0; --i) {
        const Line &line = lines_[size_t(i)];
        if (line.kind != Kind::Key) continue;
        const Section &s = sections_[size_t(line.section)];
        if (s.named && sameIniName(s.name, section) &&
            sameIniName(QByteArrayView(line.text).sliced(line.keyBegin, line.keyEnd - line.keyBegin), key))
            return i;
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
    qsizetype content = -1, end = 0;
    for (size_t i = 0; i < lines_.size() && lines_[i].section <= found; ++i) {
        if (lines_[i].section < found) continue;
        end = qsizetype(i) + 1;
        if (isContent(lines_[i])) content = end;
    }
    return content >= 0 ? content : end;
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

void SettingsDocument::insertLines(qsizetype at, const QList<QByteArray> &texts)
{
    QByteArray before = signature_;
    for (qsizetype i = 0; i < at; ++i) before += lines_[size_t(i)].text + lines_[size_t(i)].end;
    QByteArray after;
    for (size_t i = size_t(at); i < lines_.size(); ++i) after += lines_[i].text + lines_[i].end;
    after += tail_;

    QByteArray added;
    // A last line without a line end gets the file's own, and the added lines end as it did.
    const bool last = at == qsizetype(lines_.size()) && at > 0 && lines_.back().end.isEmpty();
    for (const QByteArray &text : texts) added += last ? lineEnd_ + text : text + lineEnd_;
    *this = SettingsDocument(before + added + after);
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
    const QByteArray keyLine = key.toByteArray() + '=' + v;
    const qsizetype end = endOfLastSection(section);
    if (end >= 0) {
        insertLines(end, {keyLine});
        return;
    }
    const qsizetype at = endOfContent();
    QList<QByteArray> texts;
    // Sections stand apart as the program has always written them.
    if (at > 0) texts << QByteArray() << QByteArray();
    texts << '[' + section.toByteArray() + ']' << keyLine;
    insertLines(at, texts);
}
