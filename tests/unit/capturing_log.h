#ifndef TESTS_UNIT_CAPTURING_LOG_H
#define TESTS_UNIT_CAPTURING_LOG_H

#include <string>
#include <vector>

#include <wx/log.h>

// Collects the toolkit's log entries, as UTF-8, while it is the active log target; it
// installs itself on construction and puts the previous target back on destruction.
class CapturingLog : public wxLog
{
public:
    CapturingLog() : m_previous(wxLog::SetActiveTarget(this)) { }
    ~CapturingLog() { wxLog::SetActiveTarget(m_previous); }

    std::vector<std::string> entries;
    std::vector<wxLogLevel> levels;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message,
                     const wxLogRecordInfo& WXUNUSED(info)) wxOVERRIDE
    {
        const wxScopedCharBuffer utf8 = message.utf8_str();
        entries.push_back(std::string(utf8.data(), utf8.length()));
        levels.push_back(level);
    }

private:
    wxLog* m_previous;
};

#endif // TESTS_UNIT_CAPTURING_LOG_H
