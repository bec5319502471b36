/*
 * Turns the bytes of a settings file into a QSettings map and back. Reading goes through parse:
 * LineReader cuts the bytes into logical lines, a [section] line sets the prefix for the keys
 * after it, and each key=value line is split at its first unquoted equals sign and decoded on both
 * sides. Writing goes through compose, which groups the map by section and escapes keys and values
 * in the form the reading half undoes. The two halves must therefore change together. Lines
 * without a usable key are skipped, not reported.
 */
#include "core/IniSettingsText.h"

#include <QIODevice>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace lumivane::IniSettingsText {

namespace {

const QLatin1StringView GeneralSection("General");

// Gives 0 to 15, or -1 for a byte that is no hex digit. Reading uses the sign to find where a hex
// escape ends, writing to decide which characters need one.
int hexDigitValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

bool isBlank(char ch)
{
    return ch == ' ' || ch == '\t';
}

bool isLineEnd(char ch)
{
    return ch == '\n' || ch == '\r';
}

// The one-character escapes of a value: \a \b \f \n \r \t \v \" \\ are written and read,
// \? and \' only read.
struct CharacterEscape {
    char code;
    char16_t character;
    bool written;
};
constexpr CharacterEscape CharacterEscapes[] = {
    {'a', u'\a', true},  {'b', u'\b', true}, {'f', u'\f', true},   {'n', u'\n', true},
    {'r', u'\r', true},  {'t', u'\t', true}, {'v', u'\v', true},   {'"', u'"', true},
    {'\\', u'\\', true}, {'?', u'?', false}, {'\'', u'\'', false},
};

std::optional<char16_t> escapedCharacter(char code)
{
    for (const CharacterEscape& escape : CharacterEscapes) {
        if (escape.code == code)
            return escape.character;
    }
    return std::nullopt;
}

// The reverse lookup for writing. Entries that are only read are passed over, so a question mark
// or an apostrophe goes out as itself.
std::optional<char> escapeCode(char16_t character)
{
    for (const CharacterEscape& escape : CharacterEscapes) {
        if (escape.written && escape.character == character)
            return escape.code;
    }
    return std::nullopt;
}

// ---- reading ------------------------------------------------------------------------

// One logical line: a line end inside quotes or after a backslash does not end it, and a
// ';' outside quotes starts a comment that runs to the end of the line.
struct IniLine {
    QByteArrayView text;
    // Counted from the start of text, not of the file; -1 when the line has no equals sign outside
    // quotes.
    qsizetype equalsAt = -1;
};

// Walks the bytes once, front to back. The lines it hands out are views into the caller's data, so
// those bytes must outlive the reader and every line taken from it.
class LineReader {
public:
    explicit LineReader(QByteArrayView data) : m_data(data)
    {
        // A UTF-8 byte order mark would otherwise become part of the first key or hide the '[' of
        // a section header.
        if (m_data.startsWith("\xEF\xBB\xBF"))
            m_position = 3;
    }

    // Passes over blank lines and comment lines, so a returned line is never empty and its first
    // character is neither a blank nor ';'. parse relies on this when it looks for '[' at the very
    // start.
    bool next(IniLine& line)
    {
        while (m_position < m_data.size()) {
            skipWhile([](char ch) { return isBlank(ch) || isLineEnd(ch); });
            if (m_position >= m_data.size())
                return false;
            if (m_data[m_position] == ';') {
                skipWhile([](char ch) { return !isLineEnd(ch); });
                continue;
            }
            line = readLine();
            return true;
        }
        return false;
    }

private:
    template <typename Predicate>
    void skipWhile(Predicate predicate)
    {
        while (m_position < m_data.size() && predicate(m_data[m_position]))
            ++m_position;
    }

    IniLine readLine()
    {
        const qsizetype start = m_position;
        qsizetype equalsAt = -1;
        bool inQuotes = false;
        qsizetype i = start;
        for (; i < m_data.size(); ++i) {
            const char ch = m_data[i];
            if (ch == '\\') {
                // The escaped character belongs to the line, a line end (\r\n as one) included.
                ++i;
                // For \r\n after a backslash, i moves onto the \n here and the loop's own step
                // moves past it. Two equal line ends are two separate ones, so only the first is
                // taken.
                if (i + 1 < m_data.size() && isLineEnd(m_data[i]) && isLineEnd(m_data[i + 1])
                    && m_data[i] != m_data[i + 1])
                    ++i;
            } else if (ch == '"') {
                inQuotes = !inQuotes;
            } else if (inQuotes) {
                continue;
            } else if (ch == '=' && equalsAt < 0) {
                equalsAt = i - start;
            } else if (isLineEnd(ch) || ch == ';') {
                break;
            }
        }
        // A backslash as the very last byte leaves i one past the size, so it is clamped before
        // slicing.
        const qsizetype end = std::min(i, m_data.size());
        m_position = end;
        // A line such as "key=a ; note" gives the text "key=a " and the comment is dropped here.
        // The line end itself is left for next() to skip.
        if (m_position < m_data.size() && m_data[m_position] == ';')
            skipWhile([](char c) { return !isLineEnd(c); });
        return {m_data.sliced(start, end - start), equalsAt};
    }

