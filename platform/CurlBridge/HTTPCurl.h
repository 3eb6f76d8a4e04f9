#pragma once
// HTTP(S) client on libcurl: GET and POST with a body and headers, within the limits of
// CurlClient (time-out, size cap, retries of GET only, progress).
//
// Only "http://" and "https://" addresses are accepted, redirects included (GET follows up to
// five; a POST never follows, so its body is never silently dropped). A call succeeds when the
// final status is 2xx; any other status is a failure whose error code is the status, and the
// body the server sent is still kept in responseBody(). Cookies (the web service's session)
// are shared by every client of the process until clearLocalSessionCookie().
//
//   HTTPCurl http;
//   http.setHeader("X-Request-Id", id);
//   QByteArray reply;
//   if (!http.postData(url, json, reply)) log(http.errorMessage(), http.HTTPResponseCode());

#include "CurlClient.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class HTTPCurl : public CurlClient
{
    Q_OBJECT
public:
    explicit HTTPCurl(QObject* parent = nullptr);
    ~HTTPCurl() override;

    // Adds a request header sent with every later call (replaces one of the same name).
    // False for a name or value with a line break or another control character.
    bool setHeader(const QByteArray& name, const QByteArray& value);
    void clearHeaders() { mHeaders.clear(); }

    // GET; `body` gets the answer. Retried after a failure that may pass.
    bool getData(const QString& url, QByteArray& body);
    // POST of `data` as `contentType`; `reply` gets the answer. Never retried.
    bool postData(const QString& url, const QByteArray& data, QByteArray& reply,
                  const QByteArray& contentType = QByteArrayLiteral("application/json"));

    // The same on a worker thread; finished(bool) follows, then responseBody() holds the answer.
    void startGet(const QString& url);
    void startPost(const QString& url, const QByteArray& data,
                   const QByteArray& contentType = QByteArrayLiteral("application/json"));
    QByteArray responseBody() const { return mResponse; }

    // Status of the last answer (0 when none came).
    int HTTPResponseCode() const { return mStatus; }

    // Forgets the session cookies of every client of the process.
    static void clearLocalSessionCookie();

    // True for an absolute http:// or https:// address with a host.
    static bool isAcceptedUrl(const QString& url);

private:
    bool request(const QString& url, const QByteArray* postBody, const QByteArray& contentType, QByteArray& reply);

    QList<QPair<QByteArray, QByteArray>> mHeaders;
    QByteArray mResponse;
    std::atomic<int> mStatus { 0 };
};
