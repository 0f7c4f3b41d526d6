#pragma once

#include "document/recordwriter.h"

class AppSettings;

// How rebuilt lines quote their values, as the options hold it: "trim", "DQ", "DQAN",
// "DQA" and "lDQEmptyCells".
WriteOptions writeOptionsFrom(const AppSettings &settings);
