// SPDX-License-Identifier: MIT
// The help's pages hang together: every page is compiled and in the contents,
// each leads to the next one, and every index entry and every link between
// pages lands on a section that exists.
#include "support/help_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace quimbrell {
namespace {

using testing_support::Help_source;

// Collects capture group 1 of every match in the order it appears, keeping duplicates; the
// contents test counts on those duplicates to spot a page listed twice.
std::vector<std::string> All_matches(const std::string& text, const std::regex& pattern) {
    std::vector<std::string> found;
    for (std::sregex_iterator m(text.begin(), text.end(), pattern), none; m != none; ++m) found.push_back((*m)[1]);
    return found;
}

// The set sorts the names and drops repeats, so the folder, project and build lists compare equal
// whatever order each source lists them in.
std::set<std::string> Html_names(const std::vector<std::string>& names) {
    std::set<std::string> html;
    for (const auto& name : names)
        if (name.ends_with(".html")) html.insert(name);
    return html;
}

// The pages in the order of the contents.
std::vector<std::string> Contents_order() {
    return All_matches(Help_source("toc.hhc"), std::regex(R"re(<param name="Local" value="([^"]+)">)re"));
}

std::set<std::string> Pages_in_the_folder() {
    std::vector<std::string> names;
    // The directory iterator is not recursive, so only pages directly in the help folder count.
    for (const auto& entry : std::filesystem::directory_iterator(QUIMBRELL_HELP_SOURCE))
        names.push_back(entry.path().filename().string());
    return Html_names(names);
}

std::set<std::string> Pages_in_the_project() {
    const std::string project = Help_source("quimbrell.hhp");
    // Only names after the "[FILES]" header are scanned; if the header is absent, find gives npos
    // and substr throws std::out_of_range.
    return Html_names(All_matches(project.substr(project.find("[FILES]")), std::regex(R"re((\S+\.html))re")));
}

std::set<std::string> Pages_in_the_build() {
    const std::string list = Help_source("../CMakeLists.txt");
    const auto start = list.find("set(help_files");
    // Scans only from "set(help_files" to the first ')' after it; for "set(help_files a.html
    // b.html)" this yields {a.html, b.html}.
    return Html_names(All_matches(list.substr(start, list.find(')', start) - start), std::regex(R"re((\S+\.html))re")));
}

// The section names of a page; a name given twice is reported.
std::set<std::string> Anchors(const std::string& page) {
    std::set<std::string> anchors;
    // A repeated name fails the test but is still left in the returned set, so the link checks go
    // on.
    for (const auto& name : All_matches(Help_source(page), std::regex(R"re(<a name="([^"]+)")re")))
        EXPECT_TRUE(anchors.insert(name).second) << page << ": section name given twice: " << name;
    return anchors;
}

// Checks that a link from `from` to "page.html" or "page.html#section" or
// "#section" lands on an existing page and section.
void Expect_target_exists(const std::string& from, const std::string& link, bool section_required) {
    const auto hash = link.find('#');
    // A leading '#' means a section of the linking page itself. With no '#', hash is npos and
    // substr keeps the whole link. So "setup.html#paths" splits into page "setup.html" and section
    // "paths".
    const std::string page = hash == 0 ? from : link.substr(0, hash);
    // ASSERT returns only from this helper, so a missing page skips the section check and lets the
    // caller try its other links.
    ASSERT_TRUE(Pages_in_the_folder().contains(page)) << from << " links to a missing page: " << link;
    if (hash == std::string::npos) {
        // Index entries must point at a section, while links between pages may name a whole page.
        EXPECT_FALSE(section_required) << from << ": " << link << " names no section";
        return;
    }
    EXPECT_TRUE(Anchors(page).contains(link.substr(hash + 1))) << from << " links to a missing section: " << link;
}

TEST(Help_pages, EveryPageIsInTheContentsTheProjectAndTheBuild) {
    const auto contents = Contents_order();
    const std::set<std::string> in_contents(contents.begin(), contents.end());
    // The set collapses repeats, so a repeated page shows up as a size difference.
    EXPECT_EQ(contents.size(), in_contents.size()) << "a page appears twice in the contents";
    EXPECT_EQ(Pages_in_the_folder(), in_contents);
    EXPECT_EQ(Pages_in_the_folder(), Pages_in_the_project());
    EXPECT_EQ(Pages_in_the_folder(), Pages_in_the_build());
    ASSERT_FALSE(contents.empty());
    EXPECT_EQ("index.html", contents.front());
}

TEST(Help_pages, EveryPageLeadsToTheNextInTheContents) {
    const auto contents = Contents_order();
    const std::regex nav_pattern(R"re(<p class="nav">(.*?)</p>)re");
    for (std::size_t i = 0; i < contents.size(); ++i) {
        SCOPED_TRACE(contents[i]);
        const auto navs = All_matches(Help_source(contents[i]), nav_pattern);
        // In ECMAScript regex '.' does not cross a line break, so the whole navigation paragraph
        // must sit on one line to match.
        ASSERT_EQ(1u, navs.size()) << "one navigation line at the foot of the page";
        // The last page has no next page to link to, and every page after index.html must also
        // link back to it.
        if (i + 1 < contents.size()) {
            EXPECT_NE(std::string::npos, navs[0].find("href=\"" + contents[i + 1] + "\"")) << navs[0];
        }
        if (i > 0) {
            EXPECT_NE(std::string::npos, navs[0].find("href=\"index.html\"")) << navs[0];
        }
    }
}

TEST(Help_pages, EveryIndexEntryLandsOnItsSection) {
    const auto entries = All_matches(Help_source("index.hhk"), std::regex(R"re(<param name="Local" value="([^"]+)">)re"));
    // The lower bound makes the check fail if the pattern silently matches nothing.
    EXPECT_GE(entries.size(), 40u);
    for (const auto& link : entries) Expect_target_exists("index.hhk", link, true);
}

TEST(Help_pages, EveryLinkBetweenPagesLandsOnItsSection) {
    const std::regex link_pattern(R"re(href="([^"]+)")re");
    for (const auto& page : Pages_in_the_folder())
        for (const auto& link : All_matches(Help_source(page), link_pattern)) {
            // These links are not help pages, so they are left out of the page and section check.
            if (link.starts_with("@QUIMBRELL_") || link == "style.css") continue;
            Expect_target_exists(page, link, false);
        }
}

}  // namespace
}  // namespace quimbrell
