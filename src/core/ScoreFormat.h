#pragma once

#include <QString>

namespace lumivane {

// Scores as the scoring system writes them: three decimals, at least one integer digit
// ("9.500", "105.500", "0.000").
QString formatScore(double value);

// A score rounded to three decimals by writing it as above and reading it back, so that
// scores equal at three decimals compare exactly equal. Applied after every addition
// wherever scores are summed, compared or ranked.
double roundScore(double value);

} // namespace lumivane
