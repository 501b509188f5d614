// The play engine over the in-memory desktop and the practice board's
// fixtures, on a virtual clock: the timers fire when the clock reaches them
// and the desktop's Sleep moves the same clock, so every click has an exact
// time.

#include "automation/play_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board_pictures.h"
#include "platform/fake/fake_desktop.h"
#include "platform/virtual_keys.h"
#include "screen/board_geometry.h"
#include "status_log.h"

namespace quillrush {
namespace {

using platform::MouseButton;
using platform::Point;
using platform::fake::FakeDesktop;
using platform::fake::Frame;
using platform::fake::InputEvent;

using testing_art::kFrame;

// Timers on the fake desktop's clock.
class VirtualTimers final : public TimerHost {
public:
    explicit VirtualTimers(FakeDesktop& desktop) : desktop_(desktop) {}
    void Start(int id, int milliseconds) override { due_[id] = desktop_.TickCount() + static_cast<std::uint32_t>(milliseconds); }
    void Stop(int id) override { due_.erase(id); }
    bool Active(int id) const { return due_.contains(id); }

    // Fires every timer that comes due within `milliseconds`, in time order.
    void Run(std::uint32_t milliseconds, PlayEngine& engine) {
        const std::uint32_t end = desktop_.TickCount() + milliseconds;
        for (int fired = 0; fired < 1'000'000; ++fired) {
            std::optional<std::pair<int, std::uint32_t>> next;
            for (const auto& [id, due] : due_)
                if (!next || due < next->second) next = {id, due};
            if (!next || next->second > end) break;
            if (next->second > desktop_.TickCount()) desktop_.SetTickCount(next->second);
            due_.erase(next->first);
            ticks.push_back({next->first, desktop_.TickCount()});
            engine.OnTimer(next->first);
        }
        if (desktop_.TickCount() < end) desktop_.SetTickCount(end);
    }

    struct Tick {
        int id;
        std::uint32_t time;
    };
    std::vector<Tick> ticks;

private:
    FakeDesktop& desktop_;
    std::map<int, std::uint32_t> due_;
};

// Tiles of the "regular" fixture:  Q U I  /  C K V Y  /  N G T
// ckn (3 4 7) and gt (8 9) go to column 1, quiv (0 1 2 5) to column 2,
// quivy (0 1 2 5 6) to column 3.
const std::vector<std::string> kWords = {"ckn", "gt", "quiv", "quivy", "zebra"};

class Engine : public ::testing::Test {
protected:
    void SetUp() override {
        const std::optional<ScreenImage> fixture = testing_art::Fixture("regular");
        ASSERT_TRUE(fixture.has_value());
        game_ = fake_.AddWindow(testing_art::GameWindow(testing_art::FixtureWindowPicture(*fixture, kFrame), kFrame));
        fake_.SetForeground(game_);
        gameOuter_ = fake_.Window(game_)->outer;
        fake_.MoveCursorByUser({5, 5});
        settings_.AlwaysHint = false;
        UseWords(kWords);
    }
    void UseWords(const std::vector<std::string>& words) {
        store_ = std::make_shared<const WordStore>(WordStore::FromWords(words));
    }
    PlayEngine& Make() {
        PlayEngineHooks hooks;
        hooks.store = [this] { return store_; };
        hooks.settings = [this]() -> const AppSettings& { return settings_; };
        hooks.autoPlayChanged = [this](bool on) { images_.push_back(on); };
        hooks.clicked = [this](Point at) { reported_.push_back(TargetInWindow(at)); };
        engine_ = std::make_unique<PlayEngine>(fake_, board_, columns_, timers_, abort_, std::move(hooks));
        return *engine_;
    }
    // The tile (0 to 9) or "submit" under a screen point, from where the scan found them.
    std::string TargetAt(Point screen) const {
        return TargetInWindow({screen.x - gameOuter_.left, screen.y - gameOuter_.top});
    }
    std::string TargetInWindow(Point p) const {
        const GameArea& area = engine_->Locator().area();
        for (int t = 0; t < kTileCount; ++t)
            if (area.tileCentres[static_cast<std::size_t>(t)] == p) return std::to_string(t);
        if (area.submitPoint == p) return "submit";
        return "elsewhere";
    }
    struct Click {
        std::uint32_t time;
        std::string target;
        friend bool operator==(const Click&, const Click&) = default;
    };
    std::vector<Click> Clicks() const {
        std::vector<Click> clicks;
        for (const InputEvent& e : fake_.Events())
            if (e.kind == InputEvent::Kind::Button && e.down) clicks.push_back({e.time, TargetAt(e.position)});
        return clicks;
    }
    // The clicked targets as words: tiles joined, one entry per submit.
    std::vector<std::string> Words() const {
        std::vector<std::string> words(1);
        for (const Click& c : Clicks()) {
            if (c.target == "submit") {
                words.emplace_back();
            } else {
                words.back() += board_.Letters()[static_cast<std::size_t>(std::stoi(c.target))];
            }
        }
        words.pop_back();
        return words;
    }
    // Runs the virtual clock in small steps until `done` holds (bounded).
    template <typename Done>
    void RunUntil(PlayEngine& engine, Done done, std::uint32_t limitMs = 20'000) {
        for (std::uint32_t spent = 0; spent < limitMs && !done(); spent += 50) timers_.Run(50, engine);
    }
    std::uint32_t LastTick(int id) const {
        std::uint32_t last = 0;
        for (const auto& t : timers_.ticks)
            if (t.id == id) last = t.time;
        return last;
    }

