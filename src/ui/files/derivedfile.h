#pragma once

#include "ops/outputlines.h"

#include <QString>

#include <functional>
#include <optional>

class TMainForm;

// Files the window makes from the document without changing it (fixed-length text, a saved
// selection): the checks before one is written, and the write itself.

// The backup a write of fileName is to make (empty: none); nullopt, after telling the user,
// when the file must not be written: it is the open document's own file ("File: ... is
// open"), or it exists and its backup can't be planned.
std::optional<QString> planDerivedFile(TMainForm &form, const QString &fileName);

// Writes fileName as the document writer writes (the write encoding, the lines above the
// start row first), its lines coming from produce; the file is replaced, and its backup
// made, only when produce fed every line (see writeOutputFile).
OutputWrite writeDerivedFile(TMainForm &form, const QString &fileName, const QString &backup,
                             const std::function<bool(const LineSink &)> &produce);

// After a complete write that failed: the backup's or the write's failure message.
void tellDerivedFileFailed(TMainForm &form, const QString &fileName, const OutputWrite &write);
