// SPDX-License-Identifier: MIT
// One table of situations a report can be saved into, each run against both
// writers as real processes: the window's Save (save_through_window) and
// quimbrell-calc --report --force. Both must end the same way and leave the
// same files: an existing file keeps its bytes whenever the save fails,
// nothing blocks, no temporary file is left, the report has 24 lines.
#include "child_process.h"
#include "expected_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace save_tests {
namespace {

namespace fs = std::filesystem;

// Each case runs once per writer, as a separate process.
enum class Writer { Window, Command_line };
// Turned into the expected message, exit status and stderr text in the test body.
enum class Outcome { Written, Create_failed, Write_failed };

const std::string old_text = "an earlier report, which must survive every failed save\r\n";
// 251 letters plus ".txt" make 255 bytes.
const std::string long_name = std::string(251, 'r') + ".txt";  // 255 bytes, the longest name ext4 takes

std::string Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// chmod runs after writing because the creation mode is subject to the umask. chmod also sets bits
// such as 07640 exactly.
void Put(const std::string& path, const std::string& bytes, mode_t mode = 0644) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
}

// lstat, so a symbolic link reports itself rather than its target. A missing path gives 0.
mode_t Mode(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

// Every entry under the folder, hidden ones and those in subfolders
// included, as relative paths, sorted.
std::vector<std::string> Listing(const std::string& folder) {
    // Unreadable subfolders are skipped, not reported as errors. Sorting makes listings comparable
    // with ==.
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied))
        names.push_back(entry.path().lexically_relative(folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

// A folder for one case, open to the unprivileged user.
class Scene {
public:
    // mkdtemp replaces XXXXXX in place and creates the folder with mode 0700. The chmod to 0755
    // lets an unprivileged child reach into it.
    Scene() {
        std::string pattern = "/tmp/quimbrell-writer-XXXXXX";
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        folder = pattern;
        chmod(folder.c_str(), 0755);
    }
    // Order matters: the FIFO reader is closed, then the mount is detached lazily, then every
    // entry is reopened to 0755 so remove_all can enter folders made read-only.
    ~Scene() {
        if (reader >= 0) close(reader);
        if (mounted) std::system(("umount -l '" + folder + "/fs'").c_str());
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(folder, ignored))
            chmod(entry.path().c_str(), 0755);  // read-only folders among them
        fs::remove_all(folder, ignored);
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // s / "name" joins a name onto the case folder; "a/b" names are taken as given.
    std::string operator/(const std::string& name) const { return folder + "/" + name; }

    // A small ext2 file system at fs/ (1 KiB blocks, nothing reserved for root).
    void Mount_small_filesystem() {
        // A 256 KiB image holds 256 blocks of 1 KiB. It is formatted with no blocks reserved and
        // loop-mounted at fs/; without root or loop devices, the assert fails.
        const std::string image = *this / "image";
        std::ofstream(image).close();
        ASSERT_EQ(truncate(image.c_str(), 256 * 1024), 0);
        ASSERT_EQ(mkdir((*this / "fs").c_str(), 0755), 0);
        ASSERT_EQ(Run_child("mkfs.ext2", {"-q", "-F", "-b", "1024", "-m", "0", image}).status, 0);
        const auto mount = Run_child("mount", {"-o", "loop", image, *this / "fs"});
        ASSERT_EQ(mount.status, 0) << "a loop-mounted file system is needed here: " << mount.err;
        mounted = true;
    }
    // Takes every free block.
    void Fill_filesystem() {
        // Writes whole 1 KiB blocks until a write fails, then single bytes, so no partial block
        // stays free.
        const std::string filler = *this / "fs/filler";
        const int fd = open(filler.c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        const std::string block(1024, 'f');
        while (write(fd, block.data(), block.size()) > 0) {
        }
        while (write(fd, block.data(), 1) > 0) {
        }
        close(fd);
    }
    // An unprivileged user's own file with the old text.
    void Put_own_file(const std::string& name, mode_t mode = 0644) {
        Put(*this / name, old_text, mode);
        // The file is given to uid and gid 65534, the owner the unprivileged cases write as.
        ASSERT_EQ(chown((*this / name).c_str(), 65534, 65534), 0);
    }

    // Set by the constructor; every other path is built from it.
    std::string folder;
    // Set by each case's prepare function and passed to the writer.
    std::string path;  // where the report is saved
    int reader = -1;   // the read end of a FIFO, where a case holds one
    bool mounted = false;
};

// ---- the cases

struct Writer_case {
    const char* name;
    // Runs before the child starts and must set Scene::path.
    std::function<void(Scene&)> prepare;  // lays out the folder and sets the path
    Outcome outcome;
    // What must be on disk afterwards; `report` is the expected file.
    std::function<void(const Scene&, const std::string& report)> check;
    // Passed on to Child. The test body may add a tracer to its copy.
    Child_conditions conditions = {};
    bool full_filesystem = false;
    // 0 means the child runs to its end undisturbed.
    int signal = 0;                     // sent while the report is being made durable
    bool without_unnamed_files = false;  // the folder's file system refuses O_TMPFILE
    Texts inputs = One_link_inputs();
    Texts shown_inputs = One_link_inputs();  // as the report must show them
    // When false, the command-line writer is expected to exit with 1 even though the file is
    // written.
    bool calculates = true;                  // false: the texts end in a message, results "0"
};

// Lets gtest print a case by its name in failure output.
void PrintTo(const Writer_case& c, std::ostream* os) { *os << c.name; }

// Each helper returns conditions with exactly one setting changed from the defaults.
Child_conditions Unprivileged() {
    Child_conditions conditions;
    conditions.unprivileged = true;
    return conditions;
}
Child_conditions With_umask(mode_t mask) {
    Child_conditions conditions;
    conditions.umask = mask;
    return conditions;
}
Child_conditions Size_limit(rlim_t bytes) {
    Child_conditions conditions;
    conditions.file_size_limit = bytes;
    return conditions;
}

// Checks shared by many cases.
auto Only_the_report(const char* name, mode_t mode) {
    // The listing must hold only this name. The mode includes S_IFREG, so a link or a setuid bit
    // left at the name fails.
    return [name, mode](const Scene& s, const std::string& report) {
        EXPECT_EQ(Listing(s.folder), std::vector<std::string>{name});
        EXPECT_EQ(Read(s / name), report);
        EXPECT_EQ(Mode(s / name), S_IFREG | mode);
    };
}
// For failed saves: the listing is exactly as given and the named file still holds old_text.
auto Old_file_kept(std::vector<std::string> listing, const char* name) {
    return [listing, name](const Scene& s, const std::string&) {
        EXPECT_EQ(Listing(s.folder), listing);
        EXPECT_EQ(Read(s / name), old_text);
    };
}
auto Nothing_left() {
    return [](const Scene& s, const std::string&) { EXPECT_EQ(Listing(s.folder), std::vector<std::string>{}); };
}
void Report_txt(Scene& s) { s.path = s / "report.txt"; }
// An existing report.txt holding old_text, mode 0644, chosen as the save path.
void Existing_report_txt(Scene& s) {
    Put(s / "report.txt", old_text);
    s.path = s / "report.txt";
}

// A second name of the old file keeps the old text: the report is a new
// file put in place, never the old one rewritten.
void Existing_report_txt_with_a_second_name(Scene& s) {
    Existing_report_txt(s);
    ASSERT_EQ(link((s / "report.txt").c_str(), (s / "other name.txt").c_str()), 0);
}
// After a write through one name, the other name still shows the old text, so the old inode was
// never written to.
void Second_name_keeps_the_old_text(const Scene& s, const std::string& report) {
    EXPECT_EQ(Listing(s.folder), (std::vector<std::string>{"other name.txt", "report.txt"}));
    EXPECT_EQ(Read(s / "report.txt"), report);
    EXPECT_EQ(Read(s / "other name.txt"), old_text);
}

std::vector<Writer_case> Cases() {
    std::vector<Writer_case> cases = {
        {"new_file_under_umask_022", Report_txt, Outcome::Written, Only_the_report("report.txt", 0644)},
        {"new_file_under_umask_027", Report_txt, Outcome::Written, Only_the_report("report.txt", 0640),
         With_umask(027)},
        {"hard_link_keeps_the_old_text",
         Existing_report_txt_with_a_second_name, Outcome::Written, Second_name_keeps_the_old_text},
        {"replaced_file_keeps_permissions_without_setuid_setgid_sticky",
         [](Scene& s) {
             // 07640 carries the setuid, setgid and sticky bits; the replaced file must keep only
             // 0640.
             Put(s / "report.txt", old_text, 07640);
             s.path = s / "report.txt";
         },
         Outcome::Written, Only_the_report("report.txt", 0640)},
        {"link_is_followed_and_stays",
         [](Scene& s) {
             Put(s / "target.txt", old_text);
             // A relative target, resolved against the link's own folder.
             ASSERT_EQ(symlink("target.txt", (s / "link.txt").c_str()), 0);
             s.path = s / "link.txt";
         },
         Outcome::Written,
         [](const Scene& s, const std::string& report) {
             EXPECT_EQ(Listing(s.folder), (std::vector<std::string>{"link.txt", "target.txt"}));
             EXPECT_TRUE(S_ISLNK(Mode(s / "link.txt")));
             EXPECT_EQ(Read(s / "target.txt"), report);
         }},
        {"dangling_link_creates_its_target",
         [](Scene& s) {
             // The link points into an existing folder at a file that does not exist yet. The
             // report must be created there with mode 0644.
             ASSERT_EQ(mkdir((s / "targets").c_str(), 0755), 0);
             ASSERT_EQ(symlink("targets/missing.txt", (s / "link.txt").c_str()), 0);
             s.path = s / "link.txt";
         },
         Outcome::Written,
         [](const Scene& s, const std::string& report) {
             EXPECT_EQ(Listing(s.folder),
                       (std::vector<std::string>{"link.txt", "targets", "targets/missing.txt"}));
             EXPECT_TRUE(S_ISLNK(Mode(s / "link.txt")));
             EXPECT_EQ(Read(s / "targets/missing.txt"), report);
             EXPECT_EQ(Mode(s / "targets/missing.txt"), S_IFREG | 0644);
         }},
        {"long_name_new", [](Scene& s) { s.path = s / long_name; }, Outcome::Written,
         [](const Scene& s, const std::string& report) {
             EXPECT_EQ(Listing(s.folder), std::vector<std::string>{long_name});
             EXPECT_EQ(Read(s / long_name), report);
         }},
        {"long_name_replaced",
         [](Scene& s) {
             Put(s / long_name, old_text);
             s.path = s / long_name;
         },
         Outcome::Written,
         [](const Scene& s, const std::string& report) {
             EXPECT_EQ(Listing(s.folder), std::vector<std::string>{long_name});
             EXPECT_EQ(Read(s / long_name), report);
         }},
        {"fifo_without_reader_never_waits",
         [](Scene& s) {
             // With no reader, opening the FIFO to write would block; the writer must fail to
             // create instead.
             ASSERT_EQ(mkfifo((s / "pipe").c_str(), 0644), 0);
             s.path = s / "pipe";
         },
         Outcome::Create_failed,
         [](const Scene& s, const std::string&) {
             EXPECT_EQ(Listing(s.folder), std::vector<std::string>{"pipe"});
             EXPECT_TRUE(S_ISFIFO(Mode(s / "pipe")));
         }},
        {"fifo_with_reader_gets_the_report",
         [](Scene& s) {
             ASSERT_EQ(mkfifo((s / "pipe").c_str(), 0644), 0);
             // O_NONBLOCK lets the read end open without a writer present. The descriptor is kept
             // in the scene and closed by its destructor.
             s.reader = open((s / "pipe").c_str(), O_RDONLY | O_NONBLOCK);
             ASSERT_GE(s.reader, 0);
             s.path = s / "pipe";
         },
         Outcome::Written,
         [](const Scene& s, const std::string& report) {
             // A single read of up to 4096 bytes; a failed read yields an empty string.
             std::string got(4096, '\0');
             const ssize_t n = read(s.reader, got.data(), got.size());
             got.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
             EXPECT_EQ(got, report);
             EXPECT_EQ(Listing(s.folder), std::vector<std::string>{"pipe"});
         }},
        {"full_device", [](Scene& s) { s.path = "/dev/full"; }, Outcome::Write_failed,
         [](const Scene& s, const std::string&) {
             // /dev/full must still be a character device, and the case folder must stay empty.
             EXPECT_TRUE(S_ISCHR(Mode("/dev/full")));
             EXPECT_EQ(Listing(s.folder), std::vector<std::string>{});
         }},
        {"folder_at_the_path",
         [](Scene& s) {
             ASSERT_EQ(mkdir((s / "folder").c_str(), 0755), 0);
             s.path = s / "folder";
         },
         Outcome::Create_failed,
         [](const Scene& s, const std::string&) {
             EXPECT_EQ(Listing(s.folder), std::vector<std::string>{"folder"});
         }},
        // A file size limit stands in for a medium that fills up half way.
        {"failed_write_keeps_the_old_file", Existing_report_txt, Outcome::Write_failed,
         Old_file_kept({"report.txt"}, "report.txt"), Size_limit(512)},
        {"failed_write_leaves_no_new_file", Report_txt, Outcome::Write_failed, Nothing_left(), Size_limit(512)},
        // An unprivileged user's own file in a folder where they may create
        // nothing: rewritten in place, as a plain overwrite would.
        {"read_only_folder_own_file",
         [](Scene& s) {
             // The file is put in place before the folder is locked to 0555. After that, only the
             // existing name can be written.
             ASSERT_EQ(mkdir((s / "locked").c_str(), 0755), 0);
             s.Put_own_file("locked/own.txt");
             ASSERT_EQ(chmod((s / "locked").c_str(), 0555), 0);
             s.path = s / "locked/own.txt";
         },
         Outcome::Written,
         [](const Scene& s, const std::string& report) {
             EXPECT_EQ(Listing(s.folder), (std::vector<std::string>{"locked", "locked/own.txt"}));
             EXPECT_EQ(Read(s / "locked/own.txt"), report);
         },
         Unprivileged()},
        {"read_only_folder_new_name",
         [](Scene& s) {
             ASSERT_EQ(mkdir((s / "locked").c_str(), 0755), 0);
             s.Put_own_file("locked/own.txt");
             ASSERT_EQ(chmod((s / "locked").c_str(), 0555), 0);
             s.path = s / "locked/new.txt";
         },
         Outcome::Create_failed, Old_file_kept({"locked", "locked/own.txt"}, "locked/own.txt"), Unprivileged()},
        // No room on the medium and no temporary file possible: the old
        // bytes must stay (they were once lost: the file was emptied).
        {"read_only_folder_on_full_filesystem",
         [](Scene& s) {
             // Lies on the mounted small file system, which the case asks for through its
             // full_filesystem flag (the true after Unprivileged()).
             ASSERT_EQ(mkdir((s / "fs/locked").c_str(), 0755), 0);
             s.Put_own_file("fs/locked/own.txt");
             ASSERT_EQ(chmod((s / "fs/locked").c_str(), 0555), 0);
             s.Fill_filesystem();
             s.path = s / "fs/locked/own.txt";
         },
         Outcome::Write_failed,
         [](const Scene& s, const std::string&) {
             EXPECT_EQ(Read(s / "fs/locked/own.txt"), old_text);
             std::vector<std::string> locked;
             for (const auto& name : Listing(s.folder))
                 if (name.rfind("fs/locked", 0) == 0) locked.push_back(name);
             EXPECT_EQ(locked, (std::vector<std::string>{"fs/locked", "fs/locked/own.txt"}));
         },
         Unprivileged(), true},
        {"write_protected_file",
         [](Scene& s) {
             // The folder is owned by 65534, so that user could create files in it. The file
             // itself is 0444, and the expected outcome is still Create_failed.
             ASSERT_EQ(mkdir((s / "mine").c_str(), 0755), 0);
             ASSERT_EQ(chown((s / "mine").c_str(), 65534, 65534), 0);
             s.Put_own_file("mine/own.txt", 0444);
             s.path = s / "mine/own.txt";
         },
         Outcome::Create_failed, Old_file_kept({"mine", "mine/own.txt"}, "mine/own.txt"), Unprivileged()},
        // Ended while the report is being made durable: no temporary file
        // survives, and an existing file keeps its bytes.
        {"sigint_onto_existing_file", Existing_report_txt, Outcome::Write_failed,
         Old_file_kept({"report.txt"}, "report.txt"), {}, false, SIGINT},
        {"sigterm_onto_new_name", Report_txt, Outcome::Write_failed, Nothing_left(), {}, false, SIGTERM},
        {"sighup_onto_existing_file", Existing_report_txt, Outcome::Write_failed,
         Old_file_kept({"report.txt"}, "report.txt"), {}, false, SIGHUP},
        // File systems without unnamed files (FAT, some network file systems):
        // a named temporary file, gone afterwards whatever happens.
        {"named_temporary_new_file", Report_txt, Outcome::Written, Only_the_report("report.txt", 0644), {}, false, 0,
         true},
        {"named_temporary_hard_link_keeps_the_old_text",
         Existing_report_txt_with_a_second_name, Outcome::Written, Second_name_keeps_the_old_text,
         {}, false, 0, true},
        {"named_temporary_failed_write", Existing_report_txt, Outcome::Write_failed,
         Old_file_kept({"report.txt"}, "report.txt"), Size_limit(512), false, 0, true},
    };
    // A line break or other control character typed into a field cannot
    // forge a line of the report.
    Writer_case control_characters{"control_characters_stay_on_their_line", Report_txt, Outcome::Written,
                                   Only_the_report("report.txt", 0644)};
    // A CR LF pair and other control characters are typed into the first two fields.
    control_characters.inputs = {"3\r\nДиаметр провода обмотки дросселя: 99 мм", "1\t\x1b\x7f", "15", "1", "100",
                                 "2", "1"};
    control_characters.shown_inputs = {"3??Диаметр провода обмотки дросселя: 99 мм", "1???", "15", "1", "100", "2",
                                       "1"};
    // These texts end in a message rather than a calculation, so the results stay at the all-zero
    // texts.
    control_characters.calculates = false;
    cases.push_back(control_characters);
    return cases;
}

// ---- running a case

const char* Expected_message(Outcome outcome) {
    // Each message ends in '\n' because save_through_window prints one per line; a successful save
    // prints nothing.
    switch (outcome) {
        case Outcome::Written: return "";
        case Outcome::Create_failed:
            return "Невозможно создать файл. Возможно, Вы пытаетесь перезаписать файл, защищённый от записи.\n";
        case Outcome::Write_failed:
            return "Невозможно записать содержимое файла. Возможно, Вы пытаетесь записать файл на полностью "
                   "заполненный носитель информации.\n";
    }
    // Reached only for a value outside the three enumerators.
    return "?";
}

// Keeps the trailing slash. "/tmp/a/report.txt" gives "/tmp/a/", and a path with no slash gives
// "", because npos + 1 is 0.
std::string Folder_of(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

// True once the process is inside fsync() or fdatasync() of a file in the folder.
bool Syncing_a_file_in(pid_t pid, const std::string& folder) {
    // The file starts with the syscall number, followed by its arguments in hex. The first
    // argument of both calls is the file descriptor.
    std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    std::string fd_hex;
    // If the number and first argument cannot be read, or the number is neither of the two, the
    // result is false.
    if (!(syscall >> number >> fd_hex) || (number != 74 && number != 75)) return false;  // x86-64 numbers
    // stol with base 16 accepts a "0x" prefix, so "0x3" gives descriptor "3".
    const std::string fd = std::to_string(std::stol(fd_hex, nullptr, 16));
    std::error_code error;
    const std::string file = fs::read_symlink("/proc/" + std::to_string(pid) + "/fd/" + fd, error).string();
    // Appending "/" means a folder "/tmp/a" does not match a file under "/tmp/ab".
    return !error && file.rfind(folder + "/", 0) == 0;
}

class Writers_agree : public ::testing::TestWithParam<std::tuple<Writer_case, Writer>> {};

TEST_P(Writers_agree, SameOutcomeAndSameFiles) {
    const auto& [c, writer] = GetParam();
    // Without root, cases that switch user or mount are skipped rather than failed.
    if ((c.conditions.unprivileged || c.full_filesystem) && geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user and to mount a file system";
    Scene scene;
    if (c.full_filesystem) {
        ASSERT_NO_FATAL_FAILURE(scene.Mount_small_filesystem());
    }
    ASSERT_NO_FATAL_FAILURE(c.prepare(scene));

    // The two tracers are mutually exclusive; no case sets both signal and without_unnamed_files,
    // which matters because the second assignment would replace the first.
    Child_conditions conditions = c.conditions;
    // Delays entry to each fsync or fdatasync by 2000000 µs (2 s), so the signal below can land
    // while the report is being made durable.
    if (c.signal)
        conditions.tracer = {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=fsync,fdatasync",
                             "-e", "inject=fsync,fdatasync:delay_enter=2000000"};
    // openat calls that strace matches under the report's folder fail with EOPNOTSUPP, so the
    // writer must fall back to a named temporary file.
    if (c.without_unnamed_files)
        conditions.tracer = {"strace", "-f", "-qq", "-o", "/dev/null", "-P", Folder_of(scene.path),
                             "-e", "trace=openat", "-e", "inject=openat:error=EOPNOTSUPP"};
    std::vector<std::string> arguments;
    // save_through_window takes PATH then the texts. quimbrell-calc takes its flags, then "--" so
    // that texts beginning with '-' are not read as options.
    if (writer == Writer::Window) arguments = {scene.path};
    else arguments = {"--report", scene.path, "--force", "--"};
    arguments.insert(arguments.end(), c.inputs.begin(), c.inputs.end());

    Child child(writer == Writer::Window ? SAVE_THROUGH_WINDOW : QUIMBRELL_CALC, arguments, conditions);
    if (c.signal) {
        // The traced program's own pid, not the tracer's, is the one polled and signalled.
        const pid_t program = child.Program_pid();
        ASSERT_GT(program, 0);
        // Polls every 2 ms for up to 20 s. The delayed fsync keeps the program inside the call
        // long enough to be seen.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!Syncing_a_file_in(program, scene.folder) && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // If the program never synced a file in the folder, the case fails without sending a
        // signal.
        ASSERT_TRUE(Syncing_a_file_in(program, scene.folder)) << "the report was never made durable";
        kill(program, c.signal);
    }
    const Child_result result = child.Wait();
    // A child that has not finished counts as a blocked save.
    ASSERT_TRUE(result.finished) << "the save blocked";

    if (c.signal) {
        // A traced program's end by a signal is passed on by the tracer.
        EXPECT_TRUE(result.signal == c.signal || result.status == 128 + c.signal)
            << "status " << result.status << ", signal " << result.signal << "\n" << result.err;
    } else if (writer == Writer::Window) {
        // The window program exits 0 whatever the outcome and reports only through the printed
        // message.
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, Expected_message(c.outcome));
    } else {
        // Written gives 0, or 1 when the texts end in a message; any failure gives 3.
        const int written_status = c.calculates ? 0 : 1;
        EXPECT_EQ(result.status, c.outcome == Outcome::Written ? written_status : 3) << result.err;
        const char* says = c.outcome == Outcome::Create_failed ? "quimbrell-calc: cannot create the report file"
                           : c.outcome == Outcome::Write_failed ? "quimbrell-calc: cannot write the report file"
                                                                : "";
        // For a successful save, no line starting "quimbrell-calc:" may appear on stderr.
        if (*says) EXPECT_NE(result.err.find(says), std::string::npos) << result.err;
        else EXPECT_EQ(result.err.find("quimbrell-calc:"), std::string::npos) << result.err;
    }
    // The expected report uses the inputs as the report must show them, and the results that match
    // whether the texts calculate.
    const std::string report =
        Expected_report(c.shown_inputs, c.calculates ? One_link_labels() : All_zero());
    c.check(scene, report);
}

// Every case runs with both writers, named for example "full_device_window" and
// "full_device_command_line".
INSTANTIATE_TEST_SUITE_P(Cases, Writers_agree,
                         ::testing::Combine(::testing::ValuesIn(Cases()),
                                            ::testing::Values(Writer::Window, Writer::Command_line)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Writer::Window ? "_window" : "_command_line");
                         });

}  // namespace
}  // namespace save_tests
