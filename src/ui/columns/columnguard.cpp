/*
 * Checks the separator first; the spanning-record question comes only when that check passes.
 */
#include "columnguard.h"

#include "columnstructure.h"

#include "shell/mainform.h"
#include "shell/uiprompter.h"

#include "ops/spanningrecords.h"

bool columnOperationMayRun(TMainForm &form)
{
    return ColumnStructure::separatorUsable(form) &&
           spanningRecordsAccepted(form.document().lines(), form.prompter());
}
