/*
 * Makes ready-configured widgets so that the windows using them don't repeat the set-up. The
 * widgets are returned without a parent: the caller owns them until it puts them into a layout or
 * under a parent. Helper objects, such as validators and button groups, belong to the widget they
 * serve and are deleted with it.
 */
#include "ui/results/ResultControls.h"

#include "ui/widgets/CheckedComboBox.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>

namespace lumivane::ResultControls {

QLabel* label(const QString& text, const QString& objectName)
{
    auto* shown = new QLabel(text);
    if (!objectName.isEmpty())
        shown->setObjectName(objectName);
    return shown;
}

QLineEdit* digitsEdit(const QString& objectName, int digits)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setMaxLength(digits);
    // The length limit alone would let letters in; the validator refuses them. Its pattern also
    // accepts an empty edit, so readers of the text must expect one.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digits)), edit));
    // The width fits four digits plus a margin, whatever `digits` is.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    return edit;
}

QSpinBox* spin(const QString& objectName, int minimum, int maximum, int value)
{
    auto* box = new QSpinBox;
    box->setObjectName(objectName);
    // The range has to come before the value: a new spin box reaches only to 99 and would cut a
    // value of 100 down.
    box->setRange(minimum, maximum);
    box->setValue(value);
    return box;
}

QPushButton* button(const QString& objectName, const QString& caption)
{
    auto* pushed = new QPushButton(caption);
    pushed->setObjectName(objectName);
    return pushed;
}

QCheckBox* checkBox(const QString& objectName, const QString& caption)
{
    auto* box = new QCheckBox(caption);
    box->setObjectName(objectName);
    return box;
}

CheckedComboBox* checkedCombo(const QString& objectName, QAbstractItemModel* model)
{
    auto* combo = new CheckedComboBox;
    combo->setObjectName(objectName);
    combo->setModel(model);
    return combo;
}

QGroupBox* radioGroup(const QString& objectName, const QString& caption, const QStringList& items, int columns,
                      QButtonGroup*& group)
{
    auto* box = new QGroupBox(caption);
    box->setObjectName(objectName);
    group = new QButtonGroup(box);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setVerticalSpacing(0);
    // Rounded up, so that every item finds a place: 7 items in 3 columns need (7 + 2) / 3 = 3
    // rows. `columns` must not be 0.
    const int rows = int((items.size() + columns - 1) / columns);
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items.at(i));
        group->addButton(radio, i);
        // Items run down a column before the next one starts. With 3 rows, item 2 goes to row 2,
        // column 0 and item 3 to row 0, column 1.
        grid->addWidget(radio, i % rows, i / rows);
    }
    return box;
}

void checkButton(QButtonGroup* group, int id)
{
    // An id without a button leaves the present choice as it is.
    if (QAbstractButton* chosen = group->button(id))
        chosen->setChecked(true);
}

} // namespace lumivane::ResultControls
