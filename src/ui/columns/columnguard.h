#pragma once

class TMainForm;

// Asked first by every column operation of the window (the operations that split every
// line into fields and rebuild it): false when it must not run, after saying why. The
// document's separator must split lines, and when records span more than one line (a line
// break inside quotes) the user is asked whether to go on and change their lines as
// separate lines.
bool columnOperationMayRun(TMainForm &form);
