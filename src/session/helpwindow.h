#pragma once

#include "ui/window.h"

// What the system is for and how to use it: fixed text, no behaviour; it closes with its frame.
class HelpWindow : public Window
{
    Q_OBJECT

public:
    explicit HelpWindow(QWidget *parent = nullptr);
};
