#pragma once
// The numbered timers on Qt: one single-shot QTimer per id, created on first use.

#include <QObject>

#include <functional>
#include <map>
#include <memory>

#include "automation/timer_host.h"

class QTimer;

namespace quillrush {

class QtTimerHost final : public QObject, public TimerHost {
    Q_OBJECT
public:
    using TickHandler = std::function<void(int id)>;

    explicit QtTimerHost(TickHandler onTick, QObject* parent = nullptr);
    ~QtTimerHost() override;

    void Start(int id, int milliseconds) override;
    void Stop(int id) override;
    bool IsActive(int id) const;
    // The period of the last start of `id` (0 if never started).
    int Interval(int id) const;

private:
    TickHandler onTick_;
    std::map<int, std::unique_ptr<QTimer>> timers_;
};

}  // namespace quillrush
