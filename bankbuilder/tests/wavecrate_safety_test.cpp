// SPDX-License-Identifier: MIT
// The real wavecrate against what loses files or writes wrong banks: outputs over inputs, name
// collisions, failed and killed rebuilds, wrong values in banks and headers, refusals, and runs
// that must never wait for a person. Each test is a table of cases run end to end.
#include <chrono>
#include <csignal>
#include <map>
#include <random>
#include <thread>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cli_fixture.h"
#include "wvctool/wav_file.h"

namespace {
namespace fs = std::filesystem;
using wc_test::le16;
using wc_test::le32;
using wc_test::listing;
using wc_test::read_bytes;
using wc_test::read_text;
using wc_test::Result;
using wc_test::write_text;

// Every regular file under a folder, by relative name, with its bytes; other entries by name
// with no bytes.
std::map<std::string, std::vector<uint8_t>> snapshot(const std::string& folder) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const std::string& name : listing(folder)) {
        std::string path = folder + "/" + name;
        files[name] = fs::is_regular_file(path) ? read_bytes(path) : std::vector<uint8_t>{};
    }
    return files;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class Safety : public wc_test::Cli {
  protected:
    // A WAV file made by sox (repeatable), sized in frames.
    std::string wav(const std::string& name, int frames, int channels = 1, int rate = 22050) {
        wc_test::make_wav(tmp / name, frames, channels, 16, rate);
        return tmp / name;
    }
    // Builds the "previous" bank out/bank from one small file and returns its folder's files.
    std::map<std::string, std::vector<uint8_t>> previous_bank() {
        wav("old/old.wav", 300);
        Result r = wavecrate("old -o out/bank");
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(listing(out), (std::vector<std::string>{"bank.h", "bank.wvc"}));
        return snapshot(out);
    }
};

TEST_F(Safety, NoOutputReplacesASourceOrTheList) {
    struct Case {
        const char* what;
        const char* list_text; // written to list_name when set
        const char* list_name;
        const char* copy_wav_to; // a sound file under a name an output would take
        const char* args;
        const char* message;
    } cases[] = {
        {"the GameCube debug text over the list file", "a.wav\n", "d/sounds.txt", nullptr,
         "-o d/sounds.wvc d/sounds.txt -p gc -f gcadpcm",
         "\"d/sounds.txt\" is the list file of this build"},
        {"the C header over the list file", "a.wav\n", "d/sounds.h", nullptr,
         "-o d/sounds.wvc d/sounds.h", "\"d/sounds.h\" is the list file of this build"},
        {"the C header over a source", nullptr, nullptr, "d/x.wav.h", "-o d/x.wav.wvc d",
         "\"d/x.wav.h\" is a source file of this build"},
        // Found before the first bank is made, though a later bank would write it.
        {"a later bank's header over the list file in multiple mode", "a.wav\nz.wav\n", "d/z.h",
         "d/z.wav", "-m m -o d d/z.h", "\"d/z.h\" is the list file of this build"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(tmp / "d");
        wav("d/a.wav", 100);
        if (c.list_text) write_text(tmp / c.list_name, c.list_text);
        if (c.copy_wav_to) fs::copy_file(tmp / "d/a.wav", tmp / c.copy_wav_to);
        auto before = snapshot(tmp / "d");
        Result r = wavecrate(c.args);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(contains(r.err, c.message)) << r.err;
        EXPECT_EQ(snapshot(tmp / "d"), before) << "nothing written, nothing replaced";
    }
}

// The dependency file is checked with the outputs, before anything is built: it may not be a
// source, the list file or an output (through links and ".." alike), and a name make or ninja
// would misread in it is refused with the name.
TEST_F(Safety, DependencyFilesThatWouldLoseOrMisnameAFileAreRefusedFirst) {
    struct Case {
        const char* what;
        const char* args;
        const char* message;
    } cases[] = {
        {"a source", "d -o out/b --depfile d/a.wav",
         "The dependency file \"d/a.wav\" is the source file \"d/a.wav\" of this build"},
        {"a source through ..", "d -o out/b --depfile out/../d/a.wav",
         "The dependency file \"out/../d/a.wav\" is the source file \"d/a.wav\""},
        {"a source through a link", "d -o out/b --depfile out/link.d",
         "The dependency file \"out/link.d\" is the source file \"d/a.wav\""},
        {"the list file", "d/list.txt -o out/b --depfile d/list.txt",
         "The dependency file \"d/list.txt\" is the list file of this build"},
        {"the bank", "d -o out/b --depfile out/b.wvc",
         "The dependency file \"out/b.wvc\" is the output \"out/b.wvc\" of this build"},
        {"the header", "d -o out/b --depfile out/b.h",
         "The dependency file \"out/b.h\" is the output \"out/b.h\" of this build"},
        {"the debug text", "d -o out/b -p gc -f gcadpcm --depfile out/./b.txt",
         "The dependency file \"out/./b.txt\" is the output \"out/b.txt\" of this build"},
        {"a bank of multiple mode", "d -o out -m m --depfile out/a.wvc",
         "The dependency file \"out/a.wvc\" is the output \"out/a.wvc\" of this build"},
        {"a source make misreads", "d2 -o out/b --depfile out/b.d",
         "cannot name \"d2/x;y.wav\": make and ninja would misread the character \";\" in it."},
        {"an output make misreads", "d -o 'out/b*' --depfile out/b.d",
         "cannot name \"out/b*.wvc\": make and ninja would misread the character \"*\" in it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(tmp / "d");
        fs::remove_all(tmp / "d2");
        fs::remove_all(out);
        wav("d/a.wav", 100);
        wav("d2/x;y.wav", 100);
        write_text(tmp / "d/list.txt", "a.wav\n");
        fs::create_directories(out);
        fs::create_symlink("../d/a.wav", out + "/link.d");
        const auto sources = snapshot(tmp / "d");
        Result r = wavecrate(c.args);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(contains(r.err, c.message)) << r.err;
        EXPECT_EQ(snapshot(tmp / "d"), sources) << "no source replaced";
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(out))
            names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"link.d"}) << "nothing built";
    }
}

