#include "ticker/status_bar_ticker.h"

#include <QGuiApplication>

#include <utility>

namespace quillrush {

bool ControlKeyHeld() { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier); }

StatusBarTicker::StatusBarTicker(TickerOptions options)
    : options_(std::move(options)), receiver_(std::make_unique<QObject>()) {}

StatusBarTicker::~StatusBarTicker() {
    if (thread_) {
        // Ends the download's event loop; the download aborts its request.
        thread_->requestInterruption();
        thread_->quit();
        thread_->wait();
    }
    delete strip_.data();
}

void StatusBarTicker::SetupTicker(QWidget* parentWindow, int statusControlId, std::string tickerUrl,
                                  std::vector<std::string> audienceKeys, QColor textColour, QColor backColour) {
    parentWindow_ = parentWindow;
    statusControlId_ = statusControlId;
    tickerUrl_ = std::move(tickerUrl);
    audienceKeys_ = std::move(audienceKeys);
    textColour_ = textColour;
    backColour_ = backColour;
    SetLastError({});
}

std::string StatusBarTicker::LastError() const {
    std::lock_guard lock(errorLock_);
    return lastError_;
}

void StatusBarTicker::SetLastError(std::string_view error) {
    std::lock_guard lock(errorLock_);
    lastError_ = error;
}

bool StatusBarTicker::StartTicker() {
    if (thread_) return false;
    TickerDownloadOptions download;
    download.url = QUrl(QString::fromStdString(tickerUrl_), QUrl::StrictMode);
    download.timeout = options_.downloadTimeout;
    download.trustedAuthorities = options_.trustedAuthorities;
    download.tempDirectory = options_.tempDirectory;

    // The thread touches only `fetched_` and the error; both are read here
    // after it has finished, and the destructor joins it.
    thread_.reset(QThread::create([this, download] {
        fetched_ = FetchTickerEntries(download);
        if (!fetched_.error.empty()) SetLastError(fetched_.error);
    }));
    thread_->setObjectName(QStringLiteral("ticker"));
    QObject::connect(thread_.get(), &QThread::finished, receiver_.get(), [this] { OnFetched(); },
                     Qt::QueuedConnection);
    state_ = TickerState::Downloading;
    thread_->start();
    return true;
}

void StatusBarTicker::OnFetched() {
    thread_->wait();  // already finished; makes its writes ours
    if (!fetched_.error.empty()) {
        state_ = TickerState::Ended;
        return;
    }
    ShowStrip(std::move(fetched_.entries));
}

void StatusBarTicker::ShowStrip(std::vector<TickerEntry> entries) {
    QWidget* parent = parentWindow_.data();
    QWidget* status = parent ? parent->findChild<QWidget*>(QString::number(statusControlId_)) : nullptr;
    if (!status) {
        SetLastError(ticker_error::kNoStatusControl);
        state_ = TickerState::Ended;
        return;
    }
    if (status->geometry().isEmpty()) {
        SetLastError(ticker_error::kNoStatusSize);
        state_ = TickerState::Ended;
        return;
    }

    TickerStripConfig config;
    config.entries = std::move(entries);
    config.audienceKeys = audienceKeys_;
    config.textColour = textColour_;
    config.backColour = backColour_;
    config.clock = options_.clock;
    config.runTimers = options_.runStripTimers;
    strip_ = new TickerStrip(*status, std::move(config));  // owned by the status control's parent
    QObject::connect(strip_.data(), &TickerStrip::Finished, receiver_.get(),
                     [this] { state_ = TickerState::Ended; });
    state_ = TickerState::Showing;
}

}  // namespace quillrush
