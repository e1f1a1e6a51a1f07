#pragma once

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include <langinfo.h>
#include <locale.h>

#include <gtest/gtest.h>

// Runs a test with the process locale set to one that writes numbers with a decimal comma, as
// GTK sets LC_NUMERIC for an Italian or German user. Without such a locale the test is skipped,
// except on CI (CI=true), where scripts/install-deps.sh generates it_IT.UTF-8 and its absence
// is a failure.
class CommaDecimalLocaleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = std::setlocale(LC_ALL, nullptr);
        for (const char* name :
             {"it_IT.UTF-8", "it_IT.utf8", "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "it_IT", "de_DE"}) {
            // Judged on a locale object of its own, so that a thread locale left behind by the
            // code under test cannot hide the locale.
            locale_t probe = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
            if (!probe)
                continue;
            const bool comma = std::strcmp(nl_langinfo_l(RADIXCHAR, probe), ",") == 0;
            freelocale(probe);
            if (comma && std::setlocale(LC_ALL, name)) {
                m_locale = name;
                return;
            }
        }
        const char* ci = std::getenv("CI");
        if (ci && std::strcmp(ci, "true") == 0)
            FAIL() << "no comma-decimal locale (it_IT.UTF-8) on this machine; run scripts/install-deps.sh";
        GTEST_SKIP() << "no comma-decimal locale (it_IT.UTF-8) on this machine";
    }

    void TearDown() override { std::setlocale(LC_ALL, m_saved.c_str()); }

    std::string m_locale;

private:
    std::string m_saved;
};