    QByteArrayView m_data;
    qsizetype m_position = 0;
};

// Keys and section names: '\' stands for '/', %XX and %UXXXX for any other character.
QString unescapedKey(QByteArrayView text)
{
    const QString decoded = QString::fromUtf8(text);
    QString result;
    result.reserve(decoded.size());
    for (qsizetype i = 0; i < decoded.size();) {
        const QChar ch = decoded.at(i);
        if (ch == u'\\') {
            result += u'/';
            ++i;
            continue;
        }
        // %41 becomes 'A' and %U20AC the euro sign. A '%' without enough valid digits after it
        // stays a plain '%', and reading goes on with the next character.
        if (ch == u'%') {
            const bool wide = i + 1 < decoded.size() && decoded.at(i + 1) == u'U';
            const qsizetype first = i + (wide ? 2 : 1);
            const qsizetype digits = wide ? 4 : 2;
            if (first + digits <= decoded.size()) {
                bool ok = false;
                const ushort code = QStringView(decoded).sliced(first, digits).toUShort(&ok, 16);
                if (ok) {
                    result += QChar(code);
                    i = first + digits;
                    continue;
                }
            }
        }
        result += ch;
        ++i;
    }
    return result;
}

// The character after a backslash at `at`; returns where reading goes on.
qsizetype appendEscaped(QByteArrayView text, qsizetype at, QString& out)
{
    // `at` must lie inside the text; unescapedValue stops at a trailing backslash before calling
    // this.
    const char code = text[at++];
    if (const std::optional<char16_t> character = escapedCharacter(code)) {
        out += QChar(*character);
        return at;
    }
    switch (code) {
    case 'x': {
        // \x without a hex digit adds nothing, and what follows is read as ordinary text.
        if (at >= text.size() || hexDigitValue(text[at]) < 0)
            return at;
        // Takes all the hex digits that follow, not just two: \x41 gives 4 * 16 + 1 = 65, an 'A'.
        // With more than four digits only the low 16 bits remain.
        char16_t value = 0;
        for (; at < text.size() && hexDigitValue(text[at]) >= 0; ++at)
            value = char16_t(value * 16 + hexDigitValue(text[at]));
        out += QChar(value);
        return at;
    }
    case '\n':
    case '\r':
        // A line continued on the next: \r\n and \n\r are one line end.
        if (at < text.size() && isLineEnd(text[at]) && text[at] != code)
            ++at;
        return at;
    default:
        if (code >= '0' && code <= '7') {
            // Octal, again without a limit on the digits: \101 gives (1 * 8 + 0) * 8 + 1 = 65, an
            // 'A'.
            char16_t value = char16_t(code - '0');
            for (; at < text.size() && text[at] >= '0' && text[at] <= '7'; ++at)
                value = char16_t(value * 8 + (text[at] - '0'));
            out += QChar(value);
        }
        return at; // an unknown escape drops the character
    }
}

// Characters before keepFrom are never removed. For an 'a', an escaped tab and two plain spaces,
// keepFrom is 2: the spaces go and the tab stays.
void chopTrailingBlanks(QString& text, qsizetype keepFrom)
{
    qsizetype size = text.size();
    while (size > keepFrom && (text.at(size - 1) == u' ' || text.at(size - 1) == u'\t'))
        --size;
    text.truncate(size);
}

// A value: quoted parts, backslash escapes, and commas outside quotes that make it a list.
// Blanks around an unquoted item are not part of it.
struct ValueText {
    QStringList items;
    // Set by the first comma outside quotes, so "a," is a list of two items, the second one empty.
    bool isList = false;
};

ValueText unescapedValue(QByteArrayView text)
{
    ValueText value;
    QString current;
    bool inQuotes = false;
    // One quoted part is enough to turn off the trimming of trailing blanks for the whole item.
    bool currentIsQuoted = false;
    qsizetype keepFrom = 0; // blanks before this came from escapes or quotes and stay
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && isBlank(text[i]))
            ++i;
    };
    const auto finishItem = [&] {
        if (!currentIsQuoted)
            chopTrailingBlanks(current, keepFrom);
        value.items.append(current);
        current.clear();
        currentIsQuoted = false;
        keepFrom = 0;
    };

    skipBlanks();
    while (i < text.size()) {
        const char ch = text[i];
        if (ch == '\\') {
            if (++i >= text.size())
                break;
            i = appendEscaped(text, i, current);
            keepFrom = current.size();
        } else if (ch == '"') {
            ++i;
            currentIsQuoted = true;
            inQuotes = !inQuotes;
            // Blanks between a closing quote and the next comma must go here, because finishItem
            // no longer trims a quoted item.
            if (!inQuotes)
                skipBlanks();
            keepFrom = current.size();
        } else if (ch == ',' && !inQuotes) {
            ++i;
            value.isList = true;
            finishItem();
            skipBlanks();
        } else {
            // A comma inside quotes also arrives here, so the first byte is taken unchecked;
            // otherwise the loop would not advance. The run stops only at ASCII characters, so it
            // cannot split a multi-byte UTF-8 character.
            qsizetype end = i + 1;
            while (end < text.size() && text[end] != '\\' && text[end] != '"' && text[end] != ',')
                ++end;
            current += QString::fromUtf8(text.sliced(i, end - i));
            i = end;
        }
    }
    // Runs even for an empty text, so items has at least one entry, which storedValue needs for
    // constFirst().
    finishItem();
    return value;
}

