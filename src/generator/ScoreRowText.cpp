/*
 * Builds an event row's three texts from plain numbers; a longer formatted score loses its tail.
 */
#include "generator/ScoreRowText.h"

#include "core/ScoreFormat.h"

namespace lumivane {

namespace {
constexpr int ScoreBoxWidth = 6;
}

ScoreRowText ScoreRowText::forScore(int num, double score, int waiting)
{
    return {QString::number(num), formatScore(score).left(ScoreBoxWidth), QString::number(waiting)};
}

} // namespace lumivane
