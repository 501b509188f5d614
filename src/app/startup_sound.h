#pragma once
// The start-up sound: a wave file played without waiting for it. A missing
// or unplayable file is silently not played.

#include <QObject>

#include <functional>
#include <memory>
#include <string>

class QSoundEffect;

namespace quillrush {

// Plays a sound file asynchronously; never blocks and never reports.
using SoundPlayer = std::function<void(const std::string& path)>;

// The default player: a sound effect that lives as long as this object.
class StartupSound : public QObject {
    Q_OBJECT
public:
    explicit StartupSound(QObject* parent = nullptr);
    ~StartupSound() override;
    void Play(const std::string& path);

private:
    std::unique_ptr<QSoundEffect> effect_;
};

}  // namespace quillrush
