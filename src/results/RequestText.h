#pragma once

#include <QString>
#include <QStringList>

// Reading a result request: one line of bracketed fields, "[unit][title][kind]...", that
// keeps every selection of a queued result screen. Stored requests outlive the window that
// wrote them, so the field numbering and this reading must never change.
namespace lumivane {

// Field k (counted from 1): the text after the k-th "[" up to the next "]" (or the end of
// the text when no "]" follows); empty when the request has fewer than k "[".
QString requestField(const QString& request, int k);

// Takes the first item off the front of a comma list: the text up to the first "," (or the
// whole list when there is none), removed from the list together with that comma. False,
// with the list untouched, when the list is empty; so "a,b," yields "a" and "b" only.
bool popListItem(QString& list, QString& item);

// Whether the request is made only of "[...]" fields with nothing between them and no
// bracket inside a field. A request that is not cannot be read field by field.
bool isWellFormedRequest(const QString& request);

// A list of texts as a request keeps it: each in single quotes with inner quotes doubled,
// separated by commas ("'5','A''B'"). NUL characters are left out.
QString quotedList(const QStringList& values);

// A whole request line: the unit ID and the title in front of a body that starts at field
// 3. Brackets in the title would shift every later field, so they are left out.
QString requestLine(const QString& unitId, const QString& title, const QString& body);

} // namespace lumivane
