#pragma once

#include <QRect>

class TMainForm;

// Whether the settings hold no size of the window yet.
enum class FirstStart
{
    Yes,
    No
};

// Fits the window to a screen whose free area is available. The tool pages get the height
// of the tallest page, as far as the screen leaves the grid a useful height (a page that
// still can't fit scrolls). At the first start the window also gets the size that shows every
// page whole, within the screen, less what the window frame takes. The window must have
// been laid out once.
void fitToScreen(TMainForm &form, const QRect &available, FirstStart first);
