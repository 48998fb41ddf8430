#include "classifier/classifier_pages.h"

#include <gtest/gtest.h>

#include <string>

#include "doubles/profile_store_fake.h"

namespace {

std::string Fixture(const std::string& name)
{
    const std::string page = ReadDiskFile(TestDataPath("classifier/" + name));
    EXPECT_FALSE(page.empty()) << name;
    return page;
}

TEST(ClassifierPagesTest, StartPageGivesTheSessionKeyOfItsFirstHistoryLink)
{
    // The start page's first history link is written "/History?": any letter case counts.
    const std::optional<SessionKeyMatch> session = FindSessionKey(Fixture("start_page.html"));
    ASSERT_TRUE(session);
    EXPECT_EQ(session->key, "7f3c9a01be5d42e8a6c4d2f09b1e8a73");
}

TEST(ClassifierPagesTest, BucketPageListsBucketsAfterTheSessionLinkInPageOrder)
{
    const std::string page = Fixture("buckets_page.html");
    const std::optional<SessionKeyMatch> session = FindSessionKey(page);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->key, "c41d8e7a2b9f40a1b3e5d6c7f8091a2b");
    // The comment's "ghost" lies before the session link and is not a bucket.
    EXPECT_EQ(FindBucketNames(page, session->markerPosition),
              (std::vector<std::string>{"spam", "work", "personal"}));
}

TEST(ClassifierPagesTest, SessionMarkerWithoutClosingQuoteGivesNoKey)
{
    EXPECT_FALSE(FindSessionKey("<a href=\"/history?session=abc"));
    EXPECT_FALSE(FindSessionKey("no marker at all \"quoted\""));
    EXPECT_FALSE(FindSessionKey(""));
    // The key is whatever lies before the quote, even nothing.
    const std::optional<SessionKeyMatch> empty = FindSessionKey("/history?session=\"");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->key, "");
}

