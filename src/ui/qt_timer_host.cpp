#include "ui/qt_timer_host.h"

#include <QTimer>

namespace quillrush {

QtTimerHost::QtTimerHost(TickHandler onTick, QObject* parent) : QObject(parent), onTick_(std::move(onTick)) {}

QtTimerHost::~QtTimerHost() = default;

void QtTimerHost::Start(int id, int milliseconds) {
    std::unique_ptr<QTimer>& timer = timers_[id];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer.get(), &QTimer::timeout, this, [this, id] {
            if (onTick_) onTick_(id);
        });
    }
    timer->start(milliseconds < 0 ? 0 : milliseconds);
}

void QtTimerHost::Stop(int id) {
    const auto it = timers_.find(id);
    if (it != timers_.end()) it->second->stop();
}

bool QtTimerHost::IsActive(int id) const {
    const auto it = timers_.find(id);
    return it != timers_.end() && it->second->isActive();
}

int QtTimerHost::Interval(int id) const {
    const auto it = timers_.find(id);
    return it != timers_.end() ? it->second->interval() : 0;
}

}  // namespace quillrush
