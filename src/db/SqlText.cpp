#include "db/SqlText.h"

namespace lumivane {

SqlText& SqlText::add(const QString& line, const QVariantList& values)
{
    m_lines.append(line);
    for (const QVariant& value : values)
        bind(value);
    return *this;
}

SqlText& SqlText::addInList(const QString& lineStart, const QVariantList& values, const QString& item)
{
    if (values.isEmpty())
        return add(lineStart + QStringLiteral(" (null)"));
    QStringList items;
    items.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i)
        items << item;
    return add(lineStart + QStringLiteral(" (") + items.join(QStringLiteral(", ")) + QLatin1Char(')'), values);
}

QString SqlText::integerList(const QList<qint64>& values)
{
    QStringList numbers;
    numbers.reserve(values.size());
    for (const qint64 value : values)
        numbers << QString::number(value);
    return numbers.join(QStringLiteral(", "));
}

void SqlText::clear()
{
    m_lines.clear();
    m_values.clear();
}

void SqlText::bind(const QVariant& value)
{
    // Neither engine keeps a NUL in a text: PostgreSQL refuses the statement, SQLite would
    // compare a text that equals nothing typed. It is left out.
    if (value.typeId() == QMetaType::QString) {
        QString text = value.toString();
        if (text.contains(QChar(0))) {
            text.remove(QChar(0));
            m_values << text;
            return;
        }
    }
    m_values << value;
}

} // namespace lumivane