TEST_F(Safety, MultipleModeNameCollisionsKeepTheFirstFile) {
    struct Case {
        const char *first, *second, *bank;
    } cases[] = {
        {"a.b.wav", "a.c.wav", "a"},
        {"boom.wav", "boom.mp3", "boom"},
        {"doors/open.wav", "weapons/open.wav", "open"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bank);
        std::string s = "s" + std::to_string(n), o = "o" + std::to_string(n++);
        wav(s + "/" + c.first, 100);
        std::string second = tmp / (s + "/" + c.second);
        if (contains(c.second, ".mp3"))
            ASSERT_EQ(wc_test::run("ffmpeg -v quiet -bitexact -f lavfi -i "
                                   "sine=frequency=440:duration=0.05 -ar 22050 '" +
                                   second + "'"),
                      0);
        else
            wav(s + "/" + c.second, 200);
        Result r = wavecrate("-m m " + s + " -o " + o);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(listing(tmp / o), (std::vector<std::string>{std::string(c.bank) + ".h",
                                                              std::string(c.bank) + ".wvc"}));
        // Whichever file the listing gave first made the bank; the other is a warning.
        auto b = read_bytes(tmp / o + "/" + c.bank + ".wvc");
        ASSERT_GE(b.size(), 88u);
        std::string kept(reinterpret_cast<const char*>(&b[26]));
        std::string first_path = s + "/" + c.first, second_path = s + "/" + c.second;
        bool first_kept = kept == fs::path(c.first).filename().string();
        const std::string& kept_path = first_kept ? first_path : second_path;
        const std::string& left_path = first_kept ? second_path : first_path;
        if (!first_kept) {
            EXPECT_EQ(kept, fs::path(c.second).filename().string());
        }
        EXPECT_TRUE(contains(r.err, left_path + " - ERROR! - its bank \"" + o + "/" + c.bank +
                                        ".wvc\" is already made from " + kept_path +
                                        "; the file is left out"))
            << r.err;
        EXPECT_EQ(le32(b, 4), 1u);
    }
    // A file that cannot be added takes no name: the next file of that name makes the bank.
    fs::create_directories(tmp / "sx");
    write_text(tmp / "sx/x.a.wav", "not a sound");
    wav("sx/x.b.wav", 100);
    Result r = wavecrate("-m m sx -o ox");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(listing(tmp / "ox"), (std::vector<std::string>{"x.h", "x.wvc"}));
    EXPECT_FALSE(contains(r.err, "already made")) << r.err;
}

// A link planted in an output's place is replaced by the new file: the file it points to keeps
// its bytes, and a dangling one makes no file where it points.
TEST_F(Safety, LinksInTheOutputsPlacesAreReplacedNotWrittenThrough) {
    wav("src/a.wav", 300);
    fs::create_directories(out);
    write_text(tmp / "victim.txt", "precious");
    fs::create_symlink(tmp / "victim.txt", out + "/bank.wvc");
    fs::create_symlink(tmp / "victim.txt", out + "/bank.h");
    fs::create_symlink(tmp / "elsewhere.txt", out + "/bank.txt");
    Result r = wavecrate("src -o out/bank -p gc -f gcadpcm");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(read_text(tmp / "victim.txt"), "precious");
    EXPECT_FALSE(fs::exists(tmp / "elsewhere.txt"));
    for (const char* name : {"bank.wvc", "bank.h", "bank.txt"})
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out + "/" + name))) << name;
    EXPECT_EQ(read_text(out + "/bank.wvc").substr(0, 4), "WVC3");
    EXPECT_EQ(listing(out), (std::vector<std::string>{"bank.h", "bank.txt", "bank.wvc"}));
}

