#include "app/dictionary_dlg.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeySequence>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/app_fonts.h"
#include "ui/warm_look.h"
#include "app/app_icon.h"
#include "app/dialog_controls.h"
#include "app/dialog_surface.h"
#include "app/menu_commands.h"
#include "ui/qt_timer_host.h"
#include "app/skin_button.h"
#include "app/status_static.h"
#include "app/ui_dispatcher.h"
#include "app/word_list_box.h"
#include "app/word_list_model.h"
#include "ticker/ticker_download.h"
#include "ticker/ticker_feed.h"
#include "common/status.h"
#include "settings/config.h"

namespace quillrush {
namespace {

// Multi-column word lists show words in columns of this many pixels.
constexpr int kMultiColumnWidth = 27;

// The default look where the skin has no picture: warm, like the wood.
const QColor kDialogBackground = warm::kWood;
const QColor kParchment = warm::kParchment;
const QColor kInk = warm::kInk;

QWidget* Placeholder(int id, QRect rect, QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::number(id));
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setGeometry(rect);
    frame->hide();
    return frame;
}

}  // namespace

CDictionaryDlg::CDictionaryDlg(DialogEnvironment environment, QWidget* parent)
    : CTrayDialog(parent), env_(std::move(environment)), store_(std::make_shared<const WordStore>()),
      skin_(env_.bitmaps) {
    programDirectory_ = env_.programDirectory.empty() ? ProgramDirectory() : env_.programDirectory;
    settingsLocation_ = env_.settingsPath.empty() ? FindSettingsLocation(programDirectory_)
                                                  : SettingsLocation{true, env_.settingsPath, programDirectory_};
    dispatcher_ = new UiDispatcher(this);
    timers_ = new QtTimerHost([this](int id) { OnTimer(id); }, this);
    if (!env_.openUrl) env_.openUrl = OpenInBrowser;
    if (!env_.playSound) {
        sound_ = std::make_unique<StartupSound>();
        env_.playSound = [sound = sound_.get()](const std::string& path) { sound->Play(path); };
    }

    setWindowTitle(QString::fromLatin1(controls::kTitle));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    resize(DluToPixelsX(controls::kDialogWidthDlu), DluToPixelsY(controls::kDialogHeightDlu));
    CreateControls();

    board_.SetListener([this](TileBoard::Change) { surface_->update(); });
    columns_.SetListener([this](int column) { OnColumnsChanged(column); });
    // Sees every mouse and key event of the dialog and its children before
    // they are delivered: manual tile entry and button hover.
    qApp->installEventFilter(this);
}

CDictionaryDlg::~CDictionaryDlg() {
    qApp->removeEventFilter(this);
    // The loader must not wait for this window any more: stop it and let
    // every request it makes return unserved, then wait for it to end.
    work_.abortRequested = 1;
    dispatcher_->Shutdown();
    if (loader_.joinable()) loader_.join();
    if (statusHandlerSet_) SetStatusHandler(nullptr);
    board_.SetListener(nullptr);
    columns_.SetListener(nullptr);
    // The controls read the columns and the board: they go before those members do.
    delete surface_;
    surface_ = nullptr;
}

