#include "editor/res/Strings.h"

#include <algorithm>
#include <array>

namespace quillet {
namespace {

struct Entry {
    int id;
    const char* english;
    const char* german; // nullptr: the English text serves both builds
};

// Sorted by number. Parts of the program add their texts here, in number order.
constexpr Entry kTexts[] = {
    {105, "Image files have not been copied yet", nullptr},
    {106, "There are no image files in the web folder", nullptr},
    {107, "File: %s already exists!\nOverwrite file?", nullptr},
    {108, "Please enter a valid folder first", nullptr},
    {109, "Please enter a return link first", nullptr},
    {173, "Tips file does not exist in the prescribed directory", nullptr},
    {174, "Trouble reading the tips file", nullptr},
    {212, "ERROR:\n\nThe file cannot be opened for write:\n%s", nullptr},
    {213, "ERROR:\n\nNo authorization is available for you to unscramble the file.", nullptr},
    {214, "ERROR:\n\nThe file cannot be opened:\n%s", nullptr},
    {215, "ERROR:\n\nNo more memory is available.", nullptr},
    {216, "ERROR:\n\nThe password is invalid.", nullptr},
    {219, "Please read the scramble notes before using this function for the first time !", nullptr},
    {221, "Passwords are not identical !", nullptr},
    {223, "%d files scrambled", nullptr},
    {224, "%d files descrambled", nullptr},
    {235, "Error:\nFolder:\n%s\ncannot be created", nullptr},
    {241, "The length of the non-public key has to be at least 5 characters", nullptr},
    {242, "Identical public and non-public passwords are not permitted", nullptr},
    {243, "The length of the password has to be at least 5 characters", nullptr},
    {245, "The show settings have been changed.\n\nSave the current settings ?", nullptr},
    {246, "The show settings %s have been changed.\n\nSave the current settings ?", nullptr},
    {247, "This show file is from a previous version ! \n\n", nullptr},
    {248, "The current version uses a different format to save files.\nWould you like to import the file for this version ?",
     nullptr},
    {251, "The folder %s cannot be accessed !", nullptr},
    {252, "At least three images have to exist to create a web show.\n", nullptr},
    {253, "At the moment there are only %d images\n\n", nullptr},
    {254, "Please note: images have to be in either .gif or .jpg format\n\n", nullptr},
    {258, "%d files were copied", nullptr},
    {262, "First image", nullptr},
    {263, "Next image", nullptr},
    {264, "Previous image", nullptr},
    {265, "Last image", nullptr},
    {266, "Home", nullptr},
    {267, "This show-file was created using Orvane version2 !\nWould you like to import the file for this version ?",
     nullptr},
    {268, "Replace the file Orvane.exe in the show folder by the file Orvane.exe of the version 3.", nullptr},
    {272, "The Player in the project folder is from an older version !\n\nShould the Player be updated ?", nullptr},
    // Texts of this editor's own: the show's limit, opening and saving.
    {960, "%d entries were not added: a show holds at most 10,000 entries.",
     "%d Eintr\xC3\xA4ge wurden nicht aufgenommen: eine Show enth\xC3\xA4lt h\xC3\xB6" "chstens 10.000 Eintr\xC3\xA4ge."},
    {961, "The file %s is not a show file.", "Die Datei %s ist keine Show-Datei."},
    {962, "The show could not be saved:\n%s", "Die Show konnte nicht gespeichert werden:\n%s"},
    {963, "The show holds more than 10,000 entries and was not saved.",
     "Die Show enth\xC3\xA4lt mehr als 10.000 Eintr\xC3\xA4ge und wurde nicht gespeichert."},
    {964, "The show could not be opened:\n%s", "Die Show konnte nicht ge\xC3\xB6" "ffnet werden:\n%s"},
    {965, "The player %s could not be updated.", "Der Player %s konnte nicht aktualisiert werden."},
    {966, "The file Autorun.inf could not be written into %s.", "Die Datei Autorun.inf konnte nicht in %s geschrieben werden."},
};

static_assert(std::is_sorted(std::begin(kTexts), std::end(kTexts),
                             [](const Entry& a, const Entry& b) { return a.id < b.id; }),
              "the string table must stay in number order");

} // namespace

char buildLanguage() {
#ifdef QUILLET_BUILD_LANGUAGE
    return QUILLET_BUILD_LANGUAGE;
#else
    return 'E';
#endif
}

std::string_view text(int id) {
    const auto it = std::lower_bound(std::begin(kTexts), std::end(kTexts), id,
                                     [](const Entry& e, int wanted) { return e.id < wanted; });
    if (it == std::end(kTexts) || it->id != id) return {};
    if (buildLanguage() == 'G' && it->german) return it->german;
    return it->english;
}

std::string textWith(int id, std::string_view argument) {
    std::string out(text(id));
    for (const char* marker : {"%s", "%d", "%1"}) {
        const auto pos = out.find(marker);
        if (pos != std::string::npos) {
            out.replace(pos, 2, argument);
            break;
        }
    }
    return out;
}

} // namespace quillet
