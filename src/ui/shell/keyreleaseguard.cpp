#include "keyreleaseguard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

KeyReleaseGuard::KeyReleaseGuard(QWidget *window) : QObject(window), window_(window)
{
    qApp->installEventFilter(this);
}

KeyReleaseGuard::~KeyReleaseGuard()
{
    qApp->removeEventFilter(this);
}

bool KeyReleaseGuard::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::KeyRelease)
        return false;
    // Key events reach the platform window first and then its widgets: the widget decides.
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !window_)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool here = widget->window() == window_;
    if (type != QEvent::KeyRelease) {
        // A shortcut's press never reaches a widget, but its override question does, and
        // both go to the window the key was pressed in.
        if (!key->isAutoRepeat())
            pressedHere_[key->key()] = here;
        return false;
    }
    if (key->isAutoRepeat())
        return false;
    const auto it = pressedHere_.find(key->key());
    if (it == pressedHere_.end())
        return false;
    // The first widget the release reaches decides; when the release goes on up to its
    // parents, they find the key forgotten and let it pass.
    const bool pressedHere = it->second;
    pressedHere_.erase(it);
    return here && !pressedHere;
}
