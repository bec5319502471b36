#pragma once

#include <QFont>
#include <QList>

namespace lumivane {

// Fonts in which every character takes the same width, so that text typed in them lines up
// in columns. Qt's fixed-pitch flag is not asked: it is false for some fonts whose characters
// all have the same advance, so the advances themselves are compared.

// Whether narrow, wide and blank characters all advance by the same width in `font`.
bool hasEvenAdvances(const QFont& font);

// The first of `candidates` with even advances; the first candidate when none has them.
QFont firstEvenlySpaced(const QList<QFont>& candidates);

// An evenly spaced font of the size of `sized`: the system's fixed font, else what a
// typewriter style hint finds, else a well-known monospace family.
QFont evenlySpacedFont(const QFont& sized);

} // namespace lumivane