void CDictionaryDlg::CreateControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    menuBar_ = new QMenuBar(this);
    layout->setMenuBar(menuBar_);

    surface_ = new CDialogSurface([this](QPainter& painter) { PaintSurface(painter); }, this);
    QPalette palette = surface_->palette();
    palette.setColor(QPalette::Window, kDialogBackground);
    palette.setColor(QPalette::Base, kParchment);
    palette.setColor(QPalette::Text, kInk);
    surface_->setPalette(palette);
    surface_->setFont(DialogFont());
    surface_->setFixedSize(kClientWidth, kExpandedClientHeight);
    layout->addWidget(surface_);

    status_ = new CMyStatusStatic(surface_);
    status_->setGeometry(DluToPixels(controls::kStatusRect));
    status_->SetText("This is status text");
    panelAnchor_ = Placeholder(controls::kPanelAnchor, DluToPixels(controls::kPanelRect), surface_);
    gamesAnchor_ = Placeholder(controls::kGamesAnchor, DluToPixels(controls::kGamesRect), surface_);

    // The store itself is a core container; this hidden list only keeps the
    // control whose enabling marks a load.
    auto* dictionaryList = new QListView(surface_);
    dictionaryList->setObjectName(QString::number(controls::kDictionaryList));
    dictionaryList->setGeometry(DluToPixels(controls::kDictionaryListRect));
    dictionaryList->hide();
    dictionaryList_ = dictionaryList;

    for (std::size_t i = 0; i < tiles_.size(); ++i)
        tiles_[i] = static_cast<QFrame*>(Placeholder(controls::kTiles[i], DluToPixels(controls::kTileRects[i]), surface_));

    for (std::size_t i = 0; i < columnBoxes_.size(); ++i) {
        const int column = static_cast<int>(i) + 1;
        auto* box = new CMyListBox(controls::kColumns[i], columns_, column, column <= 2, kMultiColumnWidth, surface_);
        box->setGeometry(DluToPixels(controls::kColumnRects[i]));
        box->SetUrlOpener([this](const QUrl& url) { env_.openUrl(url); });
        box->SetHooks({[this](int c) {
                           if (hooks_.wordSelected) hooks_.wordSelected(c);
                       },
                       [this](int c) {
                           if (hooks_.wordDoubleClicked) hooks_.wordDoubleClicked(c);
                       }});
        box->setAccessibleName(QStringLiteral("Words, column %1").arg(column));
        columnBoxes_[i] = box;
    }

    struct Caption {
        int id;
        const char* text;
        const char* description;  // for screen readers
    };
    const Caption captions[] = {
        {controls::kPlayHint, "Play Hint", "Plays the selected word in the game"},
        {controls::kCollapse, "Collapse", "Hides or shows the word lists"},
        {controls::kShowHint, "Show Hint", "Shows the selected word's path on the board"},
        {controls::kAutoplay, "Autoplay", "Plays the words in the game one after another until stopped"},
        {controls::kScanSolve, "Scan+Solve", "Reads the game's letters and lists every word they make"}};
    for (const auto& [id, caption, description] : captions) {
        auto* button = new CSkinButton(id, QString::fromLatin1(caption),
                                       [this, id = id](int index) { return skin_.GetButtonBitmap(id, index); }, surface_);
        button->setAccessibleDescription(QString::fromLatin1(description));
        connect(button, &QPushButton::clicked, this, [this, id = id] {
            if (id == controls::kCollapse)
                ToggleCollapsed();
            else if (hooks_.command)
                hooks_.command(id);
        });
        buttons_[id] = button;
    }

    // The inert default button: Enter with no tile being typed reaches it
    // and nothing happens.
    auto* defaultButton = new QPushButton(QStringLiteral("Button1"), surface_);
    defaultButton->setObjectName(QString::number(controls::kDefaultButton));
    defaultButton->setGeometry(DluToPixels(controls::kDefaultButtonRect));
    defaultButton->setDefault(true);
    defaultButton->hide();
}

void CDictionaryDlg::CreateMenuBar() {
    struct Item {
        int id;
        const char* text;
        QKeySequence shortcut = {};
    };
    auto addMenu = [this](const char* title, std::initializer_list<Item> items) {
        QMenu* menu = menuBar_->addMenu(QString::fromLatin1(title));
        for (const Item& item : items) {
            if (item.id == 0) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(QString::fromLatin1(item.text));
            action->setObjectName(QString::number(item.id));
            action->setShortcut(item.shortcut);
            connect(action, &QAction::triggered, this, [this, id = item.id] {
                if (!OnMenuCommand(id) && hooks_.command) hooks_.command(id);
            });
            commands_[item.id] = action;
        }
    };
    menuBar_->clear();
    commands_.clear();
    addMenu("&Options", {{controls::kProgramOptions, "&Program Options..."},
                         {controls::kDictionaryEditor, "&Dictionary Editor..."},
                         {0, nullptr},
                         {32790, "Request a feature"}});
    addMenu("&Room", {{32773, "&Topics"}, {32788, "teens"}, {32787, "20s"}, {32784, "30s"}, {32785, "40s"},
                      {32786, "50+"}});
    addMenu("&Help", {{32774, "&About..."},
                      {32776, "&Website"},
                      {32777, "&Instructions"},
                      {0, nullptr},
                      {32781, "&Submit a bug report"}});
    // What the system menu of the window would carry: X11 window menus belong to the window manager.
    addMenu("&Window", {{16, "&About Quillrush..."},
                        {0, nullptr},
                        {43680, "Minimize to tray ..."},
                        {0, nullptr},
                        {menu_ids::kQuit, "&Quit", QKeySequence(Qt::CTRL | Qt::Key_Q)}});
}

