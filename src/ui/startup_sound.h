#pragma once
// The program's sound player: a wave file played without waiting for it, for
// the start-up sound and the options dialog's sound test alike. A missing or
// unplayable file, or a machine without an audio output, is silently not
// played: nothing blocks and nothing is reported.

#include <QObject>

#include <functional>
#include <memory>
#include <string>

class QSoundEffect;

namespace quillrush {

// Plays a sound file asynchronously; never blocks and never reports.
using SoundPlayer = std::function<void(const std::string& path)>;

// The default player. One sound at a time: a new one stops the one playing.
// The sound lives as long as this object.
class StartupSound : public QObject {
    Q_OBJECT
public:
    explicit StartupSound(QObject* parent = nullptr);
    ~StartupSound() override;
    void Play(const std::string& path);

    // Whether `path` names a readable RIFF wave file. Anything else is never
    // handed to the decoder.
    static bool IsWaveFile(const std::string& path);

private:
    std::unique_ptr<QSoundEffect> effect_;
};

}  // namespace quillrush
