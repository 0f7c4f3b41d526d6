#pragma once

#include <QElapsedTimer>

// Paces a long walk over the rows so the window stays alive: the window handles its
// pending events (Stop among them) once kIntervalMs have passed since it last did. The
// clock is read only every stride-th tick, so a walk that ticks for every record pays next
// to nothing for it.
class EventPump
{
public:
    static constexpr qint64 kIntervalMs = 50;
    // The stride for a tick per record.
    static constexpr int kRecordStride = 64;

    explicit EventPump(int stride = 1) : stride_(stride) { clock_.start(); }

    // handleEvents runs when the interval has passed; the next interval starts when it
    // returns.
    template <typename HandleEvents>
    void tick(HandleEvents &&handleEvents)
    {
        if (++ticks_ < stride_)
            return;
        ticks_ = 0;
        if (clock_.elapsed() < kIntervalMs)
            return;
        handleEvents();
        clock_.restart();
    }

private:
    QElapsedTimer clock_;
    int stride_;
    int ticks_ = 0;
};
