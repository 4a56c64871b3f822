/*
 * Tests how the base folders come from the environment. homeFolder comes from HOME, or from the
 * password entry when HOME is unset or empty. configHome, dataHome and cacheHome come from their
 * XDG variables when those are absolute, and otherwise from a fixed folder below home.
 * runtimeFolder comes only from an absolute XDG_RUNTIME_DIR. ScopedVariable puts each variable
 * back as it was, so no case leaks into the next or into other tests.
 */
#include "platform/system/UserFolders.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace {

// Sets (or, with nullopt, removes) an environment variable for the life of the object.
class ScopedVariable {
public:
    // Records the previous value, or its absence, before changing the variable.
    ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // Puts the previous value back, or removes the variable if it had none.
    ~ScopedVariable() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // Copying is deleted so that each change is restored by exactly one object.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The expected fallback: the account's home from the password entry, or "/" when there is no entry
// or it names no folder.
std::string passwordEntryHome() {
    const passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir && *entry->pw_dir ? entry->pw_dir : "/";
}

} // namespace

TEST(UserFolders, WithoutHomeThePasswordEntryNamesIt) {
    for (const std::optional<std::string>& home :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        // Unset and empty HOME must both fall back to the password entry; XDG_CONFIG_HOME is
        // removed so configHome derives from that home.
        ScopedVariable unsetHome("HOME", home);
        ScopedVariable noConfig("XDG_CONFIG_HOME", std::nullopt);
        EXPECT_EQ(platform::homeFolder(), passwordEntryHome());
        EXPECT_EQ(platform::configHome(), std::filesystem::path(passwordEntryHome()) / ".config");
    }
}

TEST(UserFolders, EachBaseFolderFromItsVariableOrBelowHome) {
    ScopedVariable home("HOME", "/home/someone");
    struct Case {
        const char* variable;
        std::filesystem::path (*folder)();
        const char* belowHome;
    };
    for (const Case& c : {Case{"XDG_CONFIG_HOME", platform::configHome, "/home/someone/.config"},
                          Case{"XDG_DATA_HOME", platform::dataHome, "/home/someone/.local/share"},
                          Case{"XDG_CACHE_HOME", platform::cacheHome, "/home/someone/.cache"}}) {
        {
            ScopedVariable set(c.variable, "/elsewhere/base");
            EXPECT_EQ(c.folder(), "/elsewhere/base") << c.variable;
        }
        // An empty value and a relative value are both ignored, giving the folder below home.
        for (const char* ignored : {"", "relative/base"}) {
            ScopedVariable set(c.variable, ignored);
            EXPECT_EQ(c.folder(), c.belowHome) << c.variable << " = " << ignored;
        }
        ScopedVariable unset(c.variable, std::nullopt);
        EXPECT_EQ(c.folder(), c.belowHome) << c.variable;
    }
}

TEST(UserFolders, TheRuntimeFolderOnlyWhenGiven) {
    {
        ScopedVariable set("XDG_RUNTIME_DIR", "/run/user/1000");
        EXPECT_EQ(platform::runtimeFolder(), std::filesystem::path("/run/user/1000"));
    }
    for (const std::optional<std::string>& value :
         {std::optional<std::string>(), std::optional<std::string>("run/user")}) {
        ScopedVariable set("XDG_RUNTIME_DIR", value);
        // An unset or relative XDG_RUNTIME_DIR yields no runtime folder at all, with no fallback
        // below home.
        EXPECT_FALSE(platform::runtimeFolder());
    }
}
