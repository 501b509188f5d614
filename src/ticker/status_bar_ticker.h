#pragma once
// The news ticker: one download of the ticker file per program start on a
// thread of its own, then the scrolling strip over the status line on the
// user-interface thread. Nothing waits for it; a failure ends it quietly and
// leaves its text in LastError().

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QThread>
#include <QWidget>

#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ticker/ticker_download.h"
#include "ticker/ticker_feed.h"
#include "ticker/ticker_strip.h"

namespace quillrush {

inline constexpr QRgb kTickerTextColour = qRgb(255, 255, 255);  // white
inline constexpr QRgb kTickerBackColour = qRgb(255, 0, 0);      // red

// Whether a Ctrl key is down at this moment, as the window system reports it
// (not the last key event): held at start-up, it switches the ticker off.
bool ControlKeyHeld();

enum class TickerState {
    Idle,         // not started
    Downloading,  // the thread downloads and parses
    Showing,      // the strip exists (hidden when its first text was empty)
    Ended,        // failed (see LastError) or no entry left
};

// What tests and tools replace; the program uses the defaults.
struct TickerOptions {
    std::chrono::milliseconds downloadTimeout = kTickerDownloadTimeout;
    std::optional<QList<QSslCertificate>> trustedAuthorities;  // empty: the system's
    QString tempDirectory;                                     // empty: the system's
    std::function<std::time_t()> clock;                        // empty: the system clock
    bool runStripTimers = true;
};

class StatusBarTicker {
public:
    explicit StatusBarTicker(TickerOptions options = {});
    // Aborts a running download and joins its thread, and removes the strip.
    // Destroy it on the user-interface thread, before the QApplication.
    virtual ~StatusBarTicker();
    StatusBarTicker(const StatusBarTicker&) = delete;
    StatusBarTicker& operator=(const StatusBarTicker&) = delete;

    // Stores where the strip goes (the child of `parentWindow` whose object
    // name is the status control's id), what to download and show, and the
    // colours; empties LastError. Call before StartTicker.
    void SetupTicker(QWidget* parentWindow, int statusControlId, std::string tickerUrl,
                     std::vector<std::string> audienceKeys, QColor textColour, QColor backColour);
    // Starts the download thread and returns at once. False when the ticker
    // was started before: there is one download per run.
    bool StartTicker();

    std::string LastError() const;  // any thread
    TickerState State() const { return state_; }
    TickerStrip* Strip() const { return strip_.data(); }

private:
    void SetLastError(std::string_view error);
    void OnFetched();
    void ShowStrip(std::vector<TickerEntry> entries);

    const TickerOptions options_;
    QPointer<QWidget> parentWindow_;
    int statusControlId_ = 0;
    std::string tickerUrl_;
    std::vector<std::string> audienceKeys_;
    QColor textColour_{kTickerTextColour};
    QColor backColour_{kTickerBackColour};

    mutable std::mutex errorLock_;
    std::string lastError_;

    TickerState state_ = TickerState::Idle;
    TickerFetchResult fetched_;          // written by the thread, read once it has finished
    std::unique_ptr<QObject> receiver_;  // the thread's signals arrive here, on the user-interface thread
    std::unique_ptr<QThread> thread_;
    QPointer<TickerStrip> strip_;
};

}  // namespace quillrush
