#include "updater/downloadtext.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace {

// The agent name the update host knows the checker by.
constexpr char UserAgent[] = "tamberloHTTP";

bool IsHttpStatusOk(const QNetworkReply &Reply) {
    const int status = Reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= 200 && status < 300;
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
    const QUrl url(Address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() ||
        (url.scheme() != u"http" && url.scheme() != u"https"))
        return {};

    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(UserAgent));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(Limits.MaxRedirects);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);

    const std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QByteArray body;
    bool refused = false;
    const auto refuse = [&] {
        refused = true;
        reply->abort();
    };
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), [&] {
        // A body announced too large is not waited for.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (IsHttpStatusOk(*reply) && length.isValid() && length.toLongLong() > Limits.MaxBytes)
            refuse();
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&] {
        body += reply->readAll();
        if (body.size() > Limits.MaxBytes)
            refuse();
    });
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply.get(), refuse);
    deadline.start(Limits.TimeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();

    if (refused || reply->error() != QNetworkReply::NoError || !IsHttpStatusOk(*reply))
        return {};
    body += reply->readAll();
    if (body.size() > Limits.MaxBytes)
        return {};
    return OVDownloadedText(reply->rawHeader("Content-Type"), body).value_or(QString());
}
