// Web and mail addresses handed to the user's browser or mail program. Only http and https
// addresses with a host and mailto addresses with a recipient ever leave the program: a link in
// a page or a value from a file cannot make the desktop open a local file, a folder or a
// program through some other scheme.
#pragma once

#include <QUrl>

#include <functional>

class QWidget;

namespace quillet {

using UrlOpener = std::function<bool(const QUrl&)>;

// http or https with a host, or mailto with a recipient.
bool isWebAddress(const QUrl& url);

// Hands a web address to the opener in use; false, opening nothing, for anything else or when
// the opener fails.
bool openWebAddress(const QUrl& url);

// The same, and tells the user when nothing could be opened.
bool openWebAddressOrSay(QWidget* parent, const QUrl& url);

// The opener in use: the desktop's (QDesktopServices, which calls xdg-open) unless replaced.
// Tests put in their own so that no browser starts; returns the one it replaces. An empty
// opener restores the desktop's.
UrlOpener setWebAddressOpener(UrlOpener opener);

} // namespace quillet
