#ifndef LAUNCHER_LOG_DISPLAY_HOLD_H
#define LAUNCHER_LOG_DISPLAY_HOLD_H

#include <wx/log.h>

// The toolkit shows its held log messages whenever a modal loop goes idle. Only the choice
// dialog may show them: while a hold exists, the messages are kept for later, not shown and
// not dropped.
class LogDisplayHold
{
public:
    LogDisplayHold() { wxLog::Suspend(); }
    ~LogDisplayHold() { wxLog::Resume(); }

private:
    LogDisplayHold(const LogDisplayHold&);
    LogDisplayHold& operator=(const LogDisplayHold&);
};

#endif // LAUNCHER_LOG_DISPLAY_HOLD_H
