// Our PE writer judged by tools that no one here wrote: wrestool (icoutils), pefile, and DLLs
// that the mingw-w64 cross compiler builds with code, relocations and resources of their own.
#include "platform/pe/ResourceOnlyDll.h"
#include "platform/pe/ResourceUpdate.h"
#include "platform/pe/VersionInfo.h"

#include "tests/platform/pe/ExternalTool.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform::pe;
using namespace testing_support;

namespace {

// The pointer array is filled with absolute addresses, so the linked DLL needs base relocations.
// Its code must still match the original after an update moves sections.
constexpr const char* kLibrarySource = R"(#include <windows.h>
static int counter = 7;
int* pointers[] = {&counter, &counter};   /* absolute addresses: the DLL needs relocations */
__declspec(dllexport) int addToCounter(int x) { return *pointers[0] + x; }
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)instance; (void)reason; (void)reserved;
    return TRUE;
}
)";

// The version resource's FileVersion "3, 20, 0, 0" is read back after the update. OLDIMAGE is
// replaced by the update, and KEEPME must survive it untouched.
constexpr const char* kResourceScript = R"(#include <winver.h>
LANGUAGE 0, 0
1 VERSIONINFO
FILEVERSION 3,20,0,0
PRODUCTVERSION 3,20,0,0
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "000004b0"
    BEGIN
      VALUE "FileVersion", "3, 20, 0, 0"
      VALUE "ProductName", "Resource test library"
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x0, 1200
  END
END
OLDIMAGE IMAGE "old.bin"
KEEPME TEXT "keep.txt"
)";

