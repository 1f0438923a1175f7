// SPDX-License-Identifier: MIT
// Writing the report file: outcomes, what is left on disk, and that an
// existing file survives every failure.
#include "app/report_file.h"
#include "file_helpers.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <csignal>

namespace save_tests {
namespace {

using quimbrell::Write_outcome;
using quimbrell::Write_report_file;

const std::string report = "line 1\r\nline 2\r\n\xCE\xEC\r\n";
const std::string old_content = "old content, longer than what replaces it\r\n";

class Report_file_test : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString In_dir(const QString& name) const { return dir.filePath(name); }
};

TEST_F(Report_file_test, NewFileHoldsExactlyTheBytesAndNothingElseIsLeft) {
    ASSERT_EQ(Write_report_file(In_dir("report.txt"), report), Write_outcome::Written);
    EXPECT_EQ(Read_file(In_dir("report.txt")), report);
    EXPECT_EQ(Entries(dir.path()), QStringList{"report.txt"});
}

TEST_F(Report_file_test, ExistingFileIsReplacedWholeAndKeepsItsPermissions) {
    const QString path = In_dir("report.txt");
    ASSERT_TRUE(Put_file(path, old_content));
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0640), 0);

    ASSERT_EQ(Write_report_file(path, report), Write_outcome::Written);
    EXPECT_EQ(Read_file(path), report);
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Entries(dir.path()), QStringList{"report.txt"});
}

TEST_F(Report_file_test, SymbolicLinkStaysAndItsTargetIsReplaced) {
    const QString target = In_dir("target.txt");
    const QString link = In_dir("link.txt");
    ASSERT_TRUE(Put_file(target, old_content));
    ASSERT_TRUE(QFile::link(target, link));

    ASSERT_EQ(Write_report_file(link, report), Write_outcome::Written);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Read_file(target), report);
    EXPECT_EQ(Entries(dir.path()), (QStringList{"link.txt", "target.txt"}));
}

// Places where nothing can be created: the outcome is Create_failed and the
// folder is left exactly as it was.
TEST_F(Report_file_test, PlacesThatCannotBeCreatedFailToCreateAndChangeNothing) {
    ASSERT_TRUE(Put_file(In_dir("plain.txt"), old_content));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    const struct {
        const char* what;
        QString path;
    } cases[] = {
        {"a folder that does not exist", In_dir("missing/report.txt")},
        {"a path through a regular file", In_dir("plain.txt/report.txt")},
        {"a folder at the path", In_dir("folder")},
        {"an empty path", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Write_report_file(c.path, report), Write_outcome::Create_failed);
        EXPECT_EQ(Entries(dir.path()), (QStringList{"folder", "plain.txt"}));
        EXPECT_EQ(Read_file(In_dir("plain.txt")), old_content);
        EXPECT_TRUE(Entries(In_dir("folder")).isEmpty());
    }
}

bool Is_character_device(const char* path) {
    struct stat st {};
    return lstat(path, &st) == 0 && S_ISCHR(st.st_mode);
}

// Devices are written in place: a full medium is reported, and the device
// node is never replaced by a regular file (root could do that in /dev).
TEST(Report_file_device_test, DevicesAreWrittenInPlaceNeverReplaced) {
    // Linux always has both; a runner without them must not pass this test unseen.
    ASSERT_TRUE(Is_character_device("/dev/full") && Is_character_device("/dev/null")) << "no /dev/full or /dev/null";
    // Only the devices themselves, no temporary file beside them.
    const auto beside = [] {
        return QDir("/dev").entryList({"full*", "null*"}, QDir::AllEntries | QDir::System | QDir::Hidden);
    };
    const QStringList dev_before = beside();

    EXPECT_EQ(Write_report_file("/dev/full", report), Write_outcome::Write_failed);
    EXPECT_EQ(Write_report_file("/dev/null", report), Write_outcome::Written);

    EXPECT_TRUE(Is_character_device("/dev/full"));
    EXPECT_TRUE(Is_character_device("/dev/null"));
    EXPECT_EQ(beside(), dev_before);
}

// Limits the size of files this process may write; writes beyond it fail
// (EFBIG) instead of raising SIGXFSZ. Restored when the scope ends.
class File_size_limit {
public:
    explicit File_size_limit(rlim_t bytes) {
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limited = old_;
        limited.rlim_cur = bytes;
        ok_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~File_size_limit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }
    bool ok() const { return ok_; }

private:
    rlimit old_{};
    void (*old_handler_)(int) = nullptr;
    bool ok_ = false;
};

// A write that fails half way (here: a file size limit standing in for a
// full medium) is reported, leaves an existing file byte for byte as it was,
// and leaves no partial or temporary file behind.
TEST_F(Report_file_test, FailedWriteKeepsTheExistingFileAndLeavesNoTemporaryFile) {
    const QString existing = In_dir("report.txt");
    ASSERT_TRUE(Put_file(existing, old_content));
    const std::string long_report(4096, 'x');
    {
        File_size_limit limit(100);
        ASSERT_TRUE(limit.ok());
        EXPECT_EQ(Write_report_file(existing, long_report), Write_outcome::Write_failed);
        EXPECT_EQ(Write_report_file(In_dir("new.txt"), long_report), Write_outcome::Write_failed);
    }
    EXPECT_EQ(Read_file(existing), old_content);
    EXPECT_EQ(Entries(dir.path()), QStringList{"report.txt"});
}

}  // namespace
}  // namespace save_tests
