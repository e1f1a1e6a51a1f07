#pragma once

#include <string>

#include <gtest/gtest.h>

// The toolkit's complaints, which it writes to the standard error: a widget given less room than
// its own parts need, a warning of its layout.
inline void ExpectToolkitQuiet(const std::string& output)
{
    EXPECT_EQ(output.find("Gtk-CRITICAL"), std::string::npos) << output;
    EXPECT_EQ(output.find("Gtk-WARNING"), std::string::npos) << output;
}