// What a stored text stands for: "@@" escapes a leading '@', "@String(...)" and
// "@ByteArray(...)" hold text, "@Invalid()" is no value. Anything else is its own text:
// serialised values are not decoded.
QVariant storedText(const QString& text)
{
    if (!text.startsWith(u'@'))
        return text;
    // Comes before the other forms so that the literal text "@Invalid()", stored as "@@Invalid()",
    // is read back as text and not as a missing value.
    if (text.startsWith(QLatin1StringView("@@")))
        return text.sliced(1);
    if (text == QLatin1StringView("@Invalid()"))
        return {};
    for (const QLatin1StringView wrapper : {QLatin1StringView("@String("), QLatin1StringView("@ByteArray(")}) {
        if (text.startsWith(wrapper) && text.endsWith(u')'))
            return text.sliced(wrapper.size()).chopped(1);
    }
    return text;
}

QVariant storedValue(QByteArrayView text)
{
    const ValueText value = unescapedValue(text);
    if (!value.isList)
        return storedText(value.items.constFirst());
    QStringList items;
    // A text list cannot hold a missing value, so an "@Invalid()" item becomes an empty text.
    for (const QString& item : value.items)
        items.append(storedText(item).toString());
    return items;
}

// Gives what goes before each key of the section: nothing for [General], "General/" for
// [%General], "a/" for [a]. The header must start with '['; if the ']' is missing, the rest of the
// line is the name.
QString sectionPrefix(QByteArrayView header)
{
    const qsizetype close = header.indexOf(']');
    const QByteArrayView name = header.sliced(1, (close < 0 ? header.size() : close) - 1).trimmed();
    if (name.compare("general", Qt::CaseInsensitive) == 0)
        return {};
    if (name.compare("%general", Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(name.sliced(1)) + u'/';
    return unescapedKey(name) + u'/';
}

// ---- writing ------------------------------------------------------------------------

QByteArray escapedKey(const QString& key)
{
    QByteArray result;
    result.reserve(key.size());
    for (const QChar ch : key) {
        const char16_t code = ch.unicode();
        if (code == u'/') {
            result += '\\';
        } else if ((code >= u'a' && code <= u'z') || (code >= u'A' && code <= u'Z') || (code >= u'0' && code <= u'9')
                   || code == u'_' || code == u'-' || code == u'.') {
            result += char(code);
        } else if (code <= 0xFF) {
            // The padding matters because unescapedKey reads exactly two digits here, or four
            // after %U: a tab becomes %09 and U+0142 becomes %U0142.
            result += '%' + QByteArray::number(code, 16).toUpper().rightJustified(2, '0');
        } else {
            result += "%U" + QByteArray::number(code, 16).toUpper().rightJustified(4, '0');
        }
    }
    return result;
}

// One text as a quoted-if-needed INI value, in UTF-8. A hex escape reads every hex digit
// after it, so a hex digit right after one is escaped too.
QByteArray escapedText(const QString& text)
{
    QString result;
    bool needsQuotes = false;
    bool escapeNextHexDigit = false;
    for (const QChar ch : text) {
        const char16_t code = ch.unicode();
        if (code == u';' || code == u',' || code == u'=')
            needsQuotes = true;
        // The flag stays set through a run of hex digits. Character 1 followed by "ab" is written
        // as \x1\x61\x62; as \x1ab it would be read back as the single character 0x1AB.
        if (escapeNextHexDigit && code < 0x80 && hexDigitValue(char(code)) >= 0) {
            result += QStringLiteral("\\x") + QString::number(code, 16);
            continue;
        }
        escapeNextHexDigit = false;
        if (const std::optional<char> escape = escapeCode(code)) {
            result += u'\\';
            result += QLatin1Char(*escape);
        } else if (code <= 0x1F || code == 0x7F) {
            result += QStringLiteral("\\x") + QString::number(code, 16);
            escapeNextHexDigit = true;
        } else {
            result += ch;
        }
    }
    // Without quotes, reading would trim these spaces or treat the separators as syntax. Tabs at
    // the ends need no test, as they have already become \t.
    if (needsQuotes || result.startsWith(u' ') || result.endsWith(u' '))
        return '"' + result.toUtf8() + '"';
    return result.toUtf8();
}

// Doubles a leading '@', so "@home" is stored as "@@home" and storedText cannot take it for one of
// its special forms.
QByteArray storedForm(const QString& text)
{
    return escapedText(text.startsWith(u'@') ? u'@' + text : text);
}

QByteArray valueLine(const QVariant& value)
{
    if (value.userType() != QMetaType::QStringList)
        return value.isValid() ? storedForm(value.toString()) : QByteArray("@Invalid()");
    const QStringList items = value.toStringList();
    // An empty list shares the form of a missing value, so its key is absent after the next
    // reading.
    if (items.isEmpty())
        return "@Invalid()";
    QByteArrayList parts;
    for (const QString& item : items)
        parts.append(storedForm(item));
    // A list of one item has no comma and is read back as a plain text, which
    // QVariant::toStringList() turns into a one-item list again.
    return parts.join(", ");
}

// Damaged text is no failure here: parse leaves out the lines it cannot use and the rest still
// loads.
bool readDevice(QIODevice& device, QSettings::SettingsMap& values)
{
    values = parse(device.readAll());
    return true;
}

bool writeDevice(QIODevice& device, const QSettings::SettingsMap& values)
{
    const QByteArray text = compose(values);
    return device.write(text) == text.size();
}

} // namespace

QSettings::SettingsMap parse(QByteArrayView text)
{
    QSettings::SettingsMap values;
    // Empty until the first section header, so keys above it are treated like those under
    // [General].
    QString prefix;
    LineReader reader(text);
    IniLine line;
    while (reader.next(line)) {
        if (line.text.startsWith('[')) {
            prefix = sectionPrefix(line.text);
            continue;
        }
        if (line.equalsAt < 0)
            continue;
        const QString key = unescapedKey(line.text.first(line.equalsAt).trimmed());
        if (key.isEmpty())
            continue;
        const QVariant value = storedValue(line.text.sliced(line.equalsAt + 1));
        // A missing value is not stored, so the reader of that setting gets its default. When a
        // key is repeated, the last valid value wins.
        if (value.isValid())
            values.insert(prefix + key, value);
    }
    return values;
}

QByteArray compose(const QSettings::SettingsMap& values)
{
    // Sections in the order of their names, the keys outside any section first.
    QMap<QString, QByteArray> sections;
    for (auto entry = values.cbegin(); entry != values.cend(); ++entry) {
        // Only the first slash separates the section: "a/b/c" becomes the key b\c under [a].
        const qsizetype slash = entry.key().indexOf(u'/');
        const QString section = slash < 0 ? QString() : entry.key().first(slash);
        const QString key = slash < 0 ? entry.key() : entry.key().sliced(slash + 1);
        sections[section] += escapedKey(key) + '=' + valueLine(entry.value()) + '\n';
    }
    QByteArray text;
    for (auto section = sections.cbegin(); section != sections.cend(); ++section) {
        if (!text.isEmpty())
            text += '\n';
        // A real section called General gets a leading '%' to keep it apart from the keys without
        // a section; sectionPrefix removes it again.
        const QByteArray name = section.key().isEmpty() ? QByteArrayLiteral("General")
                                : section.key().compare(GeneralSection, Qt::CaseInsensitive) == 0
                                    ? '%' + section.key().toLatin1()
                                    : escapedKey(section.key());
        text += '[' + name + "]\n" + section.value();
    }
    return text;
}

QSettings::Format format()
{
    // The static registers the format at the first call only. QSettings has a limited number of
    // custom formats, and each registration uses one up.
    static const QSettings::Format registered =
        QSettings::registerFormat(QStringLiteral("conf"), readDevice, writeDevice, Qt::CaseSensitive);
    return registered;
}

} // namespace lumivane::IniSettingsText
