#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "catalog/PartsCatalog.h"
#include "model/Equipment.h"
#include "support/ScopedEnvironment.h"

// A test's own empty folder under the test output, and a user folder the program sees through
// PLANTORA_USER_HOME while the fixture lives; the catalog is cleared before and after.
class CatalogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = std::filesystem::path(PLANTORA_TEST_OUTPUT) / "catalog" /
                   ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() /
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        m_userHome.emplace("PLANTORA_USER_HOME", (m_folder / "user").c_str());
        ClearPartsCatalog();
    }
    void TearDown() override
    {
        ClearPartsCatalog();
        m_userHome.reset();
    }

    static std::filesystem::path Fixture(const std::string& name)
    {
        return std::filesystem::path(PLANTORA_FIXTURES) / "catalog" / name;
    }

    // The value of the catalog record, or "<no record>" / "<absent>".
    static std::string Value(const std::string& partnumber, const std::string& key)
    {
        const auto found = PartsCatalogMap.find(partnumber);
        if (found == PartsCatalogMap.end())
            return "<no record>";
        if (!found->second->HasProperty(key))
            return "<absent>";
        return found->second->GetProperty(key);
    }

    std::filesystem::path m_folder;
    std::optional<ScopedEnvironment> m_userHome;
};

// The catalog the program ships with, loaded into such a test's catalog.
class BundledCatalogTest : public CatalogTest {
protected:
    void SetUp() override
    {
        CatalogTest::SetUp();
        LoadPartsCatalog(std::filesystem::path(PLANTORA_DATA) / "Databases");
    }
};
