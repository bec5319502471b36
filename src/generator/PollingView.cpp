/*
 * Blanks one generator's row for each event up to MaxEvents with default-constructed row text.
 */
#include "generator/PollingView.h"

namespace lumivane {

void ClearGeneratorBoxes(PollingView& view, int generator)
{
    for (int event = 1; event <= MaxEvents; ++event)
        view.showRow(event, generator, ScoreRowText{});
}

} // namespace lumivane
