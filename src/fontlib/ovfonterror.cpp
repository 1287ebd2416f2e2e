#include "fontlib/ovfonterror.h"

EOVFontError::EOVFontError(int Code, const QString &FileName, const QString &Message)
    : std::runtime_error(Message.toStdString())
    , FileName(FileName)
    , Message(Message)
    , ErrorCode(Code) {}

EOVRangeError::EOVRangeError(const QString &Message)
    : std::out_of_range(Message.toStdString())
    , Message(Message) {}

EOVListError::EOVListError(const QString &Message)
    : std::runtime_error(Message.toStdString())
    , Message(Message) {}
