#include "updater/downloadtext.h"

#include "updater/httpget.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QNetworkProxyFactory>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>

namespace {

// The agent name the update host knows the checker by.
constexpr char UserAgent[] = "tamberloHTTP";
// Status line and headers of an answer: real servers send well under 8 KiB.
constexpr qsizetype MaxHeadBytes = 16 * 1024;

bool IsWebAddress(const QUrl &Url) {
    return Url.isValid() && !Url.host().isEmpty() &&
           (Url.scheme() == u"http" || Url.scheme() == u"https");
}

bool IsRedirect(int Status) {
    return Status == 301 || Status == 302 || Status == 303 || Status == 307 || Status == 308;
}

// The machine itself is never asked through a proxy, as browsers do: no proxy can reach
// it. Any other address goes the way the system's settings say (the desktop's proxy
// settings, or http_proxy, https_proxy and no_proxy).
QNetworkProxy ProxyFor(const QUrl &Url) {
    const QString host = Url.host();
    if (QHostAddress(host).isLoopback() || host.compare(u"localhost", Qt::CaseInsensitive) == 0 ||
        host.endsWith(u".localhost", Qt::CaseInsensitive))
        return QNetworkProxy::NoProxy;
    const QList<QNetworkProxy> proxies =
        QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(Url));
    const QNetworkProxy proxy = proxies.value(0, QNetworkProxy::NoProxy);
    return proxy.type() == QNetworkProxy::DefaultProxy ? QNetworkProxy(QNetworkProxy::NoProxy)
                                                       : proxy;
}

} // namespace

std::optional<QString> OVDownloadedText(const QByteArray &ContentType, QByteArrayView Body) {
    const QByteArray type = ContentType.split(';').first().trimmed().toLower();
    if (!type.isEmpty() && !type.startsWith("text/") && type != "application/octet-stream")
        return std::nullopt;
    const bool controls = std::any_of(Body.begin(), Body.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && u != '\t' && u != '\n' && u != '\r') || u == 0x7f;
    });
    if (controls)
        return std::nullopt;
    // Stateless: a sequence cut off at the end is an error, not a wait for more.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(Body);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

QString DownloadText(const QString &Address, const TOVDownloadLimits &Limits) {
    QUrl url(Address, QUrl::StrictMode);
    if (!IsWebAddress(url))
        return {};
    const QDeadlineTimer deadline(Limits.TimeoutMs);
    const TOVHttpBounds bounds{MaxHeadBytes, Limits.MaxBytes};
    for (int redirects = 0;; ++redirects) {
        const TOVHttpAnswer answer = OVHttpGet(url, ProxyFor(url), deadline, bounds, UserAgent);
        if (!answer.Complete)
            return {};
        if (IsRedirect(answer.Status) && !answer.Location.isEmpty()) {
            // More is taken for a loop; from https only to https, never less safe.
            const QUrl next =
                url.resolved(QUrl(QString::fromLatin1(answer.Location), QUrl::StrictMode));
            if (redirects == Limits.MaxRedirects || !IsWebAddress(next) ||
                (url.scheme() == u"https" && next.scheme() != u"https"))
                return {};
            url = next;
            continue;
        }
        if (answer.Status < 200 || answer.Status >= 300)
            return {};
        return OVDownloadedText(answer.ContentType, answer.Body).value_or(QString());
    }
}
