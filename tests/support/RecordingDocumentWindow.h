/*
 * Calls made through the process-wide document window reach a nested forwarder, which writes them
 * into the public fields of the recorder that owns it. A test queues dialog answers and sets the
 * view flag and drag answer first, runs the code, then reads the fields. Calls are kept per kind,
 * so the order between two different kinds cannot be told afterwards.
 */
#pragma once

#include "platform/DocumentWindow.h"
#include "support/ScopedOverride.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Stands in for the main window while it lives: records what the document asks of it and answers
// the file dialogs from a script (a dialog with nothing queued is cancelled). It installs itself
// as the process-wide document window and puts the previous one back at its end.
class RecordingDocumentWindow {
public:
    struct SwitchedView {
        ViewRequest request;
        std::string strDocumentTitle;
    };

    explicit RecordingDocumentWindow(bool bHasView = true) : m_bHasView(bHasView) {}
    // The installed forwarder refers back to this very object, so a copy would receive no calls of
    // its own.
    RecordingDocumentWindow(const RecordingDocumentWindow&) = delete;
    RecordingDocumentWindow& operator=(const RecordingDocumentWindow&) = delete;

    // Answers are used first in, first out, one per dialog whatever its options. Queueing nullopt
    // and then a path cancels the first dialog and gives the path to the second.
    void QueueDialogAnswer(std::optional<std::filesystem::path> path) { m_answers.push_back(std::move(path)); }

    std::vector<FileDialogOptions> dialogs;
    std::vector<int> posted;
    std::vector<int> sent;
    std::vector<SwitchedView> views;
    std::vector<std::string> captions;
    int nSwitchesBegun = 0;
    int nSwitchesEnded = 0;
    // Counts the begins only; EndWaitCursor leaves no trace.
    int nWaitCursors = 0;
    int nViewUpdates = 0;
    std::vector<CursorShape> cursors;
    std::vector<CPoint> cursorPoints;
    // The drags asked for, by format and payload, each answered with dragAnswer.
    std::vector<std::string> dragFormats;
    std::vector<std::vector<std::uint8_t>> dragPayloads;
    unsigned dragAnswer = 0;
    std::vector<int> shownPages;
    std::string strTitle;
    bool bModified = false;
    // Read afresh at each HasView call, so a test may change it midway.
    bool m_bHasView;

private:
    // The installed window is held by a unique_ptr, so this small object is handed over while the
    // recorder stays the test's own.
    class Forwarder final : public IDocumentWindow {
    public:
        explicit Forwarder(RecordingDocumentWindow& owner) : m_owner(owner) {}
        std::optional<std::filesystem::path> ShowFileDialog(const FileDialogOptions& options) override
        {
            // Recorded before the answer is looked up, so cancelled dialogs are listed too.
            m_owner.dialogs.push_back(options);
            if (m_owner.m_answers.empty())
                return std::nullopt;
            std::optional<std::filesystem::path> answer = m_owner.m_answers.front();
            m_owner.m_answers.pop_front();
            return answer;
        }
        void PostCommand(int nCommand) override { m_owner.posted.push_back(nCommand); }
        void SendCommand(int nCommand) override { m_owner.sent.push_back(nCommand); }
        bool HasView() const override { return m_owner.m_bHasView; }
        void BeginViewSwitch() override { ++m_owner.nSwitchesBegun; }
        void ReplaceView(const ViewRequest& request, const std::string& strDocumentTitle) override
        {
            m_owner.views.push_back({request, strDocumentTitle});
        }
        void SetCaption(const std::string& strCaption) override { m_owner.captions.push_back(strCaption); }
        void EndViewSwitch() override { ++m_owner.nSwitchesEnded; }
        void BeginWaitCursor() override { ++m_owner.nWaitCursors; }
        void EndWaitCursor() override {}
        void UpdateAllViews() override { ++m_owner.nViewUpdates; }
        void SetCursor(CursorShape shape) override { m_owner.cursors.push_back(shape); }
        void SetCursorToViewPoint(CPoint point) override { m_owner.cursorPoints.push_back(point); }
        unsigned DoDragDrop(std::string_view strFormat, const std::vector<std::uint8_t>& bytes, unsigned) override
        {
            m_owner.dragFormats.emplace_back(strFormat);
            m_owner.dragPayloads.push_back(bytes);
            return m_owner.dragAnswer;
        }
        void ShowPageOfView(int nPage) override { m_owner.shownPages.push_back(nPage); }
        void ShowDocumentTitle(const std::string& strTitle, bool bModified) override
        {
            // Only the latest title and flag remain, whereas captions keeps each one set.
            m_owner.strTitle = strTitle;
            m_owner.bModified = bModified;
        }

    private:
        RecordingDocumentWindow& m_owner;
    };

    std::deque<std::optional<std::filesystem::path>> m_answers;
    // Declared last, so it is destroyed first: the previous window is back before the lists the
    // forwarder writes to are gone.
    ScopedOverride<std::unique_ptr<IDocumentWindow>> m_install{SetDocumentWindow, std::make_unique<Forwarder>(*this)};
};
