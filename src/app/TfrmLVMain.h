#pragma once

#include <QMainWindow>

namespace lumivane {

// The main window: owner of the program's shared state and composition root.
class TfrmLVMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmLVMain(QWidget* parent = nullptr);
};

} // namespace lumivane
