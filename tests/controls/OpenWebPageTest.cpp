/*
 * Checks the address OpenWebPage opens, built from the web site, the page name and the "Ref"/"str"
 * profile string, and the message shown when the shell cannot open it. The fixture clears the
 * profile and routes shell opens through a hook that records each address and answers with
 * `answer`, the result the page opener sees.
 */
#include "controls/OpenWebPage.h"

#include "BuildSettings.h"
#include "platform/core/Profile.h"
#include "platform/ui/Shell.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestProfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kScript = std::string(VZ_WEB_SITE) + "/vgo.php?page=";

class OpenWebPageTest : public testing::Test {
protected:
    void SetUp() override {
        ClearProfile(); // the first case wants no "Ref" entry
        SetShellOpenHook([this](const std::string& address) {
            opened.push_back(address);
            return answer;
        });
    }
    void TearDown() override { SetShellOpenHook(nullptr); }

    std::vector<std::string> opened;
    bool answer = true;
};

TEST_F(OpenWebPageTest, TheAddressCarriesThePageAndTheEncodedReferrer) {
    // The default version tag needs no encoding.
    const struct {
        // An entry written by an earlier case stays for later null cases, so only the first case
        // may be null.
        const char* ref; // null: no profile entry
        const char* page;
        std::string address;
    } cases[] = {
        {nullptr, "help", kScript + "help&ref=unref_prog" + VZ_VERSION_TAG},
        {"partner", "home", kScript + "home&ref=partner" + VZ_VERSION_TAG},
        {"a b&page=x/\xE9", "shpmore", kScript + "shpmore&ref=a%20b%26page%3Dx%2F%C3%A9" + VZ_VERSION_TAG},
        {"", "last", kScript + "last&ref=" + VZ_VERSION_TAG},
    };
    MessageBoxRecorder boxes;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        if (c.ref) {
            ASSERT_TRUE(WriteProfileString("Ref", "str", c.ref));
        }
        opened.clear();
        OpenWebPage(c.page);
        EXPECT_EQ(opened, std::vector<std::string>{c.address});
    }
    EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(OpenWebPageTest, APageThatCannotBeOpenedNamesTheSite) {
    answer = false;
    MessageBoxRecorder boxes;
    OpenWebPage("home");
    // One attempt is made before the message.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{std::string("Please visit ") + VZ_WEB_SITE + " website"});
}

} // namespace
