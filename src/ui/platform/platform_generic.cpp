// The window system as every platform but X11 has it here: nothing is asked
// of it beyond what Qt's public interface gives. Windows are placed by an
// assumed frame and a display is left to the toolkit to open.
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

bool canCentreFrames()
{
    return false;
}

void showFirst(QWidget *, bool, const std::function<void()> &show)
{
    show();
}

std::optional<bool> otherProgramActive()
{
    return std::nullopt;
}

void watchFrames(std::function<void(WId)>)
{
}

} // namespace ui::platform
