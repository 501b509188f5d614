#include "editor/edit_dictionary.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalBlocker>

#include <memory>
#include <new>
#include <system_error>

#include "ui/app_fonts.h"
#include "ui/dialog_units.h"
#include "ui/image_button.h"
#include "ui/warm_look.h"
#include "ui/qt_timer_host.h"
#include "editor/editor_status_area.h"
#include "editor/editor_word_list.h"
#include "editor/editor_word_model.h"
#include "editor/shared_dictionary_path.h"
#include "settings/app_settings.h"
#include "words/dictionary_file.h"

namespace quillrush {
namespace {

using namespace editor_ids;

constexpr DluRect kDialogSize{0, 0, 207, 160};

std::string Utf8(const QString& text) { return text.toStdString(); }
QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// "cannot write /x/words.dat: Permission denied" gives "Permission denied":
// the status area has room for the reason, not for the path (which the
// line "Dictionary File in use" above it shows).
std::string Reason(const std::string& error) {
    const auto colon = error.rfind(": ");
    return colon == std::string::npos ? error : error.substr(colon + 2);
}

template <typename Widget>
Widget* Place(Widget* widget, int id, DluRect rect) {
    if (id != 0) widget->setObjectName(QString::number(id));
    widget->setGeometry(DluToPixels(rect));
    return widget;
}

}  // namespace

std::vector<std::string> ReadEditorWords(const std::string& path, const std::atomic<int>& stop) {
    const DictionaryReadResult read = ReadDictionaryFile(path, WordClass::LettersOnly, &stop);
    // A stopped load ends without building a list nobody will see.
    if (stop.load() == 1) return {};
    return WordsOf(read.store);
}

CEditDictionary::CEditDictionary(AppSettings& settings, Environment environment, QWidget* parent)
    : QDialog(parent), settings_(settings), env_(std::move(environment)) {
    if (!env_.bitmaps) env_.bitmaps = EmbeddedPixmap;
    if (!env_.chooseFile) env_.chooseFile = ChooseExistingFile;
    if (env_.sharedConfigFile.empty()) env_.sharedConfigFile = DefaultSharedDictionaryConfig();
    if (!env_.readWords) env_.readWords = ReadEditorWords;
    timers_ = new QtTimerHost([this](int id) { OnCloseTick(id); }, this);

    setWindowTitle(QStringLiteral("Edit Dictionary"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(DialogFont());
    ApplyWarmLook(*this);
    setFixedSize(DluToPixels(kDialogSize).size());
    CreateControls();

    fileInUse_ = settings_.DictFile;
    fileLabel_->setText(FromUtf8(fileInUse_));
    SetDirty(false);
    StartLoading(fileInUse_);
    searchEdit_->setFocus(Qt::OtherFocusReason);
}

CEditDictionary::~CEditDictionary() {
    // The loader posts its end to this object and waits for nothing, so it
    // ends quickly once asked to stop.
    abort_ = 1;
    if (loader_.joinable()) loader_.join();
}

void CEditDictionary::CreateControls() {
    // Group boxes first, so that the controls inside them lie above them.
    Place(new QGroupBox(QStringLiteral("Search"), this), 0, {4, 39, 106, 28});
    Place(new QGroupBox(QStringLiteral("Add a new word"), this), 0, {4, 73, 106, 28});
    Place(new QGroupBox(QStringLiteral("Remove a word"), this), 0, {4, 106, 106, 28});
    Place(new QLabel(QStringLiteral("Dictionary File in use:"), this), 0, {8, 8, 71, 11});

    fileLabel_ = Place(new QLabel(this), kFileInUse, {7, 21, 186, 16});
    // A path is shown as it is, never read as markup.
    fileLabel_->setTextFormat(Qt::PlainText);
    fileLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    done_ = Place(new QPushButton(QStringLiteral("Done"), this), kDone, {168, 81, 32, 14});
    done_->setDefault(true);
    abortButton_ = Place(new QPushButton(QStringLiteral("Abort"), this), kAbort, {168, 61, 32, 14});
    save_ = Place(new QPushButton(QStringLiteral("Save"), this), kSave, {168, 42, 32, 14});
    connect(done_, &QPushButton::clicked, this, &CEditDictionary::accept);
    connect(abortButton_, &QPushButton::clicked, this, &CEditDictionary::reject);
    connect(save_, &QPushButton::clicked, this, [this] { SaveWordList(); });

    model_ = new EditorWordModel(this);
    list_ = Place(new QListView(this), kWordList, {116, 42, 49, 73});
    // Rows of one height: the view never asks 800,000 rows for their size.
    // (A batched layout would stall less, but could not yet scroll to a row
    // found by typing right after the load.)
    list_->setUniformItemSizes(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setTextElideMode(Qt::ElideNone);
    list_->setModel(model_);
    model_->SetFont(list_->font());
    // Only a selection counts as the user's choice: the view also moves its
    // current row by itself (to the first entry when it takes the focus),
    // and that must never fill the Remove box.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this](const QItemSelection& selected) {
        if (selectingByProgram_ || selected.indexes().isEmpty()) return;
        // After the click or key has been handled in full: the view is
        // still changing its selection now.
        QMetaObject::invokeMethod(
            this, [this, row = selected.indexes().front().row()] { OnUserSelection(row); }, Qt::QueuedConnection);
    });

    status_ = Place(new EditorStatusArea(this), kStatusArea, {4, 138, 196, 15});

    auto imageButton = [this](int id, const char* caption, int bitmap, DluRect rect) {
        return Place(new CImageButton(id, QString::fromLatin1(caption), env_.bitmaps(bitmap), this), id, rect);
    };
    change_ = imageButton(kChange, "CHANGE", kChangeBitmap, {92, 9, 41, 10});
    search_ = imageButton(kSearch, "Search", kSearchBitmap, {87, 48, 17, 15});
    add_ = imageButton(kAdd, "Add", kAddBitmap, {89, 83, 17, 15});
    remove_ = imageButton(kRemove, "Remove", kRemoveBitmap, {88, 115, 17, 15});
    connect(change_, &QPushButton::clicked, this, &CEditDictionary::OnChange);
    connect(search_, &QPushButton::clicked, this, &CEditDictionary::OnSearch);
    connect(add_, &QPushButton::clicked, this, &CEditDictionary::OnAdd);
    connect(remove_, &QPushButton::clicked, this, &CEditDictionary::OnRemove);

    searchEdit_ = Place(new QLineEdit(this), kSearchEdit, {6, 48, 76, 14});
    addEdit_ = Place(new QLineEdit(this), kAddEdit, {8, 83, 76, 14});
    removeEdit_ = Place(new QLineEdit(this), kRemoveEdit, {7, 115, 76, 14});
    // The line edit leaves Enter to the dialog, whose default button is Done.
    addEdit_->installEventFilter(this);
    connect(searchEdit_, &QLineEdit::textChanged, this, &CEditDictionary::SelectPrefix);
    connect(removeEdit_, &QLineEdit::textChanged, this, &CEditDictionary::SelectPrefix);
}

QWidget* CEditDictionary::Control(int id) const { return findChild<QWidget*>(QString::number(id)); }

bool CEditDictionary::Loading() const {
    std::lock_guard lock(loaderLock_);
    return loading_;
}

const std::string& CEditDictionary::StatusText() const { return status_->Text(); }

void CEditDictionary::SetStatus(const std::string& text) { status_->SetText(text); }

void CEditDictionary::SetDirty(bool dirty) {
    save_->setEnabled(dirty);
    abortButton_->setEnabled(dirty);
}

void CEditDictionary::StartLoading(const std::string& path) {
    for (QWidget* control : {static_cast<QWidget*>(change_), static_cast<QWidget*>(search_), static_cast<QWidget*>(add_)})
        control->setEnabled(false);
    SetStatus("Loading In Progress...");
    for (QWidget* control : {save_, abortButton_, done_}) control->setEnabled(false);
    list_->setEnabled(false);

    // A previous loader has handed over its words already (every way to a
    // new load is disabled until then); it may still be on its way out.
    if (loader_.joinable()) loader_.join();
    selectingByProgram_ = true;
    model_->Clear();
    selectingByProgram_ = false;
    {
        std::lock_guard lock(loaderLock_);
        abort_ = 0;
        loading_ = true;
    }
    const int generation = ++loadGeneration_;
    try {
        loader_ = std::thread([this, path, generation] { LoaderThread(path, generation); });
    } catch (const std::system_error&) {
        // No thread to be had: load here; the window waits, then goes on the same way.
        LoaderThread(path, generation);
    }
}

void CEditDictionary::LoaderThread(std::string path, int generation) {
    auto words = std::make_shared<std::vector<std::string>>();
    try {
        *words = env_.readWords(path, abort_);
    } catch (const std::bad_alloc&) {
        words->clear();  // ends as if completed, with an empty list
    }
    std::lock_guard lock(loaderLock_);
    loading_ = false;
    abort_ = 0;
    // Posted, never waited for: the close box takes this lock on the
    // user-interface thread.
    QMetaObject::invokeMethod(
        this, [this, generation, words] { CompleteLoading(generation, std::move(*words)); }, Qt::QueuedConnection);
}

void CEditDictionary::CompleteLoading(int generation, std::vector<std::string> words) {
    // The words of a load that a newer one replaced are dropped.
    if (generation != loadGeneration_) return;
    selectingByProgram_ = true;
    model_->Reset(std::move(words));
    selectingByProgram_ = false;
    done_->setEnabled(true);
    list_->setEnabled(true);
    SetStatus("Loading Completed");
    for (QWidget* control : {static_cast<QWidget*>(change_), static_cast<QWidget*>(search_), static_cast<QWidget*>(add_)})
        control->setEnabled(true);
}

void CEditDictionary::SelectPrefix(const QString& text) {
    const std::size_t index = model_->List().FindPrefix(Utf8(text));
    selectingByProgram_ = true;
    if (index == EditorWordList::npos) {
        list_->selectionModel()->clear();
    } else {
        const QModelIndex row = model_->index(static_cast<int>(index));
        list_->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
        list_->scrollTo(row);
    }
    selectingByProgram_ = false;
}

void CEditDictionary::OnUserSelection(int row) {
    const QString word = model_->WordAt(row);
    if (word.isNull()) return;
    // The remove edit takes the word, and its change selects again: the
    // first entry that begins with it.
    {
        const QSignalBlocker blocker(removeEdit_);
        removeEdit_->setText(word);
    }
    SelectPrefix(word);
}

void CEditDictionary::OnSearch() {
    const std::string text = Utf8(searchEdit_->text());
    if (model_->List().FindEqual(text) != EditorWordList::npos) SetStatus("WORD <" + text + "> FOUND");
}

bool CEditDictionary::eventFilter(QObject* watched, QEvent* event) {
    if (watched == addEdit_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Add is disabled while a list loads; the word then stays typed.
            if (add_->isEnabled()) OnAdd();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CEditDictionary::OnAdd() {
    const std::string text = Utf8(addEdit_->text());
    if (text.empty()) return;
    if (model_->List().FindEqual(text) != EditorWordList::npos) {
        SetStatus("THE WORD <" + text + "> ALREADY EXISTS");
        return;
    }
    selectingByProgram_ = true;
    model_->Insert(text);
    selectingByProgram_ = false;
    SetStatus("THE WORD <" + text + "> ADDED");
    SetDirty(true);
}

void CEditDictionary::OnRemove() {
    const std::string text = Utf8(removeEdit_->text());
    const std::size_t index = model_->List().FindEqual(text);
    if (index == EditorWordList::npos) return;
    SetStatus("WORD <" + text + "> REMOVED");
    selectingByProgram_ = true;
    model_->RemoveAt(static_cast<int>(index));
    selectingByProgram_ = false;
    SetDirty(true);
}

void CEditDictionary::OnChange() {
    const std::string remembered = fileInUse_;
    const std::optional<QString> chosen =
        env_.chooseFile(this, FileRequest{WordListFilters(), QStringLiteral("dat"), FromUtf8(fileInUse_)});
    if (!chosen) return;
    fileInUse_ = Utf8(*chosen);
    fileLabel_->setText(*chosen);
    // Unsaved changes go with the old list, without a question.
    if (fileInUse_ != remembered) StartLoading(fileInUse_);
}

bool CEditDictionary::SaveWordList() {
    SetStatus("Saving file...");
    const EditorWordList& words = model_->List();
    std::string error;
    if (!WriteDictionaryFile(
            fileInUse_, words.Size(), [&words](std::size_t i) -> std::string_view { return words.At(i); }, error)) {
        // The old file is untouched, and the changes are still here to save
        // elsewhere or to drop.
        SetStatus("File NOT saved: " + Reason(error));
        return false;
    }
    // Save goes grey now; the focus goes to Done rather than to whatever
    // follows Save in the tab order.
    if (save_->hasFocus()) done_->setFocus(Qt::OtherFocusReason);
    SetDirty(false);
    SetStatus("File Saved");
    dictionarySaved_ = true;
    return true;
}

void CEditDictionary::accept() {
    if (Loading()) return;
    // A failed save keeps the window open, so its status and the unsaved
    // words are not lost.
    if (save_->isEnabled() && !SaveWordList()) return;
    settings_.DictFile = fileInUse_;
    RecordSharedDictionaryPath(fileInUse_, env_.sharedConfigFile);
    QDialog::accept();
}

void CEditDictionary::reject() {
    if (Loading()) return;
    QDialog::reject();
}

void CEditDictionary::closeEvent(QCloseEvent* event) {
    {
        std::unique_lock lock(loaderLock_);
        if (loading_) {
            abort_ = 1;
            lock.unlock();
            event->ignore();
            timers_->Start(editor_ids::kCloseTimer, editor_ids::kCloseTimerPeriod);
            return;
        }
    }
    QDialog::closeEvent(event);
}

void CEditDictionary::OnCloseTick(int id) {
    if (id != editor_ids::kCloseTimer) return;
    timers_->Stop(editor_ids::kCloseTimer);
    if (abort_.load() != 0) {
        timers_->Start(editor_ids::kCloseTimer, editor_ids::kCloseTimerPeriod);
        return;
    }
    // The loader cleared the flag as its last step.
    if (loader_.joinable()) loader_.join();
    reject();
}

}  // namespace quillrush
