/*
 * A table model for the explorer's file list that reads a folder on a background thread and
 * publishes the result in one reset. setFolder clears the rows, bumps a generation counter and
 * starts a thread running readFolder. The thread posts its sorted entries back to the model's
 * thread, where take accepts them only if no later setFolder happened. Type texts and icons are
 * cached per suffix, and sort reorders entries in place, moving persistent indexes by name.
 */
#include "editor/gui/explorer/ExplorerFileListModel.h"

#include "editor/browser/ExplorerRules.h"
#include "editor/gui/common/QtText.h"
#include "platform/text/Text.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QTimeZone>

#include <algorithm>
#include <atomic>
#include <dirent.h>
#include <sys/stat.h>
#include <thread>

namespace quillet {

// One background read: its thread, and a flag the thread sets once it has posted its result, so
// setFolder can tell which threads may be joined without waiting.
struct ExplorerFileListModel::Reading {
    std::thread thread;
    std::atomic<bool> done{false};
};

namespace {

// The program's name order (upper-cased names, then the exact ones), folders before files.
bool listedBefore(const ExplorerFileListModel::Entry& a, const ExplorerFileListModel::Entry& b) {
    // Folders come before files. Among equals the upper-cased sortKey decides, and the exact name
    // breaks ties, so names differing only in case keep a fixed order.
    if (a.folder != b.folder) return a.folder;
    if (a.sortKey != b.sortKey) return a.sortKey < b.sortKey;
    return a.name < b.name;
}

QString suffixOf(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // dot <= 0 covers no dot and a leading dot: "photo.JPG" gives "jpg" and "archive.tar.gz" gives
    // "gz", while "README" gives an empty suffix, which then acts as one shared cache key.
    return dot <= 0 ? QString() : name.mid(dot + 1).toLower();
}

} // namespace

ExplorerFileListModel::ExplorerFileListModel(QObject* parent) : QAbstractTableModel(parent) {}

// Reading threads capture this, so every thread still recorded is joined before the model goes
// away; a slow folder makes destruction wait for it.
ExplorerFileListModel::~ExplorerFileListModel() {
    for (const auto& reading : readings_)
        if (reading->thread.joinable()) reading->thread.join();
}

// Uses only the folder passed in, no member, because it runs on the reading thread. A folder that
// cannot be opened gives an empty list.
std::vector<ExplorerFileListModel::Entry> ExplorerFileListModel::readFolder(const QString& folder) {
    std::vector<Entry> entries;
    const QByteArray path = QFile::encodeName(folder);
    DIR* dir = opendir(path.constData());
    if (!dir) return entries;
    const int dirFd = dirfd(dir);
    while (const dirent* found = readdir(dir)) {
        const std::string_view name(found->d_name);
        if (name.empty() || name.front() == '.') continue; // hidden ones, "." and ".."
        struct stat facts {};
        // Links count as what they point to; a dangling one is left out, as a file system model
        // does not list what it cannot look at either.
        if (fstatat(dirFd, found->d_name, &facts, 0) != 0) continue;
        const bool isFolder = S_ISDIR(facts.st_mode);
        if (!explorerLists(kFileListListing, name, isFolder)) continue;
        Entry entry;
        entry.name = QFile::decodeName(found->d_name);
        entry.folder = isFolder;
        entry.size = isFolder ? 0 : static_cast<std::uint64_t>(facts.st_size);
        // Whole seconds plus the nanoseconds cut to milliseconds: 5 s and 999999999 ns give 5999
        // ms.
        entry.modified = QDateTime::fromMSecsSinceEpoch(
            static_cast<qint64>(facts.st_mtim.tv_sec) * 1000 + facts.st_mtim.tv_nsec / 1000000);
        entry.sortKey = platform::toUpperForCompare(name);
        entries.push_back(std::move(entry));
    }
    closedir(dir);
    std::sort(entries.begin(), entries.end(), listedBefore);
    return entries;
}

void ExplorerFileListModel::setFolder(const QString& folder) {
    // Each call gets a new generation. A thread started for an earlier folder still posts its
    // entries, but take drops them because the number no longer matches.
    const std::uint64_t generation = ++generation_;
    folder_ = folder;
    loaded_ = false;
    beginResetModel();
    entries_.clear();
    endResetModel();
    // Readings that have ended are collected; one still running is left to end by itself.
    std::erase_if(readings_, [](const std::shared_ptr<Reading>& reading) {
        if (!reading->done.load()) return false;
        if (reading->thread.joinable()) reading->thread.join();
        return true;
    });
    // An empty folder leaves the list empty and loaded_ false, with no thread started.
    if (folder.isEmpty()) return;
    auto reading = std::make_shared<Reading>();
    // The thread holds a raw pointer to its Reading. The shared_ptr in readings_ keeps that
    // Reading alive until setFolder finds it done or the destructor joins it.
    reading->thread = std::thread([this, generation, folder, reading = reading.get()] {
        std::vector<Entry> entries = readFolder(folder);
        // Queued to the model's thread, so entries_ only changes where the view reads it; the
        // entries move into the posted lambda.
        QMetaObject::invokeMethod(
            this,
            [this, generation, entries = std::move(entries)]() mutable {
                take(generation, std::move(entries));
            },
            Qt::QueuedConnection);
        reading->done = true;
    });
    readings_.push_back(std::move(reading));
}

void ExplorerFileListModel::take(std::uint64_t generation, std::vector<Entry> entries) {
    if (generation != generation_) return; // another folder was chosen meanwhile
    beginResetModel();
    entries_ = std::move(entries);
    // readFolder already delivers name-ascending order, so only another column or direction needs
    // a second sort before the rows appear.
    if (sortColumn_ != Name || sortOrder_ != Qt::AscendingOrder) sortEntries();
    loaded_ = true;
    endResetModel();
    emit folderLoaded(folder_);
}

QString ExplorerFileListModel::filePath(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    return QDir(folder_).filePath(entries_[static_cast<std::size_t>(index.row())].name);
}

bool ExplorerFileListModel::isDir(const QModelIndex& index) const {
    return index.isValid() && index.row() < rowCount() &&
           entries_[static_cast<std::size_t>(index.row())].folder;
}

int ExplorerFileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

int ExplorerFileListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString ExplorerFileListModel::typeOf(const Entry& entry) const {
    if (entry.folder) {
        // The toolkit's own word for a folder, as its file system model shows it.
        static const QString folderType = QFileIconProvider().type(QFileInfo(QDir::tempPath()));
        return folderType;
    }
    const QString suffix = suffixOf(entry.name);
    // Type texts are cached by suffix, so every file with one suffix shows the text found for the
    // first of them.
    const auto known = types_.constFind(suffix);
    if (known != types_.constEnd()) return *known;
    // MatchExtension looks only at the name, not the contents. A MIME type without a comment shows
    // its name instead.
    const QMimeType type =
        QMimeDatabase().mimeTypeForFile(entry.name, QMimeDatabase::MatchExtension);
    const QString text = type.comment().isEmpty() ? type.name() : type.comment();
    types_.insert(suffix, text);
    return text;
}

QIcon ExplorerFileListModel::iconOf(const Entry& entry) const {
    static const QFileIconProvider provider;
    if (entry.folder) return provider.icon(QAbstractFileIconProvider::Folder);
    const QString suffix = suffixOf(entry.name);
    const auto known = icons_.constFind(suffix);
    if (known != icons_.constEnd()) return *known;
    // Unlike the type, the cached icon comes from the first real file with that suffix, and later
    // files reuse it.
    const QIcon icon = provider.icon(QFileInfo(QDir(folder_).filePath(entry.name)));
    icons_.insert(suffix, icon);
    return icon;
}

QVariant ExplorerFileListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Entry& entry = entries_[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        switch (index.column()) {
        case Name:
            return entry.name;
        case Size:
            // formattedDataSize picks the unit from the byte count in the system locale; folders
            // get an empty cell.
            return entry.folder
                       ? QString()
                       : QLocale::system().formattedDataSize(static_cast<qint64>(entry.size));
        case Type:
            return typeOf(entry);
        case Modified:
            return QLocale::system().toString(entry.modified, QLocale::ShortFormat);
        default:
            return {};
        }
    }
    if (role == Qt::DecorationRole && index.column() == Name) return iconOf(entry);
    if (role == Qt::TextAlignmentRole && index.column() == Size)
        return QVariant::fromValue(Qt::AlignTrailing | Qt::AlignVCenter);
    return {};
}

