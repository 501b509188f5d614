// The sound player: only readable RIFF wave files reach the decoder, and
// playing anything - a good file, a bad one, none - returns at once without
// a window of its own, with or without an audio output.

#include <QApplication>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <cstdint>

#include "ui/startup_sound.h"
#include "support/temp_dir.h"

namespace quillrush {
namespace {

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A short, quiet 8 kHz mono 16-bit wave.
std::string WaveBytes() {
    const std::uint32_t samples = 800;
    std::string data;
    for (std::uint32_t i = 0; i < samples; ++i) PutLittleEndian(data, (i % 16 < 8) ? 400 : 0xFFFF - 400, 2);
    std::string wave = "RIFF";
    PutLittleEndian(wave, static_cast<std::uint32_t>(36 + data.size()), 4);
    wave += "WAVEfmt ";
    PutLittleEndian(wave, 16, 4);
    PutLittleEndian(wave, 1, 2);      // PCM
    PutLittleEndian(wave, 1, 2);      // mono
    PutLittleEndian(wave, 8000, 4);   // samples per second
    PutLittleEndian(wave, 16000, 4);  // bytes per second
    PutLittleEndian(wave, 2, 2);      // block size
    PutLittleEndian(wave, 16, 2);     // bits per sample
    wave += "data";
    PutLittleEndian(wave, static_cast<std::uint32_t>(data.size()), 4);
    return wave + data;
}

TEST(SoundPlayer, OnlyWaveFilesAreTaken) {
    test::TempDir dir;
    struct Case {
        const char* name;
        std::string path;
        bool wave;
    };
    const Case cases[] = {
        {"a wave file", dir.Write("ding.wav", WaveBytes()), true},
        {"text named .wav", dir.Write("text.wav", "hello, not a sound\n"), false},
        {"RIFF but not WAVE", dir.Write("movie.wav", std::string("RIFF\x10\0\0\0AVI LIST", 16)), false},
        {"too short", dir.Write("short.wav", "RIFF"), false},
        {"empty", dir.Write("empty.wav", ""), false},
        {"missing", dir.File("missing.wav"), false},
        {"a folder", dir.Path(), false},
        {"no name", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(StartupSound::IsWaveFile(c.path), c.wave) << c.name;
}

TEST(SoundPlayer, PlayingReturnsAtOnceAndShowsNothing) {
    test::TempDir dir;
    const std::string good = dir.Write("ding.wav", WaveBytes());
    const std::string bad = dir.Write("bad.wav", std::string("RIFF\x24\0\0\0WAVEjunkjunkjunk", 24));
    StartupSound player;
    const QWidgetList before = QApplication::topLevelWidgets();
    for (const std::string& path : {good, good, bad, dir.File("missing.wav"), std::string()}) {
        SCOPED_TRACE(path);
        player.Play(path);  // replaces whatever plays
        QCoreApplication::processEvents();
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        EXPECT_EQ(qobject_cast<QMessageBox*>(widget), nullptr);
        EXPECT_TRUE(before.contains(widget) || !widget->isVisible());
    }
}

}  // namespace
}  // namespace quillrush
