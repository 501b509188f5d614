#pragma once
// The program's sound player: a wave file played without waiting for it, for
// the start-up sound and the options dialog's sound test alike. A missing or
// unplayable file, or a machine without an audio output, is silently not
// played: nothing blocks and nothing is reported.
//
// Played through libcanberra, the desktop's event-sound library: it mixes
// through the sound server (or ALSA) on its own thread, and costs a player
// a few hundred kilobytes where a media framework would cost hundreds of
// megabytes.

#include <QObject>

#include <functional>
#include <memory>
#include <string>

struct ca_context;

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
    struct ContextDeleter {
        void operator()(ca_context* context) const;
    };
    // Made on the first sound, so a player without one never opens the
    // audio system.
    std::unique_ptr<ca_context, ContextDeleter> context_;
    bool unavailable_ = false;
};

}  // namespace quillrush
