// The ticker's download against servers on 127.0.0.1 that the tests start,
// with a certificate authority that only these tests trust.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSslKey>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "support/temp_dir.h"
#include "test_server.h"
#include "ticker/status_bar_ticker.h"
#include "ticker/ticker_download.h"

namespace quillrush {
namespace {

using namespace std::chrono_literals;
using test::TestAnswer;
using test::TestServer;

constexpr int kStatusId = 1000;
constexpr int kWaitMs = 20000;  // a bound for every wait, far above what any step takes
const QByteArray kPath = "/tickertext/ticker.txt";

// One record for us (shown for two rebuilds), one for an audience we do not have.
const QByteArray kTickerFile =
    "1/1/2000 1:00 AM\r\n12/31/2099 11:59 PM\r\n2\r\nALL\r\nTournament tonight\r\n"
    "\r\n1/1/2000 1:00 AM\r\n12/31/2099 11:59 PM\r\n60\r\nall\r\nnot for us\r\n";

QSslCertificate LoadCertificate(const std::string& path) {
    const QList<QSslCertificate> found = QSslCertificate::fromPath(QString::fromStdString(path));
    return found.isEmpty() ? QSslCertificate() : found.first();
}

QSslKey LoadKey(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QSslKey(&file, QSsl::Ec);
}

// Runs the fetch on a thread of its own, as the ticker does.
TickerFetchResult FetchOnThread(const TickerDownloadOptions& options) {
    TickerFetchResult result;
    const std::unique_ptr<QThread> thread(QThread::create([&] { result = FetchTickerEntries(options); }));
    thread->start();
    if (!QTest::qWaitFor([&] { return thread->isFinished(); }, kWaitMs)) {
        ADD_FAILURE() << "the fetch did not end";
        thread->quit();
    }
    thread->wait();
    return result;
}

class TickerDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        QProcess make;
        make.start(QStringLiteral("bash"), {QStringLiteral(QUILLRUSH_MAKE_TEST_CERTS), QString::fromStdString(certs_.Path())});
        ASSERT_TRUE(make.waitForFinished(60000)) << "make-test-certs.sh did not finish";
        ASSERT_EQ(make.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
        trustedAuthority_ = LoadCertificate(certs_.File("trusted-ca.pem"));
        ASSERT_FALSE(trustedAuthority_.isNull());

        window_.resize(268, 400);
        status_ = new QWidget(&window_);
        status_->setObjectName(QString::number(kStatusId));
        status_->setGeometry(0, 350, 268, 32);
    }

    // An HTTPS server with the "trusted" or the "untrusted" certificate.
    std::unique_ptr<TestServer> HttpsServer(const std::string& which = "trusted") {
        auto server = std::make_unique<TestServer>(LoadCertificate(certs_.File(which + "-server.pem")),
                                                   LoadKey(certs_.File(which + "-server.key")));
        if (!server->Start()) return nullptr;
        return server;
    }

    TickerOptions Options() const {
        TickerOptions options;
        options.downloadTimeout = 2s;
        options.trustedAuthorities = QList<QSslCertificate>{trustedAuthority_};
        options.tempDirectory = QString::fromStdString(downloads_.Path());
        options.runStripTimers = false;  // the tests rebuild by hand
        return options;
    }

    TickerDownloadOptions DownloadOptions(const QUrl& url) const {
        TickerDownloadOptions options;
        options.url = url;
        options.timeout = 2s;
        options.trustedAuthorities = QList<QSslCertificate>{trustedAuthority_};
        options.tempDirectory = QString::fromStdString(downloads_.Path());
        return options;
    }

    // Sets the ticker up for `url`, starts it and waits until the download is over.
    void Run(StatusBarTicker& ticker, const QUrl& url) {
        ticker.SetupTicker(&window_, kStatusId, url.toString().toStdString(), TickerAudienceKeys(),
                           QColor(kTickerTextColour), QColor(kTickerBackColour));
        ASSERT_TRUE(ticker.StartTicker());
        ASSERT_TRUE(QTest::qWaitFor([&] { return ticker.State() != TickerState::Downloading; }, kWaitMs));
    }

    bool DownloadsEmpty() const { return QDir(QString::fromStdString(downloads_.Path())).isEmpty(); }

    test::TempDir certs_;
    test::TempDir downloads_;
    QSslCertificate trustedAuthority_;
    QWidget window_;
    QWidget* status_ = nullptr;
};

TEST_F(TickerDownloadTest, ShowsTheEntriesForUsAndRemovesTheStripWhenTheyEnd) {
    const auto server = HttpsServer();
    ASSERT_TRUE(server);
    server->Answer(kPath, TestAnswer::Ok(kTickerFile));
    StatusBarTicker ticker(Options());
    Run(ticker, server->Url(kPath));

    EXPECT_EQ(ticker.LastError(), "");
    ASSERT_EQ(ticker.State(), TickerState::Showing);
    const QPointer<TickerStrip> strip = ticker.Strip();
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->Text(), QStringLiteral("Tournament tonight"));
    EXPECT_EQ(strip->parentWidget(), status_->parentWidget());
    EXPECT_EQ(strip->geometry(), status_->geometry());
    EXPECT_FALSE(strip->isHidden());
    ASSERT_EQ(server->Requests().size(), 1);
    EXPECT_TRUE(server->Requests()[0].contains("\r\nCache-Control: no-cache")) << server->Requests()[0].toStdString();
    EXPECT_TRUE(DownloadsEmpty()) << "the downloaded file was not deleted";

