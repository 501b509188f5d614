#include "words/dictionary_loader.h"

#include <gtest/gtest.h>
#include <thread>

#include "common/status.h"
#include "support/bad_dictionaries.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace quillrush {
namespace {

struct Recorder {
    std::vector<std::string> events;
    SharedWordStore store;
    WordColumns columns;
    TileLetters letters{"G", "L", "Y", "P", "H", "M", "O", "O", "R", "!"};
    std::mutex lock;

    Recorder() {
        SetStatusHandler([this](std::string_view text) { Log("status " + std::string(text)); });
    }
    ~Recorder() { SetStatusHandler(nullptr); }

    void Log(std::string event) {
        std::lock_guard guard(lock);
        events.push_back(std::move(event));
    }

    DictionaryLoadHooks Hooks() {
        DictionaryLoadHooks hooks;
        hooks.publishStore = [this](SharedWordStore s) {
            Log("store " + std::to_string(s->Count()));
            store = std::move(s);
        };
        hooks.currentStore = [this] { return store; };
        hooks.setCommandsEnabled = [this](bool on) { Log(on ? "enable" : "disable"); };
        hooks.focusMainDialog = [this] { Log("focus"); };
        hooks.currentLetters = [this] { return letters; };
        hooks.publishColumns = [this](WordColumns& found) {
            Log("columns " + std::to_string(found.TotalCount()));
            columns.AssignWords(found);
        };
        return hooks;
    }
};

TEST(DictionaryLoader, ReadsThenSearchesTheCurrentTiles) {
    test::TempDir dir;
    Recorder recorder;
    WorkState work;
    work.busy = 1;
    DictionaryLoader(dir.Write("d.dat", "gly\r\nhm\r\nor\r\nply\r\nzebra\r\n"), work, recorder.Hooks());
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"store 5", "status Searching In Progress...", "enable", "focus", "columns 3",
                                        "status Searching Completed"}));
    EXPECT_EQ(recorder.columns.Words(1), (std::vector<std::string>{"gly", "hm", "or"}));
    EXPECT_EQ(work.busy, 0);
    EXPECT_EQ(work.abortRequested, 0);
}

// A refused file leaves the store as it was: the words the player had are
// searched again, and the load ends by saying what is wrong. Without an
// earlier list the columns stay empty.
TEST(DictionaryLoader, ARefusedFileSaysWhyAndKeepsTheStore) {
    for (const bool hadWords : {true, false})
        for (const test::BadDictionary& c : test::BadDictionaries()) {
            SCOPED_TRACE(std::string(c.name) + (hadWords ? ", after a list" : ", at the start"));
            test::TempDir dir;
            test::GiveToTestUser(dir.Path());
            const std::string path = c.make(dir);
            Recorder recorder;
            WorkState work;
            work.busy = 1;
            if (hadWords) {
                DictionaryLoader(dir.Write("good.dat", "gly\r\nhm\r\nor\r\nzebra\r\n"), work, recorder.Hooks());
                recorder.events.clear();
                work.busy = 1;
            }
            const SharedWordStore before = recorder.store;
            if (c.asTestUser) {
                test::AsUnprivilegedUser user;
                DictionaryLoader(path, work, recorder.Hooks());
            } else {
                DictionaryLoader(path, work, recorder.Hooks());
            }
            const std::string finalStatus = std::string("status ") + c.problem + (hadWords ? ", old list kept" : "");
            if (hadWords) {
                EXPECT_EQ(recorder.events, (std::vector<std::string>{"status Searching In Progress...", "enable", "focus",
                                                                     "columns 3", finalStatus}));
                EXPECT_EQ(recorder.columns.Words(1), (std::vector<std::string>{"gly", "hm", "or"}));
            } else {
                EXPECT_EQ(recorder.events, (std::vector<std::string>{"status Searching In Progress...", "enable", "focus",
                                                                     finalStatus}));
                EXPECT_EQ(recorder.columns.TotalCount(), 0u);
            }
            EXPECT_EQ(recorder.store, before);  // the very same store, not a copy
            EXPECT_EQ(work.busy, 0);
            EXPECT_EQ(work.abortRequested, 0);
        }
}

TEST(DictionaryLoader, StopBeforeTheSearchLeavesColumnsAlone) {
    test::TempDir dir;
    Recorder recorder;
    WorkState work;
    work.busy = 1;
    work.abortRequested = 1;
    DictionaryLoader(dir.Write("d.dat", "moor room"), work, recorder.Hooks());
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"store 0", "status Searching In Progress...", "enable", "focus",
                                        "status Searching Completed"}));
    EXPECT_EQ(work.busy, 0);
    EXPECT_EQ(work.abortRequested, 0);
}

TEST(CloseProtocol, IdleClosesAtOnceBusyWaitsForTheLoader) {
    WorkState work;
    EXPECT_TRUE(RequestCloseStop(work));

    work.busy = 1;
    EXPECT_FALSE(RequestCloseStop(work));
    EXPECT_EQ(work.abortRequested, 1);

    // A search on the user-interface thread clears the request; the close must not finish early.
    work.abortRequested = 0;
    EXPECT_FALSE(CloseMayFinish(work));
    EXPECT_EQ(work.abortRequested, 1) << "the stop request is raised again";

    work.busy = 0;
    work.abortRequested = 0;
    EXPECT_TRUE(CloseMayFinish(work));
}

TEST(CloseProtocol, StopsALongLoadOnItsThread) {
    test::TempDir dir;
    std::string big;
    for (int i = 0; i < 400000; ++i) big += "word" + std::to_string(i % 1000) + "\n";
    const auto path = dir.Write("big.dat", big);

    Recorder recorder;
    WorkState work;
    work.busy = 1;
    std::thread loader([&] { DictionaryLoader(path, work, recorder.Hooks()); });
    RequestCloseStop(work);  // the loader may already be done; either way the close must end
    bool closed = false;
    for (int tick = 0; tick < 400 && !closed; ++tick) {  // at most 50 s of 125 ms ticks
        closed = CloseMayFinish(work);
        if (!closed) std::this_thread::sleep_for(std::chrono::milliseconds(125));
    }
    loader.join();
    EXPECT_TRUE(closed);
    EXPECT_EQ(work.busy, 0);
    EXPECT_EQ(work.abortRequested, 0);
}

}  // namespace
}  // namespace quillrush
