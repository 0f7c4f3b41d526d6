#pragma once

#include "grid/eventpump.h"

#include "common/operationcontext.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProgressBar>

#include <algorithm>

// The status bar's gauge for work that is not an operation on the document (reading a file
// in): it follows the progress, and the window handles its pending events meanwhile, so it
// paints and can be watched. The bar is touched only when its percentage changes. Nothing
// here stops, and there is nobody to ask or to report faulty records to but the prompter.
class StatusGauge : public OperationContext
{
public:
    StatusGauge(QProgressBar *bar, Prompter &prompter) : bar_(bar), prompter_(prompter) {}

    void progress(qint64 done, qint64 total) override
    {
        if (total > 0 && bar_) {
            const int percent = std::clamp(int((done * 100 + total / 2) / total), 0, 100);
            if (percent != lastPercent_) {
                lastPercent_ = percent;
                bar_->setValue(percent);
            }
        }
        pump_.tick([] { QCoreApplication::processEvents(); });
    }
    bool stopRequested() override { return false; }
    void addError(const QString &) override {}
    Prompter &prompter() override { return prompter_; }

private:
    QPointer<QProgressBar> bar_;
    Prompter &prompter_;
    EventPump pump_;
    int lastPercent_ = -1;
};
