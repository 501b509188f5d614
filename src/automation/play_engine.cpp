#include "automation/play_engine.h"

#include <cstddef>
#include <iterator>

#include "common/status.h"
#include "platform/input.h"

namespace quillrush {
namespace {

constexpr int kTimerClickDelayMs = 35;  // timer-driven clicks: tiles, the submit point, game buttons
constexpr int kWordClickDelayMs = 50;   // tiles of a word played all at once
constexpr int kWordClickGapMs = 25;
constexpr int kFirstTileDelayMs = 200;
constexpr int kSubmitDelayMs = 100;
constexpr int kAutoPlayStartMs = 500;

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

void PlayEngine::ScanAndSolve() {
    if (!locator_.LocateGameArea()) {
        if (hooks_.scanned) hooks_.scanned();
        return;
    }
    if (state_.autoPlay) PressOk();
    StopTimer(kHintRefreshTimer);
    if (!scanner_.ScanBoard()) {
        ShowStatus(kFailedToDetectLetters);
        if (hooks_.scanned) hooks_.scanned();
        return;
    }
    const AppSettings& settings = Settings();
    if (scanner_.lettersChanged() && !scanner_.lettersUnreadable()) {
        // The search reads the store it started with, even if a load replaces it.
        const SharedWordStore store = hooks_.store ? hooks_.store() : nullptr;
        const WordStore empty;
        TileLetters letters = board_.Letters();
        const std::size_t total = SolveCurrentLetters(search_, letters, locator_.area().rowLabel, columns_,
                                                      store ? *store : empty, abortRequested_);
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
    if (settings.AlwaysHint && !state_.autoPlay) StartTimer(kHintRefreshTimer, kHintTimerPeriodMs);
    if (hooks_.scanned) hooks_.scanned();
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

bool PlayEngine::ClickTile(int tile, int delayMs) {
    if (tile < 0 || tile >= kTileCount) return false;
    const auto t = static_cast<std::size_t>(tile);
    const platform::Point centre = locator_.area().tileCentres[t];
    if (board_.States()[t] != kTileUsed || centre.x == 0) return false;
    platform::ClickAt(desktop_, locator_.area().gameWindow, centre.x, centre.y, false, true, delayMs);
    return true;
}

void PlayEngine::PlaySelectedWord(int column) {
    ClearOtherColumns(column);
    StopTimer(kHintRefreshTimer);
    const AppSettings& settings = Settings();
    if (state_.autoPlay && settings.PlaySpeed >= 3) {
        StartTimer(kTileClickTimer, kFirstTileDelayMs);
    } else {
        bool clicked = false;
        const int entries = plan_.planLength < kTileCount ? plan_.planLength : kTileCount;
        for (int i = 0; i < entries; ++i) {
            const int tile = plan_.planTiles[static_cast<std::size_t>(i)];
            const auto t = static_cast<std::size_t>(tile);
            if (tile < 0 || tile >= kTileCount || board_.States()[t] != kTileUsed ||
                locator_.area().tileCentres[t].x == 0)
                continue;
            desktop_.Sleep(kWordClickGapMs);
            clicked = ClickTile(tile, kWordClickDelayMs) || clicked;
        }
        if (clicked) StartTimer(kSubmitTimer, kSubmitDelayMs);
    }
    if (settings.AlwaysHint && !state_.autoPlay) StartTimer(kHintRefreshTimer, kHintTimerPeriodMs);
}

void PlayEngine::StopAutoPlay() {
    StopTimer(kAutoPlayTimer);
    StopTimer(kPlayTimeTimer);
    StopTimer(kTileClickTimer);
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
    const auto found = FindTemplatePairInWindow(desktop_, area.gameWindow, pair, region.Around(area.anchor));
    if (!found) return false;
    platform::ClickAt(desktop_, area.gameWindow, found->x, found->y, false, true, kTimerClickDelayMs);
    return true;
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
    case kSubmitTimer: {
        StopTimer(kSubmitTimer);
        const GameArea& area = locator_.area();
        platform::ClickAt(desktop_, area.gameWindow, area.submitPoint.x, area.submitPoint.y, false, true,
                          kTimerClickDelayMs);
        break;
    }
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

void PlayEngine::OnAutoPlayTick() {
    StopTimer(kAutoPlayTimer);
    ScanAndSolve();
    state_.clickIndex = 0;
    int column = CurrentColumn();
    if (state_.newLettersForPlay) {
        SelectFirstOfColumnOne();
        column = 1;
        state_.newLettersForPlay = false;
        state_.wordsLeft = 0;
    }
    const AppSettings& settings = Settings();
    if (locator_.area().rowLabel || scanner_.lettersUnreadable()) {
        ShowStatus(kBonusRound);
        if (settings.AlwaysPlayAgain) PressPlayAgain();
    }
    if (state_.wordsLeft <= 0) state_.wordsTotal = state_.wordsLeft = static_cast<std::int32_t>(columns_.Size(column));
    if (state_.wordsLeft >= 1) {
        columns_.Select(column, state_.wordsTotal - state_.wordsLeft);
        OnWordSelected(column);
        PlaySelectedWord(column);
        --state_.wordsLeft;
        if (settings.PlaySpeed >= 3) return;
    }
    if (state_.wordsLeft <= 0) AdvanceColumn(column);
    const int speed = settings.PlaySpeed;
    StartTimer(kAutoPlayTimer, speed <= 2 ? speed * 500 : speed * 670);
}

void PlayEngine::OnTileClickTick(int startColumn) {
    StopTimer(kTileClickTimer);
    const int speed = Settings().PlaySpeed;
    if (state_.clickIndex == plan_.planLength) {
        const GameArea& area = locator_.area();
        platform::ClickAt(desktop_, area.gameWindow, area.submitPoint.x, area.submitPoint.y, false, true,
                          kTimerClickDelayMs);
        state_.clickIndex = 0;
        if (state_.wordsLeft <= 0) AdvanceColumn(startColumn);
        StartTimer(kAutoPlayTimer, speed <= 2 ? speed * 1000 : speed * 300);
        return;
    }
    if (state_.clickIndex >= 0 && state_.clickIndex < kTileCount)
        ClickTile(plan_.planTiles[static_cast<std::size_t>(state_.clickIndex)], kTimerClickDelayMs);
    state_.clickIndex = state_.clickIndex > plan_.planLength ? 0 : state_.clickIndex + 1;
    StartTimer(kTileClickTimer, speed * 150);
}

void PlayEngine::Shutdown() {
    const bool wasPlaying = state_.autoPlay;
    for (int id : {kAutoPlayTimer, kPlayTimeTimer, kTileClickTimer, kHintRefreshTimer, kSubmitTimer}) StopTimer(id);
    state_.autoPlay = false;
    // Every click presses and releases in one go; one more release makes sure
    // no button stays down whatever was interrupted.
    if (wasPlaying) desktop_.SendMouseButton(platform::MouseButton::Left, false);
}

}  // namespace quillrush
