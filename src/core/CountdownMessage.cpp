/*
 * Supplies the texts and helpers for composing countdown messages: default lines, a column ruler
 * and line numbers for the grid, the split of edited text into lines, and the remaining time as
 * text. The functions keep no state.
 */
#include "core/CountdownMessage.h"

namespace lumivane {

QStringList defaultCountdownLines()
{
    return {QString(),
            QString(),
            QString(),
            QString(),
            QStringLiteral("         Time Remaining"),
            QString(),
            QStringLiteral("             -------"),
            QStringLiteral("            | MM:SS |"),
            QStringLiteral("             -------")};
}

QStringList defaultRestartLines()
{
    return {QString(),
            QString(),
            QString(),
            QString(),
            QStringLiteral("        Please rotate to"),
            QString(),
            QStringLiteral("        your next event")};
}

QStringList messageColumnRuler()
{
    QString tens;
    // 32 columns hold three full tens, so this line is 30 characters long, with 1, 2 and 3
    // standing over columns 10, 20 and 30.
    for (int ten = 1; ten <= MessageCharsPerLine / 10; ++ten)
        tens += QString(9, QLatin1Char(' ')) + QString::number(ten % 10);
    QString units;
    for (int column = 1; column <= MessageCharsPerLine; ++column)
        units += QString::number(column % 10);
    return {tens, units};
}

QStringList messageLineNumbers()
{
    QStringList numbers;
    for (int line = 1; line <= MessageLines; ++line)
        numbers << QStringLiteral("%1").arg(line, 2);
    return numbers;
}

QStringList messageLines(const QString& text)
{
    // Splitting an empty text would give one empty line instead of none.
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    // "A\n\n" splits into "A", "" and ""; only the last is dropped, so the blank line the operator
    // typed stays.
    if (text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    return lines;
}

QString remainingTimeText(qint64 minutes, qint64 seconds)
{
    return QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(seconds, 2, 10, QLatin1Char('0'));
}

} // namespace lumivane
