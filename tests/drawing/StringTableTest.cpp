#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "resources/StringTable.h"
#include "support/ScopedResString.h"

extern char** environ;

namespace {

struct Entry {
    int id;
    const char* text;
};

// Texts of the Italian build, byte for byte, from every part of the program.
constexpr Entry kKnownEntries[] = {
    // drawing
    {32859, "Informazioni generali"},
    {32920, "Informazioni di visibilità"},
    {35135, "Distanza Snap Oggetto"},
    {35181, "Immobili"},
    {36001, "Numero di foglio"},
    {36036, "Pagina: [%s] di [%s] Pagine"},
    {36037, "Disegnato da"},
    {35088, "Internal Depth1"},
    {35051, "Materiale massimo"},
    {32930, "ITA"},
    // model
    {34001, "Interruttore di circuito"},
    {34017, "Pulsante all'interno"},
    {34029, "Terminale Destinazione"},
    {34211, "Connection Point"},
    {34311, "Audio - video"},
    {34000, "Non definito"},
    {32938, "**DIFF**"},
    {32937, "Tutti"},
    {35118, "Panel Output Node"},
    {32806, "Sezione d'apertura della piastra frontale"},
    {61443, "Senza titolo"},
    {32941, "Standard"},
    {32944, "Plantora Progetti(*.vop)|*.vop|Plantora Modelli(*.vot)|*.vot|Tutti i File(*.*)|*.*|"},
    {32847, "Apri file progetto"},
    {32809, "Foglio"},
    {35149, "Prima formula"},
    {35182, "Quinta Formula"},
    {36029, "Spazio modulare (%)"},
    // catalog
    {35063, "Sensibilità protezione corrente secondaria"},
    {35042, "Capacità di rottura"},
    {37064, "Errore - Il codice specificato è già esistente"},
    {37030, "Vuoi assegnare lo stesso codice a tutti i simboli dello stesso tipo?"},
    {32856, "Imposta materiale standard"},
    {32963, "Cancella Componente"},
    // engineering
    {37011, "L'apertura della piastra frontale non ha lo spazio richiesto..."},
    {37012, "Errore- combinazione sconosciuta!"},
    {37047, "Il componente non è connesso - Errore"},
    {37049, "%ld errori trovati"},
    {38060, "Verifica regole di progetto"},
    {32813, "Semi-automatico"},
    {37034, "Non permesso il rilascio di nodo dentro la sua propria diramazione- Errore"},
    // editing
    {32721, "Ruota 90° a destra"},
    {32746, "Zoom 100%"},
    {32928, "Disegna Stanza tramite Vettori"},
    {32891, "Importa disegno sfondo"},
    {32936, "Neutral XML file(*.xml)|*.xml|AutoCAD DWG file(*.dwg)|*.dwg|Tutti i file(*.*)|*.*|"},
    {37033, "Eliminare il foglio attivo permanente?"},
    {37058, "Sei sicuro di voler cancellare i componenti selezionati..."},
    // user interface
    {38007, "Antepr&ima di stampa"},
    {38064, "?"},
    {36069, "Includi Pagina & Stanza in Categoria"},
    {36070, "Lunghezza Addizionale Cavo (%)"},
    {37032, "Eliminare il pannello attivo '%s' permanente?"},
    {37037, "Tutti i componenti saranno siglati automaticamente! \nProcedere al trattamento?"},
    {32927, "\\Documentation\\Plantora.chm"},
    {57344, "Plantora"},
    {36008, "Nome "},
    {32835, "Albero delle categorie"},
    // documents
    {32786, "€"},
    {32787, "."},
    {32850, "File Excel XML (*.xml)|*.xml| File delimitati con virgola  (*.csv)|*.csv|File delimitati con tabella "
            "(*.txt)|*.txt|All files(*.*)|*.*|"},
    {32925, "Excel XML file(*.xml)|*.xml|Tutti i file(*.*)|*.*|"},
    {32933, "Esporta Disegno AutoCAD DWG"},
    {35125, "Prezzo unità"},
    {35124, "Quantità"},
    {32871, "Power Loss In Components"},
    {32892, "Power Loss In Panel"},
};

TEST(StringTable, HoldsTheTextsOfTheItalianBuildExactly)
{
    for (const Entry& entry : kKnownEntries)
        EXPECT_EQ(LoadResString(entry.id), entry.text) << "string " << entry.id;
}

TEST(StringTable, IdsAscendOnceEachSoTheBinarySearchFindsEveryEntry)
{
    ASSERT_GT(kStringTableSize, 0u);
    for (std::size_t i = 1; i < kStringTableSize; ++i)
        EXPECT_LT(kStringTable[i - 1].id, kStringTable[i].id) << "at position " << i;
    for (std::size_t i = 0; i < kStringTableSize; ++i)
        EXPECT_EQ(LoadResString(static_cast<int>(kStringTable[i].id)), kStringTable[i].text);
}

// A table saved in another code page would show broken accents everywhere.
bool IsValidUtf8(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += length;
    }
    return true;
}

