#pragma once

#include <QString>

namespace lumivane {

class Database;
struct EventGroupRow;
struct LiveScoreState;
struct NcaaEventScreen;

// The NCAA event screen of one event of generator 1: the team now on the event, its first
// six gymnasts in running order with their scores, its event score (the best NCAAScores of
// those six) and its team score (the event score plus, for every other event, the best
// NCAAScores of all its gymnasts flagged there). Read afresh from the meet database.
class NcaaEventScreenBuilder {
public:
    static constexpr int LineUp = 6;

    NcaaEventScreenBuilder(Database& db, LiveScoreState& liveScores);

    // Fills the screen for `event` (1 to 6) of the event group in the meet; the event's
    // line-up count is kept in the team bookkeeping. Database errors propagate.
    void build(int meetId, const EventGroupRow& group, int event, NcaaEventScreen& screen);

    // A score as the screen sends it: three decimals, right-aligned in `width` characters
    // and cut to them.
    static QString screenScore(double score, int width);

private:
    // The team score: the event score plus the best scores of every other event of the
    // team's gymnasts flagged there.
    double addOtherEvents(double teamScore, int meetId, const EventGroupRow& group, int gymId, int event);

    Database& m_db;
    LiveScoreState& m_liveScores;
};

} // namespace lumivane
