#include "app/about_dlg.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "ui/app_fonts.h"
#include "app/app_icon.h"
#include "app/dialog_controls.h"
#include "ui/dialog_units.h"
#include "app/support_links.h"
#include "ui/warm_look.h"

namespace quillrush {
namespace {

constexpr DluRect kBoxSize{0, 0, 241, 144};

constexpr const char* kCopyrightLine = "Copyright (C) Glyphmoor Labs.\nAll rights reserved.";

constexpr const char* kCopyrightWarning =
    "Warning: this program is protected by copyright law and international treaties. Copying or "
    "distributing it, in whole or in part, without the written permission of Glyphmoor Labs is not "
    "allowed and may lead to civil and criminal penalties.";

constexpr const char* kTrademarkNotice =
    "Runeblitz and Lumo are trademarks of the owners of the Lumo game site. Quillrush is an independent "
    "program by Glyphmoor Labs; it is not made, endorsed or supported by the game site's owners. Every "
    "other product or site name mentioned belongs to its respective owner.";

// The links' ink: pure blue.

QLabel* Static(QWidget* parent, DluRect rect, const QString& text, Qt::Alignment alignment, int id = 0) {
    auto* label = new QLabel(text, parent);
    if (id != 0) label->setObjectName(QString::number(id));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    label->setGeometry(DluToPixels(rect));
    return label;
}

QFrame* HiddenFrame(QWidget* parent, DluRect rect, int id) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::number(id));
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setGeometry(DluToPixels(rect));
    frame->hide();
    return frame;
}

}  // namespace

CAboutDlg::CAboutDlg(UrlOpener open, QWidget* parent) : CTrayDialog(parent), open_(std::move(open)) {
    setWindowTitle(QStringLiteral("About Quillrush"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(DialogFont());
    setFixedSize(DluToPixels(kBoxSize).size());
    setMouseTracking(true);
    ApplyWarmLook(*this);

    Static(this, {38, 7, 110, 9}, QString::fromLatin1(controls::kTitle), Qt::AlignLeft | Qt::AlignTop);
    Static(this, {38, 18, 100, 20}, QString::fromLatin1(kCopyrightLine), Qt::AlignLeft | Qt::AlignTop);
    QLabel* icon = Static(this, {7, 7, 21, 20}, QString(), Qt::AlignCenter);
    icon->setPixmap(AppIcon().pixmap(32, 32));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QString::number(about_ids::kOk));
    ok->setGeometry(DluToPixels({183, 9, 50, 14}));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    Static(this, {13, 54, 88, 8}, QStringLiteral("Contact"), Qt::AlignHCenter | Qt::AlignTop);
    Static(this, {141, 54, 88, 8}, QStringLiteral("Website"), Qt::AlignHCenter | Qt::AlignTop);
    HiddenFrame(this, {11, 63, 110, 11}, about_ids::kContactLink);
    HiddenFrame(this, {145, 63, 89, 11}, about_ids::kWebsiteLink);

    // Small, light and narrow type (11-pixel cells, about 5 pixels a
    // letter), so the two paragraphs fit their boxes.
    QFont small = CellHeightFont(kSansFamily, 11, QFont::ExtraLight);
    small.setStretch(QFont::SemiCondensed);
    for (const auto& [id, rect, text] : {std::tuple{about_ids::kCopyrightWarning, DluRect{9, 74, 223, 24}, kCopyrightWarning},
                                         std::tuple{about_ids::kTrademarkNotice, DluRect{9, 100, 223, 37}, kTrademarkNotice}}) {
        QLabel* label = Static(this, rect, QString::fromLatin1(text), Qt::AlignCenter, id);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setWordWrap(true);
        label->setFont(small);
    }
}

QWidget* CAboutDlg::Control(int id) const { return findChild<QWidget*>(QString::number(id)); }

QRect CAboutDlg::WebsiteLinkRect() const { return Control(about_ids::kWebsiteLink)->geometry(); }

QRect CAboutDlg::ContactLinkRect() const { return Control(about_ids::kContactLink)->geometry(); }

void CAboutDlg::paintEvent(QPaintEvent* event) {
    CTrayDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Link));
    painter.drawText(WebsiteLinkRect(), Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
                     support::ShownWebAddress());
    painter.drawText(ContactLinkRect(), Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
                     support::SupportEmail());
}

void CAboutDlg::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (WebsiteLinkRect().contains(point) || ContactLinkRect().contains(point))
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    CTrayDialog::mouseMoveEvent(event);
}

void CAboutDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint point = event->position().toPoint();
        if (WebsiteLinkRect().contains(point))
            support::OpenWebsite(open_);
        else if (ContactLinkRect().contains(point))
            support::ContactSupport(open_);
    }
    CTrayDialog::mousePressEvent(event);
}

}  // namespace quillrush