    // Seconds 2: the rebuilds with n = 0 and 1 keep the entry, n = 2 ends it.
    strip->Rebuild();
    strip->Rebuild();
    EXPECT_EQ(ticker.State(), TickerState::Showing);
    strip->Rebuild();
    EXPECT_EQ(ticker.State(), TickerState::Ended);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(strip.isNull());
    EXPECT_EQ(ticker.LastError(), "");
}

TEST_F(TickerDownloadTest, NotFoundFailsTheDownload) {
    const auto server = HttpsServer();
    ASSERT_TRUE(server);
    StatusBarTicker ticker(Options());
    Run(ticker, server->Url(kPath));
    EXPECT_EQ(ticker.LastError(), ticker_error::kDownload);
    EXPECT_EQ(ticker.State(), TickerState::Ended);
    EXPECT_EQ(ticker.Strip(), nullptr);
    EXPECT_EQ(server->Requests().size(), 1);
    EXPECT_TRUE(DownloadsEmpty());
}

TEST_F(TickerDownloadTest, AServerThatNeverAnswersEndsTheThreadAtTheTimeout) {
    const auto server = HttpsServer();
    ASSERT_TRUE(server);
    server->Answer(kPath, TestAnswer::Silence());
    StatusBarTicker ticker(Options());
    Run(ticker, server->Url(kPath));
    EXPECT_EQ(ticker.LastError(), ticker_error::kDownload);
    EXPECT_EQ(ticker.State(), TickerState::Ended);
    EXPECT_EQ(server->Requests().size(), 1);  // it got the request and kept silent
    EXPECT_TRUE(DownloadsEmpty());
}

TEST_F(TickerDownloadTest, AnUntrustedCertificateIsRefused) {
    const auto server = HttpsServer("untrusted");
    ASSERT_TRUE(server);
    server->Answer(kPath, TestAnswer::Ok(kTickerFile));
    StatusBarTicker ticker(Options());
    Run(ticker, server->Url(kPath));
    EXPECT_EQ(ticker.LastError(), ticker_error::kDownload);
    EXPECT_EQ(ticker.Strip(), nullptr);
    EXPECT_GE(server->Connections(), 1);
    EXPECT_TRUE(server->Requests().isEmpty());  // refused before any request was sent
}

TEST_F(TickerDownloadTest, ARedirectToPlainHttpIsRefused) {
    TestServer plain;
    ASSERT_TRUE(plain.Start());
    plain.Answer(kPath, TestAnswer::Ok(kTickerFile));
    const auto server = HttpsServer();
    ASSERT_TRUE(server);
    server->Answer(kPath, TestAnswer::Redirect(302, plain.Url(kPath).toEncoded()));
    StatusBarTicker ticker(Options());
    Run(ticker, server->Url(kPath));
    EXPECT_EQ(ticker.LastError(), ticker_error::kDownload);
    EXPECT_EQ(ticker.Strip(), nullptr);
    EXPECT_EQ(server->Requests().size(), 1);
    EXPECT_EQ(plain.Connections(), 0);
}

TEST_F(TickerDownloadTest, ARedirectToHttpsIsFollowed) {
    const auto server = HttpsServer();
    ASSERT_TRUE(server);
    server->Answer("/moved/ticker.txt", TestAnswer::Ok(kTickerFile));
    server->Answer(kPath, TestAnswer::Redirect(301, server->Url("/moved/ticker.txt").toEncoded()));
    StatusBarTicker ticker(Options());
    Run(ticker, server->Url(kPath));
    EXPECT_EQ(ticker.LastError(), "");
    ASSERT_NE(ticker.Strip(), nullptr);
    EXPECT_EQ(ticker.Strip()->Text(), QStringLiteral("Tournament tonight"));
    EXPECT_EQ(server->Requests().size(), 2);
}

TEST_F(TickerDownloadTest, APlainHttpAddressIsNeverContacted) {
    TestServer plain;
    ASSERT_TRUE(plain.Start());
    plain.Answer(kPath, TestAnswer::Ok(kTickerFile));
    StatusBarTicker ticker(Options());
    Run(ticker, plain.Url(kPath));
    EXPECT_EQ(ticker.LastError(), ticker_error::kDownload);
    EXPECT_EQ(plain.Connections(), 0);
}

