#include "app/startup_sound.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace quillrush {

StartupSound::StartupSound(QObject* parent) : QObject(parent) {}

StartupSound::~StartupSound() = default;

void StartupSound::Play(const std::string& path) {
    const QFileInfo file(QString::fromStdString(path));
    // Checked first so that a missing file never wakes the audio system.
    if (!file.isFile() || !file.isReadable()) return;
    effect_ = std::make_unique<QSoundEffect>();
    effect_->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    // Plays once loaded; a file that does not decode just stays silent.
    connect(effect_.get(), &QSoundEffect::statusChanged, effect_.get(), [effect = effect_.get()] {
        if (effect->status() == QSoundEffect::Ready) effect->play();
    });
}

}  // namespace quillrush
