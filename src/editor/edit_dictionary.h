#pragma once
// The dictionary editor: every word of one dictionary file in a sorted list,
// with search, add, remove, a switch to another file and save. It reads the
// file on a loader thread of its own into its own list, so the window stays
// usable while a large file loads, and it never touches the main window's
// word store.

#include <QDialog>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ui/file_chooser.h"
#include "ui/skin_bitmaps.h"

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

namespace quillrush {

struct AppSettings;
class CImageButton;
class EditorStatusArea;
class EditorWordModel;
class QtTimerHost;

namespace editor_ids {
constexpr int kDone = 1;
constexpr int kAbort = 1044;
constexpr int kSave = 1045;
constexpr int kWordList = 1046;
constexpr int kStatusArea = 1047;
constexpr int kFileInUse = 1048;
constexpr int kChange = 1049;
constexpr int kSearch = 1050;
constexpr int kAdd = 1051;
constexpr int kRemove = 1052;
constexpr int kSearchEdit = 1053;
constexpr int kAddEdit = 1054;
constexpr int kRemoveEdit = 1055;

// Bitmaps of the image buttons: vertical strips of four frames.
constexpr int kChangeBitmap = 169;
constexpr int kSearchBitmap = 168;
constexpr int kAddBitmap = 191;
constexpr int kRemoveBitmap = 166;

// Polls for the end of a load stopped by the close box.
constexpr int kCloseTimer = 2233;
constexpr int kCloseTimerPeriod = 125;
}  // namespace editor_ids

// Reads a dictionary file as the editor lists it: letters only, in the
// store's order; stops early when `stop` becomes 1. Runs on the loader thread.
using EditorWordReader = std::function<std::vector<std::string>(const std::string& path, const std::atomic<int>& stop)>;

// The default reader. A file that cannot be read gives no words.
std::vector<std::string> ReadEditorWords(const std::string& path, const std::atomic<int>& stop);

class CEditDictionary : public QDialog {
    Q_OBJECT
public:
    // What the editor takes from its surroundings; empty members mean the
    // real thing (embedded bitmaps, the file-open dialog, Tessary's settings
    // file in /etc/xdg, the dictionary file reader).
    struct Environment {
        BitmapSource bitmaps;
        FileChooser chooseFile;
        std::string sharedConfigFile;
        EditorWordReader readWords;
    };

    // Starts loading settings.DictFile at once. Done writes the file in use
    // back to settings.DictFile.
    CEditDictionary(AppSettings& settings, Environment environment, QWidget* parent = nullptr);
    ~CEditDictionary() override;

    // True once any save succeeded.
    bool DictionarySaved() const { return dictionarySaved_; }
    bool Loading() const;
    const std::string& StatusText() const;
    const std::string& FileInUse() const { return fileInUse_; }

    QWidget* Control(int id) const;
    QListView* List() const { return list_; }
    EditorWordModel* Model() const { return model_; }
    QtTimerHost& Timers() { return *timers_; }

    void SetStatus(const std::string& text);
    // Empties the list and reads `path` into it on the loader thread.
    void StartLoading(const std::string& path);
    // Writes the list to the file in use, replacing it whole or not at all.
    bool SaveWordList();

    // The buttons' commands, as a click runs them.
    void OnSearch();
    void OnAdd();
    void OnRemove();
    void OnChange();

    // Done: saves unsaved changes, records the file in use and closes.
    void accept() override;
    // Abort, Escape and the close box: closes without saving, unless loading.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Enter in the add box adds its word instead of pressing Done.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void LoaderThread(std::string path, int generation);
    void CompleteLoading(int generation, std::vector<std::string> words);
    void OnCloseTick(int id);
    void SetDirty(bool dirty);
    // Selects the first entry that begins with `text`, or none.
    void SelectPrefix(const QString& text);
    void OnUserSelection(int row);

    AppSettings& settings_;
    Environment env_;
    std::string fileInUse_;  // the text of 1048
    bool dictionarySaved_ = false;
    bool selectingByProgram_ = false;
    int loadGeneration_ = 0;  // which load a completion belongs to

    // The loader: `loading_` is guarded by `loaderLock_`, which the loader
    // takes at its end and the close box takes to decide; `abort_` is also
    // read by the loader without the lock at every word.
    mutable std::mutex loaderLock_;
    bool loading_ = false;
    std::atomic<int> abort_{0};
    std::thread loader_;

    EditorWordModel* model_ = nullptr;
    QListView* list_ = nullptr;
    QLabel* fileLabel_ = nullptr;
    QLineEdit* searchEdit_ = nullptr;
    QLineEdit* addEdit_ = nullptr;
    QLineEdit* removeEdit_ = nullptr;
    QPushButton* done_ = nullptr;
    QPushButton* abortButton_ = nullptr;
    QPushButton* save_ = nullptr;
    CImageButton* change_ = nullptr;
    CImageButton* search_ = nullptr;
    CImageButton* add_ = nullptr;
    CImageButton* remove_ = nullptr;
    EditorStatusArea* status_ = nullptr;
    QtTimerHost* timers_ = nullptr;
};

}  // namespace quillrush