void CDictionaryDlg::OnInitDialog() {
    SetDefaultPaths(settings_, settingsLocation_.dataDirectory);

    // Status texts from other threads are queued, never waited for: the
    // loader must not block on a window that is busy closing.
    SetStatusHandler([this](std::string_view text) {
        std::string line(text);
        if (dispatcher_->OnUiThread())
            SetStatusText(line);
        else
            dispatcher_->Post([this, line = std::move(line)] { SetStatusText(line); });
    });
    statusHandlerSet_ = true;
    std::string locationError;
    const bool locationReady = PrepareSettingsLocation(settingsLocation_, locationError);
    const std::string defaultDictionary = settings_.DictFile;
    LoadSettings(settings_, CConfig(settingsLocation_.settingsPath));

    letterFont_ = LetterFont();
    boxFont_ = BoxFont();
    skin_.LoadStartupSet();
    status_->SetBackgroundBitmap(&skin_.Status());

    // The greeting stays on the tiles, and is what the first search works
    // on, until letters are read from the game or typed.
    const TileLetters greeting = {"G", "L", "Y", "P", "H", "M", "O", "O", "R", "!"};
    TileStates states;
    ClearStateArray(states);
    SetTileStates(states);
    SetTileLetters(greeting);

    setWindowIcon(AppIcon());
    PrepareTray();
    CreateMenuBar();
    ShowStatus("This is a GUI application");
    ApplyLayout();

    if (settings_.PlaySoundOnStart2 && env_.playSound) env_.playSound(settings_.SoundFile);

    // The first start gets the game-ready list as its own editable copy.
    if (locationReady && settings_.DictFile == defaultDictionary) {
        const std::string gameWords = programDirectory_ + "/" + std::string(kGameWordsRelativePath);
        if (CopyDictionaryIfMissing(defaultDictionary, gameWords, locationError) == DictionaryCopy::Failed)
            ShowStatus("Cannot create the dictionary: " + locationError);
    } else if (!locationReady) {
        ShowStatus("Settings will not be kept: " + locationError);
    }
    StartDictionaryLoad(settings_.DictFile);
    if (settings_.AlwaysHint) timers_->Start(kHintRefreshTimer, kHintTimerPeriodMs);

    // Ctrl held while the program starts switches the news ticker off for this run.
    if (!ControlKeyHeld()) {
        ticker_.SetupTicker(this, controls::kStatusLine, env_.tickerUrl.empty() ? TickerUrl() : env_.tickerUrl,
                            TickerAudienceKeys(), QColor(kTickerTextColour), QColor(kTickerBackColour));
        if (!ControlKeyHeld()) ticker_.StartTicker();
    }
}

void CDictionaryDlg::SetStatusText(const std::string& text) {
    statusText_ = text;
    status_->SetText(text);
    if (hooks_.statusShown) hooks_.statusShown(text);
}

QWidget* CDictionaryDlg::Control(int id) const { return findChild<QWidget*>(QString::number(id)); }

QWidget* CDictionaryDlg::Surface() const { return surface_; }

CSkinButton* CDictionaryDlg::Button(int id) const {
    const auto it = buttons_.find(id);
    return it == buttons_.end() ? nullptr : it->second;
}

CMyListBox* CDictionaryDlg::ColumnBox(int column) const {
    if (column < 1 || column > WordColumns::kColumns) return nullptr;
    return columnBoxes_[static_cast<std::size_t>(column - 1)];
}

QAction* CDictionaryDlg::MenuCommand(int id) const {
    const auto it = commands_.find(id);
    return it == commands_.end() ? nullptr : it->second;
}

QRect CDictionaryDlg::TileRect(int tile) const {
    if (tile < 0 || tile >= kTileCount) return {};
    return tiles_[static_cast<std::size_t>(tile)]->geometry();
}

void CDictionaryDlg::OnColumnsChanged(int column) {
    for (CMyListBox* box : columnBoxes_) {
        if (column != 0 && box->Column() != column) continue;
        // A change notice for one column is either new words or a new selection.
        if (column == 0 || box->Model()->rowCount() != static_cast<int>(columns_.Size(box->Column())))
            box->Reload();
        else
            box->ShowSelection();
    }
}

void CDictionaryDlg::OnTimer(int id) {
    if (id == kCloseTimer) {
        OnCloseTick();
        return;
    }
    if (hooks_.timer) hooks_.timer(id);
}

void CDictionaryDlg::closeEvent(QCloseEvent* event) {
    if (closePending_) {
        event->ignore();
        return;
    }
    if (RequestCloseStop(work_)) {
        QDialog::closeEvent(event);
        return;
    }
    // A load or its first search runs: it was asked to stop; the close
    // finishes on the first tick after it has really ended.
    event->ignore();
    closePending_ = true;
    timers_->Start(kCloseTimer, kCloseTimerPeriod);
}

void CDictionaryDlg::OnCloseTick() {
    timers_->Stop(kCloseTimer);
    if (!CloseMayFinish(work_)) {
        timers_->Start(kCloseTimer, kCloseTimerPeriod);
        return;
    }
    // `busy` is clear, so the loader has nothing left but its last status text.
    WaitForLoader();
    closePending_ = false;
    reject();
}

void CDictionaryDlg::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) OnWindowStateChanged();
    // Leaving the window ends typing into a tile, without solving.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) board_.EndEntry();
}

}  // namespace quillrush
