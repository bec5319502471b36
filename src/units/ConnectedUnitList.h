#pragma once

#include <QObject>
#include <QStringList>
#include <map>
#include <vector>

namespace lumivane {

// The lines of the connected-units list: one per open display-unit connection, "address:"
// and, once the unit has called "check", "address:  unitID". The window only mirrors it.
//
// A "check" names its unit on the first line of its address, so of two units on one PC
// (two browser units, a PC driving two screens) the lines may show one. The unit ID each
// connection calls with is kept besides, so that a command for every unit reaches each.
class ConnectedUnitList : public QObject {
    Q_OBJECT
public:
    // Longest unit ID a line yields.
    static constexpr int MaxUnitIdLength = 99;

    using QObject::QObject;

    // Appends a line for the address, also when one exists already.
    void addConnection(const QString& address);
    // Removes the first line of the address; none, nothing happens.
    void removeConnection(const QString& address);
    // Rewrites the first line of the address with the unit ID; none, nothing happens.
    void setConnectionUnit(const QString& address, const QString& unitId);
    // The connection calls "check" with this (non-empty) unit ID, until it closes.
    void setCaller(quint64 connection, const QString& unitId);
    void removeCaller(quint64 connection);

    int count() const { return int(m_lines.size()); }
    QString line(int index) const { return m_lines.at(std::size_t(index)).text; }
    // The line as a list box may show it: unprintable characters replaced, overlong IDs cut.
    QString displayLine(int index) const;
    // The text after the address's colon, at most 99 characters, trimmed; empty before the
    // unit's first "check".
    QString unitIdOf(int index) const;
    // unitIdOf() for every line, in order.
    QStringList unitIds() const;
    // Whom a command for every unit goes to: unitIds(), then each unit ID an open
    // connection calls with that no line shows.
    QStringList everyUnitIds() const;

Q_SIGNALS:
    void lineAdded(const QString& displayText);
    void lineRemoved(int index);
    void lineChanged(int index, const QString& displayText);

private:
    struct Line {
        QString address;
        QString text;
    };

    int firstLineOf(const QString& address) const;

    std::vector<Line> m_lines;
    std::map<quint64, QString> m_callers; // connection -> unit ID
};

} // namespace lumivane
