#pragma once
// The main dialog: letter tiles, four word columns, five skinned buttons, the
// games counter and the status line over a painted skin, in an expanded and
// a collapsed layout. It owns the word store, the work state of background
// loads and the tile board, and it starts and stops the dictionary loader
// thread.

#include <QDialog>
#include <QFont>

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "app/dialog_environment.h"
#include "ui/skin_bitmaps.h"
#include "app/tray_dialog.h"
#include "automation/timer_host.h"
#include "settings/app_settings.h"
#include "settings/settings_location.h"
#include "ticker/status_bar_ticker.h"
#include "words/dictionary_loader.h"
#include "words/tile_board.h"
#include "words/word_columns.h"
#include "words/word_finder.h"
#include "words/work_state.h"

class QAction;
class QFrame;
class QMenuBar;
class QMouseEvent;
class QKeyEvent;
class QPainter;

namespace quillrush {

class CDialogSurface;
class CMyListBox;
class CMyStatusStatic;
class CSkinButton;
class QtTimerHost;
class UiDispatcher;

// Client-area sizes: the skin is 268 pixels wide; the expanded window ends
// with the status line at 350 + 32, the collapsed one at 90 + 32.
constexpr int kClientWidth = 268;
constexpr int kExpandedClientHeight = 382;
constexpr int kCollapsedClientHeight = 122;


class CDictionaryDlg : public CTrayDialog {
    Q_OBJECT
public:
    // Where the engine of the buttons, the timers and the word columns plugs in.
    struct Hooks {
        std::function<void(int id)> command;             // buttons 1031, 1033 to 1035 and menu commands
        std::function<void(int id)> timer;               // a tick of any timer but 2222
        std::function<void(int column)> wordSelected;    // the user selected a word
        std::function<void(int column)> wordDoubleClicked;
        std::function<void(const std::string& text)> statusShown;  // every status text, in order
        std::function<bool()> bonusRound;  // the game shows the single-row board (last locate)
    };

    explicit CDictionaryDlg(DialogEnvironment environment = {}, QWidget* parent = nullptr);
    ~CDictionaryDlg() override;

    void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }

    // The start-up sequence: settings, fonts, skin, greeting, menus, layout,
    // sound, dictionary load, hint timer.
    void OnInitDialog();

    // Starts loading `path` on the loader thread and returns at once.
    void StartDictionaryLoad(const std::string& path);

    void ApplyLayout();
    void SetGamesText(const std::string& text);
    void SetStatusText(const std::string& text);
    void SetTileStates(const TileStates& states) { board_.SetTileStates(states); }
    void SetTileLetters(const TileLetters& letters) { board_.SetTileLetters(letters); }
    // Solves the letters the tiles show, as Enter after typing does: in a
    // bonus round, with the bonus search.
    void SolveTypedLetters();
    // Button 1032.
    void ToggleCollapsed();

    // The bitmap of a skinned button's look (see SkinBitmaps::GetButtonBitmap).
    QPixmap GetButtonBitmap(int buttonId, int index) const { return skin_.GetButtonBitmap(buttonId, index); }
    void LoadButtonLooks(int buttonId, const skin_ids::Looks& ids);

    // State the engine and the tests read.
    TileBoard& Board() { return board_; }
    WordColumns& Columns() { return columns_; }
    WorkState& Work() { return work_; }
    const AppSettings& Settings() const { return settings_; }
    QtTimerHost& Timers() { return *timers_; }
    SharedWordStore Store() const { return store_; }
    bool Collapsed() const { return collapsed_; }
    bool LoaderRunning() const { return loader_.joinable(); }
    const std::string& StatusText() const { return statusText_; }
    const std::string& GamesText() const { return gamesText_; }
    const std::string& DictionaryInUse() const { return dictionaryInUse_; }
    bool HoverActive() const { return hoverActive_; }
    int HoverButton() const { return hoverButton_; }

