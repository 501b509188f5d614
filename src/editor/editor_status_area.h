#pragma once
// The editor's status area: one line of white text centred on dark red.
// The text is plain text, never markup.

#include <QWidget>

#include <string>

namespace quillrush {

class EditorStatusArea : public QWidget {
public:
    explicit EditorStatusArea(QWidget* parent);

    // Stores the text and paints it at once, so it shows even while the
    // caller keeps the user-interface thread busy (a long save).
    void SetText(const std::string& text);
    const std::string& Text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string text_;
};

}  // namespace quillrush
