#pragma once
// The engine behind the main window's play buttons, the word columns'
// selection and double click, and the numbered timers: Scan+Solve, hints,
// playing a word into the game and auto-play. It runs on the UI thread only
// and knows no toolkit: the window hands it the desktop, its tile board and
// columns, a timer host and a few callbacks.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "automation/click_plan.h"
#include "automation/play_state.h"
#include "automation/timer_host.h"
#include "platform/desktop.h"
#include "screen/board_scanner.h"
#include "screen/game_locator.h"
#include "screen/input_guard.h"
#include "screen/template_catalogue.h"
#include "settings/app_settings.h"
#include "words/dictionary_loader.h"
#include "words/tile_board.h"
#include "words/word_columns.h"
#include "words/word_finder.h"

namespace quillrush {

inline constexpr const char* kBonusRound = "BONUS ROUND";

// What the engine takes from its window. Empty members are skipped.
struct PlayEngineHooks {
    std::function<SharedWordStore()> store;              // the word store in use now
    std::function<const AppSettings&()> settings;        // read at each use: the options dialog may change them
    std::function<void(bool autoPlay)> autoPlayChanged;  // swap the Autoplay/Stop images
    std::function<void()> applyLayout;
    std::function<void(const std::string&)> setGamesText;
    std::function<void()> scanned;                       // after every Scan+Solve (a test hook of the window)
    std::function<void(platform::Point)> clicked;        // after every click sent into the game (a test hook)
};

class PlayEngine {
public:
    PlayEngine(platform::Desktop& desktop, TileBoard& board, WordColumns& columns, TimerHost& timers,
               std::atomic<int>& abortRequested, PlayEngineHooks hooks);
    ~PlayEngine();
    PlayEngine(const PlayEngine&) = delete;
    PlayEngine& operator=(const PlayEngine&) = delete;

    // Commands: buttons 1035, 1033, 1031 and 1034.
    void ScanAndSolve();
    void ShowNextHint();
    void PlayHint();
    void ToggleAutoPlay();
    // Column notifications: a double click, a selection change (columns 1 to 4).
    void PlaySelectedWord(int column);
    void OnWordSelected(int column);

    void RefreshHint();
    bool PressPlayAgain();
    bool PressOk();
    int CurrentColumn() const;
    void AdvanceColumn(int column);

    // A tick of timer `id` (1, 2, 3, 3333 or 9393; other ids are ignored).
    void OnTimer(int id);

    // The window is closing: no timer may tick again, and no button the
    // automation pressed may stay down.
    void Shutdown();

    const PlayState& State() const { return state_; }
    const ClickPlan& Plan() const { return plan_; }
    GameLocator& Locator() { return locator_; }
    BoardScanner& Scanner() { return scanner_; }

private:
    // What one Scan+Solve came to.
    enum class ScanResult {
        NotLocated,     // no game (the locator said why)
        ButtonPressed,  // auto-play pressed the game's OK: the board is read on the next tick
        Blocked,        // located, but the board could not be read (covered, off screen, lost)
        Unreadable,     // read, with a tile that shows no known letter
        Read,           // every tile read
    };
    enum class ClickResult { Skipped, Clicked, Refused };

    ScanResult Scan();
    const AppSettings& Settings() const;
    void StartTimer(int id, int milliseconds);
    void StopTimer(int id);
    void StopAutoPlay();
    void ClearOtherColumns(int column);
    void SelectFirstOfColumnOne();
    bool PressGameButton(TemplatePair pair, const AnchorOffsets& region);
    void OnAutoPlayTick();
    void OnTileClickTick(int startColumn);
    // One tile of the word in progress; anything but Clicked has abandoned it.
    ClickResult ClickTile(int tile, int delayMs);
    // PlaySelectedWord; false when the word was abandoned before it started.
    bool StartWord(int column);
    // Every letter of the selected word has a marked tile of its own.
    bool PlanComplete() const;
    // Every click goes through here: the guard's checks first, and a refused
    // click abandons the word in progress.
    bool Click(platform::Point point, int delayMs);
    // Reads the board until it is confirmed for clicking (two alike reads far
    // enough apart); false when it could not be read or confirmed.
    bool ConfirmBoard();
    // Whether the game may still hold tiles of a cut word (one whose submit
    // never went out, or one met by a loss of the game area).
    bool ChainToClear();
    // Every click point of word_ checked as for its press: Clear, or why one
    // of them could not be clicked now.
    GuardVerdict CheckWordPoints();
    void AbandonWord(GuardVerdict why);
    // Auto-play's word in progress has been abandoned (timer 3 is stopped):
    // start timer 1 again for the next word.
    void EndTileClicks(int startColumn);
    // 0 when the desktop can send input now and shows our last clicks done;
    // otherwise how long until auto-play looks again. Says why not on the
    // status line, once per reason, and clears that once both hold.
    int InputWaitMs();
    int IdleTickPeriod() const;
    int AfterWordTickPeriod() const;

    platform::Desktop& desktop_;
    TileBoard& board_;
    WordColumns& columns_;
    TimerHost& timers_;
    std::atomic<int>& abortRequested_;
    PlayEngineHooks hooks_;
    AppSettings defaultSettings_;
    GameLocator locator_;
    PlayState state_;
    BoardScanner scanner_;
    ClickPlan plan_;
    // The word being clicked, as planned when it started: a selection made
    // meanwhile (which re-plans plan_) cannot splice another word into it.
    ClickPlan word_;
    WordSearch search_;
    // The last period each timer was started with: a tick skipped while the
    // user holds the button starts its timer again with that period.
    std::array<int, 5> periods_{};
    // Tiles of a word were clicked and its submit click was not: the game
    // still holds them chained. The next word submits that chain first (the
    // game refuses it unless it is a word) so it does not inherit them.
    bool partialChain_ = false;
    std::uint32_t lossesSeen_ = 0;  // the locator's losses when the last word started
    bool pausedForPlayer_ = false;  // auto-play waits for the player's hands to be still
    std::string noInputShown_;      // the reason for no input the status line shows, if any
};

}  // namespace quillrush
