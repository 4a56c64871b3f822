// Starting other programs without waiting for them: the player, the user's browser, a graphics
// editor. A program always gets an argument vector and is never started through a shell, so a
// path with blanks or quotes stays one argument and no text can become a command. Documents,
// folders and web addresses go to the desktop's opener (xdg-open).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The first executable file of that name in a folder of $PATH; empty when there is none. A name
// with a slash is not looked up.
std::string findProgramOnPath(std::string_view name);

// True when the file's first bytes are those of a Windows program (an "MZ" header that points
// to a "PE" signature), whatever its name.
bool isWindowsProgramFile(const std::string& path);

// The argument vector that starts the program: the program and its arguments, with wine in
// front of a Windows program file when wine is installed. What the file holds decides, not its
// name: a native player copied as "Orvane.exe" starts directly, and so does a script. A desktop
// entry (".desktop", an installed application) starts with its own command line.
std::vector<std::string> launchCommandFor(const std::string& program,
                                          const std::vector<std::string>& arguments);

// Starts command[0] (a path, or a name looked up on $PATH) with the whole vector as its
// arguments, detached: in its own session, not a child of this process, with no shared
// descriptors beyond the standard ones. An empty working folder keeps the current one. Fails,
// with the reason in error, when the folder cannot be entered or the program cannot be run.
bool startDetached(const std::vector<std::string>& command, const std::string& workingFolder,
                   std::string* error);

// Reaps every child of this process that has ended, without waiting for any. The programs this
// process starts are not its children; but a process that adopts orphans (a session manager's
// subreaper, the first process of a container) becomes the parent of each started program once
// the go-between has ended, and without this the ended ones would stay as zombies. Programs
// call it now and then (on their idle timer). Returns how many were reaped.
int reapEndedChildren();

class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts the program file (through wine for a Windows program when installed) with the
    // arguments.
    virtual bool startProgram(const std::string& program, const std::vector<std::string>& arguments,
                              const std::string& workingFolder, std::string* error) = 0;
    // Opens a document, folder or web address with the user's preferred application.
    virtual bool openDocument(const std::string& target, std::string* error) = 0;
};

// The launcher of the programs: detached processes, xdg-open for documents.
class DesktopLauncher : public Launcher {
public:
    bool startProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingFolder, std::string* error) override;
    bool openDocument(const std::string& target, std::string* error) override;
};

// What openDocument hands to the opener: a relative path that could pass for an option
// ("-x.htm") gets "./" in front.
std::string documentArgument(std::string_view target);

} // namespace platform
