// The explorer's file list: the folders and files of one folder (hidden ones left out, as
// explorerLists says), folders first, each in the program's name order (the grid's order), with
// their size, type and modification time. The folder is read on a worker thread and handed to
// the list whole, in one reset of the model: a folder of 50,000 photographs costs the window
// one hand-over instead of a stream of insertions, each followed by a sort of everything so far.
// A folder chosen while another is still being read replaces it; the old reading is dropped.
#pragma once

#include <QAbstractTableModel>
#include <QDateTime>
#include <QHash>
#include <QIcon>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace quillet {

class ExplorerFileListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Name = 0, Size = 1, Type = 2, Modified = 3, ColumnCount = 4 };

    struct Entry {
        QString name;
        bool folder = false;
        std::uint64_t size = 0;
        QDateTime modified;
        std::string sortKey; // the name in the program's comparison form
    };

    explicit ExplorerFileListModel(QObject* parent = nullptr);
    ~ExplorerFileListModel() override;

    // Lists the folder (empty: nothing); the rows arrive once it has been read.
    void setFolder(const QString& folder);
    QString folder() const { return folder_; }
    // Whether the folder's listing has arrived.
    bool loaded() const { return loaded_; }

    QString filePath(const QModelIndex& index) const;
    bool isDir(const QModelIndex& index) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The folder's entries as the list shows them, read on the calling thread: folders first,
    // then files, each in the program's name order.
    static std::vector<Entry> readFolder(const QString& folder);

signals:
    void folderLoaded(const QString& folder);

private:
    void take(std::uint64_t generation, std::vector<Entry> entries);
    void sortEntries();
    QString typeOf(const Entry& entry) const;
    QIcon iconOf(const Entry& entry) const;

    QString folder_;
    bool loaded_ = false;
    std::vector<Entry> entries_;
    std::uint64_t generation_ = 0;
    int sortColumn_ = Name;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    // Types and icons by the file's suffix, looked up once each.
    mutable QHash<QString, QString> types_;
    mutable QHash<QString, QIcon> icons_;
    // The readings still running: each ends by itself (a dropped one only reads its folder to
    // the end); the destructor waits for them.
    struct Reading;
    std::vector<std::shared_ptr<Reading>> readings_;
};

} // namespace quillet
