/*
 * Turns a PlatformText value into the string-table text of this build. The value itself is the
 * index into a constant table that pairs it with its string id, and LoadResString then fetches the
 * text. The number of rows is checked when compiling and the pairing at each lookup, so a value
 * without a matching row gives the empty text, not the message of a neighbour.
 */
#include "resources/PlatformTexts.h"

#include <cstddef>
#include <iterator>
#include <utility>

#include "resources/StringTable.h"

namespace {

// In the order of PlatformText, each text once.
constexpr std::pair<PlatformText, int> kPlatformTextIds[] = {
    {PlatformText::ArchiveFailed, IDS_PLATFORM_ARCHIVE_FAILED},
    {PlatformText::ArchiveFailedNamed, IDS_PLATFORM_ARCHIVE_FAILED_NAMED},
    {PlatformText::ArchiveClosed, IDS_PLATFORM_ARCHIVE_CLOSED},
    {PlatformText::ArchiveNotStoring, IDS_PLATFORM_ARCHIVE_NOT_STORING},
    {PlatformText::ArchiveNotLoading, IDS_PLATFORM_ARCHIVE_NOT_LOADING},
    {PlatformText::WrongClass, IDS_PLATFORM_WRONG_CLASS},
    {PlatformText::DataEnds, IDS_PLATFORM_DATA_ENDS},
    {PlatformText::CollectionTooLargeToStore, IDS_PLATFORM_COLLECTION_TOO_LARGE_TO_STORE},
    {PlatformText::CollectionTooLong, IDS_PLATFORM_COLLECTION_TOO_LONG},
    {PlatformText::TextTooLongToStore, IDS_PLATFORM_TEXT_TOO_LONG_TO_STORE},
    {PlatformText::TextLengthMalformed, IDS_PLATFORM_TEXT_LENGTH_MALFORMED},
    {PlatformText::TextTooLong, IDS_PLATFORM_TEXT_TOO_LONG},
    {PlatformText::TooManyObjects, IDS_PLATFORM_TOO_MANY_OBJECTS},
    {PlatformText::KeyTooWide, IDS_PLATFORM_KEY_TOO_WIDE},
    {PlatformText::EmptyElementToStore, IDS_PLATFORM_EMPTY_ELEMENT_TO_STORE},
    {PlatformText::EmptyElementRead, IDS_PLATFORM_EMPTY_ELEMENT_READ},
    {PlatformText::ClassNotRegistered, IDS_PLATFORM_CLASS_NOT_REGISTERED},
    {PlatformText::NestedTooDeep, IDS_PLATFORM_NESTED_TOO_DEEP},
    {PlatformText::ReferenceBeyond, IDS_PLATFORM_REFERENCE_BEYOND},
    {PlatformText::DataEndsInClassName, IDS_PLATFORM_DATA_ENDS_IN_CLASS_NAME},
    {PlatformText::UnknownClass, IDS_PLATFORM_UNKNOWN_CLASS},
    {PlatformText::WrongSchema, IDS_PLATFORM_WRONG_SCHEMA},
    {PlatformText::ClassWhereObject, IDS_PLATFORM_CLASS_WHERE_OBJECT},
    {PlatformText::ObjectIncomplete, IDS_PLATFORM_OBJECT_INCOMPLETE},
    {PlatformText::SecondOwner, IDS_PLATFORM_SECOND_OWNER},
    {PlatformText::ClassNumberZero, IDS_PLATFORM_CLASS_NUMBER_ZERO},
    {PlatformText::ObjectWhereClass, IDS_PLATFORM_OBJECT_WHERE_CLASS},
    {PlatformText::NewObjectWhereReference, IDS_PLATFORM_NEW_OBJECT_WHERE_REFERENCE},
    {PlatformText::ClassNotCreated, IDS_PLATFORM_CLASS_NOT_CREATED},
    {PlatformText::TooMuchMemory, IDS_PLATFORM_TOO_MUCH_MEMORY},
    {PlatformText::FileNotOpenedForReading, IDS_PLATFORM_FILE_NOT_OPENED_FOR_READING},
    {PlatformText::FileNotRead, IDS_PLATFORM_FILE_NOT_READ},
    {PlatformText::FileNotOpenedForWriting, IDS_PLATFORM_FILE_NOT_OPENED_FOR_WRITING},
    {PlatformText::FileNotWritten, IDS_PLATFORM_FILE_NOT_WRITTEN},
    {PlatformText::FileNotCreatedBeside, IDS_PLATFORM_FILE_NOT_CREATED_BESIDE},
    {PlatformText::FileIsFolder, IDS_PLATFORM_FILE_IS_FOLDER},
    {PlatformText::FileIsPipe, IDS_PLATFORM_FILE_IS_PIPE},
    {PlatformText::FileIsDevice, IDS_PLATFORM_FILE_IS_DEVICE},
    {PlatformText::FileIsSocket, IDS_PLATFORM_FILE_IS_SOCKET},
    {PlatformText::FileNotRegular, IDS_PLATFORM_FILE_NOT_REGULAR},
    {PlatformText::FileWriteProtected, IDS_PLATFORM_FILE_WRITE_PROTECTED},
};
// Compares only the number of rows with PlatformText::Count, so when Count grows with a new value
// the build stops until a row is added. Two rows in the wrong order still compile; the lookup
// below catches those.
static_assert(std::size(kPlatformTextIds) == static_cast<std::size_t>(PlatformText::Count));

}  // namespace

std::string PlatformTextInBuildLanguage(PlatformText id)
{
    const auto index = static_cast<std::size_t>(id);
    // The range test has to come first, because the second test reads the row. Count itself equals
    // the number of rows and ends here, as does a negative value, which the cast turns into a huge
    // index. The second test compares the row's own key: were the rows of two values swapped, both
    // would give the empty text, not each other's message.
    if (index >= std::size(kPlatformTextIds) || kPlatformTextIds[index].first != id)
        return {};
    return LoadResString(kPlatformTextIds[index].second);
}
