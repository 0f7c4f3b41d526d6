#pragma once

#include <QObject>
#include <QPointer>

#include <map>

class QWidget;

// Keeps a key that another window took from acting in the main window. The window and the
// grid act on key releases (Enter or F2 edits the record, Escape stops an operation), but a
// press that a message box, a file dialog or a menu took - Enter on "OK" - closes it at once,
// and the platform then hands the release to the main window below. Such a release is
// dropped here: only a key pressed in the main window is released there.
class KeyReleaseGuard : public QObject
{
    Q_OBJECT

public:
    // Watches every key of the application on behalf of window.
    explicit KeyReleaseGuard(QWidget *window);
    ~KeyReleaseGuard() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> window_;
    // Keys held down now, and whether their press went to the watched window.
    std::map<int, bool> pressedHere_;
};