    FakeDesktop fake_;
    platform::WindowId game_ = platform::kNoWindow;
    platform::Rect gameOuter_;  // the game window does not move in these tests
    VirtualTimers timers_{fake_};
    TileBoard board_;
    WordColumns columns_;
    AppSettings settings_;
    std::atomic<int> abort_{0};
    SharedWordStore store_;
    std::vector<bool> images_;
    std::vector<std::string> reported_;  // the clicks the engine said it sent
    testing_status::StatusLog status_;
    std::unique_ptr<PlayEngine> engine_;
};

TEST_F(Engine, ScanAndSolveShowsTheLettersAndTheWordCount) {
    PlayEngine& engine = Make();
    engine.ScanAndSolve();
    EXPECT_EQ(board_.Letters(), (TileLetters{"Q", "U", "I", "C", "K", "V", "Y", "N", "G", "T"}));
    EXPECT_EQ(status_.last(), "4 word(s) found");
    EXPECT_EQ(columns_.Words(1), (std::vector<std::string>{"ckn", "gt"}));
    EXPECT_EQ(columns_.Selected(1), 0);  // a new board selects the first word of column 1
    EXPECT_TRUE(fake_.Events().empty());
    EXPECT_FALSE(timers_.Active(kHintRefreshTimer));

    // The same letters again: no search, the selection stays.
    columns_.Select(2, 0);
    columns_.Select(1, -1);
    status_.clear();
    engine.ScanAndSolve();
    EXPECT_EQ(columns_.Selected(2), 0);
    EXPECT_TRUE(status_.texts().empty());
}

TEST_F(Engine, ScanAndSolveWithoutTheGameSaysWhyAndKeepsTheTiles) {
    fake_.RemoveWindow(game_);
    PlayEngine& engine = Make();
    const TileLetters before = board_.Letters();
    engine.ScanAndSolve();
    EXPECT_EQ(status_.last(), kGameWindowNotFound);
    EXPECT_EQ(board_.Letters(), before);
}

TEST_F(Engine, AlwaysHintLightsTheFirstWordAndRestartsTheHintTimer) {
    settings_.AlwaysHint = true;
    PlayEngine& engine = Make();
    engine.ScanAndSolve();
    // ckn: tiles 3, 4, 7.
    EXPECT_EQ(board_.States(), (TileStates{0, 0, 0, 1, 1, 0, 0, 1, 0, 0}));
    EXPECT_EQ(engine.Plan().planLength, 3);
    EXPECT_TRUE(timers_.Active(kHintRefreshTimer));
}

TEST_F(Engine, AtSpeedThreeAWordIsClickedOneTilePerTick) {
    settings_.PlaySpeed = 3;
    UseWords({"quiv"});  // column 1 is empty: the first tick moves on to column 2
    PlayEngine& engine = Make();
    engine.ToggleAutoPlay();
    EXPECT_EQ(images_, std::vector<bool>{true});
    // The first tick reads the board, the next one reads it again to confirm
    // it and finds nothing in column 1.
    timers_.Run(500 + kFreshReadGapMs, engine);
    EXPECT_TRUE(fake_.Events().empty());
    EXPECT_EQ(columns_.Selected(2), 0);
    timers_.Run(3 * 670, engine);  // the tick that plays quiv
    const std::uint32_t tick = LastTick(kAutoPlayTimer);
    ASSERT_EQ(tick, 500u + kFreshReadGapMs + 3 * 670);
    timers_.Run(4000, engine);
    // Every click keeps the cursor 35 ms before putting it back, and the
    // next timer starts after that.
    const std::vector<Click> expected = {{tick + 200, "0"},
                                         {tick + 650 + 35, "1"},
                                         {tick + 1100 + 2 * 35, "2"},
                                         {tick + 1550 + 3 * 35, "5"},
                                         {tick + 2000 + 4 * 35, "submit"}};
    const std::vector<Click> clicks = Clicks();
    ASSERT_GE(clicks.size(), expected.size());
    EXPECT_EQ(std::vector<Click>(clicks.begin(), clicks.begin() + 5), expected);
    // The next tick 900 ms after the submit click's restore.
    std::vector<std::uint32_t> autoTicks;
    for (const auto& t : timers_.ticks)
        if (t.id == kAutoPlayTimer) autoTicks.push_back(t.time);
    ASSERT_GE(autoTicks.size(), 4u);  // the first read, the confirming one, quiv's, the next
    EXPECT_EQ(autoTicks[3], tick + 2000 + 4 * 35 + 35 + 900);
}

TEST_F(Engine, AtSpeedOneAWordIsClickedAtOnceAndSubmittedLater) {
    settings_.PlaySpeed = 1;
    UseWords({"quiv"});
    PlayEngine& engine = Make();
    engine.ToggleAutoPlay();
    timers_.Run(500 + kFreshReadGapMs + 500, engine);  // the board confirmed, the empty column 1, then quiv
    const std::uint32_t tick = LastTick(kAutoPlayTimer);
    ASSERT_EQ(tick, 1000u + kFreshReadGapMs);
    timers_.Run(1000, engine);
    const std::vector<Click> clicks = Clicks();
    ASSERT_GE(clicks.size(), 5u);
    // 25 ms before each tile, 50 ms with the cursor there.
    const std::vector<Click> expected = {
        {tick + 25, "0"}, {tick + 100, "1"}, {tick + 175, "2"}, {tick + 250, "5"}, {tick + 300 + 100, "submit"}};
    EXPECT_EQ(std::vector<Click>(clicks.begin(), clicks.begin() + 5), expected);
    std::vector<std::uint32_t> autoTicks;
    for (const auto& t : timers_.ticks)
        if (t.id == kAutoPlayTimer) autoTicks.push_back(t.time);
    ASSERT_GE(autoTicks.size(), 4u);
    EXPECT_EQ(autoTicks[3], tick + 300 + 500);
}

TEST_F(Engine, AutoPlayPlaysTheColumnsInOrderAndComesBackToColumnOne) {
    settings_.PlaySpeed = 1;
    PlayEngine& engine = Make();
    engine.ToggleAutoPlay();
    timers_.Run(8000, engine);
    const std::vector<std::string> words = Words();
    ASSERT_GE(words.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(words.begin(), words.begin() + 6),
              (std::vector<std::string>{"CKN", "GT", "QUIV", "QUIVY", "CKN", "GT"}));
    for (const Click& c : Clicks()) EXPECT_NE(c.target, "elsewhere") << c.time;
}

// The regular fixture with `ten` painted on its tiles.
ScreenImage RegularBoard(const std::string& ten) {
    const std::optional<ScreenImage> regular = testing_art::Fixture("regular");
    const std::optional<ScreenImage> blankTile = testing_art::Fixture("regular-blank-tile");
    if (!regular || !blankTile) return {};
    ScreenImage picture = testing_art::FixtureWindowPicture(*regular, kFrame);
    GameArea area;
    area.anchor = {kFrame.left + testing_art::kFixtureAnchor.x, kFrame.top + testing_art::kFixtureAnchor.y};
    ComputeBoardGeometry(area);
    // Tile 3 of that fixture shows no letter.
    const ScreenImage blank =
        testing_art::Crop(testing_art::FixtureWindowPicture(*blankTile, kFrame), area.tileRects[3]);
    for (std::size_t i = 0; i < ten.size() && i < area.tileRects.size(); ++i) {
        testing_art::Paste(picture, blank, area.tileRects[i].left, area.tileRects[i].top);
        if (!testing_art::DrawLetter(picture, area.tileRects[i], testing_art::kSet1, ten[i])) return {};
    }
    return picture;
}

TEST_F(Engine, ANewBoardRestartsAtTheFirstWordOfColumnOne) {
    settings_.PlaySpeed = 1;
    UseWords({"ab", "ckn", "gt", "quiv", "quivy"});
    PlayEngine& engine = Make();
    engine.ToggleAutoPlay();
    // Tiles of each submitted word, while the first board shows.
    auto wordTiles = [this] {
        std::vector<std::string> words(1);
        for (const Click& c : Clicks()) {
            if (c.target == "submit")
                words.emplace_back();
            else
                words.back() += c.target;
        }
        words.pop_back();
        return words;
    };
    for (int step = 0; step < 200 && wordTiles().size() < 3; ++step) timers_.Run(100, engine);
    ASSERT_EQ(wordTiles(), (std::vector<std::string>{"347", "89", "0125"}));  // ckn, gt, quiv
    ScreenImage next = RegularBoard("ABICKVYNGT");
    ASSERT_GT(next.width(), 0);
    fake_.SetPicture(game_, std::move(next));
    for (int step = 0; step < 200 && wordTiles().size() < 5; ++step) timers_.Run(100, engine);
    ASSERT_GE(wordTiles().size(), 5u);
    EXPECT_EQ(wordTiles()[3], "01");   // ab, the first word of column 1 on the new board
    EXPECT_EQ(wordTiles()[4], "347");  // ckn
}

TEST_F(Engine, PlayTimeZeroStopsAfterOneHour) {
    settings_.PlaySpeed = 10;
    settings_.PlayTime = 0;
    UseWords({});
    PlayEngine& engine = Make();
    engine.ToggleAutoPlay();
    timers_.Run(3'600'000 - 1, engine);
    EXPECT_TRUE(engine.State().autoPlay);
    timers_.Run(1, engine);
    EXPECT_FALSE(engine.State().autoPlay);
    EXPECT_EQ(images_, (std::vector<bool>{true, false}));
    EXPECT_FALSE(timers_.Active(kAutoPlayTimer));
    EXPECT_TRUE(engine.State().newLettersForPlay);
}

TEST_F(Engine, HoldingThePrimaryButtonPausesEveryTimer) {
    settings_.PlaySpeed = 1;
    PlayEngine& engine = Make();
    engine.ToggleAutoPlay();
    fake_.HoldPhysicalButton(MouseButton::Left, true);
    timers_.Run(10'000, engine);
    EXPECT_TRUE(fake_.Events().empty());
    EXPECT_TRUE(timers_.Active(kAutoPlayTimer));
    fake_.HoldPhysicalButton(MouseButton::Left, false);
    timers_.Run(1000, engine);
    EXPECT_FALSE(fake_.Events().empty());
}

TEST_F(Engine, AutoplayWithoutTheGameStartsNothing) {
    fake_.RemoveWindow(game_);
    PlayEngine& engine = Make();
    engine.ToggleAutoPlay();
    EXPECT_FALSE(engine.State().autoPlay);
    EXPECT_EQ(images_, std::vector<bool>{false});
    EXPECT_FALSE(timers_.Active(kAutoPlayTimer));
    EXPECT_FALSE(timers_.Active(kPlayTimeTimer));
}

TEST_F(Engine, ShowHintMovesFromTheLastWordOfColumnTwoToColumnThree) {
    PlayEngine& engine = Make();
    engine.ScanAndSolve();
    columns_.Select(2, 0);  // quiv, the only word of column 2
    engine.OnWordSelected(2);
    engine.ShowNextHint();
    EXPECT_EQ(columns_.Selected(2), -1);
    EXPECT_EQ(columns_.Selected(3), 0);
    EXPECT_EQ(board_.States(), (TileStates{1, 1, 1, 0, 0, 1, 1, 0, 0, 0}));  // quivy
}

TEST_F(Engine, ShowHintWithColumnThreeEmptySelectsColumnOneWithoutLighting) {
    UseWords({"ckn", "quiv"});
    PlayEngine& engine = Make();
    engine.ScanAndSolve();
    columns_.Select(2, 0);
    engine.OnWordSelected(2);
    const TileStates quiv = board_.States();
    ASSERT_EQ(quiv, (TileStates{1, 1, 1, 0, 0, 1, 0, 0, 0, 0}));
    engine.ShowNextHint();
    EXPECT_EQ(columns_.Selected(1), 0);
    EXPECT_EQ(columns_.Selected(2), -1);
    // The rescan freed the tiles and no hint lit ckn's (3, 4, 7).
    EXPECT_EQ(board_.States(), TileStates{});
}

TEST_F(Engine, StopDuringAWordEndsTheClicksAtOnce) {
    settings_.PlaySpeed = 3;
    UseWords({"ckn"});
    PlayEngine& engine = Make();
    engine.ToggleAutoPlay();
    timers_.Run(500 + kFreshReadGapMs + 200 + 35 + 450, engine);  // the ticks, then two of ckn's tiles
    ASSERT_EQ(Clicks().size(), 2u);
    engine.ToggleAutoPlay();
    EXPECT_FALSE(engine.State().autoPlay);
    EXPECT_EQ(images_, (std::vector<bool>{true, false}));
    EXPECT_TRUE(engine.State().newLettersForPlay);
    timers_.Run(60'000, engine);
    EXPECT_EQ(Clicks().size(), 2u);
}

struct ButtonCase {
    const char* fixture;
    bool playAgain;  // which button is pressed: Play Again, or OK
    bool found;
};

class GameButtons : public Engine, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(GameButtons, AreClickedOnlyWhenTheirPictureShows) {
    const std::optional<ScreenImage> fixture = testing_art::Fixture(GetParam().fixture);
    ASSERT_TRUE(fixture.has_value());
    fake_.SetPicture(game_, testing_art::FixtureWindowPicture(*fixture, kFrame));
    PlayEngine& engine = Make();
    const bool pressed = GetParam().playAgain ? engine.PressPlayAgain() : engine.PressOk();
    EXPECT_EQ(pressed, GetParam().found);
    const std::vector<Click> clicks = Clicks();
    ASSERT_EQ(clicks.size(), GetParam().found ? 1u : 0u);
    if (!GetParam().found) return;
    // On the button's picture, inside the region searched around the anchor.
    const Point anchor = engine.Locator().area().anchor;
    const AnchorOffsets region = GetParam().playAgain ? kPlayAgainRegion : kOkButtonRegion;
    const platform::Rect r = region.Around(anchor);
    EXPECT_EQ(fake_.CursorPos(), (Point{5, 5}));  // put back after the click
    const auto downs = std::count_if(fake_.Events().begin(), fake_.Events().end(), [](const InputEvent& e) {
        return e.kind == InputEvent::Kind::Button && e.down;
    });
    EXPECT_EQ(downs, 1);
    for (const InputEvent& e : fake_.Events()) {
        if (e.kind != InputEvent::Kind::Button || !e.down) continue;
        const Point p{e.position.x - gameOuter_.left, e.position.y - gameOuter_.top};
        EXPECT_TRUE(p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) << p.x << "," << p.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, GameButtons,
                         ::testing::Values(ButtonCase{"playagain", true, true}, ButtonCase{"regular", true, false},
                                           ButtonCase{"ok", false, true}, ButtonCase{"regular", false, false}),
                         [](const auto& info) {
                             return std::string(info.param.fixture) + (info.param.playAgain ? "_playagain" : "_ok");
                         });

TEST_F(Engine, ADoubleClickDuringAutoPlayAtSpeedThreeIsClickedByTheTileTimer) {
    settings_.PlaySpeed = 3;
    UseWords({"ckn"});
    PlayEngine& engine = Make();
    engine.ScanAndSolve();
    engine.ToggleAutoPlay();
    columns_.Select(1, 0);
    engine.OnWordSelected(1);
    engine.PlaySelectedWord(1);
    EXPECT_TRUE(Clicks().empty());  // nothing at once
    EXPECT_TRUE(timers_.Active(kTileClickTimer));
    timers_.Run(200, engine);
    ASSERT_EQ(Clicks().size(), 1u);
    EXPECT_EQ(Clicks()[0].target, "3");
}

TEST_F(Engine, ShutdownDuringAutoPlayStopsEveryTimerAndReleasesTheButton) {
    settings_.PlaySpeed = 3;
    PlayEngine& engine = Make();
    engine.ToggleAutoPlay();
    timers_.Run(500 + kFreshReadGapMs + 200 + 35, engine);  // the ticks and the first tile
    ASSERT_EQ(Clicks().size(), 1u);
    const std::size_t before = fake_.Events().size();
    engine.Shutdown();
    for (int id : {kAutoPlayTimer, kPlayTimeTimer, kTileClickTimer, kHintRefreshTimer, kSubmitTimer})
        EXPECT_FALSE(timers_.Active(id)) << id;
    // Nothing but one more release, and the cursor where the player left it.
    ASSERT_EQ(fake_.Events().size(), before + 1);
    const InputEvent& last = fake_.Events().back();
    EXPECT_EQ(last.kind, InputEvent::Kind::Button);
    EXPECT_FALSE(last.down);
    EXPECT_EQ(fake_.CursorPos(), (Point{5, 5}));
    timers_.Run(60'000, engine);
    EXPECT_EQ(Clicks().size(), 1u);
}

// Auto-play interrupted in the middle of a word at speed 3: what the player
// does to the game window, which input still goes out, what the status line
// says, and how the next word starts once the game is back.
struct InterruptCase {
    const char* name;
    // Done after the word's first tile was clicked; `other` is a window id
    // the case may create (kept for `undo`).
    std::function<void(FakeDesktop&, platform::WindowId game, platform::WindowId& other)> interrupt;
    // Gives the game back; empty: it does not come back.
    std::function<void(FakeDesktop&, platform::WindowId game, platform::WindowId other)> undo;
    std::string status;  // the status line while the game cannot be played
    bool zoomChord;      // the only input sent meanwhile is the zoom-reset chord
};

void PrintTo(const InterruptCase& c, std::ostream* os) { *os << c.name; }

platform::fake::FakeWindow OtherWindow(platform::Rect outer, std::string title = "Click log - Chromium") {
    platform::fake::FakeWindow w;
    w.title = std::move(title);
    w.windowClass = "Chromium";
    w.outer = outer;
    return w;
}

// The board lies at screen (325, 287) to (573, 490); the submit point at (463, 543).
constexpr platform::Rect kOverTheBoard{200, 200, 900, 700};

ScreenImage BlankPage() { return testing_art::Solid(1008, 784, MakeColour(250, 250, 250)); }

class Interrupted : public Engine, public ::testing::WithParamInterface<InterruptCase> {};

TEST_P(Interrupted, NothingGoesOutUntilTheGameIsBackAndTheNextWordIsClean) {
    const InterruptCase& c = GetParam();
    settings_.PlaySpeed = 3;
    PlayEngine& engine = Make();
    // The new window's own zoom-reset chance first, so that only what the
    // interruption causes is sent below.
    ASSERT_TRUE(engine.Locator().LocateGameArea());
    fake_.AdvanceClock(kZoomResetDelayMs);
    ASSERT_TRUE(engine.Locator().LocateGameArea());
    ASSERT_EQ(fake_.Events().size(), 4u);
    fake_.AdvanceClock(kZoomSettleMs);
    fake_.ClearEvents();
    engine.ToggleAutoPlay();
    RunUntil(engine, [&] { return Clicks().size() >= 1; });
    ASSERT_EQ(Clicks().size(), 1u);
    ASSERT_EQ(Clicks()[0].target, "3");  // ckn's first tile; 4 and 7 are still to come
    platform::WindowId other = platform::kNoWindow;
    c.interrupt(fake_, game_, other);
    const std::size_t before = fake_.Events().size();
    timers_.Run(8000, engine);  // long enough for the chord's three seconds in front

    std::vector<InputEvent> sent(fake_.Events().begin() + static_cast<std::ptrdiff_t>(before), fake_.Events().end());
    if (c.zoomChord) {
        ASSERT_EQ(sent.size(), 4u);
        EXPECT_EQ(sent[0].virtualKey, platform::vk::Control);
        EXPECT_EQ(sent[1].virtualKey, platform::vk::Digit0);
    } else {
        EXPECT_TRUE(sent.empty()) << sent.size() << " events, first " << sent.front();
    }
    EXPECT_EQ(engine.State().clickIndex, 0);
    EXPECT_FALSE(timers_.Active(kTileClickTimer));
    EXPECT_TRUE(timers_.Active(kAutoPlayTimer));  // auto-play goes on, waiting for the game
    EXPECT_EQ(status_.last(), c.status);
    if (!c.undo) return;

    // The game comes back: the chain the game still holds (tile 3) is
    // submitted first, then the next word is played whole.
    c.undo(fake_, game_, other);
    const std::size_t clicksBefore = Clicks().size();
    RunUntil(engine, [&] {
        const std::vector<Click> clicks = Clicks();
        return std::count_if(clicks.begin() + static_cast<std::ptrdiff_t>(clicksBefore), clicks.end(),
                             [](const Click& k) { return k.target == "submit"; }) >= 2;
    });
    const std::vector<Click> all = Clicks();
    std::vector<std::string> after;
    for (std::size_t i = clicksBefore; i < all.size(); ++i) after.push_back(all[i].target);
    ASSERT_GE(after.size(), 4u);
    EXPECT_EQ(after[0], "submit");
    // gt, the word after the abandoned ckn: tiles 8 and 9, then the submit point.
    EXPECT_EQ(std::vector<std::string>(after.begin() + 1, after.begin() + 4),
              (std::vector<std::string>{"8", "9", "submit"}));
    for (const Click& k : all) EXPECT_NE(k.target, "elsewhere") << k.time;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Interrupted,
    ::testing::Values(
        InterruptCase{"Minimised",
                      [](FakeDesktop& f, platform::WindowId g, platform::WindowId&) { f.SetMinimized(g, true); },
                      [](FakeDesktop& f, platform::WindowId g, platform::WindowId) { f.SetMinimized(g, false); },
                      kGameWindowMinimized, false},
        InterruptCase{"WindowGone",
                      [](FakeDesktop& f, platform::WindowId g, platform::WindowId&) { f.RemoveWindow(g); }, {},
                      kGameWindowNotFound, false},
        InterruptCase{"CoveredAtTheClickPoint",
                      // A small always-on-top window (Quillrush's own) over tile 4 only.
                      [](FakeDesktop& f, platform::WindowId, platform::WindowId& o) {
                          o = f.AddWindow(OtherWindow({400, 375, 430, 400}, "Quillrush 4.3 - Lumo Version"));
                      },
                      [](FakeDesktop& f, platform::WindowId, platform::WindowId o) { f.MoveWindow(o, {1200, 100}); },
                      kGameBoardCovered, false},
        InterruptCase{"AnotherWindowRaised",
                      [](FakeDesktop& f, platform::WindowId g, platform::WindowId& o) {
                          o = f.AddWindow(OtherWindow(kOverTheBoard));
                          f.RaiseWindow(g);  // under the game at first
                          f.RaiseWindow(o);  // then raised between two tile clicks
                      },
                      [](FakeDesktop& f, platform::WindowId g, platform::WindowId) { f.RaiseWindow(g); },
                      kGameBoardCovered, false},
        InterruptCase{"TabSwitched",
                      [](FakeDesktop& f, platform::WindowId g, platform::WindowId&) {
                          f.SetTitle(g, "Click log - Chromium");
                          f.SetPicture(g, BlankPage());
                      },
                      [](FakeDesktop& f, platform::WindowId g, platform::WindowId) {
                          f.SetTitle(g, "Runeblitz - in letter lark - Chromium");
                          f.SetPicture(g, testing_art::FixtureWindowPicture(*testing_art::Fixture("regular"), kFrame));
                      },
                      kGameWindowNotFound, false},
        // A new tab (Ctrl+T, or a page another program opens in the game's
        // window): the title changes at once, the old tab's pixels, anchor
        // included, stay on the screen until the new tab paints.
        InterruptCase{"NewTabBeforeItPaints",
                      [](FakeDesktop& f, platform::WindowId g, platform::WindowId&) {
                          f.SetTitle(g, "New Tab - Chromium");
                      },
                      [](FakeDesktop& f, platform::WindowId g, platform::WindowId) {
                          f.SetTitle(g, "Runeblitz - in letter lark - Chromium");
                      },
                      kGameWindowNotFound, false},
        InterruptCase{"PageZoomed",
                      // At another zoom the marker is nowhere to be found.
                      [](FakeDesktop& f, platform::WindowId g, platform::WindowId&) { f.SetPicture(g, BlankPage()); },
                      [](FakeDesktop& f, platform::WindowId g, platform::WindowId) {
                          f.SetPicture(g, testing_art::FixtureWindowPicture(*testing_art::Fixture("regular"), kFrame));
                      },
                      kSearchingForGameArea, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Engine, AnotherWindowBelowTheGameDoesNotStopIt) {
    settings_.PlaySpeed = 1;
    fake_.AddWindow(OtherWindow(kOverTheBoard));
    fake_.RaiseWindow(game_);
    PlayEngine& engine = Make();
    engine.ToggleAutoPlay();
    timers_.Run(2000, engine);
    EXPECT_EQ(Words().size(), 2u);  // ckn and gt
    for (const Click& k : Clicks()) EXPECT_NE(k.target, "elsewhere") << k.time;
}

TEST_F(Engine, ScanAndSolveOverACoveredBoardSaysSoAndKeepsTheOldLetters) {
    PlayEngine& engine = Make();
    fake_.AddWindow(OtherWindow(kOverTheBoard, "Quillrush 4.3 - Lumo Version"));
    const TileLetters before = board_.Letters();
    engine.ScanAndSolve();
    EXPECT_EQ(status_.last(), kGameBoardCovered);
    EXPECT_EQ(board_.Letters(), before);
    EXPECT_TRUE(fake_.Events().empty());
}

TEST_F(Engine, ABoardPartlyOffTheScreenIsNotReadOrPlayed) {
    settings_.PlaySpeed = 1;
    fake_.MoveWindow(game_, {-400, 30});  // the left tiles lie off the screen
    PlayEngine& engine = Make();
    engine.ScanAndSolve();
    EXPECT_EQ(status_.last(), kGameBoardOffScreen);
    engine.ToggleAutoPlay();
    timers_.Run(5000, engine);
    EXPECT_TRUE(Clicks().empty());
    EXPECT_EQ(status_.last(), kGameBoardOffScreen);
}

TEST_F(Engine, AnUnreadableThreeRowBoardIsNotABonusRoundAndPlaysNothing) {
    settings_.PlaySpeed = 1;
    settings_.AlwaysPlayAgain = true;
    PlayEngine& engine = Make();
    engine.ToggleAutoPlay();
    timers_.Run(1000, engine);  // one tick: ckn played
    ASSERT_EQ(Words().size(), 1u);
    const std::size_t clicks = Clicks().size();
    fake_.SetPicture(game_, testing_art::FixtureWindowPicture(*testing_art::Fixture("regular-blank-tile"), kFrame));
    status_.clear();
    timers_.Run(3000, engine);
    EXPECT_EQ(Clicks().size(), clicks);  // no Play Again button shows, and no old word is played
    EXPECT_EQ(status_.last(), kLettersUnreadable);
    EXPECT_EQ(std::count(status_.texts().begin(), status_.texts().end(), std::string(kBonusRound)), 0);
}

TEST_F(Engine, ATickThatPressesPlayAgainPlaysNoWordAndTheNewBoardStartsAtColumnOne) {
    settings_.PlaySpeed = 1;
    settings_.AlwaysPlayAgain = true;
    UseWords({"ab", "ckn", "gt"});
    PlayEngine& engine = Make();
    engine.ToggleAutoPlay();
    timers_.Run(1000, engine);
    ASSERT_EQ(Words(), std::vector<std::string>{"CKN"});
    // The round ends: the results box with Play Again.
    fake_.SetPicture(game_, testing_art::FixtureWindowPicture(*testing_art::Fixture("playagain"), kFrame));
    const std::size_t before = Clicks().size();
    for (int step = 0; step < 100 && Clicks().size() == before; ++step) timers_.Run(10, engine);
    ASSERT_EQ(Clicks().size(), before + 1);  // Play Again alone
    timers_.Run(10, engine);  // the rest of that tick: no word
    ASSERT_EQ(Clicks().size(), before + 1);
    const InputEvent press = *std::find_if(fake_.Events().rbegin(), fake_.Events().rend(), [](const InputEvent& e) {
        return e.kind == InputEvent::Kind::Button && e.down;
    });
    const platform::Rect button = kPlayAgainRegion.Around(engine.Locator().area().anchor);
    const Point p{press.position.x - gameOuter_.left, press.position.y - gameOuter_.top};
    EXPECT_TRUE(p.x >= button.left && p.x < button.right && p.y >= button.top && p.y < button.bottom);
    // The new board: its first word of column 1 comes first.
    ScreenImage next = RegularBoard("ABICKVYNGT");
    ASSERT_GT(next.width(), 0);
    fake_.SetPicture(game_, std::move(next));
    timers_.Run(1500, engine);
    const std::vector<Click> clicks = Clicks();
    ASSERT_GE(clicks.size(), before + 4);
    EXPECT_EQ(clicks[before + 1].target, "0");  // a, b, submit
    EXPECT_EQ(clicks[before + 2].target, "1");
    EXPECT_EQ(clicks[before + 3].target, "submit");
}

TEST_F(Engine, ATenLetterBonusWordIsPlayedWhole) {
    // Ten letters in the row: the word uses every place, the last ones included.
    fake_.SetPicture(game_, testing_art::FixtureWindowPicture(*testing_art::Fixture("row1"), kFrame));
    settings_.PlaySpeed = 1;
    UseWords({"jihgfedcba"});
    PlayEngine& engine = Make();
    engine.ToggleAutoPlay();
    timers_.Run(3000, engine);
    EXPECT_EQ(board_.Letters(), (TileLetters{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"}));
    const std::vector<std::string> words = Words();
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words[0], "JIHGFEDCBA");
    for (const Click& c : Clicks()) EXPECT_NE(c.target, "elsewhere") << c.time;
}

TEST_F(Engine, PressingAGameButtonUnderAnotherWindowIsRefused) {
    fake_.SetPicture(game_, testing_art::FixtureWindowPicture(*testing_art::Fixture("playagain"), kFrame));
    fake_.AddWindow(OtherWindow(kOverTheBoard));
    PlayEngine& engine = Make();
    EXPECT_FALSE(engine.PressPlayAgain());
    EXPECT_TRUE(fake_.Events().empty());
    EXPECT_EQ(status_.last(), kGameBoardCovered);
}

// The player's hands mid-word, at speed 3 after ckn's first tile: the word
// goes no further, nothing is clicked while the hands move and for a moment
// after, the status says why, and then the chain is cleared and play goes on.
struct HandsCase {
    const char* name;
    std::function<void(FakeDesktop&)> hands;
};

void PrintTo(const HandsCase& c, std::ostream* os) { *os << c.name; }

class PlayerHands : public Engine, public ::testing::WithParamInterface<HandsCase> {};

TEST_P(PlayerHands, PauseAutoPlayUntilTheyAreStill) {
    settings_.PlaySpeed = 3;
    PlayEngine& engine = Make();
    engine.ToggleAutoPlay();
    RunUntil(engine, [&] { return Clicks().size() >= 1; });
    ASSERT_EQ(Clicks().size(), 1u);
    ASSERT_EQ(Clicks()[0].target, "3");
    const std::uint32_t at = fake_.TickCount();
    GetParam().hands(fake_);
    timers_.Run(kPlayerQuietMs - 1, engine);
    EXPECT_EQ(Clicks().size(), 1u);
    EXPECT_EQ(status_.last(), kPausedForPlayer);
    RunUntil(engine, [&] { return Clicks().size() >= 5; });
    const std::vector<Click> clicks = Clicks();
    ASSERT_GE(clicks.size(), 5u);
    EXPECT_GE(clicks[1].time, at + kPlayerQuietMs);
    EXPECT_EQ((std::vector<std::string>{clicks[1].target, clicks[2].target, clicks[3].target, clicks[4].target}),
              (std::vector<std::string>{"submit", "8", "9", "submit"}));  // the chain, then gt
    EXPECT_NE(status_.last(), kPausedForPlayer);  // playing again, and the line says so no more
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerHands,
    ::testing::Values(HandsCase{"PointerMoved", [](FakeDesktop& f) { f.MoveCursorByUser({700, 900}); }},
                      HandsCase{"KeysTyped",
                                [](FakeDesktop& f) {
                                    f.HoldKey('H', true);
                                    f.HoldKey('H', false);
                                }},
                      HandsCase{"PointerMovedOnAndOn",
                                [](FakeDesktop& f) {
                                    for (int i = 0; i < 5; ++i) {
                                        f.AdvanceClock(200);
                                        f.MoveCursorByUser({700 + i, 900});
                                    }
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Engine, WithAutoPlayOffThePlayersHandsAreNotWatched) {
    PlayEngine& engine = Make();
    engine.ScanAndSolve();
    fake_.MoveCursorByUser({700, 900});
    // A word played by hand: the player's hand is on the mouse, of course.
    fake_.AdvanceClock(kFreshReadGapMs);
    columns_.Select(1, 0);
    engine.OnWordSelected(1);
    engine.PlaySelectedWord(1);
    timers_.Run(500, engine);
    EXPECT_EQ(Words(), std::vector<std::string>{"CKN"});
}

// A stop (the button, the tray's item or the stop key) in the middle of a
// word: no further press, not even the word's submit click.
class StopMidWord : public Engine, public ::testing::WithParamInterface<int> {};

TEST_P(StopMidWord, SendsNothingMore) {
    settings_.PlaySpeed = GetParam();
    PlayEngine& engine = Make();
    engine.ToggleAutoPlay();
    RunUntil(engine, [&] { return Clicks().size() >= 2; });  // speed 3: two tiles; speed 1: all three
    ASSERT_GE(Clicks().size(), 2u);
    ASSERT_NE(Clicks().back().target, "submit");
    const std::size_t before = fake_.Events().size();
    const std::size_t clicks = Clicks().size();
    engine.ToggleAutoPlay();
    timers_.Run(60'000, engine);
    EXPECT_EQ(fake_.Events().size(), before);
    // Started again, the chain left in the game is cleared before the next word.
    engine.ToggleAutoPlay();
    RunUntil(engine, [&] { return Clicks().size() > clicks; });
    ASSERT_GT(Clicks().size(), clicks);
    EXPECT_EQ(Clicks()[clicks].target, "submit");
}

INSTANTIATE_TEST_SUITE_P(Speeds, StopMidWord, ::testing::Values(1, 3));

// A press of a word that the desktop does not send (its input not ready, or
// taken away) at either pace: the word stops there and its submit is never
// sent; the next word is played only after two fresh reads of the board,
// with the chain the game may still hold cleared first.
struct PartialSendCase {
    const char* name;
    int speed;
    int refused;                    // which press of ckn (tiles 3, 4, 7, then the submit) is refused
    std::vector<std::string> sent;  // ckn's presses that went out
};

void PrintTo(const PartialSendCase& c, std::ostream* os) { *os << c.name; }

class PartialSend : public Engine, public ::testing::WithParamInterface<PartialSendCase> {};

TEST_P(PartialSend, TheWordStopsThereAndTheNextStartsFromAFreshRead) {
    const PartialSendCase& c = GetParam();
    settings_.PlaySpeed = c.speed;
    PlayEngine& engine = Make();
    fake_.RefusePress(c.refused);
    engine.ToggleAutoPlay();
    RunUntil(engine, [&] { return status_.last() == kClickNotSent; });
    ASSERT_EQ(status_.last(), kClickNotSent);
    EXPECT_FALSE(engine.Locator().area().confirmed);  // nothing more until the board is read again
    EXPECT_FALSE(timers_.Active(kTileClickTimer));
    EXPECT_FALSE(timers_.Active(kSubmitTimer));
    const std::uint32_t abandoned = fake_.TickCount();
    std::vector<std::string> word;
    for (const Click& k : Clicks()) word.push_back(k.target);
    EXPECT_EQ(word, c.sent);
    EXPECT_EQ(reported_, c.sent);  // the trace of sent clicks leaves the refused one out

    RunUntil(engine, [&] { return Clicks().size() >= c.sent.size() + 4; });
    const std::vector<Click> all = Clicks();
    ASSERT_GE(all.size(), c.sent.size() + 4);
    std::vector<std::string> next;
    for (std::size_t i = c.sent.size(); i < c.sent.size() + 4; ++i) next.push_back(all[i].target);
    // The chain first, then gt (the word after ckn) whole.
    EXPECT_EQ(next, (std::vector<std::string>{"submit", "8", "9", "submit"}));
    EXPECT_GE(all[c.sent.size()].time, abandoned + kFreshReadGapMs);
    // The chain's submit changes the look of its tiles: the next word waits
    // for two reads made after it.
    EXPECT_GE(all[c.sent.size() + 1].time, all[c.sent.size()].time + kFreshReadGapMs);
    EXPECT_TRUE(std::none_of(all.begin(), all.end(), [](const Click& k) { return k.target == "elsewhere"; }));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PartialSend,
    ::testing::Values(PartialSendCase{"FirstTileAtOnce", 1, 1, {}},
                      PartialSendCase{"MiddleTileAtOnce", 1, 2, {"3"}},
                      PartialSendCase{"LastTileAtOnce", 1, 3, {"3", "4"}},
                      PartialSendCase{"SubmitAtOnce", 1, 4, {"3", "4", "7"}},
                      PartialSendCase{"FirstTileByTimer", 3, 1, {}},
                      PartialSendCase{"MiddleTileByTimer", 3, 2, {"3"}},
                      PartialSendCase{"LastTileByTimer", 3, 3, {"3", "4"}},
                      PartialSendCase{"SubmitByTimer", 3, 4, {"3", "4", "7"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A point of the next word that does not count as the game's any more (a
// desktop that judges points by their pixels saw them change) while the
// board as a whole reads fine: nothing of that word goes out, not even its
// first tiles, and play goes on with whole words once the point is back.
class WordPointNotShown : public Engine, public ::testing::WithParamInterface<int> {};

TEST_P(WordPointNotShown, NoPressOfTheWordGoesOut) {
    settings_.PlaySpeed = GetParam();
    PlayEngine& engine = Make();
    engine.ScanAndSolve();
    const Point last = engine.Locator().area().tileCentres[7];  // ckn's last tile
    const Point at{gameOuter_.left + last.x, gameOuter_.top + last.y};
    fake_.SetPointsNotShown({at.x, at.y, at.x + 1, at.y + 1});
    engine.ToggleAutoPlay();
    RunUntil(engine, [&] { return status_.last() == kGameBoardCovered; });
    EXPECT_EQ(status_.last(), kGameBoardCovered);
    timers_.Run(3000, engine);
    // Words without that tile went out meanwhile, each whole; none of ckn's tiles.
    for (const Click& click : Clicks()) EXPECT_TRUE(click.target != "3" && click.target != "4" && click.target != "7");
    const std::size_t before = Words().size();
    fake_.SetPointsNotShown({});
    RunUntil(engine, [&] { return Words().size() >= before + 3; });
    const std::vector<std::string> words = Words();
    EXPECT_GE(words.size(), before + 3);
    for (const std::string& word : words)  // empty: a chain cleared after the board was found again
        EXPECT_TRUE(word.empty() || word == "CKN" || word == "GT" || word == "QUIV" || word == "QUIVY") << word;
}

INSTANTIATE_TEST_SUITE_P(Speeds, WordPointNotShown, ::testing::Values(1, 3));

// A desktop that cannot send input (a permission not given yet): auto-play
// clicks nothing, says why, keeps saying it while it lasts, and plays whole
// words once input is back.
TEST_F(Engine, WithoutInputAutoPlaySaysWhyAndClicksNothingUntilItIsBack) {
    const std::string why = "Allow remote interaction so auto-play can click";
    settings_.PlaySpeed = 1;
    fake_.SetInputUnavailable(why);
    PlayEngine& engine = Make();
    engine.ToggleAutoPlay();
    timers_.Run(2000, engine);
    EXPECT_EQ(status_.last(), why);
    status_.clear();
    timers_.Run(5000, engine);
    EXPECT_TRUE(Clicks().empty());
    EXPECT_TRUE(status_.texts().empty());  // nothing said over it meanwhile
    fake_.SetInputUnavailable("");
    RunUntil(engine, [&] { return Clicks().size() >= 4; });
    EXPECT_NE(status_.last(), why);
    EXPECT_EQ(Words(), (std::vector<std::string>{"CKN"}));
}

// A desktop whose picture lags the screen (the portal's stream on a busy
// machine): the next word is read, and clicked, only once the picture
// shows the last one done, and the status line says what auto-play waits
// for meanwhile.
TEST_F(Engine, NoWordIsReadBeforeTheDesktopShowsTheLastOneDone) {
    const std::string why = "Waiting for the shared screen to show the last word";
    settings_.PlaySpeed = 1;
    fake_.SetClicksShownAfter(2500, why);  // beyond the 1 s tick after a word
    PlayEngine& engine = Make();
    engine.ToggleAutoPlay();
    RunUntil(engine, [&] { return Words().size() >= 3; });
    const std::vector<Click> clicks = Clicks();
    bool waited = false;
    // Nor much later: on a slow shared screen this wait comes after every
    // word, and the frame that ends it may arrive at any moment. (The first
    // word's wait also holds the page's zoom reset, which settles for a
    // second of its own.)
    int submits = 0;
    for (std::size_t i = 1; i < clicks.size(); ++i)
        if (clicks[i - 1].target == "submit") {
            EXPECT_GE(clicks[i].time - clicks[i - 1].time, 2500u) << "click " << i;
            if (++submits > 1) EXPECT_LE(clicks[i].time - clicks[i - 1].time, 2500u + 100u) << "click " << i;
            waited = true;
        }
    EXPECT_GE(submits, 2);
    EXPECT_TRUE(waited);
    EXPECT_TRUE(std::find(status_.texts().begin(), status_.texts().end(), why) != status_.texts().end());
    EXPECT_EQ(Words()[0], "CKN");
}

// A new tab comes to the front of the game's window between two tiles and
// goes again: the pixels never changed, but no click goes out until the
// board has been read twice alike since.
TEST_F(Engine, AfterTheTitleComesBackTheBoardIsReadAfreshBeforeAnyClick) {
    settings_.PlaySpeed = 3;
    PlayEngine& engine = Make();
    engine.ToggleAutoPlay();
    for (int i = 0; i < 400 && Clicks().empty(); ++i) timers_.Run(10, engine);
    ASSERT_EQ(Clicks().size(), 1u);
    fake_.SetTitle(game_, "New Tab - Chromium");
    timers_.Run(3000, engine);
    EXPECT_EQ(Clicks().size(), 1u);
    fake_.SetTitle(game_, "Runeblitz - in letter lark - Chromium");
    const std::uint32_t back = fake_.TickCount();
    for (int i = 0; i < 1000 && Clicks().size() < 2; ++i) timers_.Run(10, engine);
    ASSERT_EQ(Clicks().size(), 2u);
    EXPECT_EQ(Clicks()[1].target, "submit");  // the chain first
    EXPECT_GE(Clicks()[1].time, back + kFreshReadGapMs);
}

// A word goes out whole at speed 1, and then another tab comes to the
// front: the browser may have switched before its title did and dropped the
// submit click. Once the game is back, the chain is cleared before the next
// word, or the next word's tiles would join the old ones.
TEST_F(Engine, AfterTheGameWindowWasLostTheNextWordClearsTheChainFirst) {
    settings_.PlaySpeed = 1;
    PlayEngine& engine = Make();
    engine.ToggleAutoPlay();
    RunUntil(engine, [&] { return !Clicks().empty() && Clicks().back().target == "submit"; });
    const std::size_t word = Clicks().size();
    ASSERT_EQ(word, 4u);  // c, k, n, submit
    fake_.SetTitle(game_, "New Tab - Chromium");
    timers_.Run(3000, engine);
    ASSERT_EQ(Clicks().size(), word);
    EXPECT_EQ(status_.last(), kGameWindowNotFound);
    fake_.SetTitle(game_, "Runeblitz - in letter lark - Chromium");
    RunUntil(engine, [&] { return Clicks().size() > word; });
    ASSERT_GT(Clicks().size(), word);
    EXPECT_EQ(Clicks()[word].target, "submit");
}

}  // namespace
}  // namespace quillrush
