#include "ui/App.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include <wx/clipbrd.h>
#include <wx/translation.h>

#include "catalog/LibraryArchives.h"
#include "drawing/Settings.h"
#include "editing/Document.h"
#include "model/ModelClasses.h"
#include "model/Project.h"
#include "platform/DialogHost.h"
#include "platform/DocumentWindow.h"
#include "platform/FileSettingsStore.h"
#include "platform/MemorySettingsStore.h"
#include "platform/Paths.h"
#include "platform/PlatformTexts.h"
#include "platform/ProgramLauncher.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "resources/PlatformTexts.h"
#include "resources/StringTable.h"
#include "ui/CatalogDialogs.h"
#include "ui/Commands.h"
#include "ui/DesignRuleCheckDlg.h"
#include "ui/MainFrame.h"
#include "ui/MessageBoxSink.h"
#include "ui/ProgramData.h"
#include "ui/SplashWnd.h"
#include "ui/ToolkitLauncher.h"
#include "ui/views/CategoryTreeDlg.h"

namespace {

void Trace(std::string_view step)
{
    if (TraceStartupStep != nullptr)
        TraceStartupStep(step);
}

struct BuildLanguage {
    const char* szCatalog;
    const char* szLocale;
};

// By UiLanguage: the language of the toolkit's catalogs and the locale whose messages they are.
constexpr BuildLanguage kBuildLanguages[] = {
    {"en", "en_GB.UTF-8"}, {"fr", "fr_FR.UTF-8"}, {"de", "de_DE.UTF-8"},
    {"it", "it_IT.UTF-8"}, {"es", "es_ES.UTF-8"}, {"da", "da_DK.UTF-8"},
    {"nl", "nl_NL.UTF-8"}, {"pl", "pl_PL.UTF-8"}, {"en_US", "en_US.UTF-8"},
};

// The toolkit's own texts (print preview, standard dialogs and buttons, the print dialog) in the
// build's language whatever the machine's: wxWidgets' catalog through its translations, and
// GTK's through the message locale. Without the build's locale installed the plain C.UTF-8 one
// is taken, under which gettext still follows LANGUAGE; numbers keep the machine's locale.
// The environment and locale are set here, before other threads run; the catalog is read by
// ReadBuildTranslations.
void UseBuildLanguage()
{
    const BuildLanguage& language = kBuildLanguages[GetLanguageIndex()];
    setenv("LANGUAGE", language.szCatalog, 1);
    if (std::setlocale(LC_MESSAGES, language.szLocale) == nullptr)
        std::setlocale(LC_MESSAGES, "C.UTF-8");
    // The catalogs' texts are converted to the character type's set: under the C locale's, an
    // accented letter of a system error text would come out as "?".
    if (std::setlocale(LC_CTYPE, language.szLocale) == nullptr)
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

std::unique_ptr<wxTranslations> ReadBuildTranslations()
{
    auto translations = std::make_unique<wxTranslations>();
    translations->SetLanguage(kBuildLanguages[GetLanguageIndex()].szCatalog);
    translations->AddStdCatalog();
    return translations;
}

// Holds the messages of a load on another thread, to be shown on the window thread when it ends.
class CHeldPromptSink final : public IPromptSink {
public:
    PromptAnswer Show(const std::string& text, const std::string& caption, PromptButtons buttons,
                      PromptIcon icon) override
    {
        m_arrMessages.push_back({text, caption, buttons, icon});
        return DefaultPromptAnswer(buttons);
    }
    void ShowHeld() const
    {
        for (const Message& message : m_arrMessages)
            MessageBox(message.strText, message.buttons, message.icon, message.strCaption);
    }

private:
    struct Message {
        std::string strText;
        std::string strCaption;
        PromptButtons buttons;
        PromptIcon icon;
    };
    std::vector<Message> m_arrMessages;
};

// The toolkit's catalog of its texts is read on a thread of its own while the program starts;
// Install puts it in place, before the first window that could show one of its texts.
class CBuildTranslations {
public:
    CBuildTranslations() : m_future(std::async(std::launch::async, ReadBuildTranslations)) {}

    void Install()
    {
        if (m_future.valid())
            wxTranslations::Set(m_future.get().release());
    }

private:
    std::future<std::unique_ptr<wxTranslations>> m_future;
};

// The shared data (the libraries and the parts catalog) is read on a thread of its own while the
// splash is made and painted, which takes longer: the load opens no window and the splash needs
// none of its data. Until Finish the program's messages are held, so that only the window thread
// shows them.
class CSharedDataLoad {
public:
    CSharedDataLoad()
        : m_pHeld(new CHeldPromptSink()),
          m_pSink(SetPromptSink(std::unique_ptr<IPromptSink>(m_pHeld))),
          m_future(std::async(std::launch::async, LoadSharedData))
    {
    }
    ~CSharedDataLoad()
    {
        if (!m_bFinished) {
            m_future.wait();
            SetPromptSink(std::move(m_pSink));
        }
    }
    CSharedDataLoad(const CSharedDataLoad&) = delete;
    CSharedDataLoad& operator=(const CSharedDataLoad&) = delete;

    // Waits for the load, shows the held messages in their order and passes on what it threw.
    void Finish()
    {
        m_future.wait();
        m_bFinished = true;
        const std::unique_ptr<IPromptSink> held = SetPromptSink(std::move(m_pSink));
        m_pHeld->ShowHeld();
        m_future.get();
    }

private:
    CHeldPromptSink* m_pHeld;
    std::unique_ptr<IPromptSink> m_pSink;
    std::future<void> m_future;
    bool m_bFinished = false;
};

// The settings of a run that only measures the start: read from the user's file, while what the
// run writes stays in memory, so that the file is left as the user's last run left it.
class CUnstoredSettings final : public ISettingsStore {
public:
    explicit CUnstoredSettings(const std::filesystem::path& file) : m_file(file) {}

    bool HasSection(std::string_view section) const override
    {
        return m_written.HasSection(section) || m_file.HasSection(section);
    }
    std::optional<std::string> ReadString(std::string_view section, std::string_view name) const override
    {
        std::optional<std::string> value = m_written.ReadString(section, name);
        return value ? value : m_file.ReadString(section, name);
    }
    std::optional<std::int32_t> ReadInt(std::string_view section, std::string_view name) const override
    {
        std::optional<std::int32_t> value = m_written.ReadInt(section, name);
        return value ? value : m_file.ReadInt(section, name);
    }
    std::optional<std::vector<std::uint8_t>> ReadBinary(std::string_view section, std::string_view name) const override
    {
        std::optional<std::vector<std::uint8_t>> value = m_written.ReadBinary(section, name);
        return value ? value : m_file.ReadBinary(section, name);
    }
    bool WriteString(std::string_view section, std::string_view name, std::string_view value) override
    {
        return m_written.WriteString(section, name, value);
    }
    bool WriteInt(std::string_view section, std::string_view name, std::int32_t value) override
    {
        return m_written.WriteInt(section, name, value);
    }
    bool WriteBinary(std::string_view section, std::string_view name, const std::vector<std::uint8_t>& value) override
    {
        return m_written.WriteBinary(section, name, value);
    }
    bool DeleteValue(std::string_view section, std::string_view name) override
    {
        m_written.DeleteValue(section, name);
        return true;
    }

private:
    const FileSettingsStore m_file;
    MemorySettingsStore m_written;
};

}  // namespace

CVoApp::CVoApp() = default;
CVoApp::~CVoApp() = default;

void CVoApp::RegisterContextMenus()
{
    ContextMenus = {
        {"Context Component", IDR_CONTEXT_COMPONENT},
        {"Context Categories", IDR_CONTEXT_CATEGORIES},
        {"Context Nodes Installation Tree", IDR_CONTEXT_INSTALLATION_TREE},
        {"Context Panel Nodes Circuit Tree", IDR_CONTEXT_CIRCUIT_TREE},
        {"Context Panel Nodes Circuit Drawings", IDR_CONTEXT_CIRCUIT_DRAWINGS},
        {"Context Panel Nodes Cabinet Tree", IDR_CONTEXT_CABINET_TREE},
        {"Context Panel Nodes Cabinet Drawings", IDR_CONTEXT_CABINET_DRAWINGS},
        {"Context Viewpoints", IDR_CONTEXT_VIEWPOINTS},
        {"Context Page", IDR_CONTEXT_PAGE},
    };
}

bool CVoApp::Initialize(int& argc, wxChar** argv)
{
    // Opening the display, GTK probes OpenGL and loads the GL driver (on a machine without a
    // graphics card, a software renderer with a whole compiler in it): about half the CPU of a
    // start, for a program that draws with cairo alone. GTK has no call to switch that off; it
    // reads GDK_GL once, here, so the variable is set for this call only and taken away again, so
    // that programs started from this one see the user's environment. A value the user set wins.
    static constexpr const char* kGlVariable = "GDK_GL";
    const bool bUserChoice = std::getenv(kGlVariable) != nullptr;
    if (!bUserChoice)
        setenv(kGlVariable, "disable", 1);
    const bool bInitialized = wxApp::Initialize(argc, argv);
    if (!bUserChoice)
        unsetenv(kGlVariable);
    return bInitialized;
}

bool CVoApp::OnInit()
{
    m_bRunning = true;
    m_bMeasuringStart = false;
    for (int i = 1; i < argc; ++i)
        m_bMeasuringStart = m_bMeasuringStart || argv[i].utf8_string() == kExitWhenShownArgument;
    UseBuildLanguage();
    // The platform's failure texts, which the messages show as their detail, in the build's
    // language too.
    SetPlatformTextLookup(&PlatformTextInBuildLanguage);
    CBuildTranslations translations;
    RegisterModelClasses();
    // Messages go to message boxes unless whoever started the program took them already (a
    // test answering from a script).
    if (GetPromptSink() == nullptr)
        SetPromptSink(std::make_unique<CVoMessageBoxSink>());
    // The same for the dialogs the project operations open.
    if (GetDialogHost() == nullptr) {
        m_bOwnsDialogHost = true;
        SetDialogHost(std::make_unique<CVoModalDialogHost>());
    }
    // Other programs start through the toolkit, unless a launcher was installed before (a test's
    // recorder).
    if (std::unique_ptr<IProgramLauncher> previous = SetProgramLauncher(MakeToolkitLauncher()))
        SetProgramLauncher(std::move(previous));
    else
        m_bOwnsLauncher = true;

    // The registry's place: the file of the user's configuration folder, unless a store was
    // installed before (a test's). The recent files live in it.
    Trace("settings store");
    if (!IsSettingsStoreInstalled()) {
        m_bOwnsSettingsStore = true;
        const std::filesystem::path file = UserConfigFolder() / "settings.ini";
        if (m_bMeasuringStart)
            SetSettingsStore(std::make_unique<CUnstoredSettings>(file));
        else
            SetSettingsStore(std::make_unique<FileSettingsStore>(file));
    }
    // Said once, at start: otherwise every later write of the settings, the recent files and the
    // favourites would fail without a word.
    if (const std::optional<UserFolderProblem> problem = CreateUserFolders()) {
        translations.Install();
        MessageBox(LoadResString(IDS_USER_FOLDER_NOT_CREATED, {problem->folder.string(), problem->reason}),
                   PromptButtons::Ok, PromptIcon::Warning);
    }

    Trace("context menus");
    RegisterContextMenus();

    Trace("application folder");
    CVoProject::SetApplicationFolder(InstallationFolder().string());

    // On screen while the loads run.
    Trace("splash");
    CSharedDataLoad load;
    if (m_pSplash)
        m_pSplash->Destroy();
    auto* splash = new CVoSplashWnd();
    m_pSplash = splash;
    splash->Show();
    splash->WaitUntilPainted(CVoSplashWnd::kPaintBound);

    Trace("shared data");
    load.Finish();
    translations.Install();

    // One document for the run; the previous one (a test starting the program again) goes first,
    // so that only one live project exists at a time.
    Trace("document template");
    m_pDocument.reset();
    m_pDocument = std::make_unique<CVoDoc>();
    bool bWithRibbon = true;
    for (int i = 1; i < argc; ++i)
        bWithRibbon = bWithRibbon && argv[i].utf8_string() != kWithoutRibbonArgument;
    m_pMainFrame = new CMainFrame(*m_pDocument, bWithRibbon);
    SetDocumentWindow(MakeFrameDocumentWindow(*m_pMainFrame));
    SetCatalogDialogs(MakeCatalogDialogs());
    SetCategoryPicker(MakeCategoryTreePicker(*m_pDocument));

    // A project named on the command line opens over the new one, which stays, with the cause
    // reported, when the file cannot be read.
    Trace("command line");
    m_pDocument->OnNewDocument();
    bool bOpened = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i].utf8_string();
        if (!bOpened && !argument.starts_with("-")) {
            m_pDocument->OpenDocumentFile(argument);
            bOpened = true;
        }
    }

    // The main window comes up once the splash has had its time, and the splash leaves with it:
    // the window is never shown beneath the splash.
    const std::int32_t minimum = GetSettingsStore().GetInt(kApplicationSettingsKey, kSplashMinimumValue,
                                                           static_cast<std::int32_t>(kSplashMinimum.count()));
    splash->WaitUntilShownFor(std::chrono::milliseconds(std::max(minimum, 0)));
    Trace("main window");
    m_pMainFrame->Show(true);
    m_pMainFrame->Update();
    SetTopWindow(m_pMainFrame);

    Trace("close splash");
    splash->CloseAfter(std::chrono::milliseconds(0));
    // The splash stays no longer than the program.
    wxWeakRef<CVoSplashWnd> weakSplash(splash);
    CMainFrame* frame = m_pMainFrame;
    // Destroy events of the frame's children reach it too.
    frame->Bind(wxEVT_DESTROY, [weakSplash, frame](wxWindowDestroyEvent& event) {
        if (weakSplash && event.GetEventObject() == frame)
            weakSplash->Destroy();
        event.Skip();
    });
    if (m_bMeasuringStart)
        CloseOnceShown(*frame);
    return true;
}

int CVoApp::OnExit()
{
    if (!m_bRunning)
        return wxApp::OnExit();
    m_bRunning = false;
    if (m_pSplash)
        m_pSplash->Destroy();
    Trace("release shared data");
    m_pMainFrame = nullptr;
    SetDocumentWindow(nullptr);
    SetCatalogDialogs({});
    SetCategoryPicker({});
    if (m_bOwnsLauncher)
        SetProgramLauncher(nullptr);
    m_pDocument.reset();
    // Writes the catalog's favourites and filter settings to the user's folder, but for a run that
    // only measured the start.
    if (m_bMeasuringStart)
        ClearSharedData();
    else
        ReleaseSharedData();
    // Data copied in the program's own formats stays on the clipboard after the program ends.
    Trace("flush clipboard");
    if (wxTheClipboard != nullptr)
        wxTheClipboard->Flush();
    Trace("settings store");
    if (m_bOwnsSettingsStore)
        SetSettingsStore(nullptr);
    m_bOwnsSettingsStore = false;
    if (m_bOwnsDialogHost)
        SetDialogHost(nullptr);
    m_bOwnsDialogHost = false;
    return wxApp::OnExit();
}
