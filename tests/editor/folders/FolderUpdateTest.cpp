/*
 * Checks folderUpdateConcerns, which tells a window whether a message concerns the folder it
 * shows. Only the FolderUpdate kind counts, and the message's folder must equal the shown folder
 * as a whole string: a trailing slash, a longer name or the parent folder does not match.
 */
#include "editor/folders/FolderUpdate.h"

#include <gtest/gtest.h>

using quillet::FolderMessage;
using quillet::FolderMessageKind;
using quillet::folderUpdateConcerns;

TEST(FolderUpdate, ConcernsTheWindowShowingExactlyThatFolder) {
    struct Case {
        FolderMessageKind kind;
        const char* folder;
        const char* shown;
        bool concerns;
    };
    const std::string longFolder = "/photos/" + std::string(400, 'x');
    // Slash paths differ by case, while the drive path with backslashes matches whatever its case;
    // an empty folder never matches.
    for (const Case& c : {
             Case{FolderMessageKind::FolderUpdate, "/photos/trip", "/photos/trip", true},
             Case{FolderMessageKind::FolderUpdate, "/photos/trip", "/photos/Trip", false},
             Case{FolderMessageKind::FolderUpdate, "/photos/trip", "/photos/trip/", false},
             Case{FolderMessageKind::FolderUpdate, "/photos/trip", "/photos/trips", false},
             Case{FolderMessageKind::FolderUpdate, "/photos/trip", "/photos", false},
             Case{FolderMessageKind::FolderUpdate, "", "", false},
             Case{FolderMessageKind::FolderUpdate, "/photos/trip", "", false},
             Case{FolderMessageKind::FolderUpdate, "C:\\Photos\\Trip", "c:\\photos\\trip", true},
             Case{FolderMessageKind::Show, "/photos/trip", "/photos/trip", false},
             Case{FolderMessageKind::CloseAll, "/photos/trip", "/photos/trip", false},
         }) {
        FolderMessage message;
        message.kind = c.kind;
        message.folder = c.folder;
        EXPECT_EQ(folderUpdateConcerns(message, c.shown), c.concerns)
            << c.folder << " shown " << c.shown << " kind " << int(c.kind);
    }
    FolderMessage whole;
    whole.kind = FolderMessageKind::FolderUpdate;
    whole.folder = longFolder;
    EXPECT_TRUE(folderUpdateConcerns(whole, longFolder));
    // The whole 408-character path is compared, so a window showing only its first 300 characters
    // is not concerned.
    EXPECT_FALSE(folderUpdateConcerns(whole, longFolder.substr(0, 300)));
}