TEST(ClassifierPagesTest, BucketWithoutClosingQuoteEndsTheList)
{
    EXPECT_EQ(FindBucketNames("showbucket=a\" showbucket=b\" showbucket=c", 0),
              (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(FindBucketNames("showbucket=", 0).empty());
}

TEST(ClassifierPagesTest, DuplicateBucketsAreKeptAndLineBreaksAreRefused)
{
    // A name holding a line break would become a header line of its own in a message.
    EXPECT_EQ(FindBucketNames("showbucket=x\" SHOWBUCKET=x\" showbucket=a\r\nX-Evil: 1\" "
                              "showbucket=b\nc\" showbucket=y\"",
                              0),
              (std::vector<std::string>{"x", "x", "y"}));
}

TEST(ClassifierPagesTest, TenThousandBucketsAreAllFound)
{
    std::string page = "<a href=\"/history?session=k\">";
    for (int i = 0; i < 10000; ++i) {
        page += "<a href=\"/buckets?session=k&amp;showbucket=b" + std::to_string(i) + "\">x</a>\n";
    }
    const std::optional<SessionKeyMatch> session = FindSessionKey(page);
    ASSERT_TRUE(session);
    const std::vector<std::string> buckets = FindBucketNames(page, session->markerPosition);
    ASSERT_EQ(buckets.size(), 10000u);
    EXPECT_EQ(buckets.front(), "b0");
    EXPECT_EQ(buckets.back(), "b9999");
}

TEST(ClassifierPagesTest, LinkBaseIsTheTextBeforeTheFirstJump)
{
    EXPECT_EQ(ClassifierBaseFromLink("http://127.0.0.1:8080/jump_to_message?view=17"),
              std::optional<std::string>("http://127.0.0.1:8080/"));
    EXPECT_EQ(ClassifierBaseFromLink("http://host/a/jump/jump?view=1"),
              std::optional<std::string>("http://host/a/"));
    // "jump" matches in exact case only.
    EXPECT_FALSE(ClassifierBaseFromLink("http://127.0.0.1:8080/JUMP_to_message?view=17"));
    EXPECT_FALSE(ClassifierBaseFromLink(""));
}

TEST(ClassifierPagesTest, ViewNumberIsTheLeadingDigitsAfterView)
{
    EXPECT_EQ(ViewNumberFromLink("http://127.0.0.1:8080/jump_to_message?view=17"), 17);
    EXPECT_EQ(ViewNumberFromLink("http://h/jump?VIEW=42&x=9"), 42);
    EXPECT_EQ(ViewNumberFromLink("http://h/jump?view=abc"), 0);
    EXPECT_EQ(ViewNumberFromLink("http://h/jump?view="), 0);
    EXPECT_FALSE(ViewNumberFromLink("http://h/jump?id=17"));
}

TEST(ClassifierPagesTest, ViewNumbersBeyondThirtyTwoBitsNameNoMessage)
{
    EXPECT_EQ(ViewNumberFromLink("jump?view=2147483647"), 2147483647);
    EXPECT_EQ(ViewNumberFromLink("jump?view=2147483648"), 0);
    EXPECT_EQ(ViewNumberFromLink("jump?view=" + std::string(5000, '9')), 0);
}

TEST(ClassifierPagesTest, AddressRules)
{
    EXPECT_TRUE(IsClassifierAddress("http://127.0.0.1:8080/"));
    EXPECT_FALSE(IsClassifierAddress("HTTP://127.0.0.1:8080/"));
    EXPECT_FALSE(IsClassifierAddress("https://127.0.0.1:8080/"));
    EXPECT_FALSE(IsClassifierAddress("file:///c:/windows/"));
    EXPECT_TRUE(IsBrowsableAddress("http://x/"));
    EXPECT_TRUE(IsBrowsableAddress("https://x/"));
    EXPECT_FALSE(IsBrowsableAddress("c:\\windows\\system32\\calc.exe"));
    EXPECT_FALSE(IsBrowsableAddress("javascript:alert(1)"));
    EXPECT_FALSE(IsBrowsableAddress("http:/x"));
    EXPECT_FALSE(IsBrowsableAddress(""));
}

// A link any sender can write names this machine only when no reader of it could take it
// for another host.
TEST(ClassifierPagesTest, LocalAddressesAreThoseThatCannotNameAnotherHost)
{
    for (const char* local : {"http://127.0.0.1:8080/jump_to_message?view=1", "http://127.0.0.1",
                              "http://LocalHost:80/", "https://localhost/x", "http://[::1]:8080/",
                              "http://[::1]", "http://127.0.0.1?view=1", "http://localhost#a"}) {
        EXPECT_TRUE(IsLocalAddress(local)) << local;
    }
    for (const char* foreign :
         {"http://127.0.0.1@evil.example/", "http://evil.example@127.0.0.1/",
          "http://127.0.0.1:8080@evil.example/", "http://localhost.evil.com/",
          "http://127.0.0.1.evil.com:8080/", "http://127.0.0.1\\@evil.example/",
          "http://127.0.0.1\\evil.example/", "http://127.0.0.%31/", "http://%6cocalhost/",
          "http://127.0.0.1:99999/", "http://127.0.0.1:/", "http://127.0.0.1:80x/",
          "http://127.0.0.1 @evil.example/", "http://0x7f000001/", "http://127.1/",
          "http://[::1].evil.com/", "http://[::ffff:127.0.0.1]/", "HTTP://127.0.0.1/",
          "ftp://127.0.0.1/", "//127.0.0.1/", "http:/127.0.0.1/", "", "127.0.0.1"}) {
        EXPECT_FALSE(IsLocalAddress(foreign)) << foreign;
    }
}

TEST(ClassifierPagesTest, ALinkIsTrustedWhenLocalOrBelowTheUrl)
{
    const std::string url = "http://popfile.lan:8080/";
    EXPECT_TRUE(IsTrustedLink("http://popfile.lan:8080/jump_to_message?view=3", url));
    EXPECT_TRUE(IsTrustedLink("http://127.0.0.1:9090/jump_to_message?view=3", url));
    EXPECT_FALSE(IsTrustedLink("http://popfile.lan:8080/jump?view=3", ""));
    EXPECT_FALSE(IsTrustedLink("http://popfile.lan:8081/jump?view=3", url));
    EXPECT_FALSE(IsTrustedLink("http://popfile.lan/jump?view=3", url));
    // A URL without its closing slash vouches for its own paths only.
    EXPECT_TRUE(IsTrustedLink("http://popfile.lan:8080/jump", "http://popfile.lan:8080"));
    EXPECT_FALSE(IsTrustedLink("http://popfile.lan:8080.evil.com/jump", "http://popfile.lan:8080"));
    EXPECT_FALSE(IsTrustedLink("http://popfile.lan:80800/jump", "http://popfile.lan:8080"));
}

}  // namespace
