#include "ui/startup_sound.h"

#include <QFile>
#include <QFileInfo>

#include <canberra.h>

#include <cstdint>

namespace quillrush {
namespace {

// The one id every sound of this player gets, so the next one can cancel it.
constexpr std::uint32_t kSoundId = 1;

}  // namespace

void StartupSound::ContextDeleter::operator()(ca_context* context) const { ca_context_destroy(context); }

StartupSound::StartupSound(QObject* parent) : QObject(parent) {}

StartupSound::~StartupSound() = default;

bool StartupSound::IsWaveFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly)) return false;
    const QByteArray header = file.read(12);
    return header.size() == 12 && header.startsWith("RIFF") && header.mid(8, 4) == "WAVE";
}

void StartupSound::Play(const std::string& path) {
    // Checked first so that a missing file never wakes the audio system.
    if (!IsWaveFile(path) || unavailable_) return;
    if (!context_) {
        ca_context* made = nullptr;
        if (ca_context_create(&made) != CA_SUCCESS) {
            unavailable_ = true;
            return;
        }
        context_.reset(made);
        ca_context_change_props(made, CA_PROP_APPLICATION_NAME, "Quillrush", CA_PROP_APPLICATION_ID,
                                "example.glyphmoorlabs.Quillrush", nullptr);
        // No driver (no sound server, no sound card): stay silent from now on.
        if (ca_context_open(made) != CA_SUCCESS) {
            context_.reset();
            unavailable_ = true;
            return;
        }
    }
    ca_context_cancel(context_.get(), kSoundId);
    const std::string absolute = QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString();
    // Returns at once; a file that does not decode just stays silent. The
    // player's own file is not worth a place in the sound server's cache.
    ca_context_play(context_.get(), kSoundId, CA_PROP_MEDIA_FILENAME, absolute.c_str(),
                    CA_PROP_CANBERRA_CACHE_CONTROL, "never", nullptr);
}

}  // namespace quillrush
