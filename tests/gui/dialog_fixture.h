#pragma once
// A main dialog in a scratch program directory of its own: a settings file,
// a small dictionary, and recorders for the status line, the browser, the
// sound player and the engine hooks.

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/dictionary_dlg.h"
#include "ui/qt_timer_host.h"
#include "support/temp_dir.h"

namespace quillrush::test {

// Words of this dictionary that the greeting G L Y / P H M O / O R ! spells:
// gly, hm, hop, my, ohm, or (column 1) and moyl, Omro (column 2). The board
// P L A / N E T R / I C O spells or, coral, plate and nectar. The others
// cannot be traced on either.
inline constexpr const char* kGreetingDictionary = "gly\r\nhm\r\nhop\r\nmy\r\nohm\r\nor\r\nmoyl\r\nOmro\r\n"
                                                   "zebra\r\nmoor\r\nroom\r\nglyph\r\nplanet\r\ncrate\r\n"
                                                   "plate\r\ncoral\r\nnectar\r\n";

inline const std::vector<std::string> kStartupStatuses = {"This is a GUI application", "Loading In Progress...",
                                                          "Searching In Progress...", "Searching Completed"};

// Processes events until `done` holds; false if it still does not after
// `timeoutMs` (a generous bound that keeps a broken test from hanging).
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 20000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

struct Options {
    std::string settings = "[GENERAL]\nAlwaysHint:=1\nAlwaysOnTop:=1\n";
    std::string dictionary = kGreetingDictionary;  // written as dictionary.dat beside the "program"
    std::set<int> missingBitmaps;                  // bitmap ids that fail to load
    bool allBitmapsMissing = false;
    bool recordSound = true;                       // false: the real player
};

class DialogFixture {
public:
    explicit DialogFixture(Options options = {}) : options_(std::move(options)) {
        dir.Write("Glyphmoor.ini", options_.settings);
        dir.Write("dictionary.dat", options_.dictionary);
        environment.programDirectory = dir.Path();
        environment.settingsPath = dir.File("Glyphmoor.ini");
        // Nothing listens there: the ticker fails at once and never leaves the machine.
        environment.tickerUrl = "https://127.0.0.1:1/tickertext/ticker.txt";
        environment.openUrl = [this](const QUrl& url) { openedUrls.push_back(url.toString(QUrl::FullyEncoded).toStdString()); };
        if (options_.recordSound) environment.playSound = [this](const std::string& path) { soundsPlayed.push_back(path); };
        environment.bitmaps = [this](int id) -> QPixmap {
            if (options_.allBitmapsMissing || options_.missingBitmaps.count(id)) return {};
            return EmbeddedPixmap(id);
        };
    }

    // Builds the dialog and runs its start-up; the load is then under way.
    CDictionaryDlg& Open() {
        dialog = std::make_unique<CDictionaryDlg>(environment);
        CDictionaryDlg::Hooks hooks;
        hooks.statusShown = [this](const std::string& text) { statuses.push_back(text); };
        hooks.command = [this](int id) { commands.push_back(id); };
        hooks.timer = [this](int id) { ticks.push_back(id); };
        hooks.wordSelected = [this](int column) { selected.push_back(column); };
        hooks.wordDoubleClicked = [this](int column) { doubleClicked.push_back(column); };
        dialog->SetHooks(hooks);
        dialog->OnInitDialog();
        dialog->show();
        return *dialog;
    }

    // Opens the dialog and waits until the load and its first search ended.
    CDictionaryDlg& OpenLoaded() {
        Open();
        EXPECT_TRUE(WaitForSearchEnd());
        return *dialog;
    }

    bool WaitForSearchEnd() {
        return WaitUntil([this] {
            return dialog->Work().busy == 0 && !statuses.empty() && statuses.back() == "Searching Completed";
        });
    }

    QPoint TileCentre(int tile) const { return dialog->TileRect(tile).center(); }
    void ClickTile(int tile) { QTest::mouseClick(dialog->Surface(), Qt::LeftButton, {}, TileCentre(tile)); }
    void Key(Qt::Key key) { QTest::keyClick(dialog.get(), key); }
    std::string Letter(int tile) const { return dialog->Board().Letters()[static_cast<std::size_t>(tile)]; }

    TempDir dir;
    DialogEnvironment environment;
    std::unique_ptr<CDictionaryDlg> dialog;
    std::vector<std::string> statuses;
    std::vector<std::string> openedUrls;
    std::vector<std::string> soundsPlayed;
    std::vector<int> commands, ticks, selected, doubleClicked;

private:
    Options options_;
};

}  // namespace quillrush::test
