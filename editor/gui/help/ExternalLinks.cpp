/*
 * Checks addresses against a fixed set of schemes before giving them to a replaceable opener. The
 * opener is the desktop's by default and lives in a function-local static.
 */
#include "editor/gui/help/ExternalLinks.h"

#include "editor/gui/common/MessageBoxPrompter.h"
#include "editor/gui/common/QtText.h"
#include "editor/res/Strings.h"

#include <QDesktopServices>

namespace quillet {

namespace {

bool openOnDesktop(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

UrlOpener& currentOpener() {
    static UrlOpener opener = openOnDesktop;
    return opener;
}

} // namespace

bool isWebAddress(const QUrl& url) {
    // Malformed and relative URLs are refused before the scheme is looked at.
    if (!url.isValid() || url.isRelative()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme == QLatin1String("mailto"))
        return url.path().contains(QLatin1Char('@')) && url.host().isEmpty();
    return false;
}

bool openWebAddress(const QUrl& url) {
    return isWebAddress(url) && currentOpener()(url);
}

bool openWebAddressOrSay(QWidget* parent, const QUrl& url) {
    if (openWebAddress(url)) return true;
    // The query part is dropped from the address shown to the user.
    MessageBoxPrompter(parent).showMessage(
        textWith(kAddressNotOpened, ss(url.toDisplayString(QUrl::RemoveQuery))),
        platform::MessageKind::Error);
    return false;
}

UrlOpener setWebAddressOpener(UrlOpener opener) {
    // The current opener is moved out before being overwritten, so the caller gets it back.
    UrlOpener previous = std::move(currentOpener());
    currentOpener() = opener ? std::move(opener) : UrlOpener(openOnDesktop);
    return previous;
}

} // namespace quillet
