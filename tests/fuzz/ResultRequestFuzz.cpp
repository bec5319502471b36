// Result requests: text that is queued, stored, copied and edited, read field by field into
// the values a ranking uses. Whatever the text, reading ends with values or with
// ResultRequestError; a text list read and written again reads back as the same values.
#include "results/RequestReader.h"
#include "results/RequestText.h"
#include "results/ResultRequestError.h"
#include "results/ResultRequests.h"

#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <optional>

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

// A text list as a request keeps it reads back as the values it was written from (less
// their NUL characters, which a request does not keep).
void writeAndReadAgain(const QStringList& values)
{
    QStringList kept = values;
    for (QString& value : kept)
        value.remove(QChar(0));
    try {
        const RequestReader written(QLatin1Char('[') + quotedList(values) + QLatin1Char(']'));
        if (written.textList(1, QStringLiteral("texts")) != kept)
            __builtin_trap();
    } catch (const ResultRequestError&) {
        __builtin_trap(); // what was written cannot be read
    }
}

// Every field read as each kind of list.
void readListsOfEveryField(const QString& request)
{
    const RequestReader reader(request);
    const int fields = int(request.count(QLatin1Char('[')));
    for (int field = 1; field <= fields; ++field) {
        try {
            reader.numberList(field, QStringLiteral("numbers"));
        } catch (const ResultRequestError&) {
        }
        std::optional<QStringList> texts;
        try {
            texts = reader.textList(field, QStringLiteral("texts"));
        } catch (const ResultRequestError&) {
        }
        if (texts)
            writeAndReadAgain(*texts);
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
