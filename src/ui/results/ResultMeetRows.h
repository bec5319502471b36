#pragma once

#include "results/ResultChoiceTables.h"

#include <QWidget>
#include <optional>

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace lumivane {

// The results window's meets: meet 1 and, each used while its box is ticked, meets 2 to 4,
// each with its share in percent. A box can be ticked only while the one before is, and
// unticking a box unticks the ones after it.
class ResultMeetRows : public QWidget {
    Q_OBJECT
public:
    static constexpr int Meets = 4;

    explicit ResultMeetRows(QWidget* parent = nullptr);

    // Lists the meets in every row and shows `shown` in each (nothing when it is none).
    void showMeets(const QList<ResultMeetRow>& meets, std::optional<int> shown);
    // Shows this meet as meet 1; meet1Chosen() follows also when it was shown already.
    void chooseMeet1(int meetId);

    // The meet chosen in row 1 ... 4; none when the row shows none.
    std::optional<int> chosenMeet(int meet) const;
    // Meet 1 always; meets 2 to 4 while ticked.
    bool isUsed(int meet) const;
    int percent(int meet) const;

Q_SIGNALS:
    void meet1Chosen();

private:
    void chainMeet(int meet, bool ticked);

    QComboBox* m_dblcboMeet[Meets] = {};
    QSpinBox* m_editPct[Meets] = {};
    QCheckBox* m_chkMeet[Meets] = {}; // [0] unused: meet 1 is always used
};

} // namespace lumivane