TEST_F(Safety, FailedRebuildLeavesThePreviousFilesAndNoTemporaries) {
    auto previous = previous_bank();
    wav("src/big.wav", 20000);
    struct Case {
        const char* what;
        std::function<void()> setup, undo;
        const char* prefix;
        const char* message;
    } cases[] = {
        // Writes past 8 kB fail as on a full disk (the size-limit signal is ignored so that
        // the write itself reports the error).
        {"file-size limit", [] {}, [] {}, "trap '' XFSZ; ulimit -f 8;",
         "Wavecrate - ERROR: Cannot write \"out/bank.wvc\""},
        // The header cannot be replaced; the bank must not be touched either.
        {"a folder in the header's place",
         [&] {
             fs::rename(out + "/bank.h", tmp / "bank.h.saved");
             fs::create_directory(out + "/bank.h");
         },
         [&] {
             fs::remove(out + "/bank.h");
             fs::rename(tmp / "bank.h.saved", out + "/bank.h");
         },
         "", "Cannot create destination c header file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setup();
        auto before = snapshot(out);
        Result r = wavecrate("src -o out/bank", c.prefix);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(contains(r.err, c.message)) << r.err;
        EXPECT_EQ(snapshot(out), before);
        c.undo();
        EXPECT_EQ(snapshot(out), previous);
    }
    if (geteuid() != 0) {
        // A read-only header (as version control leaves it) is refused, not replaced; root
        // may write any file, so this case runs only for other users.
        fs::permissions(out + "/bank.h", fs::perms::owner_read);
        Result r = wavecrate("src -o out/bank");
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(contains(r.err, "Cannot create destination c header file")) << r.err;
        fs::permissions(out + "/bank.h", fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(snapshot(out), previous);
    }
}

TEST_F(Safety, FullFileSystemLeavesThePreviousFiles) {
    // A small tmpfs in a mount namespace of its own: a real full disk (ENOSPC), seen by no
    // other process and gone when the shell ends.
    auto previous = previous_bank();
    wav("src/big.wav", 200000);
    fs::create_directories(tmp / "mnt");
    fs::create_directories(tmp / "after");
    const std::string unshare = geteuid() == 0 ? "unshare -m" : "unshare -rm";
    if (wc_test::run(unshare + " true 2>/dev/null") != 0)
        GTEST_SKIP() << "no mount namespace here: the file-size limit case stands in for it";
    std::string script =
        "set -e; mount -t tmpfs -o size=160k none mnt; cp -a out/. mnt/; "
        "set +e; env -u DISPLAY QT_QPA_PLATFORM=offscreen ZELVO_OUTPUT=null "
        "XDG_CONFIG_HOME=config XDG_CACHE_HOME=\"$PWD/cache\" timeout 300 '" DH_BUILD_DIR
        "/bin/wavecrate' src -o mnt/bank 2>stderr.txt; echo $? >rc.txt; "
        "cp -a mnt/. after/";
    write_text(tmp / "full.sh", script);
    ASSERT_EQ(wc_test::run("cd '" + tmp.path() + "' && " + unshare + " sh full.sh"), 0);
    EXPECT_EQ(read_text(tmp / "rc.txt"), "1\n");
    EXPECT_TRUE(
        contains(read_text(tmp / "stderr.txt"), "Wavecrate - ERROR: Cannot write \"mnt/bank.wvc\""))
        << read_text(tmp / "stderr.txt");
    EXPECT_EQ(snapshot(tmp / "after"), previous) << "no temporary left, nothing replaced";
}

// Starts wavecrate building folder big into dest/bank; returns its process id.
pid_t start_build(const std::string& dir, const std::string& dest) {
    pid_t pid = fork();
    if (pid == 0) {
        std::string cmd = "cd '" + dir +
                          "' && exec env -u DISPLAY QT_QPA_PLATFORM=offscreen ZELVO_OUTPUT=null "
                          "XDG_CONFIG_HOME=config XDG_CACHE_HOME=\"$PWD/cache\" '" DH_BUILD_DIR
                          "/bin/wavecrate' big -o " +
                          dest + "/bank 2>" + dest + "-stderr.txt";
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// Waits until the process has a file open in folder (its bank is under way) or has ended.
void wait_for_open_output(pid_t pid, const std::string& folder) {
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    for (;;) {
        std::error_code ec;
        fs::directory_iterator it(fds, ec);
        if (ec) return; // gone
        for (const auto& e : it) {
            std::string target = fs::read_symlink(e.path(), ec).string();
            if (!ec && target.rfind(folder + "/", 0) == 0) return;
        }
        if (waitpid(pid, nullptr, WNOHANG) != 0) return;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

TEST_F(Safety, KilledBuildNeverLeavesABankThatLooksCompleteButIsNot) {
    auto previous = previous_bank();
    for (int i = 0; i < 24; ++i)
        wav("big/s" + std::to_string(100 + i) + ".wav", 40000, 2, 44100);
    // The complete new bank, and how long its building takes once its files are open.
    fs::create_directories(tmp / "ref");
    const std::string ref = fs::canonical(tmp / "ref").string();
    pid_t pid = start_build(tmp.path(), "ref");
    ASSERT_GT(pid, 0);
    wait_for_open_output(pid, ref);
    auto start = std::chrono::steady_clock::now();
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto complete = snapshot(tmp / "ref");
    const std::string out_dir = fs::canonical(out).string();

    // Kills at random points of the build, each with a fixed seed; the last ones around its end,
    // where the data goes into the bank and the outputs take their names.
    int old_kept = 0, new_written = 0;
    for (unsigned seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const double delay =
            seed <= 16
                ? std::uniform_real_distribution<double>(0.0, seconds)(random)
                : std::uniform_real_distribution<double>(0.8 * seconds, 1.2 * seconds)(random);
        pid = start_build(tmp.path(), "out");
        ASSERT_GT(pid, 0);
        wait_for_open_output(pid, out_dir);
        std::this_thread::sleep_for(std::chrono::duration<double>(delay));
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);

        // Each output is the previous one or the complete new one. A kill in the instant
        // between naming a finished output and renaming it may leave that complete file under
        // its hidden temporary name; besides it only the set's lock file may be there (the next
        // build takes it).
        auto now = snapshot(out);
        for (auto it = now.begin(); it != now.end();) {
            if (it->first[0] != '.') {
                ++it;
                continue;
            }
            if (it->first == ".bank.wvc.lock") {
                it = now.erase(it);
                continue;
            }
            bool finished =
                it->second == complete.at("bank.wvc") || it->second == complete.at("bank.h");
            EXPECT_TRUE(finished) << "an unfinished temporary was left: " << it->first;
            fs::remove(out + "/" + it->first);
            it = now.erase(it);
        }
        for (const auto& [name, bytes] : now) {
            ASSERT_TRUE(previous.count(name)) << "left behind: " << name;
            bool old = bytes == previous.at(name), fresh = bytes == complete.at(name);
            EXPECT_TRUE(old || fresh) << name << " is neither the previous nor the new file";
            if (name == "bank.wvc") (old ? old_kept : new_written) += 1;
        }
        EXPECT_EQ(now.size(), 2u);
        // Back to the previous files for the next kill.
        for (const auto& [name, bytes] : previous) {
            std::ofstream f(out + "/" + name, std::ios::binary | std::ios::trunc);
            f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
    }
    RecordProperty("previous_bank_kept", old_kept);
    RecordProperty("new_bank_written", new_written);
}

TEST_F(Safety, FloatSourcesDecodeLikeFfmpeg) {
    struct Case {
        const char *name, *encoding;
    } cases[] = {{"f32.wav", "-e floating-point -b 32"},
                 {"f64.wav", "-e floating-point -b 64"},
                 // Floating-point AIFF is the AIFF-C form.
                 {"f32.aiff", "-e floating-point -b 32 -t aifc"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(src);
        fs::create_directories(src);
        ASSERT_EQ(wc_test::run("sox -R -r 22050 -c 1 -n " + std::string(c.encoding) + " '" + src +
                               "/" + c.name + "' synth 1000s sine 440 vol 0.8"),
                  0);
        Result r = wavecrate("src -o out/f");
        ASSERT_EQ(r.code, 0) << r.err;
        auto b = read_bytes(out + "/f.wvc");
        ASSERT_EQ(b.size(), 24u + 64 + 2000);
        ASSERT_EQ(wc_test::run("ffmpeg -v quiet -y -i '" + src + "/" + c.name +
                               "' -f s16le -c:a pcm_s16le '" + tmp / "ff.raw" + "'"),
                  0);
        EXPECT_EQ(std::vector<uint8_t>(b.begin() + 88, b.end()), read_bytes(tmp / "ff.raw"));
    }
}

TEST_F(Safety, HeadersCompileAndDefinesGiveTheIndexInTheBank) {
    // Single mode over a list with a missing file, and an interleaved bank of mono and stereo
    // files with a missing one: each value is the sample's index (or first channel).
    wav("lib/a.wav", 50);
    wav("lib/c.wav", 60);
    wav("lib/m1.wav", 40);
    wav("lib/s2.wav", 40, 2);
    wav("lib/m3.wav", 40);
    write_text(tmp / "lib/single.lst", "a.wav\nb-missing.wav\nc.wav\n");
    write_text(tmp / "lib/inter.lst", "m1.wav\nmissing.wav\ns2.wav\nm3.wav\n");
    // Bank names that are not identifiers, and two samples whose names make one #define.
    wav("hits/hit-1.wav", 30);
    wav("hits/hit_1.wav", 30);
    struct Build {
        const char* args;
        const char* header;
    } builds[] = {{"lib/single.lst -o out/level-1.wvc", "level-1.h"},
                  {"lib/inter.lst -m i -o 'out/sfx(1).wvc'", "sfx(1).h"},
                  {"hits -o 'out/my hits.wvc'", "my hits.h"}};
    for (const Build& b : builds) {
        Result r = wavecrate(b.args);
        ASSERT_EQ(r.code, 0) << b.args << "\n" << r.err;
    }
    auto inter = read_bytes(out + "/sfx(1).wvc");
    EXPECT_EQ(le16(inter, 24 + 62), 4) << "the missing file takes no channel";
    EXPECT_EQ(le32(inter, 12), 40u * 4 * 2);
    EXPECT_EQ(le32(read_bytes(out + "/level-1.wvc"), 4), 2u);

    // All three headers in one translation unit: the guards must not hide one another.
    write_text(tmp / "check.c", "#include \"level-1.h\"\n#include \"sfx(1).h\"\n"
                                "#include \"my hits.h\"\n"
                                "_Static_assert(A == 0 && C == 1, \"single\");\n"
                                "_Static_assert(M1 == 0 && S2 == 1 && M3 == 3, \"channels\");\n"
                                "_Static_assert(HIT_1 + HIT_1_2 == 1, \"distinct names\");\n"
                                "int main(void) { return 0; }\n");
    std::string cc = "cc -std=c11 -Wall -Wextra -Werror -I '" + out + "' '" + tmp / "check.c" +
                     "' -o '" + tmp / "check" + "' 2>'" + tmp / "cc.txt" + "'";
    EXPECT_EQ(wc_test::run(cc), 0) << read_text(tmp / "cc.txt") << read_text(out + "/level-1.h")
                                   << read_text(out + "/sfx(1).h") << read_text(out + "/my hits.h");
    EXPECT_TRUE(contains(read_text(out + "/level-1.h"), "#ifndef _LEVEL_1_H\n"));
    EXPECT_TRUE(contains(read_text(out + "/sfx(1).h"), "#ifndef _SFX_1__H\n"));
}

// A GameCube build killed at each point from just before its first rename to just after its
// last: the folder holds the whole previous set, the whole new set, or a pair that wvctool
// verify refuses; the next build writes the new set and leaves nothing else.
TEST_F(Safety, AKillBetweenTheRenamesLeavesNoSetThatPassesForWhole) {
    wav("old/a.wav", 300);
    wav("src/a.wav", 500);
    wav("src/b.wav", 200);
    const std::string args = "src -o out/bank -p gc -f gcadpcm";
    ASSERT_EQ(wavecrate(args).code, 0);
    const auto fresh = snapshot(out);
    ASSERT_EQ(fresh.size(), 3u) << "bank, header and debug text";
    auto verify = [&] {
        return wc_test::run("'" DH_BUILD_DIR "/bin/wvctool' verify '" + out + "/bank.wvc' '" + out +
                            "/bank.h' >/dev/null");
    };
    // Renames: header, debug text, bank. The build is killed as it enters one of them, or once
    // the last is made, by a preloaded stand-in for rename (the program has no hook for it).
    const struct {
        const char* kill;
        const char* left;
    } cases[] = {{"WAVECRATE_KILL_BEFORE_RENAME=1", "old"},
                 {"WAVECRATE_KILL_BEFORE_RENAME=2", "refused"},
                 {"WAVECRATE_KILL_BEFORE_RENAME=3", "refused"},
                 {"WAVECRATE_KILL_AFTER_RENAME=3", "new"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kill);
        fs::remove_all(out);
        fs::create_directories(out);
        ASSERT_EQ(wavecrate("old -o out/bank -p gc -f gcadpcm").code, 0);
        const auto previous = snapshot(out);
        // A sanitizer build lets the stand-in be preloaded ahead of its runtime.
        const Result killed =
            wavecrate(args, "",
                      "LD_PRELOAD='" WC_KILL_AT_RENAME "' WAVECRATE_KILL_TARGETS=out/bank. " +
                          std::string(c.kill) +
                          " ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:verify_asan_link_order=0\"");
        EXPECT_EQ(killed.code, 128 + SIGKILL) << killed.err;
        auto now = snapshot(out);
        for (auto it = now.begin(); it != now.end();)
            it = it->first[0] == '.' ? now.erase(it) : std::next(it);
        const std::string left = now == previous ? "old"
                                 : now == fresh  ? "new"
                                 : verify() != 0 ? "refused"
                                                 : "a mixed set that passes verify";
        EXPECT_EQ(left, c.left);
        ASSERT_EQ(wavecrate(args).code, 0);
        EXPECT_EQ(snapshot(out), fresh) << "the next build repairs the set, no temporary left";
        EXPECT_EQ(verify(), 0);
    }
}

TEST_F(Safety, VagLoopEndsWithinTheSampleLength) {
    wav("src/odd.wav", 100); // not a multiple of 28: 84 frames are kept
    Result r = wavecrate("src -o out/v -p ps2 -f vag");
    ASSERT_EQ(r.code, 0) << r.err;
    auto b = read_bytes(out + "/v.wvc");
    EXPECT_EQ(le32(b, 24 + 32), 84u);
    EXPECT_EQ(le32(b, 24 + 44), 84u) << "loop_end";
    EXPECT_LE(le32(b, 24 + 40), le32(b, 24 + 44)) << "loop_start";
}

TEST_F(Safety, BuildsThatCannotBeRightAreRefusedAndKeepThePreviousBank) {
    auto previous = previous_bank();
    wav("src/a.wav", 100);
    write_text(tmp / "missing.lst", "gone1.wav\ngone2.wav\n");
    // 1424 mono channels need a 64 + 46 x 1424 byte header: more than its 16-bit size field.
    wav("many/c0000.wav", 56);
    for (int i = 1; i < 1424; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "many/c%04d.wav", i);
        fs::create_hard_link(tmp / "many/c0000.wav", tmp / name);
    }
    struct Case {
        const char* args;
        int code;
        const char* message;
    } cases[] = {
        {"src -o out/bank -p xbox -f xadpcm", 2,
         "The platform \"Xbox\" is not available: the environment variable XDK is not set"},
        {"missing.lst -o out/bank", 1, "No file could be added to \"out/bank.wvc\""},
        {"many -o out/bank -p gc -f gcadpcm -m i", 1,
         "An interleaved GameCube bank holds at most 1423 channels; these files have 1424"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Result r = wavecrate(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_TRUE(contains(r.err, c.message)) << r.err;
        EXPECT_EQ(snapshot(out), previous);
    }
}

// Files a bank cannot hold as they are: a later file of another rate or channel count behind a
// small header, a loop in the tail the VAG encoder drops. Each is said in a warning, the build
// goes on, and what it writes is right (wvctool verify passes it).
TEST_F(Safety, WhatABankCannotHoldIsSaid) {
    auto looped = [&](const std::string& name, uint32_t frames, WavLoop loop) {
        std::vector<int16_t> values(frames);
        for (uint32_t i = 0; i < frames; ++i)
            values[i] = int16_t((i * 37) % 2000 - 1000);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(wav_file_bytes(values, 1, 22050, loop, bytes));
        write_text(tmp / name, std::string(bytes.begin(), bytes.end()));
    };
    wav("small/a.wav", 3000);
    wav("small/b-8k.wav", 3000, 1, 8000);
    wav("small/c-stereo.wav", 3000, 2);
    looped("small/d-loop.wav", 3000, {100, 2000});
    wav("small/e.wav", 1000);
    looped("vag/tail.wav", 5000, {4990, 5000});
    looped("vag/part.wav", 5000, {4000, 4999});
    struct Case {
        const char *folder, *args;
        bool small;
        std::vector<std::string> warnings;
        uint32_t samples;
    } cases[] = {
        {"small",
         "-p cross -f pcm",
         true,
         {"b-8k.wav - ERROR! - a small sample header cannot hold its rate (8000 Hz; the first "
          "file's is 22050 Hz)",
          "c-stereo.wav - ERROR! - cannot mix stereo and mono files in an WVC file",
          "c-stereo.wav - ERROR! - a small sample header cannot hold its channels (2; the first "
          "file has 1)",
          "d-loop.wav - ERROR! - a small sample header cannot hold its loop (100-2000; the first "
          "file's is none)"},
         2},
        {"vag",
         "-p ps2 -f vag",
         false,
         {"part.wav - WARNING - its loop 4000-4999 reaches past the 4984 frames the encoder "
          "keeps: the bank holds the loop 4000-4984",
          "tail.wav - WARNING - its loop 4990-5000 reaches past the 4984 frames the encoder "
          "keeps: the bank holds no loop for it (4984-4984)"},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        if (c.small)
            write_text(tmp / "config/Zelvo Sample Bank Builder/wavecrate.conf",
                       "[Settings]\nbasicheaders=1\n");
        const Result r = wavecrate(std::string(c.folder) + " -o out/" + c.folder + " " + c.args);
        fs::remove_all(tmp / "config");
        EXPECT_EQ(r.code, 0) << r.err;
        for (const std::string& w : c.warnings)
            EXPECT_TRUE(contains(r.err, w)) << w << "\n" << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), c.warnings.size() + 1) << r.err;
        const auto b = read_bytes(out + "/" + c.folder + ".wvc");
        EXPECT_EQ(le32(b, 4), c.samples);
        EXPECT_EQ(wc_test::run("'" DH_BUILD_DIR "/bin/wvctool' verify '" + out + "/" + c.folder +
                               ".wvc' '" + out + "/" + c.folder + ".h'"),
                  0);
    }
}

// A destination that names no bank gives no hidden ".wvc": a folder given as the single bank's
// name is refused; in multiple mode a source whose name gives no bank name is left out, said.
TEST_F(Safety, DestinationsThatNameNoBankAreSaid) {
    wav("src/a.wav", 100);
    Result r = wavecrate("src -o out/");
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(contains(r.err, "it names a folder, not a bank")) << r.err;
    EXPECT_EQ(listing(out), std::vector<std::string>{});
    wav("src/.x.wav", 100);
    r = wavecrate("-m m src -o out/m");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(contains(r.err, ".x.wav - ERROR! - its name gives no bank name")) << r.err;
    EXPECT_EQ(listing(out + "/m"), (std::vector<std::string>{"a.h", "a.wvc"}));
}

TEST_F(Safety, UnreadableFilesSayWhatIsWrong) {
    wav("src/a-good.wav", 100);
    write_text(src + "/b-empty.wav", "");
    write_text(src + "/c-garbage.wav", "RIFF but nothing of a sound file follows");
    wav("src/d-short.wav", 27);
    // A header that claims 2,000,000,000 frames a second.
    auto rate = read_bytes(wav("src/e-rate.wav", 100));
    for (int i = 0; i < 4; ++i)
        rate[size_t(24 + i)] = uint8_t(2000000000u >> (8 * i));
    std::ofstream(src + "/e-rate.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(rate.data()), std::streamsize(rate.size()));
    // A whole WAV header whose data chunk holds nothing.
    auto zero = read_bytes(wav("src/g-zero.wav", 100));
    zero.resize(44);
    for (int i = 0; i < 4; ++i)
        zero[size_t(40 + i)] = 0, zero[size_t(4 + i)] = uint8_t(36u >> (8 * i));
    std::ofstream(src + "/g-zero.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(zero.data()), std::streamsize(zero.size()));
    write_text(tmp / "set.lst", tmp / "src" +
                                    "\na-good.wav\nb-empty.wav\nc-garbage.wav\nd-short.wav\n"
                                    "e-rate.wav\nf-missing.wav\ng-zero.wav\n");
    Result r = wavecrate("set.lst -o out/bank -p ps2 -f vag");
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string dir = tmp.path() + "/src/";
    EXPECT_EQ(r.err, "Warnings during sound compilation:\n"
                     "  " +
                         dir +
                         "b-empty.wav - ERROR! - file is empty\n"
                         "  " +
                         dir +
                         "c-garbage.wav - ERROR! - not a sound file, or its encoding "
                         "cannot be decoded\n"
                         "  " +
                         dir +
                         "d-short.wav - ERROR!  File is less than 28 samples long! "
                         "(length was 27 samples)\n"
                         "  " +
                         dir +
                         "e-rate.wav - ERROR! - the sound data is damaged or its "
                         "values are out of range\n"
                         "  " +
                         dir + "f-missing.wav - file not found\n" + "  " + dir +
                         "g-zero.wav - ERROR! - holds no sound (0 frames)\n");
    auto b = read_bytes(out + "/bank.wvc");
    EXPECT_EQ(le32(b, 4), 1u);
    EXPECT_EQ(le32(b, 24 + 52), 22050u);
}

// Ctrl+C or SIGTERM during a build: the first finishes the open bank with what was encoded, says
// so and exits 1; a second ends the program at once, by that signal, and leaves every output the
// previous one or the complete new one. The build is stopped while its bank is open, the signals
// queued, and then let go, so each arrives in the middle of the build whatever the machine's pace.
TEST_F(Safety, SignalsCancelTheBuildAndASecondEndsItAtOnce) {
    auto previous = previous_bank();
    for (int i = 0; i < 24; ++i)
        wav("big/s" + std::to_string(100 + i) + ".wav", 40000, 2, 44100);
    fs::create_directories(tmp / "ref");
    ASSERT_EQ(wavecrate("big -o ref/bank").code, 0);
    const auto complete = snapshot(tmp / "ref");
    const std::string out_dir = fs::canonical(out).string();
    const struct {
        std::vector<int> signals;
    } cases[] = {{{SIGTERM}}, {{SIGINT}}, {{SIGINT, SIGTERM}}};
    for (const auto& c : cases) {
        SCOPED_TRACE("signals: " + std::to_string(c.signals.size()) + ", first " +
                     std::to_string(c.signals[0]));
        pid_t pid = start_build(tmp.path(), "out");
        ASSERT_GT(pid, 0);
        wait_for_open_output(pid, out_dir);
        int status = 0;
        ASSERT_EQ(kill(pid, SIGSTOP), 0);
        ASSERT_EQ(waitpid(pid, &status, WUNTRACED), pid);
        ASSERT_TRUE(WIFSTOPPED(status)) << "the build ended before it could be stopped";
        for (int s : c.signals)
            kill(pid, s);
        kill(pid, SIGCONT);
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        auto now = snapshot(out);
        if (c.signals.size() == 1) {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 1);
            EXPECT_EQ(wc_test::run("'" DH_BUILD_DIR "/bin/wvctool' verify '" + out +
                                   "/bank.wvc' '" + out + "/bank.h' >/dev/null"),
                      0);
            const uint32_t samples = le32(read_bytes(out + "/bank.wvc"), 4);
            EXPECT_LE(samples, 24u);
            EXPECT_EQ(listing(out), (std::vector<std::string>{"bank.h", "bank.wvc"}));
            EXPECT_TRUE(contains(read_text(tmp / "out-stderr.txt"), "wavecrate: build cancelled"))
                << read_text(tmp / "out-stderr.txt");
        } else {
            ASSERT_TRUE(WIFSIGNALED(status)) << "a second signal must end the program";
            EXPECT_TRUE(WTERMSIG(status) == SIGINT || WTERMSIG(status) == SIGTERM);
            for (const auto& [name, bytes] : now) {
                // A temporary with no name is gone with the process; a named one is complete.
                // The set's lock file may stay (the next build takes it).
                if (name == ".bank.wvc.lock") continue;
                if (name[0] == '.') {
                    EXPECT_TRUE(bytes == complete.at("bank.wvc") || bytes == complete.at("bank.h"))
                        << "an unfinished temporary was left: " << name;
                    continue;
                }
                ASSERT_TRUE(previous.count(name)) << "left behind: " << name;
                EXPECT_TRUE(bytes == previous.at(name) || bytes == complete.at(name)) << name;
            }
        }
        // Back to the previous files for the next case.
        fs::remove_all(out);
        fs::create_directories(out);
        for (const auto& [name, bytes] : previous)
            write_text(out + "/" + name, std::string(bytes.begin(), bytes.end()));
    }
}

// A named pipe, a device or a folder where a source is expected is refused with what it is, and
// the build goes on, for every format and worker count (a blocking open once held the build, and
// SIGTERM with it, for good). The conversion cache is on, so its digests are taken too.
TEST_F(Safety, PipesAndDevicesAmongTheSourcesAreRefusedAndTheBuildGoesOn) {
    wav("src/a.wav", 300);
    ASSERT_EQ(::mkfifo((src + "/b-pipe.wav").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", src + "/c-device.wav");
    wav("src/d.wav", 300);
    const std::string dir = "src/";
    // An interleaved bank holds one sample of all the files' channels.
    const struct {
        const char* args;
        uint32_t samples;
    } cases[] = {{"-p ps2 -f vag -j 1", 2},
                 {"-p ps2 -f vag -j 2", 2},
                 {"-p cross -f source", 2},
                 {"-p xbox -f xadpcm -m i -j 2", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        fs::remove_all(out);
        fs::create_directories(out);
        Result r = wavecrate("src -o out/bank " + std::string(c.args), "", "XDK=1");
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_TRUE(contains(r.err, dir + "b-pipe.wav - ERROR! - cannot be read: a named pipe, "
                                          "not a regular file\n"))
            << r.err;
        EXPECT_TRUE(contains(r.err, dir + "c-device.wav - ERROR! - cannot be read: a character "
                                          "device, not a regular file\n"))
            << r.err;
        EXPECT_EQ(le32(read_bytes(out + "/bank.wvc"), 4), c.samples) << "from a.wav and d.wav";
    }
}

TEST_F(Safety, PathsWithSpacesAndTheMemoryBudget) {
    wav("my src/a b.wav", 600000, 2); // 2.4 MB of PCM: over the PlayStation 2 budget of 2 MB
    wav("my src/c.wav", 100000, 2);   // and the bank's size is said, not where it crossed
    Result r = wavecrate("'my src' -o 'out/my bank' -p ps2 -f pcm");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "Wavecrate - WARNING: the bank's sample data (2800000 bytes) is over the "
                     "platform's memory budget (2097152 bytes)\n");
    EXPECT_EQ(read_bytes(out + "/my bank.wvc").size(), 24u + 2 * 64 + 2800000);
    EXPECT_TRUE(contains(read_text(out + "/my bank.h"), "#ifndef _MY_BANK_H\n"));
    EXPECT_TRUE(contains(read_text(out + "/my bank.h"), "\n#define A_B            0\n"));
}

TEST_F(Safety, HiddenRunsNeverWaitForAPerson) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs the X display of scripts/with-xvfb.sh";
    wav("src/a.wav", 100);
    write_text(src + "/broken.wav", "no sound");
    struct Case {
        const char* args;
        int code;
        const char* message;
    } cases[] = {
        {"-h src -o out/h", 0, "Warnings during sound compilation:\n  src/broken.wav - ERROR! - "},
        {"-h -p nowhere src -o out/h", 2, "Wavecrate - ERROR: Bad command line:\t-h -p nowhere"},
        {"-h empty-folder -o out/h", 2, "Reason:\t\tInvalid source directory"},
        {"-h -p xbox src -o out/h", 2, "XDK is not set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Result r = wavecrate(c.args, "", "", true);
        EXPECT_EQ(r.code, c.code) << "124 is a run that waited";
        EXPECT_TRUE(contains(r.err, c.message)) << r.err;
    }
}

} // namespace
