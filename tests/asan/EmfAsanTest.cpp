#include <gtest/gtest.h>

#include <random>

#include "platform/CairoDC.h"
#include "platform/EnhMetaFile.h"
#include "platform/RecordingDC.h"
#include "support/EmfWriter.h"

// Damaged metafiles, read and played under the address sanitizer: every read must stay inside
// the file, whatever its records claim.

// Font configuration, cairo and pango keep process-wide caches that they never free.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libcairo.so\nleak:libpango\nleak:libharfbuzz.so\nleak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n";
}

TEST(EmfUnderSanitizer, TruncatedAndDamagedFilesStayInsideTheirBytes)
{
    const std::vector<std::uint8_t> good = EveryRecordPicture();
    for (std::size_t size = 0; size < good.size(); ++size) {
        std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
        CEnhMetaFile emf;
        EXPECT_FALSE(emf.LoadMemory(cut.data(), cut.size()));
    }
    std::mt19937 random(99);
    auto dc = CCairoDC::CreateImage(200, 100);
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::uint8_t> bytes = good;
        for (int i = 0, n = 1 + static_cast<int>(random() % 6); i < n; ++i)
            bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
        CEnhMetaFile emf;
        if (!emf.LoadMemory(bytes.data(), bytes.size()))
            continue;
        CRecordingDC recording;
        emf.Play(recording, CRect(0, 0, 1000, 500));
        emf.Play(*dc, CRect(0, 100, 200, 0));
        ASSERT_TRUE(dc->IsOk()) << "round " << round << ": " << dc->GetErrorText();
    }
    EXPECT_TRUE(dc->IsOk()) << dc->GetErrorText();
}
