// Result requests: text that is queued, stored, copied and edited, read field by field into
// the values a ranking uses. Whatever the text, reading ends with values or with
// ResultRequestError; the lists it hands on are written anew and must have their shape.
#include "results/RequestReader.h"
#include "results/RequestText.h"
#include "results/ResultRequestError.h"
#include "results/ResultRequests.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cstddef>
#include <cstdint>

using namespace lumivane;

namespace {

// Popping a comma list item by item ends, and the items put back together are the list
// (less one comma at its end).
void popEveryItem(const QString& original)
{
    QString list = original;
    QStringList items;
    QString item;
    while (popListItem(list, item)) {
        if (items.size() > original.size())
            __builtin_trap(); // more items than characters: popping does not shorten the list
        items << item;
    }
    const QString joined = items.join(QLatin1Char(','));
    if (!list.isEmpty() || (joined != original && joined + QLatin1Char(',') != original))
        __builtin_trap();
}

// A well-formed request is its fields, each in brackets, and nothing else.
void rebuildFromFields(const QString& request)
{
    if (!isWellFormedRequest(request))
        return;
    const qsizetype fields = request.count(QLatin1Char('['));
    QString rebuilt;
    for (int k = 1; k <= fields; ++k)
        rebuilt += QLatin1Char('[') + requestField(request, k) + QLatin1Char(']');
    if (rebuilt != request || !requestField(request, int(fields) + 1).isEmpty())
        __builtin_trap();
}

bool isNumberList(const QString& list)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+$"));
    if (list.isEmpty())
        return true;
    const QStringList items = list.split(QLatin1Char(','));
    return std::all_of(items.begin(), items.end(), [](const QString& item) { return number.match(item).hasMatch(); });
}

// 'a','b''c': every item quoted, quotes inside doubled, no NUL.
bool isLiteralList(const QString& list)
{
    qsizetype i = 0;
    while (i < list.size()) {
        if (list.at(i++) != QLatin1Char('\''))
            return false;
        for (;;) {
            if (i >= list.size() || list.at(i) == QChar(0))
                return false;
            if (list.at(i++) != QLatin1Char('\''))
                continue;
            if (i < list.size() && list.at(i) == QLatin1Char('\'')) {
                ++i;
                continue;
            }
            break;
        }
        if (i < list.size() && (list.at(i++) != QLatin1Char(',') || i == list.size()))
            return false;
    }
    return true;
}

// The lists a reader writes anew are numbers or quoted literals only.
void readListsOfEveryField(const QString& request)
{
    const RequestReader reader(request);
    const int fields = int(request.count(QLatin1Char('[')));
    for (int field = 1; field <= fields; ++field) {
        try {
            if (!isNumberList(reader.numberList(field, QStringLiteral("numbers"))))
                __builtin_trap();
        } catch (const ResultRequestError&) {
        }
        try {
            if (!isLiteralList(reader.textList(field, QStringLiteral("texts"))))
                __builtin_trap();
        } catch (const ResultRequestError&) {
        }
        try {
            reader.dateList(field, QStringLiteral("dates"));
        } catch (const ResultRequestError&) {
        }
        try {
            reader.decimal(field, QStringLiteral("decimal"));
        } catch (const ResultRequestError&) {
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    popEveryItem(text);
    rebuildFromFields(text);
    try {
        readListsOfEveryField(text);
        if (resultKind(text) == ResultKind::Events)
            readEventRequest(text);
        else
            readTeamRequest(text);
    } catch (const ResultRequestError&) {
    }
    return 0;
}
