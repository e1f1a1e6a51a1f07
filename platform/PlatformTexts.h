#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// The texts the platform layer writes into its failures (a file that does not open, an archive
// that does not read), which the messages above it show as their detail. The platform has no
// string table, so the program installs at start a lookup that gives each text in the build's
// language (PlatformTextInBuildLanguage, resources/PlatformTexts.h); without one the English
// texts below stand, as a developer's tools and the tests of the platform read them.

// Each text with its English form; %1, %2, ... are its arguments in order.
#define PLANTORA_PLATFORM_TEXTS(X)                                                                                 \
    X(ArchiveFailed, "Error in the archive: %1")                                                                   \
    X(ArchiveFailedNamed, "Error in the archive %1: %2")                                                           \
    X(ArchiveClosed, "the archive is used after it was closed.")                                                   \
    X(ArchiveNotStoring, "the archive is open for loading and cannot be written.")                                 \
    X(ArchiveNotLoading, "the archive is open for storing and cannot be read.")                                    \
    X(WrongClass, "an object of class \"%1\" stands where an object of class \"%2\" is expected.")                 \
    X(DataEnds, "the data ends before the record is complete.")                                                    \
    X(CollectionTooLargeToStore, "a collection of %1 elements is too large to be stored.")                         \
    X(CollectionTooLong, "a collection claims %1 elements, more than the %2 bytes left can hold.")                 \
    X(TextTooLongToStore, "a text of %1 characters is too long to be stored.")                                     \
    X(TextLengthMalformed, "a text has a malformed length.")                                                       \
    X(TextTooLong, "a text claims %1 characters, more than the %2 bytes left can hold.")                           \
    X(TooManyObjects, "the archive holds more objects than it can number.")                                        \
    X(KeyTooWide, "the key %1 does not fit into 16 bits.")                                                         \
    X(EmptyElementToStore, "a collection holds an empty element, which cannot be stored.")                         \
    X(EmptyElementRead, "an element of a collection is an empty object reference.")                                \
    X(ClassNotRegistered, "the class \"%1\" is not registered, so a file holding it could not be read back.")      \
    X(NestedTooDeep, "objects are nested more than %1 levels deep.")                                               \
    X(ReferenceBeyond, "a reference names number %1, but only %2 numbers have been handed out so far.")            \
    X(DataEndsInClassName, "the data ends inside a class name.")                                                   \
    X(UnknownClass, "the class \"%1\" is unknown to this program.")                                                \
    X(WrongSchema, "the class \"%1\" is stored under schema %2, but only schema %3 can be read.")                  \
    X(ClassWhereObject, "number %1 names a class where an object is expected.")                                    \
    X(ObjectIncomplete, "number %1 names an object that was not read completely.")                                 \
    X(SecondOwner, "object number %1 is referenced a second time where it would get a second owner.")              \
    X(ClassNumberZero, "a reference names class number 0.")                                                        \
    X(ObjectWhereClass, "number %1 names an object where a class is expected.")                                    \
    X(NewObjectWhereReference,                                                                                     \
      "a new object of class \"%1\" stands where a reference to an object read before is expected.")               \
    X(ClassNotCreated, "the class \"%1\" cannot be created.")                                                      \
    X(TooMuchMemory,                                                                                               \
      "its objects would take more than %1 bytes of memory for each byte of the data, or more than %2 MB in all.") \
    X(FileNotOpenedForReading, "Cannot open the file %1 for reading: %2.")                                         \
    X(FileNotRead, "Cannot read the file %1: %2.")                                                                 \
    X(FileNotOpenedForWriting, "Cannot open the file %1 for writing: %2.")                                         \
    X(FileNotWritten, "Cannot write the file %1: %2.")                                                             \
    X(FileNotCreatedBeside, "Cannot create a file next to %1: %2.")                                                \
    X(FileIsFolder, "%1 is a folder, not a file.")                                                                 \
    X(FileIsPipe, "%1 is a pipe, not a file.")                                                                     \
    X(FileIsDevice, "%1 is a device, not a file.")                                                                 \
    X(FileIsSocket, "%1 is a socket, not a file.")                                                                 \
    X(FileNotRegular, "%1 is not a regular file.")                                                                 \
    X(FileWriteProtected, "The file %1 is write-protected; it is kept.")

enum class PlatformText {
#define PLANTORA_PLATFORM_TEXT_ID(name, english) name,
    PLANTORA_PLATFORM_TEXTS(PLANTORA_PLATFORM_TEXT_ID)
#undef PLANTORA_PLATFORM_TEXT_ID
        Count
};

// The text of id in the build's language, or the empty text for the English one.
using PlatformTextLookup = std::string (*)(PlatformText id);

// Installs the lookup (nullptr for the English texts) and returns the one installed before.
PlatformTextLookup SetPlatformTextLookup(PlatformTextLookup lookup);

// The English form of id.
const char* EnglishPlatformText(PlatformText id) noexcept;

// The text of id as the installed lookup gives it, %1, %2, ... replaced by args.
std::string PlatformTextOf(PlatformText id, std::initializer_list<std::string_view> args = {});

// The pattern with %1, %2, ... (up to %9) replaced by the arguments in order, in one pass, so
// that an argument holding "%2" stays as it is.
std::string FillPlaceholders(std::string_view pattern, std::initializer_list<std::string_view> args);