TEST(StringTable, EveryTextIsUtf8)
{
    for (std::size_t i = 0; i < kStringTableSize; ++i)
        EXPECT_TRUE(IsValidUtf8(kStringTable[i].text)) << "string " << kStringTable[i].id;
}

std::vector<std::string> SplitAtSemicolons(const std::string& text)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(';', start);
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
        std::size_t probe;
        const char* choice;
    };
    const OptionList lists[] = {
        {35069, 4, 3, "Sotto"},
        {35070, 4, 3, "Soffitto teso"},
        {35102, 11, 10, "Piastra di montaggio"},
        {35103, 8, 7, "Plastica"},
        {35104, 10, 7, "Assicelle orizzontali"},
        {35105, 11, 10, "Terra"},
        {35071, 10, 9, "A prova di vento"},
        {35072, 3, 1, "Grigio"},
        {35087, 7, 6, "Cucinetta"},
        {35098, 11, 8, "Linea alimentazionee"},
        {35101, 9, 8, "Traccia zigrinata"},
        {35108, 6, 1, "Galvanizzato a calore"},
        {35109, 6, 5, "Antigas"},
        {35113, 3, 1, "In situazione"},
        {35114, 2, 1, "Rettangolare"},
        {35076, 4, 3, "Alluminio ritorto"},
        {35078, 4, 2, "Cima"},
        {35107, 2, 0, "230.00V"},
        {35211, 9, 8, "35.00mm"},
        {35212, 8, 0, "0.50mm"},
        {35213, 8, 6, "3P+N+PE"},
    };
    for (const OptionList& list : lists) {
        const std::vector<std::string> choices = SplitAtSemicolons(LoadResString(list.id));
        ASSERT_EQ(choices.size(), list.count) << "string " << list.id;
        EXPECT_EQ(choices[list.probe], list.choice) << "string " << list.id;
        for (const std::string& choice : choices)
            EXPECT_FALSE(choice.empty()) << "string " << list.id;
    }
    // The orientation texts are two whole entries, not one list.
    EXPECT_EQ(LoadResString(35096), "Orizzontale");
    EXPECT_EQ(LoadResString(35097), "Verticale");
}

TEST(StringTable, UnknownIdGivesTheEmptyText)
{
    for (int id : {0, 1, -1, -32930, 32919, 40000, 65535, 65536, 99999})
        EXPECT_EQ(LoadResString(id), "") << "string " << id;
    EXPECT_EQ(LoadResString(static_cast<int>(kStringTable[0].id) - 1), "");
    EXPECT_EQ(LoadResString(static_cast<int>(kStringTable[kStringTableSize - 1].id) + 1), "");
}