TEST_F(TickerDownloadTest, AFileWithoutACompleteRecordIsEmpty) {
    const auto server = HttpsServer();
    ASSERT_TRUE(server);
    server->Answer(kPath, TestAnswer::Ok("1/1/2000 1:00 AM\n12/31/2099 11:59 PM\n60\nALL\n"));
    StatusBarTicker ticker(Options());
    Run(ticker, server->Url(kPath));
    EXPECT_EQ(ticker.LastError(), ticker_error::kEmpty);
    EXPECT_EQ(ticker.Strip(), nullptr);
    EXPECT_TRUE(DownloadsEmpty());
}

TEST_F(TickerDownloadTest, AMissingStatusControlEndsTheTicker) {
    const auto server = HttpsServer();
    ASSERT_TRUE(server);
    server->Answer(kPath, TestAnswer::Ok(kTickerFile));
    status_->setObjectName(QStringLiteral("1001"));
    StatusBarTicker ticker(Options());
    Run(ticker, server->Url(kPath));
    EXPECT_EQ(ticker.LastError(), ticker_error::kNoStatusControl);
    EXPECT_EQ(ticker.State(), TickerState::Ended);
    EXPECT_EQ(ticker.Strip(), nullptr);
}

TEST_F(TickerDownloadTest, AStatusControlWithoutSizeEndsTheTicker) {
    const auto server = HttpsServer();
    ASSERT_TRUE(server);
    server->Answer(kPath, TestAnswer::Ok(kTickerFile));
    status_->setGeometry(0, 350, 0, 0);
    StatusBarTicker ticker(Options());
    Run(ticker, server->Url(kPath));
    EXPECT_EQ(ticker.LastError(), ticker_error::kNoStatusSize);
    EXPECT_EQ(ticker.Strip(), nullptr);
}

TEST_F(TickerDownloadTest, DestroyingTheTickerAbortsTheDownload) {
    const auto server = HttpsServer();
    ASSERT_TRUE(server);
    server->Answer(kPath, TestAnswer::Silence());
    TickerOptions options = Options();
    options.downloadTimeout = kTickerDownloadTimeout;  // far longer than this test waits
    auto ticker = std::make_unique<StatusBarTicker>(options);
    ticker->SetupTicker(&window_, kStatusId, server->Url(kPath).toString().toStdString(), TickerAudienceKeys(),
                        QColor(kTickerTextColour), QColor(kTickerBackColour));
    ASSERT_TRUE(ticker->StartTicker());
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->Requests().size() == 1; }, kWaitMs));
    ASSERT_EQ(ticker->State(), TickerState::Downloading);

    ticker.reset();  // joins the thread
    EXPECT_TRUE(QTest::qWaitFor([&] { return server->OpenConnections() == 0; }, kWaitMs))
        << "the request was left open";
    EXPECT_TRUE(DownloadsEmpty());
}

TEST_F(TickerDownloadTest, ALargerFileThanAllowedFailsTheDownload) {
    const auto server = HttpsServer();
    ASSERT_TRUE(server);
    server->Answer(kPath, TestAnswer::Ok(kTickerFile));
    TickerDownloadOptions options = DownloadOptions(server->Url(kPath));
    options.maxBytes = kTickerFile.size();
    const TickerFetchResult whole = FetchOnThread(options);
    EXPECT_EQ(whole.error, "");
    EXPECT_EQ(whole.entries.size(), 2u);
    options.maxBytes = kTickerFile.size() - 1;
    const TickerFetchResult over = FetchOnThread(options);
    EXPECT_EQ(over.error, ticker_error::kDownload);
    EXPECT_TRUE(over.entries.empty());
    EXPECT_TRUE(DownloadsEmpty());
}

TEST(ReadTickerEntries, AFileThatCannotBeOpenedIsReported) {
    test::TempDir dir;
    EXPECT_EQ(ReadTickerEntries(QString::fromStdString(dir.File("missing.txt"))).error, ticker_error::kOpen);
    const std::string path = dir.Write("ticker.txt", kTickerFile.toStdString());
    const TickerFetchResult read = ReadTickerEntries(QString::fromStdString(path));
    EXPECT_EQ(read.error, "");
    ASSERT_EQ(read.entries.size(), 2u);
    EXPECT_EQ(read.entries[0].text, "Tournament tonight");
}

TEST(TickerUrl, IsHttpsOnTheMakersSiteAtTheTickerPath) {
    const QUrl url(QString::fromStdString(TickerUrl()), QUrl::StrictMode);
    ASSERT_TRUE(url.isValid());
    EXPECT_EQ(url.scheme(), QStringLiteral("https"));
    EXPECT_TRUE(url.host().contains(QStringLiteral("glyphmoorlabs")));
    EXPECT_EQ(url.path(), QStringLiteral("/tickertext/ticker.txt"));
}

}  // namespace
}  // namespace quillrush
