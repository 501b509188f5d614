#include "test_server.h"

#include <QHostAddress>
#include <QSslSocket>

namespace quillrush::test {

TestServer::TestServer(std::optional<QSslCertificate> certificate, QSslKey key)
    : certificate_(std::move(certificate)), key_(std::move(key)) {}

TestServer::~TestServer() {
    // The sockets are children of the server; their signals must not reach
    // the half-destroyed server.
    for (QTcpSocket* socket : findChildren<QTcpSocket*>()) socket->disconnect(this);
}

bool TestServer::Start() { return listen(QHostAddress::LocalHost, 0); }

QUrl TestServer::Url(const QString& path) const {
    QUrl url;
    url.setScheme(certificate_ ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(serverPort());
    url.setPath(path);
    return url;
}

void TestServer::incomingConnection(qintptr descriptor) {
    ++connections_;
    ++open_;
    QTcpSocket* socket = nullptr;
    if (certificate_) {
        auto* tls = new QSslSocket(this);
        tls->setSocketDescriptor(descriptor);
        tls->setLocalCertificate(*certificate_);
        tls->setPrivateKey(key_);
        tls->startServerEncryption();
        socket = tls;
    } else {
        socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
    }
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        --open_;
        pending_.erase(socket);
        socket->deleteLater();
    });
}

void TestServer::OnReadyRead(QTcpSocket* socket) {
    QByteArray& received = pending_[socket];
    received += socket->readAll();
    const qsizetype end = received.indexOf("\r\n\r\n");
    if (end < 0) return;
    const QByteArray head = received.left(end);
    received.clear();
    requests_.append(head);

    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    const QByteArray path = requestLine.size() >= 2 ? requestLine[1] : QByteArray();
    const auto found = answers_.constFind(path);
    const TestAnswer answer = found != answers_.constEnd() ? *found : TestAnswer::Status(404, "not found\n");
    if (answer.stall) return;

    QByteArray response = "HTTP/1.1 " + QByteArray::number(answer.status) + " Test\r\n";
    response += "Content-Type: text/plain\r\n";
    response += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    if (!answer.location.isEmpty()) response += "Location: " + answer.location + "\r\n";
    response += "Connection: close\r\n\r\n" + answer.body;
    socket->write(response);
    socket->disconnectFromHost();  // after the bytes are written
}

}  // namespace quillrush::test
