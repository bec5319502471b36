#pragma once

#include <QList>
#include <QString>

// Marks equal neighbours in a ranked list, for individuals and teams alike.
namespace lumivane {

// " " for status 0 (no tie), "T" for 1, -1 and -3 (the keys separated the tie), "*" for 2,
// -2 and 3 (the keys left it unseparated).
QString tieMark(int status);

// Walks a ranked list once and gives every record its Status and Mark. samePrimary(a, b)
// tells whether two neighbours share the ranked score, sameKeys(a, b) whether all their tie
// keys are equal as well. Status 1: separated tie with the next record; 2: unbroken tie with
// the next; 3: unbroken with the previous and separated from the next; -1, -2, -3: the tie
// with the previous record as the previous record's 1, 2 or 3 saw it. The placing rules read
// these codes, so they must not change.
template <typename Record, typename SamePrimary, typename SameKeys>
void markTies(QList<Record>& ranked, SamePrimary samePrimary, SameKeys sameKeys)
{
    int status = 0;
    for (qsizetype i = 0; i < ranked.size(); ++i) {
        status = status > 0 ? -status : 0;
        if (i + 1 < ranked.size() && samePrimary(ranked.at(i), ranked.at(i + 1))) {
            status = status == -2 ? 3 : 1;
            if (sameKeys(ranked.at(i), ranked.at(i + 1)))
                status = 2;
        }
        ranked[i].Status = status;
        ranked[i].Mark = tieMark(status);
    }
}

} // namespace lumivane
