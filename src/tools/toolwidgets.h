#pragma once
// Controls of the tools' windows, each named for the language files (which set captions
// by object name).

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

template <typename T> T *OVNamed(T *Widget, const char *Name) {
    Widget->setObjectName(QString::fromLatin1(Name));
    return Widget;
}

inline QLabel *OVNewLabel(QWidget *Parent, const char *Name, const QString &Caption = {}) {
    return OVNamed(new QLabel(Caption, Parent), Name);
}

inline QPushButton *OVNewButton(QWidget *Parent, const char *Name, const QString &Caption) {
    auto *button = OVNamed(new QPushButton(Caption, Parent), Name);
    button->setAutoDefault(false);
    return button;
}

inline QCheckBox *OVNewCheck(QWidget *Parent, const char *Name, const QString &Caption) {
    return OVNamed(new QCheckBox(Caption, Parent), Name);
}
