#pragma once

#include "tiebreak/IndividualRankingRequest.h"
#include "tiebreak/TeamRankingRequest.h"

#include <QList>
#include <QString>

// A result request read into the values the computations use, every field checked.
namespace lumivane {

enum class ResultKind { Events, Team };

// One meet of a combined result and its weight as written in the request ("1.00").
struct WeightedMeet {
    int meetId = 0;
    QString weight;
};

// An individual request: meet 1's ranking, and the meets to combine when there are several.
struct EventResultRequest {
    IndividualRankingRequest ranking;
    QList<WeightedMeet> meets; // meet 1 first; weights are read only when meets are combined
    int places = 0;            // places to show; 0 or less shows all
    bool faCannotPlace = false;
    bool internationalStyle = false;

    bool combined() const { return meets.size() > 1; }
};

// A team request.
struct TeamResultRequest {
    TeamRankingRequest ranking;
    int places = 0;
    bool internationalStyle = false;
};

// The kind of a request (field 3): "Events" or "Team". Anything else, or a request that is
// not made of bracketed fields, throws ResultRequestError.
ResultKind resultKind(const QString& request);

// Read field by field; a field that is not what it must be throws ResultRequestError naming
// it. Only the fields the computation uses are read: the weights of a single-meet request,
// for example, are not.
EventResultRequest readEventRequest(const QString& request);
TeamResultRequest readTeamRequest(const QString& request);

} // namespace lumivane
