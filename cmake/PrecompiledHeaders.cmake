# Precompiled headers: the Qt, standard and test headers nearly every file includes are
# parsed once per library instead of once per file. LUMIVANE_PCH=OFF builds without them.
option(LUMIVANE_PCH "Precompile the common Qt and standard headers" ON)

set(LUMIVANE_CORE_PCH
    <QString> <QStringList> <QList> <QHash> <QVariant> <QDate> <QDateTime> <QObject> <QTimer>
    <QSqlDatabase> <QSqlQuery> <QSqlError>
    <algorithm> <array> <functional> <memory> <optional> <vector>)
set(LUMIVANE_GUI_PCH ${LUMIVANE_CORE_PCH}
    <QWidget> <QDialog> <QLabel> <QPushButton> <QToolButton> <QCheckBox> <QComboBox> <QLineEdit>
    <QListWidget> <QBoxLayout> <QGridLayout> <QMessageBox>)

# lumivane_precompile(TARGET CORE|GUI [TEST]): the common headers of that kind of code,
# with GoogleTest and Qt Test for a test library.
function(lumivane_precompile target kind)
    if(NOT LUMIVANE_PCH)
        return()
    endif()
    set(headers ${LUMIVANE_${kind}_PCH})
    if("TEST" IN_LIST ARGN)
        list(APPEND headers <gtest/gtest.h> <QTest>)
    endif()
    target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
