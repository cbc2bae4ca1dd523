#pragma once

#include <QMainWindow>

// FormMain: the one main window of the program. It owns every control and all game state.
class FormMain : public QMainWindow {
    Q_OBJECT
public:
    explicit FormMain(QWidget* parent = nullptr);
};
