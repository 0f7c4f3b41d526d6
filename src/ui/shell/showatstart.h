#pragma once

class TMainForm;

// How the program starts its window: shown at once, and the file named on the command line
// (or the last used one) opened once the window has painted itself, so a large file loads
// in a window that is already on the screen, with the gauge in its status bar.
void showAndOpenAtStart(TMainForm &window);
