/*
 * Checks the program's text table from several sides: its contents and order, the lookup by id
 * with and without arguments, and the script that generates it. The data tests walk kStringTable
 * directly or ask LoadResString, which gives the empty text for an unknown id. One test scans the
 * program's sources for literals shown in message boxes. The generator tests write small table
 * files, run cmake on them in a child process and read the generated C++ back; they skip when
 * cmake cannot be started. Replaced texts and lookups are put back when their scope ends.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PlatformTexts.h"
#include "resources/PlatformTexts.h"
#include "resources/StringTable.h"
#include "support/ScopedOverride.h"
#include "support/ScopedResString.h"

// POSIX leaves this declaration to the program. It must stay outside the unnamed namespace, where
// it would name a different variable with internal linkage.
extern char** environ;

namespace {

// The entries use the named constants, so renumbering the table does not disturb them as long as
// each name keeps its text.
struct Entry {
    int id;
    const char* text;
};

// Texts of the Italian build, byte for byte, from every part of the program.
constexpr Entry kKnownEntries[] = {
    // drawing
    {IDS_GROUP_GENERAL, "Informazioni generali"},
    {IDS_GROUP_VISIBILITY, "Informazioni di visibilità"},
    {IDS_SHEET_SNAP_SIZE, "Distanza Snap Oggetto"},
    {IDS_VIEWPOINT_BUILDINGS, "Immobili"},
    {IDS_SHEET_PAGE_ID, "Numero di foglio"},
    {IDS_TITLE_PAGE_OF_PAGES, "Pagina: [%s] di [%s] Pagine"},
    {IDS_TITLE_DESIGNER, "Disegnato da"},
    {IDS_PROP_INNER_DEPTH1, "Internal Depth1"},
    {IDS_PROP_MAXIMUM_EQUIPMENTS, "Materiale massimo"},
    {IDS_LANGUAGE_CODE, "ITA"},
    // model
    {IDS_DEVICE_CIRCUIT_BREAKER, "Interruttore di circuito"},
    {IDS_DEVICE_PUSH_BUTTON_IN_DOOR, "Pulsante all'interno"},
    {IDS_DEVICE_END_TERMINAL, "Terminale Destinazione"},
    {IDS_DEVICE_CONNECTION_POINT, "Connection Point"},
    {IDS_DEVICE_GROUP_AUDIO_VISUAL, "Audio - video"},
    {IDS_DEVICE_UNDEFINED, "Non definito"},
    {IDS_DIFFERENT_VALUES, "**DIFF**"},
    {IDS_ALL_SEGMENTS, "Tutti"},
    {IDS_OUTPUT_NAME, "Nodo d'uscita quadro"},
    {IDS_FRONT_PLATE_OPENING, "Sezione d'apertura della piastra frontale"},
    {IDS_UNTITLED, "Senza titolo"},
    {IDS_DEFAULT_VIEWPOINT_NAME, "Standard"},
    {IDS_PROJECT_FILE_FILTER, "Plantora Progetti(*.vop)|*.vop|Plantora Modelli(*.vot)|*.vot|Tutti i File(*.*)|*.*|"},
    {IDS_OPEN_PROJECT_TITLE, "Apri file progetto"},
    {IDS_PAGE_LABEL, "Foglio"},
    {IDS_FIRST_FORMULA, "Prima formula"},
    {IDS_FIFTH_FORMULA, "Quinta Formula"},
    {IDS_PANEL_MODULAR_SPACE, "Spazio modulare (%)"},
    // catalog
    {IDS_PROP_RESIDUAL_CURRENT_PROTECTION_SENSITIVITY, "Sensibilità protezione corrente secondaria"},
    {IDS_PROP_BREAKING_CAPACITY, "Capacità di rottura"},
    {IDS_ERR_CODE_EXISTS, "Errore - Il codice specificato è già esistente"},
    {IDS_ASK_SAME_CODE_FOR_ALL, "Vuoi assegnare lo stesso codice a tutti i simboli dello stesso tipo?"},
    {IDS_SET_STANDARD_MATERIAL_TITLE, "Imposta materiale standard"},
    {IDS_CMD_DELETE_USER_PART, "Cancella Componente"},
    // engineering
    {IDS_ERR_OPENING_WITHOUT_SPACE, "L'apertura della piastra frontale non ha lo spazio richiesto..."},
    {IDS_ERR_UNKNOWN_COMBINATION, "Errore- combinazione sconosciuta!"},
    {IDS_FINDING_NOT_CONNECTED, "Il componente non è connesso - Errore"},
    {IDS_CHECK_ERROR_COUNT, "%ld errori trovati"},
    {IDS_CHECK_DESIGN_RULES, "Verifica regole di progetto"},
    {IDS_PLACEMENT_SEMI_AUTOMATIC, "Semi-automatico"},
    {IDS_ERR_DROP_INTO_OWN_BRANCH, "Non permesso il rilascio di nodo dentro la sua propria diramazione- Errore"},
    // editing
    {IDS_CMD_ROTATE_RIGHT, "Ruota 90° a destra"},
    {IDS_CMD_ZOOM_100, "Zoom 100%"},
    {IDS_CMD_DRAW_ROOM_BY_VECTORS, "Disegna Stanza tramite Vettori"},
    {IDS_IMPORT_BACKGROUND_TITLE, "Importa disegno sfondo"},
    {IDS_IMPORT_BACKGROUND_FILTER, "File XML neutro(*.xml)|*.xml|File AutoCAD DWG(*.dwg)|*.dwg|Tutti i file(*.*)|*.*|"},
    {IDS_ASK_DELETE_PAGE, "Eliminare il foglio attivo permanente?"},
    {IDS_ASK_DELETE_SELECTION, "Sei sicuro di voler cancellare i componenti selezionati..."},
    // user interface
    {IDS_RIBBON_PRINT_PREVIEW, "Antepr&ima di stampa"},
    {IDS_RIBBON_PANEL_HELP, "?"},
    {IDS_GENERAL_INCLUDE_PAGE_ROOM_CATEGORY, "Includi Pagina & Stanza in Categoria"},
    {IDS_GENERAL_ADDITIONAL_CABLE_LENGTH_PERCENT, "Lunghezza Addizionale Cavo (%)"},
    {IDS_ASK_DELETE_PANEL, "Eliminare il pannello attivo '%s' permanente?"},
    {IDS_ASK_ANNOTATE_ALL, "Tutti i componenti saranno siglati automaticamente! \nProcedere al trattamento?"},
    {IDS_HELP_MANUAL_PATH, "\\Documentation\\Plantora.chm"},
    {IDS_APP_TITLE, "Plantora"},
    {IDS_DESIGNER_NAME, "Nome "},
    {IDS_VIEW_CATEGORY_TREE, "Albero delle categorie"},
    {IDS_RIBBON_LOOK, "Stile"},
    // documents
    {IDS_CURRENCY_SYMBOL, "€"},
    {IDS_DECIMAL_MARK, "."},
    {IDS_EXPORT_BOM_FILTER,
     "File Excel XML (*.xml)|*.xml| File delimitati con virgola  (*.csv)|*.csv|"
     "File delimitati con tabella (*.txt)|*.txt|Tutti i file(*.*)|*.*|"},
    // The page's drawing XML is the neutral XML the background import reads, no workbook.
    {IDS_EXPORT_XML_FILTER, "File XML neutro(*.xml)|*.xml|Tutti i file(*.*)|*.*|"},
    {IDS_EXPORT_DWG_TITLE, "Esporta Disegno AutoCAD DWG"},
    {IDS_COLUMN_UNIT_PRICE, "Prezzo unità"},
    {IDS_COLUMN_QUANTITY, "Quantità"},
    {IDS_TAB_POWER_LOSS_COMPONENTS, "Power Loss In Components"},
    {IDS_TAB_POWER_LOSS_PANEL, "Power Loss In Panel"},
};

TEST(StringTable, HoldsTheTextsOfTheItalianBuildExactly)
{
    for (const Entry& entry : kKnownEntries)
        EXPECT_EQ(LoadResString(entry.id), entry.text) << "string " << entry.id;
}

TEST(StringTable, IdsAscendOnceEachSoTheBinarySearchFindsEveryEntry)
{
    // The loops below would pass on an empty table without having looked at anything.
    ASSERT_GT(kStringTableSize, 0u);
    // Strictly less also rules out duplicates, of which a binary search would reach just one.
    for (std::size_t i = 1; i < kStringTableSize; ++i)
        EXPECT_LT(kStringTable[i - 1].id, kStringTable[i].id) << "at position " << i;
    // Looks up each id the way callers do, including the first and last entries, where a wrong
    // search bound would show.
    for (std::size_t i = 0; i < kStringTableSize; ++i)
        EXPECT_EQ(LoadResString(static_cast<int>(kStringTable[i].id)), kStringTable[i].text);
}

// A table saved in another code page would show broken accents everywhere.
bool IsValidUtf8(const std::string& text)
{
    // Walks the text one character at a time: the lead byte gives the length, and the bytes after
    // it must be continuation bytes. The empty text is valid.
    std::size_t i = 0;
    while (i < text.size()) {
        // Where char is signed, a lead byte such as 0xC3 would be negative without the cast and
        // pass for ASCII.
        const auto lead = static_cast<unsigned char>(text[i]);
        // The leading bits give the length: 0xC3 >> 5 is 6, so "à", stored as C3 A0, takes two
        // bytes, and 0xE2 >> 4 is 0xE, so "€", stored as E2 82 AC, takes three. A continuation
        // byte in this place matches no case and gives 0.
        std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 0;
        // With length 0 the loop would never move on, and a character cut off at the end would be
        // read past the text.
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            // Continuation bytes have the form 10xxxxxx. An "à" saved as the single byte 0xE0
            // announces three bytes and fails here when plain letters follow it.
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += length;
    }
    return true;
}

// Words of English a text of the Italian build must not hold (whole words, as written).
constexpr const char* kEnglishWords[] = {
    "the",    "The",    "Print",  "Panel",   "Output",   "Outputs",   "Error",   "error",   "Failed",
    "failed", "Cannot", "cannot", "not",     "found",    "Break",     "Insert",  "Wizard",  "files",
    "Open",   "Save",   "Please", "Unknown", "Invalid",  "invalid",   "missing", "Warning", "Loading",
    "with",   "from",   "and",    "Move",    "Forwards", "Backwards",
};

// Texts only the ENG and DAN builds show (the power-loss documents and their properties).
bool IsShownOnlyByOtherBuilds(unsigned id)
{
    // The first condition covers a range of ids, so a text added between these two constants is
    // also left out of the English scan.
    return (id >= IDS_PROP_POWER_LOSS && id <= IDS_PROP_POWER_LOSS_AVAILABLE) || id == IDS_TAB_POWER_LOSS_COMPONENTS ||
           id == IDS_TAB_POWER_LOSS_WIRES || id == IDS_TAB_POWER_LOSS_PANEL || id == IDS_GROUP_POWER_LOSS ||
           id == IDS_PRINT_PANEL_POWER_LOSS_DOCUMENTS;
}

TEST(StringTable, NoTextTheItalianBuildShowsIsInEnglish)
{
    // isalpha is undefined for negative values, which the bytes of accented letters have where
    // char is signed. In the C locale those bytes are not letters, so an accented letter beside a
    // match counts as a word boundary.
    const auto isLetter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    for (std::size_t i = 0; i < kStringTableSize; ++i) {
        if (IsShownOnlyByOtherBuilds(kStringTable[i].id))
            continue;
        const std::string text = kStringTable[i].text;
        for (const char* word : kEnglishWords) {
            const std::string w = word;
            // Goes on after the first hit, which may sit inside a longer word while a later one
            // stands alone.
            for (std::size_t at = text.find(w); at != std::string::npos; at = text.find(w, at + 1)) {
                // A hit counts when neither neighbour is a letter. In "Standard" the word "and"
                // begins at position 2, after a t, so start is false and the text passes. Position
                // 0 is tested first because nothing precedes it.
                const bool start = at == 0 || !isLetter(text[at - 1]);
                const bool end = at + w.size() == text.size() || !isLetter(text[at + w.size()]);
                EXPECT_FALSE(start && end)
                    << "string " << kStringTable[i].id << " \"" << text << "\" has \"" << w << "\"";
            }
        }
    }
}

// Every text the platform writes into a failure has its text in the build's language, with the
// same arguments as the English one, and the installed lookup gives it.
TEST(StringTable, ThePlatformsFailureTextsHaveTheirTextsInTheBuildsLanguage)
{
    // Matches %1 to %9; %0 and a bare percent sign are ordinary text.
    const std::regex placeholder("%[1-9]");
    const auto placeholders = [&placeholder](const std::string& text) {
        std::vector<std::string> found;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
            found.push_back(it->str());
        // Sorted because a translation may name the arguments in another order. Repeats are kept,
        // so a placeholder must occur equally often in both texts.
        std::sort(found.begin(), found.end());
        return found;
    };
    // Relies on the enumerators running from 0 without gaps and on Count coming after them.
    for (int i = 0; i < static_cast<int>(PlatformText::Count); ++i) {
        const auto id = static_cast<PlatformText>(i);
        const std::string english = EnglishPlatformText(id);
        const std::string shown = PlatformTextInBuildLanguage(id);
        EXPECT_FALSE(shown.empty()) << english;
        // Catches an entry that still holds the English text or falls back to it.
        EXPECT_NE(shown, english);
        EXPECT_EQ(placeholders(shown), placeholders(english)) << shown;
    }
    // Without an installed lookup the English text is used, so this line needs to run before the
    // override below.
    EXPECT_EQ(PlatformTextOf(PlatformText::FileIsFolder, {"\"/tmp\""}), "\"/tmp\" is a folder, not a file.");
    const ScopedOverride texts(SetPlatformTextLookup, &PlatformTextInBuildLanguage);
    EXPECT_EQ(PlatformTextOf(PlatformText::FileIsFolder, {"\"/tmp\""}), "\"/tmp\" è una cartella, non un file.");
}

// A message box that shows a literal shows English the day one is written; every message text
// comes from the table. The pattern is checked on examples first, so that the scan cannot pass
// by matching nothing.
const std::regex kShownLiteral(R"(\b(MessageBox|wxMessageBox|wxLogError|wxLogWarning|wxLogMessage|SetStatusText)\(\s*)"
                               R"((Format\(\s*|std::string\(\s*|wxString\(\s*|Utf8\(\s*)?"[^"])");

TEST(StringTable, TheLiteralScanFindsALiteralShownInAMessageBox)
{
    struct Case {
        const char* code;
        bool found;
    };
    // The pattern wants the call, optionally a wrapper such as Format(, and then a quote followed
    // by a character other than a quote. That last part lets the empty text through. Blanks after
    // the bracket may include a line break, as in the second case, and a declaration does not
    // match because a parameter type follows its bracket.
    const Case cases[] = {
        {R"(MessageBox("Error creating compatible device context !!!");)", true},
        {"MessageBox(\n        \"The project cannot be saved to \" + name);", true},
        {R"(MessageBox(Format("Depth of cabinet '%s'", name), PromptButtons::Ok);)", true},
        {R"(MessageBox(std::string("Unknown Tag ") + name);)", true},
        {R"(wxMessageBox("Failed");)", true},
        {R"(status->SetStatusText("Ready", 0);)", true},
        {R"(MessageBox(LoadResString(IDS_ERR_NO_CABINET));)", false},
        {R"(MessageBox(WithDetail(LoadResString(IDS_ERR_DRAWING_FILE_MISSING, {name}), cause));)", false},
        {R"(status->SetStatusText("", 0);)", false},
        {R"(PromptAnswer MessageBox(const std::string& text);)", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::regex_search(c.code, kShownLiteral), c.found) << c.code;
}

TEST(StringTable, NoSourceOfTheProgramShowsALiteralInAMessageBox)
{
    // The build has to define this macro as a path. A listed folder that does not exist makes the
    // iterator throw, so a renamed folder fails the test instead of dropping out of the scan.
    const std::filesystem::path source = PLANTORA_SOURCE;
    std::size_t files = 0;
    for (const char* folder : {"platform", "resources", "drawing", "model", "catalog", "engineering", "pages",
                               "editing", "output", "ui", "app"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(source / folder)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
                continue;
            ++files;
            std::ifstream in(entry.path(), std::ios::binary);
            // Read as one string, because a call and its literal can stand on different lines.
            const std::string code((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (auto it = std::sregex_iterator(code.begin(), code.end(), kShownLiteral); it != std::sregex_iterator();
                 ++it) {
                const auto line = 1 + std::count(code.begin(), code.begin() + it->position(), '\n');
                ADD_FAILURE() << std::filesystem::relative(entry.path(), source).string() << ":" << line
                              << " shows a literal: " << it->str();
            }
        }
    }
    // A wrong path or file filter would find few files and otherwise let the test pass.
    EXPECT_GT(files, 100u);
}

// Placeholders are filled in one pass: a name that holds "%2" is shown as it is.
TEST(StringTable, PlaceholdersTakeTheArgumentsInOrderOnce)
{
    struct Case {
        const char* pattern;
        // Must hold one, two or nine arguments, the sizes the switch below handles; its default
        // branch reads indexes 0 to 8.
        std::vector<std::string> args;
        const char* text;
    };
    // The third case shows the single pass: "%1 e %2" with "%2" and "x" gives "%2 e x", where a
    // second pass would make it "x e x". A placeholder without an argument stays in the text, as
    // do %0 and a percent sign with no digit after it.
    const Case cases[] = {
        {"Il progetto %1 non si apre: %2", {"a.vop", "rotto"}, "Il progetto a.vop non si apre: rotto"},
        {"%2 prima di %1", {"uno", "due"}, "due prima di uno"},
        {"%1 e %2", {"%2", "x"}, "%2 e x"},
        {"%1/%1", {"a"}, "a/a"},
        {"%1 %2 %3", {"a"}, "a %2 %3"},
        {"100% di %1, %0 e 50%", {"x"}, "100% di x, %0 e 50%"},
        {"Nessun segnaposto", {"x"}, "Nessun segnaposto"},
        {"%9", {"1", "2", "3", "4", "5", "6", "7", "8", "nove"}, "nove"},
    };
    for (const Case& c : cases) {
        // The table has no entry 40000, so the override supplies the pattern without hiding a real
        // text.
        ScopedResString pattern(40000, c.pattern);
        std::string text;
        // The arguments are passed as a braced list, whose length is fixed at compile time, so
        // each size needs its own call.
        switch (c.args.size()) {
        case 1:
            text = LoadResString(40000, {c.args[0]});
            break;
        case 2:
            text = LoadResString(40000, {c.args[0], c.args[1]});
            break;
        default:
            text = LoadResString(40000, {c.args[0], c.args[1], c.args[2], c.args[3], c.args[4], c.args[5], c.args[6],
                                         c.args[7], c.args[8]});
        }
        EXPECT_EQ(text, c.text) << c.pattern;
    }
}

TEST(StringTable, TheTechnicalCauseComesAfterTheUsersWords)
{
    EXPECT_EQ(WithDetail("Il file non si salva.", "No space left on device"),
              "Il file non si salva.\n\nDettagli: No space left on device");
    // Without a cause the blank line and the "Dettagli" label are left out too.
    EXPECT_EQ(WithDetail("Il file non si salva.", ""), "Il file non si salva.");
    // A real message of the program: what failed, what to do, then the cause.
    const std::string text = WithDetail(LoadResString(IDS_ERR_PROJECT_NOT_SAVED, {"\"/tmp/a.vop\""}), "EIO");
    EXPECT_EQ(text.find("%1"), std::string::npos) << text;
    // find gives npos, the largest value, for something missing, so a message without the path
    // fails here and one without "Salva con nome" fails in the next comparison.
    EXPECT_LT(text.find("/tmp/a.vop"), text.find("Salva con nome")) << text;
    EXPECT_LT(text.find("Salva con nome"), text.find("Dettagli: EIO")) << text;
}

TEST(StringTable, EveryTextIsUtf8)
{
    for (std::size_t i = 0; i < kStringTableSize; ++i)
        EXPECT_TRUE(IsValidUtf8(kStringTable[i].text)) << "string " << kStringTable[i].id;
}

// Returns one piece more than there are semicolons and keeps the empty ones: "a;;b" gives "a", ""
// and "b", a semicolon at the end adds an empty last piece, and the empty text gives one empty
// piece.
std::vector<std::string> SplitAtSemicolons(const std::string& text)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(';', start);
        // For the last piece end is npos, and substr cuts the oversized length to what is left.
        // After a final semicolon start equals the text's size, which substr still accepts.
        pieces.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return pieces;
        start = end + 1;
    }
}

TEST(StringTable, OptionListsSplitIntoTheirChoices)
{
    struct OptionList {
        int id;
        std::size_t count;
        // Index, counted from 0, of the choice that is compared; it must be less than count.
        std::size_t probe;
        const char* choice;
    };
    const OptionList lists[] = {
        {IDS_CHOICES_MOUNTING_MODE, 4, 3, "Sotto"},
        {IDS_CHOICES_PLACEMENT, 4, 3, "Soffitto teso"},
        {IDS_CHOICES_CONSTRUCTION1, 11, 10, "Piastra di montaggio"},
        {IDS_CHOICES_CONSTRUCTION2, 8, 7, "Plastica"},
        {IDS_CHOICES_CONSTRUCTION3, 10, 7, "Assicelle orizzontali"},
        {IDS_CHOICES_CONSTRUCTION4, 11, 10, "Terra"},
        {IDS_CHOICES_DENSITY, 10, 9, "A prova di vento"},
        {IDS_CHOICES_MATERIAL_COLOR, 3, 1, "Grigio"},
        {IDS_CHOICES_ROOM_TYPE, 7, 6, "Cucinetta"},
        {IDS_CHOICES_CABLE_TYPE, 11, 8, "Linea alimentazionee"},
        {IDS_CHOICES_CHANNEL_TYPE, 9, 8, "Traccia zigrinata"},
        {IDS_CHOICES_MATERIAL_SURFACE1, 6, 1, "Galvanizzato a calore"},
        {IDS_CHOICES_MATERIAL_SURFACE2, 6, 5, "Antigas"},
        {IDS_CHOICES_HOLE_TYPE, 3, 1, "In situazione"},
        {IDS_CHOICES_HOLE_SHAPE, 2, 1, "Rettangolare"},
        {IDS_CHOICES_CABLE_MATERIAL, 4, 3, "Alluminio ritorto"},
        {IDS_TAG_POSITIONS, 4, 2, "Cima"},
        {IDS_VOLTAGES, 2, 0, "230.00V"},
        {IDS_CHOICES_PANEL_CORE_SIZES, 9, 8, "35.00mm"},
        {IDS_CHOICES_CORE_SIZES, 8, 0, "0.50mm"},
        {IDS_CHOICES_POLES, 8, 6, "3P+N+PE"},
    };
    for (const OptionList& list : lists) {
        const std::vector<std::string> choices = SplitAtSemicolons(LoadResString(list.id));
        // Stops the test on a wrong count, since probe could then lie past the end of choices.
        ASSERT_EQ(choices.size(), list.count) << "string " << list.id;
        EXPECT_EQ(choices[list.probe], list.choice) << "string " << list.id;
        // An empty choice would mean a doubled semicolon or one at either end of the list.
        for (const std::string& choice : choices)
            EXPECT_FALSE(choice.empty()) << "string " << list.id;
    }
    // The orientation texts are two whole entries, not one list.
    EXPECT_EQ(LoadResString(IDS_ORIENTATION_HORIZONTAL), "Orizzontale");
    EXPECT_EQ(LoadResString(IDS_ORIENTATION_VERTICAL), "Verticale");
}

TEST(StringTable, UnknownIdGivesTheEmptyText)
{
    // Mixes unused ids with negative ones and ones beyond 16 bits. An id cut to 16 bits would turn
    // 65536 into 0 and -1 into 65535, so the lookup has to compare the full value.
    for (int id : {0, 1, -1, -32930, 32919, 40000, 65535, 65536, 99999})
        EXPECT_EQ(LoadResString(id), "") << "string " << id;
    // The table is sorted, so one below its first id and one above its last lie just outside it.
    EXPECT_EQ(LoadResString(static_cast<int>(kStringTable[0].id) - 1), "");
    EXPECT_EQ(LoadResString(static_cast<int>(kStringTable[kStringTableSize - 1].id) + 1), "");
}

TEST(StringTable, OverrideWinsUntilRemoved)
{
    {
        ScopedResString code(IDS_LANGUAGE_CODE, "DAN");
        // An override can supply an id the table lacks, and two can be active at once; other ids
        // still come from the table.
        ScopedResString missing(40000, "nuovo");
        EXPECT_EQ(LoadResString(IDS_LANGUAGE_CODE), "DAN");
        EXPECT_EQ(LoadResString(40000), "nuovo");
        EXPECT_EQ(LoadResString(IDS_PAGE_LABEL), "Foglio");
    }
    EXPECT_EQ(LoadResString(IDS_LANGUAGE_CODE), "ITA");
    EXPECT_EQ(LoadResString(40000), "");
}

// The generator turns the table file into C++; these tests run it on files with the characters
// that CMake's list handling and C++ literals treat specially.
class StringTableGenerator : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = std::filesystem::path(PLANTORA_TEST_OUTPUT) / "string-table-generator";
        std::filesystem::create_directories(m_folder);
        // Climbs two folders from the fixtures, for instance from root/tests/fixtures to root, and
        // then enters resources. A trailing slash in the macro would use up one of the two steps.
        m_script = std::filesystem::path(PLANTORA_FIXTURES).parent_path().parent_path() / "resources" /
                   "GenerateStringTable.cmake";
        // A fatal failure in SetUp keeps the test body from running.
        ASSERT_TRUE(std::filesystem::exists(m_script));
    }

    // Exit status of the generator, or -1 when cmake could not be started.
    int Generate(const std::string& name, const std::string& table)
    {
        const std::filesystem::path input = m_folder / (name + ".tsv");
        // Both paths are kept in the fixture, so the reading helpers below see the files of the
        // latest call.
        m_output = m_folder / (name + ".cpp");
        m_header = m_folder / (name + ".h");
        // Files left from an earlier run would make a refused table look as if it had been
        // written.
        std::filesystem::remove(m_output);
        std::filesystem::remove(m_header);
        // The temporary stream is destroyed at the end of this statement, so the file is flushed
        // and closed before cmake reads it. Binary mode keeps the line ends as the test wrote
        // them.
        std::ofstream(input, std::ios::binary) << table;

        // The argument array needs writable character pointers, so the arguments live in named
        // strings that last beyond the spawn call.
        std::string inputArg = "-DINPUT=" + input.string();
        std::string outputArg = "-DOUTPUT=" + m_output.string();
        std::string headerArg = "-DHEADER=" + m_header.string();
        std::string scriptArg = m_script.string();
        char cmake[] = "cmake";
        char scriptFlag[] = "-P";
        // cmake needs the -D definitions before -P for the script to see them. No shell is
        // involved, so blanks in a path need no quoting, and the null pointer ends the list.
        char* argv[] = {cmake,      inputArg.data(),  outputArg.data(), headerArg.data(),
                        scriptFlag, scriptArg.data(), nullptr};

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Both output streams are discarded, because refused tables are expected to make cmake
        // print errors.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        // Searches PATH for cmake and reports a failure through its return value, not through
        // errno.
        const int spawned = posix_spawnp(&pid, "cmake", &actions, nullptr, argv, environ);
        // Released before the result is checked, so the early return needs no cleanup of its own.
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            return -1;
        int status = 0;
        // Waiting also reaps the child. A child ended by a signal has no exit status and gives -1
        // as well, which the tests treat like a cmake that did not start.
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }

    // The lines of a generated file that begin with the prefix, in order.
    static std::vector<std::string> LinesStartingWith(const std::filesystem::path& file, const std::string& prefix)
    {
        std::ifstream in(file, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            // Searching backwards from position 0 can match only at the start of the line. A file
            // that cannot be opened gives an empty list.
            if (line.rfind(prefix, 0) == 0)
                lines.push_back(line);
        }
        return lines;
    }

    // Depends on the generator's layout, four blanks and a brace before each entry. Generate must
    // have run first, since it sets the paths.
    std::vector<std::string> GeneratedEntries() const { return LinesStartingWith(m_output, "    {"); }
    std::vector<std::string> GeneratedNames() const { return LinesStartingWith(m_header, "inline constexpr int "); }

    std::filesystem::path m_folder;
    std::filesystem::path m_script;
    std::filesystem::path m_output;
    std::filesystem::path m_header;
};

TEST_F(StringTableGenerator, KeepsSpecialCharactersAndSortsById)
{
    // The byte order mark stands in a literal of its own because a hex escape takes in all hex
    // digits that follow, and the 65535 after it would become part of \xBF. The rows are out of
    // order and include a carriage return, a blank line, an empty text and semicolons, which
    // separate list items in CMake.
    const std::string table =
        "\xEF\xBB\xBF"
        "65535\tIDS_QUOTES\tdi \"virgolette\" [x] ]y[ fine\\\\\r\n"
        "7\tIDS_LIST\ta;b;;c;\n"
        "\n"
        "100\tIDS_ESCAPES\tàèìòù € tab\\tqui\\nriga\n"
        "6\tIDS_PATH_2\tC:\\\\\n"
        "5\tIDS_EMPTY\t\n"
        "32930\tIDS_CMAKE_SYNTAX\t${CMAKE_COMMAND} @X@\n";
    const int status = Generate("special", table);
    // GTEST_SKIP returns from the function it stands in, so it belongs in the test and not in
    // Generate, which returns an int.
    if (status == -1)
        GTEST_SKIP() << "cmake cannot be started here";
    ASSERT_EQ(status, 0);
    // Sorted by number; as text, 100 would come before 5. The byte order mark, the carriage return
    // and the blank line leave no trace. Quotes gain a backslash, while the table's own escapes
    // are copied as they stand because C++ reads them the same way.
    const std::vector<std::string> expected = {
        "    {5, \"\"},",
        "    {6, \"C:\\\\\"},",
        "    {7, \"a;b;;c;\"},",
        "    {100, \"àèìòù € tab\\tqui\\nriga\"},",
        "    {32930, \"${CMAKE_COMMAND} @X@\"},",
        "    {65535, \"di \\\"virgolette\\\" [x] ]y[ fine\\\\\"},",
    };
    EXPECT_EQ(GeneratedEntries(), expected);
    // The constants follow the order of the ids too, not that of the table.
    const std::vector<std::string> names = {
        "inline constexpr int IDS_EMPTY = 5;",
        "inline constexpr int IDS_PATH_2 = 6;",
        "inline constexpr int IDS_LIST = 7;",
        "inline constexpr int IDS_ESCAPES = 100;",
        "inline constexpr int IDS_CMAKE_SYNTAX = 32930;",
        "inline constexpr int IDS_QUOTES = 65535;",
    };
    EXPECT_EQ(GeneratedNames(), names);
}

TEST_F(StringTableGenerator, RefusesMalformedTablesWithoutWritingAnything)
{
    struct Case {
        const char* name;
        const char* table;
    };
    // The equal ids of the first case are separated by another row, so comparing neighbours in
    // file order would miss them. IDS_1A is refused although IDS_PATH_2 is accepted above: a digit
    // may begin a later part of the name but not the first. 65536 is one more than the 65535
    // accepted above.
    const Case cases[] = {
        {"duplicate", "1\tIDS_A\ta\n2\tIDS_B\tb\n1\tIDS_C\tc\n"},
        {"duplicate-name", "1\tIDS_A\ta\n2\tIDS_B\tb\n3\tIDS_A\tc\n"},
        {"unknown-escape", "1\tIDS_A\ta\\x41\n"},
        {"lone-backslash", "1\tIDS_A\tfine\\\n"},
        {"no-tab", "1 IDS_A a\n"},
        {"no-name", "1\ta\n"},
        {"empty-name", "1\t\ta\n"},
        {"lower-case-name", "1\tIDS_Page\ta\n"},
        {"name-without-prefix", "1\tPAGE\ta\n"},
        {"name-with-space", "1\tIDS_A B\ta\n"},
        {"name-doubled-underscore", "1\tIDS_A__B\ta\n"},
        {"name-trailing-underscore", "1\tIDS_A_\ta\n"},
        {"name-starting-with-digit", "1\tIDS_1A\ta\n"},
        {"not-a-number", "x1\tIDS_A\ta\n"},
        {"id-too-large", "65536\tIDS_A\ta\n"},
        {"tab-in-text", "1\tIDS_A\ta\tb\n"},
        {"empty", "\n\n"},
    };
    for (const Case& c : cases) {
        const int status = Generate(c.name, c.table);
        if (status == -1)
            GTEST_SKIP() << "cmake cannot be started here";
        EXPECT_NE(status, 0) << c.name;
        // Neither file may exist, so the generator has to finish its checks before it writes the
        // first one.
        EXPECT_FALSE(std::filesystem::exists(m_output)) << c.name;
        EXPECT_FALSE(std::filesystem::exists(m_header)) << c.name;
    }
}

}  // namespace
