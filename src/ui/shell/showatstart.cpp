#include "showatstart.h"

#include "mainform.h"

#include "document/fileoperations.h"

#include <QEvent>
#include <QTimer>

namespace {

// Opens the start file once the window has painted itself for the first time, so the user
// sees the whole window before the file is read; after a second at the latest, for a window
// that starts minimised and paints nothing.
class OpenAfterFirstPaint : public QObject
{
public:
    explicit OpenAfterFirstPaint(TMainForm &window) : QObject(&window), window_(window)
    {
        window_.installEventFilter(this);
        QTimer::singleShot(kLatestMs, this, [this] { open(); });
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Once the paint is over and on the screen.
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, this, [this] { open(); });
        return false;
    }

private:
    static constexpr int kLatestMs = 1000;

    void open()
    {
        if (opened_)
            return;
        opened_ = true;
        window_.removeEventFilter(this);
        window_.fileOperations().openAtStart();
        deleteLater();
    }

    TMainForm &window_;
    bool opened_ = false;
};

} // namespace

void showAndOpenAtStart(TMainForm &window)
{
    new OpenAfterFirstPaint(window);
    window.show();
}
