// The play engine over the in-memory desktop and the practice board's
// fixtures, on a virtual clock: the timers fire when the clock reaches them
// and the desktop's Sleep moves the same clock, so every click has an exact
// time.

#include "automation/play_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board_pictures.h"
#include "platform/fake/fake_desktop.h"
#include "screen/board_geometry.h"
#include "status_log.h"

namespace quillrush {
namespace {

using platform::MouseButton;
using platform::Point;
using platform::fake::FakeDesktop;
using platform::fake::Frame;
using platform::fake::InputEvent;

constexpr Frame kFrame{4, 30, 4, 4};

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
        engine_ = std::make_unique<PlayEngine>(fake_, board_, columns_, timers_, abort_, std::move(hooks));
        return *engine_;
    }
    // The tile (0 to 9) or "submit" under a screen point, from where the scan found them.
    std::string TargetAt(Point screen) const {
        const GameArea& area = engine_->Locator().area();
        const platform::Rect& outer = gameOuter_;
        const Point p{screen.x - outer.left, screen.y - outer.top};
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
    timers_.Run(500, engine);  // the first tick: nothing in column 1
    EXPECT_TRUE(fake_.Events().empty());
    EXPECT_EQ(columns_.Selected(2), 0);
    timers_.Run(3 * 670, engine);  // the tick that plays quiv
    const std::uint32_t tick = LastTick(kAutoPlayTimer);
    ASSERT_EQ(tick, 500u + 3 * 670);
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
    ASSERT_GE(autoTicks.size(), 3u);
    EXPECT_EQ(autoTicks[2], tick + 2000 + 4 * 35 + 35 + 900);
}

TEST_F(Engine, AtSpeedOneAWordIsClickedAtOnceAndSubmittedLater) {
    settings_.PlaySpeed = 1;
    UseWords({"quiv"});
    PlayEngine& engine = Make();
    engine.ToggleAutoPlay();
    timers_.Run(500 + 500, engine);  // the empty column 1, then quiv
    const std::uint32_t tick = LastTick(kAutoPlayTimer);
    ASSERT_EQ(tick, 1000u);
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
    ASSERT_GE(autoTicks.size(), 3u);
    EXPECT_EQ(autoTicks[2], tick + 300 + 500);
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
    timers_.Run(500 + 200 + 35 + 450, engine);  // the tick, then two of ckn's tiles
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
    timers_.Run(500 + 200 + 35, engine);  // the tick and the first tile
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

}  // namespace
}  // namespace quillrush
