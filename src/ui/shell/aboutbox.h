#pragma once

#include <QDialog>

// The about window: the program's name, version and purpose, closed with OK.
class TAboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutBox(const QString &version, QWidget *parent = nullptr);
};
