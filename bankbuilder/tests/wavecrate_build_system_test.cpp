// SPDX-License-Identifier: MIT
// The real wavecrate in a build system's hands: the same bytes for every worker count with and
// without the conversion cache, damaged, shared and unwritable cache folders, clearing it, and
// the dependency file read by the real ninja.
#include <gtest/gtest.h>

#include <functional>

#include "cli_fixture.h"

namespace {
namespace fs = std::filesystem;
using wc_test::read_bytes;
using wc_test::read_text;
using wc_test::Result;

class BuildSystem : public wc_test::Cli {
  protected:
    void SetUp() override {
        Cli::SetUp();
        // Mono and stereo of several lengths, one too short for VAG, one that is no sound.
        wc_test::make_wav(src + "/a.wav", 3000, 1);
        wc_test::make_wav(src + "/b.wav", 5000, 2, 16, 22050, "sine 300");
        wc_test::make_wav(src + "/c.wav", 1234, 1, 16, 22050, "noise");
        wc_test::make_wav(src + "/d.wav", 7000, 2, 16, 22050, "square 100");
        wc_test::make_wav(src + "/e.wav", 20, 1);
        wc_test::write_text(src + "/f.wav", "not a sound");
        fs::create_directories(tmp / "runs");
    }

    // Waits until the file system's clock has stepped past t: a file written now gets a later
    // time (its clock moves in steps of a few milliseconds).
    void wait_past(fs::file_time_type t) {
        const fs::path probe = tmp / "clock-probe";
        do
            wc_test::write_text(probe.string(), "x");
        while (fs::last_write_time(probe) <= t);
        fs::remove(probe);
    }

    // Keeps what folder holds as runs/name: the outputs' names (and the texts naming them)
    // stay the same from build to build.
    void keep(const std::string& folder, const std::string& name) {
        fs::rename(tmp / folder, tmp / ("runs/" + name));
        fs::create_directories(tmp / folder);
    }

    // Builds src into out/bank, kept as runs/name; every platform is offered.
    Result build(const std::string& name, const std::string& args) {
        const Result r = wavecrate("-h src -o out/bank " + args, "", "XDK=1");
        keep("out", name);
        return r;
    }

    // Every output kept as runs/name, names and bytes, as one text.
    std::string outputs(const std::string& name) {
        std::string all;
        const std::string dir = tmp / ("runs/" + name);
        for (const std::string& f : wc_test::listing(dir))
            if (fs::is_regular_file(dir + "/" + f)) all += f + "\n" + read_text(dir + "/" + f);
        return all;
    }

    std::vector<std::string> entries(const std::string& cache = "cache") {
        std::vector<std::string> found;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(tmp / (cache + "/wavecrate"), ec))
            if (e.path().extension() == ".wce") found.push_back(e.path().string());
        std::sort(found.begin(), found.end());
        return found;
    }
};

