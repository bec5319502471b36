/*
 * Turns a tree of XML-RPC values into compact JSON on a single line. Arrays and structs are
 * handled by recursion, and both text values and member names pass through the same escaping, so a
 * line break inside a text cannot split the record.
 */
#include "RecordPrinter.h"

#include <QLocale>
#include <cmath>

namespace lumivane {

namespace {

QString quoted(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

} // namespace

QString RecordPrinter::json(const XmlRpcValue& value)
{
    switch (value.kind()) {
    case XmlRpcValue::Kind::String:
        return quoted(value.text());
    case XmlRpcValue::Kind::Int:
        return QString::number(value.toInt());
    case XmlRpcValue::Kind::Double:
        // JSON has no notation for infinity or NaN, so these become null. Other numbers get the
        // fewest digits that still read back as the same value.
        return std::isfinite(value.toDouble()) ? QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest)
                                               : QStringLiteral("null");
    case XmlRpcValue::Kind::Boolean:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case XmlRpcValue::Kind::Array: {
        QStringList items;
        for (const XmlRpcValue& item : value.items())
            items.append(json(item));
        return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    case XmlRpcValue::Kind::Struct: {
        QStringList members;
        // names() and items() run in parallel: the name at an index belongs to the value at that
        // index.
        for (std::size_t i = 0; i < value.items().size(); ++i)
            members.append(quoted(value.names()[i]) + QLatin1Char(':') + json(value.items()[i]));
        return QLatin1Char('{') + members.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    }
    return QStringLiteral("null");
}

} // namespace lumivane
