// The bundled site plan that the README's main command opens.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

TEST(ExampleDesign, DgnhostListsTheBundledSitePlan)
{
    std::string command = std::string(DGNHOST_PATH) + " --plugin " + PLUGIN_PATH + " --list " +
                          PROJECT_SOURCE_DIR + "/examples/designs/Site.dgn.txt </dev/null 2>/dev/null";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, out))
        text += buffer;
    EXPECT_EQ(pclose(out), 0);
    EXPECT_NE(text.find("model 0 \"Default\" design 2-D default: 9 elements (9 graphic, 0 deleted), 0 references"),
              std::string::npos)
        << text;
}