QVariant ExplorerFileListModel::headerData(int section, Qt::Orientation orientation,
                                           int role) const {
    static constexpr StringId kTitles[] = {kExplorerColumnName, kExplorerColumnSize,
                                           kExplorerColumnType, kExplorerColumnModified};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < ColumnCount)
        return qtext(kTitles[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void ExplorerFileListModel::sortEntries() {
    const auto before = [this](const Entry& a, const Entry& b) {
        if (a.folder != b.folder) return a.folder; // folders first in either order
        switch (sortColumn_) {
        case Size:
            if (a.size != b.size) return a.size < b.size;
            break;
        case Type: {
            // Type order compares the shown type texts case-insensitively, going through typeOf
            // and its cache on every comparison.
            const int order = QString::compare(typeOf(a), typeOf(b), Qt::CaseInsensitive);
            if (order != 0) return order < 0;
            break;
        }
        case Modified:
            if (a.modified != b.modified) return a.modified < b.modified;
            break;
        default:
            break;
        }
        return listedBefore(a, b);
    };
    // With listedBefore as the last tie-break the order is total. For descending order the
    // arguments swap inside before, while folders stay first in both directions.
    std::stable_sort(entries_.begin(), entries_.end(), [&](const Entry& a, const Entry& b) {
        if (a.folder != b.folder) return a.folder;
        return sortOrder_ == Qt::AscendingOrder ? before(a, b) : before(b, a);
    });
}

void ExplorerFileListModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= ColumnCount) return;
    sortColumn_ = column;
    sortOrder_ = order;
    // With no rows only the column and order are stored; take applies them when the next folder
    // arrives.
    if (entries_.empty()) return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The selection and the current row follow their entries.
    const QModelIndexList kept = persistentIndexList();
    // Persistent indexes are remembered by entry name, which is unique within one folder, and then
    // pointed at the row that name moved to.
    QStringList names;
    for (const QModelIndex& index : kept)
        names << entries_[static_cast<std::size_t>(index.row())].name;
    sortEntries();
    QHash<QString, int> rows;
    for (std::size_t row = 0; row < entries_.size(); ++row)
        rows.insert(entries_[row].name, static_cast<int>(row));
    QModelIndexList moved;
    // Each kept index keeps its column and takes its entry's new row: a selected row 3 whose name
    // now sorts first becomes row 0.
    for (qsizetype i = 0; i < kept.size(); ++i)
        moved << index(rows.value(names[i]), kept[i].column());
    changePersistentIndexList(kept, moved);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace quillet
