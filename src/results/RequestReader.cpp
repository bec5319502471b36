/*
 * Turns the text fields of a result request into checked values. The constructor checks the
 * bracket structure once, and the readers rely on that when they fetch a field with text() and
 * parse it. The readers that take a field name report a bad value through refuse(), which throws,
 * so they return complete results or nothing. text() and flag() accept whatever the field holds.
 */
#include "results/RequestReader.h"

#include "results/RequestText.h"
#include "results/ResultRequestError.h"

#include <QRegularExpression>

namespace lumivane {

namespace {

bool isWholeNumber(const QString& text, int& value)
{
    static const QRegularExpression digits(QStringLiteral("^-?[0-9]+$"));
    // The pattern comes first because toInt() alone would also take a plus sign or blanks around
    // the number. toInt() then catches the range: "3000000000" matches the pattern but does not
    // fit an int.
    if (!digits.match(text).hasMatch())
        return false;
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

// The values of a list of single-quoted literals; false when the text is not one. Blanks
// around an item and one comma at the end are allowed, as an edited request may have them.
bool quotedValues(const QString& list, QStringList& values)
{
    // i is the next unread character. For '5','A''B', the loop adds 5, then A'B, steps over the
    // last comma and ends with success. An empty text succeeds with no values; after a failure,
    // values may already hold the items read so far.
    qsizetype i = 0;
    const qsizetype size = list.size();
    const auto skipBlanks = [&] {
        while (i < size && list.at(i).isSpace())
            ++i;
    };
    skipBlanks();
    while (i < size) {
        if (list.at(i) != QLatin1Char('\''))
            return false;
        QString value;
        ++i;
        for (;;) {
            if (i >= size)
                return false; // the literal is not closed
            if (list.at(i) == QLatin1Char('\'')) {
                // Two quotes in a row stand for one quote inside the value; a single one closes
                // the literal. The bounds check comes first because the closing quote may be the
                // last character.
                if (i + 1 < size && list.at(i + 1) == QLatin1Char('\'')) {
                    value += QLatin1Char('\'');
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            value += list.at(i++);
        }
        values << value;
        skipBlanks();
        if (i == size)
            break;
        if (list.at(i) != QLatin1Char(','))
            return false;
        ++i;
        skipBlanks();
    }
    return true;
}

} // namespace

RequestReader::RequestReader(const QString& request) : m_request(request)
{
    // An empty request passes this check, and its fields then all read as empty text.
    if (!isWellFormedRequest(request))
        throw ResultRequestError(
            QStringLiteral("The result request is not a line of [bracketed] fields: \"%1\"").arg(request.left(200)));
}

QString RequestReader::text(int field) const
{
    return requestField(m_request, field);
}

bool RequestReader::flag(int field) const
{
    // A missing field, an empty one or "true" counts as not set, without an error.
    return text(field) == QLatin1String("1");
}

int RequestReader::number(int field, const QString& name) const
{
    const QString value = text(field);
    int number = 0;
    // A missing field reads as empty text and is refused here too, so there is no silent default
    // of 0.
    if (!isWholeNumber(value, number))
        refuse(field, name, QStringLiteral("is not a whole number"));
    return number;
}

QString RequestReader::decimal(int field, const QString& name) const
{
    // Digits are required on both sides of a point: "1.00" and "-2" pass, "1." and ".5" do not.
    // Returning the text keeps the written decimals free of floating-point rounding.
    static const QRegularExpression decimalNumber(QStringLiteral("^-?[0-9]{1,9}(\\.[0-9]{1,9})?$"));
    const QString value = text(field);
    if (!decimalNumber.match(value).hasMatch())
        refuse(field, name, QStringLiteral("is not a decimal number"));
    return value;
}

QList<int> RequestReader::numberList(int field, const QString& name) const
{
    QString list = text(field);
    QList<int> numbers;
    QString item;
    // popListItem() eats the local copy from the front. "1,2," gives 1 and 2, but the empty item
    // in "1,,2" is refused.
    while (popListItem(list, item)) {
        int number = 0;
        if (!isWholeNumber(item.trimmed(), number))
            refuse(field, name, QStringLiteral("is not a list of whole numbers"));
        numbers << number;
    }
    return numbers;
}

QStringList RequestReader::textList(int field, const QString& name) const
{
    QStringList values;
    if (!quotedValues(text(field), values))
        refuse(field, name, QStringLiteral("is not a list of quoted values such as '5','6'"));
    return values;
}

QList<QDate> RequestReader::dateList(int field, const QString& name) const
{
    QString list = text(field);
    QList<QDate> dates;
    QString item;
    while (popListItem(list, item)) {
        const QDate date = QDate::fromString(item.trimmed(), QStringLiteral("yyyy-MM-dd"));
        // Days that do not exist, such as 2023-02-30, are invalid as well as text of another form.
        if (!date.isValid())
            refuse(field, name, QStringLiteral("is not a list of yyyy-mm-dd dates"));
        dates << date;
    }
    return dates;
}

void RequestReader::refuse(int field, const QString& name, const QString& what) const
{
    // The last three texts go into one arg() call, which replaces them in a single pass, so a "%3"
    // inside the field's text is not taken for a placeholder.
    throw ResultRequestError(
        QStringLiteral("Result request field %1 (%2) %3: \"%4\"").arg(field).arg(name, what, text(field).left(100)));
}

} // namespace lumivane
