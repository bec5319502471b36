#pragma once

#include "core/ScreenRecords.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace lumivane {

// Goes round a queue of result requests one screen at a time: each request is computed when
// its turn comes, its rows are shown seven to a screen, and after its last screen the next
// request follows, the first again after the last. A request without rows still gets one
// screen.
class ResultScreenCycle {
public:
    // The rows of a request in display order; throws when they cannot be computed.
    using Compute = std::function<QList<ResultsRow>(const QString& request)>;

    explicit ResultScreenCycle(Compute compute);

    // The next screen starts the first request again.
    void restart();

    // Fills `screen` with the next screen of the queue (not empty) and returns the index of
    // the request it shows. A team screen leaves every row's Name as it was. When computing
    // throws, the error passes on and neither `screen` nor the cycle has moved.
    int fillNextScreen(const QStringList& queue, ResultsScreen& screen);

private:
    Compute m_compute;
    QList<ResultsRow> m_rows;
    int m_current = 0;
    int m_next = 0;
    int m_rowIndex = 0;
    bool m_advance = true;
};

} // namespace lumivane
