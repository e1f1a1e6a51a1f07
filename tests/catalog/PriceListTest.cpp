/*
 * Tests ImportPrices, which reads Settings/Prices.xml below a given folder into a map from key to
 * price. A successful import replaces the whole map, while a missing or unreadable list returns
 * false and leaves the map as it was. Each test puts a list in place, or leaves it out, and
 * compares the map afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "catalog/CatalogTestSupport.h"
#include "catalog/PriceList.h"

namespace fs = std::filesystem;

namespace {

class PriceListTest : public CatalogTest {
protected:
    fs::path PricesPath() const { return m_folder / "Settings" / "Prices.xml"; }
    void InstallPrices(const fs::path& source) const
    {
        fs::create_directories(PricesPath().parent_path());
        fs::copy_file(source, PricesPath(), fs::copy_options::overwrite_existing);
    }
};

TEST_F(PriceListTest, ReadsKeysAndTheLastColumnOfEachRow)
{
    InstallPrices(Fixture("prices.xml"));
    // OLD is not in the expected map: prices from before do not survive a successful import.
    PropertyMap prices{{"OLD", "1.00"}};
    ASSERT_TRUE(ImportPrices(m_folder, prices));
    const PropertyMap expected = {
        {"PR-1", "12.50"},
        {"PR-2", "third wins"},
        // An empty cell replaces the earlier price; the next row without key continues PR-3.
        {"PR-3", "3.30"},
        {"PR-4", "2"},
        {"MCB", "30"},
    };
    EXPECT_EQ(prices, expected);
}

TEST_F(PriceListTest, AMissingListLeavesTheMapAsItWas)
{
    PropertyMap prices{{"OLD", "1.00"}};
    EXPECT_FALSE(ImportPrices(m_folder, prices));
    EXPECT_EQ(prices, (PropertyMap{{"OLD", "1.00"}}));
}

// A list that exists but does not load keeps the prices there were instead of emptying them.
TEST_F(PriceListTest, AListThatDoesNotLoadKeepsThePricesThereWere)
{
    PropertyMap prices{{"OLD", "1.00"}};
    InstallPrices(Fixture("not-well-formed.xml"));
    EXPECT_FALSE(ImportPrices(m_folder, prices));
    EXPECT_EQ(prices, (PropertyMap{{"OLD", "1.00"}}));

    // A directory named Prices.xml exists but cannot be read as a file. The file has to go first,
    // as it would block creating the directory.
    fs::remove(PricesPath());
    fs::create_directories(PricesPath());
    EXPECT_FALSE(ImportPrices(m_folder, prices));
    EXPECT_EQ(prices, (PropertyMap{{"OLD", "1.00"}}));
}

TEST_F(PriceListTest, TheFileIsFoundIgnoringCase)
{
    // Both the folder and the file name differ in case from PricesPath, which matters on a
    // case-sensitive file system.
    fs::create_directories(m_folder / "settings");
    fs::copy_file(Fixture("prices.xml"), m_folder / "settings" / "PRICES.XML");
    PropertyMap prices;
    EXPECT_TRUE(ImportPrices(m_folder, prices));
    EXPECT_EQ(prices.at("MCB"), "30");
}

}  // namespace
