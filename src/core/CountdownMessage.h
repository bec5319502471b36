#pragma once

#include <QString>
#include <QStringList>

// The countdown's scoreboard messages: their default lines, the 12 x 32 grid the operator
// composes them on, and the remaining time as the scoreboards show it.
namespace lumivane {

constexpr int MessageLines = 12;
constexpr int MessageCharsPerLine = 32;

// The countdown message the window opens with; the scoreboard shows the time in its box.
QStringList defaultCountdownLines();
// The restart message the window opens with.
QStringList defaultRestartLines();
// Two ruler lines over the message columns: the tens, then the units.
QStringList messageColumnRuler();
// The line numbers beside the message lines, right-aligned in two characters.
QStringList messageLineNumbers();
// The lines of a message as the operator left it: a final line break starts no line.
QStringList messageLines(const QString& text);
// Minutes and seconds with at least two digits each: "05:09", "120:00".
QString remainingTimeText(qint64 minutes, qint64 seconds);

} // namespace lumivane
