#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace lumivane {

// An SQL statement built one line at a time, one condition per line, with the values it
// compares. Values are bound: each `?` of the text takes the next value, and the database
// reads it as a value, so no value can change what the statement does. The text holds
// names and expressions of the dialect and the statement's own constants; integers are
// written out only where the program made the list itself (integerList).
class SqlText {
public:
    SqlText() = default;
    SqlText(std::initializer_list<QString> lines) : m_lines(lines) {}

    // A line whose `?` take `values`, in order.
    SqlText& add(const QString& line, const QVariantList& values = {});
    SqlText& operator<<(const QString& line) { return add(line); }

    // `lineStart` followed by a list with one `item` per value, each `?` of it taking that
    // value: addIn("and Session in", sessions) adds "and Session in (?, ?)", and an item
    // "lower(?)" compares each value in lower case. An empty list is written "(null)", which
    // no value equals.
    template <typename Value>
    SqlText& addIn(const QString& lineStart, const QList<Value>& values, const QString& item = QStringLiteral("?"))
    {
        QVariantList bound;
        bound.reserve(values.size());
        for (const Value& value : values)
            bound << QVariant::fromValue(value);
        return addInList(lineStart, bound, item);
    }

    // Integers written out as "1, 2, 3", for lists the program made itself (queue keys it
    // read, ranges it keeps), which would otherwise take a placeholder per item. A list read
    // from anywhere else is bound with addIn.
    static QString integerList(const QList<qint64>& values);

    void clear();
    bool isEmpty() const { return m_lines.isEmpty(); }
    const QStringList& lines() const { return m_lines; }
    QString text() const { return m_lines.join(QLatin1Char('\n')); }
    const QVariantList& values() const { return m_values; }

private:
    SqlText& addInList(const QString& lineStart, const QVariantList& values, const QString& item);
    void bind(const QVariant& value);

    QStringList m_lines;
    QVariantList m_values;
};

} // namespace lumivane
