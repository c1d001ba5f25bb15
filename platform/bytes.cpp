#include "platform/bytes.h"

#include <wx/strconv.h>

wxString FromBytes(const std::string& bytes)
{
    return wxString(bytes.data(), wxConvISO8859_1, bytes.size());
}

std::string ToBytes(const wxString& text)
{
    const wxCharBuffer buffer = text.mb_str(wxConvISO8859_1);
    return std::string(buffer.data(), buffer.length());
}

std::string FileNameToBytes(const wxString& fileName)
{
    const wxCharBuffer buffer = fileName.fn_str();
    return std::string(buffer.data(), buffer.length());
}
