#pragma once
// TUrlCatcher: the desktop's handler of the given schemes while it lives. It keeps every
// address the program asks the desktop to open, so that nothing of the machine opens.

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

class TUrlCatcher : public QObject {
    Q_OBJECT
public:
    explicit TUrlCatcher(const QStringList &Schemes);
    ~TUrlCatcher() override;
    TUrlCatcher(const TUrlCatcher &) = delete;
    TUrlCatcher &operator=(const TUrlCatcher &) = delete;

    QList<QUrl> Opened;

public slots:
    void Open(const QUrl &Url) { Opened << Url; }

private:
    QStringList FSchemes;
};
