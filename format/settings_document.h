#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>
#include <vector>

namespace quelm::format {

// The settings file as the bytes it is made of, read as an INI file and changed value by value.
//
// Reading: a line whose first non-blank character is '[' opens a section, named by what stands
// up to the next ']' on the line (blanks around the name left out; a '[' with nothing after it
// takes its name from the next line that is not blank, and one without a ']' opens a section that
// matches no name); a line holding '=' after a non-empty key gives that key's value; a line
// starting with ';' or '#' is a comment; every other line is passed over. Keys and values are
// taken without the blanks and tabs around them; lines end at CR LF, LF or CR; a UTF-8 signature
// at the start is not part of the first line; nothing after a NUL byte is read. Section and key
// names match without regard to ASCII case; of a key that stands more than once in a section, or
// in sections of the same name, the last one is the one read and replaced.
//
// Changing a value replaces the bytes of that value alone; a key that is not there is added at the
// end of its section, and a section that is not there at the end of the file, in the file's own
// line ends. Every other byte stays as it was.
class SettingsDocument {
  public:
    explicit SettingsDocument(const QByteArray &bytes = {});

    // How many documents this process has read from bytes. Reading is the one step whose cost
    // grows with the file; a document is read once, whatever is given values or added after.
    static quint64 parses();

    // The file as it now stands.
    QByteArray bytes() const;

    // The value of a key, or nothing when the key is missing. The document takes bytes as they
    // are; the program reads and writes them as UTF-8.
    std::optional<QByteArray> value(QByteArrayView section, QByteArrayView key) const;

    // Gives a key a value, in its own place when it is there, else where the program writes it:
    // after the last line of its section (trailing comments and blank lines stay after it), or in
    // a new section after the last line of the file that is not a comment or blank. A value is
    // written as it reads back: on one line (line breaks become blanks), up to a NUL byte, without
    // blanks around it. Names are taken as the program writes them: no line break, no '=' in a
    // key, no ']' in a section, no blank at either end.
    void setValue(QByteArrayView section, QByteArrayView key, QByteArrayView value);

  private:
    enum class Kind { Blank, Comment, Header, Key, Other };
    struct Line {
        QByteArray text; // without its line end
        QByteArray end;  // CR LF, LF, CR, or nothing on the last line
        Kind kind = Kind::Blank;
        int section = 0; // index into sections_
        // For a key: where the key and the value stand in the text.
        qsizetype keyBegin = 0, keyEnd = 0, valueBegin = 0, valueEnd = 0;
    };
    struct Section {
        QByteArray name;
        // A header without a ']' opens a section that no name matches.
        bool named = true;
        // A '[' followed by nothing but blank lines up to the end: a line added after it would
        // become its name.
        bool open = false;
        // Its first line; its lines go up to the next section's first.
        qsizetype first = 0;
    };

    void parse(const QByteArray &readable);
    static void readKey(Line &line);
    qsizetype sectionEnd(size_t section) const;
    qsizetype find(QByteArrayView section, QByteArrayView key) const;
    qsizetype endOfLastSection(QByteArrayView name) const;
    qsizetype endOfContent() const;
    bool isContent(const Line &line) const;
    Line addedLine(QByteArray text, Kind kind, int section) const;
    void insertLines(qsizetype at, std::vector<Line> added);
    void joinLineEnds(qsizetype next);

    QByteArray signature_;
    // The bytes read, after the signature and up to a NUL: the lines' texts stand in them until
    // a line is changed. Never changed itself, so that every copy of the document shares them.
    QByteArray source_;
    std::vector<Line> lines_;
    // From the first NUL byte on: kept, never read.
    QByteArray tail_;
    QByteArray lineEnd_;
    // Occurrences in file order; the first holds the lines before any header.
    std::vector<Section> sections_;
};

} // namespace quelm::format
