#pragma once
// The maker's support pages: web site, instructions, feature request, bug
// report and contact form, each opened in the browser through the opener
// the caller passes. Nothing is expected back; a browser that fails to open
// is not reported.

#include <QString>
#include <QUrl>

#include <string_view>

#include "app/definition_lookup.h"
#include "common/maker_site.h"

namespace quillrush::support {

// What the About box shows as its two links.
inline QString ShownWebAddress() { return QString::fromLatin1(kMakerDomain); }
inline QString SupportEmail() { return QStringLiteral("support@") + ShownWebAddress(); }

// The origin tag of a bug report sent from the Help menu.
inline constexpr std::string_view kHelpMenuOrigin = "hlpmenu";

QUrl WebsiteUrl();
QUrl InstructionsUrl();
QUrl FeatureRequestUrl();
// The bug-report form, told where the report was started from.
QUrl BugReportUrl(std::string_view origin);
QUrl ContactSupportUrl();

void OpenWebsite(const UrlOpener& open);
void OpenInstructions(const UrlOpener& open);
void RequestFeature(const UrlOpener& open);
void ReportBug(const UrlOpener& open, std::string_view origin);
void ContactSupport(const UrlOpener& open);

}  // namespace quillrush::support
