#pragma once

#include "document/recordwriter.h"

class AppSettings;

// How rebuilt lines quote and trim their values, as the options dialog set it (trim, DQ,
// DQAN, DQA, lDQEmptyCells). Every operation that rebuilds lines asks here, so a changed
// option applies to the next rebuild everywhere at once.
WriteOptions writeOptionsFrom(const AppSettings &settings);
