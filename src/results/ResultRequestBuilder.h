#pragma once

#include <QString>

namespace lumivane {

class OperatorMessages;
struct ResultSelection;

// Writes the result request of a selection, from field 3 on (the results window puts the
// unit ID and the title in front). An age group whose birthdays cannot be worked out is told
// to the operator and left out; the request is still built.
class ResultRequestBuilder {
public:
    explicit ResultRequestBuilder(OperatorMessages& messages);

    QString buildEventRequest(const ResultSelection& selection);
    QString buildTeamRequest(const ResultSelection& selection);

private:
    // Fields 10 and 11 of an individual request (7 and 8 of a team request).
    void addBirthdays(const ResultSelection& selection, QString& latest, QString& earliest);

    OperatorMessages& m_messages;
};

} // namespace lumivane
