#pragma once

#include "common/prompter.h"

#include <QColor>
#include <QFont>

#include <optional>

// The window's prompter: the engine's message boxes, questions and file dialogs, plus the
// two choosers only the window needs (the grid font, the row colours).
class UiPrompter : public Prompter
{
public:
    virtual std::optional<QFont> chooseFont(const QString &title, const QFont &initial) = 0;
    virtual std::optional<QColor> chooseColor(const QString &title, const QColor &initial) = 0;
};
