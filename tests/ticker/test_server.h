#pragma once
// A small HTTP server on 127.0.0.1 inside the test process, with TLS or
// without, serving fixed answers by path. It runs on the test's thread and
// answers while the test waits with QTest::qWaitFor.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QUrl>

#include <map>
#include <optional>
#include <utility>

class QTcpSocket;

namespace quillrush::test {

struct TestAnswer {
    int status = 200;
    QByteArray body;
    QByteArray location;  // a Location header when not empty
    bool stall = false;   // read the request and never answer

    static TestAnswer Status(int status, QByteArray body) {
        TestAnswer answer;
        answer.status = status;
        answer.body = std::move(body);
        return answer;
    }
    static TestAnswer Ok(QByteArray body) { return Status(200, std::move(body)); }
    static TestAnswer Redirect(int status, QByteArray location) {
        TestAnswer answer = Status(status, {});
        answer.location = std::move(location);
        return answer;
    }
    static TestAnswer Silence() {
        TestAnswer answer;
        answer.stall = true;
        return answer;
    }
};

class TestServer : public QTcpServer {
    Q_OBJECT
public:
    // Without a certificate the server speaks plain HTTP.
    TestServer(std::optional<QSslCertificate> certificate = std::nullopt, QSslKey key = {});
    ~TestServer() override;

    bool Start();  // listens on 127.0.0.1, on a port the system picks
    void Answer(const QByteArray& path, TestAnswer answer) { answers_[path] = std::move(answer); }
    QUrl Url(const QString& path) const;

    int Connections() const { return connections_; }  // accepted so far
    int OpenConnections() const { return open_; }
    const QList<QByteArray>& Requests() const { return requests_; }  // the head of each, as received

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void OnReadyRead(QTcpSocket* socket);

    std::optional<QSslCertificate> certificate_;
    QSslKey key_;
    QMap<QByteArray, TestAnswer> answers_;
    std::map<QTcpSocket*, QByteArray> pending_;  // what each connection sent so far
    QList<QByteArray> requests_;
    int connections_ = 0;
    int open_ = 0;
};

}  // namespace quillrush::test
