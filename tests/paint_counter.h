#pragma once

#include <QEvent>
#include <QObject>

// Counts the paint events of whatever it is installed on, while counting.
class PaintCounter : public QObject
{
public:
    bool counting = true;
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += counting && event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};
