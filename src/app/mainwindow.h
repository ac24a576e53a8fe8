#pragma once

#include <QMainWindow>

// The application's window. Its content (the main view) grows with the later
// screens; for now it shows the product name.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
};