// The bytes are fixed for a given size and seed. The i >> 8 term shifts each 256-byte block: with
// seed 1, byte 0 is 7 and byte 256 is 8, so the data does not repeat every 256 bytes.
std::string patternBytes(std::size_t size, unsigned seed) {
    std::string out(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        out[i] = static_cast<char>((i * 31 + seed * 7 + (i >> 8)) & 0xFF);
    return out;
}

class PeExternalTools : public ::testing::Test {
protected:
    // Skips unless python3 and wrestool are found and python3 can import pefile.
    void SetUp() override {
        python_ = findTool("python3");
        wrestool_ = findTool("wrestool");
        if (python_.empty() || wrestool_.empty() ||
            runTool(python_, {"-c", "import pefile"}).exitCode != 0)
            GTEST_SKIP() << "needs wrestool (icoutils) and python3-pefile";
    }

    // Runs the pefile check and returns its output; expectations as TYPE/NAME/LANG=FILE.
    ToolResult pefileCheck(const std::filesystem::path& dll, std::vector<std::string> args) {
        // The check script and the DLL come first, and the caller's flags and expectations follow
        // them.
        args.insert(args.begin(), {peCheckScript(), dll.string()});
        return runTool(python_, args);
    }

    // wrestool must list the resource when asked for its type and name, and hand out exactly
    // the expected bytes. (Its listing prints the type string in the name column for named
    // resources, also for files that windres makes, so the names are checked by selection.)
    void expectWrestoolFinds(const std::filesystem::path& dll, const std::string& type,
                             const std::string& name, const std::string& expected) {
        const auto listed =
            runTool(wrestool_, {"-l", "--type=" + type, "--name=" + name, dll.string()});
        // rfind with start 0 matches only at the beginning, so the listing must start with the
        // requested type. The single newline checked next means exactly one resource was listed.
        EXPECT_EQ(listed.output.rfind("--type='" + type + "'", 0), 0u)
            << type << "/" << name << ": " << listed.output;
        EXPECT_EQ(std::count(listed.output.begin(), listed.output.end(), '\n'), 1) << listed.output;
        const auto extracted =
            runTool(wrestool_, {"-x", "--raw", "--type=" + type, "--name=" + name, dll.string()});
        // EXPECT_TRUE on == keeps GoogleTest from printing both large strings on failure; the
        // message gives only their sizes.
        EXPECT_TRUE(extracted.output == expected)
            << type << "/" << name << ": " << extracted.output.size() << " bytes, expected "
            << expected.size();
    }
    void expectWrestoolMisses(const std::filesystem::path& dll, const std::string& type,
                              const std::string& name) {
        // wrestool prints nothing when no resource matches the type and name.
        EXPECT_EQ(
            runTool(wrestool_, {"-l", "--type=" + type, "--name=" + name, dll.string()}).output,
            "");
    }

    // Builds a DLL with the mingw-w64 compiler of the given target; empty when it is missing.
    std::filesystem::path buildMingwDll(const std::string& target,
                                        const std::vector<std::string>& flags,
                                        bool withResources = true) {
        // Returns an empty path when the target's gcc or windres is missing, and callers skip on
        // that.
        const std::string gcc = findTool(target + "-gcc");
        const std::string windres = findTool(target + "-windres");
        if (gcc.empty() || windres.empty()) return {};
        writeFile(dir_ / "lib.c", kLibrarySource);
        writeFile(dir_ / "lib.rc", kResourceScript);
        writeFile(dir_ / "old.bin", patternBytes(3000, 1));
        writeFile(dir_ / "keep.txt", "kept text");
        // windres runs in dir_ so the script's relative names "old.bin" and "keep.txt" resolve
        // there.
        const auto rc = runTool(windres, {"lib.rc", "-O", "coff", "-o", "lib_res.o"}, dir_.path());
        EXPECT_EQ(rc.exitCode, 0) << rc.output;
        std::vector<std::string> args{"-shared", "-o", "lib.dll", "lib.c"};
        // With withResources false, the DLL is linked without the compiled resources.
        if (withResources) args.push_back("lib_res.o");
        args.insert(args.end(), flags.begin(), flags.end());
        const auto cc = runTool(gcc, args, dir_.path());
        EXPECT_EQ(cc.exitCode, 0) << cc.output;
        return dir_ / "lib.dll";
    }

    void updateAndCheckMingwDll(const std::string& target, const std::vector<std::string>& flags) {
        const auto dll = buildMingwDll(target, flags);
        if (dll.empty()) GTEST_SKIP() << "needs the mingw-w64 compiler for " << target;
        // The copy made before the update is what --same-code-as compares code against.
        std::filesystem::copy_file(dll, dir_ / "original.dll");

        writeFile(dir_ / "new.bin", patternBytes(250000, 2)); // larger than the old section
        writeFile(dir_ / "replaced.bin", patternBytes(1234, 3));
        auto update = ResourceUpdate::begin(dll);
        ASSERT_TRUE(update);
        // Adds one new name, and replaces OLDIMAGE from the resource script with other bytes.
        ASSERT_TRUE(update->add("IMAGE", "NEWIMAGE", 0, readFile(dir_ / "new.bin")));
        ASSERT_TRUE(update->add("IMAGE", "OLDIMAGE", 0, readFile(dir_ / "replaced.bin")));
        std::string error;
        ASSERT_TRUE(update->commit(&error)) << error;

        const auto check = pefileCheck(dll, {"--same-code-as", (dir_ / "original.dll").string(),
                                             "IMAGE/NEWIMAGE/0=" + (dir_ / "new.bin").string(),
                                             "IMAGE/OLDIMAGE/0=" + (dir_ / "replaced.bin").string(),
                                             "TEXT/KEEPME/0=" + (dir_ / "keep.txt").string()});
        EXPECT_EQ(check.exitCode, 0) << check.output;
        // The version resource from the script must still be listed, as type 16, id 1, language 0.
        EXPECT_NE(check.output.find("#16/#1/0"), std::string::npos) << check.output;

        expectWrestoolFinds(dll, "IMAGE", "NEWIMAGE", readFile(dir_ / "new.bin"));
        expectWrestoolFinds(dll, "IMAGE", "OLDIMAGE", readFile(dir_ / "replaced.bin"));
        expectWrestoolFinds(dll, "TEXT", "KEEPME", "kept text");
        expectWrestoolMisses(dll, "IMAGE", "NOSUCHIMAGE");

        std::string versionError;
        // The version text comes from the FileVersion string in the resource script.
        EXPECT_EQ(readFileVersionText(dll, &versionError), "3, 20, 0, 0") << versionError;
    }

    TempDir dir_;
    std::string python_;
    std::string wrestool_;
};

} // namespace

