/*
 * Turns XmlRpcValue trees into complete XML-RPC documents as UTF-8 bytes. Each public function
 * builds its own MessageWriter, opens the root element, lets params() or value() write the
 * content, closes what it opened and calls finish(). value() recurses into arrays and structs,
 * while strings, member names and the method name go through text(), which cleans them. Elements
 * are opened and closed by hand, so a writeStartElement needs its writeEndElement in the same
 * function.
 */
#include "units/XmlRpcWriter.h"

#include <QLocale>
#include <QXmlStreamWriter>
#include <cmath>

namespace lumivane {

namespace {

// Surrogates, U+FFFE and U+FFFF fall in the gaps between the ranges; below 0x20 only tab, line
// feed and carriage return pass.
bool allowedInXml(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

// Text that is already fine is returned as it came, without a rebuild. Otherwise each forbidden
// code point becomes one U+FFFD: "a", U+0001, "b" turns into "a", U+FFFD, "b".
QString xmlSafe(const QString& text)
{
    bool clean = true;
    for (const QChar c : text) {
        // One surrogate half cannot show whether its pair is valid, so such text takes the slow
        // path, where a proper pair is judged as one code point and kept.
        if (c.isSurrogate() || !allowedInXml(c.unicode())) {
            clean = false;
            break;
        }
    }
    if (clean)
        return text;
    QString safe;
    safe.reserve(text.size());
    const QList<uint> codePoints = text.toUcs4(); // a lone surrogate comes back as U+FFFD
    for (const uint c : codePoints) {
        if (allowedInXml(c))
            safe.append(QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1));
        else
            safe.append(QChar(QChar::ReplacementCharacter));
    }
    return safe;
}

QString numberText(double number)
{
    // The shortest form still reads back as the same double, so 9.85 is sent as "9.85" and not
    // with a tail of digits.
    return std::isfinite(number) ? QString::number(number, 'g', QLocale::FloatingPointShortest) : QStringLiteral("0");
}

class MessageWriter {
public:
    // Written as text and encoded once at the end: much faster than through a device.
    MessageWriter() : m_writer(&m_text) { m_writer.writeStartDocument(); }

    QByteArray finish()
    {
        m_writer.writeEndDocument();
        return m_text.toUtf8();
    }

    QXmlStreamWriter& xml() { return m_writer; }

    // A pointer and a count serve both one value and a whole vector. With a count of 0 the pointer
    // is never read and an empty params element is written.
    void params(const XmlRpcValue* values, std::size_t count)
    {
        m_writer.writeStartElement(QStringLiteral("params"));
        for (std::size_t i = 0; i < count; ++i) {
            m_writer.writeStartElement(QStringLiteral("param"));
            value(values[i]);
            m_writer.writeEndElement();
        }
        m_writer.writeEndElement();
    }

    void value(const XmlRpcValue& item)
    {
        m_writer.writeStartElement(QStringLiteral("value"));
        switch (item.kind()) {
        case XmlRpcValue::Kind::String:
            text(QStringLiteral("string"), item.text());
            break;
        case XmlRpcValue::Kind::Int:
            m_writer.writeTextElement(QStringLiteral("int"), QString::number(item.toInt()));
            break;
        case XmlRpcValue::Kind::Double:
            m_writer.writeTextElement(QStringLiteral("double"), numberText(item.toDouble()));
            break;
        case XmlRpcValue::Kind::Boolean:
            m_writer.writeTextElement(QStringLiteral("boolean"),
                                      item.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
            break;
        case XmlRpcValue::Kind::Array:
            m_writer.writeStartElement(QStringLiteral("array"));
            m_writer.writeStartElement(QStringLiteral("data"));
            for (const XmlRpcValue& element : item.items())
                value(element);
            m_writer.writeEndElement();
            m_writer.writeEndElement();
            break;
        case XmlRpcValue::Kind::Struct:
            m_writer.writeStartElement(QStringLiteral("struct"));
            // One index serves both lists, as names() runs parallel to items().
            for (std::size_t i = 0; i < item.items().size(); ++i) {
                m_writer.writeStartElement(QStringLiteral("member"));
                text(QStringLiteral("name"), item.names()[i]);
                value(item.items()[i]);
                m_writer.writeEndElement();
            }
            m_writer.writeEndElement();
            break;
        }
        m_writer.writeEndElement();
    }

    // A text element whose carriage returns survive: a parser turns a literal one into a
    // line feed, so it travels as a character reference.
    void text(const QString& element, const QString& value)
    {
        m_writer.writeStartElement(element);
        const QString safe = xmlSafe(value);
        qsizetype start = 0;
        // For "a\rb" the loop finds 1, writes "a" and the reference, and sets start to 2; the "b"
        // is written after the loop. Text without a carriage return skips the loop.
        for (qsizetype cr = safe.indexOf(QLatin1Char('\r')); cr >= 0; cr = safe.indexOf(QLatin1Char('\r'), start)) {
            m_writer.writeCharacters(safe.mid(start, cr - start));
            m_writer.writeEntityReference(QStringLiteral("#13"));
            start = cr + 1;
        }
        m_writer.writeCharacters(safe.mid(start));
        m_writer.writeEndElement();
    }

private:
    // Declared before m_writer, which writes into it: it must be built first and destroyed last.
    QString m_text;
    QXmlStreamWriter m_writer;
};

} // namespace

QByteArray XmlRpcWriter::response(const XmlRpcValue& result)
{
    MessageWriter message;
    message.xml().writeStartElement(QStringLiteral("methodResponse"));
    message.params(&result, 1);
    message.xml().writeEndElement();
    return message.finish();
}

QByteArray XmlRpcWriter::fault(int code, const QString& text)
{
    MessageWriter message;
    message.xml().writeStartElement(QStringLiteral("methodResponse"));
    message.xml().writeStartElement(QStringLiteral("fault"));
    XmlRpcValue details = XmlRpcValue::record();
    details.add(QStringLiteral("faultCode"), code);
    details.add(QStringLiteral("faultString"), text);
    // A fault holds its struct directly, without the params and param elements of a normal
    // response.
    message.value(details);
    message.xml().writeEndElement();
    message.xml().writeEndElement();
    return message.finish();
}

QByteArray XmlRpcWriter::call(const QString& methodName, const std::vector<XmlRpcValue>& params)
{
    MessageWriter message;
    message.xml().writeStartElement(QStringLiteral("methodCall"));
    message.text(QStringLiteral("methodName"), methodName);
    message.params(params.data(), params.size());
    message.xml().writeEndElement();
    return message.finish();
}

} // namespace lumivane
