// The window system as every platform but X11 has it here: nothing is asked
// of it beyond what Qt's public interface gives. Windows are placed by an
// assumed frame, a display is left to the toolkit to open, and painted
// pixels go out through the toolkit's own flush.
#include "platform.h"

namespace ui::platform {

bool x11Built()
{
    return false;
}

QString xDisplayProblem()
{
    return qEnvironmentVariableIsEmpty("DISPLAY") ? QStringLiteral("DISPLAY is not set") : QString();
}

std::optional<QMarginsF> reportedFrame(QWidget *)
{
    return std::nullopt;
}

void setWindowActions(QWidget *, bool)
{
}

void watchFrames(std::function<void(WId)>)
{
}

bool flushToX(QBackingStore *, QWindow *, const QRect &)
{
    return false;
}

} // namespace ui::platform
