#pragma once

#include "document/linestore.h"

#include <QString>

#include <string>

class Prompter;

// The system clipboard as text, as the record and clipboard commands use it.

// Puts utf8 on the clipboard as text. When that fails (the text does not fit in memory),
// shows "Cannot copy file to clipboard" and returns false.
bool putTextOnClipboard(Prompter &prompter, const std::string &utf8);

// The clipboard's text (empty when it holds none).
QString clipboardText();
// The lines of a text, split as a loaded file is.
LineStore linesOf(const QString &text);

// Whether the clipboard holds text.
bool clipboardHoldsText();
