#pragma once
// TOVAppFont: one face of a listed font as a QFont, for the widgets that only draw
// QFonts (the character map's edit box). The face is registered from memory under a
// family name of its own, which no installed font has, and unregistered again when the
// object goes: Qt's font database would otherwise draw an installed font of the same
// name in its place.

#include "tools/toolfont.h"

#include <QFont>
#include <QString>

class TOVAppFont {
public:
    explicit TOVAppFont(const TOVToolFont &Font);
    ~TOVAppFont();
    TOVAppFont(const TOVAppFont &) = delete;
    TOVAppFont &operator=(const TOVAppFont &) = delete;

    // False when the face could not be registered (Error says why, in the user's
    // language); Font() is then the application's default font.
    bool IsValid() const { return FId >= 0; }
    QString Error() const { return FError; }
    QString Family() const { return FFamily; }
    // The face at a pixel size.
    QFont Font(int PixelSize) const;

private:
    int FId = -1;
    QString FFamily;
    QString FError;
};