TEST(StringTable, OverrideWinsUntilRemoved)
{
    {
        ScopedResString code(32930, "DAN");
        ScopedResString missing(40000, "nuovo");
        EXPECT_EQ(LoadResString(32930), "DAN");
        EXPECT_EQ(LoadResString(40000), "nuovo");
        EXPECT_EQ(LoadResString(32809), "Foglio");
    }
    EXPECT_EQ(LoadResString(32930), "ITA");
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
        m_script = std::filesystem::path(PLANTORA_FIXTURES).parent_path().parent_path() / "resources" /
                   "GenerateStringTable.cmake";
        ASSERT_TRUE(std::filesystem::exists(m_script));
    }

    // Exit status of the generator, or -1 when cmake could not be started.
    int Generate(const std::string& name, const std::string& table)
    {
        const std::filesystem::path input = m_folder / (name + ".tsv");
        m_output = m_folder / (name + ".cpp");
        std::filesystem::remove(m_output);
        std::ofstream(input, std::ios::binary) << table;

        std::string inputArg = "-DINPUT=" + input.string();
        std::string outputArg = "-DOUTPUT=" + m_output.string();
        std::string scriptArg = m_script.string();
        char cmake[] = "cmake";
        char scriptFlag[] = "-P";
        char* argv[] = {cmake, inputArg.data(), outputArg.data(), scriptFlag, scriptArg.data(), nullptr};

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int spawned = posix_spawnp(&pid, "cmake", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            return -1;
        int status = 0;
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }

    // The entry lines of the generated source, in order.
    std::vector<std::string> GeneratedEntries() const
    {
        std::ifstream in(m_output, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("    {", 0) == 0)
                lines.push_back(line);
        }
        return lines;
    }

    std::filesystem::path m_folder;
    std::filesystem::path m_script;
    std::filesystem::path m_output;
};

TEST_F(StringTableGenerator, KeepsSpecialCharactersAndSortsById)
{
    const std::string table =
        "\xEF\xBB\xBF"
        "65535\tdi \"virgolette\" [x] ]y[ fine\\\\\r\n"
        "7\ta;b;;c;\n"
        "\n"
        "100\tàèìòù € tab\\tqui\\nriga\n"
        "6\tC:\\\\\n"
        "5\t\n"
        "32930\t${CMAKE_COMMAND} @X@\n";
    const int status = Generate("special", table);
    if (status == -1)
        GTEST_SKIP() << "cmake cannot be started here";
    ASSERT_EQ(status, 0);
    const std::vector<std::string> expected = {
        "    {5, \"\"},",
        "    {6, \"C:\\\\\"},",
        "    {7, \"a;b;;c;\"},",
        "    {100, \"àèìòù € tab\\tqui\\nriga\"},",
        "    {32930, \"${CMAKE_COMMAND} @X@\"},",
        "    {65535, \"di \\\"virgolette\\\" [x] ]y[ fine\\\\\"},",
    };
    EXPECT_EQ(GeneratedEntries(), expected);
}

TEST_F(StringTableGenerator, RefusesMalformedTablesWithoutWritingAnything)
{
    struct Case {
        const char* name;
        const char* table;
    };
    const Case cases[] = {
        {"duplicate", "1\ta\n2\tb\n1\tc\n"},
        {"unknown-escape", "1\ta\\x41\n"},
        {"lone-backslash", "1\tfine\\\n"},
        {"no-tab", "1 a\n"},
        {"not-a-number", "x1\ta\n"},
        {"id-too-large", "65536\ta\n"},
        {"tab-in-text", "1\ta\tb\n"},
        {"empty", "\n\n"},
    };
    for (const Case& c : cases) {
        const int status = Generate(c.name, c.table);
        if (status == -1)
            GTEST_SKIP() << "cmake cannot be started here";
        EXPECT_NE(status, 0) << c.name;
        EXPECT_FALSE(std::filesystem::exists(m_output)) << c.name;
    }
}

} // namespace