// Builds a DLL holding only four images, of 1000, 1777, 2554 and 3331 bytes. Both tools must find
// each image with its exact bytes, and must not find a name that was never added.
TEST_F(PeExternalTools, ResourceOnlyDllIsReadBackByWrestoolAndPefile) {
    ResourceTree tree;
    std::vector<std::string> expectations;
    const char* names[] = {"BACKGROUND_1_1", "BUT_FIRST_1_I", "BUT_FIRST_1_F", "SLIDER_BG_1"};
    for (unsigned i = 0; i < 4; ++i) {
        const std::string bytes = patternBytes(1000 + i * 777, i);
        writeFile(dir_ / names[i], bytes);
        tree.set({ResourceName::fromText("IMAGE"), ResourceName::fromText(names[i]), 0}, bytes);
        expectations.push_back(std::string("IMAGE/") + names[i] +
                               "/0=" + (dir_ / names[i]).string());
    }
    writeFile(dir_ / "res.dll", buildResourceOnlyDll(tree));

    const auto check = pefileCheck(dir_ / "res.dll", expectations);
    EXPECT_EQ(check.exitCode, 0) << check.output;
    for (unsigned i = 0; i < 4; ++i)
        expectWrestoolFinds(dir_ / "res.dll", "IMAGE", names[i], readFile(dir_ / names[i]));
    expectWrestoolMisses(dir_ / "res.dll", "IMAGE", "LOGO");
}

// -s strips symbols from the 32-bit build.
TEST_F(PeExternalTools, MingwDll32KeepsItsCodeAndResourcesAfterAnUpdate) {
    updateAndCheckMingwDll("i686-w64-mingw32", {"-s"});
}

TEST_F(PeExternalTools, MingwDll64KeepsItsCodeAndResourcesAfterAnUpdate) {
    updateAndCheckMingwDll("x86_64-w64-mingw32", {"-s"});
}

// -g keeps debug sections, which must survive the update.
TEST_F(PeExternalTools, MingwDllWithDebugSectionsKeepsThemAfterAnUpdate) {
    updateAndCheckMingwDll("i686-w64-mingw32", {"-g"});
}

TEST_F(PeExternalTools, MingwDllWithoutResourcesGetsAResourceSection) {
    const auto dll = buildMingwDll("i686-w64-mingw32", {"-s"}, false);
    if (dll.empty()) GTEST_SKIP() << "needs the mingw-w64 compiler";
    std::filesystem::copy_file(dll, dir_ / "original.dll");
    writeFile(dir_ / "new.bin", patternBytes(5000, 4));
    auto update = ResourceUpdate::begin(dll);
    ASSERT_TRUE(update);
    // The DLL starts with no resources, so committing must create a resource section and still
    // keep the code equal to the original.
    ASSERT_TRUE(update->image().resources().empty());
    ASSERT_TRUE(update->add("IMAGE", "LOGO", 0, readFile(dir_ / "new.bin")));
    std::string error;
    ASSERT_TRUE(update->commit(&error)) << error;
    const auto check = pefileCheck(dll, {"--same-code-as", (dir_ / "original.dll").string(),
                                         "IMAGE/LOGO/0=" + (dir_ / "new.bin").string()});
    EXPECT_EQ(check.exitCode, 0) << check.output;
    expectWrestoolFinds(dll, "IMAGE", "LOGO", readFile(dir_ / "new.bin"));
}
