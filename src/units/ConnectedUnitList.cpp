/*
 * Keeps two records of the connected units: the lines, found by address, and the callers, found by
 * connection number. Changes to the lines are made first and signalled afterwards with the line's
 * index or text, so a mirror that applies the signals in order keeps the same numbering. Changes
 * to the callers are silent and show only in everyUnitIds().
 */
#include "units/ConnectedUnitList.h"

namespace lumivane {

namespace {

// Long enough for an IPv6 address and any sensible unit ID.
constexpr int MaxDisplayLength = 100;

} // namespace

void ConnectedUnitList::addConnection(const QString& address)
{
    m_lines.push_back(Line{address, address + QLatin1Char(':')});
    Q_EMIT lineAdded(displayLine(count() - 1));
}

void ConnectedUnitList::removeConnection(const QString& address)
{
    const int index = firstLineOf(address);
    if (index < 0)
        return;
    m_lines.erase(m_lines.begin() + index);
    Q_EMIT lineRemoved(index);
}

void ConnectedUnitList::setConnectionUnit(const QString& address, const QString& unitId)
{
    const int index = firstLineOf(address);
    if (index < 0)
        return;
    QString text = address + QStringLiteral(":  ") + unitId;
    // A unit polls under the same ID every time: the list is left alone.
    if (m_lines[std::size_t(index)].text == text)
        return;
    m_lines[std::size_t(index)].text = std::move(text);
    Q_EMIT lineChanged(index, displayLine(index));
}

void ConnectedUnitList::setCaller(quint64 connection, const QString& unitId)
{
    m_callers[connection] = unitId;
}

void ConnectedUnitList::removeCaller(quint64 connection)
{
    m_callers.erase(connection);
}

QString ConnectedUnitList::displayLine(int index) const
{
    QString text = line(index);
    for (QChar& c : text) {
        // Half of a surrogate pair does not count as printable by itself; without the exception,
        // characters outside the basic plane would be replaced.
        if (!c.isPrint() && !c.isSurrogate())
            c = QChar(QChar::ReplacementCharacter);
    }
    // The ellipsis counts towards the limit: 120 characters become 99 and the ellipsis.
    if (text.size() > MaxDisplayLength)
        text = text.left(MaxDisplayLength - 1) + QChar(0x2026);
    return text;
}

QString ConnectedUnitList::unitIdOf(int index) const
{
    const Line& entry = m_lines.at(std::size_t(index));
    // Skips the address and its colon; trimming removes the two spaces. "host:  Wall" gives
    // "Wall".
    return entry.text.mid(entry.address.size() + 1, MaxUnitIdLength).trimmed();
}

QStringList ConnectedUnitList::unitIds() const
{
    QStringList ids;
    ids.reserve(count());
    for (int i = 0; i < count(); ++i)
        ids.append(unitIdOf(i));
    return ids;
}

QStringList ConnectedUnitList::everyUnitIds() const
{
    QStringList ids = unitIds();
    for (const auto& [connection, unitId] : m_callers) {
        // The list grows as it is searched, so two connections calling with one ID add it once.
        if (!ids.contains(unitId))
            ids.append(unitId);
    }
    return ids;
}

int ConnectedUnitList::firstLineOf(const QString& address) const
{
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].address == address)
            return int(i);
    }
    return -1;
}

} // namespace lumivane
