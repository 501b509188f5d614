#include "automation/play_engine.h"

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

#include "common/status.h"
#include "platform/input.h"
#include "screen/scaled_search.h"

namespace quillrush {
namespace {

constexpr int kTimerClickDelayMs = 35;  // timer-driven clicks: tiles, the submit point, game buttons
constexpr int kWordClickDelayMs = 50;   // tiles of a word played all at once
constexpr int kWordClickGapMs = 25;
constexpr int kFirstTileDelayMs = 200;
constexpr int kSubmitDelayMs = 100;
constexpr int kAutoPlayStartMs = 500;
constexpr int kPlayerPollMs = 250;  // how often a pause for the player looks again
// How often auto-play looks again for the picture to show its last word
// done: on a slow shared screen that wait comes after every word, and a
// frame that shows it arrives at any moment.
constexpr int kPicturePollMs = 40;

// Timer 2's period for PlayTime 0 to 5; any other value never stops.
constexpr int kPlayTimeHours[] = {1, 2, 4, 8, 16, 24};

int PeriodSlot(int id) {
    switch (id) {
    case kAutoPlayTimer: return 0;
    case kPlayTimeTimer: return 1;
    case kTileClickTimer: return 2;
    case kHintRefreshTimer: return 3;
    case kSubmitTimer: return 4;
    default: return -1;
    }
}

}  // namespace

PlayEngine::PlayEngine(platform::Desktop& desktop, TileBoard& board, WordColumns& columns, TimerHost& timers,
                       std::atomic<int>& abortRequested, PlayEngineHooks hooks)
    : desktop_(desktop), board_(board), columns_(columns), timers_(timers), abortRequested_(abortRequested),
      hooks_(std::move(hooks)), locator_(desktop),
      scanner_(locator_, state_,
               ScanHooks{[this] { return board_.Letters(); },
                         [this] {
                             TileStates states;
                             ClearStateArray(states);
                             board_.SetTileStates(states);
                         },
                         [this](const TileLetters& letters) {
                             TileStates states;
                             ClearStateArray(states);
                             board_.SetTileStates(states);
                             board_.SetTileLetters(letters);
                         },
                         [this](const std::string& text) {
                             if (hooks_.setGamesText) hooks_.setGamesText(text);
                         }}) {}

PlayEngine::~PlayEngine() = default;

const AppSettings& PlayEngine::Settings() const {
    return hooks_.settings ? hooks_.settings() : defaultSettings_;
}

void PlayEngine::StartTimer(int id, int milliseconds) {
    if (const int slot = PeriodSlot(id); slot >= 0) periods_[static_cast<std::size_t>(slot)] = milliseconds;
    timers_.Start(id, milliseconds);
}

void PlayEngine::StopTimer(int id) { timers_.Stop(id); }

int PlayEngine::CurrentColumn() const {
    for (int column = 1; column <= WordColumns::kColumns; ++column)
        if (columns_.Selected(column) >= 0) return column;
    return 1;
}

void PlayEngine::AdvanceColumn(int column) {
    columns_.Select(column, -1);
    for (int step = 0; step < WordColumns::kColumns; ++step) {
        column = column % WordColumns::kColumns + 1;
        if (columns_.Size(column) > 0) break;
    }
    columns_.Select(column, 0);
}

void PlayEngine::ClearOtherColumns(int column) {
    for (int other = 1; other <= WordColumns::kColumns; ++other)
        if (other != column) columns_.Select(other, -1);
}

void PlayEngine::SelectFirstOfColumnOne() {
    columns_.Select(1, 0);
    ClearOtherColumns(1);
}

void PlayEngine::OnWordSelected(int column) {
    const int selected = columns_.Selected(column);
    if (selected >= 0) {
        const std::string word(columns_.Word(column, static_cast<std::size_t>(selected)));
        const PlannedWord planned = locator_.area().rowLabel ? BuildBonusClickPlan(board_.Letters(), word)
                                                             : BuildClickPlan(board_.Letters(), word);
        plan_ = planned.plan;
        board_.SetTileStates(planned.marks);
        board_.SetTileLetters(board_.Letters());
    }
    ClearOtherColumns(column);
}

void PlayEngine::ScanAndSolve() { Scan(); }

PlayEngine::ScanResult PlayEngine::Scan() {
    const auto done = [this](ScanResult result) {
        if (hooks_.scanned) hooks_.scanned();
        return result;
    };
    if (!locator_.LocateGameArea()) return done(ScanResult::NotLocated);
    // The OK box hides the board: after pressing it, read on the next tick,
    // once the page has drawn the board again.
    if (state_.autoPlay && PressOk()) return done(ScanResult::ButtonPressed);
    StopTimer(kHintRefreshTimer);
    if (!scanner_.ScanBoard()) {
        // A covered or hidden board has had its reason shown by the scan.
        if (scanner_.blocked() == GuardVerdict::Clear) ShowStatus(locator_.CoverOr(kFailedToDetectLetters));
        return done(ScanResult::Blocked);
    }
    const AppSettings& settings = Settings();
    const bool rowLayout = locator_.area().rowLabel;
    if (scanner_.lettersChanged() && !scanner_.lettersUnreadable()) {
        // The search reads the store it started with, even if a load replaces it.
        const SharedWordStore store = hooks_.store ? hooks_.store() : nullptr;
        const WordStore empty;
        TileLetters letters = board_.Letters();
        const std::size_t total =
            SolveCurrentLetters(search_, letters, rowLayout, columns_, store ? *store : empty, abortRequested_);
        // The bonus search writes the tile texts back in upper case.
        if (letters != board_.Letters()) board_.SetTileLetters(letters);
        int column = CurrentColumn();
        if (state_.newLettersForSolve) {
            SelectFirstOfColumnOne();
            column = 1;
            state_.newLettersForSolve = false;
        }
        if (settings.AlwaysHint && total > 0) {
            columns_.Select(column, 0);
            OnWordSelected(column);
        }
    }
    // A board that cannot be read is not a bonus round: say so instead of
    // keeping quiet over the old letters. (A bonus row is unreadable only
    // on a scaled page, where a letter did not read surely.)
    // Letters hidden under this program's own window are no puzzle: say so.
    if (scanner_.lettersUnreadable()) ShowStatus(locator_.CoverOr(kLettersUnreadable));
    if (!scanner_.lettersUnreadable()) locator_.BoardRead(board_.Letters());
    if (settings.AlwaysHint && !state_.autoPlay) StartTimer(kHintRefreshTimer, kHintTimerPeriodMs);
    return done(scanner_.lettersUnreadable() ? ScanResult::Unreadable : ScanResult::Read);
}

void PlayEngine::RefreshHint() {
    int column = CurrentColumn();
    const int selected = columns_.Selected(column);
    ScanAndSolve();
    if (state_.newLettersForHint) {
        SelectFirstOfColumnOne();
        state_.newLettersForHint = false;
        column = 1;
    } else if (selected >= 0) {
        columns_.Select(column, selected);
    } else if (columns_.Size(column) > 0) {
        columns_.Select(column, 0);
    }
    OnWordSelected(column);
}

void PlayEngine::ShowNextHint() {
    StopTimer(kHintRefreshTimer);
    int column = 0;
    int selected = 0;
    if (!state_.autoPlay) {
        selected = -1;
        for (int c = 1; c <= WordColumns::kColumns; ++c) {
            if (columns_.Selected(c) >= 0) {
                column = c;
                selected = columns_.Selected(c);
                break;
            }
        }
        ScanAndSolve();
        if (selected != -1 && column != 0) columns_.Select(column, selected);
    }
    if (column == 0) column = 1;
    if (static_cast<std::size_t>(selected + 1) == columns_.Size(column)) {
        columns_.Select(column, -1);
        column = column % WordColumns::kColumns + 1;
    }
    const std::size_t count = columns_.Size(column);
    if (count >= 1) {
        if (count == 1) {
            columns_.Select(column, 0);
        } else {
            const int current = columns_.Selected(column);
            columns_.Select(column, static_cast<std::size_t>(current + 1) < count ? current + 1 : 0);
        }
        if (columns_.Selected(column) < 0) columns_.Select(column, 0);
        OnWordSelected(column);
    } else if (columns_.Size(1) > 0) {
        columns_.Select(1, 0);
    }
    if (Settings().AlwaysHint && !state_.autoPlay) StartTimer(kHintRefreshTimer, kHintTimerPeriodMs);
}

void PlayEngine::PlayHint() {
    StopTimer(kHintRefreshTimer);
    int column = 1;
    if (!state_.autoPlay) {
        column = 0;
        for (int c = 1; c <= WordColumns::kColumns && column == 0; ++c)
            if (columns_.Selected(c) >= 0) column = c;
        if (column != 0) {
            columns_.Select(column, columns_.Selected(column));
        } else {
            ScanAndSolve();
            column = 1;
            if (columns_.Size(1) > 0) columns_.Select(1, 0);
        }
    }
    if (columns_.Selected(column) >= 0) {
        OnWordSelected(column);
        PlaySelectedWord(column);
        ShowNextHint();
    }
    if (Settings().AlwaysHint && !state_.autoPlay) StartTimer(kHintRefreshTimer, kHintTimerPeriodMs);
}

bool PlayEngine::Click(platform::Point point, int delayMs) {
    const GuardVerdict verdict = GuardedClick(desktop_, locator_.area(), point, ClickKind::Word, delayMs);
    if (verdict == GuardVerdict::Clear) {
        if (hooks_.clicked) hooks_.clicked(point);
        return true;
    }
    // A click the desktop failed part-way (a press without its release) may
    // still have chained its tile in the game.
    if (verdict == GuardVerdict::InputRefused) partialChain_ = true;
    AbandonWord(verdict);
    return false;
}

void PlayEngine::AbandonWord(GuardVerdict why) {
    // Nothing more of this word: its remaining tiles and its submit click
    // would land wherever the game no longer is, or under the player's hand.
    StopTimer(kTileClickTimer);
    StopTimer(kSubmitTimer);
    state_.clickIndex = 0;
    // The next word starts from a fresh read of the board in every case.
    // The player's hands, a desktop that cannot or did not send, or a board
    // not read afresh say nothing about where the game is: the anchor stays.
    // (The next tick that finds the hands still clears the pause from the
    // status line.)
    switch (why) {
    case GuardVerdict::PlayerActive:
        pausedForPlayer_ = true;
        locator_.ReadAfresh();
        break;
    case GuardVerdict::NoInput:
    case GuardVerdict::InputRefused:
    case GuardVerdict::Unconfirmed:
        locator_.ReadAfresh();
        break;
    default:
        locator_.ForgetAnchor();
        break;
    }
    std::string text = GuardReason(desktop_, why);
    // Where the desktop cannot name what lies over the game, this program's own window may be it.
    if (why == GuardVerdict::Covered || why == GuardVerdict::GameGone) text = std::string(locator_.CoverOr(text));
    if (why == GuardVerdict::NoInput) noInputShown_ = text;
    ShowStatus(text);
}

int PlayEngine::InputWaitMs() {
    std::string why = desktop_.InputUnavailable();
    int wait = kPlayerPollMs;
    // Nor is the board read while what the desktop reads lags our last
    // word: it would still show that word's chain.
    if (why.empty()) {
        why = desktop_.LastClicksUnshown();
        wait = kPicturePollMs;
    }
    if (why.empty()) {
        if (!noInputShown_.empty()) {
            noInputShown_.clear();
            ShowStatus(" ");
        }
        return 0;
    }
    if (why != noInputShown_) {
        noInputShown_ = why;
        ShowStatus(why);
    }
    return wait;
}

bool PlayEngine::ConfirmBoard() {
    // At most two reads: one may already stand from an earlier scan.
    for (int read = 0; read < 2 && !locator_.area().confirmed; ++read) {
        if (read > 0) desktop_.Sleep(static_cast<int>(kFreshReadGapMs));
        if (Scan() != ScanResult::Read) return false;
    }
    return locator_.area().confirmed;
}

PlayEngine::ClickResult PlayEngine::ClickTile(int tile, int delayMs) {
    if (tile < 0 || tile >= kTileCount) {
        AbandonWord(GuardVerdict::Unconfirmed);
        return ClickResult::Skipped;
    }
    const auto t = static_cast<std::size_t>(tile);
    const platform::Point centre = locator_.area().tileCentres[t];
    if (board_.States()[t] != kTileUsed || centre.x == 0) {
        // Its mark went since the word started (another word was chosen,
        // the board was read anew): the rest would spell something else.
        AbandonWord(GuardVerdict::Unconfirmed);
        return ClickResult::Skipped;
    }
    if (!Click(centre, delayMs)) return ClickResult::Refused;
    partialChain_ = true;
    return ClickResult::Clicked;
}

bool PlayEngine::ChainToClear() {
    if (locator_.losses() != lossesSeen_) {
        lossesSeen_ = locator_.losses();
        partialChain_ = true;
    }
    return partialChain_;
}

GuardVerdict PlayEngine::CheckWordPoints() {
    const GameArea& area = locator_.area();
    for (int i = 0; i < word_.planLength; ++i) {
        const auto tile = static_cast<std::size_t>(word_.planTiles[static_cast<std::size_t>(i)]);
        const GuardVerdict verdict = CheckClickTarget(desktop_, area, area.tileCentres[tile], ClickKind::Word);
        if (verdict != GuardVerdict::Clear) return verdict;
    }
    return CheckClickTarget(desktop_, area, area.submitPoint, ClickKind::Word);
}

bool PlayEngine::PlanComplete() const {
    if (plan_.planLength <= 0 || plan_.planLength > kTileCount) return false;
    std::array<bool, kTileCount> used{};
    for (int i = 0; i < plan_.planLength; ++i) {
        const int tile = plan_.planTiles[static_cast<std::size_t>(i)];
        if (tile < 0 || tile >= kTileCount) return false;
        const auto t = static_cast<std::size_t>(tile);
        if (used[t] || board_.States()[t] != kTileUsed || locator_.area().tileCentres[t].x == 0) return false;
        used[t] = true;
    }
    return true;
}

void PlayEngine::PlaySelectedWord(int column) { StartWord(column); }

bool PlayEngine::StartWord(int column) {
    ClearOtherColumns(column);
    StopTimer(kHintRefreshTimer);
    const AppSettings& settings = Settings();
    const auto hintTimer = [&](bool started) {
        if (settings.AlwaysHint && !state_.autoPlay) StartTimer(kHintRefreshTimer, kHintTimerPeriodMs);
        return started;
    };
    // A word played by hand after the game area was found again: read the
    // board afresh first, and plan the word again on what was read.
    if (!locator_.area().confirmed) {
        const int selected = columns_.Selected(column);
        const std::string word(selected >= 0 ? columns_.Word(column, static_cast<std::size_t>(selected)) : "");
        if (!ConfirmBoard()) return hintTimer(false);
        if (columns_.Selected(column) != selected || selected < 0 ||
            columns_.Word(column, static_cast<std::size_t>(selected)) != word)
            return hintTimer(false);
        OnWordSelected(column);
    }
    // A word with a letter that has no tile of its own would click another
    // word (a bonus-round letter without a place falls back to tile 0).
    if (!PlanComplete()) return hintTimer(false);
    word_ = plan_;
    // Tiles left chained by an interrupted word go first, or the game would
    // take them as the start of this word. After a loss of the game area the
    // last word may have met the page half-way through its change: clear too.
    if (ChainToClear()) {
        if (!Click(locator_.area().submitPoint, kTimerClickDelayMs)) return hintTimer(false);
        partialChain_ = false;
    }
    // The word is begun only if each of its points could be clicked now:
    // one that could not would cut it half-way, and its chain would be
    // submitted before the next word.
    if (const GuardVerdict verdict = CheckWordPoints(); verdict != GuardVerdict::Clear) {
        AbandonWord(verdict);
        return hintTimer(false);
    }
    if (state_.autoPlay && settings.PlaySpeed >= 3) {
        StartTimer(kTileClickTimer, kFirstTileDelayMs);
    } else {
        // Every tile or none: the first one that cannot be clicked ends the
        // word there, and its submit click is never started.
        for (int i = 0; i < word_.planLength; ++i) {
            desktop_.Sleep(kWordClickGapMs);
            if (ClickTile(word_.planTiles[static_cast<std::size_t>(i)], kWordClickDelayMs) != ClickResult::Clicked)
                return hintTimer(false);
        }
        StartTimer(kSubmitTimer, kSubmitDelayMs);
    }
    return hintTimer(true);
}

void PlayEngine::StopAutoPlay() {
    StopTimer(kAutoPlayTimer);
    StopTimer(kPlayTimeTimer);
    StopTimer(kTileClickTimer);
    // A stop means no further press, the pending submit of a word included;
    // the chain it leaves is cleared before the next word.
    StopTimer(kSubmitTimer);
    desktop_.WatchPlayer(false);
    pausedForPlayer_ = false;
    state_.autoPlay = false;
    if (hooks_.autoPlayChanged) hooks_.autoPlayChanged(false);
    state_.clickIndex = 0;
    state_.newLettersForPlay = true;
    if (Settings().AlwaysHint) StartTimer(kHintRefreshTimer, kHintTimerPeriodMs);
}

void PlayEngine::ToggleAutoPlay() {
    if (!locator_.LocateGameArea()) {
        StopTimer(kAutoPlayTimer);
        StopTimer(kPlayTimeTimer);
        StopTimer(kTileClickTimer);
        state_.autoPlay = false;
        if (hooks_.applyLayout) hooks_.applyLayout();
        if (hooks_.autoPlayChanged) hooks_.autoPlayChanged(false);
        return;
    }
    if (state_.autoPlay) {
        StopAutoPlay();
        return;
    }
    state_.autoPlay = true;
    desktop_.WatchPlayer(true);
    if (hooks_.autoPlayChanged) hooks_.autoPlayChanged(true);
    StartTimer(kAutoPlayTimer, kAutoPlayStartMs);
    StopTimer(kHintRefreshTimer);
    const int playTime = Settings().PlayTime;
    if (playTime >= 0 && playTime < static_cast<int>(std::size(kPlayTimeHours)))
        StartTimer(kPlayTimeTimer, kPlayTimeHours[playTime] * 3'600'000);
}

bool PlayEngine::PressGameButton(TemplatePair pair, const AnchorOffsets& region) {
    if (!locator_.LocateGameArea()) return false;
    const GameArea& area = locator_.area();
    const auto found = FindPairNearAnchor(desktop_, area, pair, region);
    if (!found) return false;
    const GuardVerdict verdict = GuardedClick(desktop_, area, *found, ClickKind::Button, kTimerClickDelayMs);
    if (verdict == GuardVerdict::Clear) {
        if (hooks_.clicked) hooks_.clicked(*found);
        return true;
    }
    if (verdict != GuardVerdict::PlayerActive) locator_.ForgetAnchor();
    ShowStatus(GuardText(verdict));
    return false;
}

bool PlayEngine::PressPlayAgain() { return PressGameButton(kPlayAgainButton, kPlayAgainRegion); }

bool PlayEngine::PressOk() { return PressGameButton(kOkButton, kOkButtonRegion); }

void PlayEngine::OnTimer(int id) {
    const int slot = PeriodSlot(id);
    if (slot < 0) return;
    const int startColumn = CurrentColumn();
    if (platform::PrimaryButtonHeld(desktop_)) {
        // The tick is skipped, not lost: the timer comes again after its period.
        timers_.Start(id, periods_[static_cast<std::size_t>(slot)]);
        return;
    }
    switch (id) {
    case kHintRefreshTimer:
        StopTimer(kHintRefreshTimer);
        RefreshHint();
        if (Settings().AlwaysHint && !state_.autoPlay) StartTimer(kHintRefreshTimer, kHintTimerPeriodMs);
        break;
    case kSubmitTimer:
        StopTimer(kSubmitTimer);
        if (Click(locator_.area().submitPoint, kTimerClickDelayMs)) partialChain_ = false;
        break;
    case kAutoPlayTimer:
        OnAutoPlayTick();
        break;
    case kPlayTimeTimer:
        StopAutoPlay();
        break;
    case kTileClickTimer:
        OnTileClickTick(startColumn);
        break;
    default:
        break;
    }
}

int PlayEngine::IdleTickPeriod() const {
    const int speed = Settings().PlaySpeed;
    return speed <= 2 ? speed * 500 : speed * 670;
}

int PlayEngine::AfterWordTickPeriod() const {
    const int speed = Settings().PlaySpeed;
    return speed <= 2 ? speed * 1000 : speed * 300;
}

void PlayEngine::OnAutoPlayTick() {
    StopTimer(kAutoPlayTimer);
    // The player's hands on the mouse or keys: wait until they have been
    // still for a moment, and say why nothing happens.
    if (PlayerActive(desktop_)) {
        if (!pausedForPlayer_) ShowStatus(kPausedForPlayer);
        pausedForPlayer_ = true;
        StartTimer(kAutoPlayTimer, kPlayerPollMs);
        return;
    }
    if (pausedForPlayer_) {
        pausedForPlayer_ = false;
        ShowStatus(" ");
    }
    // Nothing can be clicked, or the board not read yet: say why for as long
    // as it lasts, and read nothing meanwhile (the next word starts from a
    // fresh read anyway).
    if (const int wait = InputWaitMs(); wait > 0) {
        StartTimer(kAutoPlayTimer, wait);
        return;
    }
    const ScanResult scan = Scan();
    state_.clickIndex = 0;
    int column = CurrentColumn();
    if (state_.newLettersForPlay) {
        SelectFirstOfColumnOne();
        column = 1;
        state_.newLettersForPlay = false;
        state_.wordsLeft = 0;
    }
    const AppSettings& settings = Settings();
    // A tick that did not see the board, or pressed one of the game's
    // buttons, plays nothing: the words in the columns may be those of a
    // board that is no longer there.
    if (scan == ScanResult::NotLocated || scan == ScanResult::Blocked || scan == ScanResult::ButtonPressed) {
        StartTimer(kAutoPlayTimer, IdleTickPeriod());
        return;
    }
    const bool unreadable = scan == ScanResult::Unreadable;
    const bool rowLayout = locator_.area().rowLabel;
    if (rowLayout || unreadable) {
        if (settings.AlwaysPlayAgain && PressPlayAgain()) {
            // A new round: whatever it shows starts at the first word of column 1.
            state_.newLettersForPlay = true;
            state_.wordsLeft = 0;
            partialChain_ = false;
            StartTimer(kAutoPlayTimer, IdleTickPeriod());
            return;
        }
        // After the search for Play Again, whose locate may have cleared the line.
        ShowStatus(rowLayout && !unreadable ? std::string_view(kBonusRound) : locator_.CoverOr(kLettersUnreadable));
    }
    if (unreadable) {
        locator_.BoardUnreadable();
        StartTimer(kAutoPlayTimer, IdleTickPeriod());
        return;
    }
    // Found again since the last word: no word until a second read, far
    // enough from the first, shows the same board.
    if (!locator_.area().confirmed) {
        StartTimer(kAutoPlayTimer, static_cast<int>(kFreshReadGapMs));
        return;
    }
    // A chain a cut word left is submitted in a tick of its own, and the
    // board read afresh after it: that press changes the look of the
    // chain's tiles, and a word read before the page showed it would find
    // those tiles changed (as if covered) half-way through.
    if (ChainToClear()) {
        if (Click(locator_.area().submitPoint, kTimerClickDelayMs)) {
            partialChain_ = false;
            locator_.ReadAfresh();
        }
        StartTimer(kAutoPlayTimer, IdleTickPeriod());
        return;
    }
    if (state_.wordsLeft <= 0) state_.wordsTotal = state_.wordsLeft = static_cast<std::int32_t>(columns_.Size(column));
    if (state_.wordsLeft >= 1) {
        columns_.Select(column, state_.wordsTotal - state_.wordsLeft);
        OnWordSelected(column);
        const bool started = StartWord(column);
        --state_.wordsLeft;
        // Timer 3 clicks the word and starts timer 1 again afterwards, unless
        // the word was abandoned before its first tile.
        if (started && settings.PlaySpeed >= 3) return;
    }
    if (state_.wordsLeft <= 0) AdvanceColumn(column);
    StartTimer(kAutoPlayTimer, IdleTickPeriod());
}

void PlayEngine::EndTileClicks(int startColumn) {
    state_.clickIndex = 0;
    if (state_.wordsLeft <= 0) AdvanceColumn(startColumn);
    StartTimer(kAutoPlayTimer, AfterWordTickPeriod());
}

void PlayEngine::OnTileClickTick(int startColumn) {
    StopTimer(kTileClickTimer);
    if (word_.planLength <= 0) {
        EndTileClicks(startColumn);
        return;
    }
    if (state_.clickIndex >= word_.planLength) {
        // Only reached after every tile of the word went out.
        if (Click(locator_.area().submitPoint, kTimerClickDelayMs)) partialChain_ = false;
        EndTileClicks(startColumn);
        return;
    }
    // A tile that cannot be clicked has abandoned the word: no further
    // tile, no submit; the next tick reads the board afresh.
    if (state_.clickIndex < 0 ||
        ClickTile(word_.planTiles[static_cast<std::size_t>(state_.clickIndex)], kTimerClickDelayMs) !=
            ClickResult::Clicked) {
        EndTileClicks(startColumn);
        return;
    }
    ++state_.clickIndex;
    StartTimer(kTileClickTimer, Settings().PlaySpeed * 150);
}

void PlayEngine::Shutdown() {
    const bool wasPlaying = state_.autoPlay;
    for (int id : {kAutoPlayTimer, kPlayTimeTimer, kTileClickTimer, kHintRefreshTimer, kSubmitTimer}) StopTimer(id);
    state_.autoPlay = false;
    desktop_.WatchPlayer(false);
    // Every click presses and releases in one go; one more release makes sure
    // no button stays down whatever was interrupted.
    if (wasPlaying) desktop_.SendMouseButton(platform::MouseButton::Left, false);
}

}  // namespace quillrush
