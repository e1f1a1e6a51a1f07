/*
 * Checks that values stored between runs are taken only when they are usable, and that anything
 * else falls back to a fixed result. Pane builds a valid pane description and can alter one field,
 * and Layout puts the header in front, so a refused layout differs from a good one in a single
 * respect. The stored application look, the pan margin factor and the program folder are then
 * tried at and beyond their limits.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/MemorySettingsStore.h"
#include "platform/WindowPlacement.h"
#include "platform/WorkspaceSettings.h"

namespace {

// A pane's part as the docking manager writes it, with one field given another text.
std::string Pane(const std::string& name, int direction, const std::string& field = "", const std::string& value = "")
{
    std::string part = "name=" + name + ";caption=Progetto;state=2099196;dir=" + std::to_string(direction) +
                       ";layer=2;row=0;pos=0;prop=100000;bestw=250;besth=-1;minw=-1;minh=-1;maxw=-1;maxh=-1;"
                       "floatx=-1;floaty=-1;floatw=-1;floath=-1";
    if (field.empty())
        return part;
    // The search takes the first match anywhere in the text, so the field must be a full name: "w"
    // alone would match inside "bestw=".
    const std::size_t at = part.find(field + "=");
    // A name the part does not have is added at the end, which is how a key unknown to the manager
    // gets in.
    if (at == std::string::npos)
        return part + ";" + field + "=" + value;
    const std::size_t end = part.find(';', at);
    // The last field has no semicolon after it, so its length runs to the end of the text.
    // Removing a field also takes the separator in front, so the first field, "name", must not be
    // removed this way: nothing stands before it.
    const std::size_t length = (end == std::string::npos ? part.size() : end) - at;
    // No value takes the field away with the separator before it.
    if (value.empty())
        return part.erase(at - 1, length + 1);
    return part.replace(at, length, field + "=" + value);
}

// Adds the header alone. The closing bar of a part must come from the caller, which lets a test
// leave it out.
std::string Layout(const std::string& parts) { return "layout2|" + parts; }

// Both constants bring their closing bar with them, so they can be joined directly.
const std::string kCentre = Pane("Centre", 5) + "|";
const std::string kProjectBar = Pane("ProjectBar", 4) + "|";

TEST(Perspective, OnlyALayoutTheManagerCouldHaveWrittenForTheFramesPanesIsUsable)
{
    struct Case {
        const char* what;
        std::string text;
        bool bUsable;
    };
    // Among the state values, 2099197 is the usual 2099196 with its lowest bit set and is
    // accepted, while 3221225472 is 0xC0000000, the two top bits, and is refused. A pane's side is
    // checked against its name: direction 5 belongs to Centre alone.
    const Case cases[] = {
        {"the frame's own layout", Layout(kCentre + kProjectBar + "dock_size(5,0,0)=22|dock_size(4,2,0)=252|"), true},
        {"no panes at all", Layout(""), true},
        {"a pane of the ribbon in its row", Layout(Pane("Ribbon", 1, "row", "1") + "|"), true},
        {"a floating bar", Layout(Pane("SymbolsBar", 3, "state", "2099197") + "|"), true},
        {"empty", "", false},
        {"another header", "layout3|" + kCentre, false},
        {"not ended by its bar", Layout(Pane("Centre", 5)), false},
        {"a key the manager does not write", Layout(Pane("Centre", 5, "bogus", "1") + "|"), false},
        {"a key missing", Layout(Pane("Centre", 5, "prop") + "|"), false},
        {"a key twice", Layout(Pane("Centre", 5) + ";row=0|"), false},
        {"a field without its value", Layout(Pane("Centre", 5) + ";novalue|"), false},
        {"a number that is none", Layout(Pane("Centre", 5, "bestw", "wide") + "|"), false},
        {"a number with a tail", Layout(Pane("Centre", 5, "layer", "2x") + "|"), false},
        {"a size past the display's", Layout(Pane("ProjectBar", 4, "bestw", "99999999") + "|"), false},
        {"no proportion", Layout(Pane("ProjectBar", 4, "prop", "0") + "|"), false},
        {"a side out of range", Layout(Pane("ProjectBar", 9) + "|"), false},
        {"a bar in the middle", Layout(Pane("ProjectBar", 5) + "|"), false},
        {"the centre on a side", Layout(Pane("Centre", 1) + "|"), false},
        {"a pane the frame has not", Layout(Pane("Toolbox", 4) + "|"), false},
        {"a pane twice", Layout(kProjectBar + kProjectBar), false},
        {"the manager's own state bits", Layout(Pane("ProjectBar", 4, "state", "3221225472") + "|"), false},
        {"an escaped delimiter", Layout(Pane("ProjectBar", 4, "caption", "A\\;B") + "|"), false},
        {"a dock size cut short", Layout(kCentre + "dock_size(5,0)=22|"), false},
        {"a dock size of another side", Layout(kCentre + "dock_size(7,0,0)=22|"), false},
        {"a negative dock size", Layout(kCentre + "dock_size(4,0,0)=-5|"), false},
        {"a pane after the dock sizes", Layout("dock_size(4,2,0)=252|" + kCentre), false},
    };
    for (const Case& test : cases)
        EXPECT_EQ(IsUsablePerspective(test.text, kMainFramePanes), test.bUsable) << test.what << ": " << test.text;
}

TEST(WorkspaceValues, EachValueOutsideItsRangeGivesTheDefault)
{
    struct Look {
        std::optional<std::int32_t> stored;
        std::int32_t expected;
    };
    // Values from 39505 to 39508 are accepted. The neighbours 39504 and 39509 give the default
    // 39507, as does a missing value.
    for (const Look& test : {Look{std::nullopt, 39507}, Look{39505, 39505}, Look{39508, 39508}, Look{39504, 39507},
                             Look{39509, 39507}, Look{-1, 39507}, Look{0, 39507}}) {
        // A new store for each case, so that a value written by the case before cannot stand in
        // for a missing one.
        MemorySettingsStore store;
        if (test.stored)
            store.WriteInt(kWorkspaceSettingsSection, "ApplicationLook", *test.stored);
        EXPECT_EQ(ReadApplicationLook(store), test.expected) << test.stored.value_or(0);
    }
    MemorySettingsStore texts;
    // As a number 39505 would be in range, so getting the default shows that the stored type
    // decides.
    texts.WriteString(kWorkspaceSettingsSection, "ApplicationLook", "39505");
    EXPECT_EQ(ReadApplicationLook(texts), 39507) << "a text where a number belongs";

    struct Margin {
        const char* text;
        int expected;
    };
    // There are three outcomes. Leading digits are used, so "3x" is 3; a text without a number
    // gives 0; and a number outside 0 to 1000, even one too large for an int, gives 1.
    for (const Margin& test : {Margin{"3", 3}, Margin{"3x", 3}, Margin{"none", 0}, Margin{"", 0}, Margin{"0", 0},
                               Margin{"1000", 1000}, Margin{"1001", 1}, Margin{"-4", 1}, Margin{"99999999999", 1}})
        EXPECT_EQ(ParsePanUpdateMarginFactor(test.text), test.expected) << test.text;

    struct Folder {
        std::string text;
        std::string expected;
    };
    // A usable folder is an absolute path without control characters and of limited length;
    // otherwise the result is empty. The case with a zero byte passes its length, 7, because the
    // string would otherwise end at that byte.
    for (const Folder& test :
         {Folder{"/opt/dwg", "/opt/dwg"}, Folder{"", ""}, Folder{"opt/dwg", ""}, Folder{"C:\\Programmi\\Editor", ""},
          Folder{"/opt/a\nb", ""}, Folder{std::string("/opt/\0x", 7), ""}, Folder{"/" + std::string(5000, 'a'), ""}})
        EXPECT_EQ(UsableProgramFolder(test.text), test.expected) << test.text;
}

}  // namespace
