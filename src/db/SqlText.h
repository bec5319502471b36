#pragma once

#include <QString>
#include <QStringList>

namespace lumivane {

// An SQL statement built one line at a time, one condition per line.
class SqlText {
public:
    SqlText() = default;
    SqlText(std::initializer_list<QString> lines) : m_lines(lines) {}

    SqlText& add(const QString& line)
    {
        m_lines.append(line);
        return *this;
    }
    SqlText& operator<<(const QString& line) { return add(line); }

    void clear() { m_lines.clear(); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    const QStringList& lines() const { return m_lines; }
    QString text() const { return m_lines.join(QLatin1Char('\n')); }

private:
    QStringList m_lines;
};

} // namespace lumivane
