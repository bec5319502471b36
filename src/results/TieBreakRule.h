#pragma once

#include <QString>

namespace lumivane {

class Database;

// How places follow from the ranked order: the host's tie-break code (Host.TieBreak).
enum class TieBreakRule {
    SharedSkipping,  // "1": equal scores share a place, the places after them are skipped
    OwnPlaces,       // "3": every gymnast or team its own place, in the ranked order
    UnbrokenShared,  // "4": only ties the keys left unbroken share a place; places are skipped
    SharedFollowing, // any other code: equal scores share a place, the next place follows
};

TieBreakRule tieBreakRule(const QString& code);

// The code of the first Host row, read now so that a changed code takes effect at once; the
// "any other" rule when Host has no row.
TieBreakRule readTieBreakRule(Database& meet);

} // namespace lumivane
