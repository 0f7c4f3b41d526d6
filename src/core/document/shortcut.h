#pragma once

#include <QString>

#include <optional>

// A file dropped on the window or named on the command line may be a shortcut to the file
// the user means: a symbolic link, or a desktop link file (a ".desktop" file of
// Type=Link whose URL names the file).
//
// Gives the file the path stands for: a symbolic link is followed to its final target, a
// link file to the local file its URL names, and every other path stands for itself
// (made absolute, so that captions and the recent-files lists show full paths). nullopt
// when a link file points at something that is not a local file (a web address, say).
std::optional<QString> resolveShortcut(const QString &path);
