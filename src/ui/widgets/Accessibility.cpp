/*
 * Passes control names to Qt's accessibility layer, and keeps one set of class names that
 * announceAsWindow fills and its factory looks up to announce those widgets as windows.
 */
#include "ui/widgets/Accessibility.h"

#include "ui/widgets/CheckedComboBox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QSet>

namespace lumivane {

namespace {

QSet<QString>& windowClasses()
{
    static QSet<QString> classes;
    return classes;
}

// Null leaves the object to other factories and to Qt's own. Qt asks for an object's class and
// then for its bases, so subclasses of a registered class match too.
QAccessibleInterface* announcedAsWindow(const QString& className, QObject* object)
{
    if (!object->isWidgetType() || !windowClasses().contains(className))
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

} // namespace

void nameControl(QWidget* control, const QString& name)
{
    control->setAccessibleName(name);
    if (auto* checked = qobject_cast<CheckedComboBox*>(control))
        checked->dropDown()->setAccessibleName(name);
}

QLabel* labelControl(QLabel* label, QWidget* control)
{
    label->setBuddy(control);
    QString name = label->text();
    // "Refresh Interval:" is announced as "Refresh Interval".
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    nameControl(control, name);
    return label;
}

void announceAsWindow(const QMetaObject& windowClass)
{
    // Nothing is ever taken out of the set, so the factory is installed once, with the first
    // class.
    if (windowClasses().isEmpty())
        QAccessible::installFactory(announcedAsWindow);
    windowClasses().insert(QString::fromLatin1(windowClass.className()));
}

} // namespace lumivane
