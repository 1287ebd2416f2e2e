#pragma once
// Removable media as folders "<base>/media/<label>"; which of them count as attached, and
// which one the program runs from, is the test's choice, as plugging sticks in is not.
// Header only: the library's media class belongs to the suites that link the library.

#include "app/library/librarymedia.h"

#include <QSet>
#include <QString>

class TTestMedia : public TOVLibraryMedia {
public:
    // ProgramLabel: the stick the program runs from; empty, it runs from a fixed disk.
    TTestMedia(QString Base, QString ProgramLabel, QSet<QString> Present)
        : FBase(std::move(Base))
        , FProgram(std::move(ProgramLabel))
        , FPresent(std::move(Present)) {}
    QString MediumRoot(const QString &Path) const override {
        const QString prefix = FBase + QStringLiteral("/media/");
        if (!Path.startsWith(prefix))
            return {};
        const QString label = Path.mid(prefix.size()).section(u'/', 0, 0);
        return prefix + label;
    }
    bool IsMediumPresent(const QString &Root) const override {
        return Root.isEmpty() || FPresent.contains(Root.section(u'/', -1));
    }
    QString ProgramRoot() const override {
        return FProgram.isEmpty() ? QString() : FBase + QStringLiteral("/media/") + FProgram;
    }
    TOVDriveType ProgramMedium() const override {
        return FProgram.isEmpty() ? dtFixed : dtRemovable;
    }

private:
    QString FBase, FProgram;
    QSet<QString> FPresent;
};