    // Controls by id (the dialog's children carry the ids as object names).
    QWidget* Control(int id) const;
    QWidget* Surface() const;
    CSkinButton* Button(int id) const;
    CMyListBox* ColumnBox(int column) const;  // 1 to 4
    CMyStatusStatic* StatusLine() const { return status_; }
    const StatusBarTicker& Ticker() const { return ticker_; }
    QAction* MenuCommand(int id) const;

    // The menu bar's and the tray menu's commands (menus 131, 167 and the
    // window menu); false for an id that is none of them.
    bool OnMenuCommand(int id);
    // Hides the window to the tray; with no tray it stays visible and says so.
    void HideToTray();
    // A tile's rectangle in client (surface) coordinates.
    QRect TileRect(int tile) const;
    // A band that only the skin paints (the panel's top rows, above its
    // buttons), in the window's coordinates: what the window is known by in
    // a picture of the screen.
    QRect SkinBand() const;
    // The settings file this window reads and writes (desktop grants are kept beside it).
    std::string SettingsFilePath() const;
    // Auto-play started or stopped: the tray menu's item follows the
    // Autoplay/Stop button, and AutoPlayShown tells whoever listens.
    void SetAutoPlayShown(bool on);
    bool AutoPlayShown() const { return autoPlayShown_; }

signals:
    void AutoPlayShownChanged(bool on);
    // The options dialog ended with OK and its values are in Settings().
    void ProgramOptionsApplied();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void TrayRestore() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void CreateMenuBar();
    DictionaryLoadHooks LoadHooks();
    void SetLoadCommandsEnabled(bool enabled);
    // Waits for the loader thread to end, running its requests meanwhile.
    void WaitForLoader();
    void OnTimer(int id);
    void OnCloseTick();
    void SetAlwaysOnTop(bool onTop);
    // The menu and tray commands (dictionary_dlg_menus.cpp).
    void PrepareTray();
    void OnWindowStateChanged();
    void RunProgramOptions();
    void RunDictionaryEditor();
    void OnColumnsChanged(int column);

    void PaintSurface(QPainter& painter);
    void PaintTiles(QPainter& painter);
    void PaintGamesBox(QPainter& painter);

    bool IsOwnWidget(QObject* object) const;
    void OnLeftButtonDown(const QPointF& globalPosition);
    bool OnKeyDown(QKeyEvent* event);
    void OnMouseMove(const QPointF& globalPosition, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void EndHover();
    void BeginTileEntry(int tile);

    DialogEnvironment env_;
    Hooks hooks_;
    AppSettings settings_;
    std::string programDirectory_;
    SettingsLocation settingsLocation_;  // the settings file and the default files' folder
    std::string dictionaryInUse_;
    std::string statusText_;
    std::string gamesText_;
    bool collapsed_ = false;
    bool closePending_ = false;
    bool statusHandlerSet_ = false;
    bool autoPlayShown_ = false;
    QAction* trayAutoPlay_ = nullptr;

    WorkState work_;
    SharedWordStore store_;
    WordColumns columns_;
    TileBoard board_;
    WordSearch search_;
    SkinBitmaps skin_;
    QFont letterFont_;
    QFont boxFont_;

    bool hoverActive_ = false;
    int hoverButton_ = 0;
    struct MouseStamp {
        int type = 0;
        quint64 timestamp = 0;
        QPointF position;
    } lastMouse_;

    CDialogSurface* surface_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    CMyStatusStatic* status_ = nullptr;
    QWidget* panelAnchor_ = nullptr;
    QWidget* gamesAnchor_ = nullptr;
    QWidget* dictionaryList_ = nullptr;
    std::array<QFrame*, kTileCount> tiles_{};
    std::array<CMyListBox*, WordColumns::kColumns> columnBoxes_{};
    std::map<int, CSkinButton*> buttons_;
    std::map<int, QAction*> commands_;

    std::unique_ptr<StartupSound> sound_;
    QtTimerHost* timers_ = nullptr;
    UiDispatcher* dispatcher_ = nullptr;
    // Destroyed before the child widgets: it removes its strip and joins its thread.
    StatusBarTicker ticker_;
    std::atomic<bool> loaderDone_{true};
    std::thread loader_;
};

}  // namespace quillrush