TEST_F(BuildSystem, SameBytesForEveryWorkerCountWithAndWithoutTheCache) {
    struct Case {
        const char* args;
        bool cached; // encoded sample by sample, so kept in the cache
    } cases[] = {
        {"-p ps2 -f vag", true},          {"-p ps2 -f vag -m m", true},
        {"-p ps2 -f vag -m i", true},     {"-p gc -f gcadpcm", true},
        {"-p gc -f gcadpcm -m i", true},  {"-p xbox -f xadpcm", true},
        {"-p cross -f adpcm -m m", true}, {"-p xbox -f xadpcm -m i", true},
        {"-p xbox -f pcm -m i", false},   {"-p cross -f pcm", false},
        {"-p cross -f source", false},    {"-p ps2 -f pcm -m i", false},
        {"-p cross -f pcm -m m", false},  {"-p cross -f source -m m", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string ref = "ref" + std::to_string(n++);
        const Result first = build(ref, std::string(c.args) + " -j 1 --no-cache");
        ASSERT_EQ(first.code, 0) << c.args << ": " << first.err;
        const std::string expected = outputs(ref);
        ASSERT_FALSE(expected.empty());
        // Each case from an empty cache (a case may share its keys with the one before).
        fs::remove_all(tmp / "cache");
        // A cold cache, then warm ones, then none, each with other worker counts.
        for (const char* run : {"-j 2", "-j 4", "-j 1", "-j 3 --no-cache"}) {
            const std::string name = "run" + std::to_string(n++);
            const Result r = build(name, std::string(c.args) + " " + run);
            EXPECT_EQ(r.code, 0) << c.args << " " << run;
            EXPECT_EQ(outputs(name), expected) << c.args << " " << run;
            // The same warnings, in the same order.
            EXPECT_EQ(r.err, first.err) << c.args << " " << run;
        }
        EXPECT_EQ(!entries().empty(), c.cached) << c.args;
    }
    // The warnings really were there: the short file for VAG, the broken one everywhere.
    EXPECT_NE(build("w", "-p ps2 -f vag").err.find("e.wav - ERROR!  File is less than 28"),
              std::string::npos);
}

TEST_F(BuildSystem, DamagedEntriesAreReplacedNotUsedAndClearEmptiesTheCache) {
    ASSERT_EQ(build("ref", "-p gc -f gcadpcm --no-cache").code, 0);
    const std::string expected = outputs("ref");
    ASSERT_EQ(build("fill", "-p gc -f gcadpcm").code, 0);
    const std::vector<std::string> files = entries();
    ASSERT_EQ(files.size(), 5u) << "a to e (f is no sound)";
    std::vector<std::vector<uint8_t>> intact;
    for (const std::string& f : files)
        intact.push_back(read_bytes(f));

    // A flipped byte in the data, a cut entry, and another sample's entry under this key.
    std::vector<uint8_t> flipped = intact[0];
    flipped[flipped.size() / 3] ^= 0x04;
    wc_test::write_text(files[0], std::string(flipped.begin(), flipped.end()));
    fs::resize_file(files[1], intact[1].size() - 40);
    fs::copy_file(files[3], files[2], fs::copy_options::overwrite_existing);

    ASSERT_EQ(build("again", "-p gc -f gcadpcm -j 2").code, 0);
    EXPECT_EQ(outputs("again"), expected);
    ASSERT_EQ(entries(), files);
    for (size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(read_bytes(files[i]), intact[i]) << i << ": made again";

    // Clearing alone needs no build, and says nothing.
    const Result clear = wavecrate("--clear-cache");
    EXPECT_EQ(clear.code, 0);
    EXPECT_EQ(clear.out + clear.err, "");
    EXPECT_TRUE(entries().empty());
    EXPECT_TRUE(fs::exists(tmp / "cache/wavecrate")) << "only the entries go";
}

TEST_F(BuildSystem, TwoBuildsShareACache) {
    ASSERT_EQ(build("ref", "-p ps2 -f vag --no-cache").code, 0);
    const std::string expected = outputs("ref");
    // Both start at once on an empty cache: each writes entries the other may be reading.
    fs::create_directories(tmp / "one");
    fs::create_directories(tmp / "two");
    wc_test::write_text(tmp / "two.sh",
                        "w() { env -u DISPLAY QT_QPA_PLATFORM=offscreen ZELVO_OUTPUT=null XDK=1 "
                        "XDG_CONFIG_HOME=config XDG_CACHE_HOME=\"$PWD/cache\" '" DH_BUILD_DIR
                        "/bin/wavecrate' -h src -p ps2 -f vag -j 2 \"$@\"; }\n"
                        "w -o one/bank & one=$!\n"
                        "w -o two/bank; echo $? >rc.txt\n"
                        "wait $one; echo $? >>rc.txt\n");
    ASSERT_EQ(wc_test::run("cd '" + tmp.path() + "' && sh two.sh 2>/dev/null"), 0);
    EXPECT_EQ(read_text(tmp / "rc.txt"), "0\n0\n");
    keep("one", "one");
    keep("two", "two");
    EXPECT_EQ(outputs("one"), expected);
    EXPECT_EQ(outputs("two"), expected);
    EXPECT_EQ(entries().size(), 4u) << "a to d (e is too short for VAG)";
    // And a third build from the shared entries.
    ASSERT_EQ(build("three", "-p ps2 -f vag").code, 0);
    EXPECT_EQ(outputs("three"), expected);
}

TEST_F(BuildSystem, AReadOnlyOrFullCacheFolderOnlyCostsTheSpeed) {
    ASSERT_EQ(build("ref", "-p xbox -f xadpcm --no-cache").code, 0);
    const std::string expected = outputs("ref");
    const std::string unshare = geteuid() == 0 ? "unshare -m" : "unshare -rm";
    if (wc_test::run(unshare + " true 2>/dev/null") != 0) GTEST_SKIP() << "no mount namespace here";
    // A read-only folder (root writes anywhere else) and one with no room for an entry, each a
    // file system of its own in a mount namespace that ends with the shell.
    fs::create_directories(tmp / "cro/wavecrate");
    fs::create_directories(tmp / "cfull/wavecrate");
    const std::string env = "env -u DISPLAY QT_QPA_PLATFORM=offscreen ZELVO_OUTPUT=null XDK=1 "
                            "XDG_CONFIG_HOME=config '" DH_BUILD_DIR "/bin/wavecrate' -h src ";
    const std::string script =
        "set -e; mount -t tmpfs -o ro none cro/wavecrate; mount -t tmpfs -o size=4k none "
        "cfull/wavecrate; mkdir ro full; set +e; XDG_CACHE_HOME=$PWD/cro " +
        env +
        "-o ro/bank -p xbox -f xadpcm 2>ro.txt; echo $? >>rc.txt; XDG_CACHE_HOME=$PWD/cfull " +
        env +
        "-o full/bank -p xbox -f xadpcm -j 2 2>full.txt; echo $? >>rc.txt; "
        "ls -A cfull/wavecrate | grep -c tmp >left.txt; true";
    wc_test::write_text(tmp / "cache.sh", script);
    ASSERT_EQ(wc_test::run("cd '" + tmp.path() + "' && " + unshare + " sh cache.sh"), 0);
    EXPECT_EQ(read_text(tmp / "rc.txt"), "0\n0\n");
    keep("ro", "ro");
    keep("full", "full");
    EXPECT_EQ(outputs("ro"), expected);
    EXPECT_EQ(outputs("full"), expected);
    EXPECT_EQ(read_text(tmp / "full.txt"), read_text(tmp / "ro.txt")) << "the same warnings only";
    EXPECT_EQ(read_text(tmp / "left.txt"), "0\n") << "no temporary left in the full folder";
}

// A clean build keeps a record of what its bank was made from; a rebuild from the same sources,
// settings and program that finds the outputs as that build left them makes nothing: it only
// marks them as made now. Anything else builds, and gives the bank a build without the cache
// makes.
TEST_F(BuildSystem, ARebuildWithNothingChangedLeavesTheSetStanding) {
    // Stereo files only: a build that warns keeps no record.
    for (const char* other : {"a", "c", "e", "f"})
        fs::remove(src + "/" + other + ".wav");
    // The names and bytes of a set; the set a build without the cache makes.
    auto set_text = [&](const std::string& dir) {
        std::string all;
        for (const std::string& f : wc_test::listing(dir))
            all += f + "\n" + read_text(dir + "/" + f);
        return all;
    };
    auto fresh = [&](const std::string& platform) {
        fs::remove_all(tmp / "ref");
        fs::create_directories(tmp / "ref");
        EXPECT_EQ(wavecrate("-h src -o ref/bank --no-cache -j 1 " + platform, "", "XDK=1").code, 0);
        return set_text(tmp / "ref");
    };
    auto rebuild = [&](const std::string& platform) {
        const Result r =
            wavecrate("-h src -o out/bank -v -j 2 --depfile bank.d " + platform, "", "XDK=1");
        EXPECT_EQ(r.code, 0) << r.err;
        return r;
    };
    const std::string cross = "-p cross -f adpcm";
    ASSERT_EQ(rebuild(cross).code, 0);
    std::string expected = fresh(cross);
    ASSERT_EQ(set_text(out), expected);
    const std::string rule = read_text(tmp / "bank.d");
    fs::remove(tmp / "bank.d");

    // Nothing changed: no sample is encoded (the emptied cache stays empty), the files stand
    // as they were, and the build reports its files as a build does.
    for (const std::string& e : entries())
        fs::remove(e);
    const auto made = fs::last_write_time(out + "/bank.wvc");
    wait_past(made);
    const Result again = rebuild(cross);
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(set_text(out), expected);
    EXPECT_GT(fs::last_write_time(out + "/bank.wvc"), made) << "marked as made now";
    EXPECT_GT(fs::last_write_time(out + "/bank.h"), made);
    EXPECT_EQ(again.err, "wavecrate: [1/2] src/b.wav\nwavecrate: [2/2] src/d.wav\n");
    EXPECT_EQ(read_text(tmp / "bank.d"), rule) << "the same dependency file";

    const struct {
        const char* what;
        std::function<void()> change;
        const char* platform;
    } cases[] = {
        {"a source rewritten at once, of the same size",
         [&] { wc_test::make_wav(src + "/b.wav", 5000, 2, 16, 22050, "sine 500"); },
         "-p cross -f adpcm"},
        {"a byte of the bank changed, its time put back",
         [&] {
             const auto when = fs::last_write_time(out + "/bank.wvc");
             std::vector<uint8_t> b = read_bytes(out + "/bank.wvc");
             b[b.size() - 10] ^= 0x10;
             wc_test::write_text(out + "/bank.wvc", std::string(b.begin(), b.end()));
             fs::last_write_time(out + "/bank.wvc", when);
         },
         "-p cross -f adpcm"},
        {"the header removed", [&] { fs::remove(out + "/bank.h"); }, "-p cross -f adpcm"},
        {"another platform", [] {}, "-p xbox -f xadpcm"},
        {"a source added", [&] { wc_test::make_wav(src + "/g.wav", 900, 2); }, "-p xbox -f xadpcm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        rebuild(c.platform);
        EXPECT_EQ(set_text(out), fresh(c.platform));
    }
}

TEST_F(BuildSystem, DependencyFileThroughNinja) {
    // A name with a space and a dollar sign, which the rule must escape for ninja.
    fs::rename(src + "/a.wav", src + "/a b$c.wav");
    const std::string ninja_file =
        "rule bank\n"
        "  command = env -u DISPLAY QT_QPA_PLATFORM=offscreen ZELVO_OUTPUT=null "
        "XDG_CONFIG_HOME=config XDG_CACHE_HOME=$$PWD/cache '" DH_BUILD_DIR
        "/bin/wavecrate' -h -q src -o out/bank -p cross -f adpcm --depfile out/bank.d\n"
        "  depfile = out/bank.d\n"
        "build out/bank.wvc out/bank.h: bank\n";
    wc_test::write_text(tmp / "build.ninja", ninja_file);
    auto ninja = [&] {
        wc_test::run("cd '" + tmp.path() + "' && ninja >ninja.txt 2>&1");
        return read_text(tmp / "ninja.txt");
    };
    EXPECT_NE(ninja().find("[1/1]"), std::string::npos) << read_text(tmp / "ninja.txt");
    EXPECT_EQ(read_text(out + "/bank.d"), "out/bank.wvc out/bank.h: \\\n  src/a\\ b$$c.wav \\\n"
                                          "  src/b.wav \\\n  src/c.wav \\\n  src/d.wav \\\n"
                                          "  src/e.wav \\\n  src/f.wav\n");
    EXPECT_EQ(ninja(), "ninja: no work to do.\n");
    for (const char* touched : {"src/a b$c.wav", "src/d.wav"}) {
        // Past the file system's clock step, so that the source is newer than the bank.
        wait_past(fs::last_write_time(out + "/bank.wvc"));
        fs::last_write_time(tmp / touched, fs::file_time_type::clock::now());
        EXPECT_NE(ninja().find("[1/1]"), std::string::npos) << touched;
        EXPECT_EQ(ninja(), "ninja: no work to do.\n") << touched;
    }
    // A failed build writes none.
    fs::create_directories(tmp / "empty");
    EXPECT_EQ(wavecrate("-h empty -o out/none --depfile out/none.d").code, 1);
    EXPECT_FALSE(fs::exists(out + "/none.d"));
    EXPECT_EQ(wc_test::listing(out), (std::vector<std::string>{"bank.d", "bank.h", "bank.wvc"}));
}

} // namespace
