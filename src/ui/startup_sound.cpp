#include "ui/startup_sound.h"

#include <QFile>
#include <QFileInfo>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace quillrush {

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
    if (!IsWaveFile(path)) return;
    // Without an output the effect would only log that it found none.
    if (QMediaDevices::audioOutputs().isEmpty()) return;
    // Replacing the effect stops the sound still playing.
    effect_ = std::make_unique<QSoundEffect>();
    effect_->setSource(QUrl::fromLocalFile(QFileInfo(QString::fromStdString(path)).absoluteFilePath()));
    // Plays once loaded; a file that does not decode just stays silent.
    connect(effect_.get(), &QSoundEffect::statusChanged, effect_.get(), [effect = effect_.get()] {
        if (effect->status() == QSoundEffect::Ready) effect->play();
    });
}

}  // namespace quillrush
